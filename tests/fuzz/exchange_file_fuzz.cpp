// The newer instrument's exchange files as the download reads them (the first byte chooses: even
// an exchange or plant file, odd the plant list "MetaFile.kmd"), from any bytes. A file either
// does not read, or reads as it will be written: what its writer reports as written reads back.
#include "core/binstream.h"
#include "core/readreport.h"
#include "project/keldatastructx.h"
#include "instruments/exchange/registerexchange.h"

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
    static const bool registered = [] {
        RegisterExchangeClasses();
        return true;
    }();
    (void)registered;
    if (size == 0)
        return 0;
    const bool meta = data[0] % 2 != 0;
    CReadReport quiet; // the readers' messages are not the point here
    std::unique_ptr<CDataBase> file = NewFile(meta);
    CBinIStream in(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)));
    in.SetReport(&quiet);
    if (!file->Read(in))
        return 0;
    CBinOStream out;
    if (!file->Write(out))
        return 0; // refused by its writer: never saved
    std::unique_ptr<CDataBase> back = NewFile(meta);
    CBinIStream written(out.Data());
    written.SetReport(&quiet);
    if (!back->Read(written))
        std::abort();
    return 0;
}
