#pragma once
// Morvady's texts by numeric id: the text file "MorvadyRC.xml" of the installation in the
// application's language, over the English texts compiled into the program. The table is
// loaded once on the GUI thread before the worker starts and only read afterwards.

#include <QHash>

class CReadReport;
#include <QList>
#include <QString>

class CTextTable {
public:
    // Longest text kept; a longer one is cut and reported (file and id) to the report, or
    // to the log without one.
    static constexpr int kMaxText = 511;

    // Empties the table and loads the texts of the language from the file (UTF-16LE entries
    // "string" of "IDnr", "en" and translations; the search for an entry's elements stops at
    // the next "string"). A missing English text is a blank; a missing or empty translation
    // keeps the English one; the first of two entries with the same id counts. Returns the
    // number of entries read, -1 when the file cannot be read (the table then stays empty).
    int Load(const QString& path, const QString& language, CReadReport* report = nullptr);
    // The text of the id; null when the table does not have it.
    QString GetText(quint32 id) const;
    void Clear() { m_Texts.clear(); }
    int GetCount() const { return int(m_Texts.size()); }

private:
    QHash<quint32, QString> m_Texts;
};

// The one table of the program.
CTextTable& GetTextTable();

// The English text compiled into the program for the id; null when it has none.
QString GetBuiltInText(quint32 id);
// Every id of the compiled-in texts, ascending.
QList<quint32> GetBuiltInTextIds();
// Morvady's text for the id: the application object's (MorvadyRC.xml over the built-in texts);
// without one the table's, else the built-in text.
QString UpdaterText(int id);
