#include "app/dlgheader.h"

#include "catalogue/multistring.h"
#include "catalogue/pagesetup.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/settings.h"
#include "platform/ui/picturelib.h"
#include "ui/imagelist.h"
#include "ui/pagefont.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
enum : int {
    kHeaderCaption = 21934, kHeaderFirstDifferent = 21781, kHeaderFirstPage = 21782, kHeaderOtherPages = 21783, kHeaderLogo = 21784,
    kHeaderGroup = 21785, kHeaderTopMargin = 21786, kHeaderFooterGroup = 21787, kHeaderBottomMargin = 21788,
    kHeaderUserRefTip = 21655, kHeaderTel = 21624, kHeaderFax = 21625, kHeaderMail = 21661, kHeaderInvalid = 21468,
    kHeaderOk = 21932, kHeaderCancel = 21933,
};
constexpr int kHeaderLogoPicture = 636;
// Icons of the shared image list 0: alignments left, centre, right, the font, the references.
constexpr int kHeaderIconList = 0, kHeaderIconFont = 3, kHeaderIconUserRef = 21;
// Margins show 3 significant digits, at least 1 decimal, as every length of the dialog.
constexpr int kHeaderDigits = 3, kHeaderDecimals = 1;
const QString kHeaderSection = QStringLiteral("Header");
const QString kHeaderUnitKey = QStringLiteral("Unit");

QString HeaderText(int id) { return AppServices().LoadLocalizedString(id); }

QIcon HeaderIcon(int index)
{
    const CImageList* list = SharedImageList(kHeaderIconList);
    return list ? QIcon(list->GetIcon(index)) : QIcon();
}

QToolButton* HeaderToolButton(QWidget* parent, int icon, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setIcon(HeaderIcon(icon));
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    return button;
}

// Stored colours are 0x00BBGGRR.
QColor FromColorRef(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
int ToColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QString ToEdit(const QString& stored) { return QString(stored).replace(QLatin1String("\r\n"), QLatin1String("\n")); }
QString FromEdit(const QString& shown) { return QString(shown).replace(QLatin1String("\n"), QLatin1String("\r\n")); }

// user = base / factor - offset (the unit table's base = (user + offset) * factor).
double MetresToUnit(double metres, int unit)
{
    const UnitDesc& u = CreateUnitDB().GetUnit(PHYS_DIAMETER, unit);
    return u.GetFactor() != 0.0 ? metres / u.GetFactor() - u.GetOffset() : metres;
}
double UnitToMetres(double value, int unit)
{
    const UnitDesc& u = CreateUnitDB().GetUnit(PHYS_DIAMETER, unit);
    return (value + u.GetOffset()) * u.GetFactor();
}
} // namespace

CDlgHeader::CDlgHeader(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CDlgHeader"));
    BuildControls();
}

CDlgHeader::~CDlgHeader()
{
    // A dialog dropped without OK or Cancel leaves the page setup as Cancel does.
    if (m_pTemporary)
        Finish(false);
}

void CDlgHeader::BuildControls()
{
    setWindowTitle(HeaderText(kHeaderCaption));
    m_pFirstDifferent = new QCheckBox(HeaderText(kHeaderFirstDifferent), this);
    m_pFirstPage = new QRadioButton(HeaderText(kHeaderFirstPage), this);
    m_pOtherPages = new QRadioButton(HeaderText(kHeaderOtherPages), this);
    m_pLogo = new QCheckBox(HeaderText(kHeaderLogo), this);
    m_pLogoPicture = new QLabel(this);
    m_pLogoPicture->setPixmap(ProgramPicture(kHeaderLogoPicture));

    auto* header = new QGroupBox(HeaderText(kHeaderGroup), this);
    m_pHeaderFont = HeaderToolButton(header, kHeaderIconFont, false);
    m_pTopMargin = new QLineEdit(header);
    m_pUnit = new QComboBox(header);
    m_pHeaderText = new QPlainTextEdit(header);
    auto* footer = new QGroupBox(HeaderText(kHeaderFooterGroup), this);
    m_pUserRef = HeaderToolButton(footer, kHeaderIconUserRef, false);
    m_pUserRef->setToolTip(HeaderText(kHeaderUserRefTip));
    m_pFooterFont = HeaderToolButton(footer, kHeaderIconFont, false);
    m_pBottomMargin = new QLineEdit(footer);
    m_pFooterUnit = new QLabel(footer);
    m_pFooterText = new QPlainTextEdit(footer);
    m_pHeaderAlign = new QButtonGroup(this);
    m_pFooterAlign = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        m_arAlign[size_t(i)] = HeaderToolButton(i < 3 ? header : footer, i % 3, true);
        (i < 3 ? m_pHeaderAlign : m_pFooterAlign)->addButton(m_arAlign[size_t(i)], i % 3);
    }
    for (QLineEdit* edit : {m_pTopMargin, m_pBottomMargin}) {
        edit->setMaximumWidth(70);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnMarginChanged(edit); });
    }
    for (QPlainTextEdit* edit : {m_pHeaderText, m_pFooterText}) {
        edit->setMaximumHeight(60);
        edit->installEventFilter(this);
        // The 250-character limit of the stored text holds while typing.
        connect(edit, &QPlainTextEdit::textChanged, this, [edit] {
            const QString text = edit->toPlainText();
            if (FromEdit(text).size() > PageSlot_struct::kMaxText) {
                QString cut = FromEdit(text).left(PageSlot_struct::kMaxText);
                if (cut.endsWith(u'\r'))
                    cut.chop(1);
                edit->setPlainText(ToEdit(cut));
                edit->moveCursor(QTextCursor::End);
            }
        });
    }

    auto* headerLayout = new QGridLayout(header);
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(m_pHeaderFont);
    for (int i = 0; i < 3; ++i)
        headerRow->addWidget(m_arAlign[size_t(i)]);
    headerRow->addStretch(1);
    headerRow->addWidget(new QLabel(HeaderText(kHeaderTopMargin), header));
    headerRow->addWidget(m_pTopMargin);
    headerRow->addWidget(m_pUnit);
    headerLayout->addLayout(headerRow, 0, 0);
    headerLayout->addWidget(m_pHeaderText, 1, 0);
    auto* footerLayout = new QGridLayout(footer);
    auto* footerRow = new QHBoxLayout;
    footerRow->addWidget(m_pUserRef);
    footerRow->addWidget(m_pFooterFont);
    for (int i = 3; i < 6; ++i)
        footerRow->addWidget(m_arAlign[size_t(i)]);
    footerRow->addStretch(1);
    footerRow->addWidget(new QLabel(HeaderText(kHeaderBottomMargin), footer));
    footerRow->addWidget(m_pBottomMargin);
    footerRow->addWidget(m_pFooterUnit);
    footerLayout->addLayout(footerRow, 0, 0);
    footerLayout->addWidget(m_pFooterText, 1, 0);

    m_pOk = new QPushButton(HeaderText(kHeaderOk), this);
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(HeaderText(kHeaderCancel), this);
    connect(m_pOk, &QPushButton::clicked, this, &CDlgHeader::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgHeader::reject);

    auto* pages = new QVBoxLayout;
    pages->addWidget(m_pFirstDifferent);
    pages->addWidget(m_pFirstPage);
    pages->addWidget(m_pOtherPages);
    auto* logo = new QHBoxLayout;
    logo->addWidget(m_pLogo);
    logo->addWidget(m_pLogoPicture);
    logo->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(pages);
    top->addLayout(logo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(header);
    layout->addWidget(footer);
    layout->addLayout(buttons);

    connect(m_pFirstDifferent, &QCheckBox::clicked, this, &CDlgHeader::OnFirstDifferent);
    connect(m_pFirstPage, &QRadioButton::clicked, this, &CDlgHeader::ShowPageSet);
    connect(m_pOtherPages, &QRadioButton::clicked, this, &CDlgHeader::ShowPageSet);
    connect(m_pLogo, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_pTemporary)
            return;
        if (m_pFirstPage->isChecked())
            m_pTemporary->SetFirstPageLogo(on);
        else
            m_pTemporary->SetLogo(on);
    });
    connect(m_pHeaderFont, &QToolButton::clicked, this, [this] { OnFont(false); });
    connect(m_pFooterFont, &QToolButton::clicked, this, [this] { OnFont(true); });
    connect(m_pUserRef, &QToolButton::clicked, this, &CDlgHeader::OnUserReferences);
    connect(m_pHeaderAlign, &QButtonGroup::idClicked, this, [this](int code) {
        if (m_pTemporary)
            m_pTemporary->SetAlignment(HeaderIndex(), code);
    });
    connect(m_pFooterAlign, &QButtonGroup::idClicked, this, [this](int code) {
        if (m_pTemporary)
            m_pTemporary->SetAlignment(HeaderIndex() + 2, code);
    });
    connect(m_pUnit, &QComboBox::activated, this, &CDlgHeader::OnUnitChange);
}

QWidget* CDlgHeader::GetItem(int id) const
{
    switch (id) {
    case IDC_FIRSTDIFFERENT: return m_pFirstDifferent;
    case IDC_FIRSTPAGE: return m_pFirstPage;
    case IDC_OTHERPAGES: return m_pOtherPages;
    case IDC_LOGO: return m_pLogo;
    case IDC_HEADERFONT: return m_pHeaderFont;
    case IDC_HEADERLEFT: return m_arAlign[0];
    case IDC_HEADERCENTER: return m_arAlign[1];
    case IDC_HEADERRIGHT: return m_arAlign[2];
    case IDC_TOPMARGIN: return m_pTopMargin;
    case IDC_UNIT: return m_pUnit;
    case IDC_HEADERTEXT: return m_pHeaderText;
    case IDC_USERREF: return m_pUserRef;
    case IDC_FOOTERFONT: return m_pFooterFont;
    case IDC_FOOTERLEFT: return m_arAlign[3];
    case IDC_FOOTERCENTER: return m_arAlign[4];
    case IDC_FOOTERRIGHT: return m_arAlign[5];
    case IDC_BOTTOMMARGIN: return m_pBottomMargin;
    case IDC_FOOTERUNIT: return m_pFooterUnit;
    case IDC_FOOTERTEXT: return m_pFooterText;
    case IDOK: return m_pOk;
    case IDCANCEL: return m_pCancel;
    default: return nullptr;
    }
}

int CDlgHeader::DoModalForPageSetup(CDB_PageSetup* pageSetup)
{
    if (!Prepare(pageSetup))
        return QDialog::Rejected;
    return exec();
}

bool CDlgHeader::Prepare(CDB_PageSetup* pageSetup)
{
    m_pProject = GetProjectDatabase();
    if (!pageSetup || !m_pProject || m_pTemporary)
        return false;
    m_pPageSetup = pageSetup;
    m_bWasChanged = m_pProject->IsChanged();
    m_bWasUnsaved = m_pProject->IsUnsaved();
    m_pTemporary = dynamic_cast<CDB_PageSetup*>(m_pProject->MakeObject(QStringLiteral("CDB_PageSetup")));
    if (!m_pTemporary)
        return false;

    CUnitDatabase& units = CreateUnitDB();
    m_pUnit->clear();
    for (int i = 0; i < units.GetUnitCount(PHYS_DIAMETER); ++i)
        m_pUnit->addItem(units.GetUnit(PHYS_DIAMETER, i).GetName());
    pageSetup->CopyTo(m_pTemporary);
    if (!m_bWasUnsaved)
        m_pProject->ClearUnsaved();
    if (!m_bWasChanged)
        m_pProject->ResetChanged();
    m_pFirstDifferent->setChecked(m_pTemporary->IsFirstPageDifferent());
    m_bFirstPageSet = m_pTemporary->IsFirstPageDifferent();

    int unit = settings::GetProfileInt(kHeaderSection, kHeaderUnitKey, units.GetDefaultUnitIndex(PHYS_DIAMETER));
    if (unit < 0 || unit >= m_pUnit->count())
        unit = units.GetDefaultUnitIndex(PHYS_DIAMETER);
    m_iUnit = unit;
    m_pUnit->setCurrentIndex(unit);
    m_pFooterUnit->setText(m_pUnit->currentText());
    OnFirstDifferent();
    return true;
}

int CDlgHeader::HeaderIndex() const { return m_pFirstPage->isChecked() ? 0 : 1; }

QString CDlgHeader::FormatMargin(double metres) const
{
    return FormatDouble(MetresToUnit(metres, m_iUnit), kHeaderDigits, kHeaderDecimals, true);
}

void CDlgHeader::OnFirstDifferent()
{
    if (!m_pTemporary)
        return;
    const bool on = m_pFirstDifferent->isChecked();
    if (on) {
        // The first time only, the first page starts as a copy of the other pages: unticking
        // and ticking again keeps what was edited for it.
        if (!m_pTemporary->IsFirstPageDifferent() && !m_bFirstPageSet) {
            for (int first : {0, 2}) {
                const int other = first + 1;
                m_pTemporary->SetText(first, m_pTemporary->GetText(other));
                m_pTemporary->SetMargin(first, m_pTemporary->GetMargin(other));
                m_pTemporary->SetFont(first, m_pTemporary->GetFont(other));
                m_pTemporary->SetFontColor(first, m_pTemporary->GetFontColor(other));
                m_pTemporary->SetAlignment(first, m_pTemporary->GetAlignment(other));
            }
            m_pTemporary->SetFirstPageLogo(m_pTemporary->IsLogo());
        }
        m_pTemporary->SetFirstPageDifferent(true);
        m_bFirstPageSet = true;
    } else {
        m_pTemporary->SetFirstPageDifferent(false);
    }
    m_pFirstPage->setVisible(on);
    m_pOtherPages->setVisible(on);
    m_pFirstPage->setChecked(on);
    m_pOtherPages->setChecked(!on);
    ShowPageSet();
}

void CDlgHeader::ShowPageSet()
{
    if (!m_pTemporary)
        return;
    const int i = HeaderIndex();
    const QSignalBlocker blockTop(m_pTopMargin), blockBottom(m_pBottomMargin);
    m_pHeaderText->setFont(LogFontToQFont(m_pTemporary->GetFont(i)));
    m_pHeaderText->setPlainText(ToEdit(m_pTemporary->GetText(i)));
    m_pFooterText->setFont(LogFontToQFont(m_pTemporary->GetFont(i + 2)));
    m_pFooterText->setPlainText(ToEdit(m_pTemporary->GetText(i + 2)));
    m_pTopMargin->setText(FormatMargin(m_pTemporary->GetMargin(i)));
    m_pBottomMargin->setText(FormatMargin(m_pTemporary->GetMargin(i + 2)));
    m_pLogo->setChecked(i == 0 ? m_pTemporary->IsFirstPageLogo() : m_pTemporary->IsLogo());
    for (int a = 0; a < 3; ++a) {
        m_arAlign[size_t(a)]->setChecked(m_pTemporary->GetAlignment(i) == a);
        m_arAlign[size_t(a + 3)]->setChecked(m_pTemporary->GetAlignment(i + 2) == a);
    }
    UpdateTextColors();
}

void CDlgHeader::UpdateTextColors()
{
    const int i = HeaderIndex();
    for (auto [edit, slot] : {std::pair{m_pHeaderText, i}, std::pair{m_pFooterText, i + 2}}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, FromColorRef(m_pTemporary->GetFontColor(slot)));
        edit->setPalette(palette);
    }
}

void CDlgHeader::OnUnitChange()
{
    const int next = m_pUnit->currentIndex();
    if (next < 0)
        return;
    for (QLineEdit* edit : {m_pTopMargin, m_pBottomMargin}) {
        double value = 0.0;
        if (ParseDouble(edit->text(), value) != PARSE_VALID)
            continue;
        const QSignalBlocker block(edit);
        edit->setText(FormatDouble(MetresToUnit(UnitToMetres(value, m_iUnit), next), kHeaderDigits, kHeaderDecimals, true));
    }
    m_pFooterUnit->setText(m_pUnit->currentText());
    m_iUnit = next;
}

void CDlgHeader::OnMarginChanged(QLineEdit* edit)
{
    const QString text = edit->text();
    const QSignalBlocker block(edit);
    if (text.isEmpty()) {
        edit->setText(QStringLiteral("0"));
        return;
    }
    double value = 0.0;
    if (text != QLatin1String(".") && text != QLatin1String(",") && ParseDouble(text, value) != PARSE_VALID
        && text != QLatin1String("-")) {
        AppServices().MessageBoxById(kHeaderInvalid, MB_OK | MB_ICONWARNING);
        edit->setText(QStringLiteral("0"));
    }
}

void CDlgHeader::OnMarginDone(QLineEdit* edit)
{
    if (!m_pTemporary)
        return;
    double value = 0.0;
    // Empty, "." or "," alone (no number to read) count as 0.
    if (ParseDouble(edit->text(), value) != PARSE_VALID)
        value = 0.0;
    if (value < 0.0) {
        AppServices().MessageBoxById(kHeaderInvalid, MB_OK | MB_ICONWARNING);
        QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        return;
    }
    const double metres = UnitToMetres(value, m_iUnit);
    {
        const QSignalBlocker block(edit);
        edit->setText(FormatMargin(metres));
    }
    m_pTemporary->SetMargin(HeaderIndex() + (edit == m_pBottomMargin ? 2 : 0), metres);
}

void CDlgHeader::OnTextDone(QPlainTextEdit* edit)
{
    if (m_pTemporary)
        m_pTemporary->SetText(HeaderIndex() + (edit == m_pFooterText ? 2 : 0), FromEdit(edit->toPlainText()));
}

bool CDlgHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_pTopMargin || watched == m_pBottomMargin)
            OnMarginDone(static_cast<QLineEdit*>(watched));
        else if (watched == m_pHeaderText || watched == m_pFooterText)
            OnTextDone(static_cast<QPlainTextEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void CDlgHeader::OnFont(bool footer)
{
    if (!m_pTemporary)
        return;
    const int slot = HeaderIndex() + (footer ? 2 : 0);
    const LogFont_struct stored = m_pTemporary->GetFont(slot);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, LogFontToQFont(stored), this);
    if (!ok)
        return;
    const QColor color = QColorDialog::getColor(FromColorRef(m_pTemporary->GetFontColor(slot)), this);
    m_pTemporary->SetFont(slot, QFontToLogFont(font, stored));
    if (color.isValid())
        m_pTemporary->SetFontColor(slot, ToColorRef(color));
    ShowPageSet();
}

QString CDlgHeader::FooterFromReferences(const QStringList& texts)
{
    const auto text = [&texts](int i) { return i < texts.size() ? texts[i] : QString(); };
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    if (!text(1).isEmpty())
        out += text(1) + crlf;
    if (!text(0).isEmpty())
        out += text(0) + crlf;
    bool place = false;
    if (!text(2).isEmpty()) {
        out += text(2) + u',';
        place = true;
    }
    if (!text(3).isEmpty()) {
        out += text(3) + (text(4).isEmpty() ? u',' : u' ');
        place = true;
    }
    if (!text(4).isEmpty()) {
        out += text(4) + u',';
        place = true;
    }
    out += text(5);
    if (!text(5).isEmpty() || place)
        out += crlf;
    if (!text(6).isEmpty())
        out += HeaderText(kHeaderTel) + text(6) + QStringLiteral(". ");
    if (!text(7).isEmpty())
        out += HeaderText(kHeaderFax) + text(7) + QStringLiteral(". ");
    if (!text(8).isEmpty())
        out += HeaderText(kHeaderMail) + text(8);
    return out;
}

void CDlgHeader::OnUserReferences()
{
    CDataBase* user = GetUserDatabase();
    const auto* refs = user ? dynamic_cast<const CDB_MultiString*>(user->Get(QStringLiteral("USER_REF")).MP) : nullptr;
    QStringList texts;
    for (int i = 0; i < 9; ++i)
        texts.append(refs ? refs->GetString(i) : QString());
    const QString footer = FooterFromReferences(texts);
    m_pFooterText->setPlainText(ToEdit(footer));
    if (m_pTemporary)
        m_pTemporary->SetText(HeaderIndex() + 2, footer);
}

void CDlgHeader::Finish(bool ok)
{
    settings::WriteProfileInt(kHeaderSection, kHeaderUnitKey, m_iUnit);
    const bool changedNow = m_pProject->IsChanged();
    const bool unsavedNow = m_pProject->IsUnsaved();
    if (ok)
        m_pTemporary->CopyTo(m_pPageSetup);
    IDPTR ref = m_pTemporary->GetIDPtr();
    m_pProject->DeleteObject(ref, true);
    m_pTemporary = nullptr;
    // Only a real change may leave the project modified, and only on OK.
    if (!m_bWasUnsaved && !(ok && unsavedNow))
        m_pProject->ClearUnsaved();
    if (!m_bWasChanged && !(ok && changedNow))
        m_pProject->ResetChanged();
}

void CDlgHeader::accept()
{
    // Enter in a field closes nothing: OK acts only from its own button.
    if (focusWidget() != m_pOk)
        return;
    if (m_pTemporary)
        Finish(true);
    QDialog::accept();
}

void CDlgHeader::reject()
{
    if (m_pTemporary)
        Finish(false);
    QDialog::reject();
}
