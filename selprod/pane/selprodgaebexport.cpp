/*
 * Runs the export dialogue from file choice to result: the user picks a file, the article list
 * becomes positions, the positions are written, and each kind of failure ends in its own message
 * box. The path is asked for first, so a cancelled dialog costs no collecting and touches no file.
 * Callers get only true or false, since the user has already been told about a failed write.
 */
#include "selprod/pane/selprodgaebexport.h"

#include "app/quorraapp.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "selprod/gaeb/gaeb90.h"

#include <QDate>

namespace {

constexpr int kIdsGaebD82Filter = 24611;     // "GAEB d82 files (*.d82)|*.d82|All files (*.*)|*.*||"
constexpr int kIdsGaebD81Filter = 24612;     // "GAEB d81 files (*.d81)|*.d81|All files (*.*)|*.*||"
constexpr int kIdsGaebTooManyItems = 23958;  // "A GAEB 90 file holds at most 9999 positions: ..."
constexpr int kIdsGaebValueTooLarge = 23963; // "A quantity or a price of the selected products is too large ..."
constexpr int kIdsGaebNotSaved = 23845;      // "The file '%1' could not be saved; its previous version is kept."

} // namespace

QString SelProdProposedFileName()
{
    auto* project = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    // A dynamic_cast of null or of another class gives null, so without a project or reference
    // record the dialog simply opens with an empty proposal.
    auto* ref = project ? dynamic_cast<CDB_MultiString*>(project->Get(QStringLiteral("PROJECT_REF")).MP) : nullptr;
    return ref ? ref->GetString(0) : QString();
}

bool ExportGaeb(const CArticleGroupList& list, bool d82)
{
    if (!QORApp)
        return false;
    const QString filter = AppServices().LoadLocalizedString(d82 ? kIdsGaebD82Filter : kIdsGaebD81Filter);
    const QString path = QORApp->ChooseFile(true, filter, d82 ? QStringLiteral("d82") : QStringLiteral("d81"),
                                            SelProdProposedFileName());
    if (path.isEmpty())
        return false;
    const std::vector<CGaebItem> items = CollectGaebItems(list);
    GaebResult result;
    {
        // The inner block ends the wait cursor's life before the switch, so no message box opens
        // under it.
        CWaitCursor wait;
        CTender* tender = QORApp->IsTenderTextUsed() ? &QORApp->GetTender() : nullptr;
        result = WriteGaeb90(path, items, d82, QDate::currentDate(), tender);
    }
    switch (result) {
    case GaebResult::Ok:
        return true;
    case GaebResult::TooManyItems:
        QORApp->MessageBoxById(kIdsGaebTooManyItems, QString::number(items.size()), MB_OK | MB_ICONWARNING);
        break;
    case GaebResult::ValueTooLarge:
        QORApp->MessageBoxById(kIdsGaebValueTooLarge, MB_OK | MB_ICONWARNING);
        break;
    case GaebResult::WriteFailed:
        QORApp->MessageBoxById(kIdsGaebNotSaved, path, MB_OK | MB_ICONWARNING);
        break;
    }
    // Reached after every reported failure; success has already returned above.
    return false;
}
