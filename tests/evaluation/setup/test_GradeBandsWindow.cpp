#include "evaluation/setup/frm考评结果评判标准设置.h"
#include "evaluation/setup/SetupFixture.h"
#include "evaluation/setup/WindowDriving.h"
#include "platform/core/Messages.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::setup::frm考评结果评判标准设置;
using namespace setupdrive;

// The grade bands window driven by its buttons: add, change the band that
// filled the boxes, delete, and the boxes' digit filter.
class TestGradeBandsWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    qint64 system_ = 0;

    QStringList stored()
    {
        return fixture_.directly(u"SELECT 等级 || ' ' || CAST(大于等于 AS INTEGER) || '-' || CAST(小于 AS INTEGER) || ' ' || CAST(排序 AS INTEGER) FROM 考评结果评判标准"
                                 " WHERE 体系标识ID = %1 ORDER BY ID"_s.arg(system_));
    }
    void fill(frm考评结果评判标准设置& w, const QStringList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            retype(child<QLineEdit>(w, u"Text1(%1)"_s.arg(i)), values[i]);
    }

    // The window shown on the test's system and made active.
    bool shownForTheSystem(frm考评结果评判标准设置& w)
    {
        w.setTag(QString::number(system_));
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.loginAs(u"0002"_s, u"李明"_s, u"0103"_s, u"人事部"_s, u"01"_s);
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
        system_ = setupfixture::addSystem(fixture_.db(), u"T1"_s, u"针对岗位考核"_s, u"GW004"_s);
    }

    // The band's figure boxes take digits alone, by every way text goes in,
    // each judged by the text it makes: 30 over the selection goes in,
    // dropped at the end of 1 it makes 130, and 3.5 goes in by no way.
    void theFigureBoxesJudgeEveryWay_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("小于") << u"Text1(0)"_s;
        QTest::newRow("大于等于") << u"Text1(1)"_s;
        QTest::newRow("排序") << u"Text1(3)"_s;
    }
    void theFigureBoxesJudgeEveryWay()
    {
        QFETCH(QString, box);
        frm考评结果评判标准设置 w(fixture_.session());
        QVERIFY(shownForTheSystem(w));
        click(w, u"Command1"_s);
        auto* figure = child<QLineEdit>(w, box);
        QTest::mouseClick(figure, Qt::LeftButton);
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            figure, {u"1"_s, u"30"_s, u"130"_s, u"3.5"_s}, [this] { fixture_.messages().clear(); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    void addChangeDelete()
    {
        frm考评结果评判标准设置 w(fixture_.session());
        QVERIFY(shownForTheSystem(w));
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 1);
        QVERIFY(!child<QPushButton>(w, u"Command3"_s)->isEnabled());

        // Two bands added; an empty grade box is refused first.
        click(w, u"Command1"_s);
        QCOMPARE(child<QPushButton>(w, u"Command1"_s)->text(), u"取消新增"_s);
        fill(w, {u"60"_s, u"0"_s, QString(), u"2"_s});
        click(w, u"Command3"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入等于！"_s});
        QCOMPARE(fixture_.messages().shown[0].icon, platform::Icon::Information);
        QCOMPARE(fixture_.messages().shown[0].title, platform::programFileTitle());
        QVERIFY(stored().isEmpty());
        fill(w, {u"60"_s, u"0"_s, u"差"_s, u"2"_s});
        click(w, u"Command3"_s);
        QCOMPARE(child<QPushButton>(w, u"Command1"_s)->text(), u"新增"_s);
        click(w, u"Command1"_s);
        fill(w, {u"101"_s, u"60"_s, u"好"_s, u"1"_s});
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"101"_s);
        click(w, u"Command3"_s);
        QCOMPARE(stored(), (QStringList{u"差 0-60 2"_s, u"好 60-101 1"_s}));
        QCOMPARE(grid->rows(), 3);

        // Letters are refused by the bound boxes.
        retype(child<QLineEdit>(w, u"Text1(1)"_s), u"5a-."_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"5"_s);

        // 刷新列表 orders by 排序; the current row is the last band, but the
        // boxes are empty: 修改 changes nothing.
        click(w, u"Command5"_s);
        QCOMPARE(grid->textMatrix(1, 3), u"好"_s);
        click(w, u"Command2"_s);
        QCOMPARE(stored(), (QStringList{u"差 0-60 2"_s, u"好 60-101 1"_s}));

        // Boxes filled from row 1, another row made current: 修改 changes row 1's band.
        clickCell(grid, 1, 2);
        QCOMPARE(child<QLineEdit>(w, u"Text1(2)"_s)->text(), u"好"_s);
        grid->setRow(2);
        retype(child<QLineEdit>(w, u"Text1(2)"_s), u"优"_s);
        click(w, u"Command2"_s);
        QCOMPARE(stored(), (QStringList{u"差 0-60 2"_s, u"优 60-101 1"_s}));
        QCOMPARE(grid->textMatrix(1, 3), u"优"_s);
        QCOMPARE(grid->textMatrix(2, 3), u"差"_s);

        // Delete the first band: the question names the 序 shown.
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        clickCell(grid, 1, 1);
        click(w, u"Command4"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"你确定要删除序号为 1的数据吗？"_s});
        QCOMPARE(stored(), QStringList{u"差 0-60 2"_s});
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 0), u"1"_s);
    }

    // A stored band of more than three characters (85.5) fills its box
    // whole and 修改 keeps it; three characters hold what is typed.
    void aStoredBandShowsWhole()
    {
        fixture_.db().exec(u"INSERT INTO 考评结果评判标准 (体系标识ID, 排序, 等级, 大于等于, 小于) VALUES (?, 1, '良', 85.5, 95.5)"_s,
                           {system_});
        frm考评结果评判标准设置 w(fixture_.session());
        QVERIFY(shownForTheSystem(w));
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        clickCell(grid, 1, 2);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"95.5"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"85.5"_s);
        retype(child<QLineEdit>(w, u"Text1(2)"_s), u"优"_s);
        click(w, u"Command2"_s);
        QCOMPARE(fixture_.directly(u"SELECT 等级 || ' ' || 大于等于 || '-' || 小于 FROM 考评结果评判标准 WHERE 体系标识ID = %1"_s
                                       .arg(system_)),
                 QStringList{u"优 85.5-95.5"_s});
        retype(child<QLineEdit>(w, u"Text1(1)"_s), u"1234"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"123"_s);
    }

    // 修改 writes the changed band into its row and widens 小于, 大于等于 and
    // 等级 to their new texts: a long grade reads whole at once, not only
    // after 刷新列表.
    void aChangedGradeReadsWhole()
    {
        fixture_.db().exec(u"INSERT INTO 考评结果评判标准 (体系标识ID, 排序, 等级, 大于等于, 小于) VALUES (?, 1, '差', 0, 60)"_s,
                           {system_});
        frm考评结果评判标准设置 w(fixture_.session());
        QVERIFY(shownForTheSystem(w));
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 2);
        clickCell(grid, 1, 3);
        QCOMPARE(child<QLineEdit>(w, u"Text1(2)"_s)->text(), u"差"_s);
        const QString grade = u"待改进（未完成年度考核指标）"_s;
        retype(child<QLineEdit>(w, u"Text1(2)"_s), grade);
        click(w, u"Command2"_s);   // 修改
        QCOMPARE(stored(), QStringList{grade + u" 0-60 1"_s});
        QCOMPARE(grid->textMatrix(1, 3), grade);
        QVERIFY2(grid->fittingWidth(1, 3) <= grid->colWidth(3),
                 qPrintable(u"等级 %1 twips for a text of %2"_s.arg(grid->colWidth(3)).arg(grid->fittingWidth(1, 3))));
        QCOMPARE(grid->cellTip(1, 3), QString());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestGradeBandsWindow)
#include "test_GradeBandsWindow.moc"
