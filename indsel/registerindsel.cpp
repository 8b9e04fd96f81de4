#include "indsel/registerindsel.h"

void RegisterIndSelLibrary()
{
}
