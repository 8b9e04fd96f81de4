/*
 * Tests UTF-16 code units against three ranges and a short list, and strips from a text those that
 * fail.
 */
#include "core/kordelrestr.h"

namespace {
// The characters accepted outside the three ranges.
constexpr char16_t kFurther[] = {u' ', u'{', u'}', u'\'', u'&', u'%', u'$', u'!', u'\u00A7', u'^',
                                 u'\u00FC', u'\u00DC', u'\u00E4', u'\u00C4', u'\u00F6', u'\u00D6',
                                 u'\u00F8', u'\r', u'"'};
} // namespace

bool CKordelRestrString::IsValidChar(QChar c)
{
    const char16_t u = c.unicode();
    // The last range also takes + , - . and /, the middle one = > ? and @; the semicolon between
    // them is refused.
    if ((u >= u'a' && u <= u'z') || (u >= u'<' && u <= u'Z') || (u >= u'*' && u <= u':'))
        return true;
    for (char16_t f : kFurther) {
        if (u == f)
            return true;
    }
    return false;
}

bool CKordelRestrString::RemoveInvalidChars(QString& text)
{
    const qsizetype before = text.size();
    text.removeIf([](QChar c) { return !IsValidChar(c); });
    return text.size() == before;
}
