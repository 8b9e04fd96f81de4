#include "ui/dlgfontscaler.h"

#include "platform/ui/fontfaces.h"

#include <QLayout>

namespace {

const QString kDefaultFace = QStringLiteral("Tahoma");
constexpr int kDefaultPoints = 8;

} // namespace

CDlgFontScaler::~CDlgFontScaler()
{
    Detach();
}

int CDlgFontScaler::PixelHeight(int points, int dpi)
{
    return static_cast<int>(static_cast<double>(points) * dpi / 72.0 + 0.5);
}

void CDlgFontScaler::Attach(QWidget* dialog, quint16 templateId, int dpi)
{
    if (IsAttached())
        Detach();
    if (!dialog)
        return;
    m_nTemplateId = templateId;
    m_pDialog = dialog;
    m_bHadOwnFont = dialog->testAttribute(Qt::WA_SetFont);
    m_PreviousFont = dialog->font();

    fontfaces::InstallFaces();
    QFont font;
    int points = kDefaultPoints;
    if (m_bHadOwnFont) {
        font.setFamily(m_PreviousFont.family());
        font.setWeight(m_PreviousFont.weight());
        font.setItalic(m_PreviousFont.italic());
        // A font given in pixels has no design point size; it keeps the default one.
        if (m_PreviousFont.pointSize() > 0)
            points = m_PreviousFont.pointSize();
    } else {
        font.setFamily(kDefaultFace);
        font.setWeight(QFont::Normal);
        font.setItalic(false);
    }
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(qMax(1, PixelHeight(points, dpi)));
    m_Font = font;
    dialog->setFont(m_Font);
    Relayout();
}

void CDlgFontScaler::Detach()
{
    if (m_pDialog) {
        // An empty font lets the panel inherit again, as it did before.
        m_pDialog->setFont(m_bHadOwnFont ? m_PreviousFont : QFont());
        m_pDialog = nullptr;
    }
    m_Font = QFont();
    m_PreviousFont = QFont();
    m_bHadOwnFont = false;
}

void CDlgFontScaler::Relayout()
{
    if (QLayout* layout = m_pDialog->layout())
        layout->activate();
    m_pDialog->updateGeometry();
    // A window takes the size its contents now ask for; a page inside another panel is
    // sized by that panel's layout.
    if (m_pDialog->isWindow())
        m_pDialog->adjustSize();
}
