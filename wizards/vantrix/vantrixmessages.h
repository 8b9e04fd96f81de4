#pragma once
// What the newer instrument's panels share: the open project, the texts and questions: a text by id with "\r\n" as line
// breaks, and a message box of a text id with "%1" and "%2" filled, answered by the application
// object (or its test answerer); without one the box's first button answers.

#include <QString>

class CKelDatastruct;

// The open project, null without one.
CKelDatastruct* VantrixProject();

QString VantrixText(int textId);
// The button pressed (IDOK, IDCANCEL, ...).
int VantrixMessage(int textId, int type, const QString& arg1 = QString(), const QString& arg2 = QString());
