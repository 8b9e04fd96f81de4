#pragma once
// "About Tarvello": the program's name and version, the credits, and a read-only block of what
// the user may be asked for by the support: installation and last update dates, the product
// database's area and version, the software version offered for the Vantrix instrument and the
// Kordel firmware the program works with.
//
// Invariant: the block is built once, when the box is made, from the profile, the catalogue and
// the instrument's file list; nothing is written. GUI thread only.

#include <QDialog>

class QLabel;
class QPlainTextEdit;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDD = 100 };

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "v" and the four parts of the program's file version; empty without a version record.
    static QString VersionText();
    // The information block: "label: value" lines joined by "\r\n", none after the last.
    static QString InformationText();
    // The instrument's update file list: <documents>/Tarvello/VANTRIX/<sub-language key>/
    // hft-vantrix.txt, its folders found without regard to case; empty when the folder is missing.
    static QString VantrixFileListPath();

    QLabel* GetVersionLabel() const { return m_pVersion; }
    QPlainTextEdit* GetInformation() const { return m_pInformation; }

private:
    QLabel* m_pVersion;
    QPlainTextEdit* m_pInformation;
};
