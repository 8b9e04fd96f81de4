// What the fuzz targets of the instruments' records share: the record classes registered once,
// the input after its first byte (which a target uses to choose a record kind), and a read whose
// messages nobody reads (the readers' reports are not what a target checks).
#pragma once

#include "core/binstream.h"
#include "core/readreport.h"
#include "instruments/exchange/registerexchange.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Registers the exchange classes on the first call only.
inline void RegisterExchangeClassesOnce()
{
    static const bool registered = [] {
        RegisterExchangeClasses();
        return true;
    }();
    (void)registered;
}

// The bytes after the selector byte; `size` must be at least 1.
inline QByteArray AfterSelector(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
}

// Reads `record` from `bytes`; false when its reader refuses them.
template <class Record>
bool ReadQuietly(Record& record, const QByteArray& bytes)
{
    CReadReport quiet;
    CBinIStream in(bytes);
    in.SetReport(&quiet);
    return record.Read(in);
}
