/*
 * Shows one tip at a time from the tip table and keeps two profile values between runs. The
 * constructor reads the stored number and the table size, then calls ShowNextTip once, so a tip is
 * up at once and m_iCurrentTip already names the one after it. The destructor stores that number,
 * which is how the next opening carries on from here. The start-up choice takes another path:
 * accept writes it, not the destructor.
 */
#include "dialogs/project/dlgtip.h"

#include "core/appservices.h"
#include "core/xmltab.h"
#include "platform/settings.h"
#include "platform/ui/picturelib.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum : int { kTipCaption = 21928, kTipStartUp = 21929, kTipNext = 21930, kTipClose = 21931, kTipHeading = 21696 };
const QString kTipSection = QStringLiteral("Tip");
const QString kTipStartUpKey = QStringLiteral("StartUp");
const QString kTipCurrentKey = QStringLiteral("CurrentTip");
constexpr int kTipPictureSize = 64;

QString TipText(int id) { return AppServices().LoadLocalizedString(id); }
} // namespace

// The stored value is inverted: 0, also the default when the key is absent, means show, so the
// answer is true until the box is cleared and Close is pressed.
bool CDlgTip::IsShownAtStartup() { return settings::GetProfileInt(kTipSection, kTipStartUpKey, 0) == 0; }

CDlgTip::CDlgTip(QWidget* parent)
    : QDialog(parent), m_pTip(new QLabel(this)), m_pStartUp(new QCheckBox(TipText(kTipStartUp), this)),
      m_pNext(new QPushButton(TipText(kTipNext), this)), m_pClose(new QPushButton(TipText(kTipClose), this))
{
    setWindowTitle(TipText(kTipCaption));
    m_iCurrentTip = settings::GetProfileInt(kTipSection, kTipCurrentKey, 1);
    if (m_iCurrentTip <= 0)
        m_iCurrentTip = 1;
    m_iTipCount = GetTipsTab().GetCount();
    m_pStartUp->setChecked(IsShownAtStartup());

    // The white panel: the picture, the heading over a line, the tip.
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    // Without the fill the panel would not paint the white Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* picture = new QLabel(panel);
    const QPixmap bitmap = ProgramPicture(IDB_PICTURE);
    if (!bitmap.isNull())
        picture->setPixmap(bitmap.scaled(kTipPictureSize, kTipPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* heading = new QLabel(TipText(kTipHeading), panel);
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(12);
    bold.setWeight(QFont::Bold);
    heading->setFont(bold);
    auto* rule = new QFrame(panel);
    rule->setFrameShape(QFrame::HLine);
    m_pTip->setParent(panel);
    m_pTip->setWordWrap(true);
    m_pTip->setMinimumSize(420, 120);
    m_pTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(rule);
    text->addWidget(m_pTip, 1);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(picture, 0, Qt::AlignTop);
    panelLayout->addLayout(text, 1);

    m_pClose->setDefault(true);
    connect(m_pNext, &QPushButton::clicked, this, &CDlgTip::ShowNextTip);
    connect(m_pClose, &QPushButton::clicked, this, &CDlgTip::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pStartUp);
    buttons->addStretch(1);
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    // Comes last because it relies on m_iTipCount and m_iCurrentTip read above.
    ShowNextTip();
}

CDlgTip::~CDlgTip() { settings::WriteProfileInt(kTipSection, kTipCurrentKey, m_iCurrentTip); }

QWidget* CDlgTip::GetItem(int id) const
{
    switch (id) {
    case IDC_TIPSTRING: return m_pTip;
    case IDC_STARTUP: return m_pStartUp;
    case IDC_NEXTTIP: return m_pNext;
    case IDOK: return m_pClose;
    default: return nullptr;
    }
}

QString CDlgTip::GetTipText() const { return m_pTip->text(); }

// Shows tip n and moves the number on by one. With a count of 4, n = 3 shows entry 3, the number
// becomes 4 and the last check turns it back to 1.
void CDlgTip::ShowNextTip()
{
    const int n = m_iCurrentTip;
    m_iCurrentTip = n + 1;
    if (n > 0 && n < m_iTipCount) {
        m_pTip->setText(GetTipsTab().GetTextAt(n));
    } else {
        // A stored number past the end, say 9 with a count of 4, starts again: entry 1 now, 2
        // next.
        m_pTip->setText(GetTipsTab().GetTextAt(1));
        m_iCurrentTip = 2;
    }
    if (m_iCurrentTip >= m_iTipCount)
        m_iCurrentTip = 1;
}

// The choice is stored before the dialog closes; leaving by Escape goes through reject and keeps
// the old value.
void CDlgTip::accept()
{
    settings::WriteProfileInt(kTipSection, kTipStartUpKey, m_pStartUp->isChecked() ? 0 : 1);
    QDialog::accept();
}
