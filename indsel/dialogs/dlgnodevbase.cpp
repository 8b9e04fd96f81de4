#include "indsel/dialogs/dlgnodevbase.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "platform/ui/winmessage.h"
#include "ui/dialogext.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <vector>

CDlgNoDevBase::CDlgNoDevBase(QWidget* parent)
    : QDialog(parent), m_pOK(new QPushButton(this)), m_pCancel(new QPushButton(this))
{
    SetDlgCtrlID(m_pOK, IDOK);
    SetDlgCtrlID(m_pCancel, IDCANCEL);
    m_pOK->setText(Text(21932));
    m_pCancel->setText(Text(21933));
    // Enter is handled by keyPressEvent alone: no button fires on its own.
    m_pOK->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    connect(m_pOK, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgNoDevBase::~CDlgNoDevBase() = default;

void CDlgNoDevBase::OnOK()
{
    if (focusWidget() != m_pOK)
        return;
    TakeResults();
    accept();
}

void CDlgNoDevBase::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    if (IsDialogClosingKey(e)) {
        if (focusWidget() == m_pOK)
            OnOK();
        else if (focusWidget() == m_pCancel)
            reject();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

QLabel* CDlgNoDevBase::AddLabel(int controlId, int stringId)
{
    auto* label = new QLabel(Text(stringId), this);
    SetDlgCtrlID(label, controlId);
    return label;
}

QString CDlgNoDevBase::Text(int stringId) { return AppServices().LoadLocalizedString(stringId); }

void SortEntriesByText(const CSortedList& in, CSortedList& out)
{
    struct Entry {
        QString text;
        void* data;
    };
    std::vector<Entry> entries;
    in.ForEach([&entries](const QString& text, double, void* data) { entries.push_back({text, data}); });
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    out.PurgeAll();
    for (size_t i = 0; i < entries.size(); ++i)
        out.Add(entries[i].text, double(i), entries[i].data);
}

QString NoDevValueText(const CData* value)
{
    const auto* s = dynamic_cast<const CDB_String*>(value);
    return s ? s->GetString() : value->GetID();
}

double NoDevValueKey(const CData* value)
{
    const auto* s = dynamic_cast<const CDB_StringID*>(value);
    int key = 0;
    return s && s->GetIDAsInt(0, key) ? double(key) : 0.0;
}
