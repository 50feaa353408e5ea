#pragma once

// A second check on the keys, beside the focus check (FocusSeenCheck.h) and
// apart from the client's own measure of what the user sees: what the user
// types goes where the user typed it.
// - A printable key, or an input method's text, that reaches the control
//   holding the focus, a box the user can edit (a text box, a spin, date or
//   time box, an editable list), lands in that box: its text changes, or it
//   reaches the box and the box turns it away by its own rule (its
//   validator, input mask or length, the window's own handling of its keys),
//   or a message says why. A key the application's rules take before the box
//   sees it, while the box's text stays, is lost. Where nothing of the box is
//   left on the screen (Qt's own clipping of it), a key it does not take is
//   let be: the focus check speaks for such a focus.
// - What the box took shows as it is typed: its text cursor stands in the
//   part of the box the user sees, not under an opaque control over it nor
//   clipped out of a view.
// - No other box of its window that the user sees and can edit takes the
//   text meanwhile: the key or text sent to it, or its text grown while the
//   box typed in kept its own. A box that shows what follows from the typing
//   (an amount copied on as it is typed, the font at the cursor, a total) is
//   let be: the box typed in took the text and the key never went to the
//   other.
// - Shift, Ctrl or the system key pressed or released alone leaves the focus
//   where it is (Alt alone goes to the menu bar).
// A key that breaks one of these fails the test that sent it, with the key,
// the box and where its text went.
//
// The check sees the key before any rule of the client's, hands it on to the
// control itself and looks at the windows when it comes back, so it must be
// made after the client's application object (the later filter sees first).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace testing {

class KeysLandCheck : public QObject {
public:
    // `messagesShown` counts the messages shown so far (a box's refusal
    // says why in one); none given, no message counts. With `failTheTest`
    // false the faults are only noted (firstFault), for a test of the check.
    explicit KeysLandCheck(std::function<qsizetype()> messagesShown = {}, bool failTheTest = true);
    ~KeysLandCheck() override;
    KeysLandCheck(const KeysLandCheck&) = delete;
    KeysLandCheck& operator=(const KeysLandCheck&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The keys checked, and the first fault met (empty while none).
    qsizetype keysChecked() const { return checked_; }
    const QString& firstFault() const { return first_; }

    // Whether `w` is a box the user types text into and can edit now.
    static bool editable(const QWidget* w);
    // What a box holds, as the user reads it.
    static QString valueOf(const QWidget* w);

private:
    bool typed(QWidget* at, QEvent* event, const QString& text);
    bool modifierAlone(QWidget* at, QEvent* event);
    void fault(const QString& what);

    std::function<qsizetype()> messagesShown_;
    bool failTheTest_ = true;
    const QEvent* handingOn_ = nullptr;   // the event handed on, which the filter lets by
    QList<QPointer<QWidget>> wentTo_;     // where the key or text handed on was sent meanwhile
    qsizetype checked_ = 0;
    QString first_;
};

} // namespace testing
