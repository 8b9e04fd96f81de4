#pragma once
// Tables of ";"-separated lines keyed by a field, read field by field: the filter table
// "DATA\FilterTab.txt" and the redefinition table "DATA\RedefineTab.txt" of the catalogue build.

#include <QString>
#include <QStringList>

class CFileTxt;
class CReadReport;

class CFieldTab {
public:
    // Longest field kept (a field buffer of 256 units with terminator).
    static constexpr int kMaxField = 255;
    // Longest table line (a line buffer of 1,024 units with terminator).
    static constexpr int kMaxLine = 1023;

    virtual ~CFieldTab() = default;

    // Appends every non-empty line of the file, trimmed, in file order; "//" comments are
    // dropped. A line longer than 1,023 characters is reported (to report, else to the log
    // under the file's name) and left out as a whole.
    virtual void Load(CFileTxt& file, CReadReport* report = nullptr);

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
    // 0: no line of the class from pos on, or its owner or object field names another one;
    // -1: the line deletes the object; 1: the line applies to it. pos is left after the line.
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

// Per class and object: delete it, or change its availability, visibility and selection data.
class CFilterTab : public CFieldTab {};
// Per object ID: values that replace those read from the sources.
class CRedefineTab : public CFieldTab {};

CFilterTab& GetFilterTab();
CRedefineTab& GetRedefineTab();
