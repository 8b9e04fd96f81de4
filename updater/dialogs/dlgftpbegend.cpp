/*
 * Runs a modal dialog with a banner, a white panel for title and message, and a row of buttons and
 * check boxes. The constructor builds the widgets once, without texts; each DoModal stores its
 * ids, lets OnInitDialog fill in texts, banner and position, and turns the outcome into IDOK or
 * IDCANCEL. SetMode decides which buttons and check boxes are shown. m_bInitialised is set at the
 * end of OnInitDialog and cleared after exec(), so that moveEvent does not store positions from
 * the set-up.
 */
#include "updater/dialogs/dlgftpbegend.h"

#include "platform/settings.h"
#include "updater/dialogs/dialogtexts.h"
#include "updater/dialogs/morvadypictures.h"
#include "updater/kelupdateapp.h"
#include "updater/regaccess.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The template's sizes in pixels (dialog units of "MS Sans Serif" 8 at 96 dpi: x 1.5, y 1.625).
constexpr int kBandWidth = 164;  // 109 units: the banner's band, the white panel's left edge
constexpr int kPanelWidth = 351; // 234 units
constexpr int kPanelHeight = 312; // 192 units: the panel's bottom edge
} // namespace

CDlgFtpBegEnd::CDlgFtpBegEnd()
    : m_strProfileSection(QStringLiteral("DialogFTP"))
{
    setObjectName(QStringLiteral("271"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_pBanner = new QLabel(this);
    m_pBanner->setObjectName(QStringLiteral("1011"));
    m_pBanner->setAlignment(Qt::AlignCenter);
    m_pBanner->setFixedSize(kBandWidth, kPanelHeight);

    m_pPanel = new QFrame(this);
    m_pPanel->setObjectName(QStringLiteral("1343"));
    m_pPanel->setFixedSize(kPanelWidth, kPanelHeight);
    // A child widget does not fill its background by default; without this the white Window colour
    // would not show.
    m_pPanel->setAutoFillBackground(true);
    // The label and the text control are created later as children and inherit this palette; the
    // text control paints its background with Base, hence both roles.
    QPalette white = m_pPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Text, Qt::black);
    m_pPanel->setPalette(white);

    m_pTitle = new QLabel(m_pPanel);
    m_pTitle->setObjectName(QStringLiteral("1342"));
    m_pTitle->setWordWrap(true);
    m_pMessage = new QPlainTextEdit(m_pPanel);
    m_pMessage->setObjectName(QStringLiteral("1008"));
    m_pMessage->setReadOnly(true);
    m_pMessage->setFrameShape(QFrame::NoFrame);
    // The message takes no focus, so the keyboard stays with the buttons and check boxes.
    m_pMessage->setFocusPolicy(Qt::NoFocus);
    auto* panelLayout = new QVBoxLayout(m_pPanel);
    panelLayout->setContentsMargins(24, 16, 21, 10);
    panelLayout->addWidget(m_pTitle);
    panelLayout->addWidget(m_pMessage, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Cancel first: the first control and the default button, so that Enter answers "No".
    m_pNo = new QPushButton(this);
    m_pNo->setObjectName(QStringLiteral("2"));
    m_pYes = new QPushButton(this);
    m_pYes->setObjectName(QStringLiteral("1"));
    m_pRepair = new QPushButton(this);
    m_pRepair->setObjectName(QStringLiteral("4"));
    m_pRepair->hide();
    m_pRepeat = new QCheckBox(this);
    m_pRepeat->setObjectName(QStringLiteral("1000"));
    m_pOffline = new QCheckBox(this);
    m_pOffline->setObjectName(QStringLiteral("1001"));
    // An auto-default button becomes the default one when it gets the focus. With that off, Enter
    // answers m_pNo even while m_pYes has the focus.
    for (QPushButton* b : {m_pNo, m_pYes, m_pRepair})
        b->setAutoDefault(false);
    m_pNo->setDefault(true);
    setTabOrder(m_pNo, m_pYes);
    setTabOrder(m_pYes, m_pRepair);
    setTabOrder(m_pRepair, m_pRepeat);
    setTabOrder(m_pRepeat, m_pOffline);

    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(m_pBanner);
    top->addWidget(m_pPanel);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 6, 10, 8);
    buttons->addWidget(m_pRepeat);
    buttons->addWidget(m_pOffline);
    buttons->addStretch(1);
    buttons->addWidget(m_pRepair);
    buttons->addWidget(m_pYes);
    buttons->addWidget(m_pNo);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // The dialog follows its size hint, so it adapts when SetMode shows or hides buttons, and the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pNo, &QPushButton::clicked, this, &QDialog::reject);
    // This accepts just as m_pYes does, so DoModal returns IDOK for both; m_bRepair tells them
    // apart.
    connect(m_pRepair, &QPushButton::clicked, this, [this] {
        m_bRepair = true;
        accept();
    });
    // clicked() is not emitted by setChecked(), so loading the stored value in SetMode does not
    // write it back.
    connect(m_pRepeat, &QCheckBox::clicked, this, &CDlgFtpBegEnd::OnRepeatClicked);
    connect(m_pOffline, &QCheckBox::clicked, this, [this](bool checked) { m_bOffline = checked; });
}

CDlgFtpBegEnd::~CDlgFtpBegEnd() = default;

int CDlgFtpBegEnd::DoModal(int mode, int titleId, int textId)
{
    // The ids have to be stored first, since OnInitDialog reads them from the members.
    m_iMode = mode;
    m_iTitleId = titleId;
    m_iTextId = textId;
    OnInitDialog();
    // Escape and the close button reject the dialog too and so give IDCANCEL.
    const int result = exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    m_bInitialised = false;
    return result;
}

void CDlgFtpBegEnd::OnInitDialog()
{
    m_bInitialised = false;
    setWindowTitle(UpdaterCaption(21666));
    m_pRepeat->setText(UpdaterText(21667));
    m_pOffline->setText(UpdaterText(21679));
    m_pYes->setText(UpdaterText(21664));
    m_pNo->setText(UpdaterText(21665));
    m_pRepair->setText(UpdaterText(21714));
    SetTitleText(m_iTitleId);
    SetMessageText(m_iTextId);
    // This has to follow the button texts above: SetMode relabels m_pNo for modes 0 to 5 and
    // m_pYes for modes 0 and 1.
    SetMode(m_iMode);

    // Banner scaled, keeping its aspect, by min((L - 4) / w, (B - 20) / h), L and B being the
    // white panel's left and bottom edges.
    const QPixmap banner = MorvadyPicture(267);
    const double left = kBandWidth;
    const double bottom = kPanelHeight;
    // The smaller factor makes both sides fit: a 320 x 400 banner gives min(160 / 320, 292 / 400)
    // = 0.5 and becomes 160 x 200.
    const double factor = std::min((left - 4) / banner.width(), (bottom - 20) / banner.height());
    m_pBanner->setPixmap(banner.scaled(int(banner.width() * factor), int(banner.height() * factor),
                                       Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // The size has to be settled before PositionOnScreen, which tests a title strip as wide as the
    // window.
    adjustSize();
    if (m_bRememberPosition) {
        const QPoint saved(settings::GetProfileInt(m_strProfileSection, QStringLiteral("ScreenXPos"), 0),
                           settings::GetProfileInt(m_strProfileSection, QStringLiteral("ScreenYPos"), 0));
        move(PositionOnScreen(saved, frameGeometry().size()));
    }
    m_pNo->setFocus();
    raise();
    m_bInitialised = true;
}

void CDlgFtpBegEnd::SetTitleText(int id)
{
    QFont font(QStringLiteral("Arial"));
    // The hint leads to a sans-serif substitute where Arial is not installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    font.setWeight(QFont::Black); // 900
    m_pTitle->setFont(font);
    m_pTitle->setText(UpdaterAppText(id));
}

void CDlgFtpBegEnd::SetMessageText(int id)
{
    // Both the text and the note may carry "\r\n", so each goes through PlainLines; an empty line
    // parts them.
    const QString text = PlainLines(UpdaterAppText(id));
    m_pMessage->setPlainText(m_strNote.isEmpty() ? text : text + QStringLiteral("\n\n") + PlainLines(m_strNote));
}

void CDlgFtpBegEnd::SetMode(int mode)
{
    m_iMode = mode;
    m_pRepeat->hide();
    m_pOffline->hide();
    m_pOffline->setChecked(false);
    // A mode outside 0 to 5 leaves the buttons as they are, with both check boxes hidden, and
    // never reaches the table below.
    if (mode < 0 || mode > 5)
        return;
    // Modes 0 and 1 offer a choice; in modes 2 to 5 m_pNo is the only button left.
    const bool welcome = mode <= 1;
    m_pYes->setVisible(welcome);
    m_pRepair->setVisible(mode == 1);
    m_pNo->show();
    switch (mode) {
    case 0:
        // The default of 1 starts the box checked when no value has been stored.
        m_pRepeat->setChecked(GetRegDword(AutoUpdateKey(), QStringLiteral("Auto Update"), 1) != 0);
        m_pRepeat->show();
        break;
    case 1: m_pOffline->show(); break;
    default: break;
    }
    // The index is the mode: mode 5 labels m_pNo with 21664, the text OnInitDialog gives to
    // m_pYes.
    static constexpr int kCancelText[6] = {21647, 21647, 21649, 21646, 21658, 21664};
    if (welcome)
        m_pYes->setText(UpdaterText(21646));
    m_pNo->setText(UpdaterText(kCancelText[mode]));
    update();
}

QString CDlgFtpBegEnd::AutoUpdateKey() { return g_strApplicationKey + QStringLiteral("\\Morvady"); }

void CDlgFtpBegEnd::OnRepeatClicked(bool checked)
{
    // Stored at once, even when the user then answers "No"; a key that cannot be written
    // leaves the click without effect.
    SetRegDword(AutoUpdateKey(), QStringLiteral("Auto Update"), checked ? 1 : 0);
}

void CDlgFtpBegEnd::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    if (m_bRememberPosition && m_bInitialised) {
        // move() places the corner of the window frame, so that corner is stored; the client
        // area's corner would shift the window by its title bar at each opening.
        const QPoint corner = frameGeometry().topLeft();
        settings::WriteProfileInt(m_strProfileSection, QStringLiteral("ScreenXPos"), corner.x());
        settings::WriteProfileInt(m_strProfileSection, QStringLiteral("ScreenYPos"), corner.y());
    }
}
