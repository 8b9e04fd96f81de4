#include "platform/curlapi.h"

#include <QLibrary>
#include <QtGlobal>

#include <type_traits>

namespace platform {

namespace {
// Every entry found, or false with the first missing name.
bool Resolve(QLibrary& lib, SCurlApi& api, const char*& missing)
{
    const auto take = [&](auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(lib.resolve(name));
        if (!entry && !missing)
            missing = name;
    };
    take(api.easy_init, "curl_easy_init");
    take(api.easy_setopt, "curl_easy_setopt");
    take(api.easy_perform, "curl_easy_perform");
    take(api.easy_getinfo, "curl_easy_getinfo");
    take(api.easy_cleanup, "curl_easy_cleanup");
    take(api.easy_strerror, "curl_easy_strerror");
    take(api.slist_append, "curl_slist_append");
    take(api.slist_free_all, "curl_slist_free_all");
    return !missing;
}

const SCurlApi* Load()
{
    static SCurlApi api;
    // Kept loaded for the process: handles live in objects of any lifetime.
    static QLibrary lib(QStringLiteral("curl"), 4);
    if (!lib.load()) {
        qWarning("HTTP transfers are not possible: %s", qPrintable(lib.errorString()));
        return nullptr;
    }
    const char* missing = nullptr;
    using Init = CURLcode (*)(long);
    const auto init = reinterpret_cast<Init>(lib.resolve("curl_global_init"));
    if (!init || !Resolve(lib, api, missing)) {
        qWarning("HTTP transfers are not possible: %s has no %s", qPrintable(lib.fileName()),
                 missing ? missing : "curl_global_init");
        return nullptr;
    }
    if (init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        qWarning("HTTP transfers are not possible: libcurl could not be initialised");
        return nullptr;
    }
    return &api;
}
} // namespace

const SCurlApi* CurlApi()
{
    static const SCurlApi* const api = Load();
    return api;
}

} // namespace platform
