#pragma once
// Registers every catalogue class with the class factory; safe to call more than once.
void RegisterCatalogueClasses();

// One registration function per group of catalogue classes, each beside its classes.
void RegisterValueClasses();
void RegisterCharacteristicClasses();
// Currency, price list and text maps, page setup, circuit schemes and their small tables.
void RegisterMiscClasses();
void RegisterProductClasses();
void RegisterActuatorClasses();
void RegisterValveClasses();
void RegisterVesselClasses();
void RegisterControlValveClasses();
void RegisterDpControllerClasses();
void RegisterPressureMaintenanceClasses();
void RegisterHubClasses();
