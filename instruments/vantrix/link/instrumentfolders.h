#pragma once
// The folder tree of the newer instrument's files under the documents folder: the root
// "Tarvello/VANTRIX" (an existing root of any spelling is used, as the updater writes
// "Tarvello/vantrix"), one subtree per sub-language (market) key with "Maintenance", "Data" and
// "Backup". Every getter creates the tree first and answers empty when it cannot (no rights, a
// file where a folder belongs, a key that is no plain folder name), so a caller never gets a path
// to a missing folder. Paths use '/' and carry no trailing separator.

#include <QString>

// Creates every missing folder of the tree for the application's sub-language key; true when
// all exist afterwards.
bool CreateInstrumentFolders();
QString GetInstrumentFolder();
QString GetInstrumentDataFolder();
QString GetInstrumentBackupFolder();
QString GetInstrumentMaintenanceFolder();
// root/sub-language/hft-vantrix.txt: the update pack's file table the updater installed.
QString GetPackTablePath();
// Maintenance/hft-vantrix.txt: the instrument's file table once fetched.
QString GetInstrumentTablePath();
// A path of the update pack's table: "$documents" (in any case) at its start becomes the
// documents folder, the rest keeps its case and is looked up without case below it. Empty
// without the placeholder, or when the result would leave the documents folder.
QString ExpandDocumentsPath(const QString& path);
