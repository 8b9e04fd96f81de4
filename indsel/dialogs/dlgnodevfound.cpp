#include "indsel/dialogs/dlgnodevfound.h"

#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/sortedlist.h"
#include "platform/ui/winmessage.h"
#include "selection/selectedproducts.h"
#include "ui/extcombobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kNoDevComboIds[CDlgNoDevFound::kListCount] = {
    CDlgNoDevFound::IDC_COMBOTYPE,    CDlgNoDevFound::IDC_COMBOFAMILY,  CDlgNoDevFound::IDC_COMBOMATERIAL,
    CDlgNoDevFound::IDC_COMBOCONNECT, CDlgNoDevFound::IDC_COMBOVERSION, CDlgNoDevFound::IDC_COMBOPN};
// Label control id and text of each list.
constexpr int kNoDevLabels[CDlgNoDevFound::kListCount][2] = {{1453, 22288}, {1454, 23395}, {1344, 23396},
                                                             {1341, 21801}, {1310, 21802}, {1398, 21803}};
constexpr int kNoDevAllTexts[CDlgNoDevFound::kListCount] = {22283, 22780, 22781, 21464, 21465, 21466};

// The value of list i of the product: type, family, body material, connection, version, PN
// (the highest).
const CData* NoDevValue(const CDB_KelProduct* product, int i)
{
    switch (i) {
    case 0:
        return product->GetTypeIDPtr().MP;
    case 1:
        return product->GetFamilyIDPtr().MP;
    case 2:
        return product->GetBodyMaterialIDPtr().MP;
    case 3:
        return product->GetConnectIDPtr().MP;
    case 4:
        return product->GetVersionIDPtr().MP;
    default:
        return product->GetPNIDPtr(true).MP;
    }
}

} // namespace

CDlgNoDevFound::CDlgNoDevFound(QWidget* parent) : CDlgNoDevBase(parent)
{
    setWindowTitle(Text(21798));
    auto* grid = new QGridLayout;
    for (int i = 0; i < kListCount; ++i) {
        m_pCombo[i] = new CExtComboBox(this);
        SetDlgCtrlID(m_pCombo[i], kNoDevComboIds[i]);
        m_pCombo[i]->setMinimumWidth(220);
        grid->addWidget(AddLabel(kNoDevLabels[i][0], kNoDevLabels[i][1]), i, 0);
        grid->addWidget(m_pCombo[i], i, 1);
        connect(m_pCombo[i], &QComboBox::activated, this, [this, i] { OnCbnSelChange(i); });
    }
    grid->setColumnStretch(1, 1);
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

CDlgNoDevFound::~CDlgNoDevFound() = default;

void CDlgNoDevFound::SetParams(CSelectedProductList* list, QString* typeID, QString* familyID, QString* materialID,
                               QString* connectID, QString* versionID, QString* PNID)
{
    m_pList = list;
    QString* out[kListCount] = {typeID, familyID, materialID, connectID, versionID, PNID};
    for (int i = 0; i < kListCount; ++i)
        m_pOut[i] = out[i];
    for (int i = 0; i < kListCount; ++i)
        Refill(i);
}

bool CDlgNoDevFound::Matches(const CDB_KelProduct* product, int i) const
{
    const void* chosen = m_pCombo[i]->currentData().value<void*>();
    return !chosen || NoDevValue(product, i) == chosen;
}

void CDlgNoDevFound::Refill(int index)
{
    CSortedList values;
    if (m_pList) {
        for (const auto& [key, suggestion] : m_pList->GetSelected()) {
            auto* product = dynamic_cast<CDB_KelProduct*>(suggestion->GetIDPtr().MP);
            if (!product)
                continue;
            // The type narrows nothing: the lists below it start at the family.
            bool fits = true;
            for (int i = 1; i < index && fits; ++i)
                fits = Matches(product, i);
            const CData* value = NoDevValue(product, index);
            if (fits && value)
                values.Add(NoDevValueText(value), NoDevValueKey(value), const_cast<CData*>(value), false);
        }
    }
    if (index == kListCount - 1) {
        CSortedList byText;
        SortEntriesByText(values, byText);
        m_pCombo[index]->FillInCombo(byText, QString(), kNoDevAllTexts[index]);
    } else {
        m_pCombo[index]->FillInCombo(values, QString(), kNoDevAllTexts[index]);
    }
}

void CDlgNoDevFound::OnCbnSelChange(int index)
{
    for (int i = std::max(index + 1, 1); i < kListCount; ++i)
        Refill(i);
}

void CDlgNoDevFound::TakeResults()
{
    for (int i = 0; i < kListCount; ++i) {
        if (!m_pOut[i])
            continue;
        const auto* chosen = static_cast<const CData*>(m_pCombo[i]->currentData().value<void*>());
        *m_pOut[i] = chosen ? chosen->GetID() : QString();
    }
}
