#pragma once
// The report sink of every reader of stored data (text sources, binary records, project
// files): each problem a reader meets becomes one message that names its source and line, so
// that "DATA/Keldb_CV.txt:412: ..." reads the same in the catalogue build's report, a project
// file's load report and the log. A reader reaches the sink through its stream
// (CBinIStream::Report()); a stream without one reports to the log.

#include <QList>
#include <QString>
#include <QStringList>

enum class EReadSeverity {
    Warning, // the reader went on; something was dropped, cut or left at its default
    Error,   // the reader gave up on the object or the file
};

struct SReadMessage {
    QString source; // as the user knows it ("DATA/Keldb_CV.txt"); empty when not known
    int line = 0;   // 1-based; 0 when the problem belongs to no line
    QString text;
    EReadSeverity severity = EReadSeverity::Warning;

    // "source:line: text", "source: text" without a line, "line N: text" without a source.
    QString Format() const;
};

class CReadReport {
public:
    // A collecting sink; source is the name the next messages carry.
    explicit CReadReport(QString source = QString());
    virtual ~CReadReport() = default;
    CReadReport(const CReadReport&) = delete;
    CReadReport& operator=(const CReadReport&) = delete;

    // The name given to the messages added from now on.
    void SetSource(const QString& source) { m_Source = source; }
    const QString& Source() const { return m_Source; }

    // One problem at a line of the current source (0: no line).
    virtual void Add(int line, const QString& text, EReadSeverity severity = EReadSeverity::Warning);

    // What was collected, oldest first; Lines() gives each through SReadMessage::Format.
    const QList<SReadMessage>& Messages() const { return m_Messages; }
    QStringList Lines() const;
    bool IsEmpty() const { return m_Messages.isEmpty(); }
    int ErrorCount() const;
    void Clear() { m_Messages.clear(); }

    // The sink of streams that have none: a CReadLog without a source, shared, so its
    // source is never set.
    static CReadReport& Log();

protected:
    QList<SReadMessage> m_Messages;

private:
    QString m_Source;
};

// A sink that writes each message to the log (qWarning) as it comes and keeps nothing.
class CReadLog final : public CReadReport {
public:
    explicit CReadLog(QString source = QString()) : CReadReport(std::move(source)) {}
    void Add(int line, const QString& text, EReadSeverity severity = EReadSeverity::Warning) override;
};
