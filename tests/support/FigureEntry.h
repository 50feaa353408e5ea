#pragma once

// The ways text goes into a one-line box as a user brings it there, and a
// check that a figure box judges each of them by the text it makes.
//
// A typed key, a paste by Ctrl+V or Shift+Insert, the context menu's 粘贴
// (asked for by Shift+F10, its item taken by its key) and an input method's
// text go in over the box's selection; the middle button's paste of the
// mouse's selection goes in where it clicks (only where the desktop keeps
// such a selection), and a drop where it lands.

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QTest>

#include <functional>

namespace testing::drive {

// The ways, by name. The middle button is among them only where the
// desktop keeps the mouse's selection.
inline QStringList entryWays()
{
    QStringList ways{QStringLiteral("typed"), QStringLiteral("Ctrl+V"), QStringLiteral("Shift+Insert"),
                     QStringLiteral("menu"), QStringLiteral("drop"), QStringLiteral("input method")};
    if (QGuiApplication::clipboard()->supportsSelection())
        ways.append(QStringLiteral("middle button"));
    return ways;
}

// Whether `way` puts its text over the box's selection (the others put it
// where the pointer is: the end of the box's text here).
inline bool replacesSelection(const QString& way)
{
    return way != QStringLiteral("drop") && way != QStringLiteral("middle button");
}

// Puts `text` into `box`, which has the keys, the `way` a user does. A drop
// and the middle button's paste land at the end of the box's text.
inline void enterText(QLineEdit* box, const QString& way, const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QPoint atEnd(box->width() - 4, box->height() / 2);
    if (way == QStringLiteral("typed")) {
        for (const QChar c : text)
            QTest::keyClick(box, char(c.unicode()));
    } else if (way == QStringLiteral("Ctrl+V")) {
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QStringLiteral("Shift+Insert")) {
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QStringLiteral("menu")) {
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu, "Shift+F10 showed no menu");
        QTest::keyClick(menu, Qt::Key_P);   // 粘贴(P)
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (way == QStringLiteral("middle button")) {
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(box, Qt::MiddleButton, {}, atEnd);
    } else if (way == QStringLiteral("drop")) {
        QMimeData dragged;
        dragged.setText(text);
        QDragEnterEvent over(atEnd, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &over);
        QDropEvent drop(QPointF(atEnd), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else {
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QApplication::sendEvent(box, &committed);
    }
}

// One figure box's case: the box starts each time from `shown`, typed anew
// (and selected whole for the ways that put their text over the
// selection); `figure` goes in over it by each of those ways, and a drop
// or middle-button paste of it at the end of `shown` makes `atTheEnd`
// (`shown` itself where that is no figure); `refused` goes in by no way but
// typing, which refuses it key by key.
struct FigureCase {
    QString shown;
    QString figure;
    QString atTheEnd;
    QString refused;
};

// The ways the box does otherwise than the case says, as lines "way: text
// put in → what the box shows"; empty when it judges every way right.
// `startAgain` runs before each way (to clear what the window said).
inline QStringList figureBoxMisjudges(QLineEdit* box, const FigureCase& c, const std::function<void()>& startAgain)
{
    QStringList wrong;
    const auto from = [&](const QString& way) {
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        for (const QChar ch : c.shown)
            QTest::keyClick(box, char(ch.unicode()));
        if (replacesSelection(way))
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        startAgain();
    };
    for (const QString& way : entryWays()) {
        from(way);
        enterText(box, way, c.figure);
        const QString made = replacesSelection(way) ? c.figure : c.atTheEnd;
        if (box->text() != made)
            wrong << way + QStringLiteral(": ") + c.figure + QStringLiteral(" → ") + box->text();
        if (way == QStringLiteral("typed"))
            continue;
        from(way);
        enterText(box, way, c.refused);
        if (box->text() != c.shown)
            wrong << way + QStringLiteral(": ") + c.refused + QStringLiteral(" → ") + box->text();
    }
    return wrong;
}

} // namespace testing::drive
