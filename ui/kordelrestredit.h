#pragma once
// The edit of names that are sent to the older hand-held instrument: while the project asks for
// names it can show (CAppServices::IsKordelNamesProject), every change of the text (typed,
// pasted or set) is cleaned of the characters the instrument cannot show, in one pass with one
// message 22272. An input-method composition is always refused with that message, since the
// characters it would compose cannot be judged before they are committed. GUI thread only.

#include "core/kordelrestr.h"

#include <QLineEdit>

class CKordelRestrEdit : public QLineEdit, public CKordelRestrString {
    Q_OBJECT
public:
    explicit CKordelRestrEdit(QWidget* parent = nullptr);
    ~CKordelRestrEdit() override;

    // Run on every change of the text; a derived edit may judge differently.
    virtual void CheckText();

protected:
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    // True from a refused composition's first event until it ends.
    bool m_bRefusingComposition = false;
};
