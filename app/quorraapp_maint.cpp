// The application object's charts, the outputs of the catalogue it built, and the maintainers'
// reports it writes for a command-line switch.
#include "app/maintreports.h"
#include "app/quorraapp.h"

#include "catalogue/catalogue_compile.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/readreport.h"
#include "platform/ui/waitcursor.h"
#include "selection/keldatabase.h"

#include <QGuiApplication>
#include <QtCharts/QChartView>

bool CQuorraApp::RegisterChartControl()
{
    // Charts are Qt Charts views that their windows create; the library is linked into the
    // program (naming its view class here keeps it so), so there is no control file to
    // provide, nothing to register and nothing written to disk.
    return QChartView::staticMetaObject.className() != nullptr;
}

bool CQuorraApp::WriteInstrumentDatabase()
{
    // An autosave must not run into the writer while it writes the subset.
    const bool autoSave = m_bAutoSave;
    m_bAutoSave = false;
    CReadLog log;
    const bool written =
        ::WriteInstrumentDatabase(*m_pKelDB, FindPathNoCase(GetProgramFolder(), QStringLiteral("DATA/KELDB.xdb")), log);
    m_bAutoSave = autoSave;
    return written;
}

void CQuorraApp::SaveCompiledCatalogue()
{
    if (!m_bCatalogueCompiled || !m_bCatalogueWritten || !m_pKelDB || !m_pKelDB->IsChanged())
        return;
    CReadLog log;
    const QString path = FindPathNoCase(GetProgramFolder(), QStringLiteral("DATA/KELDB.DB"));
    if (WriteCatalogueDatabase(*m_pKelDB, path, log)) {
        m_pKelDB->ResetChanged();
        Log(QStringLiteral("%1 is written again: the catalogue changed after its build.").arg(path));
    }
}

bool CQuorraApp::WriteFilterView()
{
    CWaitCursor wait;
    return ::WriteFilterView(*m_pKelDB, GetProgramFolder() + QStringLiteral("FilterView.txt"));
}

bool CQuorraApp::CrossVerifyDocDB(const QString& language, const QString& root)
{
    const QString folder = root.isEmpty() ? GetDocumentsFolder() + QStringLiteral("/Tarvello/Doc/") : root;
    const bool missing = ListMissingDocFiles(*m_pKelDB, folder, language);
    const bool withoutEntry = ListDocFilesWithoutEntry(*m_pKelDB, folder, language);
    return missing && withoutEntry;
}
