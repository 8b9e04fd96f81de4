/*
 * Fills one table of libcurl functions on the first call of CurlApi and hands out that same table
 * afterwards.
 */
#include "platform/curlapi.h"

#include "platform/lazylib.h"

namespace platform {

namespace {
bool Fill(CLazySymbols& take, SCurlApi& api)
{
    CURLcode (*init)(long) = nullptr;
    take(init, "curl_global_init");
    take(api.easy_init, "curl_easy_init");
    take(api.easy_setopt, "curl_easy_setopt");
    take(api.easy_perform, "curl_easy_perform");
    take(api.easy_getinfo, "curl_easy_getinfo");
    take(api.easy_cleanup, "curl_easy_cleanup");
    take(api.easy_strerror, "curl_easy_strerror");
    take(api.slist_append, "curl_slist_append");
    take(api.slist_free_all, "curl_slist_free_all");
    // The order matters: init may be null until Missing has ruled that out. A failed global
    // initialisation counts like a missing function.
    return !take.Missing() && init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}
} // namespace

const SCurlApi* CurlApi()
{
    static CLazyApi<SCurlApi> api("curl", 4, "HTTP transfers are not possible", Fill);
    return api.Get();
}

} // namespace platform
