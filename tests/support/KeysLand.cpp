#include "support/KeysLand.h"

#include "support/UserKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
using testing::drive::nameOf;

namespace testing {

namespace {

// The box a control is part of: a spin, date or list box for the line it
// types into, else the control.
QWidget* boxOf(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w) && w->parentWidget()
        && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())))
        return w->parentWidget();
    return w;
}

bool printable(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isPrint() && !c.isSurrogate())
            return false;
    return true;
}

// The widget that draws a box's text and where the box's text cursor stands
// in it, as the next paint shows it (a line scrolls its text to the cursor
// as it paints).
std::pair<QWidget*, QRect> cursorOf(QWidget* box)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(box);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        line = spin->findChild<QLineEdit*>();
    else if (auto* list = qobject_cast<QComboBox*>(box))
        line = list->lineEdit();
    if (line) {
        line->repaint();
        return {line, line->inputMethodQuery(Qt::ImCursorRectangle).toRect()};
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return {plain->viewport(), plain->cursorRect()};
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return {rich->viewport(), rich->cursorRect()};
    return {nullptr, {}};
}

// Notes whether a key reached a control's own handling: a filter set on
// the control last sees it before the control's other filters and the
// control, after every filter of the application's.
class Reached : public QObject {
public:
    explicit Reached(QWidget* control) : control_(control) { control->installEventFilter(this); }
    ~Reached() override
    {
        if (control_)
            control_->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
            reached = true;
        return false;
    }
    bool reached = false;

private:
    QPointer<QWidget> control_;
};

} // namespace

KeysLandCheck::KeysLandCheck(std::function<qsizetype()> messagesShown, bool failTheTest)
    : messagesShown_(std::move(messagesShown)), failTheTest_(failTheTest)
{
    qApp->installEventFilter(this);
}

KeysLandCheck::~KeysLandCheck()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeysLandCheck::editable(const QWidget* w)
{
    if (!w || !w->isEnabled() || boxOf(const_cast<QWidget*>(w)) != w)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->isEditable() && list->lineEdit() && !list->lineEdit()->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return !rich->isReadOnly();
    return false;
}

QString KeysLandCheck::valueOf(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->toPlainText();
    return {};
}

bool KeysLandCheck::eventFilter(QObject* watched, QEvent* event)
{
    // A key or a text on its way from the box it was typed in: where it goes.
    if (handingOn_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)
        && watched->isWidgetType())
        wentTo_.append(static_cast<QWidget*>(watched));
    if (event == handingOn_ || !watched->isWidgetType() || watched != QApplication::focusWidget())
        return false;
    auto* at = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (printable(key->text()) && editable(boxOf(at)))
            return typed(at, event, key->text());
        return modifierAlone(at, event);
    }
    case QEvent::KeyRelease:
        return modifierAlone(at, event);
    case QEvent::InputMethod: {
        const QString text = static_cast<const QInputMethodEvent*>(event)->commitString();
        if (printable(text) && editable(boxOf(at)))
            return typed(at, event, text);
        return false;
    }
    default:
        return false;
    }
}

bool KeysLandCheck::typed(QWidget* at, QEvent* event, const QString& text)
{
    QPointer<QWidget> box = boxOf(at);
    const QString before = valueOf(box);
    const qsizetype messages = messagesShown_ ? messagesShown_() : 0;
    QList<std::pair<QPointer<QWidget>, QString>> others;
    for (QWidget* w : box->window()->findChildren<QWidget*>())
        if (w != box && w->isVisible() && !w->objectName().startsWith(u"qt_"_s) && editable(w))
            others.append({w, valueOf(w)});

    bool reached = false;
    QList<QPointer<QWidget>> wentTo;   // every widget the key or text was sent to on its way
    {
        Reached atBox(box);
        Reached atFocus(at);
        const QEvent* outer = std::exchange(handingOn_, event);
        const QList<QPointer<QWidget>> outerWent = std::exchange(wentTo_, {});
        QCoreApplication::sendEvent(at, event);
        handingOn_ = outer;
        wentTo = std::exchange(wentTo_, outerWent);
        reached = atBox.reached || atFocus.reached;
    }
    event->accept();   // handed on in full: its way ends here
    ++checked_;

    // Another box that took the text is let be only where the box typed in
    // took it and the key never went to the other: the other shows what
    // follows from the typing (an amount copied on, a total).
    const bool tookIt = box && valueOf(box) != before;
    const auto handedTo = [&wentTo](const QWidget* other) {
        return std::any_of(wentTo.cbegin(), wentTo.cend(), [other](const QPointer<QWidget>& w) {
            return w && (w == other || other->isAncestorOf(w));
        });
    };
    const QString what = u"\"%1\" typed in %2"_s.arg(text, nameOf(box));
    for (const auto& [other, was] : std::as_const(others))
        if (other && valueOf(other).count(text) > was.count(text) && (!tookIt || handedTo(other)))
            fault(u"%1 went into %2, which now holds \"%3\" (\"%4\" before)"_s.arg(what, nameOf(other),
                                                                                   valueOf(other), was));
    if (box) {
        const bool offScreen = !box->isVisible() || box->visibleRegion().isEmpty();
        const bool said = messagesShown_ && messagesShown_() != messages;
        if (valueOf(box) == before && !reached && !offScreen && !said)
            fault(u"%1 was taken before it reached the box: it still holds \"%2\", and the focus is on %3"_s
                      .arg(what, before, nameOf(QApplication::focusWidget())));
        // What the box took shows as it is typed: its text cursor stands in
        // the part of it the user sees (Qt's clipping of it and the opaque
        // controls over it taken away), not under a panel or out of view.
        if (tookIt && !offScreen && !QApplication::activePopupWidget()) {
            const auto [drawer, cursor] = cursorOf(box);
            const QRegion seen = drawer ? drawer->visibleRegion() : QRegion();
            if (drawer && !seen.isEmpty() && !seen.intersects(cursor)) {
                QWidget* top = drawer->window();
                QWidget* over = top->childAt(drawer->mapTo(top, cursor.center()));
                fault(u"%1 does not show: the box's text cursor stands at (%2,%3) of %4, under %9, out of the part "
                      u"the user sees, %5 by %6 at (%7,%8)"_s
                          .arg(what)
                          .arg(cursor.x())
                          .arg(cursor.y())
                          .arg(nameOf(drawer))
                          .arg(seen.boundingRect().width())
                          .arg(seen.boundingRect().height())
                          .arg(seen.boundingRect().x())
                          .arg(seen.boundingRect().y())
                          .arg(nameOf(over)));
            }
        }
    }
    return true;
}

bool KeysLandCheck::modifierAlone(QWidget* at, QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Meta)
        return false;
    const QPointer<QWidget> was = at;
    const QEvent* outer = std::exchange(handingOn_, event);
    const QList<QPointer<QWidget>> outerWent = std::exchange(wentTo_, {});
    QCoreApplication::sendEvent(at, event);
    handingOn_ = outer;
    wentTo_ = outerWent;
    event->accept();
    ++checked_;
    QWidget* now = QApplication::focusWidget();
    if (was && now != was && !QApplication::activePopupWidget())
        fault(u"%1 %2 alone at %3 moved the focus to %4"_s
                  .arg(QKeySequence(key).toString(),
                       event->type() == QEvent::KeyPress ? u"pressed"_s : u"released"_s, nameOf(was), nameOf(now)));
    return true;
}

void KeysLandCheck::fault(const QString& what)
{
    if (first_.isEmpty())
        first_ = what;
    if (!failTheTest_ || !QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    QTest::qFail(qPrintable(u"the keys went astray: "_s + what), __FILE__, __LINE__);
}

} // namespace testing
