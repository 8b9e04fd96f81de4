#pragma once
// Registers every catalogue class with the class factory; safe to call more than once.
void RegisterCatalogueClasses();
