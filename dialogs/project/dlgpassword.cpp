#include "dialogs/project/dlgpassword.h"

#include "app/lefttabinfo.h"
#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "catalogue/multistring.h"
#include "core/appservices.h"
#include "core/database.h"
#include "platform/ui/picturelib.h"
#include "platform/ui/winmessage.h"
#include "ui/ctrlmessages.h"
#include "ui/dialogext.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum : int { kPasswordCaption = 21805, kPasswordOk = 21932 };
constexpr int kPasswordPicture = 1991;
// Iterations are stored with each hash; below this count a stored text counts as malformed.
constexpr int kPasswordMinIterations = 1000;
constexpr int kPasswordKeyBytes = 32; // the SHA-256 output size

QString PasswordText(int id) { return AppServices().LoadLocalizedString(id); }

// PBKDF2 with HMAC-SHA-256. The key is exactly one block of the hash, so only the first block
// is derived.
QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    static_assert(kPasswordKeyBytes == 32);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt);
    mac.addData("\0\0\0\1", 4); // the block's number, big-endian
    QByteArray block = mac.result();
    QByteArray key = block;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(block);
        block = mac.result();
        for (qsizetype j = 0; j < key.size(); ++j)
            key[j] = char(key[j] ^ block[j]);
    }
    return key;
}

// Compares every byte whatever differs first, so the time tells nothing of the key.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

QString CDlgPassword::HashPassword(const QString& password, const QByteArray& salt, int iterations)
{
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(DeriveKey(password, salt, iterations).toBase64()));
}

bool CDlgPassword::VerifyPassword(const QString& typed, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    if (typed.isEmpty() || parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    if (!ok || iterations < kPasswordMinIterations || salt.isEmpty() || key.size() != kPasswordKeyBytes)
        return false;
    return SameBytes(DeriveKey(typed, salt, iterations), key);
}

int CDlgPassword::MatchPassword(const QString& typed)
{
    CDataBase* catalogue = GetCatalogueDatabase();
    const auto* record = catalogue ? dynamic_cast<const CDB_MultiString*>(catalogue->Get(QStringLiteral("PASSWORD_PARAM")).MP) : nullptr;
    if (!record)
        return None;
    if (VerifyPassword(typed, record->GetString(0)))
        return AllProducts;
    if (VerifyPassword(typed, record->GetString(1)))
        return RadiatorSets;
    return None;
}

CDlgPassword::CDlgPassword(QWidget* parent) : QDialog(parent), m_pEdit(new QLineEdit(this))
{
    setWindowTitle(PasswordText(kPasswordCaption));
    // The few fields alone would leave the title bar too narrow for the title.
    setMinimumWidth(TitleBarWidth(this));
    m_pEdit->setEchoMode(QLineEdit::Password);
    auto* picture = new QLabel(this);
    picture->setPixmap(ProgramPicture(kPasswordPicture));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(PasswordText(kPasswordOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(m_pEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);

    // Opening switches the mode off, the radiator sets back to the catalogue's own switch.
    AppServices().SetHiddenProductsMode(false);
    if (CDataBase* catalogue = GetCatalogueDatabase())
        catalogue->SetShowEverything(false);
    AppServices().ReadDatabaseOptions();
}

void CDlgPassword::accept()
{
    const int match = MatchPassword(m_pEdit->text());
    m_pEdit->clear();
    if (match != None)
        AppServices().SetHiddenProductsMode(true);
    if (match == AllProducts)
        if (CDataBase* catalogue = GetCatalogueDatabase())
            catalogue->SetShowEverything(true);
    if (match == RadiatorSets)
        AppServices().SetProductCategorySwitch(ProductCategory::Trv, 1);
    // What may be selected decides which quick-reference sheets are offered and what the Info
    // tab lists.
    if (QORApp)
        QORApp->RefreshDocumentAvailability();
    if (CDlgLeftTabInfo* info = GetDlgLeftTabInfo())
        info->FillTree();
    // Every selection dialog reloads its lists; the frame rebuilds its ribbon tabs.
    if (CMainFrame* frame = GetMainFrame()) {
        SendMessageToDescendants(frame, WM_USER_NEWDOCUMENT); // the frame first, then every window in it
        SendWindowMessage(frame, WM_USER_HIDDENPRODUCTSCHANGE);
    }
    QDialog::accept();
}
