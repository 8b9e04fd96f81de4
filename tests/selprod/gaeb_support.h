#pragma once
// Fictional tender-text archives and article lists for the GAEB 90 and tender-text tests (and the
// export benchmark): archives are written with the archive library from (name, bytes) entries;
// entry sizes in the written file can be falsified to stand for a damaged archive. No part of
// any real catalogue's texts.

#include "selprod/articles/articlegroup.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <utility>
#include <vector>

using TenderEntries = std::vector<std::pair<QString, QByteArray>>;

// The entries in order as a ZIP file at path (deflated); false when it could not be written.
inline bool WriteTenderZip(const QString& path, const TenderEntries& entries)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : entries) {
        // The archive reads the bytes at zip_close: the entries outlive it.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// UTF-16 LE with the byte-order mark.
inline QByteArray Utf16LeWithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Sets the uncompressed size that the local and the central header of every entry of that
// uncompressed size declare (the file is patched in place); false when none was found.
inline bool FalsifyEntrySize(const QString& path, quint32 actual, quint32 declared)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    const auto le32 = [&](qsizetype at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16
               | quint32(quint8(bytes[at + 3])) << 24;
    };
    bool found = false;
    const auto patch = [&](const char* signature, qsizetype sizeOffset) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            if (at + sizeOffset + 4 > bytes.size() || le32(at + sizeOffset) != actual)
                continue;
            for (int b = 0; b < 4; ++b)
                bytes[at + sizeOffset + b] = char((declared >> (8 * b)) & 0xFF);
            found = true;
        }
    };
    patch("PK\x03\x04", 22); // local header
    patch("PK\x01\x02", 24); // central directory
    file.seek(0);
    return found && file.write(bytes) == bytes.size();
}

// One article line of a fictional product.
inline CArticleInfo FixtureArticle(const QString& number, const QString& description, double price, int quantity)
{
    CArticleInfo a;
    a.SetID(QStringLiteral("ID_") + number);
    a.SetArticleNumber(number);
    a.SetDescription(description);
    a.SetPrice(price);
    a.SetQuantity(quantity);
    return a;
}
