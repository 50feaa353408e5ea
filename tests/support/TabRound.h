#pragma once

// A round of Tab, or of Shift+Tab, from where the focus stands in a window,
// as the user presses it: what it reached and what went wrong on the way.

#include "platform/focus/CoveringPanel.h"
#include "platform/focus/FocusInSight.h"
#include "platform/focus/SeenMeasure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testing {

// Presses Tab (Shift+Tab with `back`) at the focus until the focus comes
// back to where it stood, `limit` presses at most. Says where the round
// stopped on a control whose keys the user does not see land (a page, a
// frame, a control under a panel), whether it came back, and which controls
// of the window that the user saw whole at the start and that take keys it
// never reached.
inline QStringList tabRound(bool back, int limit = 150)
{
    QStringList problems;
    QWidget* start = QApplication::focusWidget();
    if (!start)
        return {QStringLiteral("no control holds the focus")};
    QWidget* window = platform::FocusInSight::windowOf(start);
    // A control takes keys by the policy it has of its own: the one the
    // focus rule set aside while a panel hid it counts, so a control it left
    // set aside once the panel no longer hides it is still one Tab must reach.
    const auto takesKeys = [window](QWidget* w) {
        const Qt::FocusPolicy own =
            w->focusPolicy() == Qt::NoFocus ? platform::FocusInSight::policyUnderCover(w) : w->focusPolicy();
        return window->isAncestorOf(w) && w->isVisible() && w->isEnabled() && !w->focusProxy()
            && (own & Qt::TabFocus) == Qt::TabFocus && !platform::isCovered(w) && !qobject_cast<QScrollArea*>(w);
    };
    // A button of a group of which one is chosen (a radio button, a tab)
    // takes Tab only where it is the one chosen (the first met, where none
    // is); the arrows reach the others.
    const auto tabReaches = [](const QWidget* w) {
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        return !button || !button->autoExclusive();
    };
    QList<QWidget*> seen;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (takesKeys(w) && tabReaches(w) && platform::seenWhole(w))
            seen << w;
    const auto name = [](const QWidget* w) {
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                 : QStringLiteral("nothing");
    };
    QList<QWidget*> reached;
    bool cameBack = false;
    for (int i = 0; i < limit && !cameBack; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (!at)
            return problems << QStringLiteral("the focus went nowhere");
        QTest::keyClick(at, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        if (!now || !window->isAncestorOf(now)) {
            problems << QStringLiteral("press %1 left the window for %2").arg(i + 1).arg(name(now));
            break;
        }
        if (qobject_cast<QScrollArea*>(now))
            problems << QStringLiteral("press %1 stopped on the page %2").arg(i + 1).arg(name(now));
        else if (!platform::keysSeen(now))
            problems << QStringLiteral("press %1 stopped on %2, whose keys land where the user does not see")
                            .arg(i + 1)
                            .arg(name(now));
        reached << now;
        cameBack = now == start;
    }
    if (!cameBack)
        problems << QStringLiteral("%1 presses never came back to %2; the last stops: %3")
                        .arg(limit)
                        .arg(name(start))
                        .arg([&] {
                            QStringList last;
                            for (qsizetype i = std::max<qsizetype>(0, reached.size() - 8); i < reached.size(); ++i)
                                last << name(reached.at(i));
                            return last.join(QStringLiteral(" → "));
                        }());
    bool missed = false;
    for (QWidget* w : std::as_const(seen))
        if (!reached.contains(w) && !std::any_of(reached.cbegin(), reached.cend(),
                                                 [w](const QWidget* r) { return r && w->isAncestorOf(r); })) {
            problems << QStringLiteral("%1, seen whole, was never reached").arg(name(w));
            missed = true;
        }
    if (missed) {
        QStringList round;
        for (const QWidget* r : std::as_const(reached))
            round << name(r);
        problems << QStringLiteral("the round: ") + round.join(QStringLiteral(" → "));
    }
    return problems;
}

} // namespace testing
