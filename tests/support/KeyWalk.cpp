// The every-key walk (see KeyWalk.h): a row walked, its window opened afresh
// as the user opens it, and what the walk says of it.

#include "support/KeyWalker.h"

#include "WindowCatalog.h"
#include "contracts/frm合同付款处理.h"
#include "platform/controls/ActionLabel.h"
#include "platform/focus/ChildWindow.h"
#include "platform/focus/CoveringPanel.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "shell/MainMenu.h"
#include "support/Controls.h"
#include "support/InTheArea.h"
#include "support/KeyWalk.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::isNamedControl;

namespace testing::walk {

void KeyWalker::CloseReader::operator()(sqlite3* h) const
{
    sqlite3_close(h);
}

QStringList KeyWalker::walk(const QString& item, const QString& window, QSize size, bool overTheDesk)
{
    item_ = item;
    windowName_ = window;
    size_ = size;
    overTheDesk_ = overTheDesk;
    openReader();
    if (!open())
        return {};
    // A box a key opens (a picker, a question the client asks modally)
    // is closed as a user would close it, and the walk goes on.
    QTimer closing;
    closer(closing);

    // The window as it opens.
    const qint64 print = storedChanges();
    if (what_ == Walk::TabRounds) {
        tabRounds();
    } else {
        checkReach(nullptr);
        walkControls(nullptr, [this]() -> QWidget* { return open() ? window_.data() : nullptr; });
    }
    if (storedChanges() != print)
        note(check::stored, nullptr, u"the keys changed what is stored"_s);

    // Each state a step reaches, from a freshly opened window.
    explore({}, 1);
    closing.stop();
    shown_.reset();
    session().windows().closeAll();
    main_.reset();
    known_.removeDuplicates();
    for (const QString& k : known_)
        qInfo("known fault, being mended: %s", qPrintable(k));
    // An entry of the row's window not met is said to be met no more
    // (an entry for every window is met by some windows, not by others).
    for (const KnownFault& k : expectedFailures)
        if (k.window == windowName_ && rowSize().startsWith(k.size) && !met_.contains(&k))
            qInfo("the known fault \"%s\" (%s, %s) is met no more: its entry in expectedFailures is to go",
                  qPrintable(k.fault), qPrintable(k.window), qPrintable(k.check));
    problems_.removeDuplicates();
    return problems_;
}

QList<shell::PostChoice> KeyWalker::demoPosts()
{
    if (posts_.isEmpty())
        posts_ = testing::drive::demoPosts(session());
    return posts_;
}

void KeyWalker::note(const QString& what, const QWidget* control, const QString& text)
{
    const QString name = control ? boxName(control) : QString();
    if (excepted(windowName_, name, what))
        return;
    const QString line = u"[%1] %2%3"_s.arg(what, state_.isEmpty() ? QString() : state_ + u": "_s, text);
    for (const KnownFault& k : expectedFailures)
        if ((k.window.isEmpty() || k.window == windowName_) && k.check == what && rowSize().startsWith(k.size)
            && (k.says.isEmpty() || line.contains(k.says))) {
            known_ << line;
            met_.insert(&k);
            return;
        }
    problems_ << line;
}

qint64 KeyWalker::storedChanges()
{
    if (!reader_)
        return 0;   // no reader apart from the client on a server
    sqlite3_stmt* stmt = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(reader_.get(), "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

void KeyWalker::openReader()
{
    reader_.reset();
    if (fixture_.onServer())
        return;
    sqlite3* handle = nullptr;
    const QByteArray path = fixture_.paths().embeddedDatabase().toUtf8();
    if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        QTest::qFail("the walk cannot read the case's database apart from the client", __FILE__, __LINE__);
        return;
    }
    reader_.reset(handle);
}

bool KeyWalker::open()
{
    window_ = nullptr;
    typed_.clear();
    if (main_ && reopen())
        return true;
    main_.reset();
    session().windows().closeAll();
    // The post found granted the item at the first opening is taken again.
    const QList<shell::PostChoice> posts = granted_ ? QList<shell::PostChoice>{*granted_} : demoPosts();
    for (const shell::PostChoice& post : posts) {
        session().user = post.fields.trimmed();
        auto candidate = std::make_unique<testing::drive::InTheArea>(session(), size_);
        const QAction* a = item_.isEmpty() ? nullptr : candidate->main().menuControl(item_);
        if (item_.isEmpty() || (a && a->isEnabled())) {
            main_ = std::move(candidate);
            granted_ = post;
            break;
        }
    }
    if (!main_) {
        QTest::qSkip("no demo post is granted this item", __FILE__, __LINE__);
        return false;
    }
    shell::MDIForm1& main = main_->main();
    if (!main_->show(overTheDesk_ ? testing::drive::InTheArea::Desk::AsItOpens
                                  : testing::drive::InTheArea::Desk::Closed))
        return false;
    if (overTheDesk_ && main.menuControl(u"办公"_s)->isEnabled()
        && !QTest::qWaitFor([this] { return session().windows().find(u"frmXZQuenlor"_s) != nullptr; }))
        return false;
    return showItem();
}

bool KeyWalker::reopen()
{
    QWidget* main = &main_->main();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != main && top->isVisible())
            top->close();
    // The desk stays, unless it is the window walked: its item opens it
    // again as the main window's first activation opened it.
    const bool deskWalked = windowName_ == u"frmXZQuenlor"_s;
    for (platform::ChildWindow* w : session().windows().openWindows())
        if (!overTheDesk_ || w->objectName() != u"frmXZQuenlor"_s || deskWalked)
            w->close();
    // A window goes at the next turn of the event loop, and its frame,
    // which closes when the window is gone, at the turn after.
    for (int turn = 0; turn < 2; ++turn) {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (session().windows().find(windowName_) || QApplication::activeModalWidget())
        return false;
    for (QMdiSubWindow* sub : main_->area()->subWindowList())
        if (!overTheDesk_ || !sub->widget() || sub->widget()->objectName() != u"frmXZQuenlor"_s)
            return false;
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main))
        return false;
    return showItem();
}

bool KeyWalker::showItem()
{
    shell::MDIForm1& main = main_->main();
    QMdiArea* area = main_->area();
    if (item_.isEmpty()) {
        platform::ChildWindow* opened = session().windows().instance(windowName_, area);
        handOver(opened);
        platform::showInArea(area, opened);
    } else
        main.menuControl(item_)->trigger();
    platform::ChildWindow* w = session().windows().find(windowName_);
    auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    if (!sub || !QTest::qWaitFor([w] { return w->isVisible(); })
        || !QTest::qWaitFor([sub] { return sub->mdiArea()->activeSubWindow() == sub; })) {
        QTest::qFail("the window is not shown active in the area", __FILE__, __LINE__);
        return false;
    }
    if (overTheDesk_)
        sub->showMaximized();   // as the area shows every window after the maximised desk
    if (!QTest::qWaitFor([w] { return w->width() > 200 && w->height() > 100; })) {
        QTest::qFail("the window is not shown maximised", __FILE__, __LINE__);
        return false;
    }
    settle();
    window_ = w;
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
        qDebug("%s: %dx%d in a frame at (%d,%d), the area's view %dx%d", qPrintable(windowName_), w->width(),
               w->height(), sub->x(), sub->y(), area->viewport()->width(), area->viewport()->height());
    checkOpeningFocus();
    return true;
}

void KeyWalker::handOver(platform::ChildWindow* w)
{
    if (auto* payment = dynamic_cast<contracts::frm合同付款处理*>(w)) {
        const QList<platform::Row> planned = session().db().query(
            u"SELECT c.合同编号, c.合同名称, c.合同金额, c.对方单位 FROM 合同信息 c"
            " WHERE EXISTS (SELECT 1 FROM 合同付款计划表 p WHERE p.合同编号 = c.合同编号) ORDER BY c.合同编号"_s);
        if (planned.isEmpty())
            return;
        const platform::Row& c = planned.first();
        const shell::CurrentUser& user = session().user;
        payment->setHandOver({c.text(u"合同编号"_s), c.text(u"合同名称"_s), c.text(u"合同金额"_s),
                              c.text(u"合同金额"_s), QString(), user.CurrentDeptName, user.CurrentDeptCode,
                              c.text(u"对方单位"_s)});
    }
}

QString KeyWalker::rowSize() const
{
    return u"%1×%2 %3"_s.arg(size_.width()).arg(size_.height())
        .arg(overTheDesk_ ? u"over the desk"_s : u"at its design size"_s);
}

bool KeyWalker::workPlace(const QWidget* c) const
{
    return takesKeys(c) && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)
           && isNamedControl(c) && !coveredBy(c) && !platform::isCovered(c) && !outOfView(c);
}

void KeyWalker::checkOpeningFocus()
{
    if (openingChecked_ || !alive())
        return;
    openingChecked_ = true;
    QWidget* at = QApplication::focusWidget();
    if (!at || !window_->isAncestorOf(at))
        return;   // the focus check says where the focus went
    QString caption;
    if (auto* b = qobject_cast<QAbstractButton*>(at))
        caption = b->text();
    else if (auto* l = dynamic_cast<platform::ActionLabel*>(at))
        caption = l->text();
    else
        return;
    caption = caption.remove(u'&').trimmed();
    static const QRegularExpression destroying(
        u"关闭|退出|返回|取消|离开|删|作废|撤销|撤回|发送|提交|上报|新草稿|新建|新增|增加|添加|^(Close|Exit|Cancel|Delete|Send|New)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (caption.contains(destroying) || at->objectName().contains(destroying)) {
        note(check::opening, at,
             u"the window opens with the focus on %1 (\"%2\"): one Space and it acts"_s.arg(boxName(at), caption));
        return;
    }
    for (QWidget* c : window_->findChildren<QWidget*>())
        if (workPlace(c)) {
            note(check::opening, at,
                 u"the window opens with the focus on the action %1 (\"%2\"), not on %3 where the work starts"_s
                     .arg(boxName(at), caption, boxName(c)));
            return;
        }
}

void addWalkRecords(platform::Db& db)
{
    // The planner's notes and messages of today, as the demo gives one
    // staff member, for each that has none.
    db.exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言)"
            " SELECT s.员工代号, strftime('%Y-%m-%d', getdate()), n.开始时间, n.结束时间, n.事由, n.标志, n.留言"
            " FROM (SELECT DISTINCT 员工代号 FROM 岗位员工new) s,"
            " (SELECT '09:00' AS 开始时间, NULL AS 结束时间, '管理处晨会' AS 事由, 0 AS 标志, 0 AS 留言"
            "  UNION ALL SELECT '14:00', '15:00', '检查绿化养护', 1, 0"
            "  UNION ALL SELECT '10:00', '11:30', '外墙维修现场勘查', 0, 1) n"
            " WHERE NOT EXISTS (SELECT 1 FROM 留言板 b WHERE b.工号 = s.员工代号)"_s);
    // A payment plan of two instalments, one paid in part, for each
    // contract that has none, so that 收付款计划 of 合同会签 shows rows to
    // choose and edit.
    db.exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额, 付款条件)"
            " SELECT c.合同编号, n.付款日期, ROUND(c.合同金额 * n.比例, 2), ROUND(c.合同金额 * n.余比例, 2), n.条件"
            " FROM 合同信息 c,"
            " (SELECT '2026-12-20' AS 付款日期, 0.3 AS 比例, 0.1 AS 余比例, '合同签订后支付首期款' AS 条件"
            "  UNION ALL SELECT '2027-03-31', 0.7, 0.7, '验收合格后付清余款') n"
            " WHERE NOT EXISTS (SELECT 1 FROM 合同付款计划表 p WHERE p.合同编号 = c.合同编号)"_s);
    // A claim not yet sent for approval, with the lines of the demo's first
    // claim (each line's subject has a budget balance to show), in each
    // department that has none, so that 报销单填报 opened by any demo user
    // lists a new claim with lines, the list it opens on.
    db.exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型,"
            " 报销费用类别, 付款方式, 出纳退回, 一事一报, 金额, CzyDH, updatedate)"
            " SELECT '2026-' || d.职能部门编号 || '-000901', 901, d.职能部门编号, d.职能部门类别代号, e.姓名, e.姓名,"
            " '2026-12-01', '预算', '办公费', '现金', 0, 0, 680, e.工号, '2026-12-01'"
            " FROM 职能部门new d"
            " INNER JOIN 岗位信息new g ON g.职能部门代号 = d.职能部门编号"
            " INNER JOIN 员工档案 e ON e.工号 = g.工号"
            " WHERE g.岗位代号 = (SELECT MIN(x.岗位代号) FROM 岗位信息new x"
            "  WHERE x.职能部门代号 = d.职能部门编号 AND x.工号 IS NOT NULL)"
            " AND NOT EXISTS (SELECT 1 FROM 报销单表 h WHERE h.部门代号 = d.职能部门编号"
            "  AND h.报批日期 IS NULL AND h.作废日期 IS NULL)"_s);
    db.exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH, updatedate)"
            " SELECT h.报销单ID, m.科目代号, m.摘要, m.金额, h.CzyDH, h.updatedate"
            " FROM 报销单表 h, 报销单明细 m INNER JOIN 报销单表 f ON f.报销单ID = m.报销单ID"
            " WHERE h.流水号 = 901 AND h.报销单编号 LIKE '2026-%-000901' AND f.报销单编号 = '2026-0104-000001'"_s);
}

void keyWalkRows(shell::Session& session, QSize size, bool overTheDesk)
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("overTheDesk");
    QSet<QString> seen;
    const QString how = overTheDesk ? u"over the desk"_s : u"at its design size"_s;
    const auto row = [&](const QString& item, const QString& window) {
        QTest::newRow(qPrintable(u"%1 %2×%3 %4"_s.arg(item.isEmpty() ? window : item).arg(size.width())
                                     .arg(size.height()).arg(how)))
            << item << window << size << overTheDesk;
    };
    for (const shell::MenuItemDef& d : shell::mainMenu()) {
        if (d.opens.isEmpty() || d.hidden || !session.windows().has(d.opens) || seen.contains(d.opens))
            continue;
        seen.insert(d.opens);
        row(d.name, d.opens);
    }
    // The windows other windows open, shown in the area on their own.
    QStringList others = session.windows().names();
    others.sort();
    for (const QString& name : others)
        if (!seen.contains(name))
            row(QString(), name);
}

QStringList walkEveryKey(TestDb& db, const QString& item, const QString& window, QSize size, bool overTheDesk,
                         Walk what)
{
    return KeyWalker(db, what).walk(item, window, size, overTheDesk);
}

void walkRow(TestDb& db, Walk what)
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QSize, size);
    QFETCH(bool, overTheDesk);
    QElapsedTimer timer;
    timer.start();
    const QStringList problems = walkEveryKey(db, item, window, size, overTheDesk, what);
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TIME"))
        qInfo("walked in %lld ms", timer.elapsed());
    if (QTest::currentTestFailed())
        return;
    for (const QString& p : problems)
        qInfo("%s", qPrintable(p));
    QVERIFY2(problems.isEmpty(), qPrintable(u"as %1: %2 problems (listed above), the first: %3"_s
                                             .arg(db.session().user.CurrentUserCode).arg(problems.size())
                                             .arg(problems.value(0))));
}

} // namespace testing::walk
