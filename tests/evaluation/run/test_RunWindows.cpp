#include "evaluation/DemoRun.h"
#include "evaluation/entry/ScoreEntryService.h"
#include "evaluation/entry/frm考评数据输入.h"
#include "evaluation/objective/CollectionService.h"
#include "evaluation/run/ControlService.h"
#include "evaluation/run/frm考评.h"
#include "evaluation/run/frm考评结果察看.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/db/Transaction.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/LongName.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using namespace evaluation::run;

// The organising window and the control screen driven as 王芳 (GW004, the
// organiser of the demo's KP01) drives them.
class TestRunWindows : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    static void clickEntry(QListWidget* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Chinese text typed through the input method, as a user enters it.
    static void type(QWidget* box, const QString& text)
    {
        box->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    }
    QStringList read(const QString& sql) { return fixture_.directly(sql); }
    qint64 kp01() { return fixture_.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong(); }

    // The result screen's first evaluation system, chosen with the arrow
    // key as a user does: its sheets fill the list.
    static void chooseFirstSystem(QWidget& w)
    {
        auto* systems = child<QComboBox>(w, u"Combo1"_s);
        systems->setFocus();
        key(systems, Qt::Key_Down);
    }

    // The control screen in front in `area`, shown at the size the main
    // window of the default size leaves its area; nullptr, with a warning,
    // where it does not come to that.
    frm考评结果察看* controlInFront(QMdiArea& area)
    {
        if (!showActive(area, QSize(1024, 603)))
            return nullptr;
        auto* control = new frm考评结果察看(fixture_.session());
        platform::showInFront(&area, control);
        if (!QTest::qWaitFor([control] { return control->width() > 1000; })) {
            qWarning("the control screen did not take the area's width");
            return nullptr;
        }
        return control;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 3, 31), QTime(16, 0)));
        fixture_.messages().clear();
        shell::CurrentUser& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0002"_s;
        u.CurrentUserName = u"王芳"_s;
        u.CurrentDeptCode = u"0103"_s;
        u.CurrentDeptName = u"人力资源部"_s;
        u.CurrentPostCode = u"GW004"_s;
        u.CurrentPostName = u"经理"_s;
    }

    void organiseARun()
    {
        frm考评 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 760));
        auto* systems = child<QListWidget>(w, u"List1"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* count = child<QLineEdit>(w, u"Text1(6)"_s);
        auto* start = child<QPushButton>(w, u"Command2"_s);
        QCOMPARE(systems->count(), 2);
        QCOMPARE(systems->item(0)->text(), u"KP01 管理处季度考核"_s);
        QVERIFY(!start->isEnabled());
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), QString());

        systems->setFocus();
        // Chosen with the keyboard: the first Down takes the first system,
        // the next the second.
        QTest::keyClick(systems, Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"KP01"_s);
        QTest::keyClick(systems, Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"KP02"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(2)"_s)->text(), u"针对岗位考核"_s);
        QCOMPARE(w.SystemTypeCode, int(posts));
        clickEntry(systems, 0);
        QCOMPARE(child<QLineEdit>(w, u"Text1(2)"_s)->text(), u"针对部门考核"_s);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(1, 1), u"√"_s);
        QCOMPARE(grid->textMatrix(2, 2), u"0106"_s);
        QCOMPARE(count->text(), u"2"_s);
        QVERIFY(start->isEnabled());
        QCOMPARE(w.SystemTypeCode, int(departments));

        auto* all = child<QCheckBox>(w, u"Check1"_s);
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(count->text(), u"0"_s);
        QCOMPARE(grid->textMatrix(1, 1), QString());
        QVERIFY(!start->isEnabled());
        QTest::mouseClick(all, Qt::LeftButton);
        QCOMPARE(count->text(), u"2"_s);
        QCOMPARE(grid->textMatrix(2, 1), u"√"_s);
        QVERIFY(start->isEnabled());

        clickCell(grid, 2, 3);
        QCOMPARE(grid->textMatrix(2, 1), QString());
        QCOMPARE(count->text(), u"1"_s);
        clickCell(grid, 1, 3);
        QCOMPARE(count->text(), u"0"_s);
        QVERIFY(!start->isEnabled());
        clickCell(grid, 1, 3);
        QVERIFY(start->isEnabled());

        // No name: the reminder, then the question; No writes nothing.
        fixture_.messages().answers = {platform::Answer::Ok, platform::Answer::No};
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"请输入本次考评的名称"_s, u"你确定要开始考评吗？"_s}));
        QVERIFY(fixture_.messages().shown[0].title.isEmpty());   // the program's title
        QCOMPARE(fixture_.messages().shown[1].title, platform::programFileTitle());
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评表索引 NOT INDEXED"_s), QStringList{u"0"_s});

        fixture_.messages().clear();
        type(child<QLineEdit>(w, u"Text2"_s), u"一季度"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"你确定要开始考评吗？"_s, u"考评组织处理完成"_s}));
        QCOMPARE(fixture_.messages().shown[0].icon, platform::Icon::Exclamation);
        // The ticked object's sheet, with the post that writes its self-summary.
        QCOMPARE(read(u"SELECT 考评对象编号 || ' ' || 考评表名称 || ' ' || substr(考评起始日期, 1, 10) || ' '"
                      " || IFNULL(考评小结岗位, '-') FROM 考评表索引"_s),
                 QStringList{u"0105 一季度 2026-03-31 GW006"_s});
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED"_s), QStringList{u"4"_s});
        auto* bar = child<QProgressBar>(w, u"PB1"_s);
        QCOMPARE(bar->maximum(), 7);
        QCOMPARE(bar->value(), 7);
        QCOMPARE(child<QLabel>(w, u"lab_w"_s)->text(), u"操作已完成！"_s);
        QCOMPARE(child<QLabel>(w, u"StatusBar1(5)"_s)->text(), u"正在建立考评表"_s);
        QCOMPARE(child<QLabel>(w, u"StatusBar1(2)"_s)->text(), u" 人力资源部"_s);
        QVERIFY(start->isEnabled());
    }

    // A name of blanks, half- or full-width, typed as the name is no name:
    // the reminder, then the question; No writes nothing, Yes a run without
    // a name.
    void aNameOfBlanksIsNoName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::newRow("blanks") << u"   "_s << false;
        QTest::newRow("full-width blanks") << u"\u3000\u3000"_s << false;
        QTest::newRow("both kinds, started") << u" \u3000 "_s << true;
    }
    void aNameOfBlanksIsNoName()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        frm考评 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 760));
        clickRow(child<QListWidget>(w, u"List1"_s), 0);
        auto* box = child<QLineEdit>(w, u"Text2"_s);
        box->setFocus();
        testing::drive::type(box, name);
        QCOMPARE(box->text(), name);
        fixture_.messages().answers = {platform::Answer::Ok, yes ? platform::Answer::Yes : platform::Answer::No};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().mid(0, 2),
                 (QStringList{u"请输入本次考评的名称"_s, u"你确定要开始考评吗？"_s}));
        QCOMPARE(read(u"SELECT '[' || IFNULL(考评表名称, 'null') || ']' FROM 考评表索引 NOT INDEXED"_s),
                 (yes ? QStringList{u"[]"_s, u"[]"_s} : QStringList{}));
    }

    // The window opens with the first system drawn current and none shown;
    // Enter on the list shows the system drawn current, as a click would.
    void enterShowsTheSystemDrawnCurrent()
    {
        frm考评 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 760));
        makeActive(&w);
        auto* systems = child<QListWidget>(w, u"List1"_s);
        systems->setFocus();
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), QString());
        QCOMPARE(systems->currentRow(), 0);
        QTest::keyClick(systems, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"KP01"_s);
        QVERIFY(systems->item(0)->isSelected());
        QCOMPARE(child<platform::FlexGrid>(w, u"MS1"_s)->textMatrix(1, 2), u"0105"_s);
        QVERIFY(child<QPushButton>(w, u"Command2"_s)->isEnabled());
    }

    // A 145-character name with an emoji pasted into the organiser's name
    // box and started: in a main window of 800×560 the score entry window's
    // caption shows it cut, whole in its tip, its sheet list keeps the
    // objects in view, and the control screen's run list holds it; neither
    // window grows with it nor leaves a control outside.
    void aLongRunNameStaysWithinTheWindows()
    {
        {
            frm考评 w(fixture_.session());
            QVERIFY(showAt(w, 1200, 760));
            clickRow(child<QListWidget>(w, u"List1"_s), 0);
            auto* box = child<QLineEdit>(w, u"Text2"_s);
            box->setFocus();
            QApplication::clipboard()->setText(testing::longName());
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box->text(), testing::longName());
            fixture_.messages().answers = {platform::Answer::Yes};
            QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts().last(), u"考评组织处理完成"_s);
        }
        QCOMPARE(read(u"SELECT 考评表名称 FROM 考评表索引 NOT INDEXED"_s),
                 (QStringList{testing::longName(), testing::longName()}));

        QMdiArea area;
        QVERIFY(showAt(area, 800, 560));
        makeActive(&area);
        const shell::CurrentUser organiser = fixture_.session().user;
        shell::CurrentUser& u = fixture_.session().user;
        u.CurrentUserCode = u"0001"_s;
        u.CurrentUserName = u"张伟"_s;
        u.CurrentDeptCode = u"01"_s;
        u.CurrentDeptName = u"总公司"_s;
        u.CurrentPostCode = u"GW001"_s;
        u.CurrentPostName = u"总经理"_s;
        auto* entry = new evaluation::entry::frm考评数据输入(fixture_.session());
        platform::showInArea(&area, entry);
        auto* sheets = child<platform::FlexGrid>(*entry, u"MS1"_s);
        QTRY_COMPARE(sheets->rows(), 3);
        const int opened = entry->width();
        QVERIFY(opened <= 800);
        clickCell(sheets, 1, 2);
        auto* caption = child<QLabel>(*entry, u"Label2"_s);
        QVERIFY(caption->text().endsWith(u"…"_s));
        QVERIFY(caption->toolTip().startsWith(testing::longName() + u"  ["_s));
        QVERIFY(caption->toolTip().contains(u"] 考评日期范围："_s));
        QCOMPARE(sheets->cellTip(1, 1), testing::longName());
        QVERIFY(sheets->viewport()->rect().contains(sheets->visualRect(sheets->model()->index(1, 2))));
        QCoreApplication::processEvents();
        QCOMPARE(entry->width(), opened);
        QCOMPARE(controlsOutside(*entry), QStringList());
        entry->close();

        u = organiser;
        auto* control = new frm考评结果察看(fixture_.session());
        platform::showInArea(&area, control);
        QTRY_VERIFY(control->isVisible());
        const int shown = control->width();
        chooseFirstSystem(*control);
        auto* runs = child<QComboBox>(*control, u"Combo2"_s);
        QCOMPARE(runs->count(), 1);
        runs->setFocus();
        key(runs, Qt::Key_Down);
        QVERIFY(runs->currentText().contains(testing::longName()));
        QCOMPARE(runs->toolTip(), runs->currentText());
        QCOMPARE(child<QListWidget>(*control, u"List1"_s)->count(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(control->width(), shown);
        QCOMPARE(controlsOutside(*control), QStringList());
    }

    // 组织考评 in the main window of the default size and of a smaller
    // screen's, over the maximised desk and alone: it stands whole in the
    // area, maximised over the desk, its status bar above the main window's;
    // its 察看考评情况 opens the control screen maximised, its head, its
    // buttons and its status bar in view without scrolling the area.
    void organisingAndControlWithinTheArea_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("overTheDesk");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)})
            for (const bool desk : {true, false})
                QTest::newRow(qPrintable(u"%1×%2%3"_s.arg(size.width()).arg(size.height())
                                             .arg(desk ? u" over the desk"_s : u" alone"_s)))
                    << size << desk;
    }
    void organisingAndControlWithinTheArea()
    {
        QFETCH(QSize, size);
        QFETCH(bool, overTheDesk);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"组织考评"_s, overTheDesk ? InTheArea::Desk::Opened : InTheArea::Desk::Closed,
                        InTheArea::Frame::AsItOpens));
        QMdiArea* area = in.area();
        QMdiSubWindow* sub = in.frame();
        QCoreApplication::processEvents();
        QCOMPARE(sub->isMaximized(), overTheDesk);
        QVERIFY2(area->viewport()->rect().contains(sub->geometry()),
                 qPrintable(u"its frame %1×%2 in the area's %3×%4"_s.arg(sub->width()).arg(sub->height())
                                .arg(area->viewport()->width()).arg(area->viewport()->height())));
        QStringList problems =
            outOfView(area, in.window(), {u"StatusBar1"_s, u"Command1"_s, u"Command2"_s, u"Text2"_s, u"MS1"_s}, false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));

        QTest::mouseClick(child<QPushButton>(*in.window(), u"Command1"_s), Qt::LeftButton);
        platform::ChildWindow* control = fixture_.session().windows().find(u"frm考评结果察看"_s);
        QVERIFY(control);
        auto* controlFrame = qobject_cast<QMdiSubWindow*>(control->parentWidget());
        QVERIFY(controlFrame);
        QTRY_VERIFY(controlFrame->isMaximized());
        QCoreApplication::processEvents();
        QCOMPARE(controlFrame->geometry(), area->viewport()->rect());
        problems = scrollsSideways(area, controlFrame);
        problems << outOfView(area, control,
                              {u"Combo1"_s, u"Combo2"_s, u"Command5"_s, u"Command7"_s, u"List1"_s, u"Command2"_s,
                               u"Command3"_s, u"MSFlexGrid1"_s, u"Text2"_s, u"Command12"_s, u"Command4"_s,
                               u"Command11"_s, u"Text1(0)"_s, u"Text1(1)"_s, u"Command1"_s, u"StatusBar1"_s},
                              false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // The control screen in the main window's area at its default size: the
    // item grid's columns fit it, the standard taking what the others leave;
    // "查看" stands over its row's cell and goes with the row when the grid
    // scrolls it out of view (no Tab stop there), back when it returns.
    void itemGridFitsAndViewFollowsItsRow()
    {
        testing::startFirstQuarter(fixture_);
        QStringList lines;
        for (int i = 1; i <= 12; ++i)
            lines << u"第%1条标准"_s.arg(i);
        fixture_.db().exec(u"UPDATE 考评表 SET 标准描述 = ?"_s, {lines.join(u"\r\n"_s)});
        QMdiArea area;
        frm考评结果察看* control = controlInFront(area);
        QVERIFY(control);
        chooseFirstSystem(*control);
        clickEntry(child<QListWidget>(*control, u"List1"_s), 0);
        auto* grid = child<platform::FlexGrid>(*control, u"MSFlexGrid1"_s);
        QVERIFY(grid->rows() > 2);
        QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
                 qPrintable(u"its columns take %1 px of its %2"_s.arg(grid->horizontalHeader()->length())
                                .arg(grid->viewport()->width())));
        QVERIFY(grid->colWidth(3) > 2000);
        auto* view = child<QPushButton>(*control, u"Command9"_s);
        clickCell(grid, 1, 2);
        const QRect cell = grid->visualRect(grid->gridModel()->index(1, 8));
        QVERIFY(view->isVisible());
        QCOMPARE(view->geometry(), cell);

        const auto wheel = [grid](int notches) {
            const QPoint at = grid->viewport()->rect().center();
            QWheelEvent turn(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &turn);
            QCoreApplication::processEvents();
        };
        wheel(-3);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        QVERIFY(!view->isVisible());
        grid->setFocus();
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != view);
        }
        wheel(3);
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        QVERIFY(view->isVisible());
        QCOMPARE(view->geometry(), cell);
    }

    void controlScreen()
    {
        testing::startFirstQuarter(fixture_);
        frm考评结果察看 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        auto* systems = child<QComboBox>(w, u"Combo1"_s);
        auto* runs = child<QComboBox>(w, u"Combo2"_s);
        auto* sheets = child<QListWidget>(w, u"List1"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* confirm = child<QPushButton>(w, u"Command1"_s);
        QCOMPARE(systems->count(), 2);
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!child<QPushButton>(w, u"Command5"_s)->isEnabled());

        systems->setFocus();
        QTest::keyClick(systems, Qt::Key_Down);
        QCOMPARE(systems->currentIndex(), 0);
        QCOMPARE(runs->count(), 1);
        QVERIFY(runs->currentText().endsWith(u" [一季度]"_s));
        QCOMPARE(sheets->count(), 2);
        QVERIFY(child<QPushButton>(w, u"Command5"_s)->isEnabled());

        clickEntry(sheets, 0);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(grid->textMatrix(1, 1), u"服务质量"_s);
        QCOMPARE(grid->textMatrix(1, 7), u"打分未完成"_s);
        QCOMPARE(grid->textMatrix(2, 7), u"未获取到数据"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), u"0.0000"_s);

        // Correcting the objective item by its value bands.
        clickCell(grid, 2, 3);
        QVERIFY(confirm->isEnabled());
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"费用控制"_s);
        QVERIFY(child<QPushButton>(w, u"Command9"_s)->isVisible());
        auto* value = child<QLineEdit>(w, u"Text1(1)"_s);
        value->selectAll();
        QTest::keyClicks(value, u"12x"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().last(), u"请输入数字"_s);
        value->selectAll();
        testing::drive::type(value, u"２５"_s);   // full-width, as an input method types it
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"确认要修改考评分值？"_s});
        QCOMPARE(grid->textMatrix(2, 6), u"80"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), u"24.0000"_s);
        QVERIFY(!confirm->isEnabled());
        QCOMPARE(read(u"SELECT 分值 FROM 考评表 WHERE 考评表索引ID = 1 AND 项目编号 COLLATE BINARY = 'A02'"_s),
                 QStringList{u"80.0"_s});

        // Publishing the marked first sheet.
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{u"请检查你所选需要公布考评结果的对象是否已经完成所有考评数据的采集\r\n\r\n确认公布？"_s});
        QCOMPARE(read(u"SELECT 考评表ID || ' ' || IFNULL(考评结束, 0) FROM 考评表索引 ORDER BY 考评表ID"_s),
                 (QStringList{u"1 1"_s, u"2 0"_s}));
        QCOMPARE(grid->rows(), 1);
        // The emptied grid leaves the total stored for the published sheet,
        // its unscored items scored now.
        const QStringList stored = read(u"SELECT printf('%.4f', 考评分值) FROM 考评表索引 WHERE 考评表ID = 1"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), stored.value(0));
        QVERIFY(stored.value(0) != u"24.0000"_s);

        // "选择全部" leaves the finished sheet unmarked.
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QVERIFY(!sheets->item(0)->isSelected());
        QVERIFY(sheets->item(1)->isSelected());

        // The scorers still to score, from an item that is not fully scored.
        clickEntry(sheets, 1);
        QCOMPARE(grid->textMatrix(1, 7), u"打分未完成"_s);
        clickCell(grid, 1, 2);
        QVERIFY(child<QPushButton>(w, u"Command5"_s)->isEnabled());
        QTest::mouseClick(child<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
        QVERIFY(child<QWidget>(w, u"Picture1"_s)->isVisible());
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid2"_s)->rows(), 5);

        // How each scorer scored the clicked item, and no opinions yet.
        auto* details = child<QPushButton>(w, u"Command9"_s);
        QVERIFY(details->isVisible());
        QTest::mouseClick(details, Qt::LeftButton);
        QVERIFY(child<QWidget>(w, u"Picture3"_s)->isVisible());
        auto* detailGrid = child<platform::FlexGrid>(w, u"MSFlexGrid4"_s);
        QCOMPARE(detailGrid->rows(), 3);
        QCOMPARE(detailGrid->textMatrix(1, 0), u"01 总公司"_s);
        QCOMPARE(detailGrid->textMatrix(1, 1), u"GW001 总经理【张伟】"_s);
        QCOMPARE(detailGrid->textMatrix(2, 0), u"0102 财务部"_s);
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command7"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"无考评意见"_s});
        QVERIFY(!child<QWidget>(w, u"Picture2"_s)->isVisible());
    }
    // The scorers' notes and measures on the first opening of 查看, in a
    // window of the main window's size: the two text columns share the width
    // the other columns leave, their captions read whole, and a long note or
    // measure wraps in a row tall enough for all of it.
    void scoreDetailsReadWhole()
    {
        testing::startFirstQuarter(fixture_);
        const QString note = u"报告期内服务质量整体良好，业户投诉处理及时，回访率达到要求；"
                             "但夜间巡逻记录有两次遗漏，绿化养护未按计划完成，需在下季度内整改到位并复查。"_s;
        fixture_.db().exec(u"UPDATE 考评打分表 SET 打分说明 = ?, 改进措施 = ?"_s, {note, note + note});
        // In the main window's area at its default size.
        QMdiArea area;
        frm考评结果察看* control = controlInFront(area);
        QVERIFY(control);
        QWidget& w = *control;
        auto* systems = child<QComboBox>(w, u"Combo1"_s);
        systems->setFocus();
        QTest::keyClick(systems, Qt::Key_Down);
        clickEntry(child<QListWidget>(w, u"List1"_s), 0);
        clickCell(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s), 1, 2);
        QTest::mouseClick(child<QPushButton>(w, u"Command9"_s), Qt::LeftButton);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid4"_s);
        QVERIFY(grid->isVisible());
        QVERIFY(grid->rows() > 1);
        for (int c = 0; c < grid->cols(); ++c)
            QVERIFY2(grid->fittingWidth(0, c) <= grid->colWidth(c), qPrintable(grid->textMatrix(0, c)));
        const int inner = int(grid->viewport()->width() * grid->twipsPerPixelX());
        int widths = 0;
        for (int c = 0; c < grid->cols(); ++c)
            widths += grid->colWidth(c);
        QVERIFY2(widths > inner - 400 && widths <= inner, qPrintable(u"%1 of %2"_s.arg(widths).arg(inner)));
        // Neither text column falls back to the narrow floor; they share alike.
        QVERIFY2(grid->colWidth(2) > 1200, qPrintable(u"%1 %2 %3 %4 %5 of %6"_s.arg(grid->colWidth(0)).arg(grid->colWidth(1))
                                                        .arg(grid->colWidth(2)).arg(grid->colWidth(3)).arg(grid->colWidth(4)).arg(inner)));
        QCOMPARE(grid->colWidth(2), grid->colWidth(3));
        for (int r = 1; r < grid->rows(); ++r)
            for (int c : {2, 3})
                QVERIFY2(testing::readsWhole(grid, r, c), qPrintable(u"row %1 column %2"_s.arg(r).arg(c)));
    }
    // A click on an object's row, its 选择 cell included, or Enter on it
    // ticks exactly that row; keys, drags and the caption tick nothing; the
    // run starts for the ticked objects only.
    void ticksFollowTheClickedRow_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("data cell") << u"data"_s << QStringList{u"0105"_s};
        QTest::newRow("选择 cell") << u"mark"_s << QStringList{u"0105"_s};
        QTest::newRow("选择 cells of two rows") << u"marks"_s << QStringList{u"0106"_s};
        QTest::newRow("arrow key") << u"down"_s << QStringList{u"0106"_s};
        QTest::newRow("Enter") << u"enter"_s << QStringList{u"0105"_s};
        QTest::newRow("drag") << u"drag"_s << (QStringList{u"0105"_s, u"0106"_s});
        QTest::newRow("caption") << u"caption"_s << (QStringList{u"0105"_s, u"0106"_s});
    }
    void ticksFollowTheClickedRow()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, started);
        frm考评 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 760));
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        clickRow(child<QListWidget>(w, u"List1"_s), 0);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(1, 2), u"0105"_s);
        grid->setFocus();
        if (gesture == u"data"_s) {
            clickCell(grid, 2, 3);
        } else if (gesture == u"mark"_s) {
            clickCell(grid, 2, 1);
        } else if (gesture == u"marks"_s) {
            clickCell(grid, 2, 3);   // off
            clickCell(grid, 1, 1);   // off
            clickCell(grid, 2, 1);   // on again
        } else if (gesture == u"down"_s) {
            clickCell(grid, 1, 3);
            key(grid, Qt::Key_Down);
        } else if (gesture == u"enter"_s) {
            clickCell(grid, 1, 3);
            key(grid, Qt::Key_Down);
            key(grid, Qt::Key_Return);   // row 2 off
            key(grid, Qt::Key_Up);
            key(grid, Qt::Key_Return);   // row 1 on again
        } else if (gesture == u"drag"_s) {
            dragCells(grid, 1, 3, 2, 3);
        } else if (gesture == u"caption"_s) {
            clickCell(grid, 0, 1);
        }
        QCOMPARE(child<QLineEdit>(w, u"Text1(6)"_s)->text(), QString::number(started.size()));
        type(child<QLineEdit>(w, u"Text2"_s), u"一季度"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QCOMPARE(read(u"SELECT 考评对象编号 FROM 考评表索引 NOT INDEXED ORDER BY 考评对象编号 COLLATE BINARY"_s), started);
    }

    // When the objects of the newly chosen system cannot be read, the
    // objects of the system shown before are gone and the start is off.
    void objectsOfThePreviousSystemNeverStart()
    {
        frm考评 w(fixture_.session());
        QVERIFY(showAt(w, 1200, 760));
        auto* systems = child<QListWidget>(w, u"List1"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* start = child<QPushButton>(w, u"Command2"_s);
        clickRow(systems, 0);
        QCOMPARE(grid->textMatrix(1, 2), u"0105"_s);
        QVERIFY(start->isEnabled());
        fixture_.db().exec(u"DROP TABLE 员工档案"_s);   // the post objects' statement fails
        fixture_.messages().clear();
        clickRow(systems, 1);
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"KP02"_s);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 2), QString());
        QCOMPARE(grid->textMatrix(1, 1), QString());
        QCOMPARE(child<QLineEdit>(w, u"Text1(6)"_s)->text(), QString());
        QVERIFY(!start->isEnabled());
        type(child<QLineEdit>(w, u"Text2"_s), u"一季度"_s);
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        QTest::mouseClick(start, Qt::LeftButton);
        QCOMPARE(read(u"SELECT COUNT(*) FROM 考评表索引 NOT INDEXED"_s), QStringList{u"0"_s});
    }

    // A finished sheet is shown but its objective items offer no correction;
    // 重新获取客观数据 fills the open sheets' objective items only and shows
    // the sheet again.
    void finishedSheetAndRefetch()
    {
        testing::startFirstQuarter(fixture_);
        fixture_.db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = 1"_s);
        fixture_.db().exec(u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 考评开始日期, 考评结束日期)"
                           " VALUES ('R9', 'K-000001', '2026-01-01 00:00:00', '2026-03-31 00:00:00')"_s);
        fixture_.db().exec(u"INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 客观数据)"
                           " VALUES ('R9', '@', 'x', '12')"_s);
        frm考评结果察看 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        chooseFirstSystem(w);
        auto* sheets = child<QListWidget>(w, u"List1"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* confirm = child<QPushButton>(w, u"Command1"_s);
        clickRow(sheets, 0);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(grid->textMatrix(2, 2), u"客观数据"_s);
        clickCell(grid, 2, 3);
        QVERIFY(!confirm->isEnabled());
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), QString());
        QVERIFY(child<QPushButton>(w, u"Command9"_s)->isVisible());

        clickRow(sheets, 1);
        QCOMPARE(grid->textMatrix(2, 7), u"未获取到数据"_s);
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command12"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"重新获取客观数据完成"_s});
        QCOMPARE(grid->textMatrix(2, 7), u"获取到数据"_s);
        QCOMPARE(grid->textMatrix(2, 4), u"12"_s);
        QCOMPARE(read(u"SELECT 考评表索引ID || ' ' || IFNULL(考评数据, 'null') FROM 考评表"
                      " WHERE 数据类型 COLLATE BINARY = '客观数据' ORDER BY ID"_s),
                 (QStringList{u"1 null"_s, u"2 12.0"_s}));
    }

    // A run organised in the window for the first quarter, the quarter's
    // objective data collected afterwards: 重新获取客观数据 brings the
    // collected value into the open sheet's objective item.
    void refetchAfterCollecting()
    {
        {
            frm考评 w(fixture_.session());
            QVERIFY(showAt(w, 1200, 760));
            clickRow(child<QListWidget>(w, u"List1"_s), 0);
            auto* from = child<QDateEdit>(w, u"DTP1(0)"_s);
            from->setFocus();
            from->selectAll();
            QTest::keyClicks(from, u"2026-01-01"_s);
            key(from, Qt::Key_Tab);
            QCOMPARE(from->date(), QDate(2026, 1, 1));
            type(child<QLineEdit>(w, u"Text2"_s), u"一季度"_s);
            fixture_.messages().answers = {platform::Answer::Yes};
            QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts().last(), u"考评组织处理完成"_s);
        }
        evaluation::objective::CollectionService collecting(fixture_.session());
        collecting.save({u"K-000001"_s, u"部门"_s, u"2026-01-01"_s, u"2026-03-31"_s,
                         {{u"0105"_s, u"阳光花园管理处"_s, {}, u"12.50"_s}}});

        frm考评结果察看 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        chooseFirstSystem(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickRow(child<QListWidget>(w, u"List1"_s), 0);
        QCOMPARE(grid->textMatrix(2, 7), u"未获取到数据"_s);
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command12"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"重新获取客观数据完成"_s});
        QCOMPARE(grid->textMatrix(2, 7), u"获取到数据"_s);
    }

    // A press on an entry marks or unmarks it and shows its sheet; a
    // finished sheet is shown but never stays marked, so publishing never
    // takes it again.
    void markingFollowsTheClicks_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("marked");   // per entry: 1 marked, 0 not
        QTest::addColumn<int>("shownItems");
        QTest::addColumn<QStringList>("after");  // sheet, finished, total after publishing
        const QStringList untouched{u"1 1 -"_s, u"2 0 -"_s};
        QTest::newRow("finished clicked") << u"0"_s << u"00"_s << 4 << untouched;
        QTest::newRow("finished clicked twice") << u"00"_s << u"00"_s << 4 << untouched;
        QTest::newRow("open clicked") << u"1"_s << u"01"_s << 4 << QStringList{u"1 1 -"_s, u"2 1 46.0"_s};
        QTest::newRow("open clicked twice") << u"11"_s << u"00"_s << 4 << untouched;
        QTest::newRow("open, then finished") << u"10"_s << u"01"_s << 4 << QStringList{u"1 1 -"_s, u"2 1 46.0"_s};
        QTest::newRow("open, key up") << u"1u"_s << u"01"_s << 4 << QStringList{u"1 1 -"_s, u"2 1 46.0"_s};
        QTest::newRow("open, key up, Space") << u"1us"_s << u"01"_s << 4 << QStringList{u"1 1 -"_s, u"2 1 46.0"_s};
        QTest::newRow("finished, Space") << u"0s"_s << u"00"_s << 4 << untouched;
        QTest::newRow("Ctrl+A") << u"a"_s << u"01"_s << 1 << QStringList{u"1 1 -"_s, u"2 1 46.0"_s};
        QTest::newRow("finished double-clicked") << u"d"_s << u"00"_s << 4 << untouched;
    }
    void markingFollowsTheClicks()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, marked);
        QFETCH(int, shownItems);
        QFETCH(QStringList, after);
        testing::startFirstQuarter(fixture_);
        fixture_.db().exec(u"UPDATE 考评表索引 SET 考评结束 = 1 WHERE 考评表ID = 1"_s);
        frm考评结果察看 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        chooseFirstSystem(w);
        auto* sheets = child<QListWidget>(w, u"List1"_s);
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->item(0)->data(Qt::UserRole).toLongLong(), 1);
        for (QChar g : gesture) {
            if (g == u'u')
                key(sheets, Qt::Key_Up);
            else if (g == u's')
                key(sheets, Qt::Key_Space);
            else if (g == u'a')
                key(sheets, Qt::Key_A, Qt::ControlModifier);
            else if (g == u'd')
                clickRow(sheets, 0, true);
            else
                clickRow(sheets, g.digitValue());
        }
        QString now;
        for (int i = 0; i < sheets->count(); ++i)
            now += sheets->item(i)->isSelected() ? u'1' : u'0';
        QCOMPARE(now, marked);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows(), shownItems);
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(read(u"SELECT 考评表ID || ' ' || IFNULL(考评结束, 0) || ' ' || IFNULL(考评分值, '-') FROM 考评表索引 "
                      "NOT INDEXED ORDER BY 考评表ID"_s),
                 after);
    }

    // Another station publishes the first sheet after the screen listed it:
    // publishing both marked sheets publishes the second, names the first
    // in the window's words and leaves it unmarked; the first keeps the
    // other station's result.
    void aSheetPublishedMeanwhileIsNamed()
    {
        testing::startFirstQuarter(fixture_);
        frm考评结果察看 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        chooseFirstSystem(w);
        auto* sheets = child<QListWidget>(w, u"List1"_s);
        QCOMPARE(sheets->count(), 2);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QVERIFY(sheets->item(0)->isSelected() && sheets->item(1)->isSelected());

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ControlService there(*station);
        there.publish(kp01(), {1}, {{0, 1000, u"他站"_s}});

        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().value(1),
                 u"以下考评对象的考评结果已由其他工作站公布，本次未再公布：\r\n阳光花园管理处"_s);
        QCOMPARE(fixture_.messages().texts().size(), 2);
        QVERIFY(!sheets->item(0)->isSelected());
        QVERIFY(!sheets->item(1)->isSelected());
        QCOMPARE(read(u"SELECT 考评表ID || ' ' || IFNULL(考评结束, 0) || ' ' || IFNULL(考评结果, '-') FROM 考评表索引 "
                      "NOT INDEXED ORDER BY 考评表ID"_s),
                 (QStringList{u"1 1 他站"_s, u"2 1 不合格"_s}));
        // Marking everything again leaves both finished sheets alone.
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        QVERIFY(!sheets->item(0)->isSelected());
    }

    // A scorer's save on another station, its transaction still open:
    // publishing gives up in the window's words, writes nothing and leaves
    // the sheet marked; once the save is done, publishing counts its score.
    void publishingBlockedByAnotherStationSaysSo()
    {
        testing::startFirstQuarter(fixture_);
        if (fixture_.onServer())
            fixture_.db().exec(u"SET LOCK_TIMEOUT 1000"_s);
        else
            fixture_.db().exec(u"PRAGMA busy_timeout = 200"_s);   // give up soon instead of after the usual wait
        frm考评结果察看 w(fixture_.session());
        QVERIFY(showAt(w, 1300, 800));
        chooseFirstSystem(w);
        auto* sheets = child<QListWidget>(w, u"List1"_s);
        clickEntry(sheets, 0);
        QVERIFY(sheets->item(0)->isSelected());

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        station->user.CurrentUserCode = u"0001"_s;
        station->user.CurrentDeptCode = u"01"_s;
        station->user.CurrentPostCode = u"GW001"_s;
        const qint64 line = fixture_.db()
                                .scalar(u"SELECT ID FROM 考评表 WHERE 考评表索引ID = 1 AND 项目编号 = 'A01'"_s)
                                .toLongLong();
        evaluation::entry::ScoreEntryService scorer(*station);
        {
            platform::Transaction held(station->db());
            scorer.save({.sheetId = 1, .scores = {{line, 77.0, u"按时打分"_s}}}, {u"GW001"_s});
            fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
            QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts().value(1),
                     u"其他工作站正在处理所选考评对象的考评数据，本次公布未能完成，请稍后再公布。"_s);
            QVERIFY(fixture_.messages().shown.at(1).icon == platform::Icon::None);   // the bare box
            QVERIFY(sheets->item(0)->isSelected());
            held.commit();
        }
        QCOMPARE(read(u"SELECT IFNULL(考评结束, 0) FROM 考评表索引 NOT INDEXED WHERE 考评表ID = 1"_s),
                 QStringList{u"0"_s});
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QVERIFY(!sheets->item(0)->isSelected());
        QCOMPARE(read(u"SELECT 分值 || ' ' || 打分说明 FROM 考评打分表 NOT INDEXED WHERE 考评表ID = %1"
                      " AND 岗位编号 COLLATE BINARY = 'GW001'"_s.arg(line)),
                 QStringList{u"77.0 按时打分"_s});
        QCOMPARE(read(u"SELECT IFNULL(考评结束, 0) FROM 考评表索引 NOT INDEXED WHERE 考评表ID = 1"_s),
                 QStringList{u"1"_s});
    }

    // A panel over the item grid takes the keys: the focus goes to its list,
    // Tab round the window passes the items beneath by (a Down there would
    // set another item up for correcting), and the panel's button gives the
    // keys back to the button that opened it.
    void panelsOverTheItemsTakeTheKeys_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("closer");
        QTest::newRow("未打分部门查询") << u"Command5"_s << u"Picture1"_s << u"MSFlexGrid2"_s << u"Command6"_s;
        QTest::newRow("查看") << u"Command9"_s << u"Picture3"_s << u"MSFlexGrid4"_s << u"Command10"_s;
    }
    void panelsOverTheItemsTakeTheKeys()
    {
        QFETCH(QString, opener);
        QFETCH(QString, panel);
        QFETCH(QString, list);
        QFETCH(QString, closer);
        testing::startFirstQuarter(fixture_);
        frm考评结果察看 w(fixture_.session());
        QVERIFY(showAt(w, 1024, 700));
        makeActive(&w);
        chooseFirstSystem(w);
        clickEntry(child<QListWidget>(w, u"List1"_s), 1);
        auto* items = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickCell(items, 1, 2);
        auto* item = child<QLineEdit>(w, u"Text1(0)"_s);
        const QString chosen = item->text();
        auto* open = child<QPushButton>(w, opener);
        QTest::mouseClick(open, Qt::LeftButton);
        QWidget* shown = child<QWidget>(w, panel);
        QVERIFY(shown->isVisible());
        QWidget* first = QApplication::focusWidget();
        QStringList beneath;
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            if (at == items || items->isAncestorOf(at)) {
                beneath << at->objectName();
                QTest::keyClick(at, Qt::Key_Down);
                break;
            }
            if (at == first)
                break;
        }
        QVERIFY2(beneath.isEmpty(), qPrintable(beneath.join(u", "_s)));
        QCOMPARE(item->text(), chosen);
        QCOMPARE(first, child<QWidget>(w, list));
        QTest::mouseClick(child<QPushButton>(w, closer), Qt::LeftButton);
        QVERIFY(!shown->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(open));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestRunWindows)
#include "test_RunWindows.moc"
