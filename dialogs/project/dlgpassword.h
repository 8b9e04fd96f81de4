#pragma once
// "Type your password": unlocks the view of products the catalogue hides. The first password
// also shows the products it marks unavailable, the second the radiator-set category. The
// catalogue's PASSWORD_PARAM holds the two passwords as salted hashes
// ("pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>"); the typed text is compared with
// them through PBKDF2-SHA256 in constant time and never logged or kept. It unlocks a view only:
// no security boundary.
//
// Invariant: opening switches the mode off and reads the catalogue's family switches again (the
// radiator sets back to the catalogue's value); every OK, also with a wrong password, refreshes
// the quick-reference sheets, the Info tab's tree and the windows' lists; Cancel refreshes
// nothing. GUI thread only.

#include <QDialog>

class QLineEdit;
class QPushButton;

class CDlgPassword : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 358, IDC_PASSWORD = 1273 };
    enum Match : int { None = -1, AllProducts = 0, RadiatorSets = 1 };

    explicit CDlgPassword(QWidget* parent = nullptr);

    // The stored form of a password with the salt and iteration count given.
    static QString HashPassword(const QString& password, const QByteArray& salt, int iterations);
    // True when the typed text gives the stored hash; false for an empty text, an empty or
    // malformed stored text.
    static bool VerifyPassword(const QString& typed, const QString& stored);
    // Which text of PASSWORD_PARAM the typed text matches; None without a record.
    static int MatchPassword(const QString& typed);

    QLineEdit* GetEdit() const { return m_pEdit; }

    void accept() override;

private:
    QLineEdit* m_pEdit;
};
