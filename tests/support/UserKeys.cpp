#include "support/UserKeys.h"

#include "platform/Db.h"
#include "shell/Session.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace testing::drive {

QList<shell::PostChoice> demoPosts(shell::Session& session)
{
    QList<shell::PostChoice> out;
    shell::LoginService login(session.db(), session.machineSettings());
    for (const platform::Row& r :
         session.db().query(u"SELECT DISTINCT 员工代号 FROM 岗位员工new ORDER BY 员工代号"_s))
        out << login.posts(r.text(u"员工代号"_s));
    return out;
}

QWidget* keysAt()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QWindow* keyboardWindow()
{
    if (QWindow* w = QGuiApplication::focusWindow())
        return w;
    QWidget* at = keysAt();
    return at ? at->window()->windowHandle() : nullptr;
}

void press(QKeyCombination key)
{
    if (QWindow* w = keyboardWindow())
        QTest::keyClick(w, key.key(), key.keyboardModifiers());
    settle();
}

void pressAlt()
{
    // The press comes with its own modifier, as the keyboard reports it; the
    // release without.
    if (QWindow* w = keyboardWindow())
        QTest::keyPress(w, Qt::Key_Alt, Qt::AltModifier);
    if (QWindow* w = keyboardWindow())
        QTest::keyRelease(w, Qt::Key_Alt, Qt::NoModifier);
    settle();
}

void typeText(const QString& text)
{
    for (QChar c : text) {
        QWindow* w = keyboardWindow();
        if (!w)
            return;
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle();
    }
}

void contextMenuKey(QKeyCombination key)
{
    press(key);
    QWidget* focus = QApplication::focusWidget();
    if (QApplication::activePopupWidget() || !focus)
        return;
    // What the desktop makes of the key (the offscreen platform does not):
    // a context menu asked for by the keyboard at the focus, where its
    // cursor stands.
    const QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = cursor.isValid() ? cursor.center() : focus->rect().center();
    QContextMenuEvent asked(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QCoreApplication::sendEvent(focus, &asked);
    settle();
}

void inputMethodText(const QString& text)
{
    QObject* at = QGuiApplication::focusObject();
    if (!at)
        return;
    QInputMethodEvent taken;
    taken.setCommitString(text);
    QCoreApplication::sendEvent(at, &taken);
    settle();
}

} // namespace testing::drive
