#include "reports/registerreports.h"

void RegisterReportsLibrary()
{
}
