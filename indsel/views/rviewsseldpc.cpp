#include "indsel/views/rviewsseldpc.h"

#include "catalogue/dpcontroller.h"
#include "catalogue/product.h"
#include "dialogs/tools/dlginfosseldpc.h"
#include "project/sseldpc.h"
#include "selection/selectdpclist.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The product of the table's chosen row, null for none.
CDB_Product* DpCChosenProductOf(const QTableWidget* table)
{
    const QList<QTableWidgetItem*> chosen = table->selectedItems();
    return chosen.isEmpty() ? nullptr : static_cast<CDB_Product*>(chosen.first()->data(Qt::UserRole).value<void*>());
}

// The suggestion of the list whose product it is, null for none.
const CSelectedBase* DpCSuggestionOf(const CSelectedProductList* list, const CData* product)
{
    if (list && product)
        for (const auto& [key, selected] : list->GetSelected()) {
            (void)key;
            if (selected && selected->GetIDPtr().MP == product)
                return selected;
        }
    return nullptr;
}

QTableWidget* NewDpCNameTable(QWidget* parent)
{
    auto* table = new QTableWidget(0, 1, parent);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

void AddDpCNameRow(QTableWidget* table, CDB_Product* product)
{
    const int row = table->rowCount();
    table->insertRow(row);
    // The product's own full name: a controller's carries its Dpl range.
    QString name;
    product->GetName(name);
    auto* item = new QTableWidgetItem(name);
    item->setData(Qt::UserRole, QVariant::fromValue<void*>(product));
    table->setItem(row, 0, item);
}

QStringList DpCNamesOf(const QTableWidget* table)
{
    QStringList names;
    for (int r = 0; r < table->rowCount(); ++r)
        names.append(table->item(r, 0)->text());
    return names;
}

} // namespace

CRViewSSelDpC::CRViewSSelDpC(QWidget* parent)
    : CRViewSSelSS(kRightViewIndex, parent), m_pTable(NewDpCNameTable(viewport())), m_pMvTable(NewDpCNameTable(viewport()))
{
    auto* layout = new QVBoxLayout(viewport());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTable, 2);
    layout->addWidget(m_pMvTable, 1);
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_bFilling)
            return;
        FillMvTable();
        OnRowChanged();
    });
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, [this] {
        for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
            h->OnRViewSSelSelectProduct();
    });
}

CRViewSSelDpC::~CRViewSSelDpC() = default;

void CRViewSSelDpC::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    m_bKindOption = kindOption;
    m_bEditMode = editMode && edited;
    m_bFilling = true;
    m_pTable->setRowCount(0);
    m_pMvTable->setRowCount(0);
    m_pList = dynamic_cast<CSelectDpCList*>(list);
    auto* record = dynamic_cast<CDS_SSelDpC*>(edited);
    int chosen = -1;
    if (m_pList)
        for (const auto& [key, selected] : m_pList->GetSelected()) {
            (void)key;
            auto* product = dynamic_cast<CDB_Product*>(selected ? selected->GetIDPtr().MP : nullptr);
            if (!product)
                continue;
            if (m_bEditMode && record && record->GetDpCIDPtr().MP == product && chosen < 0)
                chosen = m_pTable->rowCount();
            AddDpCNameRow(m_pTable, product);
        }
    m_bFilling = false;
    if (chosen >= 0)
        SelectRow(chosen);
}

void CRViewSSelDpC::FillMvTable()
{
    m_pMvTable->setRowCount(0);
    const auto* suggestion = dynamic_cast<const CSelectedValve*>(DpCSuggestionOf(m_pList, GetSelectedDpC()));
    if (!suggestion || m_pList->SelectMvForDpC(suggestion) <= 0 || !m_pList->GetMvList())
        return;
    for (const auto& [key, selected] : m_pList->GetMvList()->GetSelected()) {
        (void)key;
        if (auto* product = dynamic_cast<CDB_Product*>(selected ? selected->GetIDPtr().MP : nullptr))
            AddDpCNameRow(m_pMvTable, product);
    }
}

void CRViewSSelDpC::FillInSelected(CDS_SSel* record)
{
    auto* dpcRecord = dynamic_cast<CDS_SSelDpC*>(record);
    CDB_DpController* dpc = GetSelectedDpC();
    if (!dpcRecord || !dpc)
        return;
    dpcRecord->SetDpCIDPtr(dpc->GetIDPtr());
    CDB_Product* mv = GetSelectedMv();
    dpcRecord->SetProductIDPtr(mv ? mv->GetIDPtr() : _NULL_IDPTR);
    const CSelectedBase* suggestion = mv && m_pList ? DpCSuggestionOf(m_pList->GetMvList(), mv) : nullptr;
    dpcRecord->SetDp(suggestion ? suggestion->GetDp() : 0.0);
    if (const auto* valve = dynamic_cast<const CSelectedValve*>(suggestion))
        dpcRecord->SetSetting(valve->GetSetting());
}

void CRViewSSelDpC::Reset()
{
    m_bFilling = true;
    m_pTable->setRowCount(0);
    m_pMvTable->setRowCount(0);
    m_pList = nullptr;
    m_bFilling = false;
    CRViewSSelSS::Reset();
}

bool CRViewSSelDpC::IsEmpty() const { return m_pTable->rowCount() == 0; }

void CRViewSSelDpC::SetFocusFromDialog(bool forward)
{
    m_pTable->setFocus();
    if (m_pTable->rowCount() > 0)
        m_pTable->setCurrentCell(forward ? 0 : m_pTable->rowCount() - 1, 0, QItemSelectionModel::NoUpdate);
}

CDB_DpController* CRViewSSelDpC::GetSelectedDpC() const
{
    return dynamic_cast<CDB_DpController*>(DpCChosenProductOf(m_pTable));
}

CDB_Product* CRViewSSelDpC::GetSelectedMv() const { return DpCChosenProductOf(m_pMvTable); }

void CRViewSSelDpC::RefreshInfoDialog(CDlgInfoSSelDpC* window) const
{
    if (!window)
        return;
    CDB_DpController* dpc = GetSelectedDpC();
    if (const auto* s = dynamic_cast<const CSelectedValve*>(DpCSuggestionOf(m_pList, dpc)))
        window->SetDpController(dpc, s->GetValue1(),
                                !s->IsFlagSet(CSelectDpCList::eDplLow) && !s->IsFlagSet(CSelectDpCList::eDplHigh));
    CDB_Product* mv = GetSelectedMv();
    if (const auto* s = dynamic_cast<const CSelectedValve*>(mv && m_pList ? DpCSuggestionOf(m_pList->GetMvList(), mv) : nullptr))
        window->SetProduct(mv->GetIDPtr(), s->GetDp(), s->GetDpFullOpen(), s->GetSetting());
    window->update();
}

QStringList CRViewSSelDpC::GetNames() const { return DpCNamesOf(m_pTable); }

QStringList CRViewSSelDpC::GetMvNames() const { return DpCNamesOf(m_pMvTable); }

void CRViewSSelDpC::SelectRow(int row)
{
    if (row < 0 || row >= m_pTable->rowCount())
        m_pTable->clearSelection();
    else
        m_pTable->selectRow(row);
}

void CRViewSSelDpC::SelectMvRow(int row)
{
    if (row < 0 || row >= m_pMvTable->rowCount())
        m_pMvTable->clearSelection();
    else
        m_pMvTable->selectRow(row);
}

bool CRViewSSelDpC::OnProductClicked(CSheetDescription* sheet, CCellDescriptionProduct* cell, int col, int row)
{
    // The plain tables have no sheets.
    (void)sheet, (void)cell, (void)col, (void)row;
    return false;
}

bool CRViewSSelDpC::InitColumnWidths(int sheetId)
{
    (void)sheetId;
    return false;
}

void CRViewSSelDpC::OnRowChanged()
{
    const bool selected = GetSelectedDpC() != nullptr;
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelSelectionChanged(selected);
}
