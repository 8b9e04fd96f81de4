#pragma once
// What the module dialogs accept silently while a number is being typed.

#include <QString>

// A number not finished yet: a lone decimal separator ("." or ","), or an exponent still
// without its digits (ending in "e", "e+" or "e-").
inline bool IsPartialNumberEntry(const QString& text)
{
    return text == u"." || text == u"," || text.endsWith(u'e') || text.endsWith(QStringLiteral("e+"))
           || text.endsWith(QStringLiteral("e-"));
}
