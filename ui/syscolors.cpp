/*
 * Maps a platform colour index to a role of the application palette, read anew on each call, so a
 * colour that a caller keeps does not follow a later palette change.
 */
#include "ui/syscolors.h"

#include <QGuiApplication>
#include <QPalette>

QColor GetSysColor(int index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case COLOR_MENU:
        return p.color(QPalette::Active, QPalette::Window);
    case COLOR_WINDOW:
        return p.color(QPalette::Active, QPalette::Base);
    case COLOR_HIGHLIGHT:
        return p.color(QPalette::Active, QPalette::Highlight);
    case COLOR_BTNFACE:
        return p.color(QPalette::Active, QPalette::Button);
    case COLOR_BTNSHADOW:
        return p.color(QPalette::Active, QPalette::Mid);
    case COLOR_GRAYTEXT:
        // The Disabled group gives the greyed text; WindowText in the Active group would be the
        // normal text colour.
        return p.color(QPalette::Disabled, QPalette::WindowText);
    case COLOR_BTNTEXT:
        return p.color(QPalette::Active, QPalette::ButtonText);
    case COLOR_BTNHIGHLIGHT:
        return p.color(QPalette::Active, QPalette::Light);
    default:
        return QColor(0, 0, 0);
    }
}
