// The four result windows on a published run of 300 evaluated departments
// (10 items each, two opinions on every sheet), each timed from the click
// that fills its grid to the grid painted, against the same statements on
// raw SQLite plus one fill and paint of a grid shaped as the window's (its
// texts, column widths, row heights and wrapping).
//   BM_Display_Window     察看 in 考评结果 (one sheet: items, result, opinions)
//   BM_Display_Raw
//   BM_Ranking_Window     choosing the run in 考评结果排序 (grid and charts)
//   BM_Ranking_Raw
//   BM_Statistics_Window  统计 in 考评平均分统计 (300 objects × 10 items)
//   BM_Statistics_Raw
//   BM_Opinions_Window    查询 in 考评意见 (600 opinions)
//   BM_Opinions_Raw

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "evaluation/results/frm考评平均分统计.h"
#include "evaluation/results/frm考评意见.h"
#include "evaluation/results/frm考评结果.h"
#include "evaluation/results/frm考评结果排序.h"
#include "evaluation/results/ResultsService.h"
#include "evaluation/run/RunService.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "platform/db/Schema.h"
#include "platform/db/Transaction.h"

#include <QComboBox>
#include <QDateTime>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int objectTotal = 300;
constexpr int itemTotal = 10;

const QDate runStart(2026, 1, 1);
const QDate runEnd(2026, 3, 31);
const QString runName = u"第1次"_s;

struct World : bench::BenchSession {
    qint64 systemId = 0;
    QDate runDay;
    std::unique_ptr<bench::RawConnection> raw;

    World()
    {
        clock.fix(QDateTime(QDate(2026, 3, 31), QTime(16, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        session.user.CurrentUserCode = u"0002"_s;
        session.user.CurrentDeptCode = u"B0"_s;
        session.user.CurrentDeptName = u"考评部"_s;
        session.user.CurrentPostCode = u"BGW0"_s;
        session.user.CurrentPostName = u"考评员"_s;
        platform::Db& db = session.db();
        systemId = bench::addDepartmentSystem(db, itemTotal, u"优：完全达到要求\r\n良：基本达到要求\r\n差：未达到要求"_s);
        for (int d = 1; d <= 2; ++d)
            db.exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES (?, ?)"_s,
                    {u"BKD%1"_s.arg(d), u"考评意见部门%1"_s.arg(d)});

        // The run, started as the organiser does.
        evaluation::run::RunService service(session);
        evaluation::run::StartRequest request;
        request.system = *service.system(systemId);
        request.run = {systemId, runStart, runEnd, runName};
        for (int o = 1; o <= objectTotal; ++o)
            request.objects.append({u"B%1"_s.arg(o, 3, 10, QChar(u'0')), u"部门%1"_s.arg(o), u"BH%1"_s.arg(o)});
        service.start(request);
        runDay = clock.today();

        // Scored and published: item scores, the sheet's score and grade,
        // and two opinions on every sheet.
        platform::Transaction tx(db);
        db.exec(u"UPDATE 考评表 SET 分值 = 60 + (ID * 7) % 41"_s);
        db.exec(u"UPDATE 考评表索引 SET 考评结束 = 1, 考评分值 = (SELECT SUM(分值 * 权重) / 100 FROM 考评表"
                " WHERE 考评表.考评表索引ID = 考评表索引.考评表ID)"_s);
        db.exec(u"UPDATE 考评表索引 SET 考评结果 = '优秀' WHERE 考评分值 >= 90"_s);
        for (const platform::Row& r : db.query(u"SELECT 考评表ID FROM 考评表索引 WHERE 标识ID = ?"_s, {systemId}))
            for (int d = 1; d <= 2; ++d)
                db.exec(u"INSERT INTO 考评意见 (考评表索引ID, 部门编号, 岗位编号, 考评意见) VALUES (?, ?, 'BS1', ?)"_s,
                        {r.integer(u"考评表ID"_s), u"BKD%1"_s.arg(d),
                         u"第%1号考评表：工作认真负责，按时完成各项任务。\r\n希望在服务质量和安全管理方面继续提高，"
                         "加强与业主的沟通。"_s.arg(r.integer(u"考评表ID"_s))});
        tx.commit();

        raw = std::make_unique<bench::RawConnection>(paths.embeddedDatabase(), [this] { return clock.now(); });
        std::fprintf(stderr, "%lld published sheets, %lld sheet items, %lld opinions\n",
                     db.scalar(u"SELECT COUNT(*) FROM 考评表索引 WHERE 考评结束 = 1"_s).toLongLong(),
                     db.scalar(u"SELECT COUNT(*) FROM 考评表"_s).toLongLong(),
                     db.scalar(u"SELECT COUNT(*) FROM 考评意见"_s).toLongLong());
    }
};

World& world()
{
    static World w;
    return w;
}

QDateTime midnight(const QDate& day) { return QDateTime(day, QTime(0, 0)); }

template <typename T> T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Chooses an entry with the keyboard, as a user does in a closed list.
void choose(QComboBox* box, int target)
{
    if (target < 0 || target >= box->count())
        qFatal("%s has no entry %d", qPrintable(box->objectName()), target);
    box->setFocus();
    if (box->currentIndex() < 0)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() < target)
        QTest::keyClick(box, Qt::Key_Down);
    if (box->currentIndex() != target)
        qFatal("cannot choose entry %d of %s", target, qPrintable(box->objectName()));
}

void click(QWidget& w, const QString& button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

template <typename W> void open(W& w)
{
    w.resize(1400, 850);
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qFatal("window not shown");
}

// The texts of a grid's rows below its captions.
using Texts = QList<QStringList>;
Texts textsOf(const platform::FlexGrid* grid)
{
    Texts texts;
    for (int r = 1; r < grid->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->cols(); ++c)
            row << grid->textMatrix(r, c);
        texts << row;
    }
    return texts;
}

// Paints what a fill left to paint, as the event loop's next turn would:
// the user sees the grid filled only then.
void paintPending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// A plain grid in a window of the result windows' size, filled once with a
// window's texts in its grid's shape: one row count, every cell, then the
// paint. The shape is copied, not measured, except that a grid whose rows
// grow to their text (the opinions) has each line of that column measured
// once, the least such a window must do to size its rows.
struct PlainGrid {
    QWidget window;
    platform::FlexGrid* grid = new platform::FlexGrid(&window);
    const platform::FlexGrid* like = nullptr;
    explicit PlainGrid(const platform::FlexGrid* shapedAs) : like(shapedAs)
    {
        window.resize(1400, 850);
        grid->setGeometry(shapedAs->geometry());
        grid->setWordWrap(shapedAs->wordWrap());
        grid->setFont(shapedAs->font());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("window not shown");
    }
    int measuredCol = -1;   // the column whose lines size the rows
    QString lineBreak;
    void measureLines(int col, const QString& breakAt)
    {
        measuredCol = col;
        lineBreak = breakAt;
    }
    void fill(const Texts& texts, int fixedRows = 1)
    {
        grid->setRedraw(false);
        grid->setRows(fixedRows);
        grid->setCols(like->cols());
        grid->setRows(fixedRows + int(texts.size()));
        for (int c = 0; c < like->cols(); ++c)
            grid->setColWidth(c, like->colWidth(c));
        for (int r = 0; r < grid->rows(); ++r)
            grid->setRowHeight(r, like->rowHeight(r));
        for (int r = 0; r < texts.size(); ++r)
            for (int c = 0; c < texts[r].size(); ++c)
                grid->setTextMatrix(fixedRows + r, c, texts[r][c]);
        if (measuredCol >= 0) {
            const QFontMetrics metrics(grid->font());
            int widths = 0;
            for (const QStringList& row : texts)
                for (const QString& line : row[measuredCol].split(lineBreak))
                    widths += metrics.horizontalAdvance(line);
            benchmark::DoNotOptimize(widths);
        }
        grid->setRedraw(true);
        paintPending();
    }
};

void report(benchmark::State& state, const Texts& texts)
{
    state.counters["rows"] = double(texts.size());
}

// Times the button's click up to the window painted, and reports the rows
// of the grid it fills.
void timeClicks(benchmark::State& state, QWidget& window, const QString& button, const QString& grid)
{
    for (auto _ : state) {
        click(window, button);
        paintPending();
    }
    report(state, textsOf(child<platform::FlexGrid>(window, grid)));
}

// ---- 考评结果: one sheet ---------------------------------------------------

struct Display {
    evaluation::results::frm考评结果 window{world().session};
    qint64 sheet = 0;
    Display()
    {
        open(window);
        choose(child<QComboBox>(window, u"Combo1"_s), child<QComboBox>(window, u"Combo1"_s)->findText(u"BK01 基准考核"_s));
        choose(child<QComboBox>(window, u"Combo3"_s), 0);
        auto* objects = child<QComboBox>(window, u"Combo2"_s);
        choose(objects, objects->count() - 1);
        sheet = objects->currentData().toLongLong();
    }
};

void BM_Display_Window(benchmark::State& state)
{
    Display d;
    timeClicks(state, d.window, u"Command1"_s, u"MS1"_s);
}
BENCHMARK(BM_Display_Window)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The same click with no object chosen: the window returns at once, so this
// is the cost of the click itself (events, the button's press and release).
void BM_Display_EmptyClick(benchmark::State& state)
{
    Display d;
    child<QComboBox>(d.window, u"Combo2"_s)->setCurrentIndex(-1);
    for (auto _ : state) {
        click(d.window, u"Command1"_s);
        paintPending();
    }
}
BENCHMARK(BM_Display_EmptyClick)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Display_Raw(benchmark::State& state)
{
    Display d;
    click(d.window, u"Command1"_s);
    const Texts items = textsOf(child<platform::FlexGrid>(d.window, u"MS1"_s));
    const Texts opinions = textsOf(child<platform::FlexGrid>(d.window, u"MSFlexGrid1"_s));
    PlainGrid g1(child<platform::FlexGrid>(d.window, u"MS1"_s)), g2(child<platform::FlexGrid>(d.window, u"MSFlexGrid1"_s));
    g2.measureLines(2, u"\n"_s);
    bench::RawConnection& raw = *world().raw;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            raw.readAll("SELECT 项目名称, 标准描述, 分值, 权重 FROM 考评表 WHERE 考评表索引ID = ?", {d.sheet}));
        benchmark::DoNotOptimize(
            raw.readAll("SELECT 考评分值, 考评结果, 排序 FROM 考评表索引 WHERE 考评表ID = ?", {d.sheet}));
        benchmark::DoNotOptimize(raw.readAll(
            "SELECT 考评意见.部门编号, 考评意见.考评意见, 职能部门new.职能部门名称 FROM 考评意见 "
            "INNER JOIN 职能部门new ON 考评意见.部门编号 = 职能部门new.职能部门编号 WHERE 考评意见.考评表索引ID = ?",
            {d.sheet}));
        g1.fill(items);
        g2.fill(opinions);
    }
    report(state, items);
}
BENCHMARK(BM_Display_Raw)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// ---- 考评结果排序: the run's 300 sheets -------------------------------------

struct Ranking {
    evaluation::results::frm考评结果排序 window{world().session};
    QComboBox* runs = nullptr;
    Ranking()
    {
        open(window);
        choose(child<QComboBox>(window, u"Combo1"_s), child<QComboBox>(window, u"Combo1"_s)->findText(u"BK01 基准考核"_s));
        runs = child<QComboBox>(window, u"Combo2"_s);
    }
    void pickRun()
    {
        runs->setCurrentIndex(-1);
        choose(runs, 0);
    }
};

// Each pick finds every score changed since the last (by half a point up,
// then down), as choosing another run would, so nothing shown stays.
void BM_Ranking_Window(benchmark::State& state)
{
    Ranking k;
    World& w = world();
    double step = 0.5;
    for (auto _ : state) {
        state.PauseTiming();
        w.session.db().exec(u"UPDATE 考评表索引 SET 考评分值 = 考评分值 + ? WHERE 标识ID = ?"_s, {step, w.systemId});
        step = -step;
        k.runs->setCurrentIndex(-1);
        state.ResumeTiming();
        choose(k.runs, 0);
        paintPending();
    }
    report(state, textsOf(child<platform::FlexGrid>(k.window, u"MSFlexGrid1"_s)));
}
BENCHMARK(BM_Ranking_Window)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Ranking_Raw(benchmark::State& state)
{
    Ranking k;
    k.pickRun();
    const Texts ranked = textsOf(child<platform::FlexGrid>(k.window, u"MSFlexGrid1"_s));
    PlainGrid g(child<platform::FlexGrid>(k.window, u"MSFlexGrid1"_s));
    bench::RawConnection& raw = *world().raw;
    const qint64 system = world().systemId;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.readAll(
            "SELECT 考评表ID, 考评对象, 考评分值, 考评结果 FROM 考评表索引 WHERE 考评起始日期 = ? AND 考评终止日期 = ?"
            " AND 标识ID = ? AND 考评结束 = 1 AND 考评表名称 = ? ORDER BY 考评分值 DESC, 考评表ID",
            {midnight(runStart), midnight(runEnd), system, runName}));
        g.fill(ranked);
    }
    report(state, ranked);
}
BENCHMARK(BM_Ranking_Raw)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// ---- 考评平均分统计: 300 objects × 10 items --------------------------------

struct Averages {
    evaluation::results::frm考评平均分统计 window{world().session};
    Averages()
    {
        open(window);
        choose(child<QComboBox>(window, u"Combo1"_s), child<QComboBox>(window, u"Combo1"_s)->findText(u"BK01 基准考核"_s));
        choose(child<QComboBox>(window, u"Combo2"_s), 0);
    }
};

void BM_Statistics_Window(benchmark::State& state)
{
    Averages a;
    timeClicks(state, a.window, u"Command1"_s, u"MS1"_s);
}
BENCHMARK(BM_Statistics_Window)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Statistics_Raw(benchmark::State& state)
{
    Averages a;
    click(a.window, u"Command1"_s);
    const Texts table = textsOf(child<platform::FlexGrid>(a.window, u"MS1"_s));
    const Texts below = textsOf(child<platform::FlexGrid>(a.window, u"MSFlexGrid1"_s));
    PlainGrid g1(child<platform::FlexGrid>(a.window, u"MS1"_s)), g2(child<platform::FlexGrid>(a.window, u"MSFlexGrid1"_s));
    bench::RawConnection& raw = *world().raw;
    const QVariantList values{world().systemId, midnight(world().runDay)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.readAll(
            "SELECT 考评表.项目名称 FROM 考评表 INNER JOIN 考评表索引 ON 考评表.考评表索引ID = 考评表索引.考评表ID "
            "WHERE 考评表索引.标识ID = ? AND 考评表索引.考评日期 = ? AND 考评表.项目名称 IS NOT NULL "
            "GROUP BY 考评表.项目名称 ORDER BY MIN(考评表.ID)",
            values));
        benchmark::DoNotOptimize(raw.readAll(
            "SELECT 考评表索引.考评对象, 考评表.项目名称, 考评表.分值, 考评表.权重, 考评表索引.考评分值, "
            "考评表索引.考评结果, 考评表索引.排序 FROM 考评表 "
            "INNER JOIN 考评表索引 ON 考评表.考评表索引ID = 考评表索引.考评表ID "
            "WHERE 考评表索引.标识ID = ? AND 考评表索引.考评日期 = ? "
            "ORDER BY 考评表索引.考评对象, 考评表索引.考评表ID, 考评表.ID",
            values));
        g1.fill(table);
        g2.fill(below);
    }
    report(state, table);
}
BENCHMARK(BM_Statistics_Raw)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// ---- 考评意见: every opinion of the period ----------------------------------

struct Opinions {
    evaluation::results::frm考评意见 window{world().session};
    Opinions()
    {
        open(window);
        choose(child<QComboBox>(window, u"Combo1(0)"_s), 0);
        choose(child<QComboBox>(window, u"Combo1(1)"_s), 0);
        auto* systems = child<QListWidget>(window, u"List1"_s);
        for (int i = 0; i < systems->count(); ++i)
            if (systems->item(i)->text() == u"BK01 基准考核"_s)
                systems->item(i)->setCheckState(Qt::Checked);
    }
};

void BM_Opinions_Window(benchmark::State& state)
{
    Opinions o;
    timeClicks(state, o.window, u"Command3"_s, u"MSFlexGrid1"_s);
}
BENCHMARK(BM_Opinions_Window)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Opinions_Raw(benchmark::State& state)
{
    Opinions o;
    click(o.window, u"Command3"_s);
    const Texts found = textsOf(child<platform::FlexGrid>(o.window, u"MSFlexGrid1"_s));
    PlainGrid g(child<platform::FlexGrid>(o.window, u"MSFlexGrid1"_s));
    g.measureLines(3, u"\r\n"_s);
    bench::RawConnection& raw = *world().raw;
    const QVariantList values{world().systemId, u"B0"_s, midnight(runStart), midnight(runEnd)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.readAll(
            "SELECT DISTINCT 考评体系标识.体系名称, 职能部门new.职能部门名称, 考评意见.考评意见 FROM 考评意见 "
            "INNER JOIN 考评表索引 ON 考评意见.考评表索引ID = 考评表索引.考评表ID "
            "INNER JOIN 考评体系标识 ON 考评表索引.标识ID = 考评体系标识.标识ID "
            "INNER JOIN 职能部门new ON 考评意见.部门编号 = 职能部门new.职能部门编号 "
            "WHERE 考评体系标识.标识ID IN (?) AND 考评体系标识.考评负责部门代号 = ? AND 考评表索引.考评结束 = 1"
            " AND 考评表索引.考评起始日期 >= ? AND 考评表索引.考评终止日期 <= ?",
            values));
        g.fill(found);
    }
    report(state, found);
}
BENCHMARK(BM_Opinions_Raw)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The client's own reads of the four windows, without the windows: where
// the time between the raw statements and a window's click goes.
void BM_Service_Reads(benchmark::State& state)
{
    World& w = world();
    evaluation::results::ResultsService service(w.session);
    const qint64 sheet = w.session.db().scalar(u"SELECT MAX(考评表ID) FROM 考评表索引"_s).toLongLong();
    const int which = int(state.range(0));
    for (auto _ : state) {
        switch (which) {
        case 0:
            benchmark::DoNotOptimize(service.items(sheet));
            benchmark::DoNotOptimize(service.result(sheet));
            benchmark::DoNotOptimize(service.opinions(sheet));
            break;
        case 1:
            benchmark::DoNotOptimize(service.rank(w.systemId, {runStart, runEnd, runName}));
            break;
        case 2:
            benchmark::DoNotOptimize(service.statistics(w.systemId, w.runDay));
            break;
        default:
            benchmark::DoNotOptimize(service.opinionsOf({w.systemId}, u"B0"_s, runStart, runEnd));
        }
    }
}
BENCHMARK(BM_Service_Reads)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
