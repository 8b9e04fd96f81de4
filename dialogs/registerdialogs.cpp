#include "dialogs/registerdialogs.h"

void RegisterDialogsLibrary()
{
}
