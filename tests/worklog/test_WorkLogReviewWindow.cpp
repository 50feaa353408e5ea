#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "support/TestDb.h"
#include "worklog/Frm经理日志.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// The review window driven as the reviewer does.
class TestWorkLogReviewWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    static void clickCell(platform::FlexGrid* grid, int row, int col)
    {
        const QModelIndex cell = grid->model()->index(row, col);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(17, 0)));
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0002"_s;
        u.CurrentUserName = u"王芳"_s;
        u.CurrentDeptCode = u"0101"_s;
        u.CurrentPostCode = u"GW002"_s;
    }

    void agreeingDeliversTheNextStepOnce()
    {
        worklog::Frm经理日志 w(fixture_.session());
        w.show();
        auto* list = child<platform::FlexGrid>(&w, u"RenYuanGrid"_s);
        QCOMPARE(list->rows(), 2);
        QCOMPARE(list->textMatrix(1, 2), u"杨磊"_s);
        clickCell(list, 1, 1);
        QCOMPARE(child<QLineEdit>(&w, u"Text2"_s)->text(), u"杨磊"_s);
        QCOMPARE(child<QLineEdit>(&w, u"Text8"_s)->text(), u"周杰"_s);
        auto* agree = child<QPushButton>(&w, u"Command1"_s);
        QVERIFY(agree->isEnabled());
        child<QTextEdit>(&w, u"Text1"_s)->setPlainText(u"已阅，请跟进"_s);
        QTest::mouseClick(agree, Qt::LeftButton);
        QVERIFY(!agree->isEnabled());
        QTest::mouseClick(agree, Qt::LeftButton);
        QCOMPARE(fixture_.directly(u"SELECT 环节序号 || '/' || 岗位代号 || '/' || ifnull(审批内容, '-') FROM 工作日志流转情况 "
                                   u"NOT INDEXED ORDER BY Uniqueid"_s),
                 (QStringList{u"1/GW002/已阅，请跟进"_s, u"2/GW001/-"_s}));
        QTest::mouseClick(child<QPushButton>(&w, u"Command7"_s), Qt::LeftButton);
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s)->rows(), 3);
        QVERIFY(fixture_.messages().texts().isEmpty());
    }
};

QTEST_MAIN(TestWorkLogReviewWindow)
#include "test_WorkLogReviewWindow.moc"
