#include "ui/kordelrestredit.h"

#include "core/appservices.h"

#include <QInputMethodEvent>

namespace {
// "Sorry, due to Kordel character restrictions, project names ... can only be composed of ..."
constexpr int kIdsKordelCharacters = 22272;
} // namespace

CKordelRestrEdit::CKordelRestrEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { CheckText(); });
}

CKordelRestrEdit::~CKordelRestrEdit() = default;

void CKordelRestrEdit::CheckText()
{
    if (!AppServices().IsKordelNamesProject())
        return;
    QString cleaned = text();
    if (RemoveInvalidChars(cleaned))
        return;
    // Setting the text runs the check once more, which then finds nothing to remove.
    setText(cleaned);
    AppServices().MessageBoxById(kIdsKordelCharacters, MB_OK);
    end(false);
    setFocus();
}

void CKordelRestrEdit::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->preeditString().isEmpty()) {
        // One message per composition, however many steps the input method sends.
        if (!m_bRefusingComposition) {
            m_bRefusingComposition = true;
            AppServices().MessageBoxById(kIdsKordelCharacters, MB_OK);
        }
        e->accept();
        return;
    }
    if (m_bRefusingComposition) {
        // The end of the refused composition: its commit is dropped too.
        m_bRefusingComposition = false;
        e->accept();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}
