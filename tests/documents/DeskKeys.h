#pragma once

// Driving the desk by keys and clicks as the user does: a key goes to the
// control that has the focus, a caption is clicked where it shows, and the
// events each leaves behind are handled before the next.
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

namespace testsupport::deskkeys {

inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline QWidget* focused()
{
    return QApplication::focusWidget();
}

// A control's name as a failure shows it: its objectName, else its class.
inline QString nameOf(const QWidget* w)
{
    using namespace Qt::StringLiterals;
    return !w ? u"(none)"_s
              : w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// A key as the user presses it: to the control that has the focus.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* to = focused();
    QVERIFY2(to, "no control has the focus");
    QTest::keyClick(to, key, modifiers);
    settle();
}

inline void clickLabel(QLabel* label)
{
    using namespace Qt::StringLiterals;
    QVERIFY(label);
    QVERIFY2(label->isVisible(), qPrintable(label->objectName() + u" is not shown"_s));
    QTest::mouseClick(label, Qt::LeftButton);
    settle();
}

} // namespace testsupport::deskkeys
