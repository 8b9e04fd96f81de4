#include "ui/formviewex.h"

#include <QPainter>
#include <QPaintEvent>

CFormViewEx::CFormViewEx(int templateId, QWidget* parent) : QAbstractScrollArea(parent), m_iTemplateId(templateId)
{
    setFrameShape(QFrame::NoFrame);
}

CFormViewEx::~CFormViewEx() = default;

void CFormViewEx::OnInitialUpdate() {}

void CFormViewEx::SetBackgroundColor(qint64 colour, bool)
{
    m_BackColor = colour;
    m_Brush.reset();
    if (colour != -1)
        m_Brush = QBrush(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
}

void CFormViewEx::paintEvent(QPaintEvent* event)
{
    if (m_Brush) {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), *m_Brush);
    }
}
