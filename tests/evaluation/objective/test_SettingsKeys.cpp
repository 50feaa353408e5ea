#include "platform/focus/ChildWindow.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/SeenMeasure.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// The objective-data settings window by the keyboard, opened from the menu
// in the main window under the client's own application object: the
// department tree dropped over the item's raw data keeps the keys from them.
class TestSettingsKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    QString rawRows() { return fixture_.directly(u"SELECT COUNT(*) FROM KG原始数据设置"_s).value(0); }

    // 客观数据设置 opened in the area, 新增 and the raw data's 新增 pressed:
    // the name box stands over the new row's 名称 cell.
    static bool aNewRawRow(InTheArea& in)
    {
        if (!in.open(u"客观数据设置"_s, InTheArea::Desk::Closed))
            return false;
        platform::ChildWindow* w = in.window();
        QTest::mouseClick(child<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);   // 新增
        QTest::mouseClick(child<QPushButton>(*w, u"Command9"_s), Qt::LeftButton);   // the raw data's 新增
        return child<QLineEdit>(*w, u"Text3"_s)->isVisible();
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.loginAs(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW008"_s;
        catalog::registerWindows(fixture_.session());
    }

    // A new item's 执行部门 … drops the tree within the item's panel, whole,
    // at both sizes of the main window; Tab goes round the tree and the
    // controls the user sees any of (the raw-data grid where it shows
    // beside the tree), never to one the tree lies wholly over, and no Tab
    // adds a raw-data row; Esc puts the
    // tree away and gives the keys back to the …; nothing is stored.
    void theDroppedTreeKeepsTheKeys_data()
    {
        mainWindowSizes();
    }
    void theDroppedTreeKeepsTheKeys()
    {
        QFETCH(QSize, size);
        const QString before = rawRows();
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::Closed));
        platform::ChildWindow* w = in.window();
        QTest::mouseClick(child<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);   // 新增
        auto* item = child<QFrame>(*w, u"Picture2"_s);
        QVERIFY(item->isVisible());
        auto* raw = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        const int rows = raw->rows();
        auto* more = child<QPushButton>(*w, u"Command14"_s);
        QTest::mouseClick(more, Qt::LeftButton);
        auto* tree = w->findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree->isVisible());
        QVERIFY2(item->rect().contains(tree->geometry()),
                 qPrintable(u"the tree (%1,%2 %3×%4) runs past its panel (%5×%6)"_s.arg(tree->x())
                                .arg(tree->y()).arg(tree->width()).arg(tree->height())
                                .arg(item->width()).arg(item->height())));
        QVERIFY(tree->height() >= 100);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));

        QVERIFY(tree->geometry().intersects(QRect(raw->mapTo(item, QPoint(0, 0)), raw->size())));
        for (int i = 0; i < 40; ++i) {
            keyAtFocus(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at);
            if (at == tree)
                break;
            const QRect place(at->mapTo(item, QPoint(0, 0)), at->size());
            QVERIFY2(!tree->geometry().contains(place.adjusted(2, 2, -2, -2)) && !platform::isCovered(at),
                     qPrintable(u"Tab reached %1 (%2,%3 %4×%5) under the tree (%6,%7 %8×%9)"_s.arg(at->objectName())
                                    .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                                    .arg(tree->x()).arg(tree->y()).arg(tree->width()).arg(tree->height())));
        }
        QCOMPARE(raw->rows(), rows);

        tree->setFocus(Qt::MouseFocusReason);
        keyAtFocus(Qt::Key_Escape);
        QVERIFY(!tree->isVisible());
        QVERIFY(item->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(more));
        QVERIFY(!platform::isCovered(raw));
        QCOMPARE(rawRows(), before);
    }

    // On a smaller screen the tree dropped by 数据采集部门's … leaves a strip of
    // the raw data's 新增 beside it: too little to see it by. Tab round the
    // window never stops there, so no Space adds a raw-data row under the
    // tree.
    void aButtonMostlyUnderTheTreeTakesNoTab_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024×660") << QSize(1024, 660);
    }
    void aButtonMostlyUnderTheTreeTakesNoTab()
    {
        QFETCH(QSize, size);
        const QString before = rawRows();
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        QTest::mouseClick(child<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);   // 新增
        auto* raw = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        const int rows = raw->rows();
        QTest::mouseClick(child<QPushButton>(*w, u"Command14"_s), Qt::LeftButton);   // … of 数据采集部门
        auto* tree = w->findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree->isVisible());
        auto* add = child<QPushButton>(*w, u"Command9"_s);   // the raw data's 新增
        const auto placeIn = [w](const QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
        const QRect under = placeIn(add) & placeIn(tree);
        const qint64 area = qint64(add->width()) * add->height();
        QVERIFY2(!under.isEmpty() && under != placeIn(add) && 2 * qint64(under.width()) * under.height() > area,
                 qPrintable(u"新增 (%1,%2 %3×%4) beside the tree (%5,%6 %7×%8)"_s.arg(placeIn(add).x())
                                .arg(placeIn(add).y()).arg(add->width()).arg(add->height()).arg(placeIn(tree).x())
                                .arg(placeIn(tree).y()).arg(tree->width()).arg(tree->height())));
        QList<QWidget*> stops;
        for (int i = 0; i < 40; ++i) {
            keyAtFocus(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at);
            QVERIFY2(at != add, qPrintable(u"Tab %1 reached 新增 under the tree"_s.arg(i + 1)));
            if (stops.contains(at))
                break;
            stops << at;
        }
        QVERIFY(stops.size() > 3);
        QCOMPARE(raw->rows(), rows);
        tree->setFocus(Qt::MouseFocusReason);
        keyAtFocus(Qt::Key_Escape);
        QCOMPARE(rawRows(), before);
    }

    // On a small screen (800×520) the tree dropped by 数据采集部门's … lies
    // over most of the raw data: Tab round from the tree stops only where
    // the user sees the part its keys act on beside the tree (never on the
    // raw-data grid's current cell nor on its 新增 under the tree), and
    // Space on the raw data's 新增, where Tab reaches it, adds a row the user
    // sees.
    void tabFromTheTreeStopsOnlyWhereSeen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800×520") << QSize(800, 520);
        QTest::newRow("800×560") << QSize(800, 560);
    }
    void tabFromTheTreeStopsOnlyWhereSeen()
    {
        QFETCH(QSize, size);
        const QString before = rawRows();
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        QTest::mouseClick(child<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);   // 新增
        auto* raw = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        QTest::mouseClick(child<QPushButton>(*w, u"Command14"_s), Qt::LeftButton);   // … of 数据采集部门
        auto* tree = w->findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
        const QRect under(tree->mapTo(w, QPoint(0, 0)), tree->size());
        const auto placeIn = [w](const QWidget* c, const QRect& r) { return r.translated(c->mapTo(w, QPoint(0, 0))); };
        // How much of a part of the window the tree leaves to the user.
        const auto besideTheTree = [&](const QRect& part) {
            const QRect hidden = part & under;
            return qint64(part.width()) * part.height() - qint64(hidden.width()) * hidden.height();
        };
        for (int i = 0; i < 40; ++i) {
            keyAtFocus(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at);
            if (at == tree)
                break;
            const QRect work = placeIn(at, platform::workingPart(at));
            QVERIFY2(2 * besideTheTree(work) >= qint64(work.width()) * work.height(),
                     qPrintable(u"Tab %1 reached %2, the part its keys act on (%3,%4 %5×%6) under the tree "
                                u"(%7,%8 %9×%10)"_s.arg(i + 1).arg(at->objectName()).arg(work.x()).arg(work.y())
                                    .arg(work.width()).arg(work.height()).arg(under.x()).arg(under.y())
                                    .arg(under.width()).arg(under.height())));
            if (at->objectName() == u"Command9"_s) {
                const int rows = raw->rows();
                keyAtFocus(Qt::Key_Space);
                QCOMPARE(raw->rows(), rows + 1);
                const QRect added = placeIn(raw->viewport(), raw->visualRect(raw->model()->index(rows, 2)));
                QVERIFY2(2 * besideTheTree(added) >= qint64(added.width()) * added.height(),
                         "Space on 新增 added a raw-data row under the tree");
                break;
            }
        }
        tree->setFocus(Qt::MouseFocusReason);
        keyAtFocus(Qt::Key_Escape);
        QCOMPARE(rawRows(), before);
    }

    // On a small screen (800×520) the tree dropped by 数据采集部门's … lies
    // over the right part of 数据精度: a click on what is seen of it, then
    // digits past its seen width: after every digit the text cursor, and
    // the digit just typed before it, stand where the user sees them.
    void digitsTypedBesideTheTreeStayInSight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("800×520") << QSize(800, 520);
    }
    void digitsTypedBesideTheTreeStayInSight()
    {
        QFETCH(QSize, size);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        QTest::mouseClick(child<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);   // 新增
        QTest::mouseClick(child<QPushButton>(*w, u"Command14"_s), Qt::LeftButton);   // … of 数据采集部门
        auto* tree = w->findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree->isVisible());
        auto* precision = child<QLineEdit>(*w, u"Text1(5)"_s);   // 数据精度
        const QRect over(tree->mapTo(w, QPoint(0, 0)), tree->size());
        const QRect place(precision->mapTo(w, QPoint(0, 0)), precision->size());
        QVERIFY2(over.intersects(place) && !over.contains(place) && over.left() > place.left(),
                 qPrintable(u"数据精度 (%1,%2 %3×%4), the tree (%5,%6 %7×%8)"_s.arg(place.x()).arg(place.y())
                                .arg(place.width()).arg(place.height()).arg(over.x()).arg(over.y())
                                .arg(over.width()).arg(over.height())));
        const QPoint seen((over.left() - place.left()) / 2, precision->height() / 2);
        QTest::mouseClick(precision, Qt::LeftButton, {}, seen);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(precision));
        precision->selectAll();
        const QString digits = u"12345678901234"_s;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            typeAtFocus(digits.mid(i, 1));
            QCOMPARE(precision->text(), digits.left(i + 1));
            precision->repaint();   // the box scrolls its text as it paints it
            // The text cursor's line (the middle of the rectangle the box
            // gives for it) and the digit just typed left of it, as wide as
            // the digit: what lies in front of the window there is the box.
            const QRect cursor = precision->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const int wide = precision->fontMetrics().horizontalAdvance(digits.at(i));
            const QPoint caret = cursor.center();
            const QPoint typed(caret.x() - (wide + 1) / 2, caret.y());
            for (const auto& [what, at] : {std::pair{u"the cursor"_s, caret}, std::pair{u"the digit"_s, typed}}) {
                const QWidget* front = w->childAt(precision->mapTo(w, at));
                const QString frontName = front ? front->objectName() + u" ("_s
                                                      + QString::fromLatin1(front->metaObject()->className()) + u')'
                                                : u"nothing"_s;
                QVERIFY2(precision->rect().contains(at) && front
                             && (front == precision || precision->isAncestorOf(front)),
                         qPrintable(u"digit %1: %2 at (%3,%4) of 数据精度 (%5,%6 %7×%8) lies under %9; the tree at "
                                    u"(%10,%11 %12×%13)"_s.arg(i + 1).arg(what).arg(at.x()).arg(at.y())
                                        .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                                        .arg(frontName).arg(over.x()).arg(over.y()).arg(over.width())
                                        .arg(over.height())));
            }
        }
    }

    // A new item's raw-data row named in the name box over its cell, then
    // 数据采集部门's … dropping the tree over all of the box but a strip at
    // its left: Tab from the tree reaches the box by that strip, and a name
    // typed there goes into the row's 名称 letter by letter, each with the
    // text cursor where the user sees it; no letter takes the keys away to
    // another box.
    void aNameTypedBesideTheTreeStaysInItsBox()
    {
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(aNewRawRow(in));
        platform::ChildWindow* w = in.window();
        auto* raw = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        auto* name = child<QLineEdit>(*w, u"Text3"_s);
        const int row = raw->rows() - 1;
        QCoreApplication::processEvents();   // the columns take the widths their texts ask for
        QTest::mouseClick(child<QPushButton>(*w, u"Command14"_s), Qt::LeftButton);   // … of 数据采集部门
        auto* tree = w->findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
        const QRect over(tree->mapTo(w, QPoint(0, 0)), tree->size());
        const QRect place(name->mapTo(w, QPoint(0, 0)), name->size());
        QVERIFY2(over.intersects(place) && over.left() > place.left() && over.right() >= place.right()
                     && over.top() <= place.top() && over.bottom() >= place.bottom(),
                 qPrintable(u"the name box (%1,%2 %3×%4), the tree (%5,%6 %7×%8)"_s.arg(place.x()).arg(place.y())
                                .arg(place.width()).arg(place.height()).arg(over.x()).arg(over.y())
                                .arg(over.width()).arg(over.height())));
        for (int i = 0; i < 40 && QApplication::focusWidget() != name; ++i)
            keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        const QString typed = u"mwmwmwmw"_s;
        for (qsizetype i = 0; i < typed.size(); ++i) {
            typeAtFocus(typed.mid(i, 1));
            QVERIFY2(QApplication::focusWidget() == name,
                     qPrintable(u"after letter %1 the keys went to %2"_s.arg(i + 1).arg(
                         QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"nothing"_s)));
            QCOMPARE(raw->textMatrix(row, 2), typed.left(i + 1));
            name->repaint();   // the box scrolls its text as it paints it
            const QPoint caret = name->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            const QWidget* front = w->childAt(name->mapTo(w, caret));
            QVERIFY2(name->rect().contains(caret) && front == name,
                     qPrintable(u"letter %1: the cursor at (%2,%3) of the name box (%4,%5 %6×%7) lies under %8; the "
                                u"tree at (%9,%10 %11×%12)"_s.arg(i + 1).arg(caret.x()).arg(caret.y()).arg(place.x())
                                    .arg(place.y()).arg(place.width()).arg(place.height())
                                    .arg(front ? front->objectName() : u"nothing"_s).arg(over.x()).arg(over.y())
                                    .arg(over.width()).arg(over.height())));
        }
    }

    // A click on what is seen of 数据精度 beside the formula editor gives it
    // the keys and no more: Shift+Tab and a figure typed as if 默认数据
    // came before it never reach 默认数据 under the editor, and after 取消
    // it shows what it did.
    void theDefaultUnderTheFormulaEditorTakesNoKeys()
    {
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::Closed));
        platform::ChildWindow* w = in.window();
        clickCell(child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s), 1, 2);   // K-000001
        QTest::mouseClick(child<QPushButton>(*w, u"Command2"_s), Qt::LeftButton);   // 修改
        QCOMPARE(child<QLineEdit>(*w, u"Text1(0)"_s)->text(), u"K-000001"_s);
        auto* fallback = child<QLineEdit>(*w, u"Text1(2)"_s);   // 默认数据
        auto* precision = child<QLineEdit>(*w, u"Text1(5)"_s);  // 数据精度
        const QString before = fallback->text();
        QVERIFY(before != u"55"_s);
        QTest::mouseClick(child<QPushButton>(*w, u"Command6"_s), Qt::LeftButton);   // 编辑
        auto* editor = child<QFrame>(*w, u"Picture6"_s);
        QVERIFY(editor->isVisible());
        const QRect over(editor->mapTo(w, QPoint(0, 0)), editor->size());
        QVERIFY(over.contains(QRect(fallback->mapTo(w, QPoint(0, 0)), fallback->size())));
        const QRect place(precision->mapTo(w, QPoint(0, 0)), precision->size());
        QVERIFY(over.intersects(place) && !over.contains(place));
        // The middle of what the editor leaves of 数据精度, on its left.
        const QPoint seen((place.left() + over.left()) / 2 - place.left(), precision->height() / 2);
        QTest::mouseClick(precision, Qt::LeftButton, {}, seen);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(precision));
        keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(QApplication::focusWidget() != fallback, "Shift+Tab reached 默认数据 under the editor");
        typeAtFocus(u"55"_s);
        QTest::mouseClick(child<QPushButton>(*w, u"Command17"_s), Qt::LeftButton);   // 取消
        QVERIFY(!editor->isVisible());
        QCOMPARE(fallback->text(), before);
    }

    // The formula box beside the formula editor, reached by Tab with its text
    // cursor where the user sees it, then clicked below its text on what he
    // sees of it: the click takes the cursor to the end of the formula, under
    // the editor, and the box keeps the keys all the same (he clicked it):
    // Ctrl+A selects the formula there.
    void aClickOnTheFormulaBoxBesideTheEditorKeepsItsKeys()
    {
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::Closed));
        platform::ChildWindow* w = in.window();
        clickCell(child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s), 1, 2);   // K-000001
        QTest::mouseClick(child<QPushButton>(*w, u"Command2"_s), Qt::LeftButton);   // 修改
        auto* formula = child<QPlainTextEdit>(*w, u"Text1(3)"_s);
        auto* edit = child<QPushButton>(*w, u"Command6"_s);   // 编辑
        auto* editor = child<QFrame>(*w, u"Picture6"_s);
        // The formula made longer in the editor and taken (确定), so that its
        // end lies under the editor when it shows again.
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QPlainTextEdit>(*w, u"Text4"_s)));
        keyAtFocus(Qt::Key_End, Qt::ControlModifier);
        typeAtFocus(u"*100"_s);
        QTest::mouseClick(child<QPushButton>(*w, u"Command16"_s), Qt::LeftButton);   // 确定
        QCOMPARE(formula->toPlainText(), u"[Y-000001]/1000*100"_s);
        QTest::mouseClick(edit, Qt::LeftButton);
        QVERIFY(editor->isVisible());
        // From what is seen of 数据精度 on, Tab to the formula box.
        auto* precision = child<QLineEdit>(*w, u"Text1(5)"_s);
        const QRect seenOfPrecision = platform::seenPart(precision).boundingRect();
        QVERIFY(!seenOfPrecision.isEmpty());
        QTest::mouseClick(precision, Qt::LeftButton, {}, seenOfPrecision.center());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(precision));
        for (int tab = 0; tab < 4 && QApplication::focusWidget() != formula; ++tab)
            keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(formula));
        QVERIFY(platform::seesWork(formula));
        // Below the text, in the middle of what the editor leaves of the box.
        const QRect seen = platform::seenPart(formula).boundingRect();
        QVERIFY(seen.width() < formula->width());
        const QPoint at(seen.center().x(), seen.bottom() - 12);
        QVERIFY(platform::seenPart(formula).contains(at));
        QTest::mouseClick(formula->viewport(), Qt::LeftButton, {}, formula->viewport()->mapFrom(formula, at));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(formula));
        QCOMPARE(formula->textCursor().position(), formula->toPlainText().size());
        QVERIFY2(!platform::seesWork(formula), "the formula's end is not under the editor");
        keyAtFocus(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(formula));
        QCOMPARE(formula->textCursor().selectedText(), u"[Y-000001]/1000*100"_s);
        QVERIFY(editor->isVisible());
    }

    // The raw data's 新增, pressed until the new row lies below what the
    // grid shows: the grid scrolls the row into view and the name box opens
    // over its cell there, so every name typed shows where it goes.
    void aNewRawRowIsNamedInView()
    {
        InTheArea in(fixture_.session(), QSize(800, 560));
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::Closed));
        platform::ChildWindow* w = in.window();
        clickCell(child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s), 1, 2);   // K-000001
        QTest::mouseClick(child<QPushButton>(*w, u"Command2"_s), Qt::LeftButton);   // 修改
        auto* raw = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        auto* name = child<QLineEdit>(*w, u"Text3"_s);
        const int caption = raw->verticalHeader()->sectionSize(0);
        const int shown = raw->viewport()->height() / qMax(1, caption);
        for (int added = 0; added < shown + 2; ++added) {
            QTest::mouseClick(child<QPushButton>(*w, u"Command9"_s), Qt::LeftButton);   // 新增
            const int row = raw->rows() - 1;
            QVERIFY(name->isVisible());
            const QRect seen = raw->viewport()->rect().adjusted(0, caption, 0, 0);
            QVERIFY2(seen.contains(name->geometry()),
                     qPrintable(u"row %1: the name box (%2,%3 %4×%5) outside what the grid shows (%6×%7)"_s.arg(row)
                                    .arg(name->x()).arg(name->y()).arg(name->width()).arg(name->height())
                                    .arg(seen.width()).arg(seen.height())));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
            typeAtFocus(u"原始%1"_s.arg(row));
            QCOMPARE(raw->textMatrix(row, 2), u"原始%1"_s.arg(row));
            QTest::mouseClick(child<QPushButton>(*w, u"Command10"_s), Qt::LeftButton);   // 保存
            QVERIFY2(fixture_.messages().texts().isEmpty(), qPrintable(fixture_.messages().texts().join(u'\n')));
        }
        QCOMPARE(fixture_.directly(u"SELECT Y名称 FROM KG原始数据设置 NOT INDEXED WHERE Y名称 COLLATE BINARY = '原始%1'"_s.arg(raw->rows() - 1)),
                 QStringList{u"原始%1"_s.arg(raw->rows() - 1)});
    }

    // The statement editor opened over a raw-data row's Select语句 stands
    // whole within the raw-data panel at both sizes of the main window, its
    // 确定 and 取消 reached by Tab from the statement and whole in the
    // area's view when they have the keys.
    void theStatementEditorStandsWhole_data()
    {
        mainWindowSizes();
    }
    void theStatementEditorStandsWhole()
    {
        QFETCH(QSize, size);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"客观数据设置"_s, InTheArea::Desk::AsItOpens));
        platform::ChildWindow* w = in.window();
        clickCell(child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s), 1, 2);
        QTest::mouseClick(child<QPushButton>(*w, u"Command2"_s), Qt::LeftButton);   // 修改
        auto* raw = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        clickCell(raw, 1, 3);
        auto* editor = child<QFrame>(*w, u"Picture5"_s);
        auto* rawPanel = child<QFrame>(*w, u"Picture4"_s);
        QVERIFY(editor->isVisible());
        QVERIFY2(rawPanel->rect().contains(editor->geometry()),
                 qPrintable(u"the editor (%1,%2 %3×%4) runs past the raw-data panel (%5×%6)"_s.arg(editor->x())
                                .arg(editor->y()).arg(editor->width()).arg(editor->height())
                                .arg(rawPanel->width()).arg(rawPanel->height())));
        QCOMPARE(QApplication::focusWidget()->objectName(), u"Text2"_s);
        for (const QString& name : {u"Command12"_s, u"Command13"_s}) {
            keyAtFocus(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
            const QStringList out = outOfView(in.area(), w, {name}, false);
            QVERIFY2(out.isEmpty(), qPrintable(out.join(u'\n')));
        }
    }

    // A new item's raw data, 新增: the name box opens on the new row's 名称
    // and stays on it as the columns take the widths their texts ask for,
    // and as the name typed widens its own, at both sizes of the main
    // window: it never lies over Select语句 or Group语句.
    void theNameBoxLiesOnItsCell_data()
    {
        mainWindowSizes();
    }
    void theNameBoxLiesOnItsCell()
    {
        QFETCH(QSize, size);
        InTheArea in(fixture_.session(), size);
        QVERIFY(aNewRawRow(in));
        platform::ChildWindow* w = in.window();
        auto* raw = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        auto* name = child<QLineEdit>(*w, u"Text3"_s);
        const int row = raw->rows() - 1;
        const auto onItsCell = [&](const QString& when) {
            QCoreApplication::processEvents();
            const QRect cell = raw->cellRect(row, 2, name->parentWidget());
            QVERIFY2(name->geometry() == cell,
                     qPrintable(u"%1: the name box (%2,%3 %4×%5) off its cell (%6,%7 %8×%9)"_s.arg(when)
                                    .arg(name->x()).arg(name->y()).arg(name->width()).arg(name->height())
                                    .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height())));
        };
        onItsCell(u"opened"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(name));
        typeAtFocus(u"本月收费户数及应收金额合计"_s);
        QCOMPARE(raw->textMatrix(row, 2), u"本月收费户数及应收金额合计"_s);
        onItsCell(u"named"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSettingsKeys)
#include "test_SettingsKeys.moc"
