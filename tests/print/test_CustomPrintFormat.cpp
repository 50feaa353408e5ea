/*
 * Checks how print formats and their items are read from the database, and how the SQL stored in a
 * format is held to plain reading. The first tests insert formats and items through helpers and
 * read them back by department, window and id. The later ones follow a stored query:
 * isSingleSelect judges its text, headerRow and listRows refuse what is not a single SELECT,
 * conditions narrow the result, and limits on time and result size end a query that would not
 * finish. The tests share one fixture that holds only the schema, so it is reset before each of
 * them and a test inserts the rows it needs.
 */
#include "platform/core/AppError.h"
#include "print/CustomPrintFormat.h"
#include "print/CustomPrintSeed.h"
#include "support/ResidentPeak.h"
#include "support/TestDb.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using print::CustomPrintFormat;
using print::CustomPrintFormats;
using print::CustomPrintItem;

class TestCustomPrintFormat : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    platform::Db& db() { return fixture_.db(); }

    static shell::CurrentUser userOf(const QString& deptCode, const QString& deptName)
    {
        shell::CurrentUser u;
        u.CurrentDeptCode = deptCode;
        u.CurrentDeptName = deptName;
        return u;
    }
    // Inserts a format with just the three fields the lookup depends on and returns the new row's
    // id, which the item tests use to attach items.
    qint64 format(const QString& name, const QString& dept, const QString& window)
    {
        CustomPrintFormat f;
        f.格式名称 = name;
        f.使用部门 = dept;
        f.窗体名称 = window;
        return testing::insertFormat(db(), f);
    }
    static QStringList names(const QList<CustomPrintFormat>& formats)
    {
        QStringList result;
        for (const CustomPrintFormat& f : formats)
            result.append(f.格式名称);
        return result;
    }

private slots:
    // Qt Test runs this before every data row too, so a row can insert the same names again
    // without finding those of the row before it.
    void init() { fixture_.reset(); }

    // The window text is searched for inside 窗体名称. Frm考评体系设置 is therefore found in 甲 and in the
    // comma-separated list of 乙, while the shorter 考评体系设置 also finds 丙. An empty text is inside
    // every name, so the department alone decides.
    void formatsOfTheDepartmentAndWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("window name inside 窗体名称") << u"Frm考评体系设置"_s << QStringList{u"乙"_s, u"甲"_s};
        QTest::newRow("caption matches more") << u"考评体系设置"_s << QStringList{u"丙"_s, u"乙"_s, u"甲"_s};
        QTest::newRow("empty tag matches all") << QString() << QStringList{u"丁"_s, u"丙"_s, u"乙"_s, u"甲"_s};
        QTest::newRow("no such window") << u"frm考勤"_s << QStringList{};
    }
    void formatsOfTheDepartmentAndWindow()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, listed);
        format(u"甲"_s, u"0103 人力资源部"_s, u"Frm考评体系设置"_s);
        format(u"乙"_s, u"0103 人力资源部"_s, u"Frm考评体系设置,frm其它报表"_s);
        format(u"丙"_s, u"0103 人力资源部"_s, u"考评体系设置"_s);
        format(u"丁"_s, u"0103 人力资源部"_s, u"部门员工名册"_s);
        // These two must never be listed: 戊 belongs to another department, and 己 lacks the blank
        // between code and name. The department is matched as the code, one blank and the name.
        format(u"戊"_s, u"0102 财务部"_s, u"Frm考评体系设置"_s);
        format(u"己"_s, u"0103人力资源部"_s, u"Frm考评体系设置"_s);
        CustomPrintFormats formats(db());
        const QStringList found = names(formats.formatsFor(userOf(u"0103"_s, u"人力资源部"_s), window));
        // Ordered by 格式名称 as the database collates it; compare as sets where the order is the engine's.
        QCOMPARE(QSet<QString>(found.begin(), found.end()), QSet<QString>(listed.begin(), listed.end()));
        // The sets above would hide a format listed twice; comparing the sizes catches it.
        QCOMPARE(found.size(), listed.size());
    }

    // Plain Latin letters sort alike under the usual collations, so here the exact order can be
    // checked. The formats are inserted as B, C, A so that insertion order cannot pass for
    // sorting.
    void formatsAreOrderedByName()
    {
        format(u"B"_s, u"0103 人力资源部"_s, u"w"_s);
        format(u"C"_s, u"0103 人力资源部"_s, u"w"_s);
        format(u"A"_s, u"0103 人力资源部"_s, u"w"_s);
        const auto found = CustomPrintFormats(db()).formatsFor(userOf(u"0103"_s, u"人力资源部"_s), u"w"_s);
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE(names(found), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    }

    void formatsAreReadWhole()
    {
        CustomPrintFormat f;
        f.格式名称 = u"名册"_s;
        f.使用部门 = u"0103 人力资源部"_s;
        f.窗体名称 = u"部门员工名册"_s;
        f.Sql = u"SELECT 职能部门名称 FROM 职能部门new"_s;
        f.LSql = u"SELECT 姓名 FROM 员工档案"_s;
        f.LOrder = u"姓名"_s;
        f.说明 = u"说明"_s;
        f.PaperHeight = 297;
        f.PaperWidth = 210;
        f.头部 = 45.5;
        f.列表 = 8;
        f.底部 = 20;
        const qint64 id = testing::insertFormat(db(), f);
        // 名册 is only the end of the stored window name 部门员工名册, which is enough for a match.
        const auto found = CustomPrintFormats(db()).formatsFor(userOf(u"0103"_s, u"人力资源部"_s), u"名册"_s);
        QCOMPARE(found.size(), 1);
        const CustomPrintFormat& g = found.first();
        // The inserted id is a number while the format carries its ID as text, so formatId is
        // needed to compare them.
        QCOMPARE(CustomPrintFormats::formatId(g), qint32(id));
        QCOMPARE(g.Sql, f.Sql);
        QCOMPARE(g.LSql, f.LSql);
        QCOMPARE(g.LOrder, f.LOrder);
        // 预览条件 was not set before the insert and must come back as an empty text.
        QCOMPARE(g.预览条件, QString());
        QCOMPARE(g.头部, 45.5);
        QCOMPARE(g.列表, 8.0);
        QCOMPARE(g.底部, 20.0);
        QCOMPARE(g.PaperHeight, 297.0);
    }

    // The item of the other format is inserted between the two expected ones. This shows that
    // items() filters by format and keeps the order of insertion.
    void itemsInStoredOrder()
    {
        const qint64 id = format(u"名册"_s, u"0103 人力资源部"_s, u"x"_s);
        const qint64 other = format(u"别的"_s, u"0103 人力资源部"_s, u"x"_s);
        CustomPrintItem a;
        a.类别 = u"文字"_s;
        a.内容 = u"标题"_s;
        a.T = 1.5;
        a.L = 2;
        a.W = 3;
        a.H = 4;
        a.字体 = u"宋体"_s;
        a.字号 = u"10.5"_s;
        a.粗体 = true;
        a.换行 = true;
        a.行间距 = 1.5;
        a.FormatString = u"0.00"_s;
        a.对齐 = 2;
        CustomPrintItem b;
        b.类别 = u"底部线段"_s;
        b.字体 = u"1"_s;
        CustomPrintItem c;
        c.类别 = u"序号"_s;
        testing::insertItem(db(), id, a);
        testing::insertItem(db(), other, c);
        testing::insertItem(db(), id, b);
        const QList<CustomPrintItem> items = CustomPrintFormats(db()).items(qint32(id));
        QCOMPARE(items.size(), 2);
        const CustomPrintItem& r = items.at(0);
        QCOMPARE(r.类别, u"文字"_s);
        QCOMPARE(r.内容, u"标题"_s);
        QCOMPARE(r.T, 1.5);
        QCOMPARE(r.W, 3.0);
        QCOMPARE(r.字号, u"10.5"_s);
        QVERIFY(r.粗体);
        QVERIFY(!r.斜体);
        QVERIFY(r.换行);
        QCOMPARE(r.行间距, 1.5);
        QCOMPARE(r.FormatString, u"0.00"_s);
        QCOMPARE(r.对齐, qint16(2));
        QCOMPARE(items.at(1).类别, u"底部线段"_s);
        QCOMPARE(items.at(1).内容, QString());
        // No items were stored under this id. The result is an empty list, not an error.
        QVERIFY(CustomPrintFormats(db()).items(qint32(id) + 100).isEmpty());
    }

    // The ID is text, and only the number it starts with counts: 12ab gives 12, and x1 gives 0
    // because it starts with a letter. Fractions round to the nearest even number, so 2.5 becomes
    // 2 but 3.5 becomes 4.
    void formatIdIsTheLeadingNumber_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<qint32>("number");
        QTest::newRow("plain") << u"7"_s << 7;
        QTest::newRow("trailing letters") << u"12ab"_s << 12;
        QTest::newRow("half to even down") << u"2.5"_s << 2;
        QTest::newRow("half to even up") << u"3.5"_s << 4;
        QTest::newRow("no number") << u"x1"_s << 0;
    }
    void formatIdIsTheLeadingNumber()
    {
        QFETCH(QString, id);
        QFETCH(qint32, number);
        CustomPrintFormat f;
        f.ID = id;
        QCOMPARE(CustomPrintFormats::formatId(f), number);
    }

    // The rows come in pairs of a kind: a form that stays one reading query is accepted, and a
    // near relative that starts a second statement, writes, locks or runs something is refused.
    // When the check learns a new keyword, add both sides here, since refusing too much would
    // break stored formats.
    void storedQueryMustBeOneSelect_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("select") << u"SELECT 工号, 姓名 FROM 员工档案"_s << true;
        QTest::newRow("lower case, blanks around") << u"  select * from 员工档案\r\n"_s << true;
        QTest::newRow("join") << u"SELECT a.工号 FROM 员工档案 a INNER JOIN 岗位员工new b ON b.员工代号 = a.工号"_s << true;
        QTest::newRow("union") << u"SELECT 工号 FROM 员工档案 UNION ALL SELECT 工号 FROM 员工档案"_s << true;
        // Text in quotes is data. The semicolon, the DROP and the comment sign within it must not
        // count.
        QTest::newRow("keyword inside a literal") << u"SELECT 'a; DROP TABLE x -- ' + 姓名 FROM 员工档案"_s << true;
        QTest::newRow("doubled quote in a literal") << u"SELECT 'it''s; DELETE' FROM 员工档案"_s << true;
        // Brackets make a keyword an ordinary column name, and the next row shows that a keyword
        // within a longer word does not count either.
        QTest::newRow("keyword as a bracketed name") << u"SELECT [Update] FROM t"_s << true;
        QTest::newRow("keyword inside a name") << u"SELECT updated_at, 删除线 FROM t"_s << true;
        QTest::newRow("replace function") << u"SELECT REPLACE(姓名, ' ', '') FROM 员工档案"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("not a select") << u"UPDATE 员工档案 SET 姓名 = ''"_s << false;
        // WITH may open the query as long as a SELECT follows its list of expressions. The row
        // further down that ends in DELETE is refused.
        QTest::newRow("with") << u"WITH x AS (SELECT 1 AS a) SELECT a FROM x"_s << true;
        QTest::newRow("with, two expressions")
            << u"WITH x (a) AS (SELECT 1), y AS (SELECT a FROM x) SELECT a FROM y"_s << true;
        // A further SELECT is accepted in a few places only: after an opening bracket, after
        // UNION, EXCEPT or INTERSECT, and after the expressions of a leading WITH.
        QTest::newRow("subqueries") << u"SELECT (SELECT MAX(a) FROM t) FROM u WHERE b IN (SELECT b FROM v)"_s << true;
        QTest::newRow("union of bracketed queries") << u"SELECT a FROM t UNION (SELECT a FROM u)"_s << true;
        QTest::newRow("except, intersect") << u"SELECT a FROM t EXCEPT SELECT a FROM u INTERSECT SELECT a FROM v"_s << true;
        // Two CASE words are open here, so both END words have a partner. An END with no open CASE
        // is refused below, because it can begin END CONVERSATION.
        QTest::newRow("case ... end") << u"SELECT CASE WHEN a = 1 THEN 'x' ELSE CASE b WHEN 2 THEN 'y' END END FROM t"_s
                                      << true;
        // FETCH belongs to the query when it follows OFFSET. Without that it reads from a cursor
        // and is refused below.
        QTest::newRow("offset ... fetch") << u"SELECT a FROM t ORDER BY a OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY"_s << true;
        // In this row and the next two, WITH belongs to the running query, as a hint, as TIES or
        // as ROLLUP, and starts no new one.
        QTest::newRow("table hint") << u"SELECT a FROM t WITH (NOLOCK)"_s << true;
        QTest::newRow("top with ties") << u"SELECT TOP 3 WITH TIES a FROM t ORDER BY a"_s << true;
        QTest::newRow("group by with rollup") << u"SELECT a, SUM(b) FROM t GROUP BY a WITH ROLLUP"_s << true;
        QTest::newRow("with, then delete") << u"WITH x AS (SELECT 1 AS a) DELETE FROM t"_s << false;
        QTest::newRow("with inside, then a statement") << u"SELECT 1 WITH x AS (SELECT 1) SELECT 2"_s << false;
        QTest::newRow("second select") << u"SELECT a FROM t SELECT b FROM u"_s << false;
        // A SELECT allowed inside the bracket gives no leave for another one after it closes.
        QTest::newRow("second select after a bracket") << u"SELECT a FROM t WHERE b IN (SELECT b FROM u) SELECT 1"_s
                                                       << false;
        QTest::newRow("second select inside a bracket") << u"SELECT a FROM t WHERE b IN (SELECT b FROM u SELECT 1)"_s
                                                        << false;
        QTest::newRow("union, then delete") << u"SELECT a FROM t UNION DELETE FROM t"_s << false;
        QTest::newRow("disable trigger") << u"SELECT 1 DISABLE TRIGGER ALL ON 员工档案"_s << false;
        QTest::newRow("enable trigger") << u"SELECT 1 ENABLE TRIGGER ALL ON 员工档案"_s << false;
        QTest::newRow("endless loop") << u"SELECT 1 WHILE 1=1 SELECT 1"_s << false;
        QTest::newRow("updatetext") << u"SELECT 1 UPDATETEXT 员工档案.备注 @p 0 NULL 'x'"_s << false;
        QTest::newRow("writetext") << u"SELECT 1 WRITETEXT 员工档案.备注 @p 'x'"_s << false;
        QTest::newRow("receive") << u"SELECT 1 RECEIVE * FROM q"_s << false;
        QTest::newRow("setuser") << u"SELECT 1 SETUSER 'dbo'"_s << false;
        QTest::newRow("raiserror") << u"SELECT 1 RAISERROR('x', 16, 1)"_s << false;
        QTest::newRow("open") << u"SELECT 1 OPEN c"_s << false;
        QTest::newRow("fetch from a cursor") << u"SELECT 1 FETCH NEXT FROM c"_s << false;
        QTest::newRow("end without case") << u"SELECT 1 END CONVERSATION @h"_s << false;
        QTest::newRow("if") << u"SELECT 1 IF 1=1 DROP TABLE t"_s << false;
        QTest::newRow("throw") << u"SELECT 1 THROW 50000, 'x', 1"_s << false;
        // Brackets must balance. A closing one too many could end a bracket that was put around
        // the query, and text after it would stand outside.
        QTest::newRow("closing bracket without opening") << u"SELECT a FROM t) DELETE FROM t"_s << false;
        QTest::newRow("bracket never closed") << u"SELECT a FROM t WHERE b IN (1"_s << false;
        QTest::newRow("exec") << u"EXEC sp_who"_s << false;
        QTest::newRow("second statement after ;") << u"SELECT 1; DELETE FROM 员工档案"_s << false;
        // A semicolon outside quotes is refused even when nothing follows it.
        QTest::newRow("trailing ;") << u"SELECT 1;"_s << false;
        QTest::newRow("second statement without ;") << u"SELECT 1 DELETE FROM 员工档案"_s << false;
        QTest::newRow("drop after select") << u"SELECT 1 DROP TABLE 员工档案"_s << false;
        QTest::newRow("select into") << u"SELECT * INTO 备份 FROM 员工档案"_s << false;
        QTest::newRow("exec inside") << u"SELECT 1 EXEC('DELETE FROM 员工档案')"_s << false;
        // Comments are refused in both forms, even with nothing behind them, since a comment could
        // swallow text added after the query.
        QTest::newRow("line comment") << u"SELECT * FROM 员工档案 --"_s << false;
        QTest::newRow("block comment") << u"SELECT * FROM 员工档案 /* x */"_s << false;
        QTest::newRow("comment hiding the where") << u"SELECT * FROM 员工档案 --x\r\n"_s << false;
        // A quote or bracket left open is refused because the rest of the text cannot be told
        // apart from a literal or a name.
        QTest::newRow("unclosed literal") << u"SELECT 'abc FROM 员工档案"_s << false;
        QTest::newRow("unclosed name") << u"SELECT [abc FROM 员工档案"_s << false;
        QTest::newRow("openrowset") << u"SELECT * FROM OPENROWSET('SQLNCLI', 'x', 'y')"_s << false;
        QTest::newRow("waitfor") << u"SELECT 1 WAITFOR DELAY '00:01'"_s << false;
        // The first word must be SELECT as a whole, not a longer word that begins with it.
        QTest::newRow("selected is no select") << u"SELECTED FROM t"_s << false;
        QTest::newRow("set after select") << u"SELECT 1 SET NOCOUNT ON"_s << false;
        // The server ends a number where its digits end: a word glued to one
        // begins a statement of its own.
        QTest::newRow("delete glued to a number") << u"SELECT 1DELETE t"_s << false;
        QTest::newRow("drop glued to a number") << u"SELECT 1DROP TABLE t"_s << false;
        QTest::newRow("exec glued to a number") << u"SELECT 1EXEC('DELETE FROM 员工档案')"_s << false;
        QTest::newRow("delete glued to a condition") << u"SELECT 工号 FROM 员工档案 WHERE 1=1DELETE t"_s << false;
        // The number ends after 1.5, so the rest reads as the word DELETE. The next rows do the
        // same with other ways of writing a number.
        QTest::newRow("delete glued to a decimal") << u"SELECT 1.5DELETE t"_s << false;
        QTest::newRow("delete glued to a bare decimal") << u"SELECT .5DELETE t"_s << false;
        QTest::newRow("delete glued to an exponent") << u"SELECT 1e+1DELETE t"_s << false;
        // An exponent may have no digits: 1e is the number and DELETE the word that follows.
        QTest::newRow("delete glued to a bare exponent") << u"SELECT 1eDELETE t"_s << false;
        QTest::newRow("delete glued to dollars") << u"SELECT $1DELETE t"_s << false;
        QTest::newRow("delete glued to yuan") << u"SELECT ¥1DELETE t"_s << false;
        QTest::newRow("delete after a dollar sign") << u"SELECT a$DELETE t"_s << false;
        QTest::newRow("insert glued to 0x") << u"SELECT 0xINSERT t VALUES(1)"_s << false;
        // The hexadecimal digits run through 1F and stop at W, which leaves WAITFOR as a word.
        QTest::newRow("waitfor glued to hexadecimal") << u"SELECT 0x1FWAITFOR DELAY '0:0:9'"_s << false;
        QTest::newRow("select glued to a number") << u"SELECT 1SELECT 2"_s << false;
        // A word glued to a number is no fault in itself. FROM continues the same query, as AND
        // does in the next row.
        QTest::newRow("from glued to a number") << u"SELECT 1FROM 员工档案"_s << true;
        QTest::newRow("numbers of every form")
            << u"SELECT 1.5e-3 AS a, .5E+2 AS b, 0x1F AS c, $1.25 AS d, ¥2 AS e FROM t WHERE x=1AND y=2"_s << true;
        QTest::newRow("else glued to a number") << u"SELECT CASE WHEN a = 1 THEN 2ELSE 3 END FROM t"_s << true;
        // Digits that follow a letter belong to the name, so no number starts there and nothing is
        // split off.
        QTest::newRow("digits inside a name") << u"SELECT a1, 表2 FROM t3"_s << true;
        // Table hints: only reading without locks.
        QTest::newRow("two lock hints") << u"SELECT a FROM t WITH (TABLOCKX, HOLDLOCK)"_s << false;
        QTest::newRow("exclusive row locks") << u"SELECT a FROM t WITH (XLOCK)"_s << false;
        QTest::newRow("update locks") << u"SELECT a FROM t WITH (UPDLOCK)"_s << false;
        // Every hint in the list has to be allowed; NOLOCK does not excuse the TABLOCK beside it.
        QTest::newRow("no lock beside a lock") << u"SELECT a FROM t WITH (NOLOCK, TABLOCK)"_s << false;
        // Hints can be written without WITH, so the bare bracket is judged by the same rule. The
        // NOLOCK row at the end shows the accepted form.
        QTest::newRow("lock hint without with") << u"SELECT a FROM t (TABLOCKX)"_s << false;
        QTest::newRow("lock hint as a query option") << u"SELECT a FROM t OPTION (TABLE HINT(t, XLOCK))"_s << false;
        QTest::newRow("index hint") << u"SELECT a FROM t WITH (INDEX(ix))"_s << false;
        QTest::newRow("empty hint") << u"SELECT a FROM t WITH ()"_s << false;
        QTest::newRow("read uncommitted") << u"SELECT a FROM t WITH (READUNCOMMITTED) WHERE a > 1"_s << true;
        QTest::newRow("no lock on two tables")
            << u"SELECT a FROM t WITH (NOLOCK) JOIN u WITH (NOLOCK, READUNCOMMITTED) ON u.a = t.a"_s << true;
        QTest::newRow("no lock without with") << u"SELECT a FROM t (NOLOCK)"_s << true;
    }
    void storedQueryMustBeOneSelect()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        QCOMPARE(CustomPrintFormats::isSingleSelect(sql), accepted);
    }

    // The two queries carry the DELETE in different ways, with and without a semicolon, and go
    // through the two different calls. One employee is inserted beforehand; that the count is
    // still 1 at the end proves that neither DELETE reached the database.
    void refusedQueryIsNotRun()
    {
        CustomPrintFormat f;
        f.格式名称 = u"坏格式"_s;
        f.Sql = u"SELECT 工号 FROM 员工档案 DELETE FROM 员工档案"_s;
        f.LSql = u"SELECT 工号 FROM 员工档案; DELETE FROM 员工档案"_s;
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('0001', '张伟')"_s);
        CustomPrintFormats formats(db());
        try {
            formats.headerRow(f, {});
            QFAIL("the header query ran");
        } catch (const platform::RuleError& e) {
            // The message has to name the format and the word SELECT, so that a user can find the
            // setting to correct.
            QVERIFY(e.description().contains(u"坏格式"_s));
            QVERIFY(e.description().contains(u"SELECT"_s));
        }
        // Any exception of another type fails the test as well.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, formats.listRows(f, {}));
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM 员工档案"_s).toInt(), 1);
    }

    // A format's query that the guard lets through but that calls a
    // function no stored query needs is refused by the embedded engine in
    // words that name the function, for the header and the list alike.
    void engineRefusalNamesTheFunction()
    {
        // The two functions below belong to SQLite, so the test makes sense only with the embedded
        // engine.
        if (fixture_.onServer())
            QSKIP("the embedded engine's own guard");
        CustomPrintFormat f;
        f.格式名称 = u"坏格式"_s;
        f.Sql = u"SELECT fts3_tokenizer('simple') AS 工号"_s;
        // The format asks for one character repeated two thousand million times, so a single call
        // could use up the memory even though the text is a plain SELECT.
        f.LSql = u"SELECT printf('%.*c', 2000000000, 'x') AS 工号"_s;
        CustomPrintFormats formats(db());
        try {
            formats.headerRow(f, {});
            QFAIL("the header query ran");
        } catch (const platform::RuleError& e) {
            // The whole message is compared because it must tell the two queries apart: Sql for
            // the header here, LSql for the list below.
            QCOMPARE(e.description(), u"打印格式“坏格式”的表头查询(Sql)调用了不允许的函数：fts3_tokenizer，已拒绝执行。"
                                      "请检查该格式的设置。"_s);
        }
        try {
            formats.listRows(f, {});
            QFAIL("the list query ran");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(),
                     u"打印格式“坏格式”的列表查询(LSql)调用了不允许的函数：printf，已拒绝执行。请检查该格式的设置。"_s);
        }
    }

    // A format's query that would run for ever ends with the time-out's
    // message instead of holding the client.
    void endlessQueryEnds()
    {
        if (fixture_.onServer())
            return;   // the server's form of an endless query needs OPTION, which the guard's WHERE would follow
        const auto usual = db().storedQueryLimit();
        // The limit belongs to the connection, so the old value is put back on every way out,
        // including an early return from a failed check. usual is declared first because the guard
        // refers to it when it runs.
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::milliseconds(200));
        CustomPrintFormat f;
        f.格式名称 = u"慢格式"_s;
        // MAX needs all of c before the first row can be compared, and c never ends. No row ever
        // comes back, so only the clock can stop this query.
        f.LSql = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS 工号 FROM c"
                 " WHERE x > (SELECT MAX(x) FROM c)"_s;
        try {
            CustomPrintFormats(db()).listRows(f, {});
            QFAIL("the endless query came back");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
        }
    }

    // A format's list query that would hand back rows for ever is stopped
    // by the stored queries' budget, long before it fills the memory.
    void endlessListEnds()
    {
        // Here rows arrive without end, unlike in endlessQueryEnds, so the limit on the amount of
        // results has to act. The clock is set far later, at 20 seconds, to leave it time for
        // that.
        const auto usual = db().storedQueryLimit();
        const auto restore = qScopeGuard([&] { db().setStoredQueryLimit(usual); });
        db().setStoredQueryLimit(std::chrono::seconds(20));   // ends the case even when the budget does not
        CustomPrintFormat f;
        f.格式名称 = u"无尽格式"_s;
        f.LSql = u"WITH c (x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS 工号, x AS 序号, 'abcdefghij' AS 姓名 FROM c"_s
            + (fixture_.onServer() ? u" OPTION (MAXRECURSION 0)"_s : QString());
        // The peak is reset just before the query, so that memory used by earlier tests does not
        // count.
        testing::resetResidentPeak();
        try {
            CustomPrintFormats(db()).listRows(f, {});
            QFAIL("the endless query came back");
        } catch (const platform::DbError& e) {
            QCOMPARE(e.number(), platform::errnum::queryTimeout);
            // Both limits report the same error number. The words 查询结果 in the text show that the
            // result limit ended the query and not the clock.
            QVERIFY2(e.description().contains(u"查询结果"_s), qPrintable(e.description()));
        }
        QVERIFY2(testing::residentPeakMB() < 500, qPrintable(u"%1 MB"_s.arg(testing::residentPeakMB())));
    }

    // The conditions run against three employees, of whom only 0002 has a leaving date.
    void conditionsAreBound_data()
    {
        QTest::addColumn<QList<print::Condition>>("conditions");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("none") << QList<print::Condition>{} << QStringList{u"0001"_s, u"0002"_s, u"0003"_s};
        QTest::newRow("one value") << QList<print::Condition>{{u"工号"_s, u"0002"_s}} << QStringList{u"0002"_s};
        QTest::newRow("qualified column") << QList<print::Condition>{{u"员工档案.姓名"_s, u"李娜"_s}}
                                          << QStringList{u"0003"_s};
        // A comparison with = NULL matches no row in SQL, so an empty QVariant has to become IS
        // NULL. It finds 0001 and 0003.
        QTest::newRow("null value is IS NULL") << QList<print::Condition>{{u"离职日期"_s, QVariant()}}
                                               << QStringList{u"0001"_s, u"0003"_s};
        QTest::newRow("two joined by AND")
            << QList<print::Condition>{{u"离职日期"_s, QVariant()}, {u"姓名"_s, u"张伟"_s}} << QStringList{u"0001"_s};
        // If the value were pasted into the SQL text, the condition would be true for all three
        // rows. As a bound value it is just a 工号 that nobody has.
        QTest::newRow("a quote in the value is data")
            << QList<print::Condition>{{u"工号"_s, u"0001' OR '1'='1"_s}} << QStringList{};
    }
    void conditionsAreBound()
    {
        QFETCH(QList<print::Condition>, conditions);
        QFETCH(QStringList, found);
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名, 离职日期) VALUES ('0001', '张伟', NULL), ('0002', '王芳', '2024-06-30'),"
                  " ('0003', '李娜', NULL)"_s);
        CustomPrintFormat f;
        f.LSql = u"SELECT 工号 FROM 员工档案"_s;
        // The same query serves as header and list, so one set of expected rows checks both calls.
        f.Sql = f.LSql;
        CustomPrintFormats formats(db());
        QStringList listed;
        for (const platform::Row& r : formats.listRows(f, conditions))
            listed.append(r.text(u"工号"_s));
        // The query has no ORDER BY, so the rows may come in any order; sorting makes the
        // comparison stable.
        listed.sort();
        QCOMPARE(listed, found);
        // The header is optional: when the conditions leave no row, it is empty instead of an
        // error.
        const auto header = formats.headerRow(f, conditions);
        QCOMPARE(header.has_value(), !found.isEmpty());
    }

    // Values can be bound but a column name cannot; it becomes part of the SQL text. So it has to
    // be a plain name, at most qualified once: 员工档案.姓名 is accepted in conditionsAreBound, while
    // a.b.c is refused here.
    void conditionColumnMustBeAName_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("empty") << QString();
        QTest::newRow("expression") << u"1=1 OR 工号"_s;
        QTest::newRow("statement") << u"工号=''; DROP TABLE x; --"_s;
        QTest::newRow("three parts") << u"a.b.c"_s;
    }
    void conditionColumnMustBeAName()
    {
        QFETCH(QString, column);
        CustomPrintFormat f;
        f.LSql = u"SELECT 工号 FROM 员工档案"_s;
        // The stored query itself is valid, so the exception can only come from the column.
        QVERIFY_THROWS_EXCEPTION(platform::AppError, CustomPrintFormats(db()).listRows(f, {{column, 1}}));
    }
};

QTEST_GUILESS_MAIN(TestCustomPrintFormat)
#include "test_CustomPrintFormat.moc"
