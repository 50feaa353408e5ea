#include "platform/Clock.h"
#include "platform/Db.h"
#include "platform/FlexGrid.h"
#include "support/TestDb.h"
#include "worklog/Frm小区经理日志.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// The log entry window driven as its author does.
class TestWorkLogWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.db().exec(u"DELETE FROM office工作日志 WHERE 提交日期 IS NULL"_s);
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0006"_s;
        u.CurrentUserName = u"杨磊"_s;
        u.CurrentDeptCode = u"0105"_s;
        u.CurrentPostCode = u"GW006"_s;
    }

    void submittedLogShowsItsRouteAndCannotBeSaved()
    {
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(list->count(), 1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(child<QTextEdit>(&w, u"Text3"_s)->toPlainText().left(2), u"3栋"_s);
        QVERIFY(!child<QPushButton>(&w, u"Command3"_s)->isEnabled());
        auto* submit = child<QPushButton>(&w, u"Command1"_s);
        QCOMPARE(submit->text(), u"流转信息"_s);
        QTest::mouseClick(submit, Qt::LeftButton);
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QVERIFY(child<QWidget>(&w, u"Picture7"_s)->isVisible());
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 1), u"总经理办公室 主任"_s);
        QCOMPARE(grid->textMatrix(1, 2), u"王芳"_s);
    }

    void savingAfterRelistingWritesTheLoadedLog()
    {
        fixture_.db().exec(u"INSERT INTO office工作日志 (日期, 操作员工号, 自查情况, 部门, 岗位) VALUES ('2026-12-09', '0006', '昨日', '0105', 'GW006')"_s);
        worklog::Frm小区经理日志 w(fixture_.session());
        w.show();
        auto* list = child<QListWidget>(&w, u"List1"_s);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentItem()->text(), u"2026-12-09"_s);
        child<QTextEdit>(&w, u"Text3"_s)->setPlainText(u"昨日补记"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(list->currentRow(), -1);
        QTest::mouseClick(child<QPushButton>(&w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT count(*) FROM office工作日志 NOT INDEXED WHERE 操作员工号 = '0006' COLLATE BINARY"_s),
                 QStringList{u"2"_s});
        QCOMPARE(fixture_.directly(u"SELECT 自查情况 FROM office工作日志 NOT INDEXED WHERE 日期 LIKE '2026-12-09%'"_s),
                 QStringList{u"昨日补记"_s});
        // Submitting turns the button into the route view and stops saving.
        QTest::mouseClick(child<QPushButton>(&w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(child<QPushButton>(&w, u"Command1"_s)->text(), u"流转信息"_s);
        QVERIFY(!child<QPushButton>(&w, u"Command3"_s)->isEnabled());
    }
};

QTEST_MAIN(TestWorkLogWindow)
#include "test_WorkLogWindow.moc"
