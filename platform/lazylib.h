#pragma once
// A shared library that only a later command needs, loaded the first time that command runs
// rather than with the program: start-up then pays neither its loading nor its relocation, nor
// those of the libraries it draws in. Each user keeps a table (a struct of function pointers) of
// the library's functions, found by their names; the library is loaded and the table filled once
// per process. A library that cannot be loaded, or lacks a function, gives no table (null) and
// its reason is logged once: the command that needed it fails, the program does not crash.
// Any thread.

#include <QLibrary>
#include <QString>

#include <atomic>
#include <mutex>

namespace platform {

// The functions of one loaded library, found by name while a table is filled.
class CLazySymbols {
public:
    explicit CLazySymbols(QLibrary& lib) : m_Lib(lib) {}
    // Sets entry to the library's function of that name; null when there is none (the first
    // such name is kept).
    template <class F>
    void operator()(F*& entry, const char* name)
    {
        entry = reinterpret_cast<F*>(Find(name));
    }
    // The first name that was not found; null while every one was.
    const char* Missing() const { return m_pMissing; }

private:
    QFunctionPointer Find(const char* name);

    QLibrary& m_Lib;
    const char* m_pMissing = nullptr;
};

// What CLazyApi shares for every kind of table: the library and its loading.
class CLazyLibrary {
public:
    // name as QLibrary takes it ("curl" for "libcurl.so"), version the soname's major number;
    // what says in the log what the library's absence prevents ("HTTP transfers are not possible").
    CLazyLibrary(const char* name, int version, const char* what) : m_pName(name), m_iVersion(version), m_pWhat(what) {}

    // Loads the library under the name a test may have put in its place (CLazyLibraryRedirect)
    // and lets fill find the table's functions and start the library; true when all of that
    // succeeded, else false with the reason logged.
    bool Load(bool (*fill)(CLazySymbols&, void* table), void* table);
    // Counts redirections and their ends: a table filled under an older count is filled again.
    static unsigned Generation();

private:
    const char* m_pName;
    int m_iVersion;
    const char* m_pWhat;
    QLibrary m_Lib; // kept for the process: handles from it live in objects of any lifetime
};

// A table of type Api filled from one library the first time Get is called. Fill finds every
// entry (CLazySymbols) and then, only when none is missing, runs what the library needs once
// before use; it gives false when something is missing or that start failed.
template <class Api>
class CLazyApi {
public:
    using Fill = bool (*)(CLazySymbols&, Api&);
    CLazyApi(const char* name, int version, const char* what, Fill fill) : m_Library(name, version, what), m_Fill(fill) {}

    // The table; null when the library, a function of it, or its start is missing.
    const Api* Get()
    {
        const unsigned generation = CLazyLibrary::Generation();
        if (m_Generation.load(std::memory_order_acquire) == generation)
            return m_pApi.load(std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Generation.load(std::memory_order_relaxed) != generation) {
            const bool ok = m_Library.Load(&CLazyApi::FillTable, this);
            m_pApi.store(ok ? &m_Api : nullptr, std::memory_order_relaxed);
            m_Generation.store(generation, std::memory_order_release);
        }
        return m_pApi.load(std::memory_order_relaxed);
    }

private:
    static bool FillTable(CLazySymbols& symbols, void* self)
    {
        auto* api = static_cast<CLazyApi*>(self);
        return api->m_Fill(symbols, api->m_Api);
    }

    CLazyLibrary m_Library;
    Fill m_Fill;
    Api m_Api{};
    std::mutex m_Mutex;
    std::atomic<const Api*> m_pApi{nullptr};
    std::atomic<unsigned> m_Generation{0}; // 0: never filled; generations count from 1
};

// For tests of a missing library: while it lives, the library of that name (as CLazyLibrary
// takes it) is loaded under replacement instead, and every table is filled anew at its next use,
// also after it has gone. No table may be in use meanwhile; one redirection at a time.
class CLazyLibraryRedirect {
public:
    CLazyLibraryRedirect(const char* name, const QString& replacement);
    ~CLazyLibraryRedirect();
    CLazyLibraryRedirect(const CLazyLibraryRedirect&) = delete;
    CLazyLibraryRedirect& operator=(const CLazyLibraryRedirect&) = delete;

private:
    const char* m_pName;
};

} // namespace platform
