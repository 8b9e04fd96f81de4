#include "indsel/views/rviewsseltrv.h"

#include "catalogue/product.h"
#include "project/sselradset.h"
#include "selection/selecttrvlist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The suggestion of the table's chosen row, null for none.
CSelectedBase* ChosenTrvRow(const QTableWidget* table)
{
    const QList<QTableWidgetItem*> chosen = table->selectedItems();
    return chosen.isEmpty() ? nullptr : static_cast<CSelectedBase*>(chosen.first()->data(Qt::UserRole).value<void*>());
}

// The table's rows from the list's suggestions; the row of the wanted product, or -1.
int FillTrvTable(QTableWidget* table, const CSelectedProductList* list, const CData* wanted)
{
    table->clearContents();
    table->setRowCount(0);
    int found = -1;
    if (!list)
        return found;
    for (const auto& [key, selected] : list->GetSelected()) {
        auto* product = dynamic_cast<CDB_Product*>(selected ? selected->GetIDPtr().MP : nullptr);
        if (!product)
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        auto* item = new QTableWidgetItem(product->GetName());
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(selected));
        table->setItem(row, 0, item);
        if (wanted && product == wanted && found < 0)
            found = row;
    }
    return found;
}

QStringList TrvTableNames(const QTableWidget* table)
{
    QStringList names;
    for (int r = 0; r < table->rowCount(); ++r)
        names.append(table->item(r, 0)->text());
    return names;
}

void SelectTrvTableRow(QTableWidget* table, int row)
{
    if (row < 0 || row >= table->rowCount())
        table->clearSelection();
    else
        table->selectRow(row);
}

} // namespace

CRViewSSelTrv::CRViewSSelTrv(QWidget* parent)
    : CRViewSSelSS(kRightViewIndex, parent), m_pSupply(new QTableWidget(0, 1, viewport())),
      m_pReturn(new QTableWidget(0, 1, viewport()))
{
    auto* layout = new QVBoxLayout(viewport());
    layout->setContentsMargins(0, 0, 0, 0);
    for (QTableWidget* table : {m_pSupply, m_pReturn}) {
        layout->addWidget(table);
        table->horizontalHeader()->setStretchLastSection(true);
        table->horizontalHeader()->hide();
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(table, &QTableWidget::itemSelectionChanged, this, &CRViewSSelTrv::OnRowChanged);
        connect(table, &QTableWidget::cellDoubleClicked, this, [this] {
            for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
                h->OnRViewSSelSelectProduct();
        });
    }
}

CRViewSSelTrv::~CRViewSSelTrv() = default;

void CRViewSSelTrv::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    m_bKindOption = kindOption;
    m_bEditMode = editMode && edited;
    m_bFilling = true;
    m_pList = dynamic_cast<CSelectTrvList*>(list);
    auto* set = m_bEditMode ? dynamic_cast<CDS_SSelRadSet*>(edited) : nullptr;
    const int supplyRow = FillTrvTable(m_pSupply, m_pList, set ? set->GetSupplyValveIDPtr().MP : nullptr);
    const int returnRow = FillTrvTable(m_pReturn, m_pList ? m_pList->GetRvList() : nullptr,
                                       set ? set->GetReturnValveIDPtr().MP : nullptr);
    m_bFilling = false;
    SelectTrvTableRow(m_pReturn, returnRow);
    SelectTrvTableRow(m_pSupply, supplyRow);
}

void CRViewSSelTrv::FillInSelected(CDS_SSel* record)
{
    auto* set = dynamic_cast<CDS_SSelRadSet*>(record);
    if (!set || !m_pList)
        return;
    if (CSelectedBase* supply = ChosenTrvRow(m_pSupply)) {
        set->SetProductIDPtr(supply->GetIDPtr());
        set->SetSupplyValveDp(supply->GetDp());
        if (auto* valve = dynamic_cast<CSelectedValve*>(supply))
            set->SetSetting(valve->GetSetting());
    }
    if (CSelectedBase* ret = ChosenTrvRow(m_pReturn)) {
        set->SetReturnValveIDPtr(ret->GetIDPtr());
        set->SetReturnValveDp(ret->GetDp());
        if (auto* valve = dynamic_cast<CSelectedValve*>(ret))
            set->SetReturnValveSetting(valve->GetSetting());
    }
}

bool CRViewSSelTrv::IsProductSelected()
{
    if (m_pSupply->rowCount() > 0)
        return ChosenTrvRow(m_pSupply) != nullptr;
    return ChosenTrvRow(m_pReturn) != nullptr;
}

void CRViewSSelTrv::Reset()
{
    m_bFilling = true;
    for (QTableWidget* table : {m_pSupply, m_pReturn}) {
        table->clearContents();
        table->setRowCount(0);
    }
    m_pList = nullptr;
    m_bFilling = false;
    CRViewSSelSS::Reset();
}

bool CRViewSSelTrv::IsEmpty() const { return m_pSupply->rowCount() == 0 && m_pReturn->rowCount() == 0; }

void CRViewSSelTrv::SetFocusFromDialog(bool forward)
{
    QTableWidget* table = m_pSupply->rowCount() > 0 ? m_pSupply : m_pReturn;
    table->setFocus();
    if (table->rowCount() > 0)
        table->setCurrentCell(forward ? 0 : table->rowCount() - 1, 0, QItemSelectionModel::NoUpdate);
}

QStringList CRViewSSelTrv::GetSupplyNames() const { return TrvTableNames(m_pSupply); }
QStringList CRViewSSelTrv::GetReturnNames() const { return TrvTableNames(m_pReturn); }
void CRViewSSelTrv::SelectSupplyRow(int row) { SelectTrvTableRow(m_pSupply, row); }
void CRViewSSelTrv::SelectReturnRow(int row) { SelectTrvTableRow(m_pReturn, row); }

void CRViewSSelTrv::OnRowChanged()
{
    if (m_bFilling)
        return;
    NotifySelectionChanged(IsProductSelected());
}

void CRViewSSelTrv::keyPressEvent(QKeyEvent* e)
{
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelKeyboardEvent(e->key());
    CRViewSSelSS::keyPressEvent(e);
}
