#include "project/datastruct.h"

bool CKelDatastruct::Write(CBinOStream& out)
{
    WriteSignature(out, kFileVersion);
    WriteHeader(out);
    WriteObjects(out);
    return true;
}

bool CKelDatastruct::Read(CBinIStream& in)
{
    // Older projects are brought up to date once their records are in.
    return CDataBase::Read(in);
}
