#include "catalogue/registercatalogue.h"

void RegisterValveClasses() {}
