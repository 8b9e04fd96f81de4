// The main frame's ribbon: application button and menu, the permanent and context categories
// with their panels and elements, the style menu and the quick-access toolbar, every text and
// tip by id; and the elements' enabled state following the frame's command actions.

#include "app/mainframe.h"

#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/units.h"
#include "platform/settings.h"
#include "platform/ui/picturelib.h"
#include "project/datastruct.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/keldatabase.h"
#include "ui/rcimagemanager.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QtEndian>

namespace {

QString Text(int id) { return id > 0 ? AppServices().LoadLocalizedString(id) : QString(); }

// The tooltip and the description of a tips text; without line break no description.
void SplitTips(int textId, QString& tooltip, QString& description)
{
    tooltip = LoadCommandStringPart(textId, false);
    description = Text(textId).contains(u'\n') ? LoadCommandStringPart(textId, true) : QString();
}

// Elements and panels (on their collapsed button) take tips alike.
template <class T> void ApplyTips(T* target, int textId)
{
    if (!target || textId <= 0)
        return;
    QString tooltip, description;
    SplitTips(textId, tooltip, description);
    target->SetToolTipText(tooltip);
    target->SetDescription(description);
}

QString TipsDescription(int textId)
{
    QString tooltip, description;
    SplitTips(textId, tooltip, description);
    return description;
}

// The pressure-maintenance preferences: five groups of icon buttons (icons 0 to 10 of shared
// image list 15, tips 24537 to 24547 in the same order).
constexpr int kPMFirstCommand = 9079;
constexpr int kPMFirstTips = 24537;
constexpr int kPMGroupSizes[] = {3, 1, 2, 3, 2};
constexpr int kPMImageList = 15;

} // namespace

void CMainFrame::SetElementTips(CRibbonBaseElement* element, int textId) { ApplyTips(element, textId); }

void CMainFrame::SetPanelTips(CRibbonPanel* panel, int textId) { ApplyTips(panel, textId); }

CRibbonCategory* CMainFrame::GetRibbonCategory(int which) const
{
    return which >= 0 && which < m_RibbonCategories.size() ? m_RibbonCategories[which] : nullptr;
}

void CMainFrame::BuildRibbon()
{
    if (!m_pRibbon || !m_RibbonCategories.isEmpty())
        return;
    CMFCRibbonBarEx* bar = m_pRibbon;
    const auto track = [this](int id) {
        if (id > 0 && !m_RibbonCommands.contains(id))
            m_RibbonCommands.append(id);
    };

    // 1. Application button.
    const QPixmap appButton = ProgramPicture(112);
    if (appButton.isNull())
        qWarning("PICTURES: picture 112 of the application button is missing");
    bar->SetApplicationButton(QIcon(appButton), QSize(45, 45));

    // 2. Application menu.
    const auto menuButton = [&](int id, int textId, int image, bool showDescription, int tipsId) {
        auto* b = new CRibbonButton(id, Text(textId), image, image, showDescription);
        SetElementTips(b, tipsId);
        bar->AddToMainMenu(b);
        track(id);
        return b;
    };
    const auto subItem = [&](CRibbonButton* b, int id, int textId, int image, int tipsId) {
        b->AddSubItem(id, Text(textId), image, TipsDescription(tipsId));
        track(id);
    };
    menuButton(9100, 10201, 0, false, 10219);
    menuButton(9101, 10202, 1, false, 10220);
    menuButton(9102, 10203, 2, false, 10221);
    menuButton(9103, 10204, 3, false, 10222);
    bar->AddToMainMenu(new CRibbonSeparator(true));
    menuButton(24529, 24528, 17, true, 0);
    bar->AddToMainMenu(new CRibbonSeparator(true));
    CRibbonButton* print = menuButton(9105, 10206, 4, false, 10224);
    print->AddSubLabel(Text(10206));
    subItem(print, 9117, 10206, 4, 10224);
    subItem(print, 9106, 10207, 5, 10225);
    CRibbonButton* exportData = menuButton(9108, 10209, 7, false, 0);
    exportData->AddSubLabel(Text(10209));
    subItem(exportData, 9109, 10210, 8, 10228);
    subItem(exportData, 9110, 10211, 9, 10229);
    subItem(exportData, 9111, 10212, 10, 10230);
    subItem(exportData, 9112, 23274, 11, 23275);
    subItem(exportData, 9113, 10213, 12, 10231);
    CRibbonButton* importData = menuButton(9114, 10214, 13, true, 0);
    importData->AddSubLabel(Text(10214));
    subItem(importData, 9115, 10215, 14, 10233);
    subItem(importData, 9118, 23319, 15, 23321);
    bar->SetRecentFilesColumn(Text(10130), 300);
    auto* exit = new CRibbonButton(9116, Text(10217), 16, -1);
    bar->AddToMainMenuBottom(exit);
    track(9116);
    bar->SetMainCategoryImages(CRibbonImages::FromPicture(1860, 16), CRibbonImages::FromPicture(1861, 32));

    // 3. Categories, panels and elements in table order.
    const auto category = [&](int textId, int small, int large, int context = 0, int contextTextId = 0) {
        const CRibbonImages smallImages = CRibbonImages::FromPicture(small, 16);
        const CRibbonImages largeImages = CRibbonImages::FromPicture(large, 32);
        CRibbonCategory* c = context ? bar->AddContextCategory(Text(textId), context, Text(contextTextId), RibbonColorOrange,
                                                               smallImages, largeImages)
                                     : bar->AddCategory(Text(textId), smallImages, largeImages);
        m_RibbonCategories.append(c);
        return c;
    };
    const auto panel = [&](CRibbonCategory* c, int textId, const QIcon& icon, int tipsId, int launch) {
        CRibbonPanel* p = c->AddPanel(Text(textId), icon);
        p->SetJustifyColumns(true);
        SetPanelTips(p, tipsId);
        if (launch) {
            p->EnableLaunchButton(launch);
            track(launch);
        }
        m_RibbonPanels.append(p);
        return p;
    };
    const auto panelOf = [&](CRibbonCategory* c, int textId, int icon, int tipsId, int launch) {
        return panel(c, textId, c->GetSmallImages().GetIcon(icon), tipsId, launch);
    };
    const auto add = [&](CRibbonPanel* p, CRibbonBaseElement* e, int tipsId) {
        SetElementTips(e, tipsId);
        p->Add(e);
        track(e->GetID());
    };
    const auto button = [&](CRibbonPanel* p, int id, int textId, int small, int large, int tipsId) {
        add(p, new CRibbonButton(id, Text(textId), small, large), tipsId);
    };
    const auto label = [&](CRibbonPanel* p, int textId) {
        auto* l = new CRibbonLabel(Text(textId));
        p->Add(l);
        return l;
    };
    const auto separator = [&](CRibbonPanel* p) { p->Add(new CRibbonSeparator(false)); };
    const auto check = [&](CRibbonPanel* p, int id, int textId, int tipsId) {
        auto* c = new CRibbonCheckBox(id, Text(textId));
        add(p, c, tipsId);
        m_CheckBoxes.insert(id, c);
    };
    const auto combo = [&](CRibbonPanel* p, int id, int width, int textId, int image, int tipsId) {
        auto* c = new CRibbonComboBox(id, false, width, Text(textId), image);
        add(p, c, tipsId);
        return c;
    };
    const auto keyed = [&](CRibbonPanel* p, int id, int width, int textId, int image, int tipsId) {
        auto* c = new CMFCRibbonComboBoxEx(id, false, width, Text(textId), image);
        add(p, c, tipsId);
        m_KeyedCombos.insert(id, c);
        return c;
    };
    // The catalogue's largest size shift bounds the spin buttons of the size edits.
    const CDS_TechnicalParameter* catalogueParams = CKelDatastruct::GetpTechParams(GetpKELDB());
    const int maxSizeShift = catalogueParams ? catalogueParams->GetInt(CDS_TechnicalParameter::eMaxSizeShift) : 0;
    const auto valueEdit = [&](CRibbonPanel* p, int id, int width, int textId, int image, int tipsId, bool spin = false) {
        auto* e = new CMFCRibbonEditEx(id, width, Text(textId), image, CMFCRibbonEditEx::MODE_NUMERIC);
        if (spin)
            e->EnableSpinButtons(0, maxSizeShift);
        // Made at once, so that values can be set before the ribbon shows the edit.
        e->CreateEdit(bar);
        add(p, e, tipsId);
        m_ValueEdits.insert(id, e);
    };
    const auto periodEdit = [&](CRibbonPanel* p, int id, int width, int textId, int image, int tipsId) {
        auto* e = new CRibbonEdit(id, width, Text(textId), image);
        add(p, e, tipsId);
        m_PeriodEdits.insert(id, e);
    };
    // The technical parameters of Home and of the general Tech. parameters category.
    const auto techParams = [&](CRibbonCategory* c, const int (&ids)[6]) {
        CRibbonPanel* p = panelOf(c, 10006, 2, 10080, 9004);
        label(p, 10007);
        valueEdit(p, ids[0], 30, 10008, 3, 10081, true);
        valueEdit(p, ids[1], 30, 10009, 4, 10082, true);
        separator(p);
        label(p, 10010);
        valueEdit(p, ids[2], 95, 10011, 5, 10083);
        valueEdit(p, ids[3], 95, 10012, 6, 10084);
        separator(p);
        label(p, 10013);
        valueEdit(p, ids[4], 65, 10133, 7, 10085);
        valueEdit(p, ids[5], 65, 10134, 8, 10086);
    };

    // Home.
    CRibbonCategory* home = category(10001, 835, 836);
    CRibbonPanel* p = panelOf(home, 10002, 0, 10076, 9000);
    FillUnitCombo(combo(p, 9001, 0, 10003, -1, 10077), PHYS_FLOW);
    FillUnitCombo(combo(p, 9002, 0, 10004, -1, 10078), PHYS_DIFFPRESS);
    FillUnitCombo(combo(p, 9003, 0, 10005, -1, 10079), PHYS_TEMP);
    p = panelOf(home, 23155, 1, 23156, 9060);
    label(p, 23157);
    keyed(p, 9061, 160, 0, -1, 23158);
    techParams(home, {9005, 9006, 9007, 9008, 9009, 9010});
    p = panelOf(home, 10014, 9, 0, 0);
    FillLanguageCombo(combo(p, 9011, 0, 10015, -1, 10087));
    button(p, 9062, 23165, 10, -1, 23166);
    check(p, 9012, 10016, 10088);
    button(p, 9058, 23142, 11, 11, 23143);
    p = panelOf(home, 10017, 12, 0, 0);
    button(p, 9054, 10240, 16, 16, 10132);
    button(p, 9013, 10018, 13, 13, 10089);
    button(p, 9014, 10019, 14, 14, 10090);
    button(p, 9015, 10020, 15, 15, 10091);
    if (QORApp && QORApp->IsTest()) {
        // Developer tests; no handler serves them, so they show disabled.
        p = panelOf(home, 10157, 17, 0, 0);
        button(p, 9077, 10155, 18, 18, 0);
        button(p, 9078, 10156, 19, 19, 0);
    }

    // Project.
    CRibbonCategory* project = category(10021, 841, 842);
    p = panelOf(project, 10022, 0, 10092, 9016);
    label(p, 10023);
    auto* name = new CMFCRibbonEditEx(9017, 150, QString(), -1, CMFCRibbonEditEx::MODE_RESTRICTED);
    add(p, name, 10092);
    m_ValueEdits.insert(9017, name);
    check(p, 9059, 23152, 23153);
    separator(p);
    button(p, 9064, 23200, 1, 1, 23201);
    p = panelOf(project, 10026, 2, 0, 0);
    check(p, 9020, 10027, 10096);
    check(p, 9071, 10145, 10146);
    CMFCRibbonComboBoxEx* projectType = keyed(p, 9065, 0, 10236, 14, 10239);
    // Read by item data only.
    projectType->AddItem(Text(10237), 1);
    projectType->AddItem(Text(10238), 2);
    p = panelOf(project, 23333, 4, 0, 0);
    button(p, 9072, 10147, 15, 15, 0);
    button(p, 9066, 23336, 5, 5, 23337);
    button(p, 9067, 23334, 6, 6, 23335);
    button(p, 320, 23581, 7, 7, 23582);
    p = panelOf(project, 10024, 8, 10110, 9018);
    m_pProjectFluidLabel = label(p, 0);
    if (CDataBase* projectDB = GetProjectDatabase())
        m_pProjectFluidLabel->SetText(
            FluidLabelText(dynamic_cast<CDS_WaterCharacteristic*>(projectDB->Get(QStringLiteral("PROJ_WC")).MP), true));
    valueEdit(p, 9019, 65, 10025, 9, 10095);
    valueEdit(p, 9069, 65, 10144, -1, 10154);
    p = panelOf(project, 10135, 10, 0, 0);
    label(p, 10136);
    periodEdit(p, 9056, 115, 10137, 11, 10140);
    periodEdit(p, 9057, 115, 10138, 12, 10141);
    separator(p);
    button(p, 9055, 10139, 13, 13, 10142);

    // Tools.
    CRibbonCategory* tools = category(10029, 843, 844);
    p = panelOf(tools, 10030, 0, 0, 0);
    button(p, 9022, 10031, 1, 1, 10098);
    button(p, 9023, 10032, 2, 2, 10099);
    button(p, 9024, 10033, 3, 3, 10100);
    button(p, 9119, 23547, 4, 4, 23501);
    p = panelOf(tools, 10034, 5, 0, 0);
    button(p, 9025, 10035, 6, 6, 10101);
    button(p, 319, 23546, 7, 7, 23548);

    // Communication.
    CRibbonCategory* communication = category(10036, 1857, 1858);
    p = panelOf(communication, 10037, 0, 0, 0);
    button(p, 9026, 10038, 1, 1, 10102);
    button(p, 9027, 10039, 2, 2, 10103);
    p = panelOf(communication, 10040, 3, 0, 0);
    button(p, 9028, 10041, 4, 4, 10104);
    button(p, 9029, 10042, 5, 5, 10105);
    separator(p);
    check(p, 9063, 23189, 23190);

    // Product (context "Individual selection tools").
    CRibbonCategory* product = category(10043, 837, 838, kContextIndSelTools, 10044);
    p = panelOf(product, 10045, 0, 0, 0);
    m_pProductGallery = new CMFCRibbonGalleryEx(9030, Text(10046), 0, 0);
    add(p, m_pProductGallery, 10106);
    FillProductGallery();
    if (const CImageList* preferences = GetRCImageManager() ? GetRCImageManager()->GetImageList(kPMImageList) : nullptr) {
        p = panelOf(product, 24010, 16, 0, 0);
        p->SetJustifyColumns(false);
        p->SetCenterColumnVert(true);
        int index = 0;
        for (int size : kPMGroupSizes) {
            auto* group = new CRibbonButtonsGroup;
            for (int i = 0; i < size; ++i, ++index) {
                auto* b = new CRibbonIconButton(kPMFirstCommand + index, QIcon(preferences->GetIcon(index)));
                SetElementTips(b, kPMFirstTips + index);
                group->AddButton(b);
                track(b->GetID());
            }
            p->Add(group);
        }
    }
    p = panelOf(product, 10153, 15, 0, 0);
    CMFCRibbonComboBoxEx* application = keyed(p, 9120, 0, 24014, 15, 10241);
    // Read by item data only: 1 heating, 2 cooling, 4 solar.
    for (int type : {1, 2, 4})
        application->AddItem(Text(CDS_TechnicalParameter::GetAppTypeTextID(type)), type);
    p = panelOf(product, 10050, 9, 10110, 9034);
    m_pDefaultFluidLabel = label(p, 0);
    valueEdit(p, 9035, 65, 10051, 10, 10111);
    valueEdit(p, 9070, 65, 24011, -1, 24013);
    p = panel(product, 23902, project->GetSmallImages().GetIcon(4), 0, 0);
    button(p, 9925, 23903, 14, 14, 23904);
    p = panelOf(product, 10052, 11, 0, 0);
    p->SetCenterColumnVert(true);
    button(p, 9036, 10053, 12, 12, 10112);
    button(p, 9037, 10054, 13, 13, 10113);

    // Tech. parameters of pressurisation (data 9917).
    CRibbonCategory* techPM = category(10148, 837, 838, kContextIndSelTools, 10044);
    techPM->SetData(kDataTechParamPM);
    p = panelOf(techPM, 24268, 16, 24269, 9075);
    check(p, 9073, 24270, 0);
    m_pRedundancyCombo = combo(p, 9074, 0, 24271, -1, 24272);
    FillRedundancyCombo(m_pRedundancyCombo);
    p = panelOf(techPM, 10006, 2, 10080, 9004);
    valueEdit(p, 9926, 30, 24328, -1, 0);
    valueEdit(p, 9927, 30, 24391, -1, 0);

    // Tech. parameters, general (data 9916).
    CRibbonCategory* techGeneral = category(10148, 837, 838, kContextIndSelTools, 10044);
    techGeneral->SetData(kDataTechParamGeneral);
    p = panelOf(techGeneral, 10047, 1, 10107, 0);
    keyed(p, 9032, 150, 10048, -1, 10108);
    keyed(p, 9033, 150, 10049, -1, 10109);
    techParams(techGeneral, {9919, 9920, 9921, 9922, 9923, 9924});

    // Logged data (context "Logged data tools").
    CRibbonCategory* logged = category(10055, 839, 840, kContextLoggedDataTools, 10056);
    p = panelOf(logged, 10057, 0, 0, 0);
    check(p, 9038, 10058, 10114);
    check(p, 9040, 10060, 10116);
    check(p, 9042, 10062, 10118);
    check(p, 9039, 10059, 10115);
    check(p, 9041, 10061, 10117);
    check(p, 9043, 10063, 10119);
    p = panelOf(logged, 10064, 1, 0, 0);
    button(p, 9044, 10065, 2, 2, 10120);
    button(p, 9045, 10066, 3, 3, 10121);
    button(p, 9046, 10067, 4, 4, 10122);
    button(p, 9047, 10068, 5, 5, 10123);
    p = panelOf(logged, 10069, 6, 0, 0);
    button(p, 9048, 10070, 7, 7, 10124);
    separator(p);
    button(p, 9049, 10071, 8, 8, 10125);
    button(p, 9050, 10072, 9, 9, 10126);
    button(p, 9051, 10073, 10, 10, 10127);
    separator(p);
    button(p, 9052, 10074, 11, 11, 10128);

    // 4. Visual-style menu at the right end of the tab row; the button has no command itself.
    auto* style = new CRibbonButton(-1, Text(10075));
    for (int id : {215, 216, 217, 218}) {
        style->AddSubItem(id, Text(id));
        track(id);
    }
    SetElementTips(style, 10129);
    bar->AddToTabs(style);

    // 5. Quick-access toolbar, current and default alike.
    const QList<int> quickAccess = {9100, 9101, 9102, 9105};
    bar->SetQuickAccessCommands(quickAccess);
    bar->SetQuickAccessDefaultState(quickAccess);
    StoreQuickAccessCommands();

    // 6. No key tips: the bar has none.
    UpdateRibbonCommandStates();
}

void CMainFrame::StoreQuickAccessCommands() const
{
    const QList<int> ids = m_pRibbon->GetQuickAccessCommands();
    QByteArray bytes(2 + 4 * ids.size(), '\0');
    qToLittleEndian<quint16>(quint16(ids.size()), bytes.data());
    for (int i = 0; i < ids.size(); ++i)
        qToLittleEndian<quint32>(quint32(ids[i]), bytes.data() + 2 + 4 * i);
    settings::WriteProfileBinary(QString::fromLatin1(kRibbonWorkspaceSection), QString::fromLatin1(kQuickAccessValue), bytes);
}

void CMainFrame::UpdateRibbonCommandState(int id)
{
    if (!m_pRibbon || id <= 0)
        return;
    if (IsMenuButtonCommand(id)) {
        m_pRibbon->SetElementEnabled(id, true);
        return;
    }
    QAction* action = FindCommand(id);
    m_pRibbon->SetElementEnabled(id, action && action->isEnabled() && HasCommandHandler(action));
    if (action && action->isCheckable())
        m_pRibbon->SetElementChecked(id, action->isChecked());
}

void CMainFrame::UpdateRibbonCommandStates()
{
    for (int id : m_RibbonCommands)
        UpdateRibbonCommandState(id);
}
