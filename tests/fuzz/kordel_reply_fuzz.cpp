// The older instrument's replies and records, from any bytes: the bytes cut into lines as the
// link hands them over (at most 199 characters before CR LF) walk both reply grammars, which stay
// complete once complete and number plant and module lines within their blocks; the same bytes
// as a prepared record give either no wire form or one whose length and checksum are right; and
// the hexadecimal reader and the byte widening take any text.
#include "instruments/kordel/link/kordelrecord.h"
#include "instruments/kordel/link/kordelreply.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {
void WalkGrammars(const QList<QByteArray>& lines)
{
    CKordelPlantGrammar plants;
    CKordelLogGrammar logs;
    bool plantsDone = false, logsDone = false;
    for (const QByteArray& line : lines) {
        const auto plantRole = plants.Feed(line);
        if ((plantsDone && plantRole != CKordelPlantGrammar::Complete) ||
            (plantRole == CKordelPlantGrammar::PlantLine && (plants.Index() < 1 || plants.Index() > 6)) ||
            (plantRole == CKordelPlantGrammar::ModuleLine && (plants.Index() < 1 || plants.Index() > 16)))
            std::abort();
        plantsDone = plants.IsComplete();
        const auto logRole = logs.Feed(line);
        if (logsDone && logRole != CKordelLogGrammar::Complete)
            std::abort();
        logsDone = logs.IsComplete();
    }
}

void CheckWire(const QByteArray& prepared)
{
    const QByteArray wire = KordelRecordWire(prepared);
    if (wire.isEmpty())
        return;
    if (wire.size() % 2 == 0 || wire.size() < 11 || wire[0] != ':')
        std::abort();
    const QString text = QString::fromLatin1(wire.mid(1));
    quint32 sum = 0;
    for (int i = 0; i + 1 < text.size(); i += 2)
        sum += quint32(ParseHexBytes(QStringView(text).mid(i, 2), 1));
    const int n = int(ParseHexBytes(QStringView(text).left(2), 1));
    if (sum % 256 != 0 || wire.size() != 11 + 2 * n)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> lines;
    for (QByteArray line : bytes.split('\n'))
        lines << line.left(199);
    WalkGrammars(lines);
    CheckWire(bytes);
    const QString text = BytesToText(bytes.constData(), int(bytes.size()));
    for (int count = 0; count <= 8; ++count)
        ParseHexBytes(text, count);
    BytesToText(bytes.constData(), -1); // up to the first zero byte (the array ends with one)
    return 0;
}
