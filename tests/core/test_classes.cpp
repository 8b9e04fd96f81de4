/*
 * Gives the reader tests a stored class that reads and writes a one-value text body, takes
 * redefinitions and can be created by its class name once registered.
 */
#include "test_classes.h"

#include "core/binstream.h"
#include "core/classfactory.h"
#include "core/fieldtab.h"
#include "core/textdb.h"
#include "core/textwriter.h"

TV_IMPLEMENT_CLASS(CTestItem)

void CTestItem::ReadText(CBinIStream& in, int& lineCounter)
{
    ReadDbTextLine(in, lineCounter, true);
    m_Value = ReadDbTextLine(in, lineCounter, true);
    ReadDbTextLine(in, lineCounter, true);
}

void CTestItem::WriteText(CBinOStream& out, const QString& indent) const
{
    CData::WriteText(out, indent);
    WriteTextValue(out, QStringLiteral("{"), indent);
    WriteTextValue(out, m_Value, indent + u'\t');
    WriteTextValue(out, QStringLiteral("}"), indent);
}

void CTestItem::ApplyRedefinition(CFieldTab* pTab, const QString& line)
{
    ++m_iRedefined;
    // An empty field keeps the old value, but the redefinition has been counted by then.
    const QString v = pTab->GetFieldAt(1, line, 0);
    if (!v.isEmpty())
        m_Value = v;
}

void RegisterTestClasses()
{
    RegisterCoreClasses();
    // The flag guards only the test class; the core registration runs on every call.
    static bool done = false;
    if (done)
        return;
    done = true;
    CClassFactory::Instance().Register(QStringLiteral("CTestItem"), &CTestItem::NewObject);
}
