#include "indsel/views/rviewsselbv.h"

#include "catalogue/product.h"
#include "project/ssel.h"
#include "selection/selectlist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The product of a row, null for none.
CDB_Product* ProductOfRow(QTableWidget* table, int row)
{
    QTableWidgetItem* item = row >= 0 ? table->item(row, 0) : nullptr;
    return item ? static_cast<CDB_Product*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace

CRViewSSelBv::CRViewSSelBv(QWidget* parent) : CRViewSSelSS(parent), m_pTable(new QTableWidget(0, 1, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTable);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->hide();
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CRViewSSelBv::OnRowChanged);
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, [this] {
        for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
            h->OnRViewSSelSelectProduct();
    });
}

CRViewSSelBv::~CRViewSSelBv() = default;

void CRViewSSelBv::Suggest(CSelectList* list, CDS_SSel* edited, bool editMode, bool package)
{
    (void)package;
    m_bFilling = true;
    m_pTable->clearContents();
    m_pTable->setRowCount(0);
    m_pList = list;
    int selectRow = -1;
    if (list)
        for (const auto& [key, selected] : list->GetSelected()) {
            (void)key;
            auto* product = dynamic_cast<CDB_Product*>(selected ? selected->GetIDPtr().MP : nullptr);
            if (!product)
                continue;
            const int row = m_pTable->rowCount();
            m_pTable->insertRow(row);
            auto* item = new QTableWidgetItem(product->GetName());
            item->setData(Qt::UserRole, QVariant::fromValue<void*>(product));
            m_pTable->setItem(row, 0, item);
            if (editMode && edited && edited->GetProductIDPtr().MP == product && selectRow < 0)
                selectRow = row;
        }
    m_bFilling = false;
    if (selectRow >= 0)
        SelectRow(selectRow);
}

void CRViewSSelBv::FillInSelected(CDS_SSel* record)
{
    const QList<QTableWidgetItem*> chosen = m_pTable->selectedItems();
    CDB_Product* product = chosen.isEmpty() ? nullptr : ProductOfRow(m_pTable, chosen.first()->row());
    if (!record || !product || !m_pList)
        return;
    IDPTR ref = product->GetIDPtr();
    record->SetProductIDPtr(ref);
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        if (selected && selected->GetIDPtr().MP == product) {
            // The record's Dp stays the design value the dialog wrote.
            if (auto* valve = dynamic_cast<CSelectedValve*>(selected))
                record->SetSetting(valve->GetSetting());
            break;
        }
    }
}

void CRViewSSelBv::Reset()
{
    m_bFilling = true;
    m_pTable->clearContents();
    m_pTable->setRowCount(0);
    m_pList = nullptr;
    m_bFilling = false;
}

bool CRViewSSelBv::IsEmpty() const { return m_pTable->rowCount() == 0; }

void CRViewSSelBv::SetFocusFromDialog(bool forward)
{
    m_pTable->setFocus();
    if (m_pTable->rowCount() > 0)
        m_pTable->setCurrentCell(forward ? 0 : m_pTable->rowCount() - 1, 0, QItemSelectionModel::NoUpdate);
}

QStringList CRViewSSelBv::GetNames() const
{
    QStringList names;
    for (int r = 0; r < m_pTable->rowCount(); ++r)
        names.append(m_pTable->item(r, 0)->text());
    return names;
}

void CRViewSSelBv::SelectRow(int row)
{
    if (row < 0 || row >= m_pTable->rowCount())
        m_pTable->clearSelection();
    else
        m_pTable->selectRow(row);
}

void CRViewSSelBv::OnRowChanged()
{
    if (m_bFilling)
        return;
    const bool selected = !m_pTable->selectedItems().isEmpty();
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelSelectionChanged(selected);
}

void CRViewSSelBv::keyPressEvent(QKeyEvent* e)
{
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelKeyboardEvent(e->key());
    CRViewSSelSS::keyPressEvent(e);
}
