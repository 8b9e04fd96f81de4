#pragma once
// Small helpers shared by the pressure-maintenance catalogue classes (vessels, units, make-up
// cartridges). Internal to the catalogue library.

#include "catalogue/keyline.h"
#include "catalogue/values.h"
#include "core/binstream.h"
#include "core/database.h"

#include <QString>

namespace pmsupport {

// The translated text of a resolved lookup entry; "-" when the reference names none.
inline QString TextOrDash(const IDPTR& ref)
{
    const auto* p = dynamic_cast<const CDB_String*>(ref.MP);
    return p ? p->GetString() : QStringLiteral("-");
}

// A stored ID: longer than the field is a damaged record.
inline bool ReadID(CBinIStream& in, QString& ID) { return ReadBinString(in, ID, kBinIDCapacity); }

} // namespace pmsupport
