#pragma once
// libzip, loaded the first time an archive is read or written rather than with the program
// (platform/lazylib.h). The table holds the library's own functions under their names without
// "zip_", found in "libzip.so.4"; the types and constants are the header's. Any thread.

#include <zip.h>

namespace platform {

struct SZipApi {
    decltype(&zip_open) open;
    decltype(&zip_open_from_source) open_from_source;
    decltype(&zip_close) close;
    decltype(&zip_discard) discard;
    decltype(&zip_strerror) strerror;
    decltype(&zip_error_init) error_init;
    decltype(&zip_error_init_with_code) error_init_with_code;
    decltype(&zip_error_strerror) error_strerror;
    decltype(&zip_error_fini) error_fini;
    decltype(&zip_get_num_entries) get_num_entries;
    decltype(&zip_get_name) get_name;
    decltype(&zip_stat_init) stat_init;
    decltype(&zip_stat_index) stat_index;
    decltype(&zip_fopen_index) fopen_index;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
    decltype(&zip_file_add) file_add;
    decltype(&zip_set_file_compression) set_file_compression;
    decltype(&zip_source_file) source_file;
    decltype(&zip_source_buffer) source_buffer;
    decltype(&zip_source_buffer_create) source_buffer_create;
    decltype(&zip_source_keep) source_keep;
    decltype(&zip_source_free) source_free;
    decltype(&zip_source_open) source_open;
    decltype(&zip_source_read) source_read;
    decltype(&zip_source_close) source_close;
    decltype(&zip_source_stat) source_stat;
};

// The table; null (the reason logged once) when the library or one of its functions is missing.
const SZipApi* ZipApi();

} // namespace platform
