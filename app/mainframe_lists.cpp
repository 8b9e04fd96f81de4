// The ribbon's lists from the catalogue and the unit table (the product-category gallery, the
// unit, language and redundancy combos), the choice of the program language and the user guide.

#include "app/mainframe.h"
#include "app/dlghtmlview.h"

#include "app/quorraapp.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/files.h"
#include "core/restart.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/desktopopen.h"
#include "selection/keldatabase.h"
#include "ui/rcimagemanager.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPainter>

namespace {

constexpr int kIdsRestartForLanguage = 23119; // "You need to restart Tarvello to apply the selected language..."
constexpr int kIdsNoPdfReader = 22215;        // "Windows could not find the Adobe Acrobat Reader application..."
constexpr int kIdsGuideMissing = 22216;       // "The user manual file '%1' could not be found..."
constexpr int kGalleryImageList = 13;
constexpr int kLanguageCommand = 9011;
constexpr int kUserManualCommand = 9054;
constexpr int kUserManualText = 10240; // "User Manual"
// The language code of a language combo item, beside its text.
constexpr int kLanguageCodeRole = Qt::UserRole + 1;

QString Text(int id) { return AppServices().LoadLocalizedString(id); }

CTable* CatalogueTable(const char* ID)
{
    CKelDatabase* catalogue = GetpKELDB();
    return catalogue ? dynamic_cast<CTable*>(catalogue->Get(QLatin1String(ID)).MP) : nullptr;
}

// The regional switches the gallery reads; all off without application object.
struct SGallerySwitches {
    bool airVSep = false, pressMaint = false, dpc = false, picv = false, dpcbcv = false, cv = false;
    bool shutOff = false, hub = false, trv = false;
    bool brazilCv = false;
};

SGallerySwitches GallerySwitches()
{
    SGallerySwitches s;
    if (!QORApp)
        return s;
    s.airVSep = QORApp->IsAirVSepUsed();
    s.pressMaint = QORApp->IsPressMaintUsed();
    s.dpc = QORApp->IsDpCUsed();
    s.picv = QORApp->IsPICvUsed();
    s.dpcbcv = QORApp->IsDpCBCVUsed();
    s.cv = QORApp->IsCvUsed();
    s.shutOff = QORApp->IsShutOffVUsed();
    s.hub = QORApp->IsHubUsed();
    s.trv = QORApp->IsTrvUsed();
    s.brazilCv = QORApp->GetCvFamily().compare(QLatin1String("Brazil"), Qt::CaseInsensitive) == 0;
    return s;
}

// One gallery item: its image (and category key) in list 13 and its tooltip text.
struct SGalleryItem {
    int key;
    int textId;
    bool on;
};

} // namespace

// ---- Product gallery -----------------------------------------------------------------------

void CMainFrame::FillProductGallery()
{
    const CRCImageManager* images = GetRCImageManager();
    if (!m_pProductGallery || !images)
        return;
    m_pProductGallery->RemoveAllItems();
    const CImageList* list = images->GetImageList(kGalleryImageList);
    if (!list || list->GetImage(0).isNull())
        return;
    const QSize size = list->GetImageSize();
    const SGallerySwitches s = GallerySwitches();
    const struct {
        int captionId;
        bool captioned;
        std::vector<SGalleryItem> items;
    } strips[] = {
        {23145, s.airVSep || s.pressMaint, {{8, 23927, s.airVSep}, {9, 24010, s.pressMaint}}},
        {23146,
         s.cv || s.picv,
         {{0, 22577, true},
          {1, 22578, s.dpc},
          {3, 22581, true},
          {6, 22982, s.picv},
          {10, 24643, s.dpcbcv},
          {s.brazilCv ? 5 : 4, 22762, s.cv},
          {11, 24669, s.shutOff},
          {7, 22579, s.hub}}},
        {23147, s.trv, {{2, 22580, s.trv}}},
    };
    for (const auto& strip : strips) {
        std::vector<SGalleryItem> shown;
        for (const SGalleryItem& item : strip.items)
            if (item.on)
                shown.push_back(item);
        if (shown.empty())
            continue;
        // The strip of the shown items' images, left to right.
        QPixmap pixmap(size.width() * int(shown.size()), size.height());
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            for (size_t i = 0; i < shown.size(); ++i)
                painter.drawImage(int(i) * size.width(), 0, list->GetImage(shown[i].key));
        }
        const int first = m_pProductGallery->GetCount();
        m_pProductGallery->AddGroup(strip.captioned ? Text(strip.captionId) : QString(), CRibbonImages(pixmap, size.width()));
        for (size_t i = 0; i < shown.size(); ++i) {
            m_pProductGallery->SetItemCategory(first + int(i), shown[i].key);
            m_pProductGallery->SetItemToolTip(first + int(i), Text(shown[i].textId));
        }
    }
}

// ---- Unit, language and redundancy combos --------------------------------------------------

void CMainFrame::FillUnitCombo(CRibbonComboBox* pCombo, int quantity)
{
    if (!pCombo)
        return;
    pCombo->RemoveAllItems();
    const CUnitDatabase* units = GetUnitDB();
    if (!units)
        return;
    for (int i = 0; i < units->GetUnitCount(quantity); ++i)
        pCombo->AddItem(units->GetUnit(quantity, i).GetName(), quantity);
    pCombo->SelectItem(units->GetDefaultUnitIndex(quantity));
}

void CMainFrame::FillLanguageCombo(CRibbonComboBox* pCombo)
{
    if (!pCombo)
        return;
    pCombo->RemoveAllItems();
    CTable* languages = CatalogueTable("LANG_TAB");
    if (!languages)
        return;
    // By the number of the first ID (not a number: 0); equal numbers keep the table's order.
    CSortedList byNumber;
    for (const IDPTR* p = &languages->GetFirst(); p->MP; p = &languages->GetNext()) {
        auto* entry = dynamic_cast<CDB_StringID*>(p->MP);
        if (!entry)
            continue;
        int number = 0;
        if (!entry->GetIDAsInt(0, number))
            number = 0;
        byNumber.Add(entry->GetString(), number, entry);
    }
    const QString inUse = QORApp ? QORApp->GetLanguage() : QString();
    int selected = 0;
    byNumber.ForEach([&](const QString& text, double, void* data) {
        const QString code = static_cast<CDB_StringID*>(data)->GetIDstr(1);
        const int index = pCombo->AddItem(text);
        pCombo->GetCombo()->setItemData(index, code, kLanguageCodeRole);
        if (code.compare(inUse, Qt::CaseInsensitive) == 0)
            selected = index;
    });
    pCombo->SelectItem(selected);
}

void CMainFrame::FillRedundancyCombo(CRibbonComboBox* pCombo)
{
    CTable* choices = CatalogueTable("PMREDUNDANCY_TAB");
    if (!pCombo || !choices)
        return;
    pCombo->RemoveAllItems();
    for (const IDPTR* p = &choices->GetFirst(); p->MP; p = &choices->GetNext())
        if (auto* entry = dynamic_cast<CDB_StringID*>(p->MP))
            pCombo->AddItem(entry->GetString(), reinterpret_cast<qintptr>(entry));
    pCombo->SelectItem(0);
}

// ---- Language choice and user guide --------------------------------------------------------

void CMainFrame::OnLanguageChange()
{
    auto* combo = m_pRibbon ? dynamic_cast<CRibbonComboBox*>(m_pRibbon->FindByID(kLanguageCommand)) : nullptr;
    if (!combo || !QORApp || combo->GetCurSel() < 0)
        return;
    const QString code = combo->GetCombo()->itemData(combo->GetCurSel(), kLanguageCodeRole).toString();
    if (CompareID(code, QORApp->GetChosenLanguage()) == 0)
        return;
    // Written at exit; the language in use stays for this run.
    QORApp->SetChosenLanguage(code);
    if (QORApp->MessageBoxById(kIdsRestartForLanguage, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_Restart ? m_Restart() : RestartApplication())
        close();
}

QString GetUserGuidePath()
{
    const QString help = GetDocumentsFolder() + QStringLiteral("/Tarvello/Help/");
    const QString language = QORApp ? QORApp->GetLanguage() : QString();
    for (const QString& folder : {language, QStringLiteral("en")}) {
        if (folder.isEmpty())
            continue;
        // The guide as a document, else as the page the program shows itself.
        for (const char* name : {"/Tarvello User Guide.pdf", "/Tarvello User Guide.htm"}) {
            const QFileInfo guide(help + folder + QLatin1String(name));
            if (guide.isFile() && guide.isReadable())
                return guide.filePath();
        }
    }
    return QString();
}

void CMainFrame::OnUserManual()
{
    const QString path = GetUserGuidePath();
    if (path.isEmpty() || !QORApp)
        return;
    // The desktop says only whether it opened the file: a missing one is told apart first.
    if (!QFileInfo(path).isFile()) {
        QORApp->MessageBoxById(kIdsGuideMissing, path, MB_OK);
        return;
    }
    if (path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) {
        CDlgHtmlView dialog(this);
        dialog.Display(path, kUserManualText, 0);
        return;
    }
    if (!OpenWithDesktop(path))
        QORApp->MessageBoxById(kIdsNoPdfReader, MB_OK);
}

void CMainFrame::ConnectRibbonListCommands()
{
    connect(GetCommand(kLanguageCommand), &QAction::triggered, this, &CMainFrame::OnLanguageChange);
    connect(GetCommand(kUserManualCommand), &QAction::triggered, this, &CMainFrame::OnUserManual);
}
