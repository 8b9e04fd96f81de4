#pragma once
// Registers the project data store's classes (and the catalogue's) with the class factory and
// installs the reader of the project's show-old-valves switch; safe to call more than once.
void RegisterProjectClasses();
