// The drafting box's pickers by the keys: Esc closes the date calendar that
// ▼ dropped, as it closes a dropped list, and leaves the date as it was; the
// body's tools under the dropped calendar take no keys.

#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "WindowCatalog.h"
#include "support/TestDb.h"
#include "documents/DraftingBoxFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>
#include <QTest>
#include "platform/focus/SeenMeasure.h"
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using documents::frmXZ文件草稿箱New;
using testing::drive::child;
using testing::drive::InTheArea;

class TestDraftingBoxKeys : public QObject {
    Q_OBJECT
    testing::TestDb db_;

    // 张伟 (0001) in a main window of `size` (`in`), the desk closed, the
    // drafting box opened as the desk's 文件起草 opens it, the keys in it;
    // null where any of it failed.
    frmXZ文件草稿箱New* draftAsZhangWei(std::unique_ptr<InTheArea>& in, QSize size)
    {
        db_.loginAs(u"0001"_s, u"张伟"_s, u"01"_s, QString(), QString());
        db_.session().user.CurrentPostCode = u"GW001"_s;
        catalog::registerWindows(db_.session());
        in = std::make_unique<InTheArea>(db_.session(), size);
        if (!in->show(InTheArea::Desk::Closed))
            return nullptr;
        frmXZ文件草稿箱New* box = frmXZ文件草稿箱New::open(db_.session(), in->area(), QString(), u"文件起草"_s);
        if (!box || !QTest::qWaitFor([box] {
                return QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget());
            }))
            return nullptr;
        return box;
    }

    // 王芳 (0002) in a main window of `size` (`in`), the desk as it opens,
    // the drafting box opened by the desk's 文件起草; null where any of it
    // failed.
    frmXZ文件草稿箱New* draftAsWangFang(std::unique_ptr<InTheArea>& in, QSize size)
    {
        db_.loginAs(u"0002"_s, u"王芳"_s, u"0101"_s, u"总经理办公室"_s, u"02"_s);
        db_.session().user.CurrentPostCode = u"GW002"_s;
        catalog::registerWindows(db_.session());
        in = std::make_unique<InTheArea>(db_.session(), size);
        if (!in->show(InTheArea::Desk::Opened))
            return nullptr;
        QWidget* desk = db_.session().windows().find(u"frmXZQuenlor"_s);
        auto* draft = desk ? desk->findChild<QWidget*>(u"Label1(42)"_s) : nullptr;
        if (!draft)
            return nullptr;
        QTest::mouseClick(draft, Qt::LeftButton);
        auto* box = static_cast<frmXZ文件草稿箱New*>(db_.session().windows().find(u"frmXZ文件草稿箱New"_s));
        if (!box || !QTest::qWaitFor([box] {
                return box->isVisible() && QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget());
            }))
            return nullptr;
        return box;
    }

    // Where a control stands in the drafting box.
    static QRect placeIn(const QWidget* box, const QWidget* c)
    {
        return QRect(box->mapFromGlobal(c->mapToGlobal(QPoint(0, 0))), c->size());
    }

    // The controls of `panel` shown that something else of the box lies
    // over at their middle, each with what lies there.
    static QStringList notInFront(QWidget* box, QWidget* panel)
    {
        QStringList under;
        for (QWidget* c : panel->findChildren<QWidget*>()) {
            if (!c->isVisible() || c->objectName().isEmpty() || c->objectName().startsWith(u"qt_"_s))
                continue;
            QWidget* top = box->childAt(placeIn(box, c).center());
            if (top != c && !c->isAncestorOf(top))
                under << c->objectName() + u" under "_s + (top ? top->objectName() : u"nothing"_s);
        }
        return under;
    }

    // A click on a part of `c` the user sees: its middle where that shows,
    // else the first point of it that does.
    static void clickWhereSeen(QWidget* box, QWidget* c)
    {
        const auto seenAt = [box, c](QPoint p) {
            QWidget* top = box->childAt(box->mapFromGlobal(c->mapToGlobal(p)));
            return top == c || c->isAncestorOf(top);
        };
        QPoint at = c->rect().center();
        for (int y = 1; !seenAt(at) && y < c->height() - 1; y += 2)
            for (int x = 1; x < c->width() - 1; x += 2)
                if (seenAt(QPoint(x, y))) {
                    at = QPoint(x, y);
                    break;
                }
        QVERIFY2(seenAt(at), qPrintable(c->objectName() + u" shows nowhere"_s));
        QTest::mouseClick(c, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        db_.reset();
        testsupport::loginAsDemoDrafter(db_);
    }

    void escClosesADroppedPicker_data()
    {
        QTest::addColumn<int>("picker");   // the ▼ pressed: Picture8(n)
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("field");
        QTest::newRow("发文日期") << 0 << u"MonthView1"_s << u"Text2(2)"_s;
        QTest::newRow("完成日期") << 3 << u"MonthView1"_s << u"Text2(5)"_s;
        QTest::newRow("紧急程度") << 4 << u"Combo1"_s << u"Text2(6)"_s;
    }
    void escClosesADroppedPicker()
    {
        QFETCH(int, picker);
        QFETCH(QString, dropped);
        QFETCH(QString, field);
        auto box = std::make_unique<frmXZ文件草稿箱New>(db_.session());
        box->Form_Activate();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        testing::drive::makeActive(box.get());
        const QString before = child<QLineEdit>(*box, field)->text();
        QTest::mouseClick(child<QToolButton>(*box, u"Picture8(%1)"_s.arg(picker)), Qt::LeftButton);
        auto* shown = child<QWidget>(*box, dropped);
        QVERIFY(shown->isVisible());
        QWidget* keys = QApplication::focusWidget();
        QVERIFY2(keys && (keys == shown || shown->isAncestorOf(keys)), "the dropped picker has not the keys");
        testing::drive::keyAtFocus(Qt::Key_Down);   // the highlight moves, nothing is picked
        testing::drive::keyAtFocus(Qt::Key_Escape);
        QVERIFY(!shown->isVisible());
        QCOMPARE(child<QLineEdit>(*box, field)->text(), before);
        QVERIFY(box->isVisible());
    }

    // The calendar dropped by the ▼ beside 到期日期 lies over the body's
    // 字号, B and I, and over all but the left end of 字体. A click on what
    // is seen of the body beside it gives the body the keys and no more:
    // Shift+Tab back along the tools never reaches the four, whose text or
    // face the calendar hides, and a size typed there never lands in 字号 or
    // 字体; Esc with the keys in the body closes the calendar and leaves the
    // date as it was.
    void theToolsUnderTheCalendarTakeNoKeys_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Shift+Tab, 36") << false;
        QTest::newRow("Esc") << true;
    }
    void theToolsUnderTheCalendarTakeNoKeys()
    {
        QFETCH(bool, byEsc);
        std::unique_ptr<InTheArea> in;
        frmXZ文件草稿箱New* box = draftAsZhangWei(in, QSize(1024, 700));
        QVERIFY(box);
        const QString due = child<QLineEdit>(*box, u"Text2(5)"_s)->text();
        auto* size = child<QLineEdit>(*box, u"Text9"_s);   // 字号
        const QString sizeBefore = size->text();
        auto* font = child<QLineEdit>(*box, u"Text8"_s);   // 字体
        const QString fontBefore = font->text();
        const QList<QWidget*> hidden{size, child<QWidget>(*box, u"Check3(0)"_s), child<QWidget>(*box, u"Check3(1)"_s)};
        QTest::mouseClick(child<QToolButton>(*box, u"Picture8(3)"_s), Qt::LeftButton);   // ▼ of 到期日期
        auto* calendar = child<QCalendarWidget>(*box, u"MonthView1"_s);
        QVERIFY(calendar->isVisible());
        const auto placeIn = [box](const QWidget* c) {
            return QRect(box->mapFromGlobal(c->mapToGlobal(QPoint(0, 0))), c->size());
        };
        for (const QWidget* c : hidden)
            QVERIFY2(placeIn(calendar).contains(placeIn(c)), qPrintable(c->objectName()));
        // 字体 shows a strip at its left; its text ends under the calendar.
        const QRect fontUnder = placeIn(calendar) & placeIn(font);
        QVERIFY(fontUnder.width() > font->width() * 3 / 4 && fontUnder.width() < font->width());

        // The body, a corner of which lies under the calendar: a click on its
        // right, beside the calendar.
        auto* body = child<QTextEdit>(*box, u"Text3"_s);
        const QRect over = placeIn(calendar), page = placeIn(body->viewport());
        QVERIFY(over.intersects(page) && !over.contains(page));
        QVERIFY(page.right() > over.right() + 40);
        const QPoint beside(over.right() + 40 - page.left(), page.height() / 2);
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));

        if (byEsc) {
            testing::drive::keyAtFocus(Qt::Key_Escape);
            QVERIFY(!calendar->isVisible());
            QVERIFY(box->isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
        } else {
            for (int i = 1; i <= 9; ++i) {
                testing::drive::keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
                QWidget* at = QApplication::focusWidget();
                QVERIFY(at);
                QVERIFY2(!hidden.contains(at) && at != font,
                         qPrintable(u"Shift+Tab %1 reached %2 under the calendar"_s.arg(i).arg(at->objectName())));
            }
            testing::drive::typeAtFocus(u"36"_s);
            QCOMPARE(size->text(), sizeBefore);
            QCOMPARE(font->text(), fontBefore);
            QVERIFY(calendar->isVisible());
        }
        QCOMPARE(child<QLineEdit>(*box, u"Text2(5)"_s)->text(), due);
    }

    // 文件起草's recipient panel (收件人设置) rises from the route's tab strip:
    // the main window made smaller and larger again by the user, it stays
    // on the strip, never left over the body where the strip was.
    void theRecipientPanelStaysOnItsTabStrip()
    {
        std::unique_ptr<InTheArea> in;
        frmXZ文件草稿箱New* box = draftAsZhangWei(in, QSize(1024, 700));
        QVERIFY(box);
        auto* tab = child<QWidget>(*box, u"Label1(48)"_s);   // 收件人设置
        QTest::mouseClick(tab, Qt::LeftButton);
        auto* recipients = child<QWidget>(*box, u"Picture21"_s);
        QVERIFY(recipients->isVisible());
        const auto onTheStrip = [&] {
            const QWidget* holder = recipients->parentWidget();
            const int strip = tab->parentWidget()->mapTo(holder, QPoint(0, 0)).y();
            return recipients->geometry().bottom() + 1 == strip;
        };
        QVERIFY(onTheStrip());
        for (const QSize size : {QSize(800, 560), QSize(1024, 700)}) {
            in->main().resize(size);
            QTRY_VERIFY2(onTheStrip(), qPrintable(u"at %1×%2 the panel stands at %3 of the holder"_s.arg(size.width())
                                                      .arg(size.height()).arg(recipients->geometry().bottom())));
        }
    }

    // 文件起草 at 1024×700, the calendar of 到期日期 dropped over the body's
    // tools: a click on the body's top brings it and its tools in front; the
    // font-size box the user then clicks there keeps the keys where he sees
    // it, and what he types goes into it.
    void aToolClickedWhileTheBodyIsInFrontStaysInSight()
    {
        std::unique_ptr<InTheArea> in;
        frmXZ文件草稿箱New* box = draftAsZhangWei(in, QSize(1024, 700));
        QVERIFY(box);
        QTest::mouseClick(child<QToolButton>(*box, u"Picture8(3)"_s), Qt::LeftButton);   // ▼ of 到期日期
        QVERIFY(child<QCalendarWidget>(*box, u"MonthView1"_s)->isVisible());
        auto* body = child<QTextEdit>(*box, u"Text3"_s);
        auto* size = child<QLineEdit>(*box, u"Text9"_s);   // 字号
        QVERIFY(platform::seenPart(size).isEmpty());
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(30, 0));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
        QVERIFY(platform::seenWhole(size));
        QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(size->width() - 4, 1));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(size));
        testing::drive::typeAtFocus(u"4"_s);
        QVERIFY(platform::seesWork(size));
        QVERIFY(size->text().endsWith(u'4'));
    }

    // 文件起草 at 800×560: the route's 盖章 puts the seal panel over the
    // middle of the body; a click on the body's right, beside the panel, then
    // Enter and a line typed: every line typed shows, its text cursor in what
    // the user sees of the body (Qt's own clipping of it and the panel over
    // it taken away), and the panel is back over the body once the keys
    // leave it.
    void theLinesTypedBesideTheSealPanelShow()
    {
        std::unique_ptr<InTheArea> in;
        frmXZ文件草稿箱New* box = draftAsZhangWei(in, QSize(800, 560));
        QVERIFY(box);
        auto* seal = child<QWidget>(*box, u"Label1(38)"_s);
        QVERIFY(seal->isVisible());
        QTest::mouseClick(seal, Qt::LeftButton, {}, seal->rect().center());
        auto* panel = child<QWidget>(*box, u"Picture1"_s);
        QTRY_VERIFY(panel->isVisible());
        auto* body = child<QTextEdit>(*box, u"Text3"_s);
        const auto placeIn = [box](const QWidget* c) {
            return QRect(box->mapFromGlobal(c->mapToGlobal(QPoint(0, 0))), c->size());
        };
        const QRect over = placeIn(panel), page = placeIn(body->viewport());
        QVERIFY2(over.intersects(page) && page.right() > over.right() + 20,
                 "the seal panel does not stand over the body's middle");
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(page.width() - 10, 5));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
        for (const QString& line : {u"第一行"_s, u"第二行"_s}) {
            testing::drive::keyAtFocus(Qt::Key_Return);
            testing::drive::typeAtFocus(line);
            QVERIFY(body->toPlainText().contains(line));
            const QRect cursor = body->cursorRect();
            QVERIFY2(body->viewport()->visibleRegion().intersects(cursor),
                     qPrintable(u"\"%1\" typed at (%2,%3) of the body, out of what the user sees of it"_s.arg(line)
                                    .arg(cursor.x())
                                    .arg(cursor.y())));
        }
        testing::drive::keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != body);
        QVERIFY2(!body->viewport()->visibleRegion().contains(over.center() - page.topLeft()),
                 "the body stays in front of the seal panel after the keys left it");
    }

    // 文件起草's route at 1024×700 (王芳): a panel a click opens, or brings
    // up again, stands in front of every other, the recipient panel too,
    // and takes the keys: what the user then types goes into it. 查找 pressed
    // again over a way of adding; 查找 and the ways of adding pressed beside
    // the recipient panel with its tree dropped.
    void aRoutePanelOpenedByAClickTakesTheKeys_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("typedInto");   // empty: the keys anywhere in the panel
        const QStringList recipients{u"Label1(37)"_s, u"Label1(48)"_s, u"Picture8(9)"_s};
        QTest::newRow("查找 again over 添加指定流转环节")
            << QStringList{u"Label1(37)"_s, u"Label1(10)"_s, u"Label1(21)"_s, u"Label1(29)"_s, u"Label1(10)"_s}
            << u"Picture19"_s << u"Text7(0)"_s;
        QTest::newRow("查找 again over 添加自定义的环节")
            << QStringList{u"Label1(37)"_s, u"Label1(10)"_s, u"Label1(21)"_s, u"Label1(28)"_s, u"Label1(10)"_s}
            << u"Picture19"_s << u"Text7(0)"_s;
        // 查找 pressed while its panel is still the one in front: a click in
        // 指定流转环节's 环节 beside it, or in the recipient panel, then 查找.
        QTest::newRow("查找 again from 指定流转环节's 环节")
            << QStringList{u"Label1(37)"_s, u"Label1(10)"_s, u"Label1(21)"_s, u"Label1(29)"_s, u"Label1(10)"_s,
                           u"Text12(2)"_s, u"Label1(10)"_s}
            << u"Picture19"_s << u"Text7(0)"_s;
        QTest::newRow("查找 again from the recipient panel")
            << QStringList{u"Label1(37)"_s, u"Label1(10)"_s, u"Label1(48)"_s, u"Text1(3)"_s, u"Label1(10)"_s}
            << u"Picture19"_s << u"Text7(0)"_s;
        QTest::newRow("查找 beside the recipient panel")
            << recipients + QStringList{u"Label1(10)"_s} << u"Picture19"_s << u"Text7(0)"_s;
        QTest::newRow("添加指定流转环节 beside the recipient panel")
            << recipients + QStringList{u"Label1(21)"_s, u"Label1(29)"_s} << u"Picture13"_s << QString();
        QTest::newRow("添加自定义的环节 beside the recipient panel")
            << recipients + QStringList{u"Label1(21)"_s, u"Label1(28)"_s} << u"Picture13"_s << QString();
    }
    void aRoutePanelOpenedByAClickTakesTheKeys()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, panel);
        QFETCH(QString, typedInto);
        std::unique_ptr<InTheArea> in;
        frmXZ文件草稿箱New* box = draftAsWangFang(in, QSize(1024, 700));
        QVERIFY(box);
        for (const QString& name : clicks) {
            clickWhereSeen(box, child<QWidget>(*box, name));
            if (QTest::currentTestFailed())
                return;
        }
        auto* opened = child<QWidget>(*box, panel);
        QVERIFY(opened->isVisible());
        const QStringList under = notInFront(box, opened);
        QVERIFY2(under.isEmpty(), qPrintable(under.join(u"; "_s)));
        QWidget* keys = QApplication::focusWidget();
        QVERIFY2(keys && opened->isAncestorOf(keys),
                 qPrintable(u"the keys are on "_s + (keys ? keys->objectName() : u"nothing"_s)));
        if (typedInto.isEmpty())
            return;
        QCOMPARE(keys->objectName(), typedInto);
        testing::drive::typeAtFocus(u"财务部"_s);
        QCOMPARE(child<QLineEdit>(*box, typedInto)->text(), u"财务部"_s);
    }

    // 文件起草 (王芳), the recipient panel up with its tree dropped over the
    // body's tools: a click on what shows of 右 or 中 aligns the paragraph
    // and leaves the panel in front, whole: the body stays under it.
    void theBodysToolsLeaveTheRecipientPanelInFront_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("alignment");   // Option1(n)
        // At 800×560 中 wraps to the tools' second row, wholly under the panel.
        QTest::newRow("1024×700 右") << QSize(1024, 700) << 1;
        QTest::newRow("1024×700 中") << QSize(1024, 700) << 2;
        QTest::newRow("800×560 右") << QSize(800, 560) << 1;
    }
    void theBodysToolsLeaveTheRecipientPanelInFront()
    {
        QFETCH(QSize, size);
        QFETCH(int, alignment);
        std::unique_ptr<InTheArea> in;
        frmXZ文件草稿箱New* box = draftAsWangFang(in, size);
        QVERIFY(box);
        for (const QString& name : {u"Label1(48)"_s, u"Picture8(9)"_s})
            clickWhereSeen(box, child<QWidget>(*box, name));
        auto* recipients = child<QWidget>(*box, u"Picture21"_s);
        auto* body = child<QTextEdit>(*box, u"Text3"_s);
        QVERIFY(recipients->isVisible());
        QVERIFY2(placeIn(box, recipients).intersects(placeIn(box, body->viewport())),
                 "the recipient panel does not stand over the body");
        auto* tool = child<QRadioButton>(*box, u"Option1(%1)"_s.arg(alignment));
        clickWhereSeen(box, tool);
        QVERIFY(tool->isChecked());
        QVERIFY(body->alignment() & (alignment == 1 ? Qt::AlignRight : Qt::AlignHCenter));
        const QStringList under = notInFront(box, recipients);
        QVERIFY2(under.isEmpty(), qPrintable(under.join(u"; "_s)));
    }

    // 文件起草 with the keys on the body's 格式调整 (Shift+Tab from the body):
    // 用印设置 puts the seal panel over the body's tools and takes the keys;
    // 收件人设置 then raises the recipient panel from the tab strip over
    // 格式调整, all of which it hides. A click on the seal panel's list, and
    // the seal panel put away (Esc, its 取消 or 确定): the keys go where the
    // user sees them, into the recipient panel, which stands in front, never
    // back to 格式调整 under it. At
    // 800×540 the body is as short as the box lets it be, and the recipient
    // panel lies over little of it beside the tools the seal panel hides.
    void theKeysGoIntoThePanelOverTheControlTheyCameFrom_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("putAway");   // a button of the seal panel, or Esc where empty
        QTest::newRow("800×560 Esc") << QSize(800, 560) << QString();
        QTest::newRow("800×560 取消") << QSize(800, 560) << u"Command1"_s;
        QTest::newRow("800×540 Esc") << QSize(800, 540) << QString();
        QTest::newRow("800×540 确定") << QSize(800, 540) << u"Command19"_s;
    }
    void theKeysGoIntoThePanelOverTheControlTheyCameFrom()
    {
        QFETCH(QSize, size);
        QFETCH(QString, putAway);
        std::unique_ptr<InTheArea> in;
        frmXZ文件草稿箱New* box = draftAsZhangWei(in, size);
        QVERIFY(box);
        auto* body = child<QTextEdit>(*box, u"Text3"_s);
        auto* format = child<QWidget>(*box, u"Command13"_s);   // 格式调整
        QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(body));
        testing::drive::keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), format);

        clickWhereSeen(box, child<QWidget>(*box, u"Label1(38)"_s));   // 用印设置
        auto* seal = child<QWidget>(*box, u"Picture1"_s);
        QVERIFY(seal->isVisible());
        QVERIFY(seal->isAncestorOf(QApplication::focusWidget()));
        clickWhereSeen(box, child<QWidget>(*box, u"Label1(48)"_s));   // 收件人设置
        auto* recipients = child<QWidget>(*box, u"Picture21"_s);
        QVERIFY(recipients->isVisible());
        QVERIFY2(placeIn(box, recipients).contains(placeIn(box, format)),
                 "the recipient panel does not stand over 格式调整");

        // Back to the seal panel's list, and the seal panel put away.
        auto* seals = child<QTreeWidget>(*box, u"TreeView3"_s);
        clickWhereSeen(box, seals->viewport());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(seals));

        if (putAway.isEmpty())
            testing::drive::keyAtFocus(Qt::Key_Escape);
        else
            clickWhereSeen(box, child<QWidget>(*box, putAway));
        QVERIFY(!seal->isVisible());
        QVERIFY(recipients->isVisible());
        QVERIFY(platform::seenPart(format).isEmpty());
        QWidget* keys = QApplication::focusWidget();
        QVERIFY2(keys && recipients->isAncestorOf(keys),
                 qPrintable(u"the keys are on "_s + (keys ? keys->objectName() : u"nothing"_s)));
        QVERIFY2(platform::keysSeen(keys), qPrintable(keys->objectName() + u" does not show where its keys land"_s));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDraftingBoxKeys)
#include "test_DraftingBoxKeys.moc"
