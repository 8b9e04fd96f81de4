/*
 * Asks for the place, reference, description and partner valve of a module or valve and holds the
 * answers in members. The constructor builds the controls once; Display fills them through Prepare
 * and runs the window, so one object can be shown again with another set-up. The handlers write
 * parent, position, flow and valve to the members, while reference and description are read from
 * their controls at OK. m_iVDescrType says whether the valve is known by product, by Kv value or
 * by type and size. m_bSettingUp keeps the parent and position handlers quiet while code changes
 * those controls.
 */
#include "network_ui/dialogs/dlgcreatemodulehm.h"

#include "catalogue/product.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "dialogs/tools/dlgextkvcvinput.h"
#include "network/module/hydromod.h"
#include "network_ui/dialogs/dlghmdirsel.h"
#include "network_ui/dialogs/numberentry.h"
#include "platform/ui/picturelib.h"
#include "project/datastruct.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/kordelrestredit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kIdsInsertIn = 22138, kIdsLocatedIn = 22140;
constexpr int kIdsAtPosition = 22006, kIdsPosition = 22011;
constexpr int kIdsReference = 22005, kIdsDescription = 22210;
constexpr int kIdsCreatePartner = 22016, kIdsPartner = 22020;
constexpr int kIdsDesignFlow = 22012, kIdsValve = 22233;
constexpr int kIdsInputKvCv = 22230, kIdsKv = 21712, kIdsCv = 21713, kIdsSelect = 22232;
constexpr int kIdsInsert = 22007, kIdsAdd = 22018, kIdsOK = 21932, kIdsClose = 22008, kIdsCancel = 21933;
constexpr int kIdsHydraulicNetwork = 22085;
constexpr int kIdsNamed = 22222;
constexpr int kIdsInvalidFlow = 21468;
constexpr int kModulePicture = 644, kValvePicture = 645;

QString CmText(int id) { return AppServices().LoadLocalizedString(id); }

// "Kv" for the first unit of the valve coefficient, "Cv" for any other.
QString KvCvName()
{
    // The null test comes first, so without a unit database the name falls back to "Kv".
    const CUnitDatabase* units = GetUnitDB();
    return CmText(units && units->GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0 ? kIdsCv : kIdsKv);
}

// A flow of the user's unit, 3 significant digits, trailing zeros removed.
QString CmFlowText(double flowSI) { return FormatDouble(ConvertSIToUser(PHYS_FLOW, flowSI), 3, 0, true); }

QLabel* CmLabel(int id, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    return label;
}

} // namespace

CDlgCreateModuleHM::CDlgCreateModuleHM(QWidget* parent, INotification* notification)
    : CDialogExt(IDD, parent), m_pNotification(notification)
{
    m_strSectionName = QStringLiteral("DialogCreateModule");
    BuildWindow();
}

CDlgCreateModuleHM::~CDlgCreateModuleHM() = default;

// Every control gets the dialog as its Qt parent, so the dialog deletes it, and a number as its
// object name. Texts that depend on the mode, the unit or the set-up are left to Prepare, which
// runs for each Display.
void CDlgCreateModuleHM::BuildWindow()
{
    auto* grid = new QGridLayout(this);
    m_pPicture = CmLabel(IDC_PICTURE, this);
    m_pParentLabel = CmLabel(IDC_STATICPARENT, this);
    m_pParentList = new CExtComboBox(this);
    m_pParentList->setObjectName(QString::number(IDC_COMBOPARENT));
    m_pPositionLabel = CmLabel(IDC_STATICPOS, this);
    m_pPosition = new QSpinBox(this);
    m_pPosition->setObjectName(QString::number(IDC_SPINPOS));
    // The position is chosen with the arrows only, as the read-only buddy edit asks.
    m_pPosition->findChild<QLineEdit*>()->setReadOnly(true);
    m_pPosition->findChild<QLineEdit*>()->setObjectName(QString::number(IDC_EDITPOS));
    auto* nameLabel = CmLabel(1539, this);
    nameLabel->setText(CmText(kIdsReference));
    m_pName = new CKordelRestrEdit(this);
    m_pName->setObjectName(QString::number(IDC_EDITNAME));
    auto* descriptionLabel = CmLabel(1622, this);
    descriptionLabel->setText(CmText(kIdsDescription));
    m_pDescription = new QPlainTextEdit(this);
    m_pDescription->setObjectName(QString::number(IDC_EDITDESCRIPTION));
    m_pDescription->setMaximumHeight(50);
    m_pPartner = new QCheckBox(this);
    m_pPartner->setObjectName(QString::number(IDC_CHECKPARTNER));
    m_pFlowLabel = CmLabel(IDC_STATICFLOW, this);
    m_pFlowLabel->setText(CmText(kIdsDesignFlow));
    m_pFlow = new QLineEdit(this);
    m_pFlow->setObjectName(QString::number(IDC_EDITFLOW));
    m_pFlowUnit = CmLabel(IDC_STATICFLOWUNIT, this);
    m_pValveLabel = CmLabel(IDC_STATICVALVE, this);
    m_pValveLabel->setText(CmText(kIdsValve));
    m_pValveText = new QLineEdit(this);
    m_pValveText->setObjectName(QString::number(IDC_EDITVALVE));
    m_pValveText->setReadOnly(true);
    m_pInputKv = new QPushButton(this);
    m_pInputKv->setObjectName(QString::number(IDC_BUTTONKV));
    m_pSelect = new QPushButton(this);
    m_pSelect->setObjectName(QString::number(IDC_BUTTONSELECT));
    m_pOK = new QPushButton(this);
    m_pOK->setObjectName(QStringLiteral("1"));
    m_pOK->setDefault(true);
    m_pCancel = new QPushButton(this);
    m_pCancel->setObjectName(QStringLiteral("2"));

    LayOut(grid, nameLabel, descriptionLabel);
    ConnectControls();
}

// Rows 0 to 3 hold place and texts beside the picture, row 4 the partner box and rows 5 to 7 the
// valve. Qt layouts give hidden widgets no room, so the position row closes up when Prepare hides
// its label and spin box.
void CDlgCreateModuleHM::LayOut(QGridLayout* grid, QLabel* nameLabel, QLabel* descriptionLabel)
{
    grid->addWidget(m_pPicture, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(m_pParentLabel, 0, 1);
    grid->addWidget(m_pParentList, 0, 2, 1, 2);
    grid->addWidget(m_pPositionLabel, 1, 1);
    grid->addWidget(m_pPosition, 1, 2);
    grid->addWidget(nameLabel, 2, 1);
    grid->addWidget(m_pName, 2, 2, 1, 2);
    grid->addWidget(descriptionLabel, 3, 1);
    grid->addWidget(m_pDescription, 3, 2, 1, 2);
    grid->addWidget(m_pPartner, 4, 0, 1, 4);
    grid->addWidget(m_pFlowLabel, 5, 1);
    grid->addWidget(m_pFlow, 5, 2);
    grid->addWidget(m_pFlowUnit, 5, 3);
    grid->addWidget(m_pValveLabel, 6, 1);
    grid->addWidget(m_pValveText, 6, 2, 1, 2);
    auto* valveButtons = new QHBoxLayout;
    valveButtons->addStretch();
    valveButtons->addWidget(m_pInputKv);
    valveButtons->addWidget(m_pSelect);
    grid->addLayout(valveButtons, 7, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOK);
    buttons->addWidget(m_pCancel);
    grid->addLayout(buttons, 8, 0, 1, 4);
}

void CDlgCreateModuleHM::ConnectControls()
{
    // Qt sends this signal and the spin box's valueChanged for changes made by code too, even for
    // the first addItem into an empty list, hence the m_bSettingUp test in both.
    connect(m_pParentList, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bSettingUp)
            OnSelChangeParent();
    });
    connect(m_pPosition, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_bSettingUp)
            OnPositionChanged(value);
    });
    // The clicked and textEdited signals are not sent for setChecked and setText, so Prepare and
    // ShowValveText run no handler by filling the controls; Prepare therefore calls
    // OnCheckPartnerValve itself.
    connect(m_pPartner, &QCheckBox::clicked, this, &CDlgCreateModuleHM::OnCheckPartnerValve);
    connect(m_pFlow, &QLineEdit::textEdited, this, &CDlgCreateModuleHM::OnChangeDesignFlow);
    connect(m_pSelect, &QPushButton::clicked, this, &CDlgCreateModuleHM::OnSelectValve);
    connect(m_pInputKv, &QPushButton::clicked, this, &CDlgCreateModuleHM::OnInputKv);
    connect(m_pOK, &QPushButton::clicked, this, &CDlgCreateModuleHM::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// After Cancel the members hold whatever the handlers wrote before it, so the caller has to look
// at the result before it uses a getter.
int CDlgCreateModuleHM::Display(const SSetup& setup)
{
    Prepare(setup);
    return exec() == QDialog::Accepted ? 1 : 0;
}

// The order matters: the members come first, then the parent list and the position range, then the
// partner box, then the valve text that may tick it, and last the enabling that depends on the
// box.
void CDlgCreateModuleHM::Prepare(const SSetup& setup)
{
    m_bInitialized = false;
    ApplySetup(setup);
    m_pProject = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    m_bSettingUp = true;
    adjustSize();
    // Placement from the profile (centred on the main window by default, on the owner when
    // off every screen); moves are stored only from here on.
    CDialogExt::OnInitDialog();
    // Cleared again after the base class has placed the window and set at the end, because the
    // window counts as initialised only once its controls are filled.
    m_bInitialized = false;

    setWindowTitle(setup.title);
    const bool moduleMode = m_iMode == CreateModule || m_iMode == EditModule;
    const bool inserting = m_iMode == CreateModule || m_iMode == CreateCircuit;
    m_pPicture->setPixmap(ProgramPicture(moduleMode ? kModulePicture : kValvePicture));
    m_pParentLabel->setText(CmText(inserting ? kIdsInsertIn : kIdsLocatedIn));
    m_pPositionLabel->setText(CmText(inserting ? kIdsAtPosition : kIdsPosition));
    FillParentList();

    // A position or highest position of 0 means that there is no place to show. The spin box still
    // needs a valid range, so its upper end is at least 1; m_iPosition keeps its 0 because the
    // handler is held off.
    const bool noPosition = m_iPosition == 0 || m_iMaxPosition == 0;
    m_pPosition->setVisible(!noPosition);
    m_pPositionLabel->setVisible(!noPosition);
    m_pPosition->setRange(1, std::max(1, m_iMaxPosition));
    m_pPosition->setValue(m_iPosition);

    m_pName->setMaxLength(AppServices().GetMaxModuleNameLength());
    m_pName->setText(m_strName);
    m_pDescription->setPlainText(m_strDescription.left(kMaxDescriptionLength));

    m_pPartner->setText(CmText(m_iMode == CreateModule ? kIdsCreatePartner : kIdsPartner));
    m_pPartner->setVisible(moduleMode);
    // A valve dialog starts ticked with the box hidden; a module starts unticked until
    // ShowValveText finds a valve description.
    m_pPartner->setChecked(!moduleMode);

    m_pFlow->setReadOnly(moduleMode);
    // A flow not set yet (0 or less) shows empty, which OK takes as 0: a "0" shown would be
    // refused at OK for a valve that the user never asked to have a flow.
    m_pFlow->setText(m_iMode == CreateModule || m_dFlow <= 0.0 ? QString() : CmFlowText(m_dFlow));
    if (const CUnitDatabase* units = GetUnitDB())
        m_pFlowUnit->setText(units->GetDefaultUnitName(PHYS_FLOW));
    ShowValveText();

    QString inputText;
    FormatStringById1(inputText, kIdsInputKvCv, KvCvName());
    m_pInputKv->setText(inputText);
    m_pSelect->setText(CmText(kIdsSelect));
    OnCheckPartnerValve();
    // Applying the box at start is no change of the user's: a module opened without partner
    // valve would otherwise have its valves replaced by its caller.
    m_bValveChanged = false;
    m_pOK->setText(CmText(m_iMode == CreateModule ? kIdsInsert : m_iMode == CreateCircuit ? kIdsAdd : kIdsOK));
    m_pCancel->setText(CmText(inserting ? kIdsClose : kIdsCancel));
    m_bSettingUp = false;
    m_bInitialized = true;
}

// Takes the values from setup.module when there is one, else from the single fields of the set-up;
// mode and highest position come from the set-up in both cases. A module whose owner is no hydro
// module gets a null parent, which stands for the network root.
void CDlgCreateModuleHM::ApplySetup(const SSetup& setup)
{
    m_iMode = setup.mode;
    m_iMaxPosition = setup.highestPosition;
    if (const CDS_HydroMod* hm = setup.module) {
        m_strName = hm->GetHMName();
        m_strDescription = hm->GetDescription();
        m_strKordelType = hm->GetKordelType();
        m_strKordelSize = hm->GetKordelSize();
        m_pParent = dynamic_cast<CDS_HydroMod*>(hm->GetOwnerTable());
        m_iPosition = hm->GetPos();
        m_dFlow = hm->GetQ();
        m_strValveID = hm->GetKordelValveIDPtr().ID;
        m_iVDescrType = hm->GetVDescrType();
        m_dKvCv = hm->GetKvCv();
        m_dPresetting = hm->GetPresetting();
    } else {
        m_strName = setup.name;
        m_strDescription.clear();
        m_strKordelType.clear();
        m_strKordelSize.clear();
        m_pParent = setup.parent;
        m_iPosition = setup.position;
        m_dFlow = setup.flow;
        m_strValveID = setup.kordelValveID;
        m_iVDescrType = setup.vDescrType;
        m_dKvCv = setup.kvCv;
        m_dPresetting = setup.presetting;
    }
    m_strValveTable.clear();
}

void CDlgCreateModuleHM::FillParentList()
{
    m_pParentList->clear();
    m_pParentList->setEnabled(true);
    if (m_pProject)
        AddModulesOf(m_pProject->GetTable(QStringLiteral("PIPING_TAB")));
    // Sorting moves whole entries, so a name keeps its module pointer; the root entry is added
    // later and stays last.
    m_pParentList->model()->sort(0);
    if (m_pParent) {
        for (int i = 0; i < m_pParentList->count(); ++i)
            if (m_pParentList->itemText(i).compare(m_pParent->GetHMName(), Qt::CaseInsensitive) == 0) {
                m_pParentList->setCurrentIndex(i);
                break;
            }
    } else {
        // The network root: an entry of its own that carries no module, and no other choice.
        m_pParentList->addItem(CmText(kIdsHydraulicNetwork), QVariant::fromValue<void*>(nullptr));
        m_pParentList->setCurrentIndex(m_pParentList->count() - 1);
        m_pParentList->setEnabled(false);
    }
}

// Walks the tree depth first: a module is listed and then searched as a table itself. A child that
// is no module is skipped together with whatever lies below it.
void CDlgCreateModuleHM::AddModulesOf(CTable* table)
{
    if (!table)
        return;
    const CDataIndex& children = table->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* hm = dynamic_cast<CDS_HydroMod*>(children.At(i));
        if (!hm || !hm->IsaModule())
            continue;
        // Stored as CData* before it becomes void*, because the readers cast the void* back to
        // CData*; with another pointer type the address could be wrong under multiple inheritance.
        m_pParentList->addItem(hm->GetHMName(), QVariant::fromValue<void*>(static_cast<CData*>(hm)));
        AddModulesOf(hm);
    }
}

QString CDlgCreateModuleHM::KvText(double kvSI) const
{
    return KvCvName() + QStringLiteral(" = ") + FormatDouble(ConvertSIToUser(PHYS_VALVCOEFF, kvSI), 3, 0, false);
}

// Ticks the box when one of the three descriptions is complete but does not untick it; Prepare
// sets the starting state. With no complete description the text becomes empty.
void CDlgCreateModuleHM::ShowValveText()
{
    QString text;
    if (m_iVDescrType == CDS_HydroMod::edt_KELDBValve && !m_strValveID.isEmpty()) {
        m_pPartner->setChecked(true);
        // A product the catalogue no longer holds leaves the text empty.
        CDataBase* catalogue = GetCatalogueDatabase();
        if (auto* product = catalogue ? dynamic_cast<CDB_Product*>(catalogue->Get(m_strValveID).MP) : nullptr)
            text = product->GetName();
    } else if (m_iVDescrType == CDS_HydroMod::edt_KvCv && m_dKvCv != 0.0) {
        m_pPartner->setChecked(true);
        text = KvText(m_dKvCv);
    } else if ((m_iVDescrType == CDS_HydroMod::edt_KordelSizeValve || m_iVDescrType == CDS_HydroMod::edt_KordelSizeInchValve)
               && !m_strKordelType.isEmpty() && !m_strKordelSize.isEmpty()) {
        m_pPartner->setChecked(true);
        text = m_strKordelType + u' ' + m_strKordelSize + u'*';
    }
    m_pValveText->setText(text);
}

// Enables or disables the valve controls. Unticking marks the valve as changed, and ticking the
// box again does not take that back, so IsNewKordelValve stays true until the next Prepare.
void CDlgCreateModuleHM::OnCheckPartnerValve()
{
    const bool on = m_pPartner->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_pFlow), static_cast<QWidget*>(m_pFlowLabel), static_cast<QWidget*>(m_pFlowUnit),
                       static_cast<QWidget*>(m_pValveText), static_cast<QWidget*>(m_pValveLabel),
                       static_cast<QWidget*>(m_pSelect), static_cast<QWidget*>(m_pInputKv)})
        w->setEnabled(on);
    if (on)
        return;
    // The product and Kv stay known, so that checking the box again offers them to "Select".
    m_pValveText->clear();
    m_bValveChanged = true;
    m_iVDescrType = CDS_HydroMod::edt_KELDBValve;
    m_dPresetting = 0.0;
}

// The notification comes after m_pParent is set but before the new position, so a listener that
// asks the dialog sees the new parent with the old position.
void CDlgCreateModuleHM::OnSelChangeParent()
{
    auto* selected = static_cast<CData*>(m_pParentList->currentData().value<void*>());
    auto* module = dynamic_cast<CDS_HydroMod*>(selected);
    if (module == m_pParent)
        return;
    m_pParent = module;
    if (m_pNotification)
        m_pNotification->OnParentChanged(this);
    // A new parent takes the module last.
    m_iPosition = m_iMaxPosition = (module ? module->CountChildren(false, false) : 0) + 1;
    // With 3 counted children the position and the upper limit are now 4. The handler is held off,
    // as the range change alone may already send valueChanged.
    m_bSettingUp = true;
    m_pPosition->setRange(1, m_iMaxPosition);
    m_pPosition->setValue(m_iPosition);
    m_bSettingUp = false;
    UpdateAutoName();
}

void CDlgCreateModuleHM::OnPositionChanged(int position)
{
    m_iPosition = std::clamp(position, m_pPosition->minimum(), m_pPosition->maximum());
    UpdateAutoName();
}

// A name without a leading '*' stays as it is. Under a parent the name is the parent's name plus
// the position: position 2 gives "*A.2" under "A" and also under "*A", since a second star is not
// added.
void CDlgCreateModuleHM::UpdateAutoName()
{
    QString name = m_pName->text();
    if (!name.startsWith(u'*'))
        return;
    if (!m_pParent) {
        name = QStringLiteral("*");
        if (m_pProject)
            m_pProject->GetHMNamePrefix(name, nullptr, m_iPosition - 1);
    } else {
        const QString parentName = m_pParent->GetHMName();
        name = (parentName.startsWith(u'*') ? QString() : QStringLiteral("*")) + parentName + u'.' + QString::number(m_iPosition);
    }
    // The name edit got the same limit in Prepare. A longer name is replaced by a fixed text with
    // a star, which goes through MakeUniqueHMName for "PIPING_TAB".
    if (name.size() > AppServices().GetMaxModuleNameLength()) {
        name = u'*' + CmText(kIdsNamed);
        if (m_pProject)
            m_pProject->MakeUniqueHMName(m_pProject->GetTable(QStringLiteral("PIPING_TAB")), name);
    }
    m_pName->setText(name);
}

void CDlgCreateModuleHM::RefuseFlow()
{
    AppServices().MessageBoxById(kIdsInvalidFlow);
    m_pFlow->selectAll();
    m_pFlow->setFocus();
}

// Follows each edit of the flow. An empty edit keeps the last flow until ValidateDesignFlow sets 0
// at OK, and an unfinished number is left alone so that no message interrupts the typing.
void CDlgCreateModuleHM::OnChangeDesignFlow()
{
    const QString text = m_pFlow->text();
    double value = 0.0;
    switch (ReadDoubleText(text, value)) {
    case PARSE_EMPTY:
        return;
    case PARSE_INVALID:
        if (!IsPartialNumberEntry(text))
            RefuseFlow();
        return;
    default:
        if (value < 0.0)
            RefuseFlow();
        else
            m_dFlow = ConvertUserToSI(PHYS_FLOW, value);
    }
}

// An empty edit passes as 0 in both modes, and a negative number is refused in both. An entry of 0
// is refused only with refuseZero. Without refuseZero a valid number is accepted but the flow held
// becomes 0, so an entry of 2 gives 2 converted to SI for a valve and 0 for a module.
bool CDlgCreateModuleHM::ValidateDesignFlow(bool refuseZero)
{
    double value = 0.0;
    switch (ReadDoubleText(m_pFlow->text(), value)) {
    case PARSE_EMPTY:
        m_dFlow = 0.0;
        return true;
    case PARSE_INVALID:
        RefuseFlow();
        return false;
    default:
        if (refuseZero && value <= 0.0) {
            RefuseFlow();
            return false;
        }
        if (value < 0.0) {
            RefuseFlow();
            return false;
        }
        m_dFlow = refuseZero ? ConvertUserToSI(PHYS_FLOW, value) : 0.0;
        return true;
    }
}

// A valve known by type and size is looked up by these two; any other starts from the product ID,
// which is empty after a Kv input. A cancelled choice changes nothing.
void CDlgCreateModuleHM::OnSelectValve()
{
    CDlgHMDirSel choice(this);
    const QString before = m_strValveID;
    const int answer = m_iVDescrType == CDS_HydroMod::edt_KordelSizeValve || m_iVDescrType == CDS_HydroMod::edt_KordelSizeInchValve
                           ? choice.DisplayForKordelValve(m_strKordelType, m_strKordelSize, m_dPresetting)
                           : choice.Display(m_strValveID, m_dPresetting);
    if (answer != 1)
        return;
    m_strValveID = choice.GetSelectedID();
    m_strValveTable = QStringLiteral("REGVALV_TAB");
    m_dPresetting = choice.GetPresetting();
    m_iVDescrType = CDS_HydroMod::edt_KELDBValve;
    m_dKvCv = 0.0;
    // The flag follows the product: the same product with another presetting leaves it as it was.
    if (m_strValveID != before)
        m_bValveChanged = true;
    ShowValveText();
}

// Hands in the flow, with a negative one given as 0. Cancel or a Kv of 0 or less keeps the former
// valve; otherwise the product and presetting go, since one description counts at a time.
void CDlgCreateModuleHM::OnInputKv()
{
    // The tool's Kv input changes its variable while the user types: it gets a copy.
    CDlgExtKvCvInput input(this);
    double kv = m_dKvCv;
    if (input.Display(&kv, m_dFlow > 0.0 ? m_dFlow : 0.0) != QDialog::Accepted || kv <= 0.0)
        return;
    m_dKvCv = kv;
    m_iVDescrType = CDS_HydroMod::edt_KvCv;
    m_strValveID.clear();
    m_strValveTable.clear();
    m_dPresetting = 0.0;
    m_bValveChanged = true;
    m_pValveText->setText(KvText(m_dKvCv));
}

void CDlgCreateModuleHM::OnOK()
{
    m_strName = m_pName->text();
    // A plain text edit has no length limit of its own, so the cut to 64 units is made here again.
    m_strDescription = m_pDescription->toPlainText().left(kMaxDescriptionLength);
    auto* selected = dynamic_cast<CDS_HydroMod*>(static_cast<CData*>(m_pParentList->currentData().value<void*>()));
    if (selected != m_pParent) {
        m_pParent = selected;
        accept();
        return;
    }
    const bool valveMode = m_iMode == CreateCircuit || m_iMode == EditCircuit;
    if (!ValidateDesignFlow(valveMode))
        return;
    accept();
}

void CDlgCreateModuleHM::resizeEvent(QResizeEvent* e)
{
    // Only the position is remembered: the dialog keeps the size it is built with.
    QDialog::resizeEvent(e);
}
