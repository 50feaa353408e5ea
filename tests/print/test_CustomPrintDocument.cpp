#include "platform/core/AppError.h"
#include "platform/printing/RecordingPrinter.h"
#include "print/CustomPrintDocument.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::PrintCall;
using print::CustomPrintFormat;
using print::CustomPrintItem;

namespace {

// A page 200 mm high: with a header band of 30 and a bottom band of 20 a
// list band of 150 mm, ten rows of 15 mm.
constexpr double pageHeight = 200;
constexpr double header = 30;
constexpr double bottom = 20;

CustomPrintItem item(const QString& kind, double t, double l, double w, double h, const QString& content = {},
                     const QString& pattern = {})
{
    CustomPrintItem i;
    i.类别 = kind;
    i.T = t;
    i.L = l;
    i.W = w;
    i.H = h;
    i.内容 = content;
    i.FormatString = pattern;
    i.字体 = u"宋体"_s;
    return i;
}

CustomPrintItem listLine(double t, double l, double w, double h)
{
    CustomPrintItem i = item(u"列表线段"_s, t, l, w, h);
    i.字号 = u"2"_s;    // style number: dash
    i.字体 = u"0.5"_s;  // width number: 2 pixels
    return i;
}

// A staff list: the department from the header query, every page numbered,
// each row a running number and a name between vertical rules.
QList<CustomPrintItem> staffList()
{
    return {item(u"字段"_s, 5, 10, 80, 0, u"职能部门名称"_s),
            item(u"底部页码"_s, 5, 10, 40, 0, {}, u"第0页"_s),
            item(u"底部页数"_s, 5, 60, 40, 0, {}, u"共0页"_s),
            listLine(0, 10, 10, 15),
            listLine(0, 10, 150, 0),
            listLine(0, 10, 150, 15),   // slanted: never drawn in the list band
            item(u"序号"_s, 2, 10, 15, 0),
            item(u"列表字段"_s, 2, 30, 50, 0, u"姓名"_s),
            item(u"列表文字"_s, 2, 80, 60, 0, u"在岗"_s)};
}

} // namespace

class TestCustomPrintDocument : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    platform::Db& db() { return fixture_.db(); }
    platform::RecordingPrinter& printer() { return fixture_.printer(); }

    static CustomPrintFormat format(double rowHeight)
    {
        CustomPrintFormat f;
        f.格式名称 = u"员工名册"_s;
        f.Sql = u"SELECT 职能部门编号, 职能部门名称 FROM 职能部门new"_s;
        f.LSql = u"SELECT 工号, 姓名 FROM 员工档案"_s;
        f.头部 = header;
        f.列表 = rowHeight;
        f.底部 = bottom;
        return f;
    }
    void seedStaff(int count)
    {
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('0104', '工程部'), ('0105', '阳光花园管理处')"_s);
        for (int n = 1; n <= count; ++n)
            db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES (?, ?)"_s,
                      {u"%1"_s.arg(n, 4, 10, QLatin1Char('0')), u"员工%1"_s.arg(n)});
    }
    bool print(const CustomPrintFormat& f, const QList<CustomPrintItem>& items, const print::DocumentConditions& c)
    {
        return print::CustomPrintDocument(db(), printer(), fixture_.clock()).打印(f, items, c);
    }
    static const print::DocumentConditions& engineering()
    {
        static const print::DocumentConditions c{{{u"职能部门编号"_s, u"0104"_s}}, {}};
        return c;
    }
    QList<PrintCall> callsOn(int page, PrintCall::Kind kind)
    {
        QList<PrintCall> result;
        for (const PrintCall& c : fixture_.printer().callsOf(kind))
            if (c.page == page)
                result.append(c);
        return result;
    }

private slots:
    void init()
    {
        fixture_.reset();
        printer().setPrintableSize(platform::RecordingPrinter::a4PrintableWidth, pageHeight * 1440 / 25.4);
    }

    void rowsPerPage_data()
    {
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<int>("rowsPerPage");
        QTest::newRow("ten rows") << 15.0 << 9;
        QTest::newRow("rounded row height") << 14.6 << 9;
        QTest::newRow("no row height") << 0.0 << 0;
        QTest::newRow("row height below half a millimetre") << 0.4 << 0;
        QTest::newRow("band lower than one row") << 151.0 << -1;
        QTest::newRow("exactly one row") << 150.0 << 0;
    }
    void rowsPerPage()
    {
        QFETCH(double, rowHeight);
        QFETCH(int, rowsPerPage);
        QCOMPARE(print::rowsPerPage(pageHeight, header, bottom, rowHeight), rowsPerPage);
    }

    void paginatesTheList_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("rowHeight");
        QTest::addColumn<QList<int>>("rowsOnPages");
        QTest::newRow("25 rows at 10 a page") << 25 << 15.0 << QList<int>{10, 10, 5};
        QTest::newRow("exactly 20") << 20 << 15.0 << QList<int>{10, 10};
        QTest::newRow("a single row") << 1 << 15.0 << QList<int>{1};
        QTest::newRow("row height 0: one row a page") << 3 << 0.0 << QList<int>{1, 1, 1};
        QTest::newRow("room for less than one row") << 2 << 151.0 << QList<int>{1, 1};
        QTest::newRow("row height below half a millimetre") << 2 << 0.4 << QList<int>{1, 1};
        QTest::newRow("empty list result") << 0 << 15.0 << QList<int>{0};
    }
    void paginatesTheList()
    {
        QFETCH(int, rows);
        QFETCH(double, rowHeight);
        QFETCH(QList<int>, rowsOnPages);
        seedStaff(rows);
        QVERIFY(print(format(rowHeight), staffList(), engineering()));

        const int pages = int(rowsOnPages.size());
        // Pages end only between pages; the caller ends the last one.
        QCOMPARE(int(printer().callsOf(PrintCall::Kind::NewPage).size()), pages - 1);
        QVERIFY(printer().callsOf(PrintCall::Kind::EndDoc).isEmpty());
        int number = 0;
        for (int page = 1; page <= pages; ++page) {
            const QStringList texts = printer().textsOnPage(page);
            QVERIFY(texts.contains(u"工程部"_s));
            QVERIFY(texts.contains(u"第%1页"_s.arg(page)));
            QVERIFY(texts.contains(u"共%1页"_s.arg(pages)));

            // The vertical rule runs over the whole list band on every page.
            QList<PrintCall> lines = callsOn(page, PrintCall::Kind::Line);
            QVERIFY(!lines.isEmpty());
            const PrintCall rule = lines.takeFirst();
            QCOMPARE(QLineF(rule.x, rule.y, rule.x2, rule.y2), QLineF(10, header, 10, pageHeight - bottom));
            QCOMPARE(rule.drawStyle, platform::DrawStyle::Dash);
            QCOMPARE(rule.drawWidth, 2);

            // One horizontal rule at the top of each row slot, then the row.
            const int onPage = rowsOnPages.at(page - 1);
            QCOMPARE(int(lines.size()), onPage);
            for (int slot = 0; slot < onPage; ++slot) {
                const double top = header + slot * rowHeight;
                QCOMPARE(QLineF(lines.at(slot).x, lines.at(slot).y, lines.at(slot).x2, lines.at(slot).y2),
                         QLineF(10, top, 150, top));
                ++number;
                const int at = int(texts.indexOf(QString::number(number)));
                QVERIFY2(at >= 0, qPrintable(u"running number %1"_s.arg(number)));
                QCOMPARE(texts.at(at + 1), u"员工%1"_s.arg(number));
                QCOMPARE(texts.at(at + 2), u"在岗"_s);
                const PrintCall numberCall = callsOn(page, PrintCall::Kind::Text).at(at);
                QCOMPARE(numberCall.y, top + 2);
            }
        }
        QCOMPARE(number, rows);
    }

    void headerQueryWithoutARowPrintsNothing()
    {
        seedStaff(3);
        const print::DocumentConditions nowhere{{{u"职能部门编号"_s, u"9999"_s}}, {}};
        QVERIFY(!print(format(15), staffList(), nowhere));
        QVERIFY(printer().calls.isEmpty());
    }

    void formatWithNoItemsRunsNoQuery()
    {
        CustomPrintFormat f = format(15);
        f.Sql = u"SELECT x FROM 没有这个表"_s;
        f.LSql = f.Sql;
        QVERIFY(!print(f, {}, {}));
        QVERIFY(printer().calls.isEmpty());
    }

    void withoutListFieldsThereIsNoListBand()
    {
        seedStaff(25);
        CustomPrintFormat f = format(15);
        f.LSql = u"SELECT x FROM 没有这个表"_s;   // never run
        QList<CustomPrintItem> items = staffList();
        items.removeIf([](const CustomPrintItem& i) { return i.类别 == u"列表字段"_s; });
        items.append(item(u"列表字段"_s, 2, 30, 50, 0));   // no 内容: no list name
        QVERIFY(print(f, items, engineering()));
        QCOMPARE(printer().textsOnPage(1), (QStringList{u"工程部"_s, u"第1页"_s, u"共1页"_s}));
        QVERIFY(printer().callsOf(PrintCall::Kind::Line).isEmpty());
        QVERIFY(printer().callsOf(PrintCall::Kind::NewPage).isEmpty());
    }

    void listConditionSelectsTheRows()
    {
        seedStaff(12);
        const print::DocumentConditions one{{{u"职能部门编号"_s, u"0105"_s}}, {{u"工号"_s, u"0007"_s}}};
        QVERIFY(print(format(15), staffList(), one));
        QCOMPARE(printer().textsOnPage(1),
                 (QStringList{u"阳光花园管理处"_s, u"第1页"_s, u"共1页"_s, u"1"_s, u"员工7"_s, u"在岗"_s}));
    }

    void refusedQueryDrawsNothing()
    {
        seedStaff(3);
        CustomPrintFormat f = format(15);
        f.LSql = u"SELECT 工号, 姓名 FROM 员工档案; DELETE FROM 员工档案"_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, print(f, staffList(), engineering()));
        QVERIFY(printer().calls.isEmpty());
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 员工档案"_s).toInt(), 3);
    }

    void listItemsFollowTheirAlignment()
    {
        seedStaff(2);
        CustomPrintItem right = item(u"列表文字"_s, 2, 80, 60, 0, u"在岗"_s);
        right.对齐 = 1;
        QVERIFY(print(format(15), {item(u"列表字段"_s, 2, 30, 50, 0, u"姓名"_s), right}, {}));
        const double width = 2 * 180 * 25.4 / 1440;   // two 9-point full-width characters
        int found = 0;
        for (const PrintCall& c : printer().callsOf(PrintCall::Kind::Text)) {
            if (c.text != u"在岗"_s)
                continue;
            QCOMPARE(c.x, 140 - width);
            ++found;
        }
        QCOMPARE(found, 2);
    }

    // A date field prints as the runtime writes a date: with no picture in
    // the general date form (its time of day only when it has one), with a
    // picture in that picture; in the header band and in the list band alike.
    void dateFieldsPrintAsDates_data()
    {
        QTest::addColumn<QDateTime>("stored");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("printed");
        const QDateTime afternoon(QDate(2026, 12, 2), QTime(16, 30));
        const QDateTime midnight(QDate(2026, 12, 14), QTime(0, 0));
        QTest::newRow("no picture") << afternoon << QString() << u"2026/12/2 16:30:00"_s;
        QTest::newRow("no picture, midnight") << midnight << QString() << u"2026/12/14"_s;
        QTest::newRow("picture") << afternoon << u"yyyy年m月d日"_s << u"2026年12月2日"_s;
        QTest::newRow("named picture") << afternoon << u"Long Date"_s << u"2026年12月2日"_s;
    }
    void dateFieldsPrintAsDates()
    {
        QFETCH(QDateTime, stored);
        QFETCH(QString, picture);
        QFETCH(QString, printed);
        seedStaff(1);
        db().exec(u"UPDATE 职能部门new SET 终止日期 = ? WHERE 职能部门编号 = '0104'"_s, {stored});
        db().exec(u"UPDATE 员工档案 SET 离职日期 = ?"_s, {stored});
        CustomPrintFormat f = format(15);
        f.Sql = u"SELECT 职能部门编号, 终止日期 FROM 职能部门new"_s;
        f.LSql = u"SELECT 工号, 离职日期 FROM 员工档案"_s;
        QVERIFY(print(f, {item(u"字段"_s, 5, 10, 80, 0, u"终止日期"_s, picture),
                          item(u"列表字段"_s, 2, 30, 80, 0, u"离职日期"_s, picture)},
                      engineering()));
        QCOMPARE(printer().textsOnPage(1), (QStringList{printed, printed}));
    }
};

QTEST_GUILESS_MAIN(TestCustomPrintDocument)
#include "test_CustomPrintDocument.moc"
