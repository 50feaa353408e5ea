#pragma once

// Driving the desk by keys and clicks as the user does: a key goes to the
// control that has the focus, a caption is clicked where it shows, and the
// events each leaves behind are handled before the next.
#include "documents/desk/frmXZQuenlor.h"
#include "shell/Session.h"
#include "support/Drive.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QSize>
#include <QTest>

#include <memory>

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

// The desk of 王芳 (0002) as its first activation leaves it, at a size,
// the active window.
inline std::unique_ptr<documents::frmXZQuenlor> openDeskOf0002(shell::Session& session, QSize size = {1024, 700})
{
    using namespace Qt::StringLiterals;
    shell::CurrentUser& u = session.user;
    u.CurrentUserCode = u"0002"_s;
    u.CurrentUserName = u"王芳"_s;
    auto w = std::make_unique<documents::frmXZQuenlor>(session);
    w->resize(size);
    w->show();
    settle();
    w->Form_Activate();
    settle();
    testing::drive::makeActive(w.get());
    return w;
}

} // namespace testsupport::deskkeys
