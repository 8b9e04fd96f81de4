#include "project/datastruct.h"

#include "project/techparam.h"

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

CDS_TechnicalParameter* CKelDatastruct::GetpTechParams(CDataBase* pDB)
{
    if (!pDB)
        return nullptr;
    return dynamic_cast<CDS_TechnicalParameter*>(pDB->Get(QStringLiteral("PARAM_TECH")).MP);
}
