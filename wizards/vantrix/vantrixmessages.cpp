/*
 * Thin helpers that fetch texts, show message boxes and find the open project through the
 * program's global services.
 */
#include "wizards/vantrix/vantrixmessages.h"

#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/database.h"
#include "project/datastruct.h"

QString VantrixText(int textId)
{
    // Both the spelled-out escape sequence and the real CR LF pair become one line feed.
    return AppServices().LoadLocalizedString(textId).replace(QLatin1String("\\r\\n"), QLatin1String("\n")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

int VantrixMessage(int textId, int type, const QString& arg1, const QString& arg2)
{
    if (QORApp)
        return QORApp->MessageBoxById(textId, arg1, arg2, QString(), type);
    // This way does not use the two arguments.
    return AppServices().MessageBoxById(textId, type);
}

CKelDatastruct* VantrixProject()
{
    // Null also when the open database is of another type.
    return dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
}
