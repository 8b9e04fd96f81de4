#include "indsel/views/rviewsselcv.h"

#include "catalogue/product.h"
#include "project/ssel.h"
#include "selection/selectedproducts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

CRViewSSelCv::CRViewSSelCv(QWidget* parent)
    : CRViewSSelSS(kRightViewIndex, parent), m_pTable(new QTableWidget(0, 1, viewport()))
{
    auto* layout = new QVBoxLayout(viewport());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTable);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->hide();
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CRViewSSelCv::OnRowChanged);
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, [this] {
        for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
            h->OnRViewSSelSelectProduct();
    });
}

CRViewSSelCv::~CRViewSSelCv() = default;

void CRViewSSelCv::Suggest(CSelectedProductList* list, CDS_SSel* edited, bool editMode, bool kindOption)
{
    (void)kindOption;
    m_bFilling = true;
    m_pTable->clearContents();
    m_pTable->setRowCount(0);
    m_pList = list;
    int chosen = -1;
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
            if (editMode && edited && chosen < 0 && edited->GetProductIDPtr().MP == product)
                chosen = row;
        }
    m_bFilling = false;
    if (chosen >= 0)
        SelectRow(chosen);
}

CDB_Product* CRViewSSelCv::GetSelectedProduct() const
{
    const QList<QTableWidgetItem*> chosen = m_pTable->selectedItems();
    return chosen.isEmpty() ? nullptr : static_cast<CDB_Product*>(chosen.first()->data(Qt::UserRole).value<void*>());
}

void CRViewSSelCv::FillInSelected(CDS_SSel* record)
{
    CDB_Product* product = GetSelectedProduct();
    if (!record || !product || !m_pList)
        return;
    record->SetProductIDPtr(product->GetIDPtr());
    for (const auto& [key, selected] : m_pList->GetSelected()) {
        (void)key;
        if (selected && selected->GetIDPtr().MP == product) {
            record->SetDp(selected->GetDp());
            break;
        }
    }
}

void CRViewSSelCv::Reset()
{
    m_bFilling = true;
    m_pTable->clearContents();
    m_pTable->setRowCount(0);
    m_pList = nullptr;
    m_bFilling = false;
    CRViewSSelSS::Reset();
}

bool CRViewSSelCv::IsEmpty() const { return m_pTable->rowCount() == 0; }

void CRViewSSelCv::SetFocusFromDialog(bool forward)
{
    m_pTable->setFocus();
    if (m_pTable->rowCount() > 0)
        m_pTable->setCurrentCell(forward ? 0 : m_pTable->rowCount() - 1, 0, QItemSelectionModel::NoUpdate);
}

QStringList CRViewSSelCv::GetNames() const
{
    QStringList names;
    for (int r = 0; r < m_pTable->rowCount(); ++r)
        names.append(m_pTable->item(r, 0)->text());
    return names;
}

void CRViewSSelCv::SelectRow(int row)
{
    if (row < 0 || row >= m_pTable->rowCount())
        m_pTable->clearSelection();
    else
        m_pTable->selectRow(row);
}

void CRViewSSelCv::OnRowChanged()
{
    if (!m_bFilling)
        NotifySelectionChanged(GetSelectedProduct() != nullptr);
}

void CRViewSSelCv::keyPressEvent(QKeyEvent* e)
{
    for (INotificationHandler* h : GetNotificationHandlers(EventSelection))
        h->OnRViewSSelKeyboardEvent(e->key());
    CRViewSSelSS::keyPressEvent(e);
}
