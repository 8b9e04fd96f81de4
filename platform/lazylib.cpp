/*
 * Loads a shared library, lets the caller's fill function resolve its symbols, and logs the reason
 * on failure. A mutex-guarded map can put another name in a library's place. Changing that map
 * raises a counter, which makes table holders load again.
 */
#include "platform/lazylib.h"

#include <QHash>
#include <QtGlobal>

namespace platform {

namespace {
std::atomic<unsigned> g_Generation{1};

std::mutex& RedirectMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QByteArray, QString>& Redirects()
{
    static QHash<QByteArray, QString> redirects;
    return redirects;
}

QString FileNameFor(const char* name)
{
    const std::lock_guard<std::mutex> lock(RedirectMutex());
    return Redirects().value(QByteArray(name), QString::fromLatin1(name));
}
} // namespace

QFunctionPointer CLazySymbols::Find(const char* name)
{
    const QFunctionPointer found = m_Lib.resolve(name);
    // Keeps the first miss only; later lookups still run.
    if (!found && !m_pMissing)
        m_pMissing = name;
    return found;
}

bool CLazyLibrary::Load(bool (*fill)(CLazySymbols&, void* table), void* table)
{
    m_Lib.setFileNameAndVersion(FileNameFor(m_pName), m_iVersion);
    if (!m_Lib.load()) {
        qWarning("%s: %s", m_pWhat, qPrintable(m_Lib.errorString()));
        return false;
    }
    CLazySymbols symbols(m_Lib);
    const bool started = fill(symbols, table);
    // Checked before started, because fill answers false for a missing function too, and the log
    // should name that function.
    if (symbols.Missing()) {
        qWarning("%s: %s has no %s", m_pWhat, qPrintable(m_Lib.fileName()), symbols.Missing());
        return false;
    }
    if (!started) {
        qWarning("%s: %s could not be initialised", m_pWhat, qPrintable(m_Lib.fileName()));
        return false;
    }
    return true;
}

unsigned CLazyLibrary::Generation()
{
    return g_Generation.load(std::memory_order_acquire);
}

namespace {
void Redirect(const char* name, const QString& replacement)
{
    {
        const std::lock_guard<std::mutex> lock(RedirectMutex());
        // An empty replacement ends the redirection, as the destructor asks.
        if (replacement.isEmpty())
            Redirects().remove(QByteArray(name));
        else
            Redirects().insert(QByteArray(name), replacement);
    }
    // Raised after the map has changed: the other way round, a Get could store the old library's
    // table under the new count and keep it.
    g_Generation.fetch_add(1, std::memory_order_acq_rel);
}
} // namespace

CLazyLibraryRedirect::CLazyLibraryRedirect(const char* name, const QString& replacement) : m_pName(name)
{
    Redirect(name, replacement);
}

CLazyLibraryRedirect::~CLazyLibraryRedirect()
{
    Redirect(m_pName, QString());
}

} // namespace platform
