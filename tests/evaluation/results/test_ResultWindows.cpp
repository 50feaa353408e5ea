#include "evaluation/SheetFixture.h"
#include "evaluation/results/frm考评意见.h"
#include "evaluation/results/frm考评平均分统计.h"
#include "evaluation/results/frm考评结果.h"
#include "evaluation/results/frm考评结果排序.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/Controls.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "platform/printing/RecordingPrinter.h"
#include "support/LongName.h"
#include "support/Python.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::results;
using platform::PrintCall;

// The result windows driven as 王芳 (人事与培训部经理, GW004) would: show a
// published sheet, rank a run, average a date and export the opinions.
class TestResultWindows : public QObject {
    Q_OBJECT
    testing::TestDb f_;

    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    // Chooses an entry with the keyboard, as a user does in a closed list.
    static void choose(QComboBox* box, const QString& text)
    {
        const int target = box->findText(text);
        QVERIFY2(target >= 0, qPrintable(text));
        box->setFocus();
        if (box->currentIndex() < 0)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() < target)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > target)
            QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->currentIndex(), target);
    }
    static void click(QWidget& w, const QString& button)
    {
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
    }
    qint64 published(int i, double score)
    {
        return testing::addSheet(f_, {.number = u"P-%1"_s.arg(i, 2, 10, QChar(u'0')),
                                      .object = u"对象%1"_s.arg(i, 2, 10, QChar(u'0')), .finished = true,
                                      .score = score, .grade = score >= 80 ? QVariant(u"良好"_s) : QVariant()});
    }
    template <typename W> void open(W& w)
    {
        w.resize(1400, 850);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // The statistics of KP01's first date, as a user asks for them; the grid
    // they fill.
    platform::FlexGrid* statisticsOfTheFirstDate(frm考评平均分统计& w)
    {
        open(w);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        choose(child<QComboBox>(w, u"Combo2"_s), child<QComboBox>(w, u"Combo2"_s)->itemText(0));
        click(w, u"Command1"_s);
        return child<platform::FlexGrid>(w, u"MS1"_s);
    }

private slots:
    void init()
    {
        f_.reset();
        f_.messages().clear();
        f_.clock().fix(QDateTime(QDate(2026, 12, 28), QTime(9, 0)));
        f_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人事与培训部"_s, QString());
        f_.session().user.CurrentPostCode = u"GW004"_s;
    }

    // The chart engine (and the OpenGL it brings) stays out of the process
    // until the first window with charts opens; then its charts draw.
    void chartEngineLoadsWithTheFirstChart()
    {
#ifdef Q_OS_LINUX
        auto mapped = [] {
            QFile maps(u"/proc/self/maps"_s);
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Charts");
        };
        QVERIFY(!mapped());
        frm考评结果排序 w(f_.session());
        open(w);
        QVERIFY(mapped());
        QVERIFY(child<QWidget>(w, u"TopChart"_s)->inherits("QChartView"));
        QVERIFY(f_.messages().shown.isEmpty());
#else
        QSKIP("reads the process's memory map");
#endif
    }

    void displayShowsTheChosenSheet()
    {
        const qint64 sheet = published(1, 88.5);
        testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 20, .score = 85});
        testing::addLine(f_, sheet, {.item = u"安全管理"_s, .weight = 30, .description = u"一\r\n二\r\n三"_s});
        f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, '01', 'GW001', ?)"_s,
                     {sheet, u"很好\r\n继续保持"_s});
        frm考评结果 w(f_.session());
        open(w);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* runs = child<QComboBox>(w, u"Combo3"_s);
        QCOMPARE(runs->count(), 1);
        QVERIFY(runs->itemText(0).endsWith(u" [2026年第四季度]"_s));
        choose(runs, runs->itemText(0));
        choose(child<QComboBox>(w, u"Combo2"_s), u"对象01"_s);
        click(w, u"Command1"_s);
        auto* items = child<platform::FlexGrid>(w, u"MS1"_s);
        QCOMPARE(items->rows(), 3);
        QCOMPARE(items->textMatrix(1, 5), u"17.0000"_s);
        QCOMPARE(items->textMatrix(2, 3), QString());
        QCOMPARE(items->textMatrix(2, 5), u"0.0000"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), u"88.5"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"良好"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(2)"_s)->text(), QString());
        auto* opinions = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(opinions->textMatrix(1, 1), u"01 总公司"_s);
        // A two-line opinion shows as two lines, its row two lines high.
        QCOMPARE(opinions->textMatrix(1, 2), u"很好\n继续保持"_s);
        QVERIFY(opinions->rowHeight(1) >= 2 * int(opinions->fontMetrics().height() * opinions->twipsPerPixelY()));
        click(w, u"Command2"_s);
        QCOMPARE(f_.printer().documents(), 1);
        QVERIFY(f_.printer().texts().contains(u"考评表"_s));
    }

    // 考评结果显示's two printouts from the window in the main window's area,
    // at both of its sizes: an item whose description of 40 lines and an
    // opinion of as many make their rows taller than the grids' views. On
    // paper each row holds its lines: every printed line inside the row's
    // rules, none over the rows above and below.
    void printedRowsHoldTheirLines_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("grid");
        const std::pair<const char*, QSize> sizes[] = {{"1024×700", QSize(1024, 700)}, {"800×560", QSize(800, 560)}};
        for (const auto& [name, size] : sizes) {
            QTest::addRow("考评表 %s", name) << size << u"Command2"_s << u"MS1"_s;
            QTest::addRow("考评表意见 %s", name) << size << u"Command3"_s << u"MSFlexGrid1"_s;
        }
    }
    void printedRowsHoldTheirLines()
    {
        QFETCH(QSize, size);
        QFETCH(QString, button);
        QFETCH(QString, grid);
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << u"第%1条"_s.arg(i);
        const qint64 sheet = published(1, 88.5);
        testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 20, .score = 85});
        testing::addLine(f_, sheet, {.item = u"安全管理"_s, .weight = 30, .description = lines.join(u"\r\n"_s)});
        testing::addLine(f_, sheet, {.item = u"环境卫生"_s, .weight = 50, .score = 90});
        const std::pair<QString, QString> opinions[] = {{u"GW001"_s, lines.join(u"\r\n"_s)}, {u"GW002"_s, u"同意"_s}};
        for (const auto& [post, opinion] : opinions)
            f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, '01', ?, ?)"_s,
                         {sheet, post, opinion});
        catalog::registerWindows(f_.session());
        testing::drive::InTheArea in(f_.session(), size);
        QVERIFY(in.open(u"考评结果显示"_s, testing::drive::InTheArea::Desk::Closed));
        QWidget& w = *in.window();
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* runs = child<QComboBox>(w, u"Combo3"_s);
        choose(runs, runs->itemText(0));
        choose(child<QComboBox>(w, u"Combo2"_s), u"对象01"_s);
        click(w, u"Command1"_s);
        auto* shown = child<platform::FlexGrid>(w, grid);
        QVERIFY(shown->rows() > 2);
        // The view is shorter than the tall row's lines.
        QVERIFY(40 * shown->fontMetrics().height() > shown->viewport()->height());

        click(w, button);
        const platform::RecordingPrinter& printer = f_.printer();
        QCOMPARE(printer.documents(), 1);
        // The table's rules on each page: its rows lie between neighbouring
        // horizontal rules, from the caption row's top to the closing one.
        QStringList outside;
        QStringList printed;
        for (int page = 1; page <= printer.callsOf(PrintCall::Kind::NewPage).size() + 1; ++page) {
            QList<double> rules;
            for (const PrintCall& c : printer.callsOf(PrintCall::Kind::Line))
                if (c.page == page && c.y == c.y2 && !rules.contains(c.y))
                    rules << c.y;
            std::sort(rules.begin(), rules.end());
            QVERIFY(rules.size() >= 2);
            for (const PrintCall& c : printer.callsOf(PrintCall::Kind::Text)) {
                if (c.page != page || c.y < rules.first() || c.y >= rules.last())
                    continue;
                printed << c.text.split(u'\n');
                const double bottom = c.y + c.fontSize * 20 * double(c.text.count(u'\n') + 1);
                const double rowBottom = *std::upper_bound(rules.begin(), rules.end(), c.y);
                if (bottom > rowBottom + 0.5)
                    outside << u"%1… at %2..%3 in a row ending at %4"_s.arg(c.text.section(u'\n', 0, 0).trimmed())
                                   .arg(c.y).arg(bottom).arg(rowBottom);
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u"; "_s)));
        for (const QString& line : lines)
            QVERIFY2(printed.contains(line) || printed.contains(line + u'\r'), qPrintable(line + printed.join(u'|')));
    }

    // A run whose long name was pasted into the organising window, in the
    // date list of the display and the ranking windows in a main window of
    // 800×560: the list keeps within the window, which the name leaves as
    // wide as it opened, and gives the run whole as its tip.
    void aLongRunNameStaysWithinTheWindow_data()
    {
        QTest::addColumn<bool>("ranking");
        QTest::addColumn<QString>("runs");
        QTest::newRow("考评结果显示") << false << u"Combo3"_s;
        QTest::newRow("考评结果排序") << true << u"Combo2"_s;
    }
    void aLongRunNameStaysWithinTheWindow()
    {
        QFETCH(bool, ranking);
        QFETCH(QString, runs);
        testing::addSheet(f_, {.number = u"P-01"_s, .object = u"对象01"_s, .name = testing::longName(),
                               .finished = true, .score = 88.5});
        QMdiArea area;
        QVERIFY(testing::drive::showAt(area, 800, 560));
        testing::drive::makeActive(&area);
        platform::ChildWindow* w = ranking ? static_cast<platform::ChildWindow*>(new frm考评结果排序(f_.session()))
                                           : new frm考评结果(f_.session());
        platform::showInArea(&area, w);
        QCoreApplication::processEvents();
        const int opened = w->width();
        choose(child<QComboBox>(*w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* list = child<QComboBox>(*w, runs);
        choose(list, list->itemText(0));
        QVERIFY(list->currentText().contains(testing::longName()));
        QCOMPARE(list->toolTip(), list->currentText());
        QCoreApplication::processEvents();
        QCOMPARE(w->width(), opened);
        QCOMPARE(testing::drive::controlsOutside(*w), QStringList());
    }

    // Twenty sheets: ten in the top chart, the last ten in the bottom chart;
    // ties keep their order; the ranks are saved.
    void rankingTwentyObjects()
    {
        QList<qint64> ids;
        for (int i = 1; i <= 20; ++i)
            ids << published(i, i == 2 ? 99 : 100 - i);   // 对象01 99, 对象02 99 (tie), 对象03 97 ...
        frm考评结果排序 w(f_.session());
        open(w);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        QCOMPARE(child<QLabel>(w, u"Label3(0)"_s)->text(), u"考评满分分值：100.00"_s);
        auto* runs = child<QComboBox>(w, u"Combo2"_s);
        QVERIFY(runs->isEnabled());
        choose(runs, runs->itemText(0));
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 21);
        QCOMPARE(grid->textMatrix(1, 1), u"对象01"_s);
        QCOMPARE(grid->textMatrix(2, 1), u"对象02"_s);
        QCOMPARE(w.topBars().size(), 10);
        QCOMPARE(w.topBars().first(), 99.0);
        QCOMPARE(w.bottomBars().size(), 10);
        QCOMPARE(w.bottomBars().first(), 80.0);   // 对象20, the last row
        QVERIFY(child<QPushButton>(w, u"Command3"_s)->isEnabled());
        QCOMPARE(child<QLabel>(w, u"Label2(0)"_s)->text(), u"第1名    对象01"_s);
        QCOMPARE(child<QLabel>(w, u"Label2(9)"_s)->text(), u"第10名   对象10"_s);
        QCOMPARE(child<QLabel>(w, u"Label9(0)"_s)->text(), u"后第1名   对象20"_s);
        QCOMPARE(child<QLabel>(w, u"Label3(2)"_s)->text(), u"前10名最高分：99.00"_s);
        QCOMPARE(child<QLabel>(w, u"Label11(1)"_s)->text(), u"后10名最高分：89.00"_s);
        QCOMPARE(child<QLabel>(w, u"Label6(3)"_s)->text(), u"参加考评对象数：20"_s);
        click(w, u"Command3"_s);
        QVERIFY(child<QFrame>(w, u"Picture4"_s)->isVisible());
        QVERIFY(!child<QFrame>(w, u"Picture5"_s)->isVisible());
        click(w, u"Command1"_s);
        QCOMPARE(f_.directly(u"SELECT 考评对象 || ':' || 排序 FROM 考评表索引 NOT INDEXED ORDER BY 排序 LIMIT 3"_s),
                 (QStringList{u"对象01:1"_s, u"对象02:2"_s, u"对象03:3"_s}));
    }

    // The ranking window opened from the menu in the main window of the
    // default size and of a smaller screen's, over the desk: maximised, it
    // takes the area's width as it is (the area does not scroll sideways to
    // it), with a run of twenty-four objects ranked, the first of a name
    // longer than any window, either chart in front. Its pickers and buttons
    // stand in the area's view, the list, the figures and the names within
    // the view's width.
    void rankingWithinTheArea_data()
    {
        testing::drive::mainWindowSizes();
    }
    void rankingWithinTheArea()
    {
        QFETCH(QSize, size);
        for (int i = 1; i <= 24; ++i)
            testing::addSheet(f_, {.number = u"P-%1"_s.arg(i, 2, 10, QChar(u'0')),
                                   .object = i == 1 ? testing::longName() : u"阳光花园小区物业管理处第%1服务中心"_s.arg(i),
                                   .finished = true, .score = 100 - i});
        catalog::registerWindows(f_.session());
        testing::drive::InTheArea in(f_.session(), size);
        QVERIFY(in.open(u"考评结果排序"_s, testing::drive::InTheArea::Desk::Opened));
        platform::ChildWindow* w = in.window();
        choose(child<QComboBox>(*w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* runs = child<QComboBox>(*w, u"Combo2"_s);
        choose(runs, runs->itemText(0));
        QCOMPARE(child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s)->rows(), 25);
        QCOMPARE(child<QLabel>(*w, u"Label2(0)"_s)->toolTip(), u"第1名    "_s + testing::longName());

        QWidget* view = in.area()->viewport();
        // The pickers stand in view as the window opens; once the user has
        // scrolled down to a button below them, nothing scrolls sideways.
        const auto check = [&](const QStringList& across, bool pickersInView) {
            QCoreApplication::processEvents();
            QStringList problems = testing::drive::scrollsSideways(in.area(), in.frame());
            if (pickersInView)
                problems << testing::drive::outOfView(in.area(), w,
                                                      {u"Combo1"_s, u"Combo2"_s, u"Command1"_s, u"Command2"_s}, false);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
            // These within the view's width.
            for (const QString& name : across + QStringList{u"MSFlexGrid1"_s, u"Label6(3)"_s, u"Label3(3)"_s}) {
                QWidget* c = child<QWidget>(*w, name);
                const QRect r = c->isVisible() ? QRect(c->mapTo(view, QPoint(0, 0)), c->size()) : QRect();
                QVERIFY2(!r.isEmpty() && r.left() >= 0 && r.right() <= view->rect().right(), qPrintable(name));
            }
        };
        check({u"Command3"_s, u"Label2(0)"_s, u"Label2(9)"_s}, true);
        if (QTest::currentTestFailed())
            return;
        auto* last10 = child<QPushButton>(*w, u"Command3"_s);   // 后10名
        testing::drive::bringIntoView(last10);   // the user scrolls down to it
        QTest::mouseClick(last10, Qt::LeftButton);
        check({u"Command4"_s, u"Label9(0)"_s, u"Label9(9)"_s, u"Label11(2)"_s}, false);
    }

    void rankingSmallRuns_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("bars");
        QTest::newRow("r=1") << 1 << 1;
        QTest::newRow("r=2") << 2 << 1;
        QTest::newRow("r=3") << 3 << 1;
        QTest::newRow("r=4") << 4 << 2;
        QTest::newRow("r=19") << 19 << 9;
    }
    void rankingSmallRuns()
    {
        QFETCH(int, objects);
        QFETCH(int, bars);
        for (int i = 1; i <= objects; ++i)
            published(i, 100 - i);
        frm考评结果排序 w(f_.session());
        open(w);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* runs = child<QComboBox>(w, u"Combo2"_s);
        choose(runs, runs->itemText(0));
        QCOMPARE(w.topBars().size(), bars);
        QVERIFY(w.bottomBars().isEmpty());
        QVERIFY(!child<QPushButton>(w, u"Command3"_s)->isEnabled());
        QCOMPARE(child<QLabel>(w, u"Label2(0)"_s)->text(),
                 objects == 1 ? u"对象01"_s : u"第1名    对象01"_s);
        QCOMPARE(child<QLabel>(w, u"Label3(3)"_s)->text(),
                 u"最低分："_s + (objects == 1 ? u"99.00"_s : u"%1.00"_s.arg(100 - bars)));
    }

    // Choosing one run after another: the list, the names, the bars and the
    // button show the run chosen last and nothing of the one before, whether
    // it has as many bars or fewer; the places under the bars stay.
    void rankingAnotherRunReplacesTheFirst()
    {
        for (int i = 1; i <= 20; ++i) {
            published(i, 100 - i);   // the quarter's run: 对象01 99 … 对象20 80
            testing::addSheet(f_, {.number = u"R-%1"_s.arg(i), .object = u"丙%1"_s.arg(i), .name = u"年末复查"_s,
                                   .start = QDate(2026, 11, 1), .end = QDate(2026, 11, 30), .finished = true,
                                   .score = 50 + i});   // 丙20 70 … 丙01 51
        }
        for (int i = 1; i <= 3; ++i)
            testing::addSheet(f_, {.number = u"Q-%1"_s.arg(i), .object = u"乙%1"_s.arg(i), .name = u"年中抽查"_s,
                                   .start = QDate(2026, 6, 1), .end = QDate(2026, 6, 30), .finished = true,
                                   .score = 70 - i});
        frm考评结果排序 w(f_.session());
        open(w);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* runs = child<QComboBox>(w, u"Combo2"_s);
        QCOMPARE(runs->count(), 3);
        auto run = [&](const QString& name) {
            for (int i = 0; i < runs->count(); ++i)
                if (runs->itemText(i).endsWith(u'[' + name + u']'))
                    return runs->itemText(i);
            return QString();
        };
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* more = child<QPushButton>(w, u"Command3"_s);
        auto places = [&] {
            QStringList shown;
            for (QGraphicsItem* item : child<QGraphicsView>(w, u"TopChart"_s)->scene()->items())
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()
                    && text->toPlainText().startsWith(u'第'))
                    shown << text->toPlainText();
            shown.sort();
            return shown;
        };
        QStringList allPlaces{u"第一名"_s, u"第二名"_s, u"第三名"_s, u"第四名"_s, u"第五名"_s,
                              u"第六名"_s, u"第七名"_s, u"第八名"_s, u"第九名"_s, u"第十名"_s};
        allPlaces.sort();
        // The name list's labels: shown with the text given, or hidden and empty.
        auto names = [&](const QString& list) {
            QStringList texts;
            for (int i = 0; i < 10; ++i) {
                auto* l = child<QLabel>(w, list + u"(%1)"_s.arg(i));
                texts << (l->isHidden() ? u"-"_s + l->text() : l->text());
            }
            return texts;
        };
        QStringList hidden(10, u"-"_s);

        struct Shown { QString run; int rows; QList<double> top, bottom; QString top1, bottom10; };
        const QList<Shown> sequence{
            {u"2026年第四季度"_s, 20, {99, 98, 97, 96, 95, 94, 93, 92, 91, 90}, {80, 81, 82, 83, 84, 85, 86, 87, 88, 89},
             u"第1名    对象01"_s, u"后第10名  对象11"_s},
            {u"年末复查"_s, 20, {70, 69, 68, 67, 66, 65, 64, 63, 62, 61}, {51, 52, 53, 54, 55, 56, 57, 58, 59, 60},
             u"第1名    丙20"_s, u"后第10名  丙10"_s},
            {u"年中抽查"_s, 3, {69}, {}, u"第1名    乙1"_s, QString()},
            {u"2026年第四季度"_s, 20, {99, 98, 97, 96, 95, 94, 93, 92, 91, 90}, {80, 81, 82, 83, 84, 85, 86, 87, 88, 89},
             u"第1名    对象01"_s, u"后第10名  对象11"_s},
        };
        for (const Shown& e : sequence) {
            const QString text = run(e.run);
            QVERIFY2(!text.isEmpty(), qPrintable(e.run));
            choose(runs, text);
            QCOMPARE(grid->rows(), e.rows + 1);
            QCOMPARE(w.topBars(), e.top);
            QCOMPARE(w.bottomBars(), e.bottom);
            QCOMPARE(more->isEnabled(), !e.bottom.isEmpty());
            const QStringList top = names(u"Label2"_s);
            QCOMPARE(top.first(), e.top1);
            QCOMPARE(top.mid(e.top.size()), hidden.mid(e.top.size()));
            const QStringList bottom = names(u"Label9"_s);
            if (e.bottom.isEmpty()) {
                QCOMPARE(bottom, hidden);
            } else {
                QCOMPARE(bottom.last(), e.bottom10);
                QVERIFY(!bottom.contains(u"-"_s));
            }
            QCOMPARE(child<QLabel>(w, u"Label6(3)"_s)->text(), u"参加考评对象数：%1"_s.arg(e.rows));
            QCOMPARE(places(), allPlaces);
        }
        QVERIFY(f_.messages().shown.isEmpty());
    }

    void statisticsWindow()
    {
        const qint64 a = published(1, 90);
        f_.db().exec(u"UPDATE 考评表索引 SET 排序 = 1 WHERE 考评表ID = ?"_s, {a});
        const qint64 b = testing::addSheet(f_, {.number = u"P-B"_s, .object = u"乙"_s});
        testing::addLine(f_, a, {.item = u"服务质量"_s, .weight = 40, .score = 100});
        testing::addLine(f_, b, {.item = u"服务质量"_s, .weight = 40, .score = 50});
        frm考评平均分统计 w(f_.session());
        open(w);
        click(w, u"Command1"_s);
        QCOMPARE(f_.messages().texts().value(0), u"请选择考评体系！"_s);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        click(w, u"Command1"_s);
        QCOMPARE(f_.messages().texts().value(1), u"请选择考评时间！"_s);
        choose(child<QComboBox>(w, u"Combo2"_s), child<QComboBox>(w, u"Combo2"_s)->itemText(0));
        click(w, u"Command1"_s);
        QCOMPARE(f_.messages().texts().size(), 2);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        QCOMPARE(grid->cols(), 5);
        QCOMPARE(grid->rows(), 5);
        QCOMPARE(grid->textMatrix(1, 2), u"服务质量"_s);
        QCOMPARE(grid->textMatrix(4, 1), u"总计"_s);
        QCOMPARE(grid->textMatrix(4, 3), u"30.00"_s);
        auto* below = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(below->rows(), 2);
        QCOMPARE(below->textMatrix(1, 1), u"乙"_s);
        QCOMPARE(below->textMatrix(1, 2), u"0"_s);
        QCOMPARE(below->textMatrix(1, 3), QString());
    }

    // Only the two heading rows merge: "项目名称" over the item columns, the
    // other headings down both rows; two objects with equal grades, scores
    // or item cells keep a cell each.
    void statisticsMergesOnlyTheHeadings_data()
    {
        QTest::addColumn<QVariant>("grade");
        QTest::newRow("equal grades") << QVariant(u"合格"_s);
        QTest::newRow("equal scores") << QVariant();
    }
    void statisticsMergesOnlyTheHeadings()
    {
        QFETCH(QVariant, grade);
        for (const QString& object : {u"甲"_s, u"乙"_s}) {
            const qint64 sheet = testing::addSheet(f_, {.number = u"P-"_s + object, .object = object,
                                                        .score = 72.5, .grade = grade});
            testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 50, .score = 50});
            testing::addLine(f_, sheet, {.item = u"安全管理"_s, .weight = 50, .score = 50});
        }
        frm考评平均分统计 w(f_.session());
        auto* grid = statisticsOfTheFirstDate(w);
        QCOMPARE(grid->cols(), 6);
        QCOMPARE(grid->rows(), 5);
        const QString score = grade.isNull() ? u"72.50"_s : grade.toString();
        for (int r : {2, 3}) {
            QCOMPARE(grid->textMatrix(r, 2), u"25.00"_s);
            QCOMPARE(grid->textMatrix(r, 3), u"25.00"_s);
            QCOMPARE(grid->textMatrix(r, 4), u"50.00"_s);
            QCOMPARE(grid->textMatrix(r, 5), score);
        }
        grid->refreshMerges();
        for (int r = 2; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c) {
                QVERIFY2(grid->rowSpan(r, c) == 1, qPrintable(u"row %1 column %2"_s.arg(r).arg(c)));
                QVERIFY2(grid->columnSpan(r, c) == 1, qPrintable(u"row %1 column %2"_s.arg(r).arg(c)));
            }
        QCOMPARE(grid->columnSpan(0, 2), 2);
        QCOMPARE(grid->rowSpan(0, 2), 1);
        QCOMPARE(grid->columnSpan(1, 2), 1);
        for (int c : {0, 1, 4, 5}) {
            QCOMPARE(grid->rowSpan(0, c), 2);
            QCOMPARE(grid->columnSpan(0, c), 1);
        }
    }

    // The status bar shows the captions "部门" and "岗位", the date and the
    // time.
    void statisticsStatusBar()
    {
        frm考评平均分统计 w(f_.session());
        open(w);
        QStringList panels;
        for (int i = 1; i <= 4; ++i)
            panels << child<QLabel>(w, u"StatusBar1(%1)"_s.arg(i))->text();
        QCOMPARE(panels, (QStringList{u"部门"_s, u"岗位"_s, u"2026/12/28"_s, u"09:00"_s}));
        QVERIFY(!w.findChild<QLabel*>(u"StatusBar1(5)"_s));
        auto* bar = child<QWidget>(w, u"StatusBar1"_s);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry().bottom(), w.height() - 1 - w.layout()->contentsMargins().bottom());
    }

    // Long opinions wrap in the opinion column, which takes the width the
    // grid has left, and their rows grow until every line shows: in the
    // sheet's result and in the opinions query, at the area a 1024×700 main
    // window leaves and wider.
    void longOpinionsReadWhole()
    {
        const QString opinion = u"服务态度良好，投诉处理及时，公共区域保洁到位，但夜间巡查记录不全，"
                                u"设备维护计划执行滞后，请下季度重点改进并按月报告进展情况，继续保持现有优势。"_s
                                + u"\r\n"_s + u"第二点：加强培训。"_s;
        const qint64 sheet = published(1, 90);
        f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, '01', 'GW001', ?)"_s,
                     {sheet, opinion});
        const QList<QSize> sizes{QSize(1024, 603), QSize(1400, 850)};
        {
            frm考评结果 w(f_.session());
            w.resize(sizes[0]);
            open(w);
            w.resize(sizes[0]);
            choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
            auto* runs = child<QComboBox>(w, u"Combo3"_s);
            choose(runs, runs->itemText(0));
            choose(child<QComboBox>(w, u"Combo2"_s), u"对象01"_s);
            click(w, u"Command1"_s);
            auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
            for (const QSize size : sizes) {
                w.resize(size);
                // Widths are whole pixels: within half a pixel (7.5 twips) of the rule.
                QTRY_VERIFY(qAbs(grid->colWidth(2)
                                 - (grid->widthTwips() - grid->colWidth(0) - grid->colWidth(1) - 390)) <= 8);
                QVERIFY2(testing::readsWhole(grid, 1, 2), qPrintable(u"考评结果 at %1"_s.arg(size.width())));
            }
        }
        frm考评意见 w(f_.session());
        w.resize(sizes[0]);
        open(w);
        w.resize(sizes[0]);
        choose(child<QComboBox>(w, u"Combo1(0)"_s), child<QComboBox>(w, u"Combo1(0)"_s)->itemText(0));
        choose(child<QComboBox>(w, u"Combo1(1)"_s), child<QComboBox>(w, u"Combo1(1)"_s)->itemText(0));
        child<QListWidget>(w, u"List1"_s)->item(0)->setCheckState(Qt::Checked);
        click(w, u"Command3"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 3), opinion);
        for (const QSize size : sizes) {
            w.resize(size);
            // The opinion stands whole within the grid's width, beside the names.
            QTRY_VERIFY(grid->columnViewportPosition(3) + grid->columnWidth(3) <= grid->viewport()->width());
            QVERIFY2(testing::readsWhole(grid, 1, 3), qPrintable(u"考评意见 at %1"_s.arg(size.width())));
        }
    }

    // The places under the bars read whole ("第一名" … "第十名"), however
    // narrow the chart: a name that does not fit lying down stands upright.
    void rankingChartNamesShowWhole()
    {
        for (int i = 1; i <= 12; ++i)
            published(i, 100 - i);
        frm考评结果排序 w(f_.session());
        w.resize(1024, 603);
        open(w);
        w.resize(1024, 603);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* runs = child<QComboBox>(w, u"Combo2"_s);
        choose(runs, runs->itemText(0));
        for (const int width : {1024, 700, 1400}) {
            w.resize(width, 603);
            QTest::qWait(50);
            auto* chart = child<QGraphicsView>(w, u"TopChart"_s);
            QStringList labels;
            for (QGraphicsItem* item : chart->scene()->items())
                if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                    labels << text->toPlainText();
            for (const QString& place : {u"第一名"_s, u"第五名"_s, u"第十名"_s})
                QVERIFY2(labels.contains(place), qPrintable(u"at %1: %2"_s.arg(width).arg(labels.join(u' '))));
            for (const QString& label : labels)
                QVERIFY2(!label.contains(u"..."_s) && !label.contains(u'…'), qPrintable(label));
        }
    }

    void opinionsExport()
    {
        QTemporaryDir dir;
        const qint64 a = published(1, 90);
        f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, '01', 'GW001', '服务到位')"_s,
                     {a});
        frm考评意见 w(f_.session());
        open(w);
        // Export before any query: the grid's empty row is one block.
        const QString empty = dir.filePath(u"空.docx"_s);
        f_.fileDialogs().answers << empty;
        click(w, u"Command1"_s);
        QCOMPARE(f_.shell().opened, QStringList{empty});

        click(w, u"Command3"_s);
        QCOMPARE(f_.messages().texts().value(0), u"请选择日期！"_s);
        choose(child<QComboBox>(w, u"Combo1(0)"_s), child<QComboBox>(w, u"Combo1(0)"_s)->itemText(0));
        choose(child<QComboBox>(w, u"Combo1(1)"_s), child<QComboBox>(w, u"Combo1(1)"_s)->itemText(0));
        click(w, u"Command3"_s);
        QCOMPARE(f_.messages().texts().value(1), u"请选择考评体系！"_s);
        auto* list = child<QListWidget>(w, u"List1"_s);
        QCOMPARE(list->count(), 2);
        list->item(0)->setCheckState(Qt::Checked);
        click(w, u"Command3"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 3), u"服务到位"_s);

        const QString path = dir.filePath(u"意见.docx"_s);
        f_.fileDialogs().answers << path;
        click(w, u"Command1"_s);
        QCOMPARE(f_.shell().opened.last(), path);
        QProcess unzip;
        unzip.start(testing::python3(), {u"-c"_s, u"import sys,zipfile;sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))"_s, path});
        QVERIFY(unzip.waitForFinished(30000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY(xml.contains(u"管理处季度考核"_s));
        QVERIFY(xml.contains(u"意见：服务到位"_s));
        // The period line is the two pickers' texts as they stand.
        const QString from = child<QComboBox>(w, u"Combo1(0)"_s)->currentText();
        const QString to = child<QComboBox>(w, u"Combo1(1)"_s)->currentText();
        QVERIFY(!from.isEmpty() && !to.isEmpty());
        QVERIFY(xml.contains(from + u" 至 "_s + to));
        // Cancelling the dialog writes nothing more.
        const int opened = int(f_.shell().opened.size());
        click(w, u"Command1"_s);
        QCOMPARE(f_.shell().opened.size(), opened);

        // A document that cannot be shown is said so; it stays written.
        const QString unshown = dir.filePath(u"未打开.docx"_s);
        f_.fileDialogs().answers << unshown;
        f_.shell().succeed = false;
        f_.messages().clear();
        click(w, u"Command1"_s);
        QVERIFY(QFile::exists(unshown));
        QCOMPARE(f_.messages().shown.size(), 1);
        QCOMPARE(f_.messages().shown[0].text, u"文档已保存，但无法打开："_s + QDir::toNativeSeparators(unshown));
        QCOMPARE(f_.messages().shown[0].icon, platform::Icon::Information);
        QCOMPARE(f_.messages().shown[0].title, platform::programFileTitle());
    }

    // The workbook of 考评平均分表 takes its columns' widths from the
    // headings as the design pads them, in the grid's font (a blank narrower
    // than half an ideograph), whatever room the screen gives the headings.
    void statisticsExportKeepsTheDesignWidths()
    {
        QTemporaryDir dir;
        const qint64 sheet = testing::addSheet(f_, {.number = u"P-甲"_s, .object = u"甲"_s, .score = 80});
        testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 50, .score = 50});
        frm考评平均分统计 w(f_.session());
        platform::FlexGrid* grid = statisticsOfTheFirstDate(w);
        QCOMPARE(grid->textMatrix(2, 1), u"甲"_s);
        click(w, u"Command2"_s);
        QWidget* excel = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"frmToExcel"_s && top->isVisible())
                excel = top;
        QVERIFY(excel);
        const QString path = dir.filePath(u"平均分.xlsx"_s);
        f_.fileDialogs().answers << path;
        QTest::mouseClick(child<QToolButton>(*excel, u"Command1"_s), Qt::LeftButton);
        click(*excel, u"Command2"_s);
        QVERIFY(QFile::exists(path));
        QProcess reader;
        reader.start(testing::python3(),
                     {u"-c"_s,
                      u"import sys,zipfile,re\n"
                      "x=zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()\n"
                      "for m in re.finditer(r'<col\\b([^>]*)>',x):\n"
                      " a=dict(re.findall(r'(\\w+)=\"([^\"]*)\"',m.group(1)))\n"
                      " if int(a['min'])<=2<=int(a['max']): print(a['width'])\n"_s,
                      path});
        QVERIFY(reader.waitForFinished(30000));
        bool read = false;
        const double width = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().toDouble(&read);
        QVERIFY2(read, qPrintable(QString::fromUtf8(reader.readAllStandardError())));
        // The heading "考评对象" and its 38 blanks in the grid's font, with
        // the column's margin, in hundreds of twips: a character of width.
        const double twips = 1440.0 / grid->logicalDpiX();
        const double designed =
            (QFontMetrics(grid->font()).horizontalAdvance(u"考评对象"_s + QString(38, u' ')) * twips + 180) / 100;
        QVERIFY2(std::abs(width - designed) < 1, qPrintable(u"%1 written, %2 designed"_s.arg(width).arg(designed)));
        // The screen shows the heading whole, its blanks half an ideograph.
        QVERIFY(grid->colWidth(1) >= grid->captionWidth(u"考评对象"_s + QString(38, u' ')));
    }

    // The row numbers' column prints at the width its heading "序 " designs,
    // in the grid's font, with its margin, whatever room the screen gives
    // the heading; numbers wider than that widen it on screen and on paper
    // alike.
    void statisticsNumbersKeepTheirDesignWidth_data()
    {
        QTest::addColumn<int>("objects");
        QTest::newRow("two") << 2;
        QTest::newRow("a hundred and twenty") << 120;
    }
    void statisticsNumbersKeepTheirDesignWidth()
    {
        QFETCH(int, objects);
        for (int i = 1; i <= objects; ++i) {
            const qint64 sheet = testing::addSheet(f_, {.number = u"P-%1"_s.arg(i), .object = u"对象%1"_s.arg(i),
                                                        .score = 80, .rank = i});
            testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 50, .score = 50});
        }
        frm考评平均分统计 w(f_.session());
        platform::FlexGrid* grid = statisticsOfTheFirstDate(w);
        QCOMPARE(grid->textMatrix(grid->rows() - 1, 0), QString::number(objects + 1));
        QCOMPARE(grid->textMatrix(0, 0), u"序 "_s);
        const int designed = grid->designWidth(u"序 "_s) + 180;
        const int numbers = grid->textWidth(QString::number(objects + 1)) + 180;
        QVERIFY(objects < 100 ? numbers <= designed : numbers > designed);
        QCOMPARE(grid->printedWidth(0), std::max(designed, numbers));
        QVERIFY(grid->colWidth(0) >= std::max(numbers, grid->captionWidth(u"序 "_s) + 180));
    }

    // A run of two objects: the group figures beside the chart are those of
    // the top group, which for two objects is the best one alone, while the
    // overall figures cover both; the chart holds the one bar of that group.
    void rankingTwoObjectsGroupAndOverallFigures()
    {
        testing::addSheet(f_, {.number = u"P-01"_s, .object = u"阳光花园管理处"_s, .finished = true, .score = 84.28,
                               .grade = u"良好"_s});
        testing::addSheet(f_, {.number = u"P-02"_s, .object = u"翠湖苑管理处"_s, .objectCode = u"0106"_s,
                               .finished = true, .score = 62.40, .grade = u"合格"_s});
        frm考评结果排序 w(f_.session());
        open(w);
        choose(child<QComboBox>(w, u"Combo1"_s), u"KP01 管理处季度考核"_s);
        auto* runs = child<QComboBox>(w, u"Combo2"_s);
        choose(runs, runs->itemText(0));
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(w.topBars(), QList<double>{84.28});
        QCOMPARE(child<QLabel>(w, u"Label2(0)"_s)->text(), u"第1名    阳光花园管理处"_s);
        QVERIFY(child<QLabel>(w, u"Label2(1)"_s)->isHidden());
        const QStringList group{u"平均分：84.28"_s, u"最高分：84.28"_s, u"最低分：84.28"_s};
        const QStringList overall{u"平均分：73.34"_s, u"最高分：84.28"_s, u"最低分：62.40"_s, u"参加考评对象数：2"_s};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(child<QLabel>(w, u"Label3(%1)"_s.arg(i + 1))->text(), group[i]);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(child<QLabel>(w, u"Label6(%1)"_s.arg(i))->text(), overall[i]);
        QVERIFY(f_.messages().shown.isEmpty());
    }

    // "项目平均分" holds each object's weighted total, "考评得分" the sheet's
    // grade where it has one; a grade counts 0 in the "总计" mean, and the
    // objects below the overall average show their grade as "考评分".
    void statisticsTotalsAndGrades()
    {
        const struct {
            QString object;
            double score;
            QString grade;
            double quality;
            double safety;
        } sheets[] = {{u"对象01"_s, 84.28, u"良好"_s, 90, 80}, {u"对象02"_s, 62.40, u"合格"_s, 60, 60}};
        int n = 0;
        for (const auto& s : sheets) {
            const qint64 id = testing::addSheet(f_, {.number = u"P-%1"_s.arg(++n), .object = s.object,
                                                     .finished = true, .score = s.score, .grade = s.grade});
            testing::addLine(f_, id, {.item = u"服务质量"_s, .weight = 40, .score = s.quality});
            testing::addLine(f_, id, {.item = u"安全管理"_s, .weight = 60, .score = s.safety});
        }
        frm考评平均分统计 w(f_.session());
        auto* grid = statisticsOfTheFirstDate(w);
        QCOMPARE(grid->cols(), 6);
        QCOMPARE(grid->rows(), 5);
        QCOMPARE(grid->textMatrix(1, 4), u"项目平均分"_s);
        QCOMPARE(grid->textMatrix(1, 5), u"考评得分"_s);
        const QStringList expected[] = {{u"1"_s, u"对象01"_s, u"36.00"_s, u"48.00"_s, u"84.00"_s, u"良好"_s},
                                        {u"2"_s, u"对象02"_s, u"24.00"_s, u"36.00"_s, u"60.00"_s, u"合格"_s},
                                        {u"3"_s, u"总计"_s, u"30.00"_s, u"42.00"_s, u"72.00"_s, u"0.00"_s}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 6; ++c)
                QCOMPARE(grid->textMatrix(2 + r, c), expected[r][c]);
        auto* below = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(below->rows(), 2);
        QCOMPARE(below->textMatrix(0, 2), u"考评分      "_s);   // the design's heading, its blanks kept
        QCOMPARE(below->textMatrix(1, 1), u"对象02"_s);
        QCOMPARE(below->textMatrix(1, 2), u"合格"_s);
        QVERIFY(f_.messages().shown.isEmpty());
    }

    // The period pickers open with nothing chosen; a date typed in another
    // form than the entries' is no choice and is refused with the message.
    // Opinions are listed by system and department: the same opinion from
    // one department on two objects' sheets is one row.
    void opinionsPeriodsAndRows()
    {
        for (int i = 1; i <= 2; ++i) {
            const qint64 sheet = published(i, 90);
            f_.db().exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, '01', 'GW001', '服务到位')"_s,
                         {sheet});
        }
        frm考评意见 w(f_.session());
        open(w);
        auto* start = child<QComboBox>(w, u"Combo1(0)"_s);
        auto* end = child<QComboBox>(w, u"Combo1(1)"_s);
        for (QComboBox* box : {start, end}) {
            QCOMPARE(box->count(), 1);
            QCOMPARE(box->currentIndex(), -1);
            QCOMPARE(box->currentText(), QString());
        }
        QCOMPARE(start->itemText(0), platform::rt::format(QDate(2026, 10, 1)));
        QCOMPARE(end->itemText(0), platform::rt::format(QDate(2026, 12, 31)));
        child<QListWidget>(w, u"List1"_s)->item(0)->setCheckState(Qt::Checked);
        choose(end, end->itemText(0));
        start->setFocus();
        testing::drive::type(start->lineEdit(), u"2026.10.1"_s);
        click(w, u"Command3"_s);
        QCOMPARE(f_.messages().texts(), QStringList{u"请选择日期！"_s});
        QCOMPARE(QApplication::focusWidget(), start);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 3), QString());

        choose(start, start->itemText(0));
        click(w, u"Command3"_s);
        QCOMPARE(f_.messages().texts().size(), 1);
        QCOMPARE(grid->cols(), 4);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 1), u"管理处季度考核"_s);
        QCOMPARE(grid->textMatrix(1, 3), u"服务到位"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestResultWindows)
#include "test_ResultWindows.moc"
