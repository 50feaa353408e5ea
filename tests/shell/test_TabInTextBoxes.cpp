// Tab in a multi-line text box moves the focus on and Shift+Tab back, as in
// every other box, under the client's own application object: a keyboard user
// leaves an opinion box with Tab, and what is stored is what was typed,
// without a tab. Every window's boxes behave so, whichever way it made them.

#include "WindowCatalog.h"
#include "approvals/budget/frm预算调整单审批.h"
#include "claims/approval/Frm报销审批处理.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "shell/LoginService.h"
#include "shell/MDIForm1.h"
#include "signoff/frmKRP签报审批.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The text of a multi-line box, of either kind; null when the widget is none.
std::optional<QString> boxText(const QWidget* w)
{
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->toPlainText();
    return std::nullopt;
}

bool editable(const QWidget* w)
{
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return !rich->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return false;
}

// The opinion windows a keyboard user answers in.
enum class Opinion { Signoff, BudgetAdjustment, Claim };

} // namespace
Q_DECLARE_METATYPE(Opinion)

class TestTabInTextBoxes : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    std::unique_ptr<shell::MDIForm1> main_;

    // A staff member of a department at the post given.
    void logIn(const QString& code, const QString& name, const QString& dept, const QString& deptName,
               const QString& post)
    {
        fixture_.loginAs(code, name, dept, deptName, u"02"_s);
        fixture_.session().user.CurrentPostCode = post;
    }

    // Types the opinion, then Tab and Shift+Tab in the box: each leaves it,
    // and nothing of them is in its text.
    static void typeOpinionAndLeave(QWidget& window, QWidget* box, const QString& opinion)
    {
        QVERIFY(box);
        testing::drive::makeActive(&window);
        QWidget* inside = qobject_cast<QAbstractScrollArea*>(box)->viewport();
        QTest::mouseClick(inside, Qt::LeftButton);
        QTRY_VERIFY(box->hasFocus());
        testing::drive::type(box, opinion);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(boxText(box), opinion);
        // Back into the box with a click, and out the other way.
        QTest::mouseClick(inside, Qt::LeftButton, {}, inside->rect().bottomRight() - QPoint(2, 2));
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!box->hasFocus());
        QCOMPARE(boxText(box), opinion);
    }

    // Each case's session knows the catalogue's windows.
    void registerWindows()
    {
        if (fixture_.session().windows().names().isEmpty())
            catalog::registerWindows(fixture_.session());
    }

private slots:
    void init()
    {
        fixture_.reset();
        registerWindows();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        fixture_.db().setEmbeddedNow([this] { return fixture_.clock().now(); });
    }
    void cleanup()
    {
        fixture_.session().windows().closeAll();
        main_.reset();
    }

    void anOpinionLeftWithTabIsStoredWithoutIt_data()
    {
        QTest::addColumn<Opinion>("window");
        QTest::newRow("签报审批") << Opinion::Signoff;
        QTest::newRow("预算调整审批") << Opinion::BudgetAdjustment;
        QTest::newRow("报销审批处理") << Opinion::Claim;
    }
    void anOpinionLeftWithTabIsStoredWithoutIt()
    {
        QFETCH(Opinion, window);
        const QString opinion = u"情况属实，同意"_s;
        switch (window) {
        case Opinion::Signoff: {
            logIn(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
            signoff::frmKRP签报审批 w(fixture_.session());
            w.show();
            auto* tree = w.findChild<QTreeWidget*>(u"TreeView1"_s);
            QTreeWidgetItem* node = nullptr;
            for (QTreeWidgetItemIterator it(tree); *it && !node; ++it)
                if ((*it)->text(0).startsWith(u"JM2026-00000002 "_s))
                    node = *it;
            testing::drive::clickNode(tree, node);
            typeOpinionAndLeave(w, w.findChild<QPlainTextEdit*>(u"Text8"_s), opinion);
            QTest::mouseClick(w.findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts(), QStringList());
            QCOMPARE(fixture_.directly(u"SELECT 意见 FROM 签报流转情况表 WHERE 签报文号 = 'JM2026-00000002' COLLATE BINARY"
                                       " AND 岗位编号 = 'GW003' COLLATE BINARY"_s),
                     QStringList{opinion});
            break;
        }
        case Opinion::BudgetAdjustment: {
            logIn(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s);
            approvals::budget::frm预算调整单审批 w(fixture_.session());
            w.show();
            typeOpinionAndLeave(w, w.findChild<QPlainTextEdit*>(u"Text1"_s), opinion);
            QTest::mouseClick(w.findChild<QPushButton*>(u"Command6"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts(), QStringList{u"审批意见已保存!"_s});
            QCOMPARE(fixture_.directly(u"SELECT a.审批记录 FROM 预算调整审批 a JOIN 预算调整审批单 r"
                                       " ON r.ID = a.预算调整ID WHERE r.调整单编号 = 'TZ-0105-01' COLLATE BINARY"
                                       " AND a.岗位代号 = 'GW003' COLLATE BINARY"_s),
                     QStringList{opinion});
            break;
        }
        case Opinion::Claim: {
            fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15)));
            logIn(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, u"GW005"_s);
            claims::Frm报销审批处理 w(fixture_.session());
            w.show();
            auto* pending = w.findChild<platform::FlexGrid*>(u"MSFlexGrid2"_s);
            QCOMPARE(pending->textMatrix(1, 1), u"2026-0104-000231"_s);
            testing::drive::clickCell(pending, 1, 1, true);
            w.openOpinionPanel();
            typeOpinionAndLeave(w, w.findChild<QPlainTextEdit*>(u"Text5"_s), opinion);
            fixture_.messages().answers = {platform::Answer::Yes};
            QTest::mouseClick(w.findChild<QPushButton*>(u"Command3"_s), Qt::LeftButton);
            QCOMPARE(fixture_.directly(u"SELECT a.审批意见 FROM 报销单审批 a JOIN 报销单表 c ON c.报销单ID = a.报销单ID"
                                       " WHERE c.报销单编号 = '2026-0104-000231' COLLATE BINARY"
                                       " AND a.岗位代号 = 'GW005' COLLATE BINARY"_s),
                     QStringList{opinion});
            break;
        }
        }
    }

    // Every window the catalogue opens, as the first demo user (总经理)
    // opens it: Tab typed into each of its editable multi-line boxes leaves
    // the box (one on the screen loses the focus) and puts nothing into it.
    void everyMultiLineBoxLetsTabMoveOn_data()
    {
        QTest::addColumn<QString>("window");
        registerWindows();
        QStringList names = fixture_.session().windows().names();
        names.sort();
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyMultiLineBoxLetsTabMoveOn()
    {
        QFETCH(QString, window);
        shell::LoginService login(fixture_.db(), fixture_.session().machineSettings());
        fixture_.session().user = login.posts(u"0001"_s).constFirst().fields.trimmed();
        main_ = std::make_unique<shell::MDIForm1>(fixture_.session());
        main_->resize(1024, 700);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
        testing::drive::makeActive(main_.get());
        auto* area = main_->findChild<QMdiArea*>();
        platform::ChildWindow* w = fixture_.session().windows().instance(window, area);
        QVERIFY(w);
        platform::showInArea(area, w);
        QTRY_VERIFY(w->isVisible());
        int boxes = 0;
        QStringList problems;
        for (QWidget* box : w->findChildren<QWidget*>()) {
            const std::optional<QString> before = boxText(box);
            if (!before || !editable(box))
                continue;
            ++boxes;
            // A box not on the screen yet is made ready as showing it would.
            box->ensurePolished();
            const bool shown = box->isVisible() && box->isEnabled();
            if (shown) {
                box->setFocus();
                if (!QTest::qWaitFor([box] { return box->hasFocus(); }, 5000)) {
                    problems << box->objectName() + u" never took the focus"_s;
                    continue;
                }
            }
            QTest::keyClick(box, Qt::Key_Tab);
            if (boxText(box) != before)
                problems << box->objectName() + u" took the tab"_s;
            else if (shown && box->hasFocus())
                problems << box->objectName() + u" kept the focus"_s;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        if (boxes == 0)
            QSKIP("the window has no multi-line text box");
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestTabInTextBoxes)
#include "test_TabInTextBoxes.moc"
