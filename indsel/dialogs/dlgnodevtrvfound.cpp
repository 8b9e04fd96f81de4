#include "indsel/dialogs/dlgnodevtrvfound.h"

#include "catalogue/product.h"
#include "core/sortedlist.h"
#include "platform/ui/winmessage.h"
#include "selection/selecttrvlist.h"
#include "ui/extcombobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Value 0 family, 1 connection, 2 version of a product.
const CData* TrvNoDevValue(const CDB_KelProduct* product, int value)
{
    switch (value) {
    case 0:
        return product->GetFamilyIDPtr().MP;
    case 1:
        return product->GetConnectIDPtr().MP;
    default:
        return product->GetVersionIDPtr().MP;
    }
}

} // namespace

CDlgNoDevTrvFound::CDlgNoDevTrvFound(QWidget* parent)
    : CDlgNoDevBase(parent), m_pFamily(new CExtComboBox(this)), m_pConnect(new CExtComboBox(this)),
      m_pVersion(new CExtComboBox(this))
{
    setWindowTitle(Text(23452));
    const std::pair<CExtComboBox*, int> combos[] = {
        {m_pFamily, IDC_COMBOFAMILY}, {m_pConnect, IDC_COMBOCONNECT}, {m_pVersion, IDC_COMBOVERSION}};
    const int labels[3][2] = {{1454, 23455}, {1341, 23456}, {1310, 23457}};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        SetDlgCtrlID(combos[i].first, combos[i].second);
        combos[i].first->setMinimumWidth(220);
        grid->addWidget(AddLabel(labels[i][0], labels[i][1]), i, 0);
        grid->addWidget(combos[i].first, i, 1);
    }
    grid->setColumnStretch(1, 1);
    connect(m_pFamily, &QComboBox::activated, this, [this] { OnCbnSelChangeFamily(); });
    connect(m_pConnect, &QComboBox::activated, this, [this] { OnCbnSelChangeConnect(); });
    QLabel* first = AddLabel(1394, 23453);
    QLabel* second = AddLabel(1396, 23454);
    second->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(GetpButtonOK());
    buttons->addWidget(GetpButtonCancel());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    GetpButtonOK()->setFocus();
}

CDlgNoDevTrvFound::~CDlgNoDevTrvFound() = default;

void CDlgNoDevTrvFound::Init(CSelectTrvList* list, QString* familyID, QString* connectID, QString* versionID)
{
    m_pList = list;
    m_pFamilyID = familyID;
    m_pConnectID = connectID;
    m_pVersionID = versionID;
    FillFamilyCombo();
}

void CDlgNoDevTrvFound::Refill(CExtComboBox* combo, int value, int allTextId)
{
    combo->clear();
    CSortedList entries;
    CExtComboBox* above[] = {m_pFamily, m_pConnect};
    if (m_pList) {
        for (const auto& [key, suggestion] : m_pList->GetSelected()) {
            auto* product = dynamic_cast<CDB_KelProduct*>(suggestion ? suggestion->GetIDPtr().MP : nullptr);
            if (!product)
                continue;
            bool fits = true;
            for (int i = 0; i < value && fits; ++i) {
                const void* chosen = above[i]->currentData().value<void*>();
                fits = !chosen || TrvNoDevValue(product, i) == chosen;
            }
            const CData* entry = TrvNoDevValue(product, value);
            if (fits && entry)
                entries.Add(NoDevValueText(entry), NoDevValueKey(entry), const_cast<CData*>(entry), false);
        }
    }
    combo->FillInCombo(entries, QString(), allTextId);
}

void CDlgNoDevTrvFound::FillFamilyCombo()
{
    // The family list's all-values entry has always read "** All types **".
    Refill(m_pFamily, 0, 22283);
    OnCbnSelChangeFamily();
}

void CDlgNoDevTrvFound::OnCbnSelChangeFamily()
{
    Refill(m_pConnect, 1, 21464);
    OnCbnSelChangeConnect();
}

void CDlgNoDevTrvFound::OnCbnSelChangeConnect() { Refill(m_pVersion, 2, 21465); }

void CDlgNoDevTrvFound::TakeResults()
{
    const std::pair<CExtComboBox*, QString*> outs[] = {
        {m_pFamily, m_pFamilyID}, {m_pConnect, m_pConnectID}, {m_pVersion, m_pVersionID}};
    for (auto [combo, out] : outs) {
        if (!out)
            continue;
        const auto* chosen = static_cast<const CData*>(combo->currentData().value<void*>());
        *out = chosen ? chosen->GetID() : QString();
    }
}
