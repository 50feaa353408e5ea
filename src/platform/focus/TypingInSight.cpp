#include "platform/focus/TypingInSight.h"

#include "platform/controls/UiHelpers.h"
#include "platform/focus/ApplicationRules.h"
#include "platform/focus/SeenMeasure.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>

#include <algorithm>

namespace platform {

namespace {

// The text margins a one-line box had before its text was kept to the part
// the user sees.
const char* const marginsForSight = "quenlorMarginsForSight";
// Set on a one-line box whose margins for sight were given back, until the
// keys leave it.
const char* const marginsGivenUp = "quenlorMarginsGivenUp";
// Where a box of many lines was brought in front of what lay over it while it
// holds the keys: the control that stood right above each part raised, and
// the parts raised.
const char* const frontForSight = "quenlorFrontForSight";
const char* const frontRaised = "quenlorFrontRaised";

// Puts the parts raised for a box of many lines back to their places, but
// the ones that hold `next`, the control the user clicked while they were in
// front: those stay in front until the keys leave it.
void sendBack(const QVariantList& overs, const QVariantList& raised, QWidget* next)
{
    qsizetype kept = std::min(overs.size(), raised.size());
    while (kept > 0 && next) {
        const auto up = raised.at(kept - 1).value<QPointer<QWidget>>();
        if (!up || (up != next && !up->isAncestorOf(next)))
            break;
        --kept;
    }
    if (kept < std::min(overs.size(), raised.size())) {
        next->setProperty(frontForSight, next->property(frontForSight).toList() + overs.mid(kept));
        next->setProperty(frontRaised, next->property(frontRaised).toList() + raised.mid(kept));
    }
    for (qsizetype i = kept - 1; i >= 0; --i) {
        const auto over = overs.at(i).value<QPointer<QWidget>>();
        const auto up = raised.at(i).value<QPointer<QWidget>>();
        if (over && up && over->parentWidget() == up->parentWidget())
            up->stackUnder(over);
    }
}

// A box of many lines that keeps the keys with a part of it under a control
// above it (a panel over the body): what holds it, at each level where such a
// control stands, comes in front while it holds the keys, so every line the
// user types shows; each goes back to its place after (sendBack).
void bringTypingToFront(QWidget* box)
{
    if (box->property(frontForSight).isValid())
        return;
    QVariantList overs;
    QVariantList raised;
    const QWidget* top = box->window();
    for (QWidget* w = box; w != top && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList& stacking = w->parentWidget()->children();
        const QRect place = w->geometry();
        QWidget* over = nullptr;   // the first control above it that lies over it
        QWidget* next = nullptr;   // the one right above it, for its place back
        for (qsizetype i = stacking.indexOf(w) + 1; i < stacking.size() && !over; ++i) {
            auto* above = qobject_cast<QWidget*>(stacking.at(i));
            if (!above || above->isWindow())
                continue;
            if (!next)
                next = above;
            if (above->isVisible() && above->geometry().intersects(place))
                over = above;
        }
        if (!over)
            continue;
        overs.append(QVariant::fromValue(QPointer<QWidget>(next)));
        raised.append(QVariant::fromValue(QPointer<QWidget>(w)));
        w->raise();
    }
    if (overs.isEmpty())
        return;
    box->setProperty(frontForSight, overs);
    box->setProperty(frontRaised, raised);
    ruleChanged(Rule::FocusInView, box);
}

} // namespace

void showTypingWhereSeen(QWidget* control)
{
    const auto* text = qobject_cast<const QTextEdit*>(control);
    const auto* plain = qobject_cast<const QPlainTextEdit*>(control);
    if (((text && !text->isReadOnly()) || (plain && !plain->isReadOnly())) && !seenWhole(control))
        bringTypingToFront(control);
    keepTextInSight(control);
}

void showWorkInFront(QWidget* control)
{
    bringTypingToFront(control);
}

void keepTextInSight(QWidget* control)
{
    auto* line = typingLineOf(control);
    if (!line)
        return;
    // The box's text keeps to the part of it the user sees, one side or
    // both under something: what he types, and the cursor his arrows move,
    // stay in sight, the text scrolling within that part. In a layout the
    // margins change what the box asks of it, so they are set once while it
    // keeps the keys: where the layout then moves or narrows the box so that
    // its text no longer stands in that part, the box gets its own margins
    // back for as long as it keeps the keys. A box its window places by hand
    // (a cell's editor following the current cell) asks nothing of a layout:
    // its margins follow the part the user sees wherever it is placed.
    const bool placedByHand = !placingLayout(line);
    const QVariantList kept = line->property(marginsForSight).toList();
    if (kept.size() == 4) {
        const QMargins now = line->textMargins();
        const QRect seen = seenPart(line).boundingRect();
        const int from = now.left();
        const int to = line->width() - 1 - now.right();
        if (to >= from && from >= seen.left() && to <= seen.right())
            return;
        line->setProperty(marginsForSight, QVariant());
        line->setTextMargins(kept.at(0).toInt(), kept.at(1).toInt(), kept.at(2).toInt(), kept.at(3).toInt());
        ruleChanged(Rule::FocusInView, line);
        if (!placedByHand) {
            // What it types still shows: the box comes in front of what
            // lies over it while it keeps the keys.
            line->setProperty(marginsGivenUp, true);
            bringTypingToFront(line);
            return;
        }
    }
    if (line->property(marginsGivenUp).toBool())
        return;
    const QRect seen = seenPart(line).boundingRect();
    if (seen.isEmpty() || (seen.left() <= 0 && seen.right() >= line->width() - 1 && seen.top() <= 0
                           && seen.bottom() >= line->height() - 1))
        return;
    // Covered from above or below so that the line of text itself lies
    // under something: no margin across brings it out; the box comes in
    // front while it keeps the keys.
    const int textHeight = std::min(line->height(), line->fontMetrics().height());
    const int textTop = (line->height() - textHeight) / 2;
    if (seen.top() > textTop || seen.bottom() < textTop + textHeight - 1) {
        bringTypingToFront(line);
        return;
    }
    if (seen.left() <= 0 && seen.right() >= line->width() - 1)
        return;
    const QMargins before = line->textMargins();
    const int left = std::max(before.left(), seen.left());
    const int right = std::max(before.right(), line->width() - 1 - seen.right());
    if (left == before.left() && right == before.right())
        return;
    line->setProperty(marginsForSight, QVariantList{before.left(), before.top(), before.right(), before.bottom()});
    line->setTextMargins(left, before.top(), right, before.bottom());
    ruleChanged(Rule::FocusInView, line);
}

void giveTypingBack(QObject* control, Qt::FocusReason reason,
                    const std::function<void(std::function<void()>)>& afterTheHandler)
{
    auto* w = qobject_cast<QWidget*>(control);
    if (w && w->property(frontForSight).isValid()) {
        const QVariantList overs = w->property(frontForSight).toList();
        const QVariantList raised = w->property(frontRaised).toList();
        w->setProperty(frontForSight, QVariant());
        w->setProperty(frontRaised, QVariant());
        // A click's handlers may still move the keys on (to a control a
        // panel had covered, once the press is handled): the parts stay in
        // front until they are done.
        if (reason == Qt::MouseFocusReason)
            afterTheHandler([overs, raised] { sendBack(overs, raised, QApplication::focusWidget()); });
        else
            sendBack(overs, raised, nullptr);
    }
    auto* line = w ? typingLineOf(w) : nullptr;
    if (!line)
        return;
    line->setProperty(marginsGivenUp, QVariant());
    const QVariantList before = line->property(marginsForSight).toList();
    if (before.size() != 4)
        return;
    line->setProperty(marginsForSight, QVariant());
    line->setTextMargins(before.at(0).toInt(), before.at(1).toInt(), before.at(2).toInt(), before.at(3).toInt());
}

} // namespace platform
