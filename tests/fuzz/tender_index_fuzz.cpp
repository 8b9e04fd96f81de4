// The tender archive's index as the reader composes an article's text from it: the bytes are
// the index entry of an archive beside a short entry and a large one it may name, and the first
// field of the first row is the article asked for. The entry readers also take the bytes as an
// entry. The composed text never passes its cap.
#include "selprod/tender/tender.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

bool WriteArchive(const QString& path, const QByteArray& index)
{
    static const QByteArray shortEntry("{\\rtf1\\ansi\\pard Part A\\par}");
    static const QByteArray largeEntry(256 * 1024, 'y');
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    const std::pair<const char*, const QByteArray*> entries[] = {
        {"index.csv", &index}, {"a.rtf", &shortEntry}, {"texts/b.rtf", &largeEntry}};
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes->constData(), zip_uint64_t(bytes->size()), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)TrimTenderText(RtfToPlainText(DecodeTenderEntry(bytes)));

    static const QString path = QDir::temp().filePath(QStringLiteral("tender_index_fuzz_%1.zip").arg(getpid()));
    if (!WriteArchive(path, bytes))
        return 0;
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != ';' && bytes[end] != '\n' && bytes[end] != '\r')
        ++end;
    CTender tender;
    tender.SetPath(path);
    QString text;
    for (const QString& article : {QString::fromLatin1(bytes.left(end)), QStringLiteral("1234567")}) {
        tender.GetTextFromIndex(article, text);
        if (text.size() > kMaxTenderTextChars)
            std::abort();
        tender.GetTenderText(article, text, true);
        if (text.size() > kMaxTenderTextChars)
            std::abort();
    }
    return 0;
}
