#include "evaluation/DemoRun.h"
#include "evaluation/entry/ScoreEntryInMain.h"
#include "evaluation/entry/frm考评数据输入.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QTabBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::entry::frm考评数据输入;

// 考评数据输入 in the main window of a smaller screen (800 x 560), on the
// demo's run of 管理处季度考核: 王芳 organises it, and a scorer opens the window
// from the menu to score 阳光花园管理处's sheet.
class TestScoreEntryWindowSmaller : public QObject {
    Q_OBJECT
    testing::TestDb f_;

    void as(const QString& code, const QString& name, const QString& dept, const QString& post)
    {
        f_.loginAs(code, name, dept, QString(), QString());
        f_.session().user.CurrentPostCode = post;
    }

private slots:
    void init()
    {
        f_.reset();
        f_.messages().clear();
        f_.clock().fix(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        as(u"0002"_s, u"王芳"_s, u"0103"_s, u"GW004"_s);
        testing::startFirstQuarter(f_);
    }

    // The items' texts keep a width to read where the window is narrow: each
    // column of texts gives a line at least four ideographs (考评小结, the
    // grid's longest heading) or its whole longest text, where that is
    // shorter; where that leaves the grid short of room, a column with
    // nothing in it takes no more than its heading needs, and the score or
    // grade and the remark the user types stay in view.
    void itemTextsKeepAWidthToRead_data()
    {
        QTest::addColumn<QStringList>("scorer");   // code, name, department, post
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("item");
        QTest::newRow("张伟's scores") << QStringList{u"0001"_s, u"张伟"_s, u"01"_s, u"GW001"_s} << u"MS3"_s << 0
                                       << u"服务质量"_s;
        QTest::newRow("杨磊's grades") << QStringList{u"0006"_s, u"杨磊"_s, u"0105"_s, u"GW006"_s} << u"MS2"_s << 1
                                       << u"安全管理"_s;
    }
    void itemTextsKeepAWidthToRead()
    {
        QFETCH(QStringList, scorer);
        QFETCH(QString, grid);
        QFETCH(int, tab);
        QFETCH(QString, item);
        as(scorer[0], scorer[1], scorer[2], scorer[3]);
        const testing::ScoreEntryInMain entry = testing::openScoreEntry(f_, 800, 560);
        frm考评数据输入* w = entry.window;
        QVERIFY(w);
        auto* list = child<platform::FlexGrid>(*w, u"MS1"_s);
        const int sheet = testing::rowHolding(list, 4, u"0105"_s);
        QVERIFY(sheet > 0);
        clickCell(list, sheet, 2);
        auto* tabs = child<QTabBar>(*w, u"TabStrip1"_s);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        auto* g = child<platform::FlexGrid>(*w, grid);
        QTRY_VERIFY(g->isVisible());
        const int row = testing::rowHolding(g, 1, item);
        QVERIFY(row > 0);
        QVERIFY(!g->textMatrix(row, 2).isEmpty());
        QCoreApplication::processEvents();

        const QFontMetricsF metrics(g->font());
        const qreal four = metrics.horizontalAdvance(u"考评小结"_s);
        QStringList widths, problems;
        bool short_ = false;
        widths << u"\"序\" %1 px"_s.arg(g->columnWidth(0));
        for (int c = 1; c <= 5; ++c) {
            qreal widest = 0;
            for (int r = g->fixedRows(); r < g->rows(); ++r)
                for (const QString& line : g->textMatrix(r, c).split(u'\n'))
                    widest = std::max(widest, metrics.horizontalAdvance(line));
            const int room = testing::textRoom(g, row, c).width();
            widths << u"\"%1\" %2 px"_s.arg(g->textMatrix(0, c)).arg(g->columnWidth(c));
            short_ = short_ || room + 0.01 < widest;
            if (widest > 0 && room + 0.01 < std::min(widest, four))
                problems << u"\"%1\" gives its texts %2 px"_s.arg(g->textMatrix(0, c)).arg(room);
        }
        QVERIFY2(short_, qPrintable(u"the grid is not short of room: "_s + widths.join(u", "_s)));
        for (int c = 1; c <= 5; ++c) {
            bool empty = true;
            for (int r = g->fixedRows(); r < g->rows(); ++r)
                empty = empty && g->textMatrix(r, c).isEmpty();
            // The grade column keeps room for the grade list laid over it.
            if (empty && g->colWidth(c) > g->fittingWidth(0, c) && !(grid == u"MS2"_s && c == 4))
                problems << u"\"%1\", empty, takes %2 px"_s.arg(g->textMatrix(0, c)).arg(g->columnWidth(c));
        }
        for (const int c : {4, 5})
            if (!testing::columnWhollyInView(g, c))
                problems << u"\"%1\" is out of view"_s.arg(g->textMatrix(0, c));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s) + u" (columns: "_s + widths.join(u", "_s) + u')'));
        if (grid == u"MS2"_s) {
            // The grade list over the cell shows its grades whole.
            clickCell(g, row, 4);
            auto* grades = child<QComboBox>(*w, u"com1"_s);
            QTRY_VERIFY(grades->isVisible());
            QVERIFY2(grades->width() >= grades->sizeHint().width(),
                     qPrintable(u"the grade list is %1 px, its grades need %2"_s.arg(grades->width())
                                    .arg(grades->sizeHint().width())));
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestScoreEntryWindowSmaller)
#include "test_ScoreEntryWindowSmaller.moc"
