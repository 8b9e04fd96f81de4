#pragma once
// What the logged-data export dialogs need of a logged-data set: its name and its own text
// export. The logged-data classes (CLog) implement it; the export dialogs of app/ take it.

#include <QString>

class ILoggedDataExport {
public:
    virtual ~ILoggedDataExport() = default;
    // The set's name: the proposed file name of an export.
    virtual QString GetName() const = 0;
    // Writes the points as delimited text at path, with the point index column and the header
    // line when asked. False when the file could not be written; an earlier file stays as it was.
    virtual bool ExportText(const QString& path, bool pointIndex, bool header, const QString& delimiter) = 0;
};
