#include "catalogue/bodylines.h"

#include "catalogue/valuetext.h"
#include "core/textdb.h"

#include <climits>
#include <cmath>

QString UnquoteLine(const QString& line) { return valuetext::Unquote(line); }

double LeadingNumber(const QString& text)
{
    qsizetype end = 0;
    return ParseDbNumber(text, 0, end);
}

int LeadingInt(const QString& text)
{
    const double v = std::trunc(LeadingNumber(text));
    if (std::isnan(v))
        return 0;
    if (v <= double(INT_MIN))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return int(v);
}

QString ReadQuotedLine(CBinIStream& in, int& lineCounter)
{
    return UnquoteLine(ReadDbTextLine(in, lineCounter, true));
}
