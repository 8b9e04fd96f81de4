/*
 * Adds the norm, safety temperature limiter and water hardness rows to the common heating panel
 * and carries their values between the edits, the user input and the project's parameters. The
 * panel holds lists of heat generators, consumers and pipes, from which it estimates water content
 * and installed power; an estimate other than zero locks its edit, zero leaves it to the user.
 * OnNewDocument starts from empty lists and defaults, while LoadFromInputUser restores a stored
 * input, lists included. Both set the locks again, as does ApplySystemVolume after the lists were
 * edited.
 */
#include "pressure/ui/dlgindselpmheating.h"

#include "catalogue/values.h"
#include "core/numformat.h"
#include "core/table.h"
#include "core/units.h"
#include "platform/ui/picturelib.h"
#include "pressure/select/selectpmlist.h"
#include "pressure/ui/dlgindselpmsysvolheating.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/extcombobox.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

constexpr int kIdsHeatNormLabel = 24028;        // "Norm:"
constexpr int kIdsHeatLimiterLabel = 24033; // "Safety temp. limiter [TAZ]:"
constexpr int kIdsHeatHardnessLabel = 24582;    // "Water hardness:"
// The hardness is listed after every field of the base.
constexpr int kHeatKeyWaterHardness = CDlgIndSelPMPanelBase::eKeyMaxHeight + 1;
// The water-content button: lists editable, lists giving the value.
constexpr int kPictureHeatLists = 2107;
constexpr int kPictureHeatListsUsed = 2108;

// The ID GetNormID gives while the combo has no current entry.
const QString kHeatNormNone = QStringLiteral("PM_NONE");

} // namespace

CDlgIndSelPMHeating::CDlgIndSelPMHeating(QWidget* parent) : CDlgIndSelPMPanelHeatBase(kTemplateId, 3, parent) {}

CDlgIndSelPMHeating::~CDlgIndSelPMHeating() = default;

// Takes three rows from firstRow on: norm, limiter, hardness.
void CDlgIndSelPMHeating::AddPanelRows(int firstRow)
{
    AddLabel(IDC_STATICNORM, QRect(kLabelLeft, RowTop(firstRow), kLabelWidth, kEditHeight));
    m_pComboNorm = new CExtComboBox(this);
    SetDlgCtrlID(m_pComboNorm, IDC_COMBONORM);
    // The norm has no unit, so the combo also covers the unit column.
    m_pComboNorm->setGeometry(kEditLeft, RowTop(firstRow), kEditWidth + kUnitWidth, kEditHeight);
    // Qt emits activated only for a choice by the user, even when the same entry is picked again;
    // filling the combo or setting its index from code does not emit it.
    connect(m_pComboNorm, &QComboBox::activated, this, [this] { OnNormChange(); });
    AddLimiterRow(firstRow + 1);
    // Checked as every other field: a text that is no number or lies outside the range is marked.
    m_pEditHardness = AddEditRow(RowTop(firstRow + 2), IDC_STATICWATERHARDNESS, IDC_EDITWATERHARDNESS,
                                 IDC_UNITWATERHARDNESS, kHeatKeyWaterHardness);
}

bool CDlgIndSelPMHeating::OnInitDialog()
{
    CDlgIndSelPMPanelHeatBase::OnInitDialog();
    SetDlgItemTextById(IDC_STATICNORM, kIdsHeatNormLabel);
    SetDlgItemTextById(IDC_STATICSAFETYTEMPLIMITER, kIdsHeatLimiterLabel);
    SetDlgItemTextById(IDC_STATICWATERHARDNESS, kIdsHeatHardnessLabel);
    if (QPushButton* button = GetButtonWaterContent())
        connect(button, &QPushButton::clicked, this, [this] { OnWaterContentButton(); });
    SetUnitsAndLimits();
    return true;
}

// Runs when the dialog is set up and again for each new document, so that the label and the edit
// follow the units in force. Without a unit database the label keeps its text.
void CDlgIndSelPMHeating::SetUnitsAndLimits()
{
    CDlgIndSelPMPanelHeatBase::SetUnitsAndLimits();
    if (const CUnitDatabase* units = GetUnitDB())
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_UNITWATERHARDNESS)))
            label->setText(units->GetDefaultUnitName(PHYS_WATERHARDNESS));
    SetQuantity(m_pEditHardness, PHYS_WATERHARDNESS, EPMInput::eHardness);
}

// ---- Norm ----------------------------------------------------------------------------------

void CDlgIndSelPMHeating::FillNormCombo(const QString& normID)
{
    // Rebuilds the list from the catalogue, so the wanted norm has to be selected anew by its ID;
    // without the table the combo stays empty.
    m_pComboNorm->clear();
    struct SNorm {
        int order;
        QString text;
        QString ID;
    };
    // The walk over the table ends at the first entry with an empty ID.
    std::vector<SNorm> norms;
    if (CTable* table = PMCatalogueTable(QStringLiteral("PRESSMAINTNORM_TAB")))
        for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext())
            if (auto* entry = dynamic_cast<CDB_StringID*>(p->MP)) {
                int order = 0;
                // Entries without an integer key are not norms to offer.
                if (entry->GetIDAsInt(0, order))
                    norms.push_back({order, entry->GetString(), entry->GetID()});
            }
    // Sorted by the integer key, with equal keys left in table order: keys 20, 10, 20 become 10,
    // the first 20, the second 20.
    std::stable_sort(norms.begin(), norms.end(), [](const SNorm& a, const SNorm& b) { return a.order < b.order; });
    for (const SNorm& norm : norms)
        m_pComboNorm->addItem(norm.text, norm.ID);
    // An unknown ID selects the first norm. In an empty combo the index stays at -1, and GetNormID
    // then gives PM_NONE.
    const int at = m_pComboNorm->findData(normID);
    m_pComboNorm->setCurrentIndex(at < 0 ? 0 : at);
}

QString CDlgIndSelPMHeating::GetNormID() const
{
    if (!m_pComboNorm || m_pComboNorm->currentIndex() < 0)
        return kHeatNormNone;
    return m_pComboNorm->currentData().toString();
}

// An unknown ID leaves the present choice as it is, unlike FillNormCombo, which falls back to the
// first norm.
void CDlgIndSelPMHeating::SetNormID(const QString& normID)
{
    if (const int at = m_pComboNorm->findData(normID); at >= 0)
        m_pComboNorm->setCurrentIndex(at);
}

void CDlgIndSelPMHeating::OnNormChange()
{
    // Only a user's choice invalidates the results; a refill does not.
    if (!m_pCallbacks || !m_pComboNorm->hasFocus())
        return;
    // The temperatures are checked again without collecting problems; collecting is left to
    // VerifyInputs.
    CheckPanelTemperatures(false);
    m_pCallbacks->ClearResults();
    m_pCallbacks->EnableSelectButton(false);
}

void CDlgIndSelPMHeating::SaveSelectionParameters()
{
    CDlgIndSelPMPanelHeatBase::SaveSelectionParameters();
    if (!m_pProjectDB)
        return;
    // At most 23 characters of the ID are kept, so norm IDs must fit within that for OnNewDocument
    // to find the saved norm again.
    if (auto* parameters = dynamic_cast<CDS_IndSelParameter*>(m_pProjectDB->Get(QStringLiteral("PARAM_INDSEL")).MP))
        parameters->m_PMNorm = GetNormID().left(23);
}

// ---- Input ---------------------------------------------------------------------------------

bool CDlgIndSelPMHeating::FillInputUser(CPMInputUser* input)
{
    // If the base's part fails, none of the heating values are written to the input.
    if (!CDlgIndSelPMPanelHeatBase::FillInputUser(input))
        return false;
    input->SetNormID(GetNormID());
    input->SetSafetyTempLimiter(EditValue(GetEditSafetyTempLimiter()));
    input->SetHeatGeneratorList(&m_HeatGeneratorList);
    input->SetConsumersList(&m_ConsumersList);
    input->SetPipeList(&m_PipeList);
    // Without water make-up the hardness has no use, and the input keeps the value it had.
    if (input->GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE"))
        input->SetWaterHardness(EditValue(m_pEditHardness));
    return true;
}

bool CDlgIndSelPMHeating::LoadFromInputUser(CPMInputUser* input)
{
    // The base's part has to come first, because the volume estimate further down reads the supply
    // and return edits.
    if (!CDlgIndSelPMPanelHeatBase::LoadFromInputUser(input))
        return false;
    FillNormCombo(input->GetNormID());
    SetEditValue(GetEditSafetyTempLimiter(), input->GetSafetyTempLimiter());
    m_HeatGeneratorList.CopyFrom(input->GetHeatGeneratorList());
    m_ConsumersList.CopyFrom(input->GetConsumersList());
    m_PipeList.CopyFrom(input->GetPipeList());
    // The edits the loaded lists supply are theirs again.
    const double volume = m_ConsumersList.GetTotalContent(EditValue(GetEditSupplyTemp()), EditValue(GetEditReturnTemp()))
                          + m_HeatGeneratorList.GetTotalContent() + m_PipeList.GetTotalVolume();
    // Only the locks are set here: the estimates are not written into the edits, as
    // ApplySystemVolume would do, so a loaded input keeps its own figures.
    EnableContentAndPowerEdits(volume == 0, m_HeatGeneratorList.GetTotalPower() == 0);
    if (input->GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE"))
        SetEditValue(m_pEditHardness, input->GetWaterHardness());
    return true;
}

bool CDlgIndSelPMHeating::VerifyInputs(CPMInputUser* input)
{
    if (!input)
        return false;
    // The steps fix the order of the problems: the panel's temperatures, then the input's own
    // checks, then the base's part, whose result is returned.
    ResetVerification();
    CheckPanelTemperatures(true);
    input->CheckInputs(m_vecProblems);
    return CDlgIndSelPMPanelHeatBase::VerifyInputs(input);
}

// ---- Defaults and notifications ------------------------------------------------------------

void CDlgIndSelPMHeating::ResetToDefaults()
{
    // The base's defaults are set in any case; the heating ones need both the technical parameters
    // and the project's fluid.
    CDlgIndSelPMPanelHeatBase::ResetToDefaults();
    const CWaterChar* wc = GetProjectWC();
    if (!m_pTechParams || !wc)
        return;
    ResetHeatTemperatures(*wc, CDS_TechnicalParameter::ePMHeatingMinT);
    SetEditValue(m_pEditHardness, m_pTechParams->GetValue(CDS_TechnicalParameter::eWaterHardness));
}

// An index of -1 removes all entries.
void CDlgIndSelPMHeating::ClearLists()
{
    m_HeatGeneratorList.RemoveAt(-1);
    m_ConsumersList.RemoveAt(-1);
    // This volume is held apart from the entries and needs its own reset.
    m_ConsumersList.SetOtherVolume(0);
    m_PipeList.RemoveAt(-1);
}

qint64 CDlgIndSelPMHeating::OnNewDocument()
{
    if (CDlgIndSelPMPanelHeatBase::OnNewDocument() == -1)
        return -1;
    auto* parameters = m_pProjectDB
                           ? dynamic_cast<CDS_IndSelParameter*>(m_pProjectDB->Get(QStringLiteral("PARAM_INDSEL")).MP)
                           : nullptr;
    // Returning here leaves the lists, the locks and the norm as they were.
    if (!parameters)
        return -1;
    ClearLists();
    // Empty lists give no estimate, so both edits belong to the user again.
    EnableContentAndPowerEdits(true, true);
    // The norm SaveSelectionParameters stored in the project; the combo has to be filled before it
    // can be selected.
    FillNormCombo(parameters->m_PMNorm);
    SetUnitsAndLimits();
    ResetToDefaults();
    return 0;
}

// Only the consumers' content depends on the temperatures. With 50 from generators, 200 from
// consumers and 30 from pipes the edit gets 280; with no consumer content nothing is written, even
// though generators and pipes add up to 80.
void CDlgIndSelPMHeating::OnFluidTemperatures(double supply, double ret)
{
    // Typed-in water contents stay unless the consumers give an estimate at the new temperatures.
    if (const double consumers = m_ConsumersList.GetTotalContent(supply, ret); consumers != 0)
        SetEditValue(GetEditWaterContent(),
                     m_HeatGeneratorList.GetTotalContent() + consumers + m_PipeList.GetTotalVolume());
}

// Each edit is locked separately, but the icon is shared: a single value taken from the lists is
// enough to switch it to the other picture.
void CDlgIndSelPMHeating::EnableContentAndPowerEdits(bool contentEditable, bool powerEditable)
{
    for (auto [edit, editable] : {std::pair{GetEditWaterContent(), contentEditable},
                                  std::pair{GetEditInstalledPower(), powerEditable}}) {
        edit->setReadOnly(!editable);
        edit->setEnabled(editable);
    }
    ShowWaterContentIcon(contentEditable && powerEditable);
}

// ---- System volume -------------------------------------------------------------------------

void CDlgIndSelPMHeating::ApplySystemVolume()
{
    const double volume = m_ConsumersList.GetTotalContent(EditValue(GetEditSupplyTemp()), EditValue(GetEditReturnTemp()))
                          + m_HeatGeneratorList.GetTotalContent() + m_PipeList.GetTotalVolume();
    // A zero estimate means the lists say nothing about the volume, so the typed value stays; the
    // power below follows the same rule.
    if (volume != 0)
        SetEditValue(GetEditWaterContent(), volume);
    const double power = m_HeatGeneratorList.GetTotalPower();
    if (power != 0)
        SetEditValue(GetEditInstalledPower(), power);
    // A volume of 280 with a power of 0 locks the water content and leaves the power editable.
    EnableContentAndPowerEdits(volume == 0, power == 0);
}

void CDlgIndSelPMHeating::OnWaterContentButton()
{
    // The dialog works with pointers to the panel's own lists and takes the temperatures as they
    // stand in the edits at this moment.
    CDlgIndSelPMSysVolHeating dlg(&m_HeatGeneratorList, &m_ConsumersList, &m_PipeList, EditValue(GetEditSupplyTemp()),
                                  EditValue(GetEditReturnTemp()), this);
    // Emitted before exec, which returns only once the dialog has closed.
    emit SystemVolumeDialogOpening();
    if (dlg.exec() == QDialog::Accepted)
        ApplySystemVolume();
}

void CDlgIndSelPMHeating::ShowWaterContentIcon(bool listsEditable)
{
    const QPixmap picture = ProgramPicture(listsEditable ? kPictureHeatLists : kPictureHeatListsUsed);
    // The text is removed only when there is a picture to replace it, so a missing picture leaves
    // the button as it was.
    if (QPushButton* button = GetButtonWaterContent(); button && !picture.isNull()) {
        button->setText(QString());
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(18, 18));
    }
}
