// The newer instrument's exchange files as the download reads them (the first byte chooses: even
// an exchange or plant file, odd the plant list "MetaFile.kmd"), from any bytes. A file either
// does not read, or reads as it will be written: what its writer reports as written reads back.
#include "fuzz_support.h"
#include "project/keldatastructx.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<CDataBase> NewFile(bool meta)
{
    std::unique_ptr<CDataBase> db;
    if (meta)
        db = std::make_unique<CKelMetaData>();
    else
        db = std::make_unique<CKelDataStructX>();
    db->SetVersion(QStringLiteral("4030"));
    return db;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterExchangeClassesOnce();
    if (size == 0)
        return 0;
    const bool meta = data[0] % 2 != 0;
    std::unique_ptr<CDataBase> file = NewFile(meta);
    if (!ReadQuietly(*file, AfterSelector(data, size)))
        return 0;
    CBinOStream out;
    if (!file->Write(out))
        return 0; // refused by its writer: never saved
    std::unique_ptr<CDataBase> back = NewFile(meta);
    if (!ReadQuietly(*back, out.Data()))
        std::abort();
    return 0;
}
