/*
 * Works the countersigning window with mouse and key events and checks what its controls show,
 * which messages appear and what ends up in the tables. The tests log in, build the window alone
 * or open it from the main window, wait until the tree lists the waiting contracts, choose one and
 * then press buttons. Database, session, clock, recorded messages and opened files all come from
 * one fixture that is reset before each test. Plan windows are modal, so the code that works them
 * is put on a timer before the button is pressed.
 */
#include "WindowCatalog.h"
#include "contracts/Frm合同会签.h"
#include "shell/MDIForm1.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Never returns null: a missing control ends the whole run, so callers use the result unchecked. A
// control with the right name but a type other than T counts as missing too.
template <typename T> T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Walks departments and contracts alike, depth first, and returns the first match. A prefix is
// enough because an entry's text is the number followed by the name, as in "HT2024-001
// 阳光花园电梯改造工程合同". The result is null while the tree is not filled yet, so callers wait on it with
// QTRY_VERIFY before they click.
QTreeWidgetItem* entry(QTreeWidget* tree, const QString& prefix)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0).startsWith(prefix))
            return *it;
    return nullptr;
}

// A failing QVERIFY returns from this helper only; the failure is recorded, but the calling test
// runs on.
void clickEntry(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QVERIFY(item);
    // The rectangle below is in viewport coordinates, so the entry has to be scrolled into view
    // before its centre can be clicked.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

} // namespace

class TestCountersignWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    void logIn(const QString& code, const QString& name, const QString& dept, const QString& post)
    {
        fixture_.loginAs(code, name, dept, QString(), QString());
        fixture_.session().user.CurrentPostCode = post;
    }
    // Each department is followed by its own contracts, so one flat list checks both the grouping
    // and the order.
    QStringList treeTexts(QTreeWidget* tree)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            out.append((*it)->text(0));
        return out;
    }

private slots:
    // The default login is 李娜 at GW003, where two demo contracts wait. Tests about another post
    // log in again before they build the window.
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        logIn(u"0003"_s, u"李娜"_s, u"0102"_s, u"GW003"_s);
    }

    void showingAndAgreeing()
    {
        const QLocale before;
        // A US locale would write dates in another order, so the date checks below fail if the
        // window formats by locale. The guard puts the old default back even when a failed
        // comparison leaves the test early.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        contracts::Frm合同会签 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        // The comparison is retried, as the entries need not be there the moment the window is
        // exposed.
        QTRY_COMPARE(treeTexts(tree), (QStringList{u"0104 工程部(共1份)"_s, u"HT2024-001 阳光花园电梯改造工程合同"_s,
                                                   u"0106 翠湖苑管理处(共1份)"_s, u"HT2024-002 翠湖苑保洁服务合同"_s}));
        // Nothing shown: the decision buttons do nothing.
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        // The count covers the whole table, so it also shows that the demo data starts with no
        // answered row.
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 合同流转信息表 WHERE 日期 IS NOT NULL"_s), QStringList{u"0"_s});

        clickEntry(tree, entry(tree, u"HT2024-001"_s));
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"HT2024-001"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(4)"_s)->text(), u"80000.00"_s);
        // Both end days count: from 2026/11/1 to 2027/4/30 is 30 + 31 + 31 + 28 + 31 + 30 = 181.
        QCOMPARE(child<QLabel>(w, u"Label1(17)"_s)->text(), u"共 181 天"_s);
        // The dates as text in the default form, whatever the locale.
        QCOMPARE(child<QLineEdit>(w, u"Text1(5)"_s)->text(), u"2026/11/1"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(6)"_s)->text(), u"2027/4/30"_s);
        QVERIFY(!child<QLabel>(w, u"Label1(16)"_s)->isHidden());
        QCOMPARE(child<QPushButton>(w, u"Command7"_s)->text(), u"付款计划"_s);
        auto* attachments = child<QListWidget>(w, u"Picture7"_s);
        QCOMPARE(attachments->count(), 2);
        QVERIFY(!attachments->item(0)->icon().isNull());           // the picture, from its bytes
        QCOMPARE(attachments->item(1)->text(), u"施工方案.pdf"_s);  // the file, by name
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The heading is row 0 and is counted, so two rows mean one approval line, at row 1.
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 1), u"财务部 经理"_s);
        QCOMPARE(grid->textMatrix(1, 2), u"李娜"_s);

        // Opening the file writes it into the contract's own scratch folder.
        const QPoint file = attachments->visualItemRect(attachments->item(1)).center();
        QTest::mouseClick(attachments->viewport(), Qt::LeftButton, {}, file);
        QTest::mouseDClick(attachments->viewport(), Qt::LeftButton, {}, file);
        // One opened file after a click and a double click together: the plain click must not have
        // opened anything.
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QVERIFY(fixture_.shell().opened.first().endsWith(u"/施工方案.pdf"_s));

        // The number box is not what is answered: the chosen entry is.
        child<QLineEdit>(w, u"Text1(1)"_s)->setText(u"HT2024-002"_s);
        child<QPlainTextEdit>(w, u"Text1(10)"_s)->setPlainText(u"同意签订"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        // A successful answer shows no message, so any text here is an error the window reported.
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // The opinion lands in step 1, and step 2 is already open for GW002. Its opinion is still
        // null; COALESCE keeps that from turning the whole joined line into null.
        QCOMPARE(fixture_.directly(u"SELECT 合同编号 || '|' || 环节序号 || '|' || 岗位编号 || '|' || COALESCE(意见, '')"
                                   " FROM 合同流转信息表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001' ORDER BY 环节序号"_s),
                 (QStringList{u"HT2024-001|1|GW003|同意签订"_s, u"HT2024-001|2|GW002|"_s}));
        // The answered contract leaves the tree together with its department, which has no other
        // contract waiting, and the sheet is emptied.
        QCOMPARE(treeTexts(tree), (QStringList{u"0106 翠湖苑管理处(共1份)"_s, u"HT2024-002 翠湖苑保洁服务合同"_s}));
        QVERIFY(child<QLineEdit>(w, u"Text1(1)"_s)->text().isEmpty());
    }

    // The entry a gesture shows is the one answered; a file opens on Enter
    // or a double click, a plain click only picks it.
    void gesturesShowAndOpen_data()
    {
        // A gesture is a list of steps parted by a comma and a blank and carried out in order. An
        // empty "shown" means that no contract is on the sheet afterwards.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("opened");
        QTest::newRow("click an entry") << u"click"_s << u"HT2024-001"_s << 0;
        QTest::newRow("keys to the other entry") << u"click, down"_s << u"HT2024-002"_s << 0;
        QTest::newRow("click the department") << u"department"_s << QString() << 0;
        QTest::newRow("click a file") << u"click, file click"_s << u"HT2024-001"_s << 0;
        QTest::newRow("double click a file") << u"click, file double"_s << u"HT2024-001"_s << 1;
        QTest::newRow("Enter on a file") << u"click, file enter"_s << u"HT2024-001"_s << 1;
    }
    void gesturesShowAndOpen()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, shown);
        QFETCH(int, opened);
        contracts::Frm合同会签 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        // HT2024-002 is the last entry of the tree, so once it is there the keys have somewhere to
        // go.
        QTRY_VERIFY(entry(tree, u"HT2024-002"_s));
        auto* files = child<QListWidget>(w, u"Picture7"_s);
        for (const QString& step : gesture.split(u", "_s)) {
            if (step == u"click"_s) {
                testing::drive::clickNode(tree, entry(tree, u"HT2024-001"_s));
            } else if (step == u"down"_s) {
                // Down twice: past the second department onto its contract.
                testing::drive::key(tree, Qt::Key_Down);
                testing::drive::key(tree, Qt::Key_Down);
            } else if (step == u"department"_s) {
                testing::drive::clickNode(tree, tree->topLevelItem(0));
            } else {
                QCOMPARE(files->count(), 2);
                // Row 1 is the file; row 0 is the picture. The "file enter" step clicks once to
                // pick the row and then sends Return, so the one opening it expects is due to the
                // key.
                testing::drive::clickRow(files, 1, step.endsWith(u"double"_s));
                if (step.endsWith(u"enter"_s))
                    testing::drive::key(files, Qt::Key_Return);
            }
        }
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), shown);
        QCOMPARE(fixture_.shell().opened.size(), opened);
        child<QPlainTextEdit>(w, u"Text1(10)"_s)->setPlainText(u"同意"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        // Agreeing after the gesture reveals which contract the window took as chosen. With only a
        // department clicked, nothing may be answered, and the list is empty.
        QCOMPARE(fixture_.directly(u"SELECT DISTINCT 合同编号 COLLATE BINARY FROM 合同流转信息表 WHERE 日期 IS NOT NULL"_s),
                 shown.isEmpty() ? QStringList() : QStringList{shown});
    }

    // The two plan buttons open the plans of the shown contract, modally.
    void thePlanButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("payment plan") << u"Command7"_s << u"frm合同收付款计划设置"_s << u"合同付款计划设置"_s;
        QTest::newRow("performance plan") << u"Command16"_s << u"frm合同履行计划"_s << u"合同履行控制节点计划"_s;
    }
    // The plan window names the contract in a different control depending on the button, so the
    // callback looks for both and appends what it finds to the title. The payment plan, for
    // example, has to give "合同付款计划设置 HT2024-001", possibly with more text after it.
    void thePlanButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        contracts::Frm合同会签 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        QTRY_VERIFY(entry(tree, u"HT2024-001"_s));
        clickEntry(tree, entry(tree, u"HT2024-001"_s));
        QString seen;
        // The timer has to be set before the click: the modal window keeps the click from
        // returning, and the callback runs inside that window's own event loop.
        QTimer::singleShot(300, this, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == window && top->isVisible()) {
                    seen = top->windowTitle();
                    if (auto* number = top->findChild<QLineEdit*>(u"Text4(0)"_s))
                        seen += u' ' + number->text();
                    if (auto* label = top->findChild<QLabel*>(u"Label1"_s))
                        seen += u' ' + label->text();
                    // Closing the plan is what lets the mouse click below return.
                    top->close();
                }
        });
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
        QVERIFY(seen.startsWith(caption + u" HT2024-001"_s));
    }

    // 合同会签 in the main window, the elevator contract chosen and its
    // payment plan opened by Space on 付款计划: 新增计划, an amount typed and
    // 计划确定 append a row, current and highlighted; 计划删除 by Space asks
    // about that row and, at 是, takes it out, the listed rows kept and
    // nothing stored changed.
    void thePlanDeletesTheRowJustAdded()
    {
        catalog::registerWindows(fixture_.session());
        shell::MDIForm1 main(fixture_.session());
        // An empty callback keeps the end of the main window from having any effect on the test
        // process through this hook.
        main.onEndProgram = [] {};
        QVERIFY(testing::drive::showAt(main, 1024, 700));
        testing::drive::makeActive(&main);
        platform::ChildWindow* w = main.openWindow(u"合同会签"_s);
        QVERIFY(w);
        auto* tree = child<QTreeWidget>(*w, u"TreeView1"_s);
        QTRY_VERIFY(entry(tree, u"HT2024-001"_s));
        clickEntry(tree, entry(tree, u"HT2024-001"_s));
        const QString stored = u"SELECT COUNT(*) FROM 合同付款计划表 WHERE 合同编号 COLLATE BINARY = 'HT2024-001'"_s;
        // Taken before the plan is opened, to be compared with the count after the row has been
        // added and deleted.
        const QStringList before = fixture_.directly(stored);
        // The callback only collects values, and they are compared after the plan has closed. A
        // failing QCOMPARE inside the callback would leave just the lambda, the modal window would
        // stay up and the key press that opened it would not return.
        QStringList appended;
        QString date;   // the appended row's, today's by the server
        QStringList left;
        QTimer::singleShot(300, this, [&] {
            QWidget* plan = QApplication::activeModalWidget();
            // Another modal window in this place is closed, so that the key press below can
            // return; the empty lists then fail the comparisons.
            if (!plan || plan->objectName() != u"frm合同收付款计划设置"_s) {
                if (plan)
                    plan->close();
                return;
            }
            // Focus goes to the button first, so the press takes the keyboard's way and the focus
            // moves as it would for a user.
            const auto press = [plan](const QString& name) {
                auto* button = child<QPushButton>(*plan, name);
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
            };
            auto* grid = child<platform::FlexGrid>(*plan, u"MSFlexGrid1"_s);
            press(u"Command2"_s);   // 新增计划
            auto* amount = child<QLineEdit>(*plan, u"Text1"_s);
            amount->setFocus();
            QTest::keyClicks(amount, u"500"_s);
            press(u"Command1"_s);   // 计划确定
            // Notes the amount, the current row and the last row. The three demo rows fill 1 to 3,
            // so the new one is expected as "500", "4", "4", meaning that it is both last and
            // current.
            appended << grid->textMatrix(grid->row(), 3) << QString::number(grid->row())
                     << QString::number(grid->rows() - 1);
            // Read now, because the row is gone once the deletion is confirmed, and the question
            // has to quote this date.
            date = grid->textMatrix(grid->row(), 2);
            // Earlier messages are dropped so that the later check sees the deletion question
            // alone. The answer is set before the press, since the question comes up while the
            // press is still running.
            fixture_.messages().clear();
            fixture_.messages().answers = {platform::Answer::Yes};
            press(u"Command3"_s);   // 计划删除
            // Starts at 1 to leave out the heading.
            for (int r = 1; r < grid->rows(); ++r)
                left << grid->textMatrix(r, 3);
            plan->close();
        });
        auto* open = child<QPushButton>(*w, u"Command7"_s);
        open->setFocus();
        QTest::keyClick(open, Qt::Key_Space);   // back once the plan has closed
        QCOMPARE(appended, (QStringList{u"500"_s, u"4"_s, u"4"_s}));
        QVERIFY(!date.isEmpty());
        QCOMPARE(fixture_.messages().texts(), QStringList{u"确定要删除"_s + date + u"的收/付款计划吗？"_s});
        // The three original amounts remain and add up to the contract's 80000; the 500 is gone.
        QCOMPARE(left, (QStringList{u"24000"_s, u"40000"_s, u"16000"_s}));
        QCOMPARE(fixture_.directly(stored), before);
        // The child windows are closed while the main window still exists; it is destroyed when
        // the test returns.
        fixture_.session().windows().closeAll();
    }

    // "他人审批情况" shows the approval list on a panel along the bottom of
    // the sheet, tall enough for its lines and its "关闭" button; "关闭"
    // hides it again.
    void theApprovalPanel_data()
    {
        // The two sizes check that the panel fits both a small window and one with room to spare.
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(795, 560);
        QTest::newRow("large") << QSize(1300, 850);
    }
    void theApprovalPanel()
    {
        QFETCH(QSize, size);
        contracts::Frm合同会签 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, size.width(), size.height()));
        w.activateWindow();
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        QTRY_VERIFY(entry(tree, u"HT2024-001"_s));
        clickEntry(tree, entry(tree, u"HT2024-001"_s));
        auto* panel = child<QWidget>(w, u"Picture10"_s);
        auto* sheet = child<QWidget>(w, u"Picture2"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The panel starts hidden, so its appearance below is due to the button.
        QVERIFY(!panel->isVisible());
        QTest::mouseClick(child<QPushButton>(w, u"Command9"_s), Qt::LeftButton);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(sheet->rect().contains(panel->geometry()));
        // Room for the heading and at least four lines.
        const int line = grid->visualRect(grid->gridModel()->index(0, 1)).height();
        // Five lines are the heading plus four. With a line of 20 px, for instance, the viewport
        // has to be at least 100 px high.
        QVERIFY2(grid->viewport()->height() >= 5 * line,
                 qPrintable(u"the list is %1 px high, a line %2"_s.arg(grid->viewport()->height()).arg(line)));
        // Starts at 0 so that the heading is checked as well: each row has to lie wholly in the
        // viewport without scrolling.
        for (int r = 0; r < grid->rows(); ++r)
            QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->gridModel()->index(r, 1))));
        auto* close = child<QPushButton>(w, u"Command27"_s);
        // The button's position is mapped to the panel because it may sit in a nested widget,
        // where its own geometry would have another origin.
        QVERIFY(panel->rect().contains(QRect(close->mapTo(panel, QPoint(0, 0)), close->size())));
        // Nothing lies over it.
        const QPoint middle = grid->viewport()->mapTo(&w, grid->viewport()->rect().center());
        // childAt returns the topmost visible widget at the point, so anything stacked over the
        // list would be found in place of its viewport.
        QCOMPARE(w.childAt(middle), grid->viewport());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
    }

    // 陈静 (工程部经理, 部门负责人) opens the window from the menu: the
    // single-level contract waits at her post.
    void theMenuItemOpensIt()
    {
        catalog::registerWindows(fixture_.session());
        // The login comes before the main window is built, so the menu is checked as set up for
        // this user.
        logIn(u"0005"_s, u"陈静"_s, u"0104"_s, u"GW005"_s);
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QVERIFY(main.menuControl(u"合同会签"_s)->isEnabled());
        platform::ChildWindow* w = main.openWindow(u"合同会签"_s);
        QVERIFY(w);
        QCOMPARE(w->objectName(), u"Frm合同会签"_s);
        QCOMPARE(main.openWindow(u"合同会签"_s), w);   // the single instance
        auto* tree = child<QTreeWidget>(*w, u"TreeView1"_s);
        // HT2024-002 waits here and at GW003 at the same time, whereas HT2024-001 is still at
        // GW003's step and is not listed.
        QTRY_COMPARE(treeTexts(tree), (QStringList{u"0106 翠湖苑管理处(共1份)"_s, u"HT2024-002 翠湖苑保洁服务合同"_s}));
        fixture_.session().windows().closeAll();
    }

    // Opened from the menu of a 1024 × 700 main window, at the size the
    // window then has, the chosen contract's boxes show their whole texts
    // and the qualified-supplier note is not cut.
    void theSheetReadsWholeInTheMainWindow_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("HT2024-001") << u"HT2024-001"_s;
        QTest::newRow("HT2024-002") << u"HT2024-002"_s;
    }
    void theSheetReadsWholeInTheMainWindow()
    {
        QFETCH(QString, number);
        catalog::registerWindows(fixture_.session());
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QVERIFY(testing::drive::showAt(main, 1024, 700));
        platform::ChildWindow* w = main.openWindow(u"合同会签"_s);
        QVERIFY(w);
        auto* tree = child<QTreeWidget>(*w, u"TreeView1"_s);
        QTRY_VERIFY(entry(tree, number));
        clickEntry(tree, entry(tree, number));
        QTest::qWait(50);   // layouts settle
        QCOMPARE(child<QLineEdit>(*w, u"Text1(1)"_s)->text(), number);
        QVERIFY(!child<QLineEdit>(*w, u"Text1(2)"_s)->text().isEmpty());
        // Number 10 is left out because it is the multi-line opinion box, not a line edit, and
        // child would end the run on it.
        for (int i : {0, 1, 2, 3, 4, 5, 6, 8, 9}) {
            auto* box = child<QLineEdit>(*w, u"Text1(%1)"_s.arg(i));
            QStyleOptionFrame option;
            option.initFrom(box);
            // initFrom fills in only the general widget state. Without the frame width the
            // contents rectangle would come out too wide, and a cut text could pass.
            option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
            // The space left for text is the contents rectangle less the text margins and 4 px, 2
            // on either side. A contents width of 120 with no text margins leaves 116, so a text
            // of 117 px counts as cut.
            const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width()
                - box->textMargins().left() - box->textMargins().right() - 4;   // the box's own margins
            QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) <= room,
                     qPrintable(u"%1 cuts \"%2\" (%3 px of text in %4)"_s.arg(box->objectName(), box->text())
                                    .arg(box->fontMetrics().horizontalAdvance(box->text())).arg(room)));
        }
        auto* note = child<QLabel>(*w, u"Label1(16)"_s);
        QVERIFY(note->isVisible());
        // A label narrower than its size hint cuts its text.
        QVERIFY(note->width() >= note->sizeHint().width());

        // Every title of the tree reads whole without hovering: its column is
        // as wide as the widest title, and the tree shows it whole or scrolls
        // sideways to it.
        const QAbstractItemView* view = tree;
        // The hint is asked for through the base class because sizeHintForColumn is public in
        // QAbstractItemView but protected in QTreeView.
        QVERIFY2(tree->columnWidth(0) >= view->sizeHintForColumn(0),
                 qPrintable(u"the titles need %1 px in a column of %2"_s.arg(view->sizeHintForColumn(0))
                                .arg(tree->columnWidth(0))));
        QVERIFY(tree->columnWidth(0) <= tree->viewport()->width() || tree->horizontalScrollBar()->maximum() > 0);
        // Every control is inside the window.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // Left out are unnamed widgets, Qt's internal ones such as the viewports of scroll
            // areas, and whatever is hidden within this window, like the approval panel before its
            // button is pressed.
            if (c->objectName().isEmpty() || c->objectName().startsWith(u"qt_"_s) || !c->isVisibleTo(w))
                continue;
            // Controls sit in nested containers, so each position is mapped to the window before
            // it is compared with the window's rectangle.
            const QRect place(c->mapTo(w, QPoint(0, 0)), c->size());
            QVERIFY2(w->rect().contains(place),
                     qPrintable(u"%1 at %2,%3 %4x%5 outside the window's %6x%7"_s.arg(c->objectName())
                                    .arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                                    .arg(w->width()).arg(w->height())));
        }
        fixture_.session().windows().closeAll();
    }

    // First an opinion is saved and the contract stays open; then the row is answered behind the
    // window's back. The next press has to give a single message, empty the tree and leave the
    // stored answer as it is.
    void savingAnOpinionAndAStaleScreen()
    {
        logIn(u"0005"_s, u"陈静"_s, u"0104"_s, u"GW005"_s);
        contracts::Frm合同会签 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
        QTRY_VERIFY(entry(tree, u"HT2024-002"_s));
        tree->setFocus();
        // Puts the current entry on the department, so that one Down lands on its contract.
        tree->setCurrentItem(tree->topLevelItem(0));
        QTest::keyClick(tree, Qt::Key_Down);   // a selection made with the keys is a selection
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"HT2024-002"_s);
        auto* opinion = child<QPlainTextEdit>(w, u"Text1(10)"_s);
        QCOMPARE(opinion->toPlainText(), u"请补充保洁人员名单"_s);   // the opinion saved before
        opinion->setPlainText(u"名单已补充"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"意见保存操作完成！"_s});
        QCOMPARE(fixture_.directly(u"SELECT 意见 FROM 合同流转信息表 WHERE 岗位编号 COLLATE BINARY = 'GW005'"_s),
                 QStringList{u"名单已补充"_s});

        // Someone else at the post answers meanwhile.
        fixture_.db().exec(u"UPDATE 合同流转信息表 SET 日期 = '2026-12-13 08:00:00', 同意 = 1 WHERE 岗位编号 = 'GW005'"_s);
        // Drops the message about the saved opinion, so the count below covers the next press
        // alone.
        fixture_.messages().clear();
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().size(), 1);
        QVERIFY(fixture_.messages().texts().first().startsWith(u"此合同已不在您的岗位等待会签"_s));
        QCOMPARE(tree->topLevelItemCount(), 0);
        // Still 1, the answer written directly into the table above: the late press has not
        // replaced it.
        QCOMPARE(fixture_.directly(u"SELECT 同意 FROM 合同流转信息表 WHERE 岗位编号 COLLATE BINARY = 'GW005'"_s),
                 QStringList{u"1"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestCountersignWindow)
#include "test_CountersignWindow.moc"
