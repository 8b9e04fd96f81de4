/*
 * Narrows a list of candidate control valves through seven dependent lists, from type down to PN.
 * Each list is filled from the valves that pass the choices in all lists above it: Matching
 * collects them, a Fill method reduces them to distinct entries, and Show puts those into the
 * combo. SetParams must run before the dialog is used, as it supplies the candidates and the
 * caller's strings. A user's choice refills every list below, and TakeResults writes the displayed
 * texts back. The layout and filling are done here, not with the base class's BuildLists and
 * RefillList.
 */
#include "indsel/dialogs/dlgnodevctrlfound.h"

#include "catalogue/controlprops.h"
#include "catalogue/controlvalve.h"
#include "catalogue/values.h"
#include "core/sortedlist.h"
#include "core/textdb.h"
#include "platform/ui/winmessage.h"
#include "ui/extcombobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// This table and the two below are indexed by list number, like m_pCombo and m_pText, so a new
// list must go into the same place in each of them.
constexpr int kCtrlComboIds[CDlgNoDevCtrlFound::kListCount] = {
    CDlgNoDevCtrlFound::IDC_COMBOTYPE,    CDlgNoDevCtrlFound::IDC_COMBOCTRLTYPE, CDlgNoDevCtrlFound::IDC_COMBOFAMILY,
    CDlgNoDevCtrlFound::IDC_COMBOMATERIAL, CDlgNoDevCtrlFound::IDC_COMBOCONNECT, CDlgNoDevCtrlFound::IDC_COMBOVERSION,
    CDlgNoDevCtrlFound::IDC_COMBOPN};
// Label control id and text of each list.
constexpr int kCtrlLabels[CDlgNoDevCtrlFound::kListCount][2] = {
    {1453, 23495}, {1681, 23496}, {1454, 23035}, {1344, 23036}, {1341, 23037}, {1310, 23038}, {1398, 23039}};
// All-values texts of Family, Material, Connection, Version, PN (0: the list has none).
constexpr int kCtrlAllTexts[CDlgNoDevCtrlFound::kListCount] = {0, 0, 22780, 22781, 21464, 21465, 21466};

// The catalogue value of a valve for the Type, Family, Material, Connection and Version lists.
IDPTR CtrlValueOf(const CDB_ControlValve* valve, int list)
{
    // The default branch stands for Version. Ctrl Type and PN have no single catalogue value here
    // and must be handled by the caller.
    switch (list) {
    case CDlgNoDevCtrlFound::eType:
        return valve->GetTypeIDPtr();
    case CDlgNoDevCtrlFound::eFamily:
        return valve->GetFamilyIDPtr();
    case CDlgNoDevCtrlFound::eMaterial:
        return valve->GetBodyMaterialIDPtr();
    case CDlgNoDevCtrlFound::eConnect:
        return valve->GetConnectIDPtr();
    default:
        return valve->GetVersionIDPtr();
    }
}

// Ctrl Type rank of a control-type code: proportional (and anything else) first, three-point,
// on-off last.
int CtrlTypeRank(int code)
{
    // The rank is both the sort key and the test for duplicates in FillCtrlType, so that list has
    // at most three entries.
    if (code == eCtrlType3Point)
        return 1;
    return code == eCtrlTypeOnOff ? 2 : 0;
}

const CData* CtrlChosenObject(const CExtComboBox* combo)
{
    // Null for an all-values entry and also for an empty combo. Not for the Ctrl Type list, whose
    // item data is an integer code.
    return static_cast<const CData*>(combo->currentData().value<void*>());
}
} // namespace

CDlgNoDevCtrlFound::CDlgNoDevCtrlFound(QWidget* parent) : CDlgNoDevBase(parent)
{
    setWindowTitle(Text(21798));
    auto* grid = new QGridLayout;
    for (int i = 0; i < kListCount; ++i) {
        m_pCombo[i] = new CExtComboBox(this);
        SetDlgCtrlID(m_pCombo[i], kCtrlComboIds[i]);
        m_pCombo[i]->setMinimumWidth(240);
        grid->addWidget(AddLabel(kCtrlLabels[i][0], kCtrlLabels[i][1]), i, 0);
        grid->addWidget(m_pCombo[i], i, 1);
        // activated is emitted only for a choice by the user, so the setCurrentIndex calls made
        // while refilling do not start another cascade.
        connect(m_pCombo[i], &QComboBox::activated, this, [this, i] { OnCbnSelChange(i); });
    }
    grid->setColumnStretch(1, 1);
    m_pFirstLine = AddLabel(1394, 21799);
    m_pSecondLine = AddLabel(1396, 23032);
    m_pFirstLine->setWordWrap(true);
    m_pSecondLine->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GetpButtonOK());
    buttons->addWidget(GetpButtonCancel());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFirstLine);
    layout->addWidget(m_pSecondLine);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    GetpButtonOK()->setFocus();
}

CDlgNoDevCtrlFound::~CDlgNoDevCtrlFound() = default;

void CDlgNoDevCtrlFound::SetParams(CSortedList* list, int kind, QString* type, QString* ctrlType, QString* family,
                                   QString* material, QString* connect, QString* version, QString* PN, bool onOff)
{
    m_pList = list;
    m_iKind = kind;
    m_bOnOff = onOff;
    QString* texts[kListCount] = {type, ctrlType, family, material, connect, version, PN};
    for (int i = 0; i < kListCount; ++i)
        m_pText[i] = texts[i];
    m_pFirstLine->setText(Text(onOff ? 23016 : 21799));
    m_pSecondLine->setText(Text(onOff ? 23017 : 23032));
    // The first list depends on no other, so it can be filled before any choice is restored.
    FillValues(eType);
    // Each list opens on the caller's own text as far as the candidates have it.
    for (int i = 0; i < kListCount; ++i) {
        // Selecting comes before filling the next list, which is filtered by this choice. Filling
        // all the lists first would base the lower ones on the first entries instead of the
        // caller's texts. A null string is treated like an empty one.
        SelectText(i, m_pText[i] ? *m_pText[i] : QString());
        if (i + 1 < kListCount)
            Refill(i + 1);
    }
}

bool CDlgNoDevCtrlFound::Matches(const CDB_ControlValve* valve, int list) const
{
    const CExtComboBox* combo = m_pCombo[list];
    // An empty Ctrl Type list restricts nothing; otherwise the valve's code must equal the one
    // stored with the entry.
    if (list == eCtrlType)
        return combo->currentIndex() < 0 || valve->GetCtrlProp()->GetCtrlType() == combo->currentData().toInt();
    const CData* chosen = CtrlChosenObject(combo);
    // In the Type list an entry with an empty ID also lets every valve through. Values are
    // compared by ID, not by object address as in the base class's RefillList.
    if (list == eType)
        return !chosen || chosen->GetID().isEmpty() || CtrlValueOf(valve, list).ID == chosen->GetID();
    return !chosen || CtrlValueOf(valve, list).ID == chosen->GetID();
}

std::vector<CDB_ControlValve*> CDlgNoDevCtrlFound::Matching(int below) const
{
    std::vector<CDB_ControlValve*> valves;
    if (!m_pList)
        return valves;
    m_pList->ForEach([&](const QString&, double, void* data) {
        // The candidates must have been stored as CData pointers, since the void pointer is cast
        // back to that class before the check for a control valve.
        auto* valve = dynamic_cast<CDB_ControlValve*>(static_cast<CData*>(data));
        // Dropping valves without control properties here lets Matches and FillCtrlType use
        // GetCtrlProp without a test.
        if (!valve || !valve->GetCtrlProp())
            return;
        // A below of 0 applies no filter. The return leaves only the lambda, so the walk goes on
        // with the next candidate.
        for (int i = 0; i < below; ++i)
            if (!Matches(valve, i))
                return;
        valves.push_back(valve);
    });
    return valves;
}

void CDlgNoDevCtrlFound::Show(int list, const std::vector<Entry>& entries, int allTextId)
{
    CExtComboBox* combo = m_pCombo[list];
    combo->clear();
    // A single value needs no all-values entry. Two values give three items and an enabled combo,
    // one value gives one selected item in a disabled combo, and no value leaves index -1.
    if (allTextId && entries.size() >= 2)
        combo->addItem(Text(allTextId), QVariant::fromValue<void*>(nullptr));
    for (const Entry& e : entries)
        combo->addItem(e.text, e.data);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    combo->setEnabled(entries.size() > 1);
}

void CDlgNoDevCtrlFound::FillValues(int list)
{
    std::vector<Entry> entries;
    for (const CDB_ControlValve* valve : Matching(list)) {
        const auto* value = dynamic_cast<const CDB_StringID*>(CtrlValueOf(valve, list).MP);
        if (!value)
            continue;
        const QString text = value->GetString();
        // Values whose texts differ only in letter case share one entry, which keeps the sort
        // number and object of the first valve met.
        const bool known = std::any_of(entries.begin(), entries.end(), [&text](const Entry& e) {
            return QString::compare(e.text, text, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            entries.push_back({text, double(LeadingInt(value->GetID1())),
                               QVariant::fromValue<void*>(const_cast<CDB_StringID*>(value))});
    }
    // Ascending sort number; among equal numbers the entry added later first.
    std::reverse(entries.begin(), entries.end());
    // The sort must be stable to keep the reversed order among equal keys: A = 10, B = 5, C = 10
    // are reversed to C, B, A and end as B, C, A.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    Show(list, entries, kCtrlAllTexts[list]);
}

void CDlgNoDevCtrlFound::FillCtrlType()
{
    std::vector<Entry> entries;
    for (const CDB_ControlValve* valve : Matching(eCtrlType)) {
        const int code = valve->GetCtrlProp()->GetCtrlType();
        const int rank = CtrlTypeRank(code);
        if (std::none_of(entries.begin(), entries.end(), [rank](const Entry& e) { return e.key == rank; }))
            entries.push_back({CDB_ControlProperties::GetCtrlTypeStr(code, true), double(rank), QVariant(code)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // The 0 means no all-values entry, so this list restricts the lists below it whenever it has
    // an entry.
    Show(eCtrlType, entries, 0);
}

void CDlgNoDevCtrlFound::FillPN()
{
    CSortedList byKey;
    for (const CDB_ControlValve* valve : Matching(ePN)) {
        // A valve can contribute several PN entries, so the lists of all matching valves are
        // merged, each text once with the key and data first met.
        CSortedList range;
        valve->GetPNList(&range);
        range.ForEach([&byKey](const QString& text, double key, void* data) {
            if (!byKey.FindText(text))
                byKey.Add(text, key, data);
        });
    }
    CSortedList byText;
    // The PN entries appear in text order, not by their original keys. Texts compare character by
    // character, so "16" would stand before "6".
    SortEntriesByText(byKey, byText);
    std::vector<Entry> entries;
    byText.ForEach([&entries](const QString& text, double key, void* data) {
        entries.push_back({text, key, QVariant::fromValue(data)});
    });
    Show(ePN, entries, kCtrlAllTexts[ePN]);
}

void CDlgNoDevCtrlFound::Refill(int list)
{
    if (list == eCtrlType)
        FillCtrlType();
    else if (list == ePN)
        FillPN();
    else
        FillValues(list);
}

void CDlgNoDevCtrlFound::OnCbnSelChange(int list)
{
    // Goes upwards in index because each refill reads the choices above it. A choice in list 4
    // refills 5 and 6, which both return to their first entry; a choice in the last list refills
    // nothing.
    for (int i = list + 1; i < kListCount; ++i)
        Refill(i);
}

void CDlgNoDevCtrlFound::SelectText(int list, const QString& text)
{
    CExtComboBox* combo = m_pCombo[list];
    // MatchFixedString ignores letter case. An empty or unknown text selects the first entry,
    // which is the all-values entry where the list has one.
    const int found = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchFixedString);
    if (combo->count() > 0)
        combo->setCurrentIndex(found >= 0 ? found : 0);
}

void CDlgNoDevCtrlFound::TakeResults()
{
    for (int i = 0; i < kListCount; ++i) {
        if (!m_pText[i])
            continue;
        // Show adds an all-values entry only to two or more values, so a Version or PN combo with
        // one item holds a real value, and with more items index 0 is the all-values entry. The
        // other lists return whatever text they display.
        const CExtComboBox* combo = m_pCombo[i];
        // The all-values entry of Version and PN means no restriction: an empty text.
        const bool allValues = (i == eVersion || i == ePN) && combo->count() >= 2 && combo->currentIndex() == 0;
        *m_pText[i] = allValues ? QString() : combo->currentText();
    }
}
