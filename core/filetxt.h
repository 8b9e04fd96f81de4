#pragma once
// The UTF-16LE text file under every text format of the program: files begin with the
// byte-order mark U+FEFF; lines are written with CR LF and read up to LF; "//" starts a comment.

#include <QFile>
#include <QString>

class CFileTxt : public QFile {
public:
    using QFile::QFile;

    // The next non-empty line without its line end and comment, at most capacity - 1
    // characters (the rest of a longer line comes with the next call). Returns its length, 0 at
    // the end of the file, -1 for a null buffer, a capacity below 2 or a file that does not
    // begin with the byte-order mark. The counter, when given, counts the line ends read.
    int ReadLine(QString* pBuffer, int capacity, int* pLineCounter = nullptr);
    // True when the last part returned was cut at the capacity (its line goes on).
    bool WasLineCut() const { return m_bLineCut; }
    // True when the last part returned is the rest of a line that was cut.
    bool IsContinuation() const { return m_bContinuation; }

    // Writes the text up to its first U+0000, each LF preceded by a CR; returns the number of
    // characters of the text written (the added CRs not counted), -1 when writing failed.
    int WriteText(const QString& text);
    // The byte-order mark, for the caller that creates the file.
    bool WriteByteOrderMark();

private:
    bool m_bLineCut = false;
    bool m_bContinuation = false;
    bool m_bInCutLine = false;
};
