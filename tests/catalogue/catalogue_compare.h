#pragma once
// Compares a built catalogue with its binary file read back, object by object: the check the
// catalogue build itself makes before it replaces its outputs.

#include "core/dbcompare.h"
