/*
 * Builds or extends a ZIP file through the run-time libzip table. Create and Open share OpenWith,
 * which sets the handle the other methods work on; AddFile registers files and Close writes them.
 * Close and Discard both null the handle, so the destructor cannot free it twice.
 */
#include "platform/ziparchive.h"

#include "platform/zipapi.h"

#include <QFile>
#include <QFileInfo>

CZipArchive::~CZipArchive()
{
    Discard();
}

bool CZipArchive::OpenWith(const QString& path, int flags)
{
    // Comes first because it frees the old handle through the table pointer replaced below.
    Discard();
    // Without the library no archive opens, and nothing on disk changes.
    m_pApi = platform::ZipApi();
    if (!m_pApi) {
        m_Error = QStringLiteral("the ZIP library could not be loaded");
        return false;
    }
    int code = 0;
    m_pZip = m_pApi->open(QFile::encodeName(path).constData(), flags, &code);
    if (!m_pZip) {
        // Without a handle there is only the code, so a temporary error object yields the text,
        // copied before error_fini releases it.
        zip_error_t error;
        m_pApi->error_init_with_code(&error, code);
        m_Error = QString::fromUtf8(m_pApi->error_strerror(&error));
        m_pApi->error_fini(&error);
        return false;
    }
    m_Error.clear();
    return true;
}

bool CZipArchive::Create(const QString& path)
{
    return OpenWith(path, ZIP_CREATE | ZIP_TRUNCATE);
}

bool CZipArchive::Open(const QString& path)
{
    return OpenWith(path, ZIP_CHECKCONS);
}

bool CZipArchive::AddFile(const QString& filePath)
{
    if (!m_pZip)
        return false;
    const QFileInfo info(filePath);
    if (!info.isFile()) {
        m_Error = QStringLiteral("no such file");
        return false;
    }
    zip_source_t* source = m_pApi->source_file(m_pZip, QFile::encodeName(filePath).constData(), 0, -1);
    // Length -1: the whole file. ZIP_FL_ENC_UTF_8 without ZIP_FL_OVERWRITE: a second entry of the same name is refused.
    if (!source || m_pApi->file_add(m_pZip, info.fileName().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
        m_Error = QString::fromUtf8(m_pApi->strerror(m_pZip));
        // file_add takes over the source only on success, so after a refusal it is still ours to
        // free; null is accepted.
        m_pApi->source_free(source);
        return false;
    }
    return true;
}

bool CZipArchive::Close()
{
    if (!m_pZip)
        return false;
    if (m_pApi->close(m_pZip) < 0) {
        m_Error = QString::fromUtf8(m_pApi->strerror(m_pZip));
        // A failed close leaves the handle allocated: its error text is read first, then the
        // handle is discarded.
        m_pApi->discard(m_pZip);
        m_pZip = nullptr;
        return false;
    }
    m_pZip = nullptr;
    m_Error.clear();
    return true;
}

void CZipArchive::Discard()
{
    if (m_pZip)
        m_pApi->discard(m_pZip);
    m_pZip = nullptr;
}
