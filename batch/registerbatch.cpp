#include "batch/registerbatch.h"

void RegisterBatchLibrary()
{
}
