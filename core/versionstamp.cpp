/*
 * Joins the four fields of the linked version stamp with dots.
 */
#include "core/versionstamp.h"

QString ProgramVersionText()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(kProgramVersion.major)
        .arg(kProgramVersion.minor)
        .arg(kProgramVersion.build)
        .arg(kProgramVersion.revision);
}
