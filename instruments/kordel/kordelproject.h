#pragma once
// What the older instrument's panels read of the project and of the instrument's texts: the
// project's name, a table's modules, received numbers in the program's units, and the panels'
// lists: check boxes drawn from the program's state pictures, columns that show their texts
// whole. GUI thread only.

#include <QList>
#include <QObject>
#include <QString>

class CHydroModBase;
class CKelDatastruct;
class CTable;
class QTreeWidget;

// String 0 of PROJECT_REF: the project's name; empty without one.
QString KordelProjectName(const CKelDatastruct* project);
// The modules of a table in ID order; empty for a null table.
QList<CHydroModBase*> KordelModulesOf(CTable* table);
// A value in unit index of the quantity converted to the base unit (value times fallbackFactor
// without a unit table).
double KordelToBase(int quantity, int index, double value, double fallbackFactor);
// A received decimal number (',' taken as '.', blanks around it ignored); false, value left, for
// a text that is no finite number ("abc", "1e400", "nan").
bool ReadKordelNumber(const QString& text, double& value);
// A received whole number; false, value left, when the text is none.
bool ReadKordelInt(const QString& text, int& value);
// The text without trailing blanks.
QString KordelTrimRight(const QString& text);
// The list's check boxes drawn from the state picture (three 16-pixel images: none, unticked,
// ticked); the style's own boxes when the picture is missing.
void UseKordelStatePicture(QTreeWidget* list, int picture);

// Keeps the list's columns wide enough for each title and its longest value (measured in the
// list's font) and shares the room that is left by the given per-cent proportions; when the
// titles and values need more than the list's width the list scrolls sideways. Fits again
// whenever the list's visible area changes width. Owned by the list.
class CKordelColumnFitter : public QObject {
public:
    CKordelColumnFitter(QTreeWidget* list, QList<int> percents);
    // Sizes the columns for the list's current texts and width.
    void Fit();
    // Widens the list's window (within the screen's free area) by what the columns need beyond
    // the list's width, so that a list just filled shows whole; nothing when it fits. Done from
    // the event loop, once the list is shown.
    void WidenWindowToFit();
    // The width in pixels that shows the column's title and every value of it whole.
    int NeededWidth(int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WidenShownWindow();

    QTreeWidget* m_pList;
    QList<int> m_Percents;
};
