#include "catalogue/registercatalogue.h"

void RegisterActuatorClasses() {}
