#include "catalogue/registercatalogue.h"

void RegisterCharacteristicClasses() {}
