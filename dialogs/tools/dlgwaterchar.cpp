/*
 * Runs the modal editor for one of two fluids kept in the project, the selection fluid or the
 * project fluid. Prepare picks the record and the databases, and the first show loads the values
 * and fills the family and additive lists. Choosing an additive finds its characteristic; from
 * then on a change of temperature, temperature difference or concentration passes through
 * RefreshProperties, which recomputes freezing point, density, viscosity and specific heat. For
 * the user's own fluid those properties are typed instead. Members hold SI values and the edits
 * show them in the user's units. Nothing reaches the project before accept, which checks against
 * freezing, writes the values and then notifies the main window's descendants.
 */
#include "dialogs/tools/dlgwaterchar.h"

#include "app/mainframe.h"
#include "catalogue/controlprops.h"
#include "catalogue/thing.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"
#include "ui/rcimagemanager.h"
#include "ui/xgroupbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// These are catalogue IDs, compared with table IDs and m_FamilyID. The combos work with display
// names, so a renamed family still gets its special treatment as long as its ID stays.
const QString kWaterFamily = QStringLiteral("WATER_ADDIT");
const QString kOtherFamily = QStringLiteral("OTHER_ADDIT");
// The lowest temperature an edit takes: the absolute zero, degC.
constexpr int kIdsNotice = 21650;
// Texts of the red notices and of the absolute zero message. kIdsNotice above is the neutral text
// that ShowNotice falls back to.
constexpr int kIdsFrozen = 21472;
constexpr int kIdsDTFrozen = 21478;
constexpr int kIdsTempAboveTable = 21470;
constexpr int kIdsPcAboveTable = 21471;
constexpr int kIdsBelowAbsoluteZero = 21469;

QGridLayout* WaterCharBoxContent(CXGroupBox* box)
{
    auto* inner = new QGridLayout(box);
    inner->setContentsMargins(10, 22, 10, 8);
    return inner;
}

// Null without a catalogue or when the entry is no CTable, so callers must test the result before
// walking the families.
CTable* AdditiveTable(CDataBase* catalogue)
{
    return catalogue ? dynamic_cast<CTable*>(catalogue->Get(QStringLiteral("ADDITIVE_TAB")).MP) : nullptr;
}

// The colours are taken from the application palette at the time of the call. They are set
// explicitly on the edit, so a locked edit looks disabled although its text can still be selected.
void SetReadOnlyLook(CExtEdit* edit, bool readOnly)
{
    edit->setReadOnly(readOnly);
    const QPalette& p = QApplication::palette();
    edit->SetTextColor(readOnly ? p.color(QPalette::Disabled, QPalette::Text) : p.color(QPalette::Text));
    edit->SetBackColor(readOnly ? p.color(QPalette::Button) : p.color(QPalette::Base));
}
} // namespace

// Every control has the dialog or one of its group boxes as parent, so Qt deletes them and the
// destructor has nothing to do. The groups come first in the list because the other controls are
// created inside them; the member order in the class must keep that.
CDlgWaterChar::CDlgWaterChar(QWidget* parent)
    : CDialogExt(kTemplate, parent), m_pTempGroup(new CXGroupBox(this, 1119)), m_pAdditGroup(new CXGroupBox(this, 1118)),
      m_pPropGroup(new CXGroupBox(this, 1139)), m_pTempLabel(new QLabel(m_pTempGroup)), m_pTemp(new CExtEdit(m_pTempGroup)),
      m_pTempUnit(new QLabel(m_pTempGroup)), m_pDTLabel(new QLabel(m_pTempGroup)), m_pDT(new CExtEdit(m_pTempGroup)),
      m_pDTUnit(new QLabel(m_pTempGroup)), m_pFamilyLabel(new QLabel(m_pAdditGroup)),
      m_pFamily(new CExtComboBox(m_pAdditGroup)), m_pAdditiveLabel(new QLabel(m_pAdditGroup)),
      m_pAdditive(new CExtComboBox(m_pAdditGroup)), m_pCpKnown(new QCheckBox(m_pAdditGroup)),
      m_pPcLabel(new QLabel(m_pAdditGroup)), m_pPcWeight(new CExtEdit(m_pAdditGroup)),
      m_pRecommend(new QPushButton(m_pAdditGroup)), m_pNotice(new QLabel(this)), m_pStatus(new QLabel(this)),
      m_pDensityLabel(new QLabel(m_pPropGroup)), m_pDensity(new CExtEdit(m_pPropGroup)),
      m_pDensityUnit(new QLabel(m_pPropGroup)), m_pKinViscLabel(new QLabel(m_pPropGroup)),
      m_pKinVisc(new CExtEdit(m_pPropGroup)), m_pKinViscUnit(new QLabel(m_pPropGroup)),
      m_pCpLabel(new QLabel(m_pPropGroup)), m_pSpecifHeat(new CExtEdit(m_pPropGroup)),
      m_pCpUnit(new QLabel(m_pPropGroup)), m_pFreezingLabel(new QLabel(m_pPropGroup)),
      m_pFreezing(new CExtEdit(m_pPropGroup)), m_pFreezingUnit(new QLabel(m_pPropGroup)),
      m_pOk(new QPushButton(this)), m_pCancel(new QPushButton(this)), m_pToolTip(new CMyToolTipCtrl(this))
{
    const std::pair<QObject*, int> ids[] = {
        {m_pTempLabel, 1374}, {m_pTemp, IDC_EDIT_TEMP}, {m_pTempUnit, 1115}, {m_pDTLabel, 1376},
        {m_pDT, IDC_EDIT_DT}, {m_pDTUnit, 1116}, {m_pFamilyLabel, 1463}, {m_pFamily, IDC_COMBO_FAMILY},
        {m_pAdditiveLabel, 1141}, {m_pAdditive, IDC_COMBO_ADDITIVE}, {m_pCpKnown, IDC_CHECK_CP},
        {m_pPcLabel, 1143}, {m_pPcWeight, IDC_EDIT_PCWEIGHT}, {m_pRecommend, IDC_BUTTON_RECOMMEND},
        {m_pNotice, IDC_STATIC_NOTICE}, {m_pStatus, IDC_STATIC_STATUS}, {m_pDensityLabel, 1377},
        {m_pDensity, IDC_EDIT_DENSITY}, {m_pDensityUnit, 1129}, {m_pKinViscLabel, 1378},
        {m_pKinVisc, IDC_EDIT_KINVISC}, {m_pKinViscUnit, 1131}, {m_pCpLabel, IDC_STATIC_CPLABEL},
        {m_pSpecifHeat, IDC_EDIT_CP}, {m_pCpUnit, IDC_STATIC_CPUNIT}, {m_pFreezingLabel, 1145},
        {m_pFreezing, IDC_EDIT_FREEZING}, {m_pFreezingUnit, 1133}, {m_pOk, IDOK}, {m_pCancel, IDCANCEL}};
    for (const auto& [control, id] : ids)
        SetDlgCtrlID(control, id);
    // An auto-default button becomes the default one when it gets the focus. Switching this off
    // for these two leaves OK as the default button.
    for (QPushButton* b : {m_pRecommend, m_pCancel})
        b->setAutoDefault(false);
    m_pOk->setDefault(true);
    m_pNotice->setWordWrap(true);
    m_pNotice->setMinimumHeight(48);
    m_pStatus->setFixedSize(36, 36);
    m_pRecommend->setFixedSize(28, 28);

    QGridLayout* temps = WaterCharBoxContent(m_pTempGroup);
    temps->addWidget(m_pTempLabel, 0, 0);
    temps->addWidget(m_pTemp, 0, 1);
    temps->addWidget(m_pTempUnit, 0, 2);
    temps->addWidget(m_pDTLabel, 1, 0);
    temps->addWidget(m_pDT, 1, 1);
    temps->addWidget(m_pDTUnit, 1, 2);
    QGridLayout* addit = WaterCharBoxContent(m_pAdditGroup);
    addit->addWidget(m_pFamilyLabel, 0, 0);
    addit->addWidget(m_pFamily, 0, 1, 1, 2);
    addit->addWidget(m_pAdditiveLabel, 1, 0);
    addit->addWidget(m_pAdditive, 1, 1, 1, 2);
    addit->addWidget(m_pCpKnown, 2, 0, 1, 3);
    addit->addWidget(m_pPcLabel, 3, 0);
    addit->addWidget(m_pPcWeight, 3, 1);
    addit->addWidget(m_pRecommend, 3, 2);
    QGridLayout* props = WaterCharBoxContent(m_pPropGroup);
    const std::tuple<QLabel*, CExtEdit*, QLabel*> rows[] = {{m_pDensityLabel, m_pDensity, m_pDensityUnit},
                                                            {m_pKinViscLabel, m_pKinVisc, m_pKinViscUnit},
                                                            {m_pCpLabel, m_pSpecifHeat, m_pCpUnit},
                                                            {m_pFreezingLabel, m_pFreezing, m_pFreezingUnit}};
    int r = 0;
    for (const auto& [label, edit, unit] : rows) {
        props->addWidget(label, r, 0);
        props->addWidget(edit, r, 1);
        props->addWidget(unit, r, 2);
        ++r;
    }
    auto* notice = new QHBoxLayout;
    notice->addWidget(m_pStatus);
    notice->addWidget(m_pNotice, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTempGroup);
    layout->addWidget(m_pAdditGroup);
    layout->addLayout(notice);
    layout->addWidget(m_pPropGroup);
    layout->addLayout(buttons);
    resize(420, 520);

    // All seven edits share one change handler and one event filter. Typing goes to OnEditChanged
    // while the text is being edited, and losing the focus goes to OnEditLeft, which tidies or
    // reverts the text.
    for (CExtEdit* e : {m_pTemp, m_pDT, m_pPcWeight, m_pDensity, m_pKinVisc, m_pSpecifHeat, m_pFreezing}) {
        // The dialog reads and reverts the texts itself.
        e->m_bReadOnFocusLoss = false;
        // The dialog redraws the values itself on a unit change, in event(), from the SI value
        // kept in m_dValue.
        e->m_bFollowUnitChanges = false;
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this, e] { OnEditChanged(e); });
    }
    // currentIndexChanged also fires when code fills or clears a combo. Both combo handlers
    // therefore return at once while m_bFilling is set.
    connect(m_pFamily, &QComboBox::currentIndexChanged, this, [this] { OnCbnSelChangeFamily(); });
    connect(m_pAdditive, &QComboBox::currentIndexChanged, this, [this] { OnCbnSelChangeAdditive(); });
    // clicked is not emitted by setChecked, so SetFamilyControls can restore the tick without
    // running OnCheckSpecifHeat, which would reset the stored specific heat to zero.
    connect(m_pCpKnown, &QCheckBox::clicked, this, [this] { OnCheckSpecifHeat(); });
    connect(m_pRecommend, &QPushButton::clicked, this, [this] { OnRecommendations(); });
    connect(m_pOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgWaterChar::~CDlgWaterChar() = default;

// Must run before the dialog is shown, because the first show reads the record that the flags
// select. Any flag other than kProjectFluid counts as the selection fluid.
void CDlgWaterChar::Prepare(const QString* caption, unsigned flags)
{
    // Remembered apart from the text: a null pointer keeps the standard title, whereas an empty
    // string passed by the caller replaces it.
    m_bCaption = caption != nullptr;
    m_Caption = caption ? *caption : QString();
    m_uFlags = flags == kProjectFluid ? kProjectFluid : kSelectionFluid;
    m_pCatalogue = GetCatalogueDatabase();
    m_pProject = GetProjectDatabase();
}

int CDlgWaterChar::Display(const QString* caption, unsigned flags)
{
    Prepare(caption, flags);
    return exec();
}

// Initialises before the base class handles the event. Later shows pass through OnInitDialog
// without effect, so values already typed are not read over again.
void CDlgWaterChar::showEvent(QShowEvent* e)
{
    OnInitDialog();
    CDialogExt::showEvent(e);
}

// Loads texts and pictures, then the record, then the edits and at last the combos. The order
// matters: the edits and the stored family and additive come from ReadRecord, and the final
// additive handler needs all of them to compute the properties.
bool CDlgWaterChar::OnInitDialog()
{
    if (m_bInitialized)
        return true;
    CDialogExt::OnInitDialog();
    m_bInitialized = true;
    const CAppServices& app = AppServices();
    const bool selection = m_uFlags == kSelectionFluid;
    setWindowTitle(app.LoadLocalizedString(selection ? 21473 : 21474));
    m_pTempLabel->setText(app.LoadLocalizedString(selection ? 21870 : 21899));
    const std::pair<QWidget*, int> texts[] = {{m_pDTLabel, 21869},     {m_pFamilyLabel, 21871}, {m_pAdditiveLabel, 21872},
                                              {m_pCpKnown, 21873},     {m_pPcLabel, 21874},     {m_pDensityLabel, 21875},
                                              {m_pKinViscLabel, 21876}, {m_pCpLabel, 21877},     {m_pFreezingLabel, 21878},
                                              {m_pOk, 21932},          {m_pCancel, 21933}};
    for (const auto& [w, id] : texts) {
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(app.LoadLocalizedString(id));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(app.LoadLocalizedString(id));
    }
    // Puts the neutral notice in place and enables OK, so the dialog starts without a warning
    // until the first RefreshProperties has run.
    ShowNotice(false, nullptr, kIdsNotice);
    if (m_bCaption)
        setWindowTitle(m_Caption);

    if (CRCImageManager* images = GetRCImageManager()) {
        if (const CImageList* list = images->GetImageList(3)) {
            m_pTempGroup->SetImageListIcon(list, 12);
            m_pAdditGroup->SetImageListIcon(list, 11);
            m_pPropGroup->SetImageListIcon(list, 15);
        }
        if (const CImageList* list = images->GetImageList(0))
            m_pRecommend->setIcon(list->GetIcon(26));
    }
    m_pToolTip->AddToolForWindow(m_pRecommend, app.LoadLocalizedString(21703));

    // Must precede the table of edits below, which copies the member values when it is built.
    ReadRecord();
    SetUnitLabels();
    const std::tuple<CExtEdit*, int, int, double> edits[] = {
        {m_pTemp, PHYS_TEMP, CNumString::SIGN_ANY, m_dTemp},
        {m_pDT, PHYS_DIFFTEMP, CNumString::SIGN_POSITIVE, m_dDT},
        {m_pPcWeight, PHYS_PERCENT, CNumString::SIGN_POSITIVE, m_dPcWeight},
        {m_pDensity, PHYS_DENSITY, CNumString::SIGN_POSITIVE, m_dDensity},
        {m_pKinVisc, PHYS_KINVISC, CNumString::SIGN_POSITIVE, m_dKinVisc},
        {m_pSpecifHeat, PHYS_SPECIFHEAT, CNumString::SIGN_POSITIVE, m_dSpecifHeat},
        {m_pFreezing, PHYS_TEMP, CNumString::SIGN_ANY, m_dFreezingPoint}};
    // The quantity has to be set before ShowValue, which formats the number by it. The two
    // temperature edits may go down to absolute zero, the others down to 0.
    for (const auto& [edit, quantity, sign, value] : edits) {
        edit->m_iPhysType = quantity;
        edit->m_iSignRule = sign;
        edit->m_dMin = edit == m_pTemp || edit == m_pFreezing ? CDB_HydroThing::kAbsoluteZero : 0.0;
        ShowValue(edit, value);
    }
    // The freezing point is a result for every family, so this edit stays locked; the change and
    // focus handlers skip it as well.
    SetReadOnlyLook(m_pFreezing, true);

    // Display names of the stored family and additive.
    QString familyName, additiveName;
    // The record stores IDs while the combos are searched by text, so both IDs are translated to
    // display names first. An ID that the catalogue lacks leaves its name empty, and the combo
    // then falls back to its first entry.
    CTable* additives = AdditiveTable(m_pCatalogue);
    if (additives && !m_FamilyID.isEmpty())
        if (auto* family = dynamic_cast<CTable*>(m_pCatalogue->Get(m_FamilyID).MP)) {
            familyName = family->GetName();
            if (!m_AdditiveID.isEmpty())
                if (auto* entry = dynamic_cast<CDB_StringID*>(m_pCatalogue->Get(m_AdditiveID).MP))
                    additiveName = entry->GetString();
        }
    // Both combos are filled with their handlers blocked. The handler is then called once by hand,
    // so the properties are computed a single time and from the final selection.
    m_bFilling = true;
    FillFamilyCombo(familyName);
    FillAdditiveCombo(additiveName);
    m_bFilling = false;
    OnCbnSelChangeAdditive();
    return true;
}

// Copies the stored fluid into the members; without a record or technical parameters they keep
// their initial values. The freezing point is not read, since RefreshProperties derives it from
// the concentration.
void CDlgWaterChar::ReadRecord()
{
    const bool selection = m_uFlags == kSelectionFluid;
    const auto* record = m_pProject ? dynamic_cast<CDS_WaterCharacteristic*>(
                                          m_pProject->Get(QString::fromLatin1(selection ? "PARAM_WC" : "PROJ_WC")).MP)
                                    : nullptr;
    if (record) {
        const CWaterChar* wc = record->GetpWC();
        m_FamilyID = wc->GetAdditFamID();
        m_AdditiveID = wc->GetAdditID();
        m_dTemp = wc->GetTemp();
        m_dPcWeight = wc->GetPcWeight();
        m_dDensity = wc->GetDens();
        m_dKinVisc = wc->GetKinVisc();
        m_dSpecifHeat = wc->GetSpecifHeat();
        m_bSpecifHeatKnown = wc->IsSpecifHeatKnown();
    }
    using TP = CDS_TechnicalParameter;
    if (const TP* tech = m_pProject ? CKelDatastruct::GetpTechParams(m_pProject) : nullptr) {
        if (selection) {
            m_dDT = tech->GetDefaultISDT();
            m_iApplicationType = tech->GetInt(TP::eApplicationType);
        } else {
            // The type must be read before the temperature difference, because it decides which
            // default applies: 2 takes the cooling value, any other number the heating value.
            // WriteTechParams makes the same choice when storing.
            m_iApplicationType = tech->GetInt(TP::eProjectType);
            m_dDT = tech->GetValue(m_iApplicationType == 2 ? TP::eDefaultPrjCoolingDT : TP::eDefaultPrjHeatingDT);
        }
    }
}

void CDlgWaterChar::SetUnitLabels()
{
    const CUnitDatabase& units = CreateUnitDB();
    m_pTempUnit->setText(units.GetDefaultUnitName(PHYS_TEMP));
    m_pFreezingUnit->setText(units.GetDefaultUnitName(PHYS_TEMP));
    m_pDTUnit->setText(units.GetDefaultUnitName(PHYS_DIFFTEMP));
    m_pDensityUnit->setText(units.GetDefaultUnitName(PHYS_DENSITY));
    m_pKinViscUnit->setText(units.GetDefaultUnitName(PHYS_KINVISC));
    m_pCpUnit->setText(units.GetDefaultUnitName(PHYS_SPECIFHEAT));
}

// Keeps the full SI value in m_dValue and shows a rounded text in the user's unit. Redrawing from
// m_dValue rather than from the text means that repeated unit changes add no rounding error.
void CDlgWaterChar::ShowValue(CExtEdit* edit, double value, int digits, int minDecimals, bool removeZeros)
{
    edit->m_dValue = value;
    SetEditText(edit, FormatPhysValue(edit->m_iPhysType, value, false, digits, minDecimals, removeZeros));
}

void CDlgWaterChar::SetEditText(CExtEdit* edit, const QString& text)
{
    // A text the dialog writes is no typing, even in the edit that has the focus.
    const bool writing = m_bWritingText;
    // setText emits textChanged before it returns, so the flag must be set beforehand.
    // OnEditChanged would otherwise read the rounded text back as if it had been typed. The former
    // state is put back instead of false, so a nested call does not end the protection early.
    m_bWritingText = true;
    edit->setText(text);
    m_bWritingText = writing;
}

bool CDlgWaterChar::IsOtherFluid() const { return m_FamilyID == kOtherFamily; }

QString CDlgWaterChar::GetNoticeText() const { return m_pNotice->text(); }

void CDlgWaterChar::SetStatusPicture(int number)
{
    m_iStatusPicture = number;
    m_pStatus->setPixmap(ProgramPicture(number));
}

// Lists water first, the user's own fluid last and the other families sorted between them. With
// the names Water, Salt, Glycol and Other the result is Water, Glycol, Salt, Other, whatever order
// the catalogue has. Equal names appear once. An unknown familyName selects the first entry, and
// an empty list selects none.
void CDlgWaterChar::FillFamilyCombo(const QString& familyName)
{
    m_pFamily->clear();
    CTable* additives = AdditiveTable(m_pCatalogue);
    if (additives) {
        QStringList others;
        // Both stay null unless their family turns up in the table, which is what the isNull tests
        // below rely on.
        QString water, other;
        for (IDPTR id = additives->GetFirst(QStringLiteral("CTable")); id.MP; id = additives->GetNext()) {
            const QString name = static_cast<CTable*>(id.MP)->GetName();
            if (id.ID == kWaterFamily)
                water = name;
            else if (id.ID == kOtherFamily)
                other = name;
            else if (!others.contains(name))
                others.append(name);
        }
        others.sort();
        m_pFamily->addItems(others);
        if (!water.isNull() && m_pFamily->findText(water, Qt::MatchExactly) < 0)
            m_pFamily->insertItem(0, water);
        if (!other.isNull() && m_pFamily->findText(other, Qt::MatchExactly) < 0)
            m_pFamily->addItem(other);
    }
    const int found = m_pFamily->findText(familyName, Qt::MatchExactly);
    m_pFamily->setCurrentIndex(found >= 0 ? found : (m_pFamily->count() ? 0 : -1));
}

// Takes the family shown in the first combo, makes it current through m_pFamilyTable and
// m_FamilyID, and lists its additives. Signals are blocked meanwhile, so the caller must run
// OnCbnSelChangeAdditive afterwards; until then m_pAdditChar still belongs to the previous choice.
void CDlgWaterChar::FillAdditiveCombo(const QString& additiveName)
{
    // The former state is restored on both exits because OnInitDialog calls this with the flag
    // already set and goes on relying on it.
    const bool filling = m_bFilling;
    m_bFilling = true;
    m_pAdditive->clear();
    m_pFamilyTable = nullptr;
    CTable* additives = AdditiveTable(m_pCatalogue);
    if (m_pFamily->count() == 0 || !additives) {
        m_bFilling = filling;
        return;
    }
    const QString familyName = m_pFamily->currentText();
    // The combo holds names only, so the table is found again by its name. When two families share
    // a name, the first one in table order is used.
    for (IDPTR id = additives->GetFirst(QStringLiteral("CTable")); id.MP; id = additives->GetNext())
        if (static_cast<CTable*>(id.MP)->GetName() == familyName) {
            m_pFamilyTable = static_cast<CTable*>(id.MP);
            m_FamilyID = id.ID;
            break;
        }
    // Has to follow the search above, since it decides by the m_FamilyID just set.
    SetFamilyControls();
    if (m_pFamilyTable)
        for (IDPTR id = m_pFamilyTable->GetFirst(QStringLiteral("CDB_StringID")); id.MP; id = m_pFamilyTable->GetNext()) {
            const QString text = static_cast<CDB_StringID*>(id.MP)->GetString();
            // Inserted at the top: the list shows the entries in reverse ID order.
            if (m_pAdditive->findText(text, Qt::MatchExactly) < 0)
                m_pAdditive->insertItem(0, text);
        }
    // The first entry is the fallback when no name is given or the name is not in this family.
    m_pAdditive->setCurrentIndex(m_pAdditive->count() ? 0 : -1);
    const int found = additiveName.isEmpty() ? -1 : m_pAdditive->findText(additiveName, Qt::MatchExactly);
    if (found >= 0)
        m_pAdditive->setCurrentIndex(found);
    m_bFilling = filling;
}

// Arranges the controls for three cases. The user's own fluid gets editable properties and an
// optional specific heat, but no freezing point or status picture. Water hides the additive combo,
// though its selected entry still supplies the characteristic. Any other family shows the additive
// and keeps its properties locked.
void CDlgWaterChar::SetFamilyControls()
{
    const bool other = IsOtherFluid();
    const bool additiveShown = !other && m_FamilyID != kWaterFamily;
    m_pAdditive->setVisible(additiveShown);
    m_pAdditiveLabel->setVisible(additiveShown);
    for (CExtEdit* e : {m_pDensity, m_pKinVisc, m_pSpecifHeat})
        SetReadOnlyLook(e, !other);
    if (other) {
        m_pCpKnown->setChecked(m_bSpecifHeatKnown);
        m_pCpKnown->show();
        for (QWidget* w : std::initializer_list<QWidget*>{m_pCpLabel, m_pCpUnit, m_pSpecifHeat})
            w->setVisible(m_bSpecifHeatKnown);
        for (QWidget* w : std::initializer_list<QWidget*>{m_pFreezingLabel, m_pFreezingUnit, m_pFreezing, m_pStatus})
            w->hide();
        SetStatusPicture(kLiquidPicture);
        return;
    }
    m_pCpKnown->hide();
    // The mark belongs to the user's own fluid alone. Passing through another family clears it, so
    // on returning to the own fluid the box is unticked and the specific heat is hidden.
    m_bSpecifHeatKnown = false;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pCpLabel, m_pCpUnit, m_pSpecifHeat, m_pFreezingLabel,
                                                      m_pFreezingUnit, m_pFreezing, m_pStatus})
        w->show();
}

// The additive of the old family means nothing in the new one, so no name is passed and the first
// entry gets selected.
void CDlgWaterChar::OnCbnSelChangeFamily()
{
    if (m_bFilling)
        return;
    FillAdditiveCombo(QString());
    OnCbnSelChangeAdditive();
}

// Finds the chosen entry by its text, takes its ID for the record, and follows its first ID string
// to the characteristic that supplies the properties. m_pAdditChar stays null when that string is
// empty or names something else. It is reset first so that a failed search cannot leave the
// previous additive's data in use.
void CDlgWaterChar::OnCbnSelChangeAdditive()
{
    if (m_bFilling)
        return;
    m_pAdditChar = nullptr;
    const QString text = m_pAdditive->currentText();
    if (m_pFamilyTable)
        for (IDPTR id = m_pFamilyTable->GetFirst(QStringLiteral("CDB_StringID")); id.MP; id = m_pFamilyTable->GetNext()) {
            const auto* entry = static_cast<CDB_StringID*>(id.MP);
            if (entry->GetString() != text)
                continue;
            m_AdditiveID = id.ID;
            const QString charID = entry->GetIDstr(0);
            if (!charID.isEmpty() && m_pCatalogue)
                m_pAdditChar = dynamic_cast<CDB_AdditCharacteristic*>(m_pCatalogue->Get(charID).MP);
            break;
        }
    // Without characteristic the concentration stays as stored: nothing tells whether it counts.
    const bool dependent = !m_pAdditChar || m_pAdditChar->IsConcentrationDependent();
    // A concentration left over from another additive would otherwise be handed to the
    // characteristic and stored with the record, although its field is hidden.
    if (!dependent) {
        m_dPcWeight = 0;
        ShowValue(m_pPcWeight, 0);
    }
    // The user's own fluid has no concentration either.
    const bool shown = dependent && !IsOtherFluid();
    m_pPcLabel->setVisible(shown);
    m_pPcWeight->setVisible(shown);
    // RefreshProperties returns at once without a characteristic, so the old figures have to be
    // removed here. The user's own fluid is left out because its figures are the user's input.
    if (!m_pAdditChar && !IsOtherFluid())
        ClearProperties();
    RefreshProperties();
}

// Empties the texts but leaves the members and each m_dValue as they are. An empty text therefore
// means no valid figure, which the unit change handler respects by skipping such edits.
void CDlgWaterChar::ClearProperties()
{
    SetStatusPicture(kNoDataPicture);
    for (CExtEdit* e : {m_pDensity, m_pKinVisc, m_pSpecifHeat, m_pFreezing})
        SetEditText(e, QString());
}

// Recomputes everything that depends on temperature and concentration. The freezing point comes
// first, as it needs the concentration alone; a frozen fluid ends the work there, otherwise the
// characteristic is asked for the remaining properties. It does nothing for the user's own fluid,
// whose typed values must survive.
void CDlgWaterChar::RefreshProperties()
{
    if (IsOtherFluid() || !m_pAdditChar)
        return;
    m_dFreezingPoint = m_pAdditChar->GetFreezingPoint(m_dPcWeight);
    ShowValue(m_pFreezing, m_dFreezingPoint, 4, 1, true);
    // With a freezing point of -10 and a temperature of -15 the fluid is frozen: the freezing
    // point stays visible, the other three are blanked and OK is disabled. Equal temperatures
    // still count as liquid.
    if (m_dFreezingPoint > m_dTemp) {
        SetStatusPicture(kFrozenPicture);
        for (CExtEdit* e : {m_pDensity, m_pKinVisc, m_pSpecifHeat})
            SetEditText(e, QString());
        ShowNotice(true, m_pTemp, kIdsFrozen);
        return;
    }
    m_pTemp->ResetDrawBorder();
    ShowNotice(false, nullptr, kIdsNotice);
    if (!IsCooling()) {
        if (m_dFreezingPoint > m_dTemp - m_dDT) {
            ShowNotice(true, m_pDT, kIdsDTFrozen);
        } else {
            m_pDT->ResetDrawBorder();
            ShowNotice(false, nullptr, kIdsNotice);
        }
    }
    SetStatusPicture(kLiquidPicture);
    double fourth = 0;
    // The result code decides what is shown. 5 means that the values are usable, 1 that the
    // concentration lies above the table, 4 that the temperature does; any other code gives blank
    // fields without a text of its own. In the failing cases ClearProperties also replaces the
    // liquid picture set just before.
    switch (m_pAdditChar->GetAdditProp(m_dPcWeight, m_dTemp, m_dDensity, m_dKinVisc, m_dSpecifHeat, fourth)) {
    case 5:
        ShowNotice(false, nullptr, kIdsNotice);
        m_pPcWeight->ResetDrawBorder();
        ShowValue(m_pDensity, m_dDensity, 4, 1, false);
        ShowValue(m_pKinVisc, m_dKinVisc, 4, 1, false);
        ShowValue(m_pSpecifHeat, m_dSpecifHeat, 4, 1, false);
        break;
    case 1:
        ShowNotice(true, m_pPcWeight, kIdsPcAboveTable);
        ClearProperties();
        break;
    case 4:
        ShowNotice(true, m_pTemp, kIdsTempAboveTable);
        ClearProperties();
        break;
    default:
        ClearProperties();
        break;
    }
}

// Switches between the red warning and the neutral notice, and OK follows: it is disabled exactly
// while the notice is red. A warning needs an edit to mark, and without one the neutral text
// appears. Going back to neutral does not remove a red border; the callers reset it on the edit
// concerned.
void CDlgWaterChar::ShowNotice(bool warning, CExtEdit* edit, int textId)
{
    const bool red = warning && edit;
    m_iNoticeTextId = red ? textId : kIdsNotice;
    m_bNoticeRed = red;
    m_pNotice->setText(AppServices().LoadLocalizedString(m_iNoticeTextId));
    m_pNotice->setStyleSheet(red ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: black;"));
    if (red)
        edit->SetDrawBorder(true, QColor(255, 0, 0));
    m_pOk->setEnabled(!red);
}

// Takes over a value while it is being typed. Texts written by the dialog, edits without the focus
// and the freezing point are ignored. The text is read in the user's unit and converted to SI,
// except for the concentration, which is used as typed.
void CDlgWaterChar::OnEditChanged(CExtEdit* edit)
{
    if (m_bWritingText || !edit->hasFocus() || edit == m_pFreezing)
        return;
    double value = 0;
    const int result = ReadDoubleWnd(edit, value);
    if (result == PARSE_VALID && edit != m_pPcWeight)
        value = ConvertUserToSI(edit->m_iPhysType, value);
    // These two drive the properties. An empty text blanks the results but keeps the last accepted
    // number, and OnEditLeft can show that number again for the concentration. Unreadable text or
    // a temperature below absolute zero changes nothing.
    if (edit == m_pTemp || edit == m_pPcWeight) {
        if (result == PARSE_EMPTY) {
            ClearProperties();
        } else if (result == PARSE_VALID && (edit != m_pTemp || value >= CDB_HydroThing::kAbsoluteZero)) {
            (edit == m_pTemp ? m_dTemp : m_dPcWeight) = value;
            edit->m_dValue = value;
            RefreshProperties();
        }
        return;
    }
    if (result != PARSE_VALID)
        return;
    edit->m_dValue = value;
    if (edit == m_pDT) {
        m_dDT = value;
        RefreshProperties();
    } else if (edit == m_pDensity) {
        // Density, viscosity and specific heat are just stored: they can be typed for the user's
        // own fluid only, where nothing is derived from them.
        m_dDensity = value;
    } else if (edit == m_pKinVisc) {
        m_dKinVisc = value;
    } else if (edit == m_pSpecifHeat) {
        m_dSpecifHeat = value;
    }
}

// Runs from the event filter when an edit loses the focus and brings its text back in line with
// the accepted value. Moving to Cancel is exempt, so that leaving the dialog neither rewrites a
// text nor raises the absolute zero message.
void CDlgWaterChar::OnEditLeft(CExtEdit* edit)
{
    QWidget* next = QApplication::focusWidget();
    if (next == m_pCancel || edit == m_pFreezing)
        return;
    if (edit == m_pDT && next == m_pDT)
        return;
    // OnCheckSpecifHeat resets this value itself, so rewriting the text on the way to the check
    // box would be pointless.
    if (edit == m_pSpecifHeat && next == m_pCpKnown)
        return;
    if (edit == m_pTemp) {
        double typed = 0;
        if (ReadDoubleWnd(edit, typed) != PARSE_VALID)
            return;
        // OnEditChanged never accepted such a value, so m_dTemp still holds the last good
        // temperature and can be shown again after the message.
        if (ConvertUserToSI(PHYS_TEMP, typed) < CDB_HydroThing::kAbsoluteZero) {
            AppServices().MessageBoxById(kIdsBelowAbsoluteZero, MB_OK, 0);
            ShowValue(m_pTemp, m_dTemp);
            return;
        }
        // A temperature below freezing stays as typed, next to the red notice that explains it.
        if (ConvertUserToSI(PHYS_TEMP, typed) < m_dFreezingPoint && !IsOtherFluid())
            return;
        ShowValue(m_pTemp, m_dTemp);
        // In heating the return is the coldest point. With a freezing point of -10, a temperature
        // of 5 and a difference of 20 the return would be -15, so the difference is dropped to 0
        // and its field emptied for a new entry.
        if (!IsCooling() && !IsOtherFluid() && m_dFreezingPoint > m_dTemp - m_dDT) {
            m_dDT = 0;
            m_pDT->m_dValue = 0;
            SetEditText(m_pDT, QString());
        }
        return;
    }
    // The last accepted value replaces whatever the edit shows, so an empty or unreadable entry
    // reverts here. The specific heat is the final case because the temperature and the freezing
    // point have already returned above.
    const double value = edit == m_pDT          ? m_dDT
                         : edit == m_pPcWeight  ? m_dPcWeight
                         : edit == m_pDensity   ? m_dDensity
                         : edit == m_pKinVisc   ? m_dKinVisc
                                                : m_dSpecifHeat;
    ShowValue(edit, value);
}

// Both ticking and unticking reset the specific heat to 0, so an unknown heat is never stored with
// an old figure. After ticking, the field is empty and has the focus, ready for the entry.
void CDlgWaterChar::OnCheckSpecifHeat()
{
    m_bSpecifHeatKnown = m_pCpKnown->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pCpLabel, m_pCpUnit, m_pSpecifHeat})
        w->setVisible(m_bSpecifHeatKnown);
    m_dSpecifHeat = 0;
    m_pSpecifHeat->m_dValue = 0;
    if (m_bSpecifHeatKnown) {
        SetEditText(m_pSpecifHeat, QString());
        m_pSpecifHeat->setFocus();
    }
}

// Without a main frame the request goes to the top-level window of the dialog's parent, the same
// fallback that accept uses.
void CDlgWaterChar::OnRecommendations()
{
    QWidget* main = GetMainFrame();
    if (!main)
        main = parentWidget() ? parentWidget()->window() : nullptr;
    SendWindowMessage(main, WM_USER_SHOWTEXTMESSAGE, 21651, MB_ICONINFORMATION);
}

bool CDlgWaterChar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        if (auto* edit = qobject_cast<CExtEdit*>(watched))
            OnEditLeft(edit);
    if (e->type() == QEvent::KeyPress && watched == m_pTemp) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // accept does nothing unless OK has the focus, hence the move first. It also makes the
            // edit lose the focus, so OnEditLeft runs before the values are checked. While a red
            // notice disables OK, the focus cannot move to it and Return has no effect.
            m_pOk->setFocus();
            accept();
            return true;
        }
    }
    return CDialogExt::eventFilter(watched, e);
}

// Handles the keys that the focused control leaves over. Return must not reach the base class,
// where QDialog would click the default button.
void CDlgWaterChar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Return elsewhere closes nothing: OK acts only from its own button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (m_pOk->hasFocus())
            accept();
        return;
    }
    CDialogExt::keyPressEvent(e);
}

bool CDlgWaterChar::event(QEvent* e)
{
    if (const CWindowMessage* m = AsWindowMessage(e))
        if (m->Message() == WM_USER_UNITCHANGE) {
            // The members are in SI and stay untouched; only the labels and texts change. Empty
            // edits are skipped, because m_dValue may still hold a figure that ClearProperties
            // removed from view.
            SetUnitLabels();
            for (CExtEdit* edit : {m_pTemp, m_pDT, m_pPcWeight, m_pDensity, m_pKinVisc, m_pSpecifHeat, m_pFreezing})
                if (!edit->text().isEmpty())
                    ShowValue(edit, edit->m_dValue);
            return true;
        }
    return CDialogExt::event(e);
}

// Closes the dialog only when OK has the focus and the fluid stays liquid. The checks are repeated
// on the final members, since the notice shown last need not reflect them; a failed check marks
// the edit, gives it the focus and keeps the dialog open with nothing written.
void CDlgWaterChar::accept()
{
    if (!m_pOk->hasFocus())
        return;
    m_pDT->ResetDrawBorder();
    m_pTemp->ResetDrawBorder();
    ShowNotice(false, nullptr, kIdsNotice);
    if (!IsOtherFluid()) {
        if (m_dTemp < m_dFreezingPoint) {
            ShowNotice(true, m_pTemp, kIdsFrozen);
            m_pTemp->setFocus();
            return;
        }
        // With a freezing point of -10, a temperature of 5 and a difference of 15 the return is
        // exactly -10 and passes; a difference of 16 gives -11 and is refused. Cooling needs no
        // such test because its return is warmer than its supply, which was checked above.
        if (!IsCooling() && m_dFreezingPoint > m_dTemp - m_dDT) {
            ShowNotice(true, m_pDT, kIdsDTFrozen);
            m_pDT->setFocus();
            return;
        }
    }
    // Both writes must come before the message, so that windows reacting to it read the new
    // values. The flags travel along and tell them which of the two fluids changed.
    WriteRecord();
    WriteTechParams();
    QWidget* main = GetMainFrame();
    if (!main && parentWidget())
        main = parentWidget()->window();
    if (main)
        SendMessageToDescendants(main, WM_USER_WATERCHANGE, m_uFlags, 0);
    CDialogExt::accept();
}

// Writes the members to the record that ReadRecord took them from. Family, additive and
// temperature are stored in any case; the remaining values need either the user's own fluid or a
// characteristic. Without a record nothing is written here, yet accept carries on.
void CDlgWaterChar::WriteRecord()
{
    const bool selection = m_uFlags == kSelectionFluid;
    auto* record = m_pProject ? dynamic_cast<CDS_WaterCharacteristic*>(
                                    m_pProject->Get(QString::fromLatin1(selection ? "PARAM_WC" : "PROJ_WC")).MP)
                              : nullptr;
    if (!record)
        return;
    // The setters mark the project modified only for a value that differs.
    record->SetAdditFamID(m_FamilyID);
    record->SetAdditID(m_AdditiveID);
    record->SetTemp(m_dTemp);
    if (!IsOtherFluid() && !m_pAdditChar)
        return; // no characteristic: the record keeps its properties
    record->SetTfreez(m_dFreezingPoint);
    record->SetPcWeight(m_dPcWeight);
    record->SetDens(m_dDensity);
    record->SetKinVisc(m_dKinVisc);
    record->SetSpecifHeat(m_dSpecifHeat);
    record->SetSpecifHeatKnown(m_bSpecifHeatKnown);
}

// Keeps the defaults in the technical parameters in step with the fluid just accepted. The
// temperature difference is stored here and not in the fluid record. The branches mirror
// ReadRecord, so the next opening finds the difference under the same key.
void CDlgWaterChar::WriteTechParams()
{
    using TP = CDS_TechnicalParameter;
    TP* tech = m_pProject ? CKelDatastruct::GetpTechParams(m_pProject) : nullptr;
    if (!tech)
        return;
    if (m_uFlags == kSelectionFluid) {
        tech->SetValue(IsCooling() ? TP::eDefaultISCoolingTps : TP::eDefaultISHeatingTps, m_dTemp);
        tech->SetDefaultISDT(m_dDT);
    } else if (m_iApplicationType == 2) {
        tech->SetValue(TP::eDefaultPrjCoolingTps, m_dTemp);
        tech->SetValue(TP::eDefaultPrjCoolingDT, m_dDT);
    } else {
        tech->SetValue(TP::eDefaultPrjHeatingTps, m_dTemp);
        tech->SetValue(TP::eDefaultPrjHeatingDT, m_dDT);
    }
}
