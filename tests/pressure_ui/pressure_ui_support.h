#pragma once
// The pressure-maintenance input panels in a host dialog of the test's own, over the real frame
// and its project (message boxes recorded), the shipped fluids as the catalogue (water's limits
// come from its table). The host implements the owner's callbacks: it holds a heating panel
// (the HCS base with a safety-temperature-limiter row and the heating order check, as the
// heating panel does it) and a hidden cooling panel made the same way, counts its results
// cleared and its Suggests, and on Suggest fills a new input from the heating panel and
// verifies it. PMDialogTest: the real pressure-maintenance dialog in the Selection tab of the
// real frame over the shipped catalogue, with its result view, a solar project and the
// confirmation answered by the test.

#include "app/app_support.h"

#include "app/lefttabctrl.h"
#include "app/lefttabselmanager.h"
#include "catalogue/registercatalogue.h"
#include "core/table.h"
#include "helpers/shippedcopy.h"
#include "helpers/shippedframe.h"
#include "indsel/dialogs/dlgconfsel.h"
#include "indsel/registerindsel.h"
#include "indsel/views/pm/rviewsselpm.h"
#include "pressure/model/registerpressure.h"
#include "pressure/select/selectpmlist.h"
#include "pressure/ui/dlgindselpmcooling.h"
#include "pressure/ui/dlgindselpmno.h"
#include "pressure/ui/dlgindselpmsolar.h"
#include "pressure/ui/dlgindselpressuremaintenance.h"
#include "project/sselpmaint.h"
#include "selection/keldatabase.h"
#include <QCheckBox>

#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "pressure/model/pminputuser.h"
#include "pressure/ui/dlgindselpmpanelhcsbase.h"
#include "project/indselparameter.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/extcombobox.h"
#include "ui/mytooltipctrl.h"
#include "ui/xgroupbox.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <array>

// The frame's look sets the palette and the dialogs' colour for the whole process: a fixture
// holding one gives both back when its test ends, so that no test sees the look of another.
class CScopedLook {
public:
    CScopedLook() : m_Palette(QApplication::palette()), m_Background(DialogBackgroundColor()) {}
    ~CScopedLook()
    {
        QApplication::setPalette(m_Palette);
        SetDialogBackgroundColor(m_Background);
    }
    CScopedLook(const CScopedLook&) = delete;
    CScopedLook& operator=(const CScopedLook&) = delete;

private:
    QPalette m_Palette;
    QColor m_Background;
};

// The heating panel's own part as far as the tests need it: the limiter row and the check.
class TestHeatingPanel : public CDlgIndSelPMPanelHCSBase {
public:
    static constexpr int kEditLimiter = 1336;
    explicit TestHeatingPanel(QWidget* parent = nullptr) : CDlgIndSelPMPanelHCSBase(2092, 1, parent) {}
    bool OnInitDialog() override
    {
        CDlgIndSelPMPanelHCSBase::OnInitDialog();
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(1335)))
            label->setText(QStringLiteral("Safety temp. limiter [TAZ]:"));
        SetQuantity(m_pLimiter, PHYS_TEMP, EPMInput::eTemperature);
        return true;
    }
    int GetApplicationType() const override { return 1; }
    bool FillInputUser(CPMInputUser* input) override
    {
        if (!CDlgIndSelPMPanelHCSBase::FillInputUser(input))
            return false;
        input->SetSafetyTempLimiter(EditValue(m_pLimiter));
        return true;
    }
    bool VerifyInputs(CPMInputUser* input) override
    {
        if (!input)
            return false;
        ResetVerification();
        CheckPanelTemperatures(true);
        input->CheckInputs(m_vecProblems);
        return CDlgIndSelPMPanelHCSBase::VerifyInputs(input);
    }
    CExtEdit* Limiter() const { return m_pLimiter; }
    using CDlgIndSelPMPanelBase::EditValue;
    using CDlgIndSelPMPanelBase::SetEditValue;

protected:
    void AddPanelRows(int firstRow) override
    {
        m_pLimiter = AddEditRow(RowTop(firstRow), 1335, kEditLimiter, 1337, eKeySafetyTempLimiter);
    }
    bool CheckPanelTemperatures(bool collect) override
    {
        return CheckTemperatures(m_pLimiter, GetEditSupplyTemp(), GetEditReturnTemp(), GetEditMinTemp(), collect);
    }
    CExtEdit* GetLimitEdit() const override { return m_pLimiter; }

private:
    CExtEdit* m_pLimiter = nullptr;
};

// The cooling panel's own part as far as the tests need it: maximum and fill temperature rows,
// the minimum's tick and the cooling order check.
class TestCoolingPanel : public CDlgIndSelPMPanelHCSBase {
public:
    explicit TestCoolingPanel(QWidget* parent = nullptr) : CDlgIndSelPMPanelHCSBase(2090, 2, parent) {}
    bool OnInitDialog() override
    {
        CDlgIndSelPMPanelHCSBase::OnInitDialog();
        SetQuantity(m_pMax, PHYS_TEMP, EPMInput::eTemperature);
        SetQuantity(m_pFill, PHYS_TEMP, EPMInput::eTemperature);
        return true;
    }
    int GetApplicationType() const override { return 2; }
    bool CheckPanelTemperatures(bool collect) override
    {
        return CheckCoolingTemperatures(m_pMax, GetEditSupplyTemp(), GetEditReturnTemp(), GetEditMinTemp(),
                                        minimumTicked, m_pFill, collect);
    }
    CExtEdit* Max() const { return m_pMax; }
    CExtEdit* Fill() const { return m_pFill; }
    bool minimumTicked = true;

protected:
    void AddPanelRows(int firstRow) override
    {
        m_pMax = AddEditRow(RowTop(firstRow), 1338, 1339, 1340, eKeyMaxTemperature);
        m_pFill = AddEditRow(RowTop(firstRow + 1), 1357, 1358, 1359, eKeyFillTemperature);
    }
    CExtEdit* GetLimitEdit() const override { return m_pMax; }
    bool IsMinTemperatureChecked() const override { return minimumTicked; }

private:
    CExtEdit* m_pMax = nullptr;
    CExtEdit* m_pFill = nullptr;
};

// A panel of the base alone with the application type the test gives (5: the no-PM panel).
class TestBasePanel : public CDlgIndSelPMPanelBase {
public:
    TestBasePanel(int type, QWidget* parent) : CDlgIndSelPMPanelBase(2093, parent), m_iType(type) {}
    int GetApplicationType() const override { return m_iType; }

private:
    int m_iType;
};

class PMHostDialog : public QDialog, public PMPanelCallbacks {
public:
    PMHostDialog()
    {
        m_pSuggest = new QPushButton(QStringLiteral("Suggest"), this);
        m_pSuggest->setGeometry(8, 8, 90, 24);
        m_pSelect = new QPushButton(QStringLiteral("Select"), this);
        m_pSelect->setGeometry(104, 8, 90, 24);
        m_pHeating = new TestHeatingPanel(this);
        m_pOther = new TestCoolingPanel(this);
        // As the owner does it: every panel created before any is told of the document.
        for (CDlgIndSelPMPanelHCSBase* panel : Panels()) {
            panel->OnInitDialog();
            panel->move(0, 40);
            panel->SetCallbacks(this);
        }
        for (CDlgIndSelPMPanelHCSBase* panel : Panels()) {
            panel->OnNewDocument();
            panel->ResetToDefaults();
        }
        m_pOther->hide();
        resize(CDlgIndSelPMPanelBase::kPanelWidth, 40 + m_pHeating->height());
    }

    // ---- PMPanelCallbacks
    QWidget* GetOwnerWindow() override { return this; }
    void ClearResults() override { ++clears; }
    void Suggest() override
    {
        ++suggests;
        input = CPMInputUser();
        input.SetApplicationType(1);
        input.SetPressureMaintenanceTypeID(pmType);
        input.SetDegassing(degassing ? 1 : 0);
        input.SetWaterMakeUpTypeID(makeUp ? QStringLiteral("WMUP_TYPE_STD") : QStringLiteral("WMUP_TYPE_NONE"));
        m_pHeating->FillInputUser(&input);
        verified = m_pHeating->VerifyInputs(&input);
    }
    CRViewSSelSS* GetLinkedRView() override { return nullptr; }
    void PropagatePressurisationOn(CDlgIndSelPMPanelBase* source, int value) override
    {
        ForOthers(source, [value](CDlgIndSelPMPanelBase* p) { p->SetPressurisationOn(value); });
    }
    void PropagatePumpHead(CDlgIndSelPMPanelBase* source, double value) override
    {
        ForOthers(source, [value](CDlgIndSelPMPanelBase* p) { p->SetPumpHead(value); });
    }
    void PropagateNPSH(CDlgIndSelPMPanelBase* source, double value) override
    {
        ForOthers(source, [value](CDlgIndSelPMPanelBase* p) { p->SetNPSH(value); });
    }
    void PropagateMaxWidth(CDlgIndSelPMPanelBase* source, double value) override
    {
        ForOthers(source, [value](CDlgIndSelPMPanelBase* p) { p->SetMaxWidth(value); });
    }
    void PropagateMaxHeight(CDlgIndSelPMPanelBase* source, double value) override
    {
        ForOthers(source, [value](CDlgIndSelPMPanelBase* p) { p->SetMaxHeight(value); });
    }
    void FocusSuggestButton() override { m_pSuggest->setFocus(); }
    void EnableSelectButton(bool enable) override { m_pSelect->setEnabled(enable); }
    bool IsDegassingChecked() override { return degassing; }
    bool IsWaterMakeUpSelected() override { return makeUp; }

    TestHeatingPanel* Heating() const { return m_pHeating; }
    std::array<CDlgIndSelPMPanelHCSBase*, 2> Panels() const { return {m_pHeating, m_pOther}; }
    TestCoolingPanel* Other() const { return m_pOther; }
    QPushButton* SuggestButton() const { return m_pSuggest; }

    // The owner's choices and what Suggest did.
    bool degassing = false;
    bool makeUp = false;
    QString pmType = QStringLiteral("PMT_ALL_TAB");
    int clears = 0;
    int suggests = 0;
    bool verified = false;
    CPMInputUser input;

private:
    template <typename F>
    void ForOthers(CDlgIndSelPMPanelBase* source, F f)
    {
        for (CDlgIndSelPMPanelHCSBase* panel : Panels())
            if (panel != source)
                f(panel);
    }

    QPushButton* m_pSuggest;
    QPushButton* m_pSelect;
    TestHeatingPanel* m_pHeating;
    TestCoolingPanel* m_pOther;
};

class PMPanelTest : public FrameTest {
protected:
    void PrepareDatabases() override
    {
        ASSERT_TRUE(m_Fluids.Init());
        const QString fluids = ReadFile(TV_CATALOGUE_MASTER("Keldb/20-fluids.txt"));
        ASSERT_FALSE(fluids.isEmpty());
        ReadMain(m_Fluids, fluids);
        m_pPreviousCatalogue = GetCatalogueDatabase();
        SetCatalogueDatabase(&m_Fluids);
        CreateUnitDB().ResetDefaultUnits();
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Host = std::make_unique<PMHostDialog>();
        m_Host->show();
        QApplication::setActiveWindow(m_Host.get());
        // A sound heating installation: 80/60 degC over a 90 degC limiter, 10 degC minimum.
        TestHeatingPanel* p = Panel();
        for (auto [edit, si] : std::initializer_list<std::pair<CExtEdit*, double>>{
                 {p->GetEditWaterContent(), 1.0}, {p->GetEditStaticHeight(), 10.0}, {p->Limiter(), 90.0},
                 {p->GetEditSupplyTemp(), 80.0}, {p->GetEditReturnTemp(), 60.0}, {p->GetEditMinTemp(), 10.0}})
            p->SetEditValue(edit, si);
        m_Boxes.clear();
    }
    void TearDown() override
    {
        m_Host.reset();
        CreateUnitDB().ResetDefaultUnits();
        FrameTest::TearDown();
        SetCatalogueDatabase(m_pPreviousCatalogue);
    }

    TestHeatingPanel* Panel() const { return m_Host->Heating(); }
    // The text typed into the edit as the user would, the focus then taken away.
    void Type(CExtEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        m_Host->SuggestButton()->setFocus();
    }
    // The text typed into the edit in the user's unit of its quantity, from an SI value.
    void TypeSI(CExtEdit* edit, double si) { Type(edit, QString::number(ConvertSIToUser(edit->m_iPhysType, si))); }
    // The tip and whether the red frame is drawn.
    QString Tip(const CExtEdit* edit) const { return Panel()->GetTipText(edit); }
    static bool Framed(const CExtEdit* edit)
    {
        return edit->IsWarningFrameShown() && edit->m_WarningColor == CDlgIndSelPMPanelBase::kErrorFrameColour;
    }
    CDS_WaterCharacteristic* ProjectFluid() const
    {
        return dynamic_cast<CDS_WaterCharacteristic*>(m_Project.Get(QStringLiteral("PARAM_WC")).MP);
    }
    static QString Text(int id) { return AppServices().LoadLocalizedString(id); }

    CDataBase m_Fluids;
    CDataBase* m_pPreviousCatalogue = nullptr;
    std::unique_ptr<PMHostDialog> m_Host;
    CScopedLook m_Look;
};

// The shipped-catalogue frame; the look comes back afterwards too.
class ShippedFrameTest : public ShippedCatalogueFrameTest {
protected:
    CScopedLook m_Look;
};

// The pressure-maintenance dialog of the Selection tab, category 9 shown, in a solar project:
// 1 m3 of water with 0.1 m3 in the collectors, 50 kW, 10 m static height, a 3 bar safety valve.
class PMDialogTest : public ShippedFrameTest {
protected:
    void PrepareDatabases() override
    {
        ShippedFrameTest::PrepareDatabases();
        if (HasFatalFailure())
            return;
        RegisterPressureEngine();
        RegisterIndSelLibrary();
        RegisterPressureUiLibrary();
        ASSERT_TRUE(m_Project.Init());
    }
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Frame->resize(1400, 900);
        m_Frame->show();
        QApplication::setActiveWindow(m_Frame.get());
        m_pTab = GetDlgLeftTabSelManager();
        ASSERT_NE(m_pTab, nullptr);
        m_Frame->GetLeftTabCtrl()->ActivateTab(CDlgLeftTabSelManager::kTabIndex);
        Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 4);
        m_pTab->ChangeProductCategory(9);
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        QCoreApplication::processEvents();
        m_pDlg = dynamic_cast<CDlgIndSelPressureMaintenance*>(m_pTab->GetDialogByKey(8));
        ASSERT_NE(m_pDlg, nullptr);
        ASSERT_TRUE(m_pDlg->isVisible());
        m_pDlg->OnApplicationTypeChange(4);
        m_pSolar = dynamic_cast<CDlgIndSelPMSolar*>(m_pDlg->GetPanel(4));
        ASSERT_NE(m_pSolar, nullptr);
        ASSERT_EQ(m_pDlg->GetCurrentPanelKey(), 4);
        m_pView = qobject_cast<CRViewSSelPM*>(m_pDlg->GetLinkedRView());
        ASSERT_NE(m_pView, nullptr);
        for (auto [edit, si] : std::initializer_list<std::pair<CExtEdit*, double>>{
                 {m_pSolar->GetEditWaterContent(), 1.0}, {m_pSolar->GetEditSolarContent(), 0.1},
                 {m_pSolar->GetEditInstalledPower(), 50000.0}, {m_pSolar->GetEditStaticHeight(), 10.0},
                 {m_pSolar->GetEditSafetyValve(), 300000.0}})
            SetSI(edit, si);
        m_Boxes.clear();
    }
    void TearDown() override
    {
        ShippedFrameTest::TearDown();
        RegisterSelectionDialog(CDlgIndSelPressureMaintenance::kKind, {});
        RegisterCommandLauncher(9075, {});
        // RegisterIndSelLibrary installed every individual dialog and view.
        for (int key : {0, 1, 2, 3, 4, 5, 6, 7, 10})
            RegisterSelectionDialog(key, {});
        for (int view = 10; view <= 22; ++view)
            RegisterRightView(view, {});
        SetPMInputUserFactory(nullptr);
    }

    CDS_TechnicalParameter* Tech() { return CKelDatastruct::GetpTechParams(&m_Project); }
    CTable* PMTable() const { return dynamic_cast<CTable*>(m_Project.Get(QStringLiteral("PRESSMAINT_TAB")).MP); }
    static void SetSI(CExtEdit* edit, double si)
    {
        edit->m_dValue = si;
        edit->RefreshText();
    }
    // Chooses the item of the combo by its ID as the user would.
    static void Choose(QComboBox* combo, const QString& ID)
    {
        const int index = combo->findData(ID);
        ASSERT_GE(index, 0) << ID.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void Tick(QCheckBox* box, bool on)
    {
        if (box->isChecked() != on)
            box->click();
    }
    // Suggest pressed; true when the view shows proposed expansion vessels.
    bool Suggest()
    {
        m_pDlg->GetButtonSuggest()->click();
        QCoreApplication::processEvents();
        return m_pView->GetSheet(CRViewSSelPM::kVesselSheet) != nullptr;
    }
    // Suggest, the first proposed vessel picked (unless one is), Select pressed; the confirmation
    // answered.
    void SuggestPickSelect(bool confirm)
    {
        ASSERT_TRUE(Suggest());
        // In edit mode the stored vessel is chosen again already; a click would withdraw it.
        if (!m_pDlg->GetButtonSelect()->isEnabled())
            m_pView->ClickRow(CRViewSSelPM::kVesselSheet, 0);
        ASSERT_TRUE(m_pDlg->GetButtonSelect()->isEnabled());
        m_bConfirm = confirm;
        m_pDlg->GetButtonSelect()->click();
        QCoreApplication::processEvents();
    }
    std::vector<CDS_SSelPMaint*> Stored() const
    {
        std::vector<CDS_SSelPMaint*> out;
        CTable* table = PMTable();
        if (!table)
            return out;
        for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext())
            if (auto* r = dynamic_cast<CDS_SSelPMaint*>(p->MP))
                out.push_back(r);
        return out;
    }
    static CPMInputUser* InputOf(CDS_SSelPMaint* record)
    {
        return dynamic_cast<CPMInputUser*>(record->GetpInputUser());
    }
    // The stored record edited again as the selected-products pane asks it.
    void Edit(CDS_SSelPMaint* record)
    {
        PostEditSelection(m_Frame.get(), WM_USER_EDITSSELPM, record->GetID());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QString BoxTexts() const
    {
        QString all;
        for (const SAskedBox& box : m_Boxes)
            all += box.text;
        return all;
    }

    CDlgLeftTabSelManager* m_pTab = nullptr;
    CDlgIndSelPressureMaintenance* m_pDlg = nullptr;
    CDlgIndSelPMSolar* m_pSolar = nullptr;
    CRViewSSelPM* m_pView = nullptr;
    bool m_bConfirm = true;
    int m_iConfirmations = 0;
    CScopedConfSelShown m_Confirm{[this](CDlgConfSel& dlg) {
        ++m_iConfirmations;
        (m_bConfirm ? dlg.GetpButtonOK() : dlg.GetpButtonCancel())->click();
    }};
};

// The same dialog in a cooling project: its cooling panel shown with the defaults (6/12 degC,
// 45 degC maximum, 15 degC fill, minimum unticked) and the solar fixture's water, power, height
// and safety valve.
class PMCoolingTest : public PMDialogTest {
protected:
    void SetUp() override
    {
        PMDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 2);
        SendMessageToDescendants(m_Frame.get(), WM_USER_NEWDOCUMENT, 0, 0);
        QCoreApplication::processEvents();
        m_pDlg->OnApplicationTypeChange(2);
        m_pCooling = dynamic_cast<CDlgIndSelPMCooling*>(m_pDlg->GetPanel(2));
        ASSERT_NE(m_pCooling, nullptr);
        ASSERT_EQ(m_pDlg->GetCurrentPanelKey(), 2);
        for (auto [edit, si] : std::initializer_list<std::pair<CExtEdit*, double>>{
                 {m_pCooling->GetEditWaterContent(), 1.0}, {m_pCooling->GetEditInstalledPower(), 50000.0},
                 {m_pCooling->GetEditStaticHeight(), 10.0}, {m_pCooling->GetEditSafetyValve(), 300000.0}})
            SetSI(edit, si);
        m_Boxes.clear();
    }
    // The value typed into the edit in the user's unit as the user would, the focus then taken away.
    void TypeSI(CExtEdit* edit, double si)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(ConvertSIToUser(edit->m_iPhysType, si)));
        m_pDlg->GetButtonSuggest()->setFocus();
    }
    QString Tip(const CExtEdit* edit) const { return m_pCooling->GetTipText(edit); }
    static bool Framed(const CExtEdit* edit) { return edit->IsWarningFrameShown(); }

    CDlgIndSelPMCooling* m_pCooling = nullptr;
};

// The system-volume and additional-piping dialogs over the shipped catalogue (its generator and
// consumer types, its user pipes), message boxes recorded and answered by m_Answers; the grids
// driven through their cells as the user would.
#include "core/binstream.h"
#include "core/xmltab.h"
#include "platform/ui/gridlooks.h"
#include "platform/ui/ssgrid.h"
#include "pressure/ui/dlgindseladditionalpiping.h"
#include "ui/ssheet.h"
#include <QListWidget>

// A list's record as it is written: equal bytes, equal lists.
template <typename List>
QByteArray ListBytes(const List& list)
{
    CBinOStream out;
    list.Write(out);
    return out.TakeData();
}

// The list grids as the user drives them: clicks on cells, whole texts entered, list items chosen.
struct GridUser {
    static QRect CellRect(CSSheet* sheet, int col, int row)
    {
        QRect r;
        SSGetCellRect(sheet, col, row, &r);
        return r;
    }
    static void ClickCell(CSSheet* sheet, int col, int row)
    {
        QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, CellRect(sheet, col, row).center());
    }
    // The whole text entered into the cell's editor at once (one change notice), then committed.
    static void TypeCell(CSSheet* sheet, int col, int row, const QString& text)
    {
        SSSetActiveCell(sheet, col, row);
        ASSERT_TRUE(SSSetEditMode(sheet, true));
        QLineEdit* editor = sheet->Editor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(text);
        SSSetEditMode(sheet, false);
    }
    // The item of the cell's drop-down list clicked.
    static void ChooseItem(CSSheet* sheet, int col, int row, int index)
    {
        SSSetActiveCell(sheet, col, row);
        ASSERT_TRUE(SSSetEditMode(sheet, true));
        QListWidget* list = sheet->DropDownList();
        ASSERT_NE(list, nullptr);
        ASSERT_LT(index, list->count());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    }
    static QString Cell(CSSheet* sheet, int col, int row) { return sheet->GetCellText(col, row); }
    static QStringList Items(CSSheet* sheet, int col, int row)
    {
        QStringList items;
        const qint64 count = SSComboBoxSendMessage(sheet, col, row, CB_GETCOUNT, 0, nullptr);
        for (qint64 i = 0; i < count; ++i) {
            QString text;
            SSComboBoxSendMessage(sheet, col, row, CB_GETLBTEXT, i, &text);
            items << text;
        }
        return items;
    }
    static bool Framed(CSSheet* sheet, int col, int row)
    {
        quint16 style = 0;
        quint32 colour = 0;
        return sheet->GetBorder(col, row, SS_BORDER_LEFT, &style, &colour) && style == SS_BORDER_STYLE_SOLID
               && colour == 0x8889D5;
    }
    static quint32 Back(CSSheet* sheet, int col, int row) { return quint32(sheet->GetBackColor(col, row)); }
    // OK as the user presses it: the click gives it the focus.
    static void PressOK(QPushButton* ok)
    {
        QApplication::setActiveWindow(ok->window());
        QTest::mouseClick(ok, Qt::LeftButton);
    }

};

class SysVolTest : public ShippedFrameTest, public GridUser {
protected:
    void PrepareDatabases() override
    {
        ShippedFrameTest::PrepareDatabases();
        if (HasFatalFailure())
            return;
        // The catalogue's own texts (type names) as the program shows them.
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en"));
    }
    void TearDown() override
    {
        ShippedFrameTest::TearDown();
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/none.xml"), QStringLiteral("en"));
    }
};

// The heating system-volume dialog on lists of the test's own, shown (not run modally) at the
// system temperatures 75/65 degC.
#include "pressure/ui/dlgindselpmsysvolheating.h"

class SysVolHeatingTest : public SysVolTest {
protected:
    std::unique_ptr<CDlgIndSelPMSysVolHeating> Open(double supply = 75, double ret = 65)
    {
        auto dlg = std::make_unique<CDlgIndSelPMSysVolHeating>(&m_Generators, &m_Consumers, &m_Pipes, supply, ret);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        return dlg;
    }
    // A number in the user's unit of the quantity, as typed.
    static QString UserText(int quantity, double si) { return CDlgIndSelPMSysVolBase::FormatG(ConvertSIToUser(quantity, si)); }

    CHeatGeneratorList m_Generators;
    CConsumersList m_Consumers;
    CPipeList m_Pipes;
};

// The real dialog's heating panel (application type 1) over the shipped catalogue with its own
// texts: 1 m3 of water, 10 m static height, a 3 bar safety valve.
#include "pressure/ui/dlgindselpmheating.h"

class PMHeatingTest : public PMDialogTest, public GridUser {
protected:
    void PrepareDatabases() override
    {
        PMDialogTest::PrepareDatabases();
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/KELdbST.xml"), QStringLiteral("en"));
    }
    void SetUp() override
    {
        PMDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        Tech()->SetValue(CDS_TechnicalParameter::eApplicationType, 1);
        m_pDlg->OnApplicationTypeChange(1);
        m_pHeating = dynamic_cast<CDlgIndSelPMHeating*>(m_pDlg->GetPanel(1));
        ASSERT_NE(m_pHeating, nullptr);
        ASSERT_EQ(m_pDlg->GetCurrentPanelKey(), 1);
        for (auto [edit, si] : std::initializer_list<std::pair<CExtEdit*, double>>{
                 {m_pHeating->GetEditWaterContent(), 1.0}, {m_pHeating->GetEditInstalledPower(), 50000.0},
                 {m_pHeating->GetEditStaticHeight(), 10.0}, {m_pHeating->GetEditSafetyValve(), 300000.0}})
            SetSI(edit, si);
        m_Boxes.clear();
    }
    void TearDown() override
    {
        PMDialogTest::TearDown();
        GetIdsTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/none.xml"), QStringLiteral("en"));
    }
    // The water-content button pressed; the system-volume dialog, run modally, handed to fill.
    void EditSystemVolume(std::function<void(CDlgIndSelPMSysVolHeating*)> fill)
    {
        QMetaObject::Connection c = QObject::connect(m_pHeating, &CDlgIndSelPMHeating::SystemVolumeDialogOpening, [fill] {
            QTimer::singleShot(0, [fill] {
                auto* dlg = qobject_cast<CDlgIndSelPMSysVolHeating*>(QApplication::activeModalWidget());
                ASSERT_NE(dlg, nullptr);
                QApplication::setActiveWindow(dlg);
                fill(dlg);
                // Whatever the filling did, the modal run ends.
                if (dlg->isVisible())
                    dlg->done(QDialog::Rejected);
            });
        });
        m_pHeating->GetButtonWaterContent()->click();
        QObject::disconnect(c);
    }

    CDlgIndSelPMHeating* m_pHeating = nullptr;
};

// The cooling system-volume dialog on lists of the test's own, shown (not run modally) at the
// system temperatures 6/12 degC.
#include "catalogue/values.h"
#include "pressure/ui/dlgindselpmsysvolcooling.h"

class SysVolCoolingTest : public SysVolTest {
protected:
    using D = CDlgIndSelPMSysVolCooling;
    void SetUp() override
    {
        SysVolTest::SetUp();
        if (!HasFatalFailure())
            Open();
    }
    void TearDown() override
    {
        m_Dlg.reset();
        SysVolTest::TearDown();
    }
    // The dialog (again) on the lists as they are now.
    void Open()
    {
        m_Dlg.reset();
        m_Dlg = std::make_unique<D>(&m_Generators, &m_Consumers, &m_Pipes, 6.0, 12.0);
        m_Dlg->show();
        QApplication::setActiveWindow(m_Dlg.get());
        m_Gen = m_Dlg->GetSheet(D::eGenerators);
        m_Cons = m_Dlg->GetSheet(D::eConsumers);
    }
    // The entry of the type chosen in the drop-down of the row's type cell.
    static void ChooseType(CSSheet* sheet, int row, const QString& typeID)
    {
        auto* entry = dynamic_cast<CDB_StringID*>(GetCatalogueDatabase()->Get(typeID).MP);
        ASSERT_NE(entry, nullptr) << typeID.toStdString();
        const int index = int(Items(sheet, 2, row).indexOf(entry->GetString()));
        ASSERT_GE(index, 0) << typeID.toStdString();
        ChooseItem(sheet, 2, row, index);
    }
    // A consumer row added with the plus, of the type and capacity (as typed); its row.
    int AddConsumer(const QString& typeID, const QString& capacity)
    {
        const int row = m_Dlg->GetNewRow(D::eConsumers);
        ClickCell(m_Cons, 1, row);
        ChooseType(m_Cons, row, typeID);
        TypeCell(m_Cons, D::eConsPower, row, capacity);
        return row;
    }

    CColdGeneratorList m_Generators;
    CColdConsumersList m_Consumers;
    CPipeList m_Pipes;
    std::unique_ptr<D> m_Dlg;
    CSSheet* m_Gen = nullptr;
    CSSheet* m_Cons = nullptr;
};
