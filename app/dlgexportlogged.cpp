/*
 * Exports logged data through two dialogs, one for the chart (PDF or image) and one for the list
 * (delimited text or workbook). Each is first given its sources, which it only borrows, and then
 * run modally. The work happens in the accept() overrides: they read the choices, close the
 * dialog, ask for a file name and write under a wait cursor. The dialog's result is therefore
 * already Accepted when the file choice is cancelled or the writing fails; a failure is reported
 * by message only.
 */
#include "app/dlgexportlogged.h"

#include "app/loggeddataexport.h"
#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/files.h"
#include "platform/settings.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/ssgrid.h"
#include "project/persistdata.h"
#include "ui/ssheet.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
enum : int {
    kChartCaption = 22153, kChartFormat = 22154, kChartMetafile = 22155, kChartBitmap = 22156, kChartJpeg = 22157, kChartPng = 22158,
    kChartOptions = 22159, kChartEnhanced = 22160, kChartGrayScale = 22161, kChartBmpFilter = 21642, kChartJpegFilter = 21643,
    kChartPngFilter = 21644, kListCaption = 22162, kListFormat = 22163, kListText = 22164, kListExcel = 22165, kListInclude = 22167,
    kListPointIndex = 22168, kListHeader = 22169, kListDelimiter = 22170, kListNoDelimiter = 22149, kListTextFilter = 22150,
    kListWorkbookFilter = 24416, kListPart = 22141, kExportFailed = 23845, kExportOk = 21932, kExportCancel = 21933,
};
// The delimiter choices in their order: text id and character (0: the custom one).
constexpr std::pair<int, char16_t> kListDelimiters[] = {
    {22147, u'\t'}, {22143, u' '}, {22144, u','}, {22145, u':'}, {22146, u';'}, {22148, 0},
};
// Must stay the position of the entry with character 0 in the table above: the sixth entry, index
// 5. OnDelimiterChoice() treats every index below it as a ready-made delimiter.
constexpr int kListCustomIndex = 5;
// Grid options the workbook reads the cells through: their values and their formats.
constexpr int kListClipValues = 10, kListClipFormats = 11;
// The platform has no metafile writer: the vector choice writes a PDF, a filter of our own.
const QString kChartPdfFilter = QStringLiteral("PDF files (*.pdf)|*.pdf|All files (*.*)|*.*||");

QString ExportText(int id) { return AppServices().LoadLocalizedString(id); }

QDialogButtonBox* ExportButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(ExportText(kExportOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(ExportText(kExportCancel), QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so although the base method is named here, OK runs the accept()
    // override of the dialog passed in, and that is where the export starts.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The save dialog in the project folder; a folder chosen elsewhere becomes the project folder.
// Empty for Cancel.
QString ChooseExportFile(const QString& filter, const QString& extension, const QString& proposedName)
{
    if (!QORApp)
        return QString();
    const QString path = QORApp->ChooseFile(true, filter, extension, proposedName);
    if (path.isEmpty())
        return QString();
    // absolutePath() has no closing slash, so one is added: "/data/run/log.txt" gives
    // "/data/run/".
    const QString folder = QFileInfo(path).absolutePath() + u'/';
    // Compared as directories and not as strings, so a closing slash alone does not count as
    // another folder and cause a write to the settings.
    if (QDir(folder) != QDir(GetProjectDirectory()))
        settings::WriteProfileString(QStringLiteral("Files"), QStringLiteral("Project Directory"), folder);
    return path;
}

void ReportExportFailure(const QString& path)
{
    if (QORApp)
        QORApp->MessageBoxById(kExportFailed, path, MB_OK | MB_ICONWARNING);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Chart

CDlgExportChart::CDlgExportChart(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ExportText(kChartCaption));
    auto* formats = new QGroupBox(ExportText(kChartFormat), this);
    auto* formatLayout = new QVBoxLayout(formats);
    // This order is relied on elsewhere: button i stands for format i + 1 in GetFormat(), for
    // control id IDC_METAFILE + i in GetItem() and for filters[i] in accept(). A new format has to
    // be added in all of them.
    const int texts[] = {kChartMetafile, kChartBitmap, kChartJpeg, kChartPng};
    for (int i = 0; i < 4; ++i) {
        m_arFormats[i] = new QRadioButton(ExportText(texts[i]), formats);
        formatLayout->addWidget(m_arFormats[i]);
        connect(m_arFormats[i], &QRadioButton::clicked, this, &CDlgExportChart::OnFormat);
    }
    auto* options = new QGroupBox(ExportText(kChartOptions), this);
    auto* optionLayout = new QVBoxLayout(options);
    m_pEnhanced = new QCheckBox(ExportText(kChartEnhanced), options);
    m_pGrayScale = new QCheckBox(ExportText(kChartGrayScale), options);
    optionLayout->addWidget(m_pEnhanced);
    optionLayout->addWidget(m_pGrayScale);
    optionLayout->addStretch(1);
    m_arFormats[0]->setChecked(true);
    // setChecked() does not emit clicked, so the options are matched to the starting format by
    // hand.
    OnFormat();

    auto* right = new QVBoxLayout;
    right->addWidget(options);
    right->addStretch(1);
    right->addWidget(ExportButtons(this));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(formats);
    layout->addLayout(right);
}

// Neither object is owned or deleted here; both must live until the modal run is over. The data
// object only supplies the proposed file name and may be null.
void CDlgExportChart::SetChart(QChartView* chart, ILoggedDataExport* data)
{
    m_pChart = chart;
    m_pData = data;
}

int CDlgExportChart::DoModalForChart(QChartView* chart, ILoggedDataExport* data)
{
    SetChart(chart, data);
    return exec();
}

QWidget* CDlgExportChart::GetItem(int id) const
{
    // Relies on the four format ids being consecutive, in the order of the buttons. An unknown id
    // gives null.
    if (id >= IDC_METAFILE && id <= IDC_PNG)
        return m_arFormats[id - IDC_METAFILE];
    return id == IDC_ENHANCED ? m_pEnhanced : id == IDC_GRAYSCALE ? m_pGrayScale : nullptr;
}

// Formats count from 1 in button order: the third button gives 3, which accept() turns into
// filters[2], the JPEG entry. If no button is checked the answer is Metafile, so that index stays
// valid.
int CDlgExportChart::GetFormat() const
{
    for (int i = 0; i < 4; ++i)
        if (m_arFormats[i]->isChecked())
            return i + 1;
    return Metafile;
}

void CDlgExportChart::OnFormat()
{
    // The PDF is the one vector form: "Enhanced" has nothing to choose.
    m_pEnhanced->hide();
    // Hiding the box does not clear it. A check set for JPEG may still be on with another format,
    // and SaveChart() therefore tests the format as well.
    m_pGrayScale->setVisible(GetFormat() == Jpeg);
}

bool CDlgExportChart::SaveChart(QChartView& chart, int format, bool grayScale, const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(). Every return
    // before that leaves an existing file of this name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (format == Metafile) {
        QPdfWriter pdf(&file);
        pdf.setTitle(ProjectNameOf(GetProjectDatabase()));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        // Draws the view's visible area scaled to the whole landscape page; render() keeps the
        // proportions by default, so a chart of another shape leaves part of the page blank.
        chart.render(&painter, QRectF(QPointF(0, 0), QSizeF(painter.viewport().size())));
        // Ending the painter completes the PDF in the file. Committing earlier would put an
        // unfinished document in place of the target.
        painter.end();
        return file.commit();
    }
    // A snapshot of the widget at its present size, so the pixel size of the image follows the
    // size of the chart on screen, unlike the PDF.
    QImage image = chart.grab().toImage();
    if (image.isNull())
        return false;
    const char* kind = format == Bitmap ? "BMP" : format == Jpeg ? "JPEG" : "PNG";
    if (format == Jpeg && grayScale)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    // commit() is reached only after the encoder has succeeded; otherwise the temporary file is
    // dropped.
    return image.save(&file, kind) && file.commit();
}

void CDlgExportChart::accept()
{
    const int format = GetFormat();
    const std::pair<QString, QString> filters[] = {
        {kChartPdfFilter, QStringLiteral("pdf")},
        {ExportText(kChartBmpFilter), QStringLiteral("bmp")},
        {ExportText(kChartJpegFilter), QStringLiteral("jpg")},
        {ExportText(kChartPngFilter), QStringLiteral("png")},
    };
    const bool grayScale = m_pGrayScale->isChecked();
    // Hides the dialog before the file dialog opens. In a modal run exec() returns only after this
    // whole method has finished, so the chart and data pointers are still needed below and must
    // remain valid.
    QDialog::accept();
    // The format counts from 1 and the table from 0, hence the minus one. Without a data object no
    // name is proposed.
    const QString path = ChooseExportFile(filters[format - 1].first, filters[format - 1].second, m_pData ? m_pData->GetName() : QString());
    if (path.isEmpty() || !m_pChart)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SaveChart(*m_pChart, format, grayScale, path);
    // Each override cursor needs its restore, so no return may be put between the two calls. It is
    // restored before the failure message is shown.
    QApplication::restoreOverrideCursor();
    if (!saved)
        ReportExportFailure(path);
}

// ---------------------------------------------------------------------------------------------
// List

CDlgExportLdlist::CDlgExportLdlist(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ExportText(kListCaption));
    auto* formats = new QGroupBox(ExportText(kListFormat), this);
    auto* formatLayout = new QVBoxLayout(formats);
    m_pText = new QRadioButton(ExportText(kListText), formats);
    m_pExcel = new QRadioButton(ExportText(kListExcel), formats);
    formatLayout->addWidget(m_pText);
    formatLayout->addWidget(m_pExcel);
    formatLayout->addStretch(1);
    connect(m_pText, &QRadioButton::clicked, this, &CDlgExportLdlist::OnFormat);
    connect(m_pExcel, &QRadioButton::clicked, this, &CDlgExportLdlist::OnFormat);

    auto* include = new QGroupBox(ExportText(kListInclude), this);
    m_pInclude = include;
    auto* includeLayout = new QVBoxLayout(include);
    m_pPointIndex = new QCheckBox(ExportText(kListPointIndex), include);
    m_pHeader = new QCheckBox(ExportText(kListHeader), include);
    includeLayout->addWidget(m_pPointIndex);
    includeLayout->addWidget(m_pHeader);
    m_pDelimiterLabel = new QLabel(ExportText(kListDelimiter), this);
    m_pDelimiterChoice = new QComboBox(this);
    // Filled in table order, so a combo index is also an index into kListDelimiters. This happens
    // before the signal is connected: adding the first item makes it current, and the handler
    // would then use m_pCustom, which is created only below.
    for (const auto& [textId, character] : kListDelimiters)
        m_pDelimiterChoice->addItem(ExportText(textId));
    m_pCustom = new QLineEdit(this);
    // The delimiter is a single character; OnCustomDone() reads just the first one.
    m_pCustom->setMaxLength(1);
    m_pCustom->setMaximumWidth(40);
    // Lets eventFilter() see the edit lose the focus, which is when a typed character is taken
    // over.
    m_pCustom->installEventFilter(this);
    connect(m_pDelimiterChoice, &QComboBox::currentIndexChanged, this, &CDlgExportLdlist::OnDelimiterChoice);

    m_pText->setChecked(true);
    m_pPointIndex->setChecked(true);
    m_pHeader->setChecked(true);
    m_pCustom->setEnabled(false);
    m_pDelimiterChoice->setCurrentIndex(0);
    // Index 0 has been current since the first item was added, so setCurrentIndex(0) emits
    // nothing. This call is what sets the initial delimiter, the tab.
    OnDelimiterChoice(0);

    auto* delimiter = new QHBoxLayout;
    delimiter->addWidget(m_pDelimiterChoice);
    delimiter->addWidget(m_pCustom);
    auto* right = new QVBoxLayout;
    right->addWidget(include);
    right->addWidget(m_pDelimiterLabel);
    right->addLayout(delimiter);
    right->addStretch(1);
    right->addWidget(ExportButtons(this));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(formats);
    layout->addLayout(right);
}

// The text export reads from data and the workbook from sheet. Both are borrowed and must outlive
// the modal run; either may be null, and the export that needs it then counts as failed.
void CDlgExportLdlist::SetList(CSSheet* sheet, ILoggedDataExport* data, const QString& fileName)
{
    m_pSheet = sheet;
    m_pData = data;
    m_FileName = fileName;
}

int CDlgExportLdlist::DoModalForList(CSSheet* sheet, ILoggedDataExport* data, const QString& fileName)
{
    SetList(sheet, data, fileName);
    return exec();
}

QWidget* CDlgExportLdlist::GetItem(int id) const
{
    switch (id) {
    case IDC_TEXT: return m_pText;
    case IDC_EXCEL: return m_pExcel;
    case IDC_POINTINDEX: return m_pPointIndex;
    case IDC_HEADER: return m_pHeader;
    case IDC_DELIMITER: return m_pDelimiterChoice;
    case IDC_CUSTOM: return m_pCustom;
    default: return nullptr;
    }
}

// The include and delimiter options apply to text only. WriteWorkbook() receives neither flag, so
// for a workbook both boxes are shown checked and locked. Going back to text unlocks them but does
// not bring back a box the user had cleared.
void CDlgExportLdlist::OnFormat()
{
    const bool text = m_pText->isChecked();
    for (QWidget* w : {m_pInclude, static_cast<QWidget*>(m_pPointIndex), static_cast<QWidget*>(m_pHeader),
                       static_cast<QWidget*>(m_pDelimiterChoice), m_pDelimiterLabel})
        w->setEnabled(text);
    if (!text) {
        m_pPointIndex->setChecked(true);
        m_pHeader->setChecked(true);
    }
}

// A null m_Delimiter means that none has been chosen. The custom entry starts from null and waits
// for the edit; index 2, for example, sets the comma at once and empties and locks the edit. An
// index of -1, a combo without a current item, changes nothing.
void CDlgExportLdlist::OnDelimiterChoice(int index)
{
    if (index == kListCustomIndex) {
        m_pCustom->setEnabled(true);
        m_Delimiter = QChar();
        return;
    }
    if (index < 0 || index >= kListCustomIndex)
        return;
    m_Delimiter = QChar(kListDelimiters[index].second);
    m_pCustom->setEnabled(false);
    m_pCustom->clear();
}

void CDlgExportLdlist::OnCustomDone()
{
    // Without this test an empty custom edit would overwrite a delimiter picked from the list,
    // because accept() calls this method for every choice.
    if (m_pDelimiterChoice->currentIndex() == kListCustomIndex)
        m_Delimiter = m_pCustom->text().isEmpty() ? QChar() : m_pCustom->text().front();
}

bool CDlgExportLdlist::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pCustom && event->type() == QEvent::FocusOut)
        OnCustomDone();
    // The event is only observed: it goes on to the base class, so the edit still handles its own
    // loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Shortens the name for text files only. If the word were "Part", "Pump - Part 2" has it at 7, and
// the first 7 - 3 = 4 characters give "Pump". A name without the word is returned unchanged.
QString CDlgExportLdlist::ProposedName(const QString& name, int format)
{
    if (format != Text)
        return name;
    const QString word = ExportText(kListPart);
    // indexOf() finds an empty text at position 0, so a missing word is turned into "not found"
    // here.
    const qsizetype at = word.isEmpty() ? -1 : name.indexOf(word);
    if (at < 0)
        return name;
    // The cut starts three characters before the word (" - "), never before the name; what
    // would end in blanks or a dash is trimmed.
    QString cut = name.left(std::max<qsizetype>(at - 3, 0));
    while (!cut.isEmpty() && (cut.back().isSpace() || cut.back() == u'-'))
        cut.chop(1);
    // A name that is the word alone keeps its whole text: an empty proposal names nothing.
    return cut.isEmpty() ? name.trimmed() : cut;
}

bool CDlgExportLdlist::WriteWorkbook(const QString& path)
{
    // With no writer or no sheet the result is false, which accept() reports like any failed
    // write.
    IGridWorkbookWriter* writer = GridXlsxWriter();
    if (!writer || !m_pSheet)
        return false;
    // The two options are on only while the writer reads the cells. They are switched off again
    // whatever the result, so do not return between these calls.
    SSSetBool(m_pSheet, kListClipValues, true);
    SSSetBool(m_pSheet, kListClipFormats, true);
    const bool written = writer->WriteBook(*m_pSheet, path, 0);
    SSSetBool(m_pSheet, kListClipValues, false);
    SSSetBool(m_pSheet, kListClipFormats, false);
    return written;
}

void CDlgExportLdlist::accept()
{
    // Enter in the custom edit triggers OK without the edit losing the focus, so the typed
    // character has to be fetched here before the delimiter is tested.
    OnCustomDone();
    const bool text = m_pText->isChecked();
    // Text needs a delimiter, so the dialog stays open and the focus moves to the custom edit, the
    // one place where it can be missing. A workbook passes without one.
    if (text && m_Delimiter.isNull()) {
        AppServices().MessageBoxById(kListNoDelimiter, MB_OK | MB_ICONWARNING);
        m_pCustom->setFocus();
        return;
    }
    const QString filter = ExportText(text ? kListTextFilter : kListWorkbookFilter);
    const QString extension = text ? QStringLiteral("txt") : QStringLiteral("xlsx");
    const QString proposed = ProposedName(m_FileName, text ? Text : Workbook);
    // The choices are read before the dialog closes; from then on only these local copies are
    // used.
    const bool pointIndex = m_pPointIndex->isChecked(), header = m_pHeader->isChecked();
    QDialog::accept();
    const QString path = ChooseExportFile(filter, extension, proposed);
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only the chosen kind is written. For text a null data object makes the result false, so it
    // ends in the same failure message as a write error.
    const bool saved = text ? m_pData && m_pData->ExportText(path, pointIndex, header, QString(m_Delimiter)) : WriteWorkbook(path);
    QApplication::restoreOverrideCursor();
    if (!saved)
        ReportExportFailure(path);
}
