#pragma once
// "Export logged data chart" and "Export logged data list": the chart of a logged-data set as a
// picture (a vector PDF where a metafile is asked for, bitmap, JPEG in colour or grey, PNG) and
// its list as delimited text or as a workbook of the list's sheet.
//
// Invariant: each dialog closes before it asks for the file, so cancelling the file dialog ends
// the export; a chosen folder other than the project folder becomes the project folder
// ("Files"/"Project Directory"). A save that fails says so naming the file and leaves an earlier
// file at that path as it was. GUI thread only.

#include <QDialog>

class CSSheet;
class ILoggedDataExport;
class QChartView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

class CDlgExportChart : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 373 };
    enum ControlId : int {
        IDC_METAFILE = 1596, IDC_BITMAP = 1597, IDC_JPEG = 1598, IDC_PNG = 1599, IDC_ENHANCED = 1600, IDC_GRAYSCALE = 1602,
    };
    enum Format : int { Metafile = 1, Bitmap = 2, Jpeg = 3, Png = 4 };

    explicit CDlgExportChart(QWidget* parent = nullptr);

    // Stores the chart and the set (neither owned) and runs the dialog; its answer.
    int DoModalForChart(QChartView* chart, ILoggedDataExport* data);
    void SetChart(QChartView* chart, ILoggedDataExport* data);

    // Writes the chart as the format at path (grey scale for a JPEG when asked); false when the
    // file could not be written.
    static bool SaveChart(QChartView& chart, int format, bool grayScale, const QString& path);

    QWidget* GetItem(int id) const;
    int GetFormat() const;

    void accept() override;

private:
    void OnFormat();

    QChartView* m_pChart = nullptr;
    ILoggedDataExport* m_pData = nullptr;
    QRadioButton* m_arFormats[4] = {};
    QCheckBox* m_pEnhanced;
    QCheckBox* m_pGrayScale;
};

class CDlgExportLdlist : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 374 };
    enum ControlId : int {
        IDC_TEXT = 1596, IDC_EXCEL = 1597, IDC_POINTINDEX = 1603, IDC_HEADER = 1604, IDC_DELIMITER = 1606, IDC_CUSTOM = 1607,
    };
    enum Format : int { Text = 1, Workbook = 2 };

    explicit CDlgExportLdlist(QWidget* parent = nullptr);

    // Stores the sheet (named after the set by the caller), the set (neither owned) and the
    // proposed file name, and runs the dialog; its answer.
    int DoModalForList(CSSheet* sheet, ILoggedDataExport* data, const QString& fileName);
    void SetList(CSSheet* sheet, ILoggedDataExport* data, const QString& fileName);

    // The proposed file name: a workbook keeps the name; a text file drops what starts three
    // characters before the first word "Part" (never before the name's start), and the blanks
    // and dashes that end what is left.
    static QString ProposedName(const QString& name, int format);

    QWidget* GetItem(int id) const;
    // The delimiter chosen; 0 for none yet (a custom one not typed).
    QChar GetDelimiter() const { return m_Delimiter; }

    void accept() override;

private:
    void OnFormat();
    void OnDelimiterChoice(int index);
    void OnCustomDone();
    bool WriteWorkbook(const QString& path);

    CSSheet* m_pSheet = nullptr;
    ILoggedDataExport* m_pData = nullptr;
    QString m_FileName;
    QChar m_Delimiter;
    QRadioButton* m_pText;
    QRadioButton* m_pExcel;
    QWidget* m_pInclude;
    QCheckBox* m_pPointIndex;
    QCheckBox* m_pHeader;
    QWidget* m_pDelimiterLabel;
    QComboBox* m_pDelimiterChoice;
    QLineEdit* m_pCustom;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
