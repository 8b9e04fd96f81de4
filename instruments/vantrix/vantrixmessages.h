#pragma once
// What the newer instrument's panels share: the open project, their white title band, the texts and
// questions: a text by id with "\r\n" as line breaks, and a message box of a text id with "%1" and "%2" filled, answered by the application
// object (or its test answerer); without one the box's first button answers.

#include <QString>

class CKelDatastruct;
class QFrame;
class QWidget;

// The open project, null without one.
CKelDatastruct* VantrixProject();

QString VantrixText(int textId);
// The button pressed (IDOK, IDCANCEL, ...).
int VantrixMessage(int textId, int type, const QString& arg1 = QString(), const QString& arg2 = QString());

// The white band across a panel's top (control bandId) holding the panel's title (control 1031):
// read-only, bold, black on white, never taking the focus. The band's layout is a row, so a
// picture can follow the title.
QFrame* MakeVantrixTitleBand(QWidget* panel, int bandId);
