#include "dialogs/project/dlgref.h"

#include "app/mainframe.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/winmessage.h"
#include "ui/imagelist.h"
#include "ui/kordelrestredit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum : int {
    kRefCaption = 21814, kRefSelectionBy = 21815, kRefProject = 21826, kRefCustomer = 21829, kUserRefCaption = 21849, kRefOk = 21932,
    kRefCancel = 21933,
};
constexpr int kRefLineLimit = 250, kRefBlockLimit = 2500;
// Icon 21 of the shared image list 0: the designer's references.
constexpr int kRefIconList = 0, kRefIcon = 21;

QString RefText(int id) { return AppServices().LoadLocalizedString(id); }

CDB_MultiString* RefRecord(CDataBase* db, const char* ID)
{
    return db ? dynamic_cast<CDB_MultiString*>(db->Get(QLatin1String(ID)).MP) : nullptr;
}

QString FieldText(const QWidget* edit)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(edit))
        return line->text();
    return static_cast<const QPlainTextEdit*>(edit)->toPlainText();
}

void SetFieldText(QWidget* edit, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(edit)->setPlainText(text);
}

// A block edit cannot be given a length: the text is cut back while typing.
QPlainTextEdit* BlockEdit(QWidget* parent, int limit)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setMaximumHeight(60);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        if (edit->toPlainText().size() > limit) {
            edit->setPlainText(edit->toPlainText().left(limit));
            edit->moveCursor(QTextCursor::End);
        }
    });
    return edit;
}

// The USER_REF fields (labels from firstLabel on, index 9 a block) into the form.
std::vector<SRefField> UserFields(QWidget* parent, QFormLayout* form, int firstLabel)
{
    std::vector<SRefField> fields;
    for (int i = 0; i < 10; ++i) {
        QWidget* edit = i == 9 ? static_cast<QWidget*>(BlockEdit(parent, kRefBlockLimit)) : new QLineEdit(parent);
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->setMaxLength(kRefLineLimit);
        form->addRow(RefText(firstLabel + i), edit);
        fields.push_back({i, edit});
    }
    return fields;
}

void Fill(const std::vector<SRefField>& fields, const CDB_MultiString* record)
{
    for (const SRefField& f : fields)
        SetFieldText(f.edit, record ? record->GetString(f.index) : QString());
}

void Store(const std::vector<SRefField>& fields, CDB_MultiString* record)
{
    if (!record)
        return;
    // Only a text that differs is written and marks the database modified.
    for (const SRefField& f : fields)
        record->ReplaceString(f.index, FieldText(f.edit));
}

QWidget* FieldAt(const std::vector<SRefField>& fields, int index)
{
    for (const SRefField& f : fields)
        if (f.index == index)
            return f.edit;
    return nullptr;
}

QPushButton* OkCancel(QDialog* dialog, QVBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(RefText(kRefOk), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(RefText(kRefCancel), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return ok;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CDlgRef

CDlgRef::CDlgRef(QWidget* parent) : QDialog(parent), m_pCopy(new QPushButton(this))
{
    setWindowTitle(RefText(kRefCaption));
    auto* selection = new QGroupBox(RefText(kRefSelectionBy), this);
    auto* selectionLayout = new QVBoxLayout(selection);
    if (const CImageList* list = SharedImageList(kRefIconList))
        m_pCopy->setIcon(QIcon(list->GetIcon(kRefIcon)));
    selectionLayout->addWidget(m_pCopy, 0, Qt::AlignRight);
    auto* userForm = new QFormLayout;
    selectionLayout->addLayout(userForm);
    m_UserFields = UserFields(selection, userForm, 21816);

    auto* project = new QGroupBox(RefText(kRefProject), this);
    auto* projectForm = new QFormLayout(project);
    auto* name = new CKordelRestrEdit(project);
    name->setMaxLength(AppServices().GetMaxNameLength());
    projectForm->addRow(RefText(21827), name);
    m_ProjectFields.push_back({0, name});
    QPlainTextEdit* comments = BlockEdit(project, kRefBlockLimit);
    projectForm->addRow(RefText(21828), comments);
    m_ProjectFields.push_back({1, comments});
    auto* customer = new QGroupBox(RefText(kRefCustomer), this);
    auto* customerForm = new QFormLayout(customer);
    // Ref N°, name, company, address, zip, town, country, e-mail, tel, fax: texts 2 to 11.
    for (int i = 2; i < 12; ++i) {
        auto* edit = new QLineEdit(customer);
        edit->setMaxLength(kRefLineLimit);
        customerForm->addRow(RefText(21828 + i), edit);
        m_ProjectFields.push_back({i, edit});
    }
    CDataBase* projectDb = GetProjectDatabase();
    Fill(m_UserFields, RefRecord(projectDb, "USER_REF"));
    Fill(m_ProjectFields, RefRecord(projectDb, "PROJECT_REF"));
    connect(m_pCopy, &QPushButton::clicked, this, &CDlgRef::OnCopy);

    auto* right = new QVBoxLayout;
    right->addWidget(project);
    right->addWidget(customer);
    auto* columns = new QHBoxLayout;
    columns->addWidget(selection);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    m_pOk = OkCancel(this, layout);
}

QWidget* CDlgRef::GetEdit(bool user, int index) const { return FieldAt(user ? m_UserFields : m_ProjectFields, index); }

void CDlgRef::OnCopy()
{
    // Shown only: the project takes the texts on OK.
    Fill(m_UserFields, RefRecord(GetUserDatabase(), "USER_REF"));
}

void CDlgRef::accept()
{
    if (focusWidget() != m_pOk)
        return;
    CDataBase* project = GetProjectDatabase();
    Store(m_UserFields, RefRecord(project, "USER_REF"));
    Store(m_ProjectFields, RefRecord(project, "PROJECT_REF"));
    if (CMainFrame* frame = GetMainFrame())
        SendMessageToDescendants(frame, WM_USER_PROJECTREFCHANGE); // the frame first, then every window in it
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------------
// CDlgUserRef

CDlgUserRef::CDlgUserRef(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(RefText(kUserRefCaption));
    auto* form = new QFormLayout;
    m_Fields = UserFields(this, form, 21850);
    Fill(m_Fields, RefRecord(GetUserDatabase(), "USER_REF"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    m_pOk = OkCancel(this, layout);
}

QWidget* CDlgUserRef::GetEdit(int index) const { return FieldAt(m_Fields, index); }

void CDlgUserRef::accept()
{
    if (focusWidget() != m_pOk)
        return;
    Store(m_Fields, RefRecord(GetUserDatabase(), "USER_REF"));
    QDialog::accept();
}
