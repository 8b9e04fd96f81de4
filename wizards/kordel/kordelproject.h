#pragma once
// What the older instrument's panels read of the project and of the instrument's texts: the
// project's name, a table's modules, received numbers in the program's units, and the check
// boxes of the panels' lists drawn from the program's state pictures. GUI thread only.

#include <QList>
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
