#include "catalogue/registercatalogue.h"
#include "core/classfactory.h"

void RegisterControlValveClasses()
{
}
