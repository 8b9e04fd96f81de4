#pragma once
// The wizard's panels rendered for a look: pictures into screenshots/ of the working folder
// ("vantrix-NAME.png"), and the texts on show that their control cuts off.

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QWidget>

inline void SaveShot(QWidget* w, const QString& name)
{
    QDir().mkpath(QStringLiteral("screenshots"));
    w->grab().save(QStringLiteral("screenshots/vantrix-") + name + QStringLiteral(".png"));
}

inline QStringList CutTexts(QWidget* panel)
{
    QStringList cut;
    for (QLabel* l : panel->findChildren<QLabel*>()) {
        if (l->isVisible() && !l->text().isEmpty() && !l->wordWrap() && l->sizeHint().width() > l->width())
            cut << l->text();
    }
    for (QAbstractButton* b : panel->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && b->sizeHint().width() > b->width())
            cut << b->text();
    }
    return cut;
}
