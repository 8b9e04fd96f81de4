/*
 * Drives the dialog that chooses which fields a printed page shows, through its check tree and its
 * list of named styles. A change in the tree is written to the flags of the page setup, and a
 * style keeps a set of such flags under a name. m_Answers supplies the reply to the dialog's
 * questions and records their numbers. Setup, styles and switches must be in place before
 * OnInitDialog, which builds the tree from them, and accept or reject then decides whether the
 * changes to the setup stay.
 */
#include "reports/printdlg_support.h"

#include "core/units.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

TEST_F(PageFieldTest, CheckingAGroupChecksItsSubtreeAndAncestorsUncheckingTheLastChildUnchecksTheGroup)
{
    // With every flag cleared before the tree is built, a flag found set later can only come from
    // a click in this test.
    std::fill(std::begin(m_pPageSetup->m_arFields), std::end(m_pPageSetup->m_arFields), quint8(0));
    CDlgPageField dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.show();
    // A group: every child and sub-group child.
    ClickBox(dialog, epfBVINFO);
    for (int f : {epfBVINFO, epfBVINFOPRODUCT, epfBVINFOPRODUCTNAME, epfBVINFOPRODUCTPN, epfBVTECHINFO, epfBVTECHINFOSETTING})
        EXPECT_TRUE(Flag(f)) << f;
    EXPECT_FALSE(Flag(epfDPCINFO));
    // A leaf of another family: its ancestors too, not its siblings.
    Toggle(dialog, epfDPCTECHINFOHMIN);
    EXPECT_TRUE(Flag(epfDPCINFO));
    EXPECT_TRUE(Flag(epfDPCTECHINFO));
    EXPECT_FALSE(Flag(epfDPCTECHINFOFLOW));
    EXPECT_FALSE(Flag(epfDPCINFOPRODUCT));
    // Unchecking one of two checked children keeps the group; the last one clears it upwards.
    Toggle(dialog, epfDPCTECHINFOFLOW);
    // The flow field still holds the group here. When it goes too, the technical group is empty
    // and clears itself, and then the family above it, as its product group was never checked.
    Toggle(dialog, epfDPCTECHINFOHMIN);
    EXPECT_TRUE(Flag(epfDPCTECHINFO));
    Toggle(dialog, epfDPCTECHINFOFLOW);
    EXPECT_FALSE(Flag(epfDPCTECHINFO));
    EXPECT_FALSE(Flag(epfDPCINFO));
    // A group with another checked sub-group stays checked.
    Toggle(dialog, epfBVTECHINFO);
    EXPECT_FALSE(Flag(epfBVTECHINFOFLOW));
    EXPECT_TRUE(Flag(epfBVINFO));
    EXPECT_TRUE(m_Project.IsChanged());
    // The picture is only for looking at; no check depends on it.
    dialog.grab().save(QDir::temp().filePath(QStringLiteral("tarvello-displayed-fields.png")));
    dialog.accept();
}

TEST_F(PageFieldTest, FamilyThatIsNotOfferedHasNoGroupAndReadingTheTreeClearsItsFlags)
{
    m_Answers.SetProductCategorySwitch(ProductCategory::DpController, 0);
    m_Answers.SetProductCategorySwitch(ProductCategory::ControlValve, 0);
    CDlgPageField dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.FindItem(epfDPCINFO), nullptr);
    EXPECT_EQ(dialog.FindItem(epfDPCTECHINFOAUTHORITY), nullptr);
    // The CV group stays while pressure-independent valves are offered.
    EXPECT_NE(dialog.FindItem(epfCVINFO), nullptr);
    // Opening the dialog leaves the flags alone. The first toggle reads the whole tree back, and a
    // flag without an item then counts as off, even though the toggled field belongs to another
    // group.
    EXPECT_TRUE(Flag(epfDPCINFO));
    Toggle(dialog, epfREMARK);
    EXPECT_FALSE(Flag(epfDPCINFO));
    EXPECT_FALSE(Flag(epfDPCTECHINFOAUTHORITY));
    // Flags no item shows are cleared too.
    EXPECT_FALSE(Flag(epfRESERVED80));
    dialog.accept();
}

TEST_F(PageFieldTest, ValveCoefficientFieldFollowsTheUsersUnit)
{
    CUnitDatabase& units = CreateUnitDB();
    const int before = units.GetDefaultUnitIndex(PHYS_VALVCOEFF);
    // The label is chosen when the tree is built, so each unit needs a new dialog.
    for (const auto& [index, text] : {std::pair{0, "Kvs or Fc"}, std::pair{1, "Cv or Fc"}}) {
        units.SetDefaultUnitIndex(PHYS_VALVCOEFF, index);
        CDlgPageField dialog;
        ASSERT_TRUE(dialog.OnInitDialog());
        ASSERT_NE(dialog.FindItem(epfCVINFOPRODUCTKV), nullptr);
        EXPECT_EQ(dialog.FindItem(epfCVINFOPRODUCTKV)->text(0), QLatin1String(text)) << index;
        dialog.accept();
    }
    // The default unit is shared with other tests and must be put back.
    units.SetDefaultUnitIndex(PHYS_VALVCOEFF, before);
}

TEST_F(PageFieldTest, SavingUnderAnExistingNameAsksOnlyWhenTheFlagsDifferAndNoChangesNothing)
{
    // The style takes the flags as they are now, so the first save below finds no difference.
    CDB_PageField* style = AddStyle(QStringLiteral("Style"));
    CDlgPageField dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    dialog.GetStyleList()->setEditText(QStringLiteral("Style"));
    // The same flags: nothing asked, nothing changed.
    dialog.OnSaveStyle();
    EXPECT_TRUE(m_Answers.Asked.empty());
    EXPECT_EQ(StyleNames(), QStringList{"Style"});

    Toggle(dialog, epfREMARK);
    m_Answers.Answer = IDNO;
    dialog.GetStyleList()->setEditText(QStringLiteral("Style"));
    dialog.OnSaveStyle();
    EXPECT_EQ(m_Answers.Asked, std::vector<int>{21587});
    // After No the style still has the field while the setup keeps the user's change, and the name
    // box is emptied.
    EXPECT_TRUE(style->GetField(epfREMARK));
    EXPECT_FALSE(Flag(epfREMARK));
    EXPECT_EQ(dialog.GetStyleList()->currentText(), QString());

    m_Answers.Answer = IDYES;
    dialog.GetStyleList()->setEditText(QStringLiteral("Style"));
    dialog.OnSaveStyle();
    EXPECT_FALSE(style->GetField(epfREMARK));
    // Names compare exactly: "style" is another style.
    dialog.GetStyleList()->setEditText(QStringLiteral("style"));
    dialog.OnSaveStyle();
    EXPECT_EQ(StyleNames(), (QStringList{"Style", "style"}));
    // Two questions in all, one for No and one for Yes; saving under the new name asked nothing.
    EXPECT_EQ(m_Answers.Asked.size(), 2u);
    EXPECT_EQ(m_pPageSetup->GetStoredText(), QStringLiteral("style"));
    dialog.accept();
}

TEST_F(PageFieldTest, CancelAfterSavingKeepsTheStyleAndRestoresTheSetupAndItsState)
{
    // A backup an earlier run left in the project does not keep the dialog from opening.
    IDPTR stale;
    ASSERT_TRUE(m_Project.CreateObject(stale, QStringLiteral("CDB_PageSetup"), QStringLiteral("PAGESETUP_BAK")));
    m_Project.GetTable(QStringLiteral("PARAM_TABLE"))->Insert(stale, true);
    // Inserting the backup marked the project as changed, so both marks are reset and the checks
    // below see only what the dialog does.
    m_Project.ResetChanged();
    m_Project.ClearUnsaved();
    CDlgPageField dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    // While the dialog is open the project holds a backup of the setup, which must not mark the
    // project as unsaved.
    EXPECT_NE(m_Project.Get(QStringLiteral("PAGESETUP_BAK")).MP, nullptr);
    EXPECT_FALSE(m_Project.IsUnsaved());
    Toggle(dialog, epfQUANTITY);
    dialog.GetStyleList()->setEditText(QStringLiteral("No quantity"));
    dialog.OnSaveStyle();
    ASSERT_EQ(StyleNames(), QStringList{"No quantity"});
    // The style goes to the user's data and not to the project, which is why it survives the
    // cancel.
    EXPECT_TRUE(m_User.IsUnsaved());

    dialog.reject();
    EXPECT_EQ(StyleNames(), QStringList{"No quantity"});
    EXPECT_TRUE(Flag(epfQUANTITY));
    EXPECT_EQ(m_pPageSetup->GetStoredText(), QString());
    // Cancelling restores the setup, removes the backup and puts back the project's state marks.
    EXPECT_EQ(m_Project.Get(QStringLiteral("PAGESETUP_BAK")).MP, nullptr);
    EXPECT_FALSE(m_Project.IsUnsaved());
    EXPECT_FALSE(m_Project.IsChanged());
}

TEST_F(PageFieldTest, ChoosingAStyleAppliesItDeleteAsksAndATypedNameCannotBeDeleted)
{
    // The flag is off only while the style is made, so style and setup differ in this one field
    // and applying the style has a visible effect.
    m_pPageSetup->m_arFields[epfREMARK] = 0;
    AddStyle(QStringLiteral("Without remark"));
    m_pPageSetup->m_arFields[epfREMARK] = 1;
    CDlgPageField dialog;
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_FALSE(dialog.GetDeleteButton()->isEnabled());
    dialog.OnStyleChosen(dialog.GetStyleList()->findText(QStringLiteral("Without remark")));
    dialog.GetStyleList()->setCurrentIndex(0);
    EXPECT_FALSE(Flag(epfREMARK));
    EXPECT_EQ(dialog.FindItem(epfREMARK)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(m_pPageSetup->GetStoredText(), QStringLiteral("Without remark"));
    EXPECT_TRUE(dialog.GetDeleteButton()->isEnabled());

    // A typed text that names no style disables the button, and a direct call to the handler
    // returns without asking.
    dialog.GetStyleList()->setEditText(QStringLiteral("Without"));
    EXPECT_FALSE(dialog.GetDeleteButton()->isEnabled());
    dialog.OnDeleteStyle();
    EXPECT_TRUE(m_Answers.Asked.empty());

    dialog.GetStyleList()->setCurrentIndex(0);
    m_Answers.Answer = IDNO;
    dialog.OnDeleteStyle();
    EXPECT_EQ(StyleNames(), QStringList{"Without remark"});
    m_Answers.Answer = IDYES;
    dialog.OnDeleteStyle();
    // One question for each of the two attempts: No kept the style, Yes removed it and cleared its
    // name from the setup.
    EXPECT_EQ(m_Answers.Asked, (std::vector<int>{21588, 21588}));
    EXPECT_TRUE(StyleNames().isEmpty());
    EXPECT_EQ(m_pPageSetup->GetStoredText(), QString());
    dialog.accept();
}
