#pragma once
// A small stored class with a text body, for the reader tests: "{", one value line, "}".

#include "core/data.h"

class CTestItem : public CData {
    TV_DECLARE_CLASS(CTestItem)
public:
    CTestItem(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void ReadText(CBinIStream& in, int& lineCounter) override;
    void WriteText(CBinOStream& out, const QString& indent) const override;
    // Field 1 of the redefinition line replaces the value unless it is empty.
    void ApplyRedefinition(CFieldTab* pTab, const QString& line) override;

    QString m_Value;
    int m_iRedefined = 0;
};

// Registers CTestItem with the class factory (once).
void RegisterTestClasses();
