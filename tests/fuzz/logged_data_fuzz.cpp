// The two instruments' logging records as a project or an exchange file holds them (the first
// byte chooses: even the newer instrument's CDS_LogDataX, odd the older one's CDS_LoggedData),
// from any bytes. A record either does not read, or every value it shows is a finite number or
// missing, and what its writer reports as written reads back.
#include "fuzz_support.h"
#include "core/database.h"
#include "project/logdata.h"
#include "instruments/exchange/logdatax.h"
#include "instruments/exchange/loggeddata.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<CLog> NewLog(CDataBase& db, bool older, const QString& id)
{
    if (older)
        return std::make_unique<CDS_LoggedData>(&db, id);
    return std::make_unique<CDS_LogDataX>(&db, id);
}

// Every channel's values (the first 512 samples), extremes and chained values.
void CheckValues(const CLog& log)
{
    const int n = std::min(log.GetCount(), 512);
    for (int channel = 0; channel < CLog::ChannelCount; ++channel) {
        double v = 0;
        for (int i = 0; i < n; ++i) {
            if (log.GetValue(channel, i, &v) && !std::isfinite(v))
                std::abort();
            if ((i == 0 ? log.GetFirstValue(channel, &v, 0) : log.GetNextValue(channel, &v)) && !std::isfinite(v))
                std::abort();
        }
        if ((log.GetMin(channel, &v) && !std::isfinite(v)) || (log.GetMax(channel, &v) && !std::isfinite(v)))
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterExchangeClassesOnce();
    if (size == 0)
        return 0;
    const bool older = data[0] % 2 != 0;
    CDataBase db;
    std::unique_ptr<CLog> log = NewLog(db, older, QStringLiteral("LOG"));
    if (!ReadQuietly(*log, AfterSelector(data, size)))
        return 0;
    CheckValues(*log);
    CBinOStream out;
    log->Write(out);
    if (out.Fail())
        return 0;
    std::unique_ptr<CLog> back = NewLog(db, older, QStringLiteral("BACK"));
    if (!ReadQuietly(*back, out.Data()) || back->GetCount() != log->GetCount())
        std::abort();
    return 0;
}
