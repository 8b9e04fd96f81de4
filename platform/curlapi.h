#pragma once
// libcurl, loaded the first time a transfer needs it rather than with the program: the library and
// the many it draws in (TLS, SSH, LDAP, Kerberos ...) would make every start-up pay for their
// loading and relocation. The table holds libcurl's own functions, found by their names in
// "libcurl.so.4"; it is loaded, and curl_global_init run, once per process (platform/lazylib.h).
// Any thread.

#include <curl/curl.h>

namespace platform {

struct SCurlApi {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_perform)(CURL*);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// The table; null (the reason logged once) when the library or one of its functions is missing,
// or its global initialisation failed.
const SCurlApi* CurlApi();

} // namespace platform
