#pragma once
// Opening and saving a project file, as the document and the module import run them.

#include <QString>

class CKelDatastruct;

enum class ProjectOpenResult {
    Opened,
    NotAProjectFile, // wrong signature or truncated: refused unread
    NewerFile,       // written by a newer program: refused unread
    Damaged,         // a record could not be read: the project is as it was
};

// Checks the file, reads it and runs the post-open steps (missing tables, module positions, empty
// older selections, batch-selection refresh, numbering of measuring data and quick
// measurements). An opened project counts as saved.
ProjectOpenResult OpenProjectFile(CKelDatastruct& project, const QString& path);

// Saves with version text "4029" and the user's own pipe series in PIPE_TAB, which is deleted
// again whatever the outcome; the module clipboard is emptied first unless asked to keep it.
// False leaves the previous file as it was; true marks the project saved.
bool SaveProjectFile(CKelDatastruct& project, const QString& path, bool keepClipboard = false);
