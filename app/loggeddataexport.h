#pragma once
// The export dialogs' view of a logged-data set lives with the logged data in project/.
#include "project/loggeddataexport.h"
