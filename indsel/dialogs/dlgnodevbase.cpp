/*
 * Runs a dialog whose lists narrow the suggested products step by step and hand the chosen
 * catalogue IDs back to the caller. A derived dialog calls BuildLists once, then SetSource, then
 * RefillList from the top list down, since each refill reads the choices above it. The list
 * descriptions, combos and output strings are parallel arrays sharing one index. Mouse and
 * keyboard confirmation both go through OnOK, which calls the virtual TakeResults before closing.
 */
#include "indsel/dialogs/dlgnodevbase.h"

#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "platform/ui/winmessage.h"
#include "selection/selectedproducts.h"
#include "ui/dialogext.h"
#include "ui/extcombobox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// The buttons get no place here; whoever builds the layout must add them, as BuildLists does.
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
    // Runs before accept() so that the caller's strings are filled by the time the dialog reports
    // its result.
    TakeResults();
    accept();
}

void CDlgNoDevBase::keyPressEvent(QKeyEvent* e)
{
    // Tested first so that Escape reaches QDialog and cancels wherever the focus is.
    if (e->key() == Qt::Key_Escape) {
        QDialog::keyPressEvent(e);
        return;
    }
    if (IsDialogClosingKey(e)) {
        if (focusWidget() == m_pOK)
            OnOK();
        else if (focusWidget() == m_pCancel)
            reject();
        // Accepted even when neither button has the focus, so a closing key pressed in a list
        // stops here instead of reaching QDialog.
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

const CData* CDlgNoDevBase::TypeOf(const CDB_KelProduct* product) { return product->GetTypeIDPtr().MP; }
const CData* CDlgNoDevBase::FamilyOf(const CDB_KelProduct* product) { return product->GetFamilyIDPtr().MP; }
const CData* CDlgNoDevBase::BodyMaterialOf(const CDB_KelProduct* product) { return product->GetBodyMaterialIDPtr().MP; }
const CData* CDlgNoDevBase::ConnectOf(const CDB_KelProduct* product) { return product->GetConnectIDPtr().MP; }
const CData* CDlgNoDevBase::VersionOf(const CDB_KelProduct* product) { return product->GetVersionIDPtr().MP; }
const CData* CDlgNoDevBase::PNOf(const CDB_KelProduct* product) { return product->GetPNIDPtr(true).MP; }

void CDlgNoDevBase::BuildLists(std::initializer_list<SValueList> lists, int firstText, int secondText)
{
    // Copied because the array behind an initializer_list does not outlive the call.
    m_Lists.assign(lists);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const SValueList& list : m_Lists) {
        auto* combo = new CExtComboBox(this);
        SetDlgCtrlID(combo, list.comboId);
        combo->setMinimumWidth(220);
        grid->addWidget(AddLabel(list.labelId, list.labelText), row, 0);
        grid->addWidget(combo, row++, 1);
        m_Combos.push_back(combo);
    }
    grid->setColumnStretch(1, 1);
    QLabel* first = AddLabel(1394, firstText);
    QLabel* second = AddLabel(1396, secondText);
    second->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOK);
    buttons->addWidget(m_pCancel);
    // A widget takes only one layout and the combos are appended, so BuildLists must run once per
    // dialog.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    m_pOK->setFocus();
}

void CDlgNoDevBase::SetSource(CSelectedProductList* list, std::initializer_list<QString*> outs)
{
    // Only stores the pointers and fills no list. The list must live through every refill, and the
    // strings until OK has written them.
    m_pSource = list;
    m_Outs.assign(outs);
}

void CDlgNoDevBase::RefillList(int index, int firstFilter, bool byText)
{
    const SValueList& target = m_Lists[size_t(index)];
    CSortedList values;
    if (m_pSource) {
        for (const auto& [key, suggestion] : m_pSource->GetSelected()) {
            (void)key;
            auto* product = dynamic_cast<CDB_KelProduct*>(suggestion ? suggestion->GetIDPtr().MP : nullptr);
            if (!product)
                continue;
            bool fits = true;
            // With index 3 and firstFilter 1, lists 1 and 2 restrict the products and list 0 is
            // ignored; firstFilter equal to index means no restriction.
            for (int above = firstFilter; above < index && fits; ++above) {
                const void* chosen = m_Combos[size_t(above)]->currentData().value<void*>();
                // A null choice is the all-values entry and lets every product through. Otherwise
                // object addresses are compared, so the item data must have been stored from a
                // CData pointer, as the Add below does.
                fits = !chosen || m_Lists[size_t(above)].value(product) == chosen;
            }
            const CData* value = target.value(product);
            if (fits && value)
                values.Add(NoDevValueText(value), NoDevValueKey(value), const_cast<CData*>(value), false);
        }
    }
    CExtComboBox* combo = m_Combos[size_t(index)];
    if (byText) {
        // CSortedList orders by key, so ordering by text needs a second list with new keys.
        CSortedList sorted;
        SortEntriesByText(values, sorted);
        combo->FillInCombo(sorted, QString(), target.allText);
    } else {
        combo->FillInCombo(values, QString(), target.allText);
    }
}

void CDlgNoDevBase::TakeResults()
{
    // Stops at the shorter of the two arrays, so a dialog may pass fewer strings than it has
    // lists.
    for (size_t i = 0; i < m_Outs.size() && i < m_Combos.size(); ++i) {
        if (!m_Outs[i])
            continue;
        const auto* chosen = static_cast<const CData*>(m_Combos[i]->currentData().value<void*>());
        *m_Outs[i] = chosen ? chosen->GetID() : QString();
    }
}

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
    // The position becomes the key, which replaces the original one: "b", "A", "c" come out as A =
    // 0, b = 1, c = 2.
    for (size_t i = 0; i < entries.size(); ++i)
        out.Add(entries[i].text, double(i), entries[i].data);
}

// The value must not be null, because the fallback calls GetID on it; RefillList checks this
// first.
QString NoDevValueText(const CData* value)
{
    const auto* s = dynamic_cast<const CDB_String*>(value);
    return s ? s->GetString() : value->GetID();
}

double NoDevValueKey(const CData* value)
{
    // Null or a value of another class fails the cast and gives 0; a first ID text of "25" gives
    // 25.0.
    const auto* s = dynamic_cast<const CDB_StringID*>(value);
    int key = 0;
    return s && s->GetIDAsInt(0, key) ? double(key) : 0.0;
}
