/*
 * Binds the libzip functions to a table of pointers at run time. ZipApi hands out one shared
 * table, which Fill resolves by name and accepts only when nothing is missing. Callers must test
 * the result for null before calling through it.
 */
#include "platform/zipapi.h"

#include "platform/lazylib.h"

namespace platform {

namespace {
bool Fill(CLazySymbols& take, SZipApi& api)
{
    // The compiler cannot check a name against its field, so a wrong pairing would call a function
    // through another's signature. A new field needs a line here too, or Missing() would not
    // notice it.
    take(api.open, "zip_open");
    take(api.open_from_source, "zip_open_from_source");
    take(api.close, "zip_close");
    take(api.discard, "zip_discard");
    take(api.strerror, "zip_strerror");
    take(api.error_init, "zip_error_init");
    take(api.error_init_with_code, "zip_error_init_with_code");
    take(api.error_strerror, "zip_error_strerror");
    take(api.error_fini, "zip_error_fini");
    take(api.get_num_entries, "zip_get_num_entries");
    take(api.get_name, "zip_get_name");
    take(api.stat_init, "zip_stat_init");
    take(api.stat_index, "zip_stat_index");
    take(api.fopen_index, "zip_fopen_index");
    take(api.fread, "zip_fread");
    take(api.fclose, "zip_fclose");
    take(api.file_add, "zip_file_add");
    take(api.set_file_compression, "zip_set_file_compression");
    take(api.source_file, "zip_source_file");
    take(api.source_buffer, "zip_source_buffer");
    take(api.source_buffer_create, "zip_source_buffer_create");
    take(api.source_keep, "zip_source_keep");
    take(api.source_free, "zip_source_free");
    take(api.source_open, "zip_source_open");
    take(api.source_read, "zip_source_read");
    take(api.source_close, "zip_source_close");
    take(api.source_stat, "zip_source_stat");
    return !take.Missing();
}
} // namespace

const SZipApi* ZipApi()
{
    // Initialised once even when several threads arrive together.
    static CLazyApi<SZipApi> api("zip", 4, "ZIP archives cannot be read or written", Fill);
    return api.Get();
}

} // namespace platform
