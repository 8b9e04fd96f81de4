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

// One row of the ribbon's tables; what its fields mean depends on its kind (the makers below).
enum class ERibbonRow {
    MenuButton, MenuSeparator, SubLabel, SubItem, // the application menu
    Category, Panel, Label, FluidLabel, Separator, Button, Check, Combo, Keyed, Value, Name, Period,
    Gallery, Preferences, TechParams,
};
struct SRibbonRow {
    ERibbonRow kind;
    int id = 0;
    int text = 0;
    int width = 0;
    int small = -1;
    int large = -1;
    int tips = 0;
    int extra = 0;
};

// Panel flags.
constexpr int kCenterVert = 1; // the elements centred vertically in their column
constexpr int kProjectIcon = 2; // the collapsed icon from the Project category's images
constexpr int kTestOnly = 4; // only with the command-line switch "test"; its elements too
// What fills a combo, what a keyed combo offers, which fluid label a label is.
enum EFill { kNoFill, kFlowUnits, kDiffPressUnits, kTempUnits, kLanguages, kRedundancy, kProjectTypes, kApplications };
enum EFluid { kProjectFluid, kDefaultFluid };

constexpr SRibbonRow MenuButton(int id, int text, int image, bool showDescription, int tips)
{
    return {ERibbonRow::MenuButton, id, text, 0, image, image, tips, showDescription};
}
constexpr SRibbonRow MenuSeparator() { return {ERibbonRow::MenuSeparator}; }
constexpr SRibbonRow SubLabel(int text) { return {ERibbonRow::SubLabel, 0, text}; }
constexpr SRibbonRow SubItem(int id, int text, int image, int tips)
{
    return {ERibbonRow::SubItem, id, text, 0, image, -1, tips};
}
// A category; context categories carry their context id, its text and the category's data.
constexpr SRibbonRow Category(int text, int small, int large, int context = 0, int contextText = 0, int data = 0)
{
    return {ERibbonRow::Category, context, text, 0, small, large, contextText, data};
}
// A panel with its icon of the category's small images, tips, launch command and flags.
constexpr SRibbonRow Panel(int text, int icon, int tips = 0, int launch = 0, int flags = 0)
{
    return {ERibbonRow::Panel, launch, text, 0, icon, -1, tips, flags};
}
constexpr SRibbonRow Label(int text) { return {ERibbonRow::Label, 0, text}; }
constexpr SRibbonRow FluidLabel(EFluid which) { return {ERibbonRow::FluidLabel, 0, 0, 0, -1, -1, 0, which}; }
constexpr SRibbonRow Separator() { return {ERibbonRow::Separator}; }
constexpr SRibbonRow Button(int id, int text, int small, int large, int tips)
{
    return {ERibbonRow::Button, id, text, 0, small, large, tips};
}
constexpr SRibbonRow Check(int id, int text, int tips) { return {ERibbonRow::Check, id, text, 0, -1, -1, tips}; }
constexpr SRibbonRow Combo(int id, int width, int text, int image, int tips, EFill fill)
{
    return {ERibbonRow::Combo, id, text, width, image, -1, tips, fill};
}
constexpr SRibbonRow Keyed(int id, int width, int text, int image, int tips, EFill items = kNoFill)
{
    return {ERibbonRow::Keyed, id, text, width, image, -1, tips, items};
}
// A numeric edit; with spin buttons up to the catalogue's largest size shift.
constexpr SRibbonRow Value(int id, int width, int text, int image, int tips, bool spin = false)
{
    return {ERibbonRow::Value, id, text, width, image, -1, tips, spin};
}
constexpr SRibbonRow Name(int id, int width, int tips) { return {ERibbonRow::Name, id, 0, width, -1, -1, tips}; }
constexpr SRibbonRow Period(int id, int width, int text, int image, int tips)
{
    return {ERibbonRow::Period, id, text, width, image, -1, tips};
}
constexpr SRibbonRow Gallery(int id, int text, int tips) { return {ERibbonRow::Gallery, id, text, 0, -1, -1, tips}; }
// The pressure-maintenance preferences panel, with shared image list 15 only.
constexpr SRibbonRow Preferences(int text, int icon) { return {ERibbonRow::Preferences, 0, text, 0, icon}; }
// The technical parameters panel over six consecutive edit ids from the first.
constexpr SRibbonRow TechParams(int firstId) { return {ERibbonRow::TechParams, firstId}; }

constexpr SRibbonRow kApplicationMenu[] = {
    MenuButton(9100, 10201, 0, false, 10219), MenuButton(9101, 10202, 1, false, 10220),
    MenuButton(9102, 10203, 2, false, 10221), MenuButton(9103, 10204, 3, false, 10222),
    MenuSeparator(),
    MenuButton(24529, 24528, 17, true, 0),
    MenuSeparator(),
    MenuButton(9105, 10206, 4, false, 10224), SubLabel(10206),
    SubItem(9117, 10206, 4, 10224), SubItem(9106, 10207, 5, 10225),
    MenuButton(9108, 10209, 7, false, 0), SubLabel(10209),
    SubItem(9109, 10210, 8, 10228), SubItem(9110, 10211, 9, 10229), SubItem(9111, 10212, 10, 10230),
    SubItem(9112, 23274, 11, 23275), SubItem(9113, 10213, 12, 10231),
    MenuButton(9114, 10214, 13, true, 0), SubLabel(10214),
    SubItem(9115, 10215, 14, 10233), SubItem(9118, 23319, 15, 23321),
};

// The technical parameters of Home and of the general Tech. parameters category; ids are
// offsets from the first.
constexpr SRibbonRow kTechParamRows[] = {
    Panel(10006, 2, 10080, 9004),
    Label(10007), Value(0, 30, 10008, 3, 10081, true), Value(1, 30, 10009, 4, 10082, true), Separator(),
    Label(10010), Value(2, 95, 10011, 5, 10083), Value(3, 95, 10012, 6, 10084), Separator(),
    Label(10013), Value(4, 65, 10133, 7, 10085), Value(5, 65, 10134, 8, 10086),
};

constexpr SRibbonRow kCategories[] = {
    Category(10001, 835, 836), // Home
    Panel(10002, 0, 10076, 9000),
    Combo(9001, 0, 10003, -1, 10077, kFlowUnits), Combo(9002, 0, 10004, -1, 10078, kDiffPressUnits),
    Combo(9003, 0, 10005, -1, 10079, kTempUnits),
    Panel(23155, 1, 23156, 9060), Label(23157), Keyed(9061, 160, 0, -1, 23158),
    TechParams(9005),
    Panel(10014, 9), Combo(9011, 0, 10015, -1, 10087, kLanguages), Button(9062, 23165, 10, -1, 23166),
    Check(9012, 10016, 10088), Button(9058, 23142, 11, 11, 23143),
    Panel(10017, 12), Button(9054, 10240, 16, 16, 10132), Button(9013, 10018, 13, 13, 10089),
    Button(9014, 10019, 14, 14, 10090), Button(9015, 10020, 15, 15, 10091),
    // Developer tests; no handler serves them, so they show disabled.
    Panel(10157, 17, 0, 0, kTestOnly), Button(9077, 10155, 18, 18, 0), Button(9078, 10156, 19, 19, 0),

    Category(10021, 841, 842), // Project
    Panel(10022, 0, 10092, 9016), Label(10023), Name(9017, 150, 10092), Check(9059, 23152, 23153), Separator(),
    Button(9064, 23200, 1, 1, 23201),
    Panel(10026, 2), Check(9020, 10027, 10096), Check(9071, 10145, 10146), Keyed(9065, 0, 10236, 14, 10239, kProjectTypes),
    Panel(23333, 4), Button(9072, 10147, 15, 15, 0), Button(9066, 23336, 5, 5, 23337), Button(9067, 23334, 6, 6, 23335),
    Button(320, 23581, 7, 7, 23582),
    Panel(10024, 8, 10110, 9018), FluidLabel(kProjectFluid), Value(9019, 65, 10025, 9, 10095), Value(9069, 65, 10144, -1, 10154),
    Panel(10135, 10), Label(10136), Period(9056, 115, 10137, 11, 10140), Period(9057, 115, 10138, 12, 10141), Separator(),
    Button(9055, 10139, 13, 13, 10142),

    Category(10029, 843, 844), // Tools
    Panel(10030, 0), Button(9022, 10031, 1, 1, 10098), Button(9023, 10032, 2, 2, 10099), Button(9024, 10033, 3, 3, 10100),
    Button(9119, 23547, 4, 4, 23501),
    Panel(10034, 5), Button(9025, 10035, 6, 6, 10101), Button(319, 23546, 7, 7, 23548),

    Category(10036, 1857, 1858), // Communication
    Panel(10037, 0), Button(9026, 10038, 1, 1, 10102), Button(9027, 10039, 2, 2, 10103),
    Panel(10040, 3), Button(9028, 10041, 4, 4, 10104), Button(9029, 10042, 5, 5, 10105), Separator(),
    Check(9063, 23189, 23190),

    // Product (context "Individual selection tools").
    Category(10043, 837, 838, CMainFrame::kContextIndSelTools, 10044),
    Panel(10045, 0), Gallery(9030, 10046, 10106),
    Preferences(24010, 16),
    Panel(10153, 15), Keyed(9120, 0, 24014, 15, 10241, kApplications),
    Panel(10050, 9, 10110, 9034), FluidLabel(kDefaultFluid), Value(9035, 65, 10051, 10, 10111),
    Value(9070, 65, 24011, -1, 24013),
    Panel(23902, 4, 0, 0, kProjectIcon), Button(9925, 23903, 14, 14, 23904),
    Panel(10052, 11, 0, 0, kCenterVert), Button(9036, 10053, 12, 12, 10112), Button(9037, 10054, 13, 13, 10113),

    // Tech. parameters of pressurisation.
    Category(10148, 837, 838, CMainFrame::kContextIndSelTools, 10044, CMainFrame::kDataTechParamPM),
    Panel(24268, 16, 24269, 9075), Check(9073, 24270, 0), Combo(9074, 0, 24271, -1, 24272, kRedundancy),
    Panel(10006, 2, 10080, 9004), Value(9926, 30, 24328, -1, 0), Value(9927, 30, 24391, -1, 0),

    // Tech. parameters, general.
    Category(10148, 837, 838, CMainFrame::kContextIndSelTools, 10044, CMainFrame::kDataTechParamGeneral),
    Panel(10047, 1, 10107), Keyed(9032, 150, 10048, -1, 10108), Keyed(9033, 150, 10049, -1, 10109),
    TechParams(9919),

    // Logged data (context "Logged data tools").
    Category(10055, 839, 840, CMainFrame::kContextLoggedDataTools, 10056),
    Panel(10057, 0), Check(9038, 10058, 10114), Check(9040, 10060, 10116), Check(9042, 10062, 10118),
    Check(9039, 10059, 10115), Check(9041, 10061, 10117), Check(9043, 10063, 10119),
    Panel(10064, 1), Button(9044, 10065, 2, 2, 10120), Button(9045, 10066, 3, 3, 10121),
    Button(9046, 10067, 4, 4, 10122), Button(9047, 10068, 5, 5, 10123),
    Panel(10069, 6), Button(9048, 10070, 7, 7, 10124), Separator(), Button(9049, 10071, 8, 8, 10125),
    Button(9050, 10072, 9, 9, 10126), Button(9051, 10073, 10, 10, 10127), Separator(),
    Button(9052, 10074, 11, 11, 10128),
};

// True for the rows of a test-only panel of a run without "test": a panel row decides for
// itself and the rows after it.
bool SkipsRow(const SRibbonRow& row, bool& skipping)
{
    if (row.kind == ERibbonRow::Panel || row.kind == ERibbonRow::Preferences || row.kind == ERibbonRow::TechParams)
        skipping = (row.extra & kTestOnly) && !(QORApp && QORApp->IsTest());
    return skipping;
}

// The command ids the row's elements will carry (ids of the technical parameters are offsets
// from idBase), in the order they are made.
void AppendRowIds(const SRibbonRow& row, int idBase, QList<int>& ids)
{
    switch (row.kind) {
    case ERibbonRow::Panel:
    case ERibbonRow::Button:
    case ERibbonRow::Check:
    case ERibbonRow::Combo:
    case ERibbonRow::Keyed:
    case ERibbonRow::Gallery:
        if (row.id > 0)
            ids.append(row.id);
        break;
    case ERibbonRow::Value:
    case ERibbonRow::Name:
    case ERibbonRow::Period:
        ids.append(idBase + row.id);
        break;
    case ERibbonRow::Preferences:
        // The buttons exist only with their image list.
        if (GetRCImageManager() && GetRCImageManager()->GetImageList(kPMImageList)) {
            int count = 0;
            for (int size : kPMGroupSizes)
                count += size;
            for (int i = 0; i < count; ++i)
                ids.append(kPMFirstCommand + i);
        }
        break;
    case ERibbonRow::TechParams:
        for (const SRibbonRow& param : kTechParamRows)
            AppendRowIds(param, row.id, ids);
        break;
    default:
        break;
    }
}

} // namespace

// Builds the ribbon's rows in order into the frame: the current menu button, category and
// panel, and the elements the frame keeps. Command ids are tracked before the elements exist.
struct CMainFrame::SRibbonBuilder {
    CMainFrame& frame;
    CMFCRibbonBarEx* bar;
    CRibbonButton* menuButton = nullptr;
    CRibbonCategory* category = nullptr;
    CRibbonPanel* panel = nullptr;
    bool skipping = false; // in a test-only panel of a run without "test"
    int maxSizeShift = 0;

    void Track(int id)
    {
        if (id > 0 && !frame.m_RibbonCommands.contains(id))
            frame.m_RibbonCommands.append(id);
    }
    void Add(CRibbonBaseElement* e, int tips)
    {
        SetElementTips(e, tips);
        panel->Add(e);
    }
    void Menu(const SRibbonRow& row);
    // Every category of the table with its tab and command ids, each made when first needed.
    void AddCategories(int maxSizeShift);
    void AddCategory(const SRibbonRow& row);
    void AddPanel(const SRibbonRow& row, const QIcon& icon);
    QIcon PanelIcon(const SRibbonRow& row) const
    {
        // The Project category is the second.
        const CRibbonCategory* icons = row.extra & kProjectIcon ? frame.m_RibbonCategories.value(1) : category;
        return icons->GetSmallImages().GetIcon(row.small);
    }
    void Build(const SRibbonRow& row, int idBase = 0);
    void AddFluidLabel(const SRibbonRow& row);
    void FillCombo(const SRibbonRow& row, CRibbonComboBox* combo);
    void Edit(const SRibbonRow& row, int id);
    void AddPreferences(const SRibbonRow& row);
};

void CMainFrame::SRibbonBuilder::Menu(const SRibbonRow& row)
{
    switch (row.kind) {
    case ERibbonRow::MenuButton:
        menuButton = new CRibbonButton(row.id, Text(row.text), row.small, row.large, row.extra != 0);
        SetElementTips(menuButton, row.tips);
        bar->AddToMainMenu(menuButton);
        Track(row.id);
        break;
    case ERibbonRow::MenuSeparator:
        bar->AddToMainMenu(new CRibbonSeparator(true));
        break;
    case ERibbonRow::SubLabel:
        menuButton->AddSubLabel(Text(row.text));
        break;
    case ERibbonRow::SubItem:
        menuButton->AddSubItem(row.id, Text(row.text), row.small, TipsDescription(row.tips));
        Track(row.id);
        break;
    default:
        break;
    }
}

void CMainFrame::SRibbonBuilder::AddCategories(int maxSizeShift)
{
    const int rows = int(std::size(kCategories));
    QList<int> starts; // the row of each category
    for (int i = 0; i < rows; ++i)
        if (kCategories[i].kind == ERibbonRow::Category) {
            AddCategory(kCategories[i]);
            starts.append(i);
        }
    for (int which = 0; which < starts.size(); ++which) {
        const int first = starts[which] + 1;
        const int last = which + 1 < starts.size() ? starts[which + 1] : rows;
        QList<int> ids;
        bool skippingRows = false;
        for (int i = first; i < last; ++i)
            if (!SkipsRow(kCategories[i], skippingRows))
                AppendRowIds(kCategories[i], 0, ids);
        for (int id : ids)
            Track(id);
        CMainFrame* owner = &frame;
        bar->SetCategoryMaker(frame.m_RibbonCategories[which], ids, [owner, which, first, last, maxSizeShift] {
            owner->MakeRibbonCategory(which, first, last, maxSizeShift);
        });
    }
}

void CMainFrame::SRibbonBuilder::AddCategory(const SRibbonRow& row)
{
    const CRibbonImages smallImages = CRibbonImages::FromPicture(row.small, 16);
    const CRibbonImages largeImages = CRibbonImages::FromPicture(row.large, 32);
    category = row.id ? bar->AddContextCategory(Text(row.text), row.id, Text(row.tips), RibbonColorOrange, smallImages,
                                                largeImages)
                      : bar->AddCategory(Text(row.text), smallImages, largeImages);
    if (row.extra)
        category->SetData(row.extra);
    frame.m_RibbonCategories.append(category);
    skipping = false;
}

void CMainFrame::SRibbonBuilder::AddPanel(const SRibbonRow& row, const QIcon& icon)
{
    panel = category->AddPanel(Text(row.text), icon);
    panel->SetJustifyColumns(true);
    SetPanelTips(panel, row.tips);
    if (row.id)
        panel->EnableLaunchButton(row.id);
    if (row.extra & kCenterVert)
        panel->SetCenterColumnVert(true);
}

void CMainFrame::SRibbonBuilder::Build(const SRibbonRow& row, int idBase)
{
    if (row.kind == ERibbonRow::Category)
        return AddCategory(row);
    if (SkipsRow(row, skipping))
        return;
    switch (row.kind) {
    case ERibbonRow::Panel:
        return AddPanel(row, PanelIcon(row));
    case ERibbonRow::Label:
        panel->Add(new CRibbonLabel(Text(row.text)));
        break;
    case ERibbonRow::FluidLabel:
        AddFluidLabel(row);
        break;
    case ERibbonRow::Separator:
        panel->Add(new CRibbonSeparator(false));
        break;
    case ERibbonRow::Button:
        Add(new CRibbonButton(row.id, Text(row.text), row.small, row.large), row.tips);
        break;
    case ERibbonRow::Check: {
        auto* check = new CRibbonCheckBox(row.id, Text(row.text));
        Add(check, row.tips);
        frame.m_CheckBoxes.insert(row.id, check);
        break;
    }
    case ERibbonRow::Combo:
        FillCombo(row, new CRibbonComboBox(row.id, false, row.width, Text(row.text), row.small));
        break;
    case ERibbonRow::Keyed: {
        auto* keyed = new CMFCRibbonComboBoxEx(row.id, false, row.width, Text(row.text), row.small);
        frame.m_KeyedCombos.insert(row.id, keyed);
        FillCombo(row, keyed);
        break;
    }
    case ERibbonRow::Value:
    case ERibbonRow::Name:
    case ERibbonRow::Period:
        Edit(row, idBase + row.id);
        break;
    case ERibbonRow::Gallery:
        frame.m_pProductGallery = new CMFCRibbonGalleryEx(row.id, Text(row.text), 0, 0);
        Add(frame.m_pProductGallery, row.tips);
        frame.FillProductGallery();
        break;
    case ERibbonRow::Preferences:
        AddPreferences(row);
        break;
    case ERibbonRow::TechParams:
        for (const SRibbonRow& param : kTechParamRows)
            Build(param, row.id);
        break;
    default:
        break;
    }
}

void CMainFrame::SRibbonBuilder::AddFluidLabel(const SRibbonRow& row)
{
    auto* label = new CRibbonLabel(QString());
    panel->Add(label);
    if (row.extra == kDefaultFluid) {
        frame.m_pDefaultFluidLabel = label;
        label->SetText(frame.m_strDefaultFluidText);
        return;
    }
    frame.m_pProjectFluidLabel = label;
    if (CDataBase* projectDB = GetProjectDatabase())
        label->SetText(
            FluidLabelText(dynamic_cast<CDS_WaterCharacteristic*>(projectDB->Get(QStringLiteral("PROJ_WC")).MP), true));
}

void CMainFrame::SRibbonBuilder::FillCombo(const SRibbonRow& row, CRibbonComboBox* combo)
{
    Add(combo, row.tips);
    switch (row.extra) {
    case kFlowUnits: frame.FillUnitCombo(combo, PHYS_FLOW); break;
    case kDiffPressUnits: frame.FillUnitCombo(combo, PHYS_DIFFPRESS); break;
    case kTempUnits: frame.FillUnitCombo(combo, PHYS_TEMP); break;
    case kLanguages: frame.FillLanguageCombo(combo); break;
    case kRedundancy:
        frame.m_pRedundancyCombo = combo;
        frame.FillRedundancyCombo(combo);
        break;
    case kProjectTypes: // read by item data only
        combo->AddItem(Text(10237), 1);
        combo->AddItem(Text(10238), 2);
        break;
    case kApplications: // read by item data only: 1 heating, 2 cooling, 4 solar
        for (int type : {1, 2, 4})
            combo->AddItem(Text(CDS_TechnicalParameter::GetAppTypeTextID(type)), type);
        break;
    default:
        break;
    }
}

void CMainFrame::SRibbonBuilder::Edit(const SRibbonRow& row, int id)
{
    // Each edit window is made at once: values can be set before the ribbon shows it, and the
    // category measures its panels with the edits in them (a panel measured without them would
    // be squeezed once they appear, its texts cut).
    if (row.kind == ERibbonRow::Period) {
        auto* e = new CRibbonEdit(id, row.width, Text(row.text), row.small);
        e->CreateEdit(bar);
        Add(e, row.tips);
        frame.m_PeriodEdits.insert(id, e);
        return;
    }
    const bool name = row.kind == ERibbonRow::Name;
    auto* e = new CMFCRibbonEditEx(id, row.width, Text(row.text), row.small,
                                   name ? CMFCRibbonEditEx::MODE_RESTRICTED : CMFCRibbonEditEx::MODE_NUMERIC);
    if (!name && row.extra)
        e->EnableSpinButtons(0, maxSizeShift);
    e->CreateEdit(bar);
    Add(e, row.tips);
    frame.m_ValueEdits.insert(id, e);
}

void CMainFrame::SRibbonBuilder::AddPreferences(const SRibbonRow& row)
{
    // Five groups of icon buttons: icons 0 to 10 of the shared image list, tips in the same order.
    const CImageList* icons = GetRCImageManager() ? GetRCImageManager()->GetImageList(kPMImageList) : nullptr;
    if (!icons)
        return;
    AddPanel(row, PanelIcon(row));
    panel->SetJustifyColumns(false);
    panel->SetCenterColumnVert(true);
    int index = 0;
    for (int size : kPMGroupSizes) {
        auto* group = new CRibbonButtonsGroup;
        for (int i = 0; i < size; ++i, ++index) {
            auto* b = new CRibbonIconButton(kPMFirstCommand + index, QIcon(icons->GetIcon(index)));
            SetElementTips(b, kPMFirstTips + index);
            group->AddButton(b);
        }
        panel->Add(group);
    }
}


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
    SRibbonBuilder builder{*this, m_pRibbon};
    CMFCRibbonBarEx* bar = m_pRibbon;

    // 1. Application button.
    const QPixmap appButton = ProgramPicture(112);
    if (appButton.isNull())
        qWarning("PICTURES: picture 112 of the application button is missing");
    bar->SetApplicationButton(QIcon(appButton), QSize(45, 45));

    // 2. Application menu.
    for (const SRibbonRow& row : kApplicationMenu)
        builder.Menu(row);
    bar->SetRecentFilesColumn(Text(10130), 300);
    bar->AddToMainMenuBottom(new CRibbonButton(9116, Text(10217), 16, -1));
    builder.Track(9116);
    bar->SetMainCategoryImages(CRibbonImages::FromPicture(1860, 16), CRibbonImages::FromPicture(1861, 32));

    // 3. Categories in table order with their tabs and command ids; each makes its panels and
    // elements when first needed. The catalogue's largest size shift bounds the spin buttons of
    // the size edits.
    const CDS_TechnicalParameter* catalogueParams = CKelDatastruct::GetpTechParams(GetpKELDB());
    builder.AddCategories(catalogueParams ? catalogueParams->GetInt(CDS_TechnicalParameter::eMaxSizeShift) : 0);

    // 4. Visual-style menu at the right end of the tab row; the button has no command itself.
    auto* style = new CRibbonButton(-1, Text(10075));
    for (int id : {215, 216, 217, 218}) {
        style->AddSubItem(id, Text(id));
        builder.Track(id);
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

void CMainFrame::MakeRibbonCategory(int which, int first, int last, int maxSizeShift)
{
    SRibbonBuilder builder{*this, m_pRibbon};
    builder.category = GetRibbonCategory(which);
    builder.maxSizeShift = maxSizeShift;
    for (int i = first; i < last; ++i)
        builder.Build(kCategories[i]);
    RefreshRibbonCategoryValues(which);
}

QList<CRibbonPanel*> CMainFrame::GetRibbonPanels() const
{
    QList<CRibbonPanel*> panels;
    for (CRibbonCategory* category : m_RibbonCategories)
        panels += category->GetPanels();
    return panels;
}

void CMainFrame::MakeRibbonCategoryAt(int which) const
{
    if (CRibbonCategory* category = GetRibbonCategory(which))
        category->MakeContent();
}

// The kept elements with an id are found through the bar, which makes the category holding it.
void CMainFrame::MakeRibbonCategoryOf(int id) const
{
    if (m_pRibbon)
        m_pRibbon->FindByID(id);
}

CMFCRibbonEditEx* CMainFrame::GetRibbonValueEdit(int id) const
{
    MakeRibbonCategoryOf(id);
    return m_ValueEdits.value(id);
}

CMFCRibbonComboBoxEx* CMainFrame::GetRibbonKeyedCombo(int id) const
{
    MakeRibbonCategoryOf(id);
    return m_KeyedCombos.value(id);
}

CRibbonCheckBox* CMainFrame::GetRibbonCheckBox(int id) const
{
    MakeRibbonCategoryOf(id);
    return m_CheckBoxes.value(id);
}

CRibbonEdit* CMainFrame::GetRibbonPeriodEdit(int id) const
{
    MakeRibbonCategoryOf(id);
    return m_PeriodEdits.value(id);
}

CRibbonComboBox* CMainFrame::GetRibbonRedundancyCombo() const
{
    MakeRibbonCategoryAt(CategoryTechParamPM);
    return m_pRedundancyCombo;
}

CMFCRibbonGalleryEx* CMainFrame::GetRibbonProductGallery() const
{
    MakeRibbonCategoryAt(CategoryProduct);
    return m_pProductGallery;
}

CRibbonLabel* CMainFrame::GetRibbonProjectFluidLabel() const
{
    MakeRibbonCategoryAt(CategoryProject);
    return m_pProjectFluidLabel;
}

CRibbonLabel* CMainFrame::GetRibbonDefaultFluidLabel() const
{
    MakeRibbonCategoryAt(CategoryProduct);
    return m_pDefaultFluidLabel;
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
