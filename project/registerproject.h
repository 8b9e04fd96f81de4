#pragma once
// Registers the project data store's classes (and the catalogue's) with the class factory; safe
// to call more than once.
void RegisterProjectClasses();
