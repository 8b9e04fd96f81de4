#include "indsel/dialogs/dlgnodevseparatorfound.h"

#include "catalogue/product.h"
#include "core/sortedlist.h"
#include "platform/ui/winmessage.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Level 0 type, 1 family, 2 connection, 3 version of a product.
const CData* SepNoDevValue(const CDB_KelProduct* product, int level)
{
    switch (level) {
    case 0:
        return product->GetTypeIDPtr().MP;
    case 1:
        return product->GetFamilyIDPtr().MP;
    case 2:
        return product->GetConnectIDPtr().MP;
    default:
        return product->GetVersionIDPtr().MP;
    }
}

} // namespace

CDlgNoDevSeparatorFound::CDlgNoDevSeparatorFound(QWidget* parent) : CDlgNoDevBase(parent)
{
    setWindowTitle(Text(21798));
    const int ids[4] = {IDC_COMBOTYPE, IDC_COMBOFAMILY, IDC_COMBOCONNECT, IDC_COMBOVERSION};
    const int labels[4][2] = {{1453, 24018}, {1454, 24019}, {1341, 24020}, {1310, 24021}};
    auto* grid = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_pCombo[i] = new CExtComboBox(this);
        SetDlgCtrlID(m_pCombo[i], ids[i]);
        m_pCombo[i]->setMinimumWidth(220);
        grid->addWidget(AddLabel(labels[i][0], labels[i][1]), i, 0);
        grid->addWidget(m_pCombo[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    // The version list has no handler: nothing lies below it.
    connect(m_pCombo[0], &QComboBox::activated, this, [this] { OnCbnSelChangeType(); });
    connect(m_pCombo[1], &QComboBox::activated, this, [this] { OnCbnSelChangeFamily(); });
    connect(m_pCombo[2], &QComboBox::activated, this, [this] { OnCbnSelChangeConnect(); });
    QLabel* first = AddLabel(1394, 21799);
    QLabel* second = AddLabel(1396, 21800);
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

CDlgNoDevSeparatorFound::~CDlgNoDevSeparatorFound() = default;

void CDlgNoDevSeparatorFound::SetData(CSelectedProductList* list, QString* typeID, QString* familyID,
                                      QString* connectID, QString* versionID)
{
    m_pList = list;
    m_pOut[0] = typeID;
    m_pOut[1] = familyID;
    m_pOut[2] = connectID;
    m_pOut[3] = versionID;
    FillTypeCombo();
}

void CDlgNoDevSeparatorFound::Refill(int level, int allTextId)
{
    CExtComboBox* combo = m_pCombo[level];
    combo->clear();
    CSortedList entries;
    if (m_pList) {
        for (const auto& [key, suggestion] : m_pList->GetSelected()) {
            (void)key;
            auto* product = dynamic_cast<CDB_KelProduct*>(suggestion ? suggestion->GetIDPtr().MP : nullptr);
            if (!product)
                continue;
            // The type above narrows nothing: the filters are the family and the connection.
            bool fits = true;
            for (int above = 1; above < level && fits; ++above) {
                const void* chosen = m_pCombo[above]->currentData().value<void*>();
                fits = !chosen || SepNoDevValue(product, above) == chosen;
            }
            const CData* entry = SepNoDevValue(product, level);
            if (fits && entry)
                entries.Add(NoDevValueText(entry), NoDevValueKey(entry), const_cast<CData*>(entry), false);
        }
    }
    combo->FillInCombo(entries, QString(), allTextId);
}

void CDlgNoDevSeparatorFound::FillTypeCombo()
{
    Refill(0, 22283);
    OnCbnSelChangeType();
}

void CDlgNoDevSeparatorFound::OnCbnSelChangeType()
{
    Refill(1, 22780);
    OnCbnSelChangeFamily();
}

void CDlgNoDevSeparatorFound::OnCbnSelChangeFamily()
{
    Refill(2, 21464);
    OnCbnSelChangeConnect();
}

void CDlgNoDevSeparatorFound::OnCbnSelChangeConnect() { Refill(3, 21465); }

void CDlgNoDevSeparatorFound::TakeResults()
{
    for (int i = 0; i < 4; ++i) {
        if (!m_pOut[i])
            continue;
        const auto* chosen = static_cast<const CData*>(m_pCombo[i]->currentData().value<void*>());
        *m_pOut[i] = chosen ? chosen->GetID() : QString();
    }
}
