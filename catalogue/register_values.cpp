#include "catalogue/registercatalogue.h"

void RegisterValueClasses() {}
