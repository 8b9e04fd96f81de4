#include "catalogue/streamtodouble.h"

#include <locale>
#include <sstream>
#include <string>

namespace {
template <typename T>
bool ReadWhole(const QString& text, T& value)
{
    // A character outside Latin-1 can never belong to a number; UTF-8 bytes of it fail the read.
    std::istringstream in(text.toStdString());
    in.imbue(std::locale::classic());
    if (!(in >> value))
        return false;
    return in.peek() == std::char_traits<char>::eof();
}
} // namespace

bool StreamToDouble(const QString& text, double& value) { return ReadWhole(text, value); }

bool StreamToInt(const QString& text, int& value) { return ReadWhole(text, value); }
