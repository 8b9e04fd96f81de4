#include "catalogue/registercatalogue.h"

void RegisterVesselClasses() {}
