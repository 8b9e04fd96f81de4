#pragma once
// Whether the controls of a window show their texts whole, measured independently of the
// window's own layout: a label, button, check box, radio button, group box title or combo's
// current text against the room its style gives the text (QFontMetrics::horizontalAdvance of
// each line, mnemonics taken out), a tree item's text against the tree's viewport, and every
// control inside the part of the window that its ancestors leave visible (a control clipped by a
// group box or a page edge is cut). Controls of a scrolled viewport are left to their scroll
// bars, and the parts of compound controls (a combo's edit, a spin box's) to their control.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

namespace widgetfit {

// A text as it is drawn: mnemonic markers taken out ("&&" stays one "&").
inline QString Drawn(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The widest line of the text in the metrics.
inline int WidestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : Drawn(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// A part of a compound control, or content of a scrolled viewport below the root.
inline bool IsInnerPart(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && p != w)
            return true;
    }
    return false;
}

// The room a control gives its text and the text's width there; false for a control whose text
// is not measured (an empty one, rich or wrapping labels measured by height instead).
inline bool TextRoom(QWidget* w, int* needed, int* room)
{
    QStyle* style = w->style();
    const QFontMetrics fm = w->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return false;
        if (label->wordWrap()) {
            *needed = label->heightForWidth(label->width());
            *room = label->height();
            return true;
        }
        *needed = label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text())
                      ? WidestLine(fm, label->text()) + 2 * label->margin() + std::max(0, label->indent())
                      : label->sizeHint().width();
        *room = label->contentsRect().width();
        return true;
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty())
            return false;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | (box->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        *needed = label.left() + WidestLine(fm, box->title());
        *room = box->width();
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->currentText().isEmpty())
            return false;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = combo->hasFrame();
        option.editable = combo->isEditable();
        *room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        *needed = fm.horizontalAdvance(combo->currentText());
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            *needed += combo->iconSize().width() + 4;
        return true;
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || button->text().isEmpty())
        return false;
    QStyleOptionButton option;
    option.initFrom(button);
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    *needed = WidestLine(fm, button->text()) + icon;
    if (qobject_cast<QCheckBox*>(w))
        *room = style->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    else if (qobject_cast<QRadioButton*>(w))
        *room = style->subElementRect(QStyle::SE_RadioButtonContents, &option, button).width();
    else if (qobject_cast<QPushButton*>(w))
        *room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    else
        return false;
    return true;
}

// What a control is called in a line: its kind and text.
inline QString Name(QWidget* w)
{
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        text = g->title();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()), Drawn(text));
}

// One line per control under the root that does not show its text whole or is clipped by an
// ancestor ("QComboBox 'text' needs N of M", "... clipped by <ancestor>"); empty when all show.
inline QStringList CutControls(QWidget* root)
{
    QStringList cut;
    if (!root)
        return {QStringLiteral("no window")};
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!w->isVisible() || w->isWindow() != (w == root) || IsInnerPart(w, root))
            continue;
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w)
                             || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)
                             || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractScrollArea*>(w);
        if (!control)
            continue;
        int needed = 0, room = 0;
        if (TextRoom(w, &needed, &room) && needed > room)
            cut << QStringLiteral("%1 needs %2 of %3").arg(Name(w)).arg(needed).arg(room);
        // The ancestors up to the root each clip it to their rectangle.
        const QRect own(w->mapTo(root, QPoint(0, 0)), w->size());
        for (QWidget* p = w->parentWidget(); p && w != root; p = p->parentWidget()) {
            const QRect shown(p->mapTo(root, QPoint(0, 0)), p->size());
            if (!shown.contains(own)) {
                cut << QStringLiteral("%1 clipped by %2").arg(Name(w), Name(p));
                break;
            }
            if (p == root)
                break;
        }
    }
    return cut;
}

// The part of the widget its ancestors up to the root leave visible, in root coordinates.
inline QRect ShownPart(QWidget* w, QWidget* root)
{
    QRect shown(w->mapTo(root, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        shown &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return shown;
}

// What of the widget the user sees drawn: a label's text where its alignment puts it (a label's
// empty rest may lie under a button beside it), any other control whole; as ShownPart clips it.
inline QRect DrawnPart(QWidget* w, QWidget* root)
{
    const QRect shown = ShownPart(w, root);
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || label->text().isEmpty() || label->wordWrap() || Qt::mightBeRichText(label->text()))
        return shown;
    const QRect text = label->style()->itemTextRect(label->fontMetrics(), label->contentsRect(), int(label->alignment()),
                                                    label->isEnabled(), Drawn(label->text()));
    return QRect(label->mapTo(root, text.topLeft()), text.size()) & shown;
}

// One line per shown line edit under the root (not a combo's or a spin box's own) whose text is
// wider than the room its frame and margins leave it, so that it shows scrolled; empty when all
// show whole.
inline QStringList CutEdits(QWidget* root)
{
    QStringList cut;
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->text().isEmpty() || IsInnerPart(edit, root))
            continue;
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QMargins margins = edit->textMargins();
        // The edit's own margin of two pixels on either side, and its cursor's pixel.
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width()
                         - margins.left() - margins.right() - 4 - 1;
        const int needed = edit->fontMetrics().horizontalAdvance(edit->displayText());
        if (needed > room)
            cut << QStringLiteral("QLineEdit '%1' needs %2 of %3").arg(edit->displayText()).arg(needed).arg(room);
    }
    return cut;
}

// One line per pair of controls under the root that lie over each other where the user sees
// them (a picture over a button, a check box under a tab bar), each taken as far as its
// ancestors show it (a page scrolled under its tab bar hides what it scrolls away); a group box
// and the controls it holds do not count, nor a control and its parts. Empty when none do.
inline QStringList OverlappingControls(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || IsInnerPart(w, root))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if ((label && (!label->text().isEmpty() || !label->pixmap().isNull())) || qobject_cast<QAbstractButton*>(w)
            || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QTabBar*>(w))
            controls << w;
    }
    const auto related = [](QWidget* a, QWidget* b) { return a->isAncestorOf(b) || b->isAncestorOf(a); };
    QStringList over;
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (related(a, b))
                continue;
            const QRect ra = DrawnPart(a, root);
            const QRect rb = DrawnPart(b, root);
            if (ra.intersects(rb))
                over << QStringLiteral("%1 lies over %2 (%3,%4 %5 x %6 and %7,%8 %9 x %10)")
                            .arg(Name(a), Name(b))
                            .arg(ra.x()).arg(ra.y()).arg(ra.width()).arg(ra.height())
                            .arg(rb.x()).arg(rb.y()).arg(rb.width()).arg(rb.height());
        }
    return over;
}

// One line per shown item of the tree (expanded parents only) whose text does not fit the
// tree's viewport; empty when all fit.
inline QStringList CutTreeItems(QTreeWidget* tree)
{
    QStringList cut;
    const QFontMetrics fm = tree->fontMetrics();
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        bool shown = true;
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            shown = shown && p->isExpanded();
        if (!shown || item->isHidden())
            continue;
        const QRect rect = tree->visualItemRect(item);
        const int icon = item->icon(0).isNull() ? 0 : tree->iconSize().width() + 4;
        // The item view's text margins: the focus frame's on either side, plus one.
        const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        const int needed = rect.left() + icon + margin + fm.horizontalAdvance(item->text(0));
        if (needed > tree->viewport()->width())
            cut << QStringLiteral("tree item '%1' needs %2 of %3").arg(item->text(0)).arg(needed).arg(tree->viewport()->width());
    }
    return cut;
}

} // namespace widgetfit
