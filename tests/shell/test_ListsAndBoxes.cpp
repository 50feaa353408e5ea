// Lists, figure boxes and the decision buttons answer the keys as a
// desktop's do, in the windows as the demo users open them from the menu
// (and in the login dialog): the first Down in a list or tree that opens with
// nothing chosen takes its first entry, and nowhere else does an arrow act
// otherwise than before; a figure box pastes by Ctrl+V as by Shift+Insert and
// selects by Ctrl+A, refusing a typed letter as ever; a decision with nothing
// left to decide on is greyed.

#include "WindowCatalog.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "shell/frmLogin.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

using namespace Qt::StringLiterals;
using namespace testing::drive;

namespace {

// The demo users the windows open for.
struct DemoUser {
    QString code;
    QString name;
    QString post;
    QString department;
};

const DemoUser 李娜{u"0003"_s, u"李娜"_s, u"GW003"_s, u"0102"_s};
const DemoUser 周杰{u"0009"_s, u"周杰"_s, u"GW012"_s, u"0105"_s};

// The text of the entry at `index`, or "none".
QString entryText(const QModelIndex& index)
{
    return index.isValid() ? index.data().toString() : u"none"_s;
}

} // namespace

class TestListsAndBoxes : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    std::unique_ptr<shell::frmLogin> login_;

    void signIn(const DemoUser& u)
    {
        testing::drive::signIn(fixture_.session(), u.code, u.name, u.post, u.department);
    }

    // The user Tabs on from where the keys are until they are in `view`
    // (Tab leaving it first when they are there already).
    static void keysInto(QAbstractItemView* view)
    {
        if (QApplication::focusWidget() == view)
            keyAtFocus(Qt::Key_Tab);
        for (int presses = 0; presses < 60 && QApplication::focusWidget() != view; ++presses)
            keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
    }

    // 减免签报 with a one-off waiver started as the user starts one (新签报,
    // the first estate, a household), its 实收金额 clicked into.
    static QLineEdit* waiverPaidBox(platform::ChildWindow& w)
    {
        click(w, u"Command8"_s);
        auto* estates = child<QComboBox>(w, u"Combo1"_s);
        QTest::mouseClick(estates, Qt::LeftButton);
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
            return nullptr;
        keyAtFocus(Qt::Key_Return);
        auto* households = child<QTreeWidget>(w, u"TreeView1"_s);
        QTreeWidgetItem* household = nullptr;
        for (QTreeWidgetItemIterator it(households); *it && !household; ++it)
            if ((*it)->childCount() == 0)
                household = *it;
        if (!household)
            return nullptr;
        clickNode(households, household);
        auto* paid = child<QLineEdit>(w, u"Text11"_s);
        if (!paid->isVisible() || !paid->isEnabled())
            return nullptr;
        QTest::mouseClick(paid, Qt::LeftButton, {}, QPoint(4, paid->height() / 2));
        return paid->hasFocus() ? paid : nullptr;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    }
    void cleanup()
    {
        if (login_ && login_->mainWindow())
            delete login_->mainWindow();
        login_.reset();
        fixture_.session().windows().closeAll();
        fixture_.messages().clear();
    }

    // A list or tree that opens with nothing chosen: the first Down takes
    // its first entry, and the window shows it. 预算计划审批's plans (the
    // first plan shown, and 同意 then answers it), 工资单审批's one sheet
    // and the login's posts (Enter then logs 王芳 in at her first post).
    void theFirstDownTakesTheFirstEntry_data()
    {
        QTest::addColumn<QString>("window");     // the menu item, or the login
        QTest::addColumn<QSize>("size");         // of the main window
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("first");      // the first entry
        QTest::addColumn<QString>("shownBy");    // the caption that shows the entry chosen
        QTest::addColumn<QString>("shows");      // how that caption starts
        QTest::addColumn<QString>("then");       // what the user does next
        QTest::addColumn<QString>("answered");   // what that did

        const QString login = u"登录"_s;
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
            const QString at = u" %1×%2"_s.arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(u"预算计划审批's plans"_s + at))
                << u"预算计划审批"_s << size << u"List1"_s << u"YS-0105-01(审核中)"_s << u"Label1(1)"_s
                << u"YS-0105-01 "_s << u"同意"_s << u"YS-0105-01"_s;
            QTest::newRow(qPrintable(u"工资单审批's sheets"_s + at))
                << u"工资单审批"_s << size << u"TreeView1"_s << u"月度工资 GZ2026-12 (发放日期：15日)"_s
                << u"Label1(0)"_s << u"工资单：月度工资 GZ2026-12"_s << u"同意"_s << u"GZ2026-12"_s;
        }
        QTest::newRow("the login's posts") << login << QSize() << u"List1"_s << u"总经理办公室 主任(主要)"_s
                                           << QString() << QString() << u"Enter"_s << u"0101 GW002"_s;
    }
    void theFirstDownTakesTheFirstEntry()
    {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QFETCH(QString, view);
        QFETCH(QString, first);
        QFETCH(QString, shownBy);
        QFETCH(QString, shows);
        QFETCH(QString, then);
        QFETCH(QString, answered);

        if (window == u"登录"_s) {
            // 王芳 holds two posts: the login asks which.
            fixture_.session().db().close();   // reached through the settings, as at every login
            login_ = std::make_unique<shell::frmLogin>(fixture_.session(), QString());
            login_->onEndProgram = [] {};
            QVERIFY(login_->Form_Load());
            login_->show();
            makeActive(login_.get());
            child<QLineEdit>(*login_, u"TxtUser"_s)->setFocus();
            typeAtFocus(u"0002"_s);
            keyAtFocus(Qt::Key_Return);
            typeAtFocus(u"123"_s);
            keyAtFocus(Qt::Key_Return);
            keyAtFocus(Qt::Key_Return);   // 确定
            auto* posts = child<QListWidget>(*login_, view);
            QTRY_VERIFY(posts->isVisible());
            keysInto(posts);
            keyAtFocus(Qt::Key_Down);
            QCOMPARE(entryText(posts->currentIndex()), first);
            QVERIFY(posts->selectionModel()->isSelected(posts->currentIndex()));
            keyAtFocus(Qt::Key_Return);
            QVERIFY(login_->mainWindow());
            const shell::CurrentUser& user = fixture_.session().user;
            QCOMPARE(user.CurrentDeptCode + u' ' + user.CurrentPostCode, answered);
            return;
        }

        signIn(李娜);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(window, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        auto* list = child<QAbstractItemView>(*w, view);
        QTRY_VERIFY(list->model()->rowCount() > 0);
        QVERIFY(!list->selectionModel()->hasSelection());
        keysInto(list);
        keyAtFocus(Qt::Key_Down);
        QCOMPARE(entryText(list->currentIndex()), first);
        QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
        QVERIFY2(child<QLabel>(*w, shownBy)->text().startsWith(shows), qPrintable(child<QLabel>(*w, shownBy)->text()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));

        // 同意 answers the entry shown.
        QVERIFY(then == u"同意"_s);
        auto* opinion = child<QPlainTextEdit>(*w, u"Text1"_s);
        QTest::mouseClick(opinion->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        typeAtFocus(u"ok"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        click(*w, u"Command1"_s);
        const QString sql = window == u"预算计划审批"_s
            ? u"SELECT 计划编码 FROM 预算计划审批 WHERE 审批记录 = 'ok'"_s
            : u"SELECT 工资单编号 FROM 工资单审批 WHERE 审批意见 = 'ok'"_s;
        QCOMPARE(fixture_.db().scalar(sql).toString(), answered);
    }

    // Where an arrow already had its way it keeps it: in a list whose entry
    // the user chose (Down goes on to the next), in a grid (Down goes to the
    // next row) and in a menu (Down goes to its first item).
    void otherArrowsGoAsBefore_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
            const QString at = u" %1×%2"_s.arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(u"预算计划审批's plans, the first clicked"_s + at)) << u"chosen"_s << size;
            QTest::newRow(qPrintable(u"预算计划审批's plan grid"_s + at)) << u"grid"_s << size;
            QTest::newRow(qPrintable(u"the main window's first menu"_s + at)) << u"menu"_s << size;
        }
    }
    void otherArrowsGoAsBefore()
    {
        QFETCH(QString, where);
        QFETCH(QSize, size);
        signIn(李娜);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"预算计划审批"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        auto* plans = child<QListWidget>(*w, u"List1"_s);
        QTRY_COMPARE(plans->count(), 2);

        if (where == u"chosen"_s) {
            clickRow(plans, 0);
            keyAtFocus(Qt::Key_Down);
            QCOMPARE(plans->currentRow(), 1);
            QVERIFY(child<QLabel>(*w, u"Label1(1)"_s)->text().startsWith(u"YS-0104-02 "_s));
        } else if (where == u"grid"_s) {
            clickRow(plans, 0);
            auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
            QVERIFY(grid->rows() > 3);
            clickCell(grid, 1, 1);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            QCOMPARE(grid->currentIndex().row(), 1);
            keyAtFocus(Qt::Key_Down);
            QCOMPARE(grid->currentIndex().row(), 2);
        } else {
            QMenuBar* bar = in.main().menuBar();
            QAction* title = nullptr;
            for (QAction* a : bar->actions())
                if (a->menu() && a->isVisible() && a->isEnabled()) {
                    title = a;
                    break;
                }
            QVERIFY(title);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            QMenu* menu = title->menu();
            QTRY_VERIFY(menu->isVisible());
            QAction* firstItem = nullptr;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isVisible() && a->isEnabled()) {
                    firstItem = a;
                    break;
                }
            QVERIFY(firstItem);
            QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(menu->activeAction(), firstItem);
            QTest::keyClick(menu, Qt::Key_Escape);
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    // 减免签报's 实收金额, a box with the figure filter: Ctrl+V pastes as
    // Shift+Insert does, a figure going in and anything else refused by its
    // text with the window's message; Ctrl+A selects the whole text; a letter
    // typed is refused with that message, as ever.
    void theFigureBoxTakesTheEditingKeys_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");        // the box's text afterwards
        QTest::addColumn<QString>("selected");    // its selected text
        QTest::addColumn<QStringList>("messages");
        const QStringList refused{u"只能输入数字和小数点"_s};
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
            const QString at = u" %1×%2"_s.arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(u"Ctrl+V of 50"_s + at)) << size << u"Ctrl+V"_s << u"1250"_s << QString()
                                                             << QStringList();
            QTest::newRow(qPrintable(u"Shift+Insert of 50"_s + at))
                << size << u"Shift+Insert"_s << u"1250"_s << QString() << QStringList();
            QTest::newRow(qPrintable(u"Ctrl+A"_s + at)) << size << u"Ctrl+A"_s << u"12"_s << u"12"_s
                                                       << QStringList();
            QTest::newRow(qPrintable(u"Ctrl+A, then Ctrl+V of 50"_s + at))
                << size << u"Ctrl+A Ctrl+V"_s << u"50"_s << QString() << QStringList();
            QTest::newRow(qPrintable(u"Ctrl+V of 5a"_s + at)) << size << u"Ctrl+V 5a"_s << u"12"_s << QString()
                                                             << refused;
            QTest::newRow(qPrintable(u"a letter"_s + at)) << size << u"a"_s << u"12"_s << QString() << refused;
        }
    }
    void theFigureBoxTakesTheEditingKeys()
    {
        QFETCH(QSize, size);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QStringList, messages);
        signIn(周杰);
        fixture_.session().user.CurrentDeptCategoryCode = u"03"_s;
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"减免签报"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        QLineEdit* paid = waiverPaidBox(*in.window());
        QVERIFY(paid);
        keyAtFocus(Qt::Key_End);
        while (!paid->text().isEmpty()) {
            const qsizetype before = paid->text().size();
            keyAtFocus(Qt::Key_Backspace);
            QVERIFY(paid->text().size() < before);
        }
        typeAtFocus(u"12"_s);
        QCOMPARE(paid->text(), u"12"_s);
        fixture_.messages().clear();
        // What is pasted: "50", or the text after the paste key.
        QStringList pressed = keys.split(u' ');
        QGuiApplication::clipboard()->setText(pressed.size() == 2 && pressed[1] == u"5a"_s ? pressed.takeLast()
                                                                                           : u"50"_s);
        for (const QString& k : std::as_const(pressed)) {
            if (k == u"Ctrl+V"_s)
                keyAtFocus(Qt::Key_V, Qt::ControlModifier);
            else if (k == u"Shift+Insert"_s)
                keyAtFocus(Qt::Key_Insert, Qt::ShiftModifier);
            else if (k == u"Ctrl+A"_s)
                keyAtFocus(Qt::Key_A, Qt::ControlModifier);
            else
                typeAtFocus(k);
        }
        QCOMPARE(paid->text(), text);
        QCOMPARE(paid->selectedText(), selected);
        QCOMPARE(fixture_.messages().texts(), messages);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(paid));
    }

    // 工资单审批, the sheet answered by 同意 or 不同意: the sheet and its
    // approvals are emptied and nothing is left to decide on, so 同意 and
    // 不同意 are greyed (Tab no longer stops there); the caption still names
    // the sheet just answered.
    void aDecisionWithNothingShownIsGreyed_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("answer");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)})
            for (const QString& answer : {u"Command1"_s, u"Command2"_s})
                QTest::newRow(qPrintable(u"%1 %2×%3"_s.arg(answer == u"Command1"_s ? u"同意"_s : u"不同意"_s)
                                             .arg(size.width())
                                             .arg(size.height())))
                    << size << answer;
    }
    void aDecisionWithNothingShownIsGreyed()
    {
        QFETCH(QSize, size);
        QFETCH(QString, answer);
        signIn(李娜);
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"工资单审批"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        platform::ChildWindow* w = in.window();
        auto* sheets = child<QTreeWidget>(*w, u"TreeView1"_s);
        QCOMPARE(sheets->topLevelItemCount(), 1);
        clickNode(sheets, sheets->topLevelItem(0));
        auto* agree = child<QPushButton>(*w, u"Command1"_s);
        auto* disagree = child<QPushButton>(*w, u"Command2"_s);
        QVERIFY(agree->isEnabled() && disagree->isEnabled());
        auto* opinion = child<QPlainTextEdit>(*w, u"Text1"_s);
        QTest::mouseClick(opinion->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        typeAtFocus(u"checked"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        click(*w, answer);
        QCOMPARE(fixture_.db().scalar(u"SELECT COUNT(*) FROM 工资单审批 WHERE 审批意见 = 'checked'"_s).toInt(), 1);

        QCOMPARE(sheets->topLevelItemCount(), 0);
        QCOMPARE(child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s)->rows(), 1);
        QCOMPARE(child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s)->rows(), 1);
        QVERIFY(!agree->isEnabled());
        QVERIFY(!disagree->isEnabled());
        QCOMPARE(child<QLabel>(*w, u"Label1(0)"_s)->text(), u"工资单：月度工资 GZ2026-12 (发放日期：15日)"_s);
        // The keys are on a control the user can act in, never on a greyed one.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && focus != agree && focus != disagree && focus->isEnabled());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestListsAndBoxes)
#include "test_ListsAndBoxes.moc"
