#include "project/datastruct.h"
