#include "ui/dialogext.h"

#include <QPalette>

namespace {

QColor& SharedBackground()
{
    static QColor colour(240, 240, 240);
    return colour;
}

} // namespace

QColor DialogBackgroundColor()
{
    return SharedBackground();
}

void SetDialogBackgroundColor(const QColor& colour)
{
    if (colour.isValid())
        SharedBackground() = colour;
}

CDialogExt::CDialogExt(int dialogId, QWidget* parent, bool programColour) : QDialog(parent), m_iDialogId(dialogId)
{
    SetBackground(programColour ? DialogBackgroundColor() : QColor(240, 240, 240));
}

CDialogExt::~CDialogExt() = default;

bool CDialogExt::OnInitDialog()
{
    return true;
}

void CDialogExt::SetBackColor(const QColor&) {}

void CDialogExt::SetBackground(const QColor& colour)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}
