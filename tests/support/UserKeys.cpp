#include "support/UserKeys.h"

#include "platform/db/Db.h"
#include "shell/Session.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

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

QString nameOf(const QObject* o)
{
    if (!o)
        return u"nothing"_s;
    return u"%1 (%2)"_s.arg(o->objectName().isEmpty() ? u"(unnamed)"_s : o->objectName(),
                            QLatin1StringView(o->metaObject()->className()));
}

QWidget* keysAt()
{
    // A popup's keys go to the control in it that has its focus (a dropped
    // calendar's days, a dropped list's entries), as the desktop delivers
    // them; a menu has none and takes them itself.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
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

void press(QKeyCombination key)
{
    if (QWidget* at = keysAt())
        QTest::keyClick(at, key.key(), key.keyboardModifiers());
    settle();
}

void pressAlone(Qt::Key modifier)
{
    // The press comes with its own modifier, as the keyboard reports it; the
    // release without.
    const Qt::KeyboardModifier held = modifier == Qt::Key_Alt       ? Qt::AltModifier
                                      : modifier == Qt::Key_Control ? Qt::ControlModifier
                                                                    : Qt::ShiftModifier;
    if (QWidget* at = keysAt())
        QTest::keyPress(at, modifier, held);
    if (QWidget* at = keysAt())
        QTest::keyRelease(at, modifier, Qt::NoModifier);
    settle();
}

void typeText(const QString& text)
{
    for (QChar c : text) {
        QWidget* at = keysAt();
        if (!at)
            return;
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(at, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle();
    }
}

void contextMenuKey(QKeyCombination key)
{
    press(key);
    // Shift+F10 asks for the menu through the client's own rule; the menu
    // key through the desktop's plugin, as below.
    if (key.key() != Qt::Key_Menu)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (QApplication::activePopupWidget() || !focus)
        return;
    // What the desktop makes of the menu key (the offscreen platform does
    // not): a context menu asked for by the keyboard at the focus, where its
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
