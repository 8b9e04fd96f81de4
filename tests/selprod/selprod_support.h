#pragma once
// Workbooks written from real grids and read back by the reader a user's tools use: a grid
// window (hidden) filled through its SS... calls, a private folder for the files, and the
// workbook as the reader script (python3 with openpyxl) sees it, as JSON.

#include "core/xmltab.h"
#include "helpers/workbookreader.h"
#include "platform/ui/gridpictures.h"
#include "platform/ui/ssgrid.h"
#include "selprod/grid/gridworkbook.h"
#include "selprod/xlsxwriter.h"
#include "ui/ssheet.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The shipped English text table, loaded once for the program; true when it holds texts.
inline bool LoadShippedTexts()
{
    static const bool loaded = GetRcTab().Load(QStringLiteral(TARVELLO_DATA_DIR "/DATA/QorRc.xml"), QStringLiteral("en")) > 0;
    return loaded;
}

class WorkbookTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (qintptr handle : m_Pictures)
            GridUnregisterPicture(handle);
    }

    // A created grid of the given sheets, each of cols × rows cells.
    CSSheet& Grid(int sheets, int cols, int rows)
    {
        m_Grids.push_back(std::make_unique<CSSheet>());
        CSSheet& grid = *m_Grids.back();
        grid.Create(0, QRect(0, 0, 400, 300), nullptr, 1);
        SSSetSheetCount(&grid, sheets);
        for (int s = 1; s <= sheets; ++s) {
            SSSetSheet(&grid, s);
            SSSetMaxCols(&grid, cols);
            SSSetMaxRows(&grid, rows);
        }
        SSSetSheet(&grid, 1);
        return grid;
    }

    // Makes the cell a picture cell showing a plain picture of the size.
    void Picture(CSSheet& grid, int col, int row, QSize size)
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::red);
        const qintptr handle = GridRegisterPicture(pixmap);
        m_Pictures.push_back(handle);
        CGridCellType type;
        SSSetTypePictureHandle(&grid, &type, 0, handle);
        SSSetCellType(&grid, col, row, type);
    }

    QString Path(const QString& name) const { return m_Dir.filePath(name); }
    // A file holding bytes at path (an older file that a failed write must keep); false when it
    // could not be written.
    static bool Plant(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // The grid written with the program's writer at path; false when the write failed.
    static bool Write(CSSheet& grid, const QString& path)
    {
        CGridWorkbookWriter writer;
        return writer.WriteBook(grid, path, 0);
    }

    // The workbook as the reader sees it; an empty object (and a failure) when it cannot read it.
    static QJsonObject Read(const QString& path) { return ReadWorkbook(path); }

    static QJsonObject Sheet(const QJsonObject& book, int i) { return book.value(QStringLiteral("sheets")).toArray().at(i).toObject(); }
    static QJsonObject Cell(const QJsonObject& sheet, const char* ref)
    {
        return sheet.value(QStringLiteral("cells")).toObject().value(QLatin1String(ref)).toObject();
    }

    QTemporaryDir m_Dir;
    std::vector<std::unique_ptr<CSSheet>> m_Grids;
    std::vector<qintptr> m_Pictures;
};
