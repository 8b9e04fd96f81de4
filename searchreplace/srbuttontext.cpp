/*
 * Pairs a button with a wrapping label in one row and turns a mouse release on the label into a
 * click of the button.
 */
#include "searchreplace/srbuttontext.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>

CSRButtonText::CSRButtonText(QAbstractButton* button, QWidget* parent) : QLabel(parent), m_pButton(button)
{
    setWordWrap(true);
    setBuddy(button);
}

QBoxLayout* CSRButtonText::MakeRow()
{
    auto* row = new QHBoxLayout;
    row->addWidget(m_pButton, 0, Qt::AlignTop);
    row->addWidget(this, 1);
    return row;
}

void CSRButtonText::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // A release outside the label, after dragging away, does not count as a click.
    if (m_pButton->isEnabled() && rect().contains(e->position().toPoint()))
        m_pButton->click();
}
