#pragma once
// Helpers of the scheme-picture tests: a picture library in a temporary folder filled with small
// synthetic pictures and their descriptions, a catalogue of circuit schemes read from text, and
// the comparison of a composed picture with its golden image.

#include "catalogue/catalogue_support.h"
#include "core/test_support.h"

#include "catalogue/circuitscheme.h"
#include "core/database.h"
#include "core/readreport.h"
#include "network_ui/schemes/schemelibrary.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A picture of w x h in the background colour with a filled rectangle of another colour.
inline QImage SchemeTestPicture(int w, int h, QRgb background = 0xFFFFFFFF)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(background);
    return img;
}

// A library of pictures written by the test; the drops it reports are collected.
class SchemeTestLibrary {
public:
    SchemeTestLibrary() : m_Library([this](const QString& name) { return m_Files.value(name); }, &m_Report) {}
    // Writes the picture and its description (JSON text) under the name.
    void Add(const QString& name, const QImage& picture, const QByteArray& json)
    {
        const QString file = m_Dir.filePath(name + QStringLiteral(".png"));
        ASSERT_TRUE(picture.save(file));
        QFile f(m_Dir.filePath(name + QStringLiteral(".json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        m_Files.insert(name, file);
    }
    CSchemePictureLibrary& Get() { return m_Library; }
    CReadReport& Report() { return m_Report; }

private:
    QTemporaryDir m_Dir;
    QHash<QString, QString> m_Files;
    CReadReport m_Report;
    CSchemePictureLibrary m_Library;
};

// The library of the shipped artwork (the build's copy of data/IMVORA).
inline std::unique_ptr<CSchemePictureLibrary> ShippedSchemeLibrary()
{
    const QString folder = QStringLiteral(TARVELLO_DATA_DIR "/IMVORA/");
    return std::make_unique<CSchemePictureLibrary>([folder](const QString& name) {
        const QString file = folder + name + QStringLiteral(".png");
        return QFile::exists(file) ? file : QString();
    });
}

// Schemes of a category "CATEG" (3-way value given) with the dynamic name, the anchor text and
// the codes, read into a database of the test.
struct SchemeTestCodes {
    int balancing = 1, cvFunction = 0;
    int dpStab = 0, mvLoc = 0, dpcLoc = 0, fourth = 0, fifth = 2;
};

inline QString SchemeTestCategory(const QString& id, int threeWay, int flag)
{
    return QStringLiteral("new:CDB_CircSchemeCateg(%1)->\n{\n  1\n  \"IDS_C\"\n  \"C\"\n  0\n  0\n  %2\n  0\n  %3\n}\n")
        .arg(id)
        .arg(threeWay)
        .arg(flag);
}

inline QString SchemeTestScheme(const QString& id, const QString& categ, const QString& dynName, const QString& anchors,
                                const SchemeTestCodes& c, const QString& parent = QString())
{
    return QStringLiteral("new:CDB_CircuitScheme(%1)->%2\n{\n  %3\n  \"N\"\n  \"%4\"\n  %5\n  1\n  1\n  %6\n  NO_ID\n"
                          "  %7\n  %8\n  %9\n  %10\n  %11\n  %12\n}\n")
        .arg(id, parent, categ, dynName)
        .arg(c.balancing)
        .arg(c.cvFunction)
        .arg(c.dpStab)
        .arg(c.mvLoc)
        .arg(c.dpcLoc)
        .arg(c.fourth)
        .arg(c.fifth)
        .arg(anchors);
}

// Compares the picture pixel by pixel with tests/fixtures/network_ui/<name>.png; with
// TARVELLO_WRITE_GOLDEN set the golden image is (re)written instead.
inline void ExpectGoldenPicture(const QImage& picture, const QString& name)
{
    const QString file = FixturesDir() + QStringLiteral("/network_ui/") + name + QStringLiteral(".png");
    if (qEnvironmentVariableIsSet("TARVELLO_WRITE_GOLDEN")) {
        QDir().mkpath(FixturesDir() + QStringLiteral("/network_ui"));
        ASSERT_TRUE(picture.save(file));
        return;
    }
    const QImage golden = QImage(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(golden.isNull()) << "no golden image " << file.toStdString();
    const QImage got = picture.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(got.size(), golden.size()) << name.toStdString();
    int differing = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            differing += (got.pixel(x, y) != golden.pixel(x, y));
    EXPECT_EQ(differing, 0) << name.toStdString() << ": pixels differ from the golden image";
}
