/*
 * Loads tables of semicolon-separated lines and picks them apart on demand. Loading keeps trimmed,
 * non-empty lines whole; fields are cut out only when asked for, with the last field's number and
 * end held in the table as a cursor. The searches take a position that they move past the line
 * they found, and GetLineBefore turns that position back into the line. The filter and
 * redefinition tables are single instances shared by the whole program.
 */
#include "core/fieldtab.h"

#include "core/filetxt.h"
#include "core/readreport.h"

#include <QtGlobal>

void CFieldTab::Load(CFileTxt& file, CReadReport* report)
{
    CReadLog log(file.fileName());
    CReadReport& sink = report ? *report : log;
    QString line;
    int counter = 0;
    for (;;) {
        const int n = file.ReadLine(&line, kMaxLine + 1, &counter);
        if (n <= 0)
            break;
        if (file.IsContinuation())
            continue; // the rest of a line already reported
        if (file.WasLineCut()) {
            sink.Add(counter + 1, QStringLiteral("line longer than %1 characters; it is left out").arg(kMaxLine));
            continue;
        }
        AddLine(line);
    }
}

void CFieldTab::AddLine(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.isEmpty())
        m_Lines.append(t);
}

// Blanks before the first quote are dropped, even between words, so `A B` gives `AB`; after it
// they stay. A semicolon ends the field even inside quotes.
QString CFieldTab::ReadField(const QString& line, int from, bool trailingOnlyWithLeading)
{
    QString f = QStringLiteral(""); // an empty field is a text, never null
    bool quoteTaken = false;
    int i = from;
    for (; i < line.size() && line[i] != u';'; ++i) {
        const QChar c = line[i];
        if (!quoteTaken && (c == u' ' || c == u'\t'))
            continue;
        if (c == u'"')
            quoteTaken = true;
        f.append(c);
    }
    // Rests on the separator or at the line's size, which is how GetNextField knows that no field
    // follows.
    m_iChar = i;
    while (!f.isEmpty() && f.back().isSpace())
        f.chop(1);
    bool leading = false;
    if (f.startsWith(u'"')) {
        f.remove(0, 1);
        leading = true;
    }
    if ((leading || !trailingOnlyWithLeading) && f.endsWith(u'"'))
        f.chop(1);
    if (f.size() > kMaxField) {
        qWarning("Table field of %d characters cut to %d", int(f.size()), kMaxField);
        f.truncate(kMaxField);
    }
    if (f.isNull())
        f = QStringLiteral("");
    return f;
}

// A null result means the field is missing, an empty one that it is there without text: `A;` has
// an empty field 1 and no field 2.
QString CFieldTab::GetFieldAt(int n, const QString& line, int start)
{
    int pos = qMax(0, start);
    for (int k = 0; k < n; ++k) {
        const int sep = int(line.indexOf(u';', pos));
        if (sep < 0) {
            Invalidate();
            return QString();
        }
        pos = sep + 1;
    }
    if (pos > line.size()) {
        Invalidate();
        return QString();
    }
    QString f = ReadField(line, pos, false);
    m_iField = n;
    return f;
}

QString CFieldTab::GetNextField(const QString& line)
{
    if (m_iField < 0 || m_iChar < 0 || m_iChar >= line.size()) {
        Invalidate();
        return QString();
    }
    QString f = ReadField(line, m_iChar + 1, true);
    ++m_iField;
    return f;
}

bool CFieldTab::HasLine(int& pos, const QString& ID) const
{
    // A separate probe reads the field, as reading moves the cursor and this method is const.
    for (int i = pos < 0 ? 0 : pos; i < m_Lines.size(); ++i) {
        CFieldTab probe;
        if (probe.GetFirstField(m_Lines[i]) == ID) {
            pos = i + 1 < m_Lines.size() ? i + 1 : -1;
            return true;
        }
    }
    pos = -1;
    return false;
}

QString CFieldTab::GetLineBefore(int pos) const
{
    if (m_Lines.isEmpty())
        return QString();
    // -1 stands for a match on the last line, but also for no match, so call this only after a
    // successful search. With three lines, a match at index 1 gives position 2, one at index 2
    // gives -1.
    if (pos < 0)
        return m_Lines.back();
    return pos > 0 ? m_Lines[pos - 1] : QString();
}

// Returns -1 to delete, 1 to apply the line's flags, 0 for neither. The first line of the class
// ends the call even if owner or object differ, so callers repeat until pos is -1.
int CFieldTab::FindLine(int& pos, const QString& className, const QString& ownerID, const QString& objectID)
{
    for (int i = pos < 0 ? 0 : pos; i < m_Lines.size(); ++i) {
        const QString& line = m_Lines[i];
        if (GetFieldAt(0, line, 0) != className)
            continue;
        pos = i + 1 < m_Lines.size() ? i + 1 : -1;
        const QString owner = GetFieldAt(1, line, 0);
        if (!owner.isEmpty() && owner != ownerID)
            return 0;
        const QString object = GetFieldAt(2, line, 0);
        if (!object.isEmpty() && object != objectID)
            return 0;
        return GetFieldAt(3, line, 0) == QLatin1String("DELETE") ? -1 : 1;
    }
    pos = -1;
    return 0;
}

CFilterTab& GetFilterTab()
{
    static CFilterTab s;
    return s;
}

CRedefineTab& GetRedefineTab()
{
    static CRedefineTab s;
    return s;
}
