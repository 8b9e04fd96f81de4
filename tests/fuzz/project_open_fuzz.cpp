// The project file's quick check and reader over any bytes: a read that fails leaves the project
// as it was, and a project that reads is written as a file the same check accepts and the same
// reader reads again (a saved project always opens again).

#include "core/binstream.h"
#include "core/database.h"
#include "project/datastruct.h"
#include "project/registerproject.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
QByteArray Bytes(CDataBase& db)
{
    CBinOStream out;
    db.Write(out);
    return out.TakeData();
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterProjectClasses();
        // The reader reports what it refuses; the fuzzer's own output is what matters here.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    (void)registered;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        CBinIStream check(bytes);
        const int code = CheckDbFileHeader(check);
        if (code < -2 || code > 1)
            Fail("the header check gave a code it does not have");
    }
    SetLegacyForm(false);

    CKelDatastruct project;
    project.Init();
    const QByteArray before = Bytes(project);
    CBinIStream in(bytes);
    if (!project.Read(in)) {
        SetLegacyForm(false);
        if (Bytes(project) != before)
            Fail("a failed read changed the project");
        return 0;
    }
    SetLegacyForm(false);
    project.SetVersion(QStringLiteral("4029"));
    CBinOStream out;
    if (!project.Write(out))
        return 0; // refused by a writer: such a save fails and keeps the previous file
    CBinIStream check(out.Data());
    if (CheckDbFileHeader(check) != 0)
        Fail("a project that was read is written as a file its header check refuses");
    SetLegacyForm(false);
    CKelDatastruct again;
    CBinIStream back(out.Data());
    if (!again.Read(back))
        Fail("a project that was read is written as a file that does not read again");
    SetLegacyForm(false);
    return 0;
}
