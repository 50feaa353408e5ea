#pragma once

// Every window the menu opens, opened by a demo user granted it in the main
// window at its own default size and at a smaller one, can be read as it
// stands: no control the user sees is squeezed to nothing or lies outside its
// window, every one of them can be brought into view (the area and a
// window's scrolled pages scroll to it), and no cell of a column sized to its
// texts (nor any caption) is cut short; the same holds after the clicks that
// fill a window's panels, and at the default size the controls a window
// places by its size stand in view without scrolling. Under the client's
// own application object, Tab walks through every one-line, date, time and
// spin box the window shows, into each and out of each. At a window's
// design size, and in the main window of the default size whether the
// window stands maximised there or not, no grid scrolls sideways unless its
// design does (a wide text column gives way instead), and a window
// the area shows maximised takes the area without the area scrolling
// sideways to it unless it is listed (widerThanTheArea). The window
// classes no registry names, and the registered windows an opener shows as
// windows of their own over itself (modally or not), are listed in
// UnregisteredWindows.h with each opener that makes and shows them, with its
// hand-over (a window an opener shows and waits for, opened through the
// opener's own steps), and are read the same way at both sizes, as the user
// meets them; each that stands as a window of its own stands within the main
// window (which stands for the screen), at its design size where that fits.
// What is measured is in WindowMeasures.h and GridMeasures.h. Every key a
// user presses is walked apart, in test_EveryKey.

#include "platform/focus/ChildWindow.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/db/Db.h"
#include "platform/core/Money.h"
#include "platform/grid/FlexGrid.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "shell/MainMenu.h"
#include "WindowCatalog.h"
#include "claims/approval/ClaimApprovalService.h"
#include "evaluation/SheetFixture.h"
#include "platform/controls/ActionLabel.h"
#include "platform/controls/UiHelpers.h"
#include "shell/GridMeasures.h"
#include "shell/UnregisteredWindows.h"
#include "shell/WindowMeasures.h"
#include "support/Controls.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QStyleOption>
#include <QRegularExpression>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <QTableView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::bringIntoView;
using testing::drive::isNamedControl;
using testing::drive::isOneLineBox;
using testing::drive::scrollToShow;
using testing::drive::seenPart;

// The sizes the main window is tried at: its own default, and a smaller
// screen's.
const QSize defaultMain(1024, 700);
const QSize smallerMain(800, 560);

inline QString sizeName(QSize s)
{
    return u"%1×%2"_s.arg(s.width()).arg(s.height());
}

// The date or time boxes a window shows, enabled and taking typing, whose
// first part is `first` (a year for a date box, an hour for a time box).
inline QList<QDateTimeEdit*> typingBoxesStartingWith(QWidget* w, QDateTimeEdit::Section first)
{
    QList<QDateTimeEdit*> boxes;
    for (QDateTimeEdit* box : w->findChildren<QDateTimeEdit*>())
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && box->sectionCount() >= 2
            && box->sectionAt(0) == first)
            boxes << box;
    return boxes;
}

// The main window of a demo user, and how a window it opens is opened and read.
class EveryWindowFixture : public QObject {
protected:
    testing::TestDb fixture_;

    shell::Session& session() { return fixture_.session(); }

    // Every registered window, each with the menu item that opens it (empty
    // for one no item opens): the menu's in its order first, then the others
    // by name.
    QList<std::pair<QString, QString>> registeredWindows()
    {
        QSet<QString> seen;
        QList<std::pair<QString, QString>> windows;
        for (const shell::MenuItemDef& d : shell::mainMenu()) {
            if (d.opens.isEmpty() || d.hidden || !session().windows().has(d.opens) || seen.contains(d.opens))
                continue;
            seen.insert(d.opens);
            windows.append({d.name, d.opens});
        }
        QStringList others = session().windows().names();
        others.sort();
        for (const QString& name : others)
            if (!seen.contains(name))
                windows.append({QString(), name});
        return windows;
    }

    // The demo users' posts, in staff-number order.
    QList<shell::PostChoice> demoPosts()
    {
        QList<shell::PostChoice> out;
        shell::LoginService login(session().db(), session().machineSettings());
        for (const platform::Row& r :
             session().db().query(u"SELECT DISTINCT 员工代号 FROM 岗位员工new ORDER BY 员工代号"_s))
            out << login.posts(r.text(u"员工代号"_s));
        return out;
    }

    std::unique_ptr<shell::MDIForm1> main_;
    QSize design_;   // the design size of the window open() opened

    // Sheets of the demo's evaluation system waiting for 杨磊's summary, one
    // of them submitted, numbered as a run numbers them.
    void seedSummaries()
    {
        const qint64 waiting = testing::addSheet(fixture_, {.number = u"KP01-00000001"_s});
        testing::addLine(fixture_, waiting, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        const qint64 sent = testing::addSheet(fixture_, {.number = u"KP01-00000002"_s, .name = u"2026年第三季度"_s});
        testing::addLine(fixture_, sent, {.item = u"服务质量"_s, .weight = 40, .summary = true, .summaryText = u"完成"_s});
        fixture_.db().exec(u"UPDATE 考评表索引 SET 考评小结提交日期 = ? WHERE 考评表ID = ?"_s,
                           {QDateTime(QDate(2026, 12, 22), QTime(16, 5, 7)), sent});
    }

    // Rows as long as a user's, for the lists the grid checks measure:
    // documents that ended in the last few days (their end with its time)
    // under long titles, each
    // answered at every post that has a holder with an opinion of two
    // lines, a date and a time (the file cabinet's week, the desk's search in the cabinet and
    // the review status of a document opened from it); an objective data
    // item of a long name and formula; the budget plans waiting for
    // approval in amounts of millions.
    void seedLongRows()
    {
        platform::Db& db = fixture_.db();
        const QDate today = fixture_.clock().today();
        const struct {
            int daysAgo;
            QTime sent;
            QString title;
        } documents[] = {
            {1, QTime(16, 45, 30), u"关于阳光花园二期十二栋外墙防水及屋面渗漏综合维修工程费用预算调整的请示"_s},
            {2, QTime(9, 5, 12), u"关于翠湖苑地下车库照明系统节能改造及消防通道标识更新的请示"_s},
            {3, QTime(14, 20, 48), u"关于2026年度各管理处物业服务费收缴率考核及欠费追缴工作安排的请示"_s},
        };
        int serial = 901;
        for (const auto& d : documents) {
            const QDateTime sent(today.addDays(-d.daysAgo), d.sent);
            const qint64 id = db.insert(
                u"INSERT INTO XZ文件记录 (编号, 文头, 年, 月, 日, 流水号, 文件类型, 审批文件, 是否通知, 是否公告, 文件标题,"
                " 模板类型, 部门, 岗位, 是否回复, 是否作废, 是否发送, 是否结束, 拟稿人, 拟稿日期, 紧急程度, 流转类型,"
                " 允许修改, CzyDH, updatedate, 发送日期, 结束日期)"
                " VALUES (?, '工程', ?, ?, ?, ?, 'QS01', 1, 0, 0, ?, 'RTF', '0104', 'GW005', 0, 0, 1, 1, '0005', ?,"
                " '普通', '多级', 0, '0005', ?, ?, ?)"_s,
                {u"工程%1%2-%3"_s.arg(sent.date().year()).arg(sent.date().month(), 2, 10, QChar(u'0')).arg(serial),
                 sent.date().year(), sent.date().month(), sent.date().day(), serial, d.title, sent.date(), sent, sent,
                 sent.addSecs(86400 + 3723)},
                u"UniqueID"_s);
            ++serial;
            int step = 0;
            for (const platform::Row& post : db.query(
                     u"SELECT 岗位代号, 职能部门代号, 工号 FROM 岗位信息new WHERE 工号 IS NOT NULL AND 终止日期 IS NULL"
                     " ORDER BY 岗位代号"_s)) {
                ++step;
                db.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 是否查阅, 查阅人,"
                        " 回复日期, 回复内容, 是否同意, 盖章环节, 公开, 统一回复)"
                        " VALUES (?, ?, ?, ?, 0, 1, ?, 1, ?, ?, ?, 1, 0, 0, 0)"_s,
                        {id, post.text(u"职能部门代号"_s), post.text(u"岗位代号"_s), step, sent, post.text(u"工号"_s),
                         sent.addSecs(step * 1800 + 17),
                         u"同意。\r\n请工程部会同财务部核实各项费用明细，并于本月底前将施工方案及预算报总经理办公室备案。"_s});
            }
        }
        // A system of the head office's, with a finished sheet and each
        // department's opinion of it.
        db.exec(u"INSERT INTO 考评体系标识 (体系编号, 体系名称, 类型, 启用日期, 考评负责部门代号, 考评岗位代号, 考评周期要求,"
                " czydh, Updatedate) VALUES ('KP09', '公司各部门年度综合管理目标责任考核', '针对部门考核', '2026-01-01',"
                " '01', 'GW001', '每年末考评一次', '0001', '2026-01-05 09:00:00')"_s);
        const qint64 yearSheet = testing::addSheet(
            fixture_, {.system = u"KP09"_s, .number = u"KP09-00000001"_s, .name = u"2026年度"_s,
                       .start = QDate(2026, 1, 1), .end = QDate(2026, 12, 31), .finished = true});
        for (const platform::Row& dept : db.query(u"SELECT 职能部门编号 FROM 职能部门new WHERE 终止日期 IS NULL"
                                                  " ORDER BY 职能部门编号"_s))
            db.exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, ?, 'GW001', ?)"_s,
                    {yearSheet, dept.text(u"职能部门编号"_s),
                     u"全年目标基本完成，服务质量稳步提升，业户满意度较上年提高；但部分维修工单处理超时，"
                     u"公共区域巡查记录不全，请明年重点改进并按季度报告整改进展。"_s});
        db.exec(u"INSERT INTO KG客观数据设置 (K编号, K名称, 对象类别, 流水号, 运算公式, 默认值, 数据格式, 采集部门,"
                " 开始日期, 终止日期, 共用数据)"
                " VALUES ('K-000903', '各管理处物业服务费收缴率及欠费追缴完成情况', '部门', 903,"
                " '([Y-000001]+[Y-000002])/([Y-000001]*100+[Y-000002]*10000)', '0', '0.00', '0102 财务部', NULL, NULL, 0)"_s);
        db.exec(u"UPDATE 预算详细 SET 年度预算总额 = ROUND(年度预算总额 * 1234.5678, 2), 一月 = ROUND(一月 * 1234.5678, 2),"
                " 二月 = ROUND(二月 * 1234.5678, 2), 三月 = ROUND(三月 * 1234.5678, 2), 四月 = ROUND(四月 * 1234.5678, 2),"
                " 五月 = ROUND(五月 * 1234.5678, 2), 六月 = ROUND(六月 * 1234.5678, 2), 七月 = ROUND(七月 * 1234.5678, 2),"
                " 八月 = ROUND(八月 * 1234.5678, 2), 九月 = ROUND(九月 * 1234.5678, 2), 十月 = ROUND(十月 * 1234.5678, 2),"
                " 十一月 = ROUND(十一月 * 1234.5678, 2), 十二月 = ROUND(十二月 * 1234.5678, 2)"
                " WHERE 计划编号 IN (SELECT 计划编码 FROM 预算计划审批 WHERE 是否通过 = 0)"_s);
        // The engineering department under a name of fourteen characters,
        // its claims in millions, two of its lines of eight digits (one
        // waiting for 李娜, one for 张伟), its claimant under a name of four,
        // a two-line opinion on its claim approved by 李娜, and the seeded
        // documents' type under a long name.
        db.exec(u"UPDATE 职能部门new SET 职能部门名称 = '阳光花园二期综合维修工程一部' WHERE 职能部门编号 = '0104'"_s);
        db.exec(u"UPDATE 报销单明细 SET 金额 = ROUND(金额 * 1234.5678, 2), 税额 = ROUND(税额 * 1234.5678, 2)"
                " WHERE 报销单ID IN (SELECT 报销单ID FROM 报销单表 WHERE 部门代号 = '0104')"_s);
        db.exec(u"UPDATE 报销单明细 SET 金额 = 14814813.60 WHERE 摘要 IN ('全年复印纸', '水泵更换材料')"
                " AND 报销单ID IN (SELECT 报销单ID FROM 报销单表 WHERE 部门代号 = '0104')"_s);
        db.exec(u"UPDATE 报销单表 SET 金额 = (SELECT SUM(金额) FROM 报销单明细 WHERE 报销单明细.报销单ID = 报销单表.报销单ID),"
                " 报销人 = '欧阳志远', 制单人 = '欧阳志远' WHERE 部门代号 = '0104'"_s);
        db.exec(u"UPDATE 报销单审批 SET 审批意见 = ? WHERE 审批意见 = '合同付款凭据齐全，同意'"_s,
                {u"合同付款凭据齐全，同意。\r\n请财务部按合同约定的付款进度复核后支付。"_s});
        db.exec(u"UPDATE 员工档案 SET 姓名 = '欧阳志远' WHERE 工号 = '0010'"_s);
        // The plans waiting for 李娜 answered first by 欧阳志远 (GW011).
        db.exec(u"INSERT INTO 预算计划审批 (计划编码, 环节序号, 部门代号, 岗位代号, 审批记录, 是否通过, 审核日期, updatedate, czydh)"
                " SELECT 计划编码, 0, '0105', 'GW011', '同意，请财务部复核各月分摊。', 1, ?, ?, '0010' FROM 预算计划审批"
                " WHERE 岗位代号 = 'GW003' AND 是否通过 = 0"_s,
                {QDateTime(today.addDays(-1), QTime(10, 20, 30)), QDateTime(today.addDays(-1), QTime(10, 20, 30))});
        db.exec(u"DELETE FROM XZ文件类型 WHERE 类型编号 = 'QS01'"_s);
        db.exec(u"INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('QS01', '物业工程维修及设施设备更新改造类请示')"_s);
    }

    // What the window and its grids posted for later is done: layouts
    // settle, merged cells are worked out, a load put off to the next turn
    // of the event loop has run.
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // How the keys come into a date or time box: Tab from the control
    // before it, a click into its first part, Ctrl+A after a click into its
    // last part. Empty where they came in with its first part or the whole
    // of it selected, else what went wrong.
    static QString enterBox(QDateTimeEdit* box, const QString& way)
    {
        bringIntoView(box);
        testing::drive::clickIntoPart(box, box->sectionCount() - 1);
        if (!QTest::qWaitFor([box] { return box->hasFocus(); }))
            return u"a click does not give it the keys"_s;
        if (way == u"Ctrl+A"_s) {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        } else if (way == u"a click"_s) {
            testing::drive::clickIntoPart(box, 0);
        } else {
            QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
            if (QWidget* before = QApplication::focusWidget(); before && before != box)
                QTest::keyClick(before, Qt::Key_Tab);
            if (!box->hasFocus())
                return u"Shift+Tab and Tab do not come back into it"_s;
        }
        settle();
        auto* line = box->findChild<QLineEdit*>();
        const QString selected = line->selectedText();
        if (selected != line->text() && selected != box->sectionText(box->sectionAt(0)))
            return u"\"%1\" is selected, not its first part or the whole of it"_s.arg(selected);
        return {};
    }

    // Every measure of an open window: its controls readable, its grids'
    // texts whole and, at its design size and in the default main window
    // (maximised there or not), within their width, everything in reach,
    // and, when asked, Tab walked through its boxes.
    QStringList measure(QWidget* w, bool withTab, QSize mainSize) const
    {
        QStringList problems;
        checkControls(w, problems);
        checkGrids(w, problems);
        checkReach(w, problems);
        checkFitsAcross(w, problems);
        if (atDesignSize(w) || mainSize == defaultMain)
            checkGridsFit(w, problems);
        if (withTab)
            walkTab(w, problems);
        return problems;
    }

    // The window stands at the size it was made at (within a pixel).
    bool atDesignSize(const QWidget* w) const
    {
        return qAbs(w->width() - design_.width()) <= 1 && qAbs(w->height() - design_.height()) <= 1;
    }

    void openAndCheck(bool overTheDesk, QSize mainSize = defaultMain)
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        platform::ChildWindow* w = open(item, window, overTheDesk, {}, mainSize);
        QVERIFY(w);
        settle();

        const QStringList problems = measure(w, overTheDesk && mainSize == defaultMain, mainSize);
        QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                 + session().user.CurrentPostName + u": "_s
                                                 + problems.join(u"; "_s)));
        session().windows().closeAll();
    }

    // Opens the window in a main window of the size given, as the first
    // demo user granted the item (of the staff number given, if one is, at
    // the post given, if one is) opens it from the menu; null (and the test
    // failed or skipped) when it cannot.
    platform::ChildWindow* open(const QString& item, const QString& window, bool overTheDesk, const QString& staff,
                                QSize mainSize = defaultMain, const QString& post = {})
    {
        shell::MDIForm1* main = openMain(item, overTheDesk, staff, mainSize, post);
        if (!main)
            return nullptr;
        auto* area = main->findChild<QMdiArea*>();
        // The size the window is made at, before the area shows it.
        design_ = platform::designSize(session().windows().instance(window, area));
        return openRegistered(main, item, window, overTheDesk, design_);
    }

    // The main window of the size given, shown and active, of the first
    // demo user granted the item (of the staff number given, if one is, at
    // the post given, if one is), with the desk open or, not over the desk,
    // every window closed; null (and the test failed or skipped) when it
    // cannot be had.
    shell::MDIForm1* openMain(const QString& item, bool overTheDesk, const QString& staff, QSize mainSize,
                              const QString& atPost = {})
    {
        main_.reset();
        for (const shell::PostChoice& post : demoPosts()) {
            session().user = post.fields.trimmed();
            if ((!staff.isEmpty() && session().user.CurrentUserCode != staff)
                || (!atPost.isEmpty() && session().user.CurrentPostCode != atPost))
                continue;
            auto candidate = std::make_unique<shell::MDIForm1>(session());
            const QAction* a = item.isEmpty() ? nullptr : candidate->menuControl(item);
            if (item.isEmpty() || (a && a->isEnabled())) {
                main_ = std::move(candidate);
                break;
            }
        }
        if (!main_) {
            if (staff.isEmpty())
                QTest::qSkip("no demo post is granted this item", __FILE__, __LINE__);
            else
                QTest::qFail("the demo user is not granted this item", __FILE__, __LINE__);
            return nullptr;
        }
        shell::MDIForm1* main = main_.get();
        main->resize(mainSize);
        main->show();
        if (!QTest::qWaitForWindowExposed(main))
            return nullptr;
        if (main->size() != mainSize) {
            QTest::qFail(qPrintable(u"the main window is %1, not %2"_s.arg(sizeName(main->size()), sizeName(mainSize))),
                         __FILE__, __LINE__);
            return nullptr;
        }
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main))
            return nullptr;
        // The first activation opens the desk of a user who has it.
        if (main->menuControl(u"办公"_s)->isEnabled() && !QTest::qWaitFor([this] {
                return session().windows().find(u"frmXZQuenlor"_s) != nullptr;
            }))
            return nullptr;
        auto* area = main->findChild<QMdiArea*>();
        if (!overTheDesk) {
            // Logged off and on again: every window closed, none opened.
            session().windows().closeAll();
            if (!QTest::qWaitFor([area] { return area->subWindowList().isEmpty(); }))
                return nullptr;
        }
        return main;
    }

    // Opens the window whose class no registry names as its usual opener
    // does, over that opener's window where it has one.
    QWidget* openUnregistered(const Unregistered& u, bool overTheDesk, QSize mainSize)
    {
        shell::MDIForm1* main = openMain({}, overTheDesk, u.staff, mainSize);
        if (!main)
            return nullptr;
        auto* area = main->findChild<QMdiArea*>();
        QWidget* opener = main;
        if (!u.opener.isEmpty()) {
            platform::ChildWindow* from = session().windows().instance(u.opener, area);
            if (!from) {
                QTest::qFail("its opener is not registered", __FILE__, __LINE__);
                return nullptr;
            }
            platform::showInArea(area, from);
            settle();
            opener = from;
        }
        QWidget* w = u.make(session(), opener);
        if (!w) {
            QTest::qFail("the window was not made", __FILE__, __LINE__);
            return nullptr;
        }
        design_ = platform::designSize(w);
        switch (u.shown) {
        case Shown::Modal:
            platform::showModal(w);   // as showAndWait shows it, without the wait
            break;
        case Shown::OwnWindow:
            w->show();
            break;
        case Shown::InArea:
            platform::showInArea(area, static_cast<platform::ChildWindow*>(w));
            break;
        }
        if (!QTest::qWaitFor([w] { return w->isVisible(); })) {
            QTest::qFail("the window is not shown", __FILE__, __LINE__);
            return nullptr;
        }
        if (w->isWindow()) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) {
                QTest::qFail("the window is not active", __FILE__, __LINE__);
                return nullptr;
            }
        } else if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && overTheDesk) {
            sub->showMaximized();   // as the area shows every window after the maximised desk
        }
        settle();
        return w;
    }

    // Opens the window through its opener's own steps, over that opener in
    // the area, and measures it while the opener waits for it (as
    // unregisteredWindowsReadable measures the others); then closes it, which
    // ends the wait.
    QStringList measuredAsItsOpenerShowsIt(const Unregistered& u, bool overTheDesk, QSize mainSize)
    {
        shell::MDIForm1* main = openMain({}, overTheDesk, u.staff, mainSize);
        if (!main)
            return {u"the main window did not open"_s};
        auto* area = main->findChild<QMdiArea*>();
        platform::ChildWindow* from = session().windows().instance(u.opener, area);
        if (!from)
            return {u"its opener is not registered"_s};
        platform::showInArea(area, from);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(from->parentWidget()); sub && overTheDesk)
            sub->showMaximized();
        settle();
        from->activateWindow();
        // The size the window is made at, before its opener shows it.
        design_ = platform::designSize(session().windows().instance(u.window, from));
        QStringList problems;
        bool shown = false;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != u.window || !w->isVisible())
                return;
            watch.stop();
            shown = true;
            settle();
            checkWithinMain(w, main, design_, problems);
            problems << measure(w, overTheDesk && mainSize == defaultMain, mainSize);
            w->close();
        });
        watch.start();
        QTimer::singleShot(10000, &watch, [&] {
            // Not shown, or shown where the test did not find it: nothing
            // waits on, so the opener's steps end.
            watch.stop();
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        u.opensIt(session(), from);
        if (!shown) {
            settle();
            QWidget* w = from->findChild<QWidget*>(u.window);
            if (!w || !w->isVisible())
                return {u"its opener's steps did not show it"_s};
            problems << u"its opener shows it without waiting for it"_s;
            checkWithinMain(w, main, design_, problems);
            problems << measure(w, false, mainSize);
            w->close();
        }
        return problems;
    }

    // The rest of open(): the window from the registry, in the area.
    platform::ChildWindow* openRegistered(shell::MDIForm1* main, const QString& item, const QString& window,
                                          bool overTheDesk, const QSize design)
    {
        auto* area = main->findChild<QMdiArea*>();
        if (item.isEmpty()) {
            platform::showInArea(area, session().windows().instance(window, area));
        } else {
            main->menuControl(item)->trigger();
        }
        platform::ChildWindow* w = session().windows().find(window);
        if (!w) {
            QTest::qFail("the window did not open", __FILE__, __LINE__);
            return nullptr;
        }
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (!QTest::qWaitFor([w] { return w->isVisible(); }) || !sub
            || !QTest::qWaitFor([sub] { return sub->mdiArea()->activeSubWindow() == sub; })) {
            QTest::qFail("the window is not shown active in the area", __FILE__, __LINE__);
            return nullptr;
        }
        if (overTheDesk) {
            // The desk opens maximised, and the area shows every window it
            // activates after it the same way.
            sub->showMaximized();
            (void)QTest::qWaitFor([w] { return w->width() > 200 && w->height() > 100; });
            if (!(w->width() > 200 && w->height() > 100)) {
                QTest::qFail("the window is not shown maximised", __FILE__, __LINE__);
                return nullptr;
            }
        } else {
            // A window that maximises itself does so; any other opens at
            // its design size, or the area's, whichever is less, but never
            // less than it needs.
            settle();
            if (!sub->isMaximized()) {
                const QMargins frame = sub->contentsMargins();
                const QSize room = area->viewport()->size().shrunkBy(frame);
                // What the window needs: its minimum size where it sets one,
                // else its layout's.
                const QSize least(w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width(),
                                  w->minimumHeight() > 0 ? w->minimumHeight() : w->minimumSizeHint().height());
                const QSize within = design.boundedTo(room).expandedTo(least);
                if (!(w->width() >= within.width() - 1 && w->height() >= within.height() - 1)) {
                    QTest::qFail(qPrintable(u"opens at %1×%2, its design %3×%4"_s.arg(w->width()).arg(w->height())
                                                .arg(within.width()).arg(within.height())),
                                 __FILE__, __LINE__);
                    return nullptr;
                }
                if (!(w->width() > 200 && w->height() > 100)) {
                    QTest::qFail(qPrintable(u"opens at %1×%2"_s.arg(w->width()).arg(w->height())), __FILE__,
                                 __LINE__);
                    return nullptr;
                }
                // Within the area where it fits; larger than the area, the
                // area scrolls to it (its controls are checked in reach).
                const QRect viewport = area->viewport()->rect();
                const QRect placed = sub->geometry();
                const bool across = placed.width() > viewport.width()
                                    || (placed.left() >= 0 && placed.right() <= viewport.right());
                const bool down = placed.height() > viewport.height()
                                  || (placed.top() >= 0 && placed.bottom() <= viewport.bottom());
                if (!across || !down) {
                    QTest::qFail(qPrintable(u"the window's frame at (%1,%2 %3) is not within the area's %4"_s
                                                .arg(placed.x()).arg(placed.y())
                                                .arg(sizeName(placed.size()), sizeName(viewport.size()))),
                                 __FILE__, __LINE__);
                    return nullptr;
                }
            }
        }
        return w;
    }

    // Every amount of the demo at the widest its column's type allows
    // (DECIMAL(p, 2): p - 2 digits before the cents; DECIMAL(p, 4), the fee
    // side's standards, bills and waivers: p - 4, to the cent) where the
    // database in use keeps it exactly (largestStoredAmount), so that a total
    // of two or more is wider still; and the payroll sheets' answers with an
    // opinion of two sentences. A column of four decimals named for a
    // quantity, a share, an area or a unit price holds no amount.
    void seedWidestAmounts()
    {
        platform::Db& db = fixture_.db();
        static const QRegularExpression decimals(u"^DECIMAL\\s*\\(\\s*(\\d+)\\s*,\\s*([24])\\s*\\)$"_s,
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression noAmount(u"(数量|比例|面积|单价)$"_s);
        const platform::Money cent = platform::Money::fromUnits(100);
        for (const QString& column : fixture_.directly(
                 u"SELECT m.name || '|' || p.name || '|' || p.type FROM sqlite_master m, pragma_table_info(m.name) p"
                 " WHERE m.type = 'table' ORDER BY m.name, p.cid"_s)) {
            const QStringList parts = column.split(u'|');
            const QRegularExpressionMatch type = decimals.match(parts.value(2).trimmed());
            if (!type.hasMatch() || (type.captured(2) == u"4"_s && noAmount.match(parts.value(1)).hasMatch()))
                continue;
            // Money's own range holds fourteen digits before the cents.
            const platform::Money ofType = platform::Money::fromText(
                QString(std::min(type.captured(1).toInt() - type.captured(2).toInt(), 14), u'9') + u".99"_s);
            const platform::Money widest = std::min(ofType, platform::largestStoredAmount() - cent);
            db.exec(u"UPDATE [%1] SET [%2] = ? WHERE [%2] IS NOT NULL"_s.arg(parts[0], parts[1]), {widest.toValue()});
        }
        db.exec(u"INSERT INTO 工资单审批 (工资单编号, 审批环节, 部门编号, 岗位编号, 审批人, 审批日期, 审批意见, 同意)"
                " SELECT 工资单编号, 0, '01', 'GW001', '张伟', ?, ?, 1 FROM 工资单审批 WHERE 审批日期 IS NULL"_s,
                {QDateTime(fixture_.clock().today().addDays(-1), QTime(10, 20, 30)),
                 u"同意。本月各管理处加班工资及夜班津贴已按考勤记录核对无误，请财务部按时发放。"_s});
    }

    // The rows a case reads: the demo's own, as its users find them, the
    // demo's with rows as long as a user's (seedLongRows) besides, or the
    // demo's with every amount as wide as it may be (seedWidestAmounts).
    enum class Rows { Demo, Long, Widest };
    static QString rowsName(Rows rows)
    {
        return rows == Rows::Demo ? u"the demo's rows"_s : rows == Rows::Long ? u"long rows"_s : u"widest amounts"_s;
    }

    // What a program adds to the demo whatever rows its cases read (a sheet
    // to score), into each fresh copy.
    virtual void seedOwnRows() {}

    // The case reads these rows: where the case before read others, the
    // main window goes, and a fresh copy of the demo, its windows
    // registered again, takes the program's own rows and, for long rows,
    // seedLongRows. The copy's data are never changed to have a check pass.
    void onRows(Rows rows)
    {
        if (rows == rows_)
            return;
        session().windows().closeAll();
        main_.reset();
        settle();
        fixture_.reset();
        catalog::registerWindows(session());
        seedOwnRows();
        if (rows == Rows::Long)
            seedLongRows();
        if (rows == Rows::Widest)
            seedWidestAmounts();
        rows_ = rows;
    }

    void initTestCase()
    {
        catalog::registerWindows(session());
        seedOwnRows();
    }

private:
    Rows rows_ = Rows::Demo;
};
