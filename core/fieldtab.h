#pragma once
// Tables of ";"-separated lines keyed by a field, read field by field.

#include <QString>
#include <QStringList>

class CFieldTab {
public:
    virtual ~CFieldTab() = default;

    // Appends a line as the table keeps it (trimmed; empty lines are not kept).
    void AddLine(const QString& line);
    int GetLineCount() const { return int(m_Lines.size()); }
    const QString& GetLine(int i) const { return m_Lines[i]; }
    bool IsEmpty() const { return m_Lines.isEmpty(); }
    void Clear() { m_Lines.clear(); }

    // Field n of the line from a start position; null when the line has fewer fields.
    QString GetFieldAt(int n, const QString& line, int start);
    QString GetFirstField(const QString& line) { return GetFieldAt(0, line, 0); }
    // The field after the last one read; null when there is none.
    QString GetNextField(const QString& line);

    // Positions are line indexes; -1 stands for none (before the first line when scanning,
    // past the last one when left by a match).
    bool HasLine(int& pos, const QString& ID) const;
    QString GetLineBefore(int pos) const;
    int FindLine(int& pos, const QString& className, const QString& ownerID, const QString& objectID);

    int GetFieldCursor() const { return m_iField; }
    int GetCharCursor() const { return m_iChar; }

protected:
    QStringList m_Lines;

private:
    QString ReadField(const QString& line, int from, bool trailingOnlyWithLeading);
    void Invalidate() { m_iField = -1; m_iChar = -1; }

    int m_iField = -1;
    int m_iChar = -1;
};
