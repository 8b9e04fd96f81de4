// The main frame's ribbon as built: every element of the application menu and the categories
// with its command, text, tips and image, the panels with their tips and launch commands, the
// optional panels, the style menu, the quick-access toolbar and where it is kept, and the
// elements' state following the commands' handlers.

#include "app_support.h"

#include "platform/settings.h"
#include "ui/ribbonex.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QtEndian>

namespace {


// The tips text of the id split as the ribbon shows it: the tooltip after the last line break,
// the description before it (a CR LF break counts as one).
std::pair<QString, QString> Tips(int id)
{
    // An id of 0 takes the same path: rows without tips are compared with whatever Tips(0) gives,
    // and an empty text has no line break and so gives two empty strings.
    const QString text = Text(id);
    // The split is at the last break, so a description may have several lines of its own:
    // "A\nB\nC" gives the tooltip "C" and the description "A\nB".
    const qsizetype at = text.lastIndexOf(u'\n');
    if (at < 0)
        return {text, QString()};
    QString description = text.left(at);
    // Only the CR that belongs to the break at the split is dropped; CRs further up in the
    // description stay, so both sides of a comparison must keep them.
    if (description.endsWith(u'\r'))
        description.chop(1);
    return {text.mid(at + 1), description};
}

// b button, l label, f fluid label, s separator, c check box, o combo, k keyed combo, v value edit (x: with
// spin buttons), r restricted edit, e edit, g gallery, p the pressure-maintenance groups.
struct SElement {
    // Chooses the cast and the extra checks in ExpectElement. The letter p is not known there: it
    // stands for the whole content of its panel, must be the panel's first row, and sends the
    // category test into its own branch.
    char kind;
    // The command, compared with GetID for every kind but f and p; rows of labels and separators
    // hold 0.
    int id;
    int text;
    int tips;
    int image = -1; // small image (buttons) or the image of combos and edits
    // Compared for combos and edits only, where 0 is an expected value too and not a sign to skip
    // the check.
    int width = 0;
};
struct SPanel {
    int text;
    int tips;
    // Command of the panel's launch button as GetLaunchID returns it; 0 is expected of a panel
    // without one.
    int launch;
    std::vector<SElement> elements;
};
struct SCategory {
    // Serves both as the key for GetRibbonCategory and as the expected position in the bar's list
    // of categories, so the two numberings have to stay the same.
    int which;
    int text;
    // 0 for a category that belongs to no context. Several categories may name the same context
    // and then share its colour and caption.
    int context;
    std::vector<SPanel> panels;
};

// Builds the eleven rows of the technical parameters panel, which the Home category and the
// general technical parameters category both show. Texts, tips, images and widths are the same in
// both; only the six commands differ, 9005 to 9010 in one and 9919 to 9924 in the other.
const std::vector<SElement> kTechParams(int first, int second, int third, int fourth, int fifth, int sixth)
{
    return {{'l', 0, 10007, 0},           {'x', first, 10008, 10081, 3, 30}, {'x', second, 10009, 10082, 4, 30},
            {'s', 0, 0, 0},               {'l', 0, 10010, 0},                {'v', third, 10011, 10083, 5, 95},
            {'v', fourth, 10012, 10084, 6, 95}, {'s', 0, 0, 0},              {'l', 0, 10013, 0},
            {'v', fifth, 10133, 10085, 7, 65},  {'v', sixth, 10134, 10086, 8, 65}};
}

// The expected ribbon as data. The order of categories, panels and elements counts, because the
// category test pairs each row with the element at the same index.
const std::vector<SCategory>& Layout()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid for the loops over it.
    static const std::vector<SCategory> layout = {
        {CMainFrame::CategoryHome, 10001, 0,
         {{10002, 10076, 9000, {{'o', 9001, 10003, 10077}, {'o', 9002, 10004, 10078}, {'o', 9003, 10005, 10079}}},
          {23155, 23156, 9060, {{'l', 0, 23157, 0}, {'k', 9061, 0, 23158, -1, 160}}},
          {10006, 10080, 9004, kTechParams(9005, 9006, 9007, 9008, 9009, 9010)},
          {10014, 0, 0,
           {{'o', 9011, 10015, 10087}, {'b', 9062, 23165, 23166, 10}, {'c', 9012, 10016, 10088}, {'b', 9058, 23142, 23143, 11}}},
          {10017, 0, 0,
           {{'b', 9054, 10240, 10132, 16}, {'b', 9013, 10018, 10089, 13}, {'b', 9014, 10019, 10090, 14},
            {'b', 9015, 10020, 10091, 15}}}}},
        {CMainFrame::CategoryProject, 10021, 0,
         {{10022, 10092, 9016,
           {{'l', 0, 10023, 0}, {'r', 9017, 0, 10092, -1, 150}, {'c', 9059, 23152, 23153}, {'s', 0, 0, 0},
            {'b', 9064, 23200, 23201, 1}}},
          {10026, 0, 0, {{'c', 9020, 10027, 10096}, {'c', 9071, 10145, 10146}, {'k', 9065, 10236, 10239, 14}}},
          {23333, 0, 0,
           {{'b', 9072, 10147, 0, 15}, {'b', 9066, 23336, 23337, 5}, {'b', 9067, 23334, 23335, 6}, {'b', 320, 23581, 23582, 7}}},
          {10024, 10110, 9018, {{'f', 0, 0, 0}, {'v', 9019, 10025, 10095, 9, 65}, {'v', 9069, 10144, 10154, -1, 65}}},
          {10135, 0, 0,
           {{'l', 0, 10136, 0}, {'e', 9056, 10137, 10140, 11, 115}, {'e', 9057, 10138, 10141, 12, 115}, {'s', 0, 0, 0},
            {'b', 9055, 10139, 10142, 13}}}}},
        {CMainFrame::CategoryTools, 10029, 0,
         {{10030, 0, 0,
           {{'b', 9022, 10031, 10098, 1}, {'b', 9023, 10032, 10099, 2}, {'b', 9024, 10033, 10100, 3}, {'b', 9119, 23547, 23501, 4}}},
          {10034, 0, 0, {{'b', 9025, 10035, 10101, 6}, {'b', 319, 23546, 23548, 7}}}}},
        {CMainFrame::CategoryCommunication, 10036, 0,
         {{10037, 0, 0, {{'b', 9026, 10038, 10102, 1}, {'b', 9027, 10039, 10103, 2}}},
          {10040, 0, 0, {{'b', 9028, 10041, 10104, 4}, {'b', 9029, 10042, 10105, 5}, {'s', 0, 0, 0}, {'c', 9063, 23189, 23190}}}}},
        {CMainFrame::CategoryProduct, 10043, CMainFrame::kContextIndSelTools,
         {{10045, 0, 0, {{'g', 9030, 10046, 10106}}},
          {24010, 0, 0, {{'p', 0, 0, 0}}},
          {10153, 0, 0, {{'k', 9120, 24014, 10241, 15}}},
          {10050, 10110, 9034, {{'f', 0, 0, 0}, {'v', 9035, 10051, 10111, 10, 65}, {'v', 9070, 24011, 24013, -1, 65}}},
          {23902, 0, 0, {{'b', 9925, 23903, 23904, 14}}},
          {10052, 0, 0, {{'b', 9036, 10053, 10112, 12}, {'b', 9037, 10054, 10113, 13}}}}},
        {CMainFrame::CategoryTechParamPM, 10148, CMainFrame::kContextIndSelTools,
         {{24268, 24269, 9075, {{'c', 9073, 24270, 0}, {'o', 9074, 24271, 24272}}},
          {10006, 10080, 9004, {{'v', 9926, 24328, 0, -1, 30}, {'v', 9927, 24391, 0, -1, 30}}}}},
        {CMainFrame::CategoryTechParamGeneral, 10148, CMainFrame::kContextIndSelTools,
         {{10047, 10107, 0, {{'k', 9032, 10048, 10108, -1, 150}, {'k', 9033, 10049, 10109, -1, 150}}},
          {10006, 10080, 9004, kTechParams(9919, 9920, 9921, 9922, 9923, 9924)}}},
        {CMainFrame::CategoryLoggedData, 10055, CMainFrame::kContextLoggedDataTools,
         {{10057, 0, 0,
           {{'c', 9038, 10058, 10114}, {'c', 9040, 10060, 10116}, {'c', 9042, 10062, 10118}, {'c', 9039, 10059, 10115},
            {'c', 9041, 10061, 10117}, {'c', 9043, 10063, 10119}}},
          {10064, 0, 0,
           {{'b', 9044, 10065, 10120, 2}, {'b', 9045, 10066, 10121, 3}, {'b', 9046, 10067, 10122, 4}, {'b', 9047, 10068, 10123, 5}}},
          {10069, 0, 0,
           {{'b', 9048, 10070, 10124, 7}, {'s', 0, 0, 0}, {'b', 9049, 10071, 10125, 8}, {'b', 9050, 10072, 10126, 9},
            {'b', 9051, 10073, 10127, 10}, {'s', 0, 0, 0}, {'b', 9052, 10074, 10128, 11}}}}},
    };
    return layout;
}

// Checks the element's command, text, tips and image against the row; every id named must be
// in the text table.
void ExpectElement(CRibbonBaseElement* e, const SElement& row)
{
    // An ASSERT leaves only this function, not the test that called it, so the rows after a
    // failing one are still checked.
    ASSERT_NE(e, nullptr);
    // An id missing from the text table could leave both sides of the later comparisons empty and
    // let them pass, hence the separate check. 0 means that the row names no text and is skipped.
    for (int id : {row.text, row.tips})
        if (id) {
            EXPECT_FALSE(Text(id).isEmpty()) << "text " << id << " is not in the text table";
        }
    // Each case checks what is special to its kind and then breaks to the comparisons after the
    // switch, which hold for all kinds that get there.
    switch (row.kind) {
    case 'b': {
        auto* b = dynamic_cast<CRibbonButton*>(e);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetSmallImageIndex(), row.image);
        break;
    }
    case 'l': ASSERT_NE(dynamic_cast<CRibbonLabel*>(e), nullptr); break;
    case 'f': {
        // The fluid labels name their fluid (both water in a new project).
        auto* label = dynamic_cast<CRibbonLabel*>(e);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), Text(21476));
        // Leaves before the shared comparisons, since the row holds 0 as its text and would not
        // match the fluid's name.
        return;
    }
    case 's': ASSERT_NE(dynamic_cast<CRibbonSeparator*>(e), nullptr); break;
    case 'c': ASSERT_NE(dynamic_cast<CRibbonCheckBox*>(e), nullptr); break;
    case 'g': ASSERT_NE(dynamic_cast<CMFCRibbonGalleryEx*>(e), nullptr); break;
    case 'o':
    case 'k': {
        auto* c = dynamic_cast<CRibbonComboBox*>(e);
        ASSERT_NE(c, nullptr);
        // Works in both directions: a k row needs the extended combo, and an o row fails if the
        // extended combo was used where a plain one belongs.
        EXPECT_EQ(dynamic_cast<CMFCRibbonComboBoxEx*>(e) != nullptr, row.kind == 'k');
        EXPECT_FALSE(c->HasEditBox());
        EXPECT_EQ(c->GetImageIndex(), row.image);
        EXPECT_EQ(c->GetWidth(), row.width);
        break;
    }
    case 'v':
    case 'x':
    case 'r':
    case 'e': {
        auto* edit = dynamic_cast<CRibbonEdit*>(e);
        ASSERT_NE(edit, nullptr);
        // Null for a plain edit, which is just what an e row expects; the mode can be asked only
        // of the extended class.
        auto* ex = dynamic_cast<CMFCRibbonEditEx*>(e);
        EXPECT_EQ(ex != nullptr, row.kind != 'e');
        if (ex) {
            EXPECT_EQ(ex->GetMode(), row.kind == 'r' ? CMFCRibbonEditEx::MODE_RESTRICTED : CMFCRibbonEditEx::MODE_NUMERIC);
        }
        EXPECT_EQ(edit->GetImageIndex(), row.image);
        EXPECT_EQ(edit->GetWidth(), row.width);
        // Spin buttons are the one difference between x and v, so a v row fails when its edit has
        // them.
        EXPECT_EQ(edit->HasSpinButtons(), row.kind == 'x');
        // The value edits' windows exist before the ribbon shows them.
        if (row.kind == 'v' || row.kind == 'x') {
            EXPECT_NE(ex->GetNumCtrl(), nullptr);
        }
        break;
    }
    // Catches a letter mistyped in the table, which would otherwise pass with the shared
    // comparisons alone.
    default: FAIL() << row.kind;
    }
    // From here on the row is compared whatever its kind. Labels and separators are included, with
    // 0 as their command and, for separators, as their text and tips.
    EXPECT_EQ(e->GetID(), row.id);
    EXPECT_EQ(e->GetText(), Text(row.text));
    const auto [tooltip, description] = Tips(row.tips);
    EXPECT_EQ(e->GetToolTipText(), tooltip);
    EXPECT_EQ(e->GetDescription(), description);
}

// Gives the names in the order of the panels, so that comparing the whole list shows a missing, an
// added and a misplaced panel alike.
QStringList PanelNames(CRibbonCategory* category)
{
    QStringList names;
    for (CRibbonPanel* p : category->GetPanels())
        names.append(p->GetName());
    return names;
}

} // namespace

TEST_F(FrameTest, TheCategoriesHoldTheirPanelsAndElementsInTableOrder)
{
    CMFCRibbonBarEx* bar = m_Frame->GetRibbonBar();
    // The loop below visits only the categories of the table, so a category added to the bar alone
    // would be noticed just here.
    EXPECT_EQ(bar->GetCategories().size(), CMainFrame::CategoryCount);
    for (const SCategory& c : Layout()) {
        SCOPED_TRACE(c.text);
        CRibbonCategory* category = m_Frame->GetRibbonCategory(c.which);
        ASSERT_NE(category, nullptr);
        // Looking a category up by its number and finding it in the bar's list must lead to the
        // same place.
        EXPECT_EQ(bar->GetCategories().indexOf(category), c.which);
        EXPECT_EQ(category->GetName(), Text(c.text));
        EXPECT_EQ(category->GetContextID(), c.context);
        if (c.context) {
            EXPECT_EQ(bar->GetContextColor(c.context), RibbonColorOrange);
            // There are two contexts, and the caption is 10044 for the selection tools and 10056
            // for the logged data. Categories that share a context repeat the check on the same
            // values.
            EXPECT_EQ(bar->GetContextCaption(c.context), Text(c.context == CMainFrame::kContextIndSelTools ? 10044 : 10056));
        }
        // Has to stop the test on a mismatch, because the loop uses the index of the table's row
        // for the panel list as well.
        ASSERT_EQ(category->GetPanels().size(), qsizetype(c.panels.size()));
        for (size_t i = 0; i < c.panels.size(); ++i) {
            const SPanel& row = c.panels[i];
            SCOPED_TRACE(row.text);
            CRibbonPanel* panel = category->GetPanels()[qsizetype(i)];
            // The frame keeps a list of panels of its own beside the categories' lists, and each
            // panel has to be in it.
            EXPECT_TRUE(m_Frame->GetRibbonPanels().contains(panel));
            EXPECT_EQ(panel->GetName(), Text(row.text));
            const auto [tooltip, description] = Tips(row.tips);
            EXPECT_EQ(panel->GetToolTipText(), tooltip);
            EXPECT_EQ(panel->GetDescription(), description);
            EXPECT_EQ(panel->GetLaunchID(), row.launch);
            // Justified columns everywhere but "Pressure maintenance" (centred); "Selection" both.
            EXPECT_EQ(panel->IsJustifyColumns(), row.text != 24010);
            EXPECT_EQ(panel->IsCenterColumnVert(), row.text == 24010 || row.text == 10052);
            EXPECT_FALSE(panel->GetCollapsedButton()->icon().isNull());
            const QList<CRibbonBaseElement*> elements = panel->GetElements();
            // Reading the front row relies on every panel of the table having at least one
            // element.
            if (row.elements.front().kind == 'p') {
                // Five groups of icon buttons with the icons of shared image list 15.
                const QList<int> sizes = {3, 1, 2, 3, 2};
                ASSERT_EQ(elements.size(), sizes.size());
                // Runs on across the groups instead of starting anew in each. With sizes 3, 1, 2,
                // 3 and 2 it goes from 0 to 10, so the first button of the third group has n = 4,
                // command 9083 and tips 24541.
                int n = 0;
                for (int g = 0; g < sizes.size(); ++g) {
                    auto* group = dynamic_cast<CRibbonButtonsGroup*>(elements[g]);
                    ASSERT_NE(group, nullptr);
                    ASSERT_EQ(group->GetButtons().size(), sizes[g]);
                    for (CRibbonButton* b : group->GetButtons()) {
                        EXPECT_EQ(b->GetID(), 9079 + n);
                        EXPECT_TRUE(b->GetText().isEmpty());
                        EXPECT_FALSE(b->icon().isNull());
                        const auto [tip, desc] = Tips(24537 + n);
                        EXPECT_EQ(b->GetToolTipText(), tip);
                        EXPECT_EQ(b->GetDescription(), desc);
                        ++n;
                    }
                }
                // The single p row stands for five groups, so the comparison of counts and
                // elements below would not fit.
                continue;
            }
            // Stops the test before elements and rows of different number are paired by index.
            ASSERT_EQ(elements.size(), qsizetype(row.elements.size()));
            for (size_t k = 0; k < row.elements.size(); ++k) {
                SCOPED_TRACE(row.elements[k].id);
                ExpectElement(elements[qsizetype(k)], row.elements[k]);
            }
        }
    }
    // The two Project type items carry their types as item data.
    CMFCRibbonComboBoxEx* type = m_Frame->GetRibbonKeyedCombo(9065);
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->GetCount(), 2);
    EXPECT_EQ(type->GetItem(0), Text(10237));
    // The types count from 1, so the item data is one more than the item's index.
    EXPECT_EQ(type->GetItemData(0), 1);
    EXPECT_EQ(type->GetItem(1), Text(10238));
    EXPECT_EQ(type->GetItemData(1), 2);
    // The size edits spin from 0 to the catalogue's largest size shift.
    for (int id : {9005, 9006, 9919, 9920})
        EXPECT_EQ(m_Frame->GetRibbonValueEdit(id)->GetSpinMin(), 0) << id;
    // Tips without line break: a tooltip and no description.
    for (int id : {9071, 9065, 9120, 9070}) {
        CRibbonBaseElement* e = bar->FindByID(id);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->GetToolTipText().isEmpty()) << id;
        EXPECT_TRUE(e->GetDescription().isEmpty()) << id;
    }
}

// Compares the application menu with a table, then the recent files area, the style menu and the
// quick-access commands, the last both in the bar and as bytes in the settings.
TEST_F(FrameTest, TheApplicationMenuStyleMenuAndQuickAccessToolbar)
{
    CMFCRibbonBarEx* bar = m_Frame->GetRibbonBar();
    EXPECT_EQ(bar->GetApplicationButton()->size(), QSize(45, 45));
    EXPECT_FALSE(bar->GetApplicationButton()->icon().isNull());
    struct SMenuItem {
        char kind;
        int id;
        int text;
        int tips;
        int image;
        // Whether the button shows its description all the time, which is a flag of its own: 24529
        // has it set although its tips id is 0.
        bool description;
        std::vector<std::pair<int, int>> subItems; // command and tips; 0: the caption
    };
    const SMenuItem menu[] = {
        {'b', 9100, 10201, 10219, 0, false, {}},
        {'b', 9101, 10202, 10220, 1, false, {}},
        {'b', 9102, 10203, 10221, 2, false, {}},
        {'b', 9103, 10204, 10222, 3, false, {}},
        {'s', 0, 0, 0, 0, false, {}},
        {'b', 24529, 24528, 0, 17, true, {}},
        {'s', 0, 0, 0, 0, false, {}},
        {'b', 9105, 10206, 10224, 4, false, {{0, 10206}, {9117, 10224}, {9106, 10225}}},
        {'b', 9108, 10209, 0, 7, false, {{0, 10209}, {9109, 10228}, {9110, 10229}, {9111, 10230}, {9112, 23275}, {9113, 10231}}},
        {'b', 9114, 10214, 0, 13, true, {{0, 10214}, {9115, 10233}, {9118, 23321}}},
        {'b', 9116, 10217, 0, 16, false, {}},
    };
    const QList<CRibbonBaseElement*> elements = bar->GetMainMenuElements();
    // The two lists are walked with one index, separators included, so their lengths must agree
    // first.
    ASSERT_EQ(elements.size(), qsizetype(std::size(menu)));
    for (size_t i = 0; i < std::size(menu); ++i) {
        const SMenuItem& m = menu[i];
        SCOPED_TRACE(m.id);
        CRibbonBaseElement* e = elements[qsizetype(i)];
        if (m.kind == 's') {
            EXPECT_NE(dynamic_cast<CRibbonSeparator*>(e), nullptr);
            // The other fields of a separator's row are zeros that only fill the table, so nothing
            // beyond the type is compared.
            continue;
        }
        auto* b = dynamic_cast<CRibbonButton*>(e);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetID(), m.id);
        EXPECT_EQ(b->GetText(), Text(m.text));
        EXPECT_EQ(b->GetSmallImageIndex(), m.image);
        EXPECT_EQ(b->IsAlwaysShowDescription(), m.description);
        const auto [tooltip, description] = Tips(m.tips);
        EXPECT_EQ(b->GetToolTipText(), tooltip);
        EXPECT_EQ(b->GetDescription(), description);
        EXPECT_EQ(b->HasSubItems(), !m.subItems.empty());
        if (!b->HasSubItems())
            continue;
        const QList<QAction*> actions = b->GetSubMenu()->actions();
        ASSERT_EQ(actions.size(), qsizetype(m.subItems.size()));
        // The caption of a submenu is a separator that carries a text. Its row therefore holds 0
        // as the command and a text id, not a tips id, in the second place.
        EXPECT_TRUE(actions[0]->isSeparator());
        EXPECT_EQ(actions[0]->text(), Text(m.subItems[0].second));
        // Starts after the caption. Only the description half of the tips is expected as the
        // status tip, and the command in the row merely names the item in a failure message.
        for (size_t k = 1; k < m.subItems.size(); ++k) {
            EXPECT_EQ(actions[qsizetype(k)]->statusTip(), Tips(m.subItems[k].second).second) << m.subItems[k].first;
            EXPECT_FALSE(actions[qsizetype(k)]->icon().isNull());
        }
    }
    EXPECT_EQ(bar->GetRecentFilesCaption(), Text(10130));
    EXPECT_EQ(bar->GetRecentFilesWidth(), 300);

    // The style menu at the right end of the tab row: no command of its own, four styles.
    ASSERT_EQ(bar->GetTabElements().size(), 1);
    CRibbonButton* style = bar->GetTabElements().front();
    EXPECT_EQ(style->GetID(), -1);
    EXPECT_EQ(style->GetText(), Text(10075));
    EXPECT_EQ(style->GetToolTipText(), Tips(10129).first);
    EXPECT_EQ(style->GetDescription(), Tips(10129).second);
    QStringList styles;
    for (QAction* a : style->GetSubMenu()->actions())
        styles.append(a->text());
    EXPECT_EQ(styles, QStringList({Text(215), Text(216), Text(217), Text(218)}));
    // The look is numbered like its text in the style menu, so 215 is the first of the four
    // styles.
    EXPECT_EQ(m_Frame->GetApplicationLook(), 215);

    // Quick access: current and default, kept as the start-up's check reads it.
    const QList<int> quick = {9100, 9101, 9102, 9105};
    // The commands in use and the default state are equal here, as nothing in the test has changed
    // the toolbar.
    EXPECT_EQ(bar->GetQuickAccessCommands(), quick);
    EXPECT_EQ(bar->GetQuickAccessDefaultState(), quick);
    EXPECT_EQ(bar->GetQuickAccessButtons().size(), 4);
    const auto stored = settings::GetProfileBinary(QString::fromLatin1(CMainFrame::kRibbonWorkspaceSection),
                                                   QString::fromLatin1(CMainFrame::kQuickAccessValue));
    // The value is read through the optional below, so the test has to end here if nothing was
    // stored.
    ASSERT_TRUE(stored.has_value());
    // 18 bytes: a count of 16 bits followed by four commands of 32 bits each, with no padding
    // between them.
    ASSERT_EQ(stored->size(), 2 + 4 * 4);
    EXPECT_EQ(qFromLittleEndian<quint16>(stored->constData()), 4);
    // Reads the low half of the first 32-bit command. That is enough because 9100 fits in 16 bits
    // and the low bytes come first.
    EXPECT_EQ(qFromLittleEndian<quint16>(stored->constData() + 2), 9100); // bytes 2 and 3
    // The commands start at the offsets 2, 6, 10 and 14, and the last one ends exactly at byte 18.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qFromLittleEndian<quint32>(stored->constData() + 2 + 4 * i), quint32(quick[i]));
}

TEST_F(FrameTest, ElementsWithoutHandlerShowDisabledAndMenuCommandsReachTheDocument)
{
    CMFCRibbonBarEx* bar = m_Frame->GetRibbonBar();
    // The elements take their state from the commands' handlers when events are processed, so it
    // is not looked at before.
    QCoreApplication::processEvents();
    // The document serves New, Open, Save and Save As, the frame Print; nothing in the frame
    // serves the chart view's commands or the display-only period edits.
    for (int id : {9100, 9101, 9102, 9103, 9105})
        EXPECT_TRUE(bar->FindByID(id)->IsEnabled()) << id;
    for (int id : {9044, 9048, 9056, 9057})
        EXPECT_FALSE(bar->FindByID(id)->IsEnabled()) << id;
    // Buttons 0 and 3 of the toolbar stand for the commands 9100 and 9105, and must agree with the
    // menu's elements for them.
    EXPECT_TRUE(bar->GetQuickAccessButtons()[0]->isEnabled());
    EXPECT_TRUE(bar->GetQuickAccessButtons()[3]->isEnabled());

    // A handler arriving later enables its elements; a disabled action disables them again.
    int zoomed = 0;
    QAction* zoom = m_Frame->GetCommand(9044);
    // Connecting to the action's triggered signal is all it takes to count as a handler. The
    // connection is kept so that it can be removed again below.
    const auto connection = QObject::connect(zoom, &QAction::triggered, [&] { ++zoomed; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->FindByID(9044)->IsEnabled());
    dynamic_cast<CRibbonButton*>(bar->FindByID(9044))->click();
    EXPECT_EQ(zoomed, 1);
    zoom->setEnabled(false);
    // Needs no event processing, unlike the arrival and the removal of a handler: disabling the
    // action shows on its element at once.
    EXPECT_FALSE(bar->FindByID(9044)->IsEnabled());
    // Enabled again before the handler goes, so that the disabled element at the end can only be
    // due to the missing handler.
    zoom->setEnabled(true);
    QObject::disconnect(connection);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->FindByID(9044)->IsEnabled());

    // Save As from the application menu reaches the document.
    const QString path = ProjectFolder() + QStringLiteral("Menu.wbl");
    // Has to be in place before the click, because the document is expected to have this path as
    // soon as click() returns.
    m_Files.push_back(path);
    dynamic_cast<CRibbonButton*>(bar->FindByID(9103))->click();
    EXPECT_EQ(m_Doc->GetPathName(), path);
    // New from the quick-access toolbar.
    bar->GetQuickAccessButtons()[0]->click();
    // The document had a path from Save As just before, so being untitled shows that New really
    // ran.
    EXPECT_TRUE(m_Doc->IsUntitled());
}

TEST_F(FrameTest, OptionalPanelsFollowImageList15AndTheTestSwitch)
{
    // Another frame for each case: the fixture's is built without the test switch.
    const struct {
        // List 15 and the test switch change together, which is enough because they act on
        // different categories: the list on the Product panels, the switch on the Home panels.
        bool withList15;
        bool testSwitch;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withList15);
        // The frame goes before the image manager it was built with, and the new ones are made in
        // the opposite order, so no frame is left with images that are gone.
        m_Frame.reset();
        m_Images.reset();
        QList<SImageListDesc> rows;
        for (const SImageListDesc& row : CRCImageManager::ProgramTable())
            if (c.withList15 || row.id != 15)
                rows.append(row);
        m_Images = std::make_unique<CRCImageManager>(rows);
        // Makes sure that the case is set up as meant before the panels are judged by it.
        ASSERT_EQ(m_Images->GetImageList(15) != nullptr, c.withList15);
        // Set before the frame is created, since the panels are chosen while it is built, and
        // cleared after that so the next frame starts without it.
        m_App->SetTestSwitch(c.testSwitch);
        m_Frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_Frame->OnCreate());
        m_App->SetTestSwitch(false);

        QStringList product = {Text(10045), Text(24010), Text(10153), Text(10050), Text(23902), Text(10052)};
        // Index 1 is the panel 24010, whose buttons take their icons from list 15; the others
        // close up and keep their order.
        if (!c.withList15)
            product.removeAt(1);
        EXPECT_EQ(PanelNames(m_Frame->GetRibbonCategory(CMainFrame::CategoryProduct)), product);
        QStringList home = {Text(10002), Text(23155), Text(10006), Text(10014), Text(10017)};
        // The panel of the test switch comes last in Home, after the regular ones.
        if (c.testSwitch)
            home.append(Text(10157));
        EXPECT_EQ(PanelNames(m_Frame->GetRibbonCategory(CMainFrame::CategoryHome)), home);
        CMFCRibbonBarEx* bar = m_Frame->GetRibbonBar();
        for (const auto& [id, text, image] : {std::tuple{9077, 10155, 18}, std::tuple{9078, 10156, 19}}) {
            auto* b = dynamic_cast<CRibbonButton*>(bar->FindByID(id));
            // With the switch off the buttons must not exist at all; being hidden or disabled
            // would not do.
            EXPECT_EQ(b != nullptr, c.testSwitch) << id;
            if (!b)
                continue;
            EXPECT_EQ(b->GetText(), Text(text));
            EXPECT_EQ(b->GetSmallImageIndex(), image);
            EXPECT_TRUE(b->GetToolTipText().isEmpty());
            EXPECT_FALSE(b->IsEnabled()); // no handler serves them
        }
        // 9079 is the first button of the groups in the panel 24010, so it comes and goes with
        // that panel.
        EXPECT_EQ(bar->FindByID(9079) != nullptr, c.withList15);
    }
}
