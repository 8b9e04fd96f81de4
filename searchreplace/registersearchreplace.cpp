#include "searchreplace/registersearchreplace.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "searchreplace/dlgsearchreplace.h"

void RegisterSearchReplaceLibrary()
{
    // Home's command works on the network, Product's on the stored selections; both on the stack,
    // without parent, as one modal run.
    for (const auto& [command, scope] : {std::pair{9067, 0}, std::pair{9925, 1}})
        RegisterCommandLauncher(command, [scope = scope](const SCommandCall&) {
            CDlgSearchReplace dialog(scope);
            dialog.exec();
            return int(IDCANCEL);
        });
}
