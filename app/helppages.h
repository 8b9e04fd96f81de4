#pragma once
// The help pages the installation ships in its "Help" folder (the release notes "NewIn.htm",
// the user guide "<language>/Tarvello User Guide.htm") are read from the user's help folder,
// <documents>/Tarvello/Help. Installing copies every shipped page there that is missing or
// differs, each through a temporary beside its target, so a failed copy keeps the page before.

#include <QString>

// Copies the pages of installFolder/Help into helpFolder; the number of pages written, -1 when
// a page could not be written (the others are still copied). Nothing without a shipped folder.
int InstallHelpPages(const QString& installFolder, const QString& helpFolder);
