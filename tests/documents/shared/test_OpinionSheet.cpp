/*
 * Compares the pages built from approval opinions with complete expected markup. The width and
 * opening tag of a body's widest div decide how the opinion table appended after that body is
 * wrapped and sized; a separate path fills placeholders in a page template instead. Expected
 * strings are put together from small helpers that mirror the table layout, so a change of layout
 * has to be made in them as well. The remaining checks cover which rows belong to a person and
 * which word sums up the outcome.
 */
#include "documents/shared/OpinionSheet.h"
#include "documents/PythonHtmlReader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace documents;

// Lets a list of rows travel through QVariant as a test data column. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(QList<documents::OpinionRow>)

namespace {

// An opening tag with single quotes inside its style. It is expected back character for character,
// both from the width search and in front of the opinion table.
const QString seal = u"<div id=\"GZimgdiv\" style=\"font-family:宋体;background-image: url('印章位置.yzwz'); width:21cm;\">"_s;
// The %1 takes the width together with its unit, such as 8cm.
const QString cellStyle = u"border-width: 1px; width:%1; border-right-style: solid;border-bottom-style: solid;"_s;

// Takes whole centimetres. The line break at the end is part of the expected output, and the rows
// follow it directly.
QString tableOpening(int width)
{
    return u"<table cellspacing=\"0\" cellpadding=\"0\" style=\"border-width: 1px; width:%1cm;border-top-style: solid; "
           "border-left-style: solid; border-color:#000000\" align=\"left\">\r\n"_s.arg(width);
}

// Both arguments must already be escaped markup, because they are inserted as they are.
QString row(const QString& identity, const QString& opinion)
{
    return u"<tr><td style=\""_s + cellStyle.arg(u"8cm"_s) + u"\"><p style=\"padding: 5px 5px 0px 5px;\">"_s + identity
           + u"</p></td><td style=\""_s + cellStyle.arg(u"11cm"_s) + u"\"><p style=\"padding: 5px 5px 0px 5px;\">"_s + opinion
           + u"</p></td></tr>"_s;
}

// Text as typed, not markup: the first identity holds a line break and the first opinion holds
// characters that need escaping, so both conversions show in the expected pages.
const QList<OpinionRow> twoRows = {
    {u"2024-03-06 10:00\r\n办公室 主任 张三"_s, u"同意<b>&\""_s},
    {u"财务部 经理 李四"_s, u"未审批"_s},
};

// 37 em dashes, expected between two opinions but not after the last.
const QString separator = QString(37, QChar(0x2014));

} // namespace

class TestOpinionSheet : public QObject {
    Q_OBJECT

private slots:
    void widestDiv_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tag");
        // At the usual 96 pixels per inch 607px is about 16 cm, so the outer div with 21cm is the
        // widest.
        QTest::newRow("converted rich text") << seal + u"<div style=\" width:607px;\"><table></table></div></div>"_s << 21
                                             << seal;
        // The fraction is dropped, 18.5 giving 18. The property is found in upper case too, and
        // the tag comes back as it was written.
        QTest::newRow("old markup") << u"<DIV style=\"WIDTH: 18.5cm\">x</DIV>"_s << 18 << u"<DIV style=\"WIDTH: 18.5cm\">"_s;
        // On a tie the earlier div is kept, so a later one has to be strictly wider to replace it.
        QTest::newRow("first of two equal") << u"<div id=a style=\"width:10cm\"></div><div id=b style=\"width:10cm\"></div>"_s
                                            << 10 << u"<div id=a style=\"width:10cm\">"_s;
        // A search for the bare text "width:" would find 30cm first; the property name has to
        // match as a whole.
        QTest::newRow("border width is no width") << u"<div style=\"border-width: 30cm; width: 12cm\"></div>"_s << 12
                                                  << u"<div style=\"border-width: 30cm; width: 12cm\">"_s;
        QTest::newRow("millimetres") << u"<div style=\"width:200mm\"></div>"_s << 20 << u"<div style=\"width:200mm\">"_s;
        // A percentage gives no absolute size, so the result is the same as without a div: width 0
        // and an empty tag.
        QTest::newRow("percent") << u"<div style=\"width:100%\"></div>"_s << 0 << QString();
        QTest::newRow("no div") << u"<p>x</p>"_s << 0 << QString();
    }
    void widestDiv()
    {
        QFETCH(QString, body);
        QFETCH(int, width);
        QFETCH(QString, tag);
        const WidestDiv div = documents::widestDiv(body);
        QCOMPARE(div.width, width);
        QCOMPARE(div.openingTag, tag);
    }

    void opinionPage_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QList<OpinionRow>>("rows");
        QTest::addColumn<QString>("expected");
        // In the identity the line break turns into a br tag. In the opinion the angle brackets
        // and the ampersand are escaped, but the double quote is not.
        const QString rows = row(u"2024-03-06 10:00<br />办公室 主任 张三"_s, u"同意&lt;b&gt;&amp;\""_s)
                             + row(u"财务部 经理 李四"_s, u"未审批"_s);
        // Width 0 leads to a centred div of 19cm, and the table takes the same 19.
        QTest::newRow("body without div")
            << u"<P>x</P>"_s << twoRows
            << u"<P>x</P><div style=\"margin-right: auto; margin-left: auto; width:19cm;\">\r\n"_s + tableOpening(19) + rows
                   + u"</table></div>"_s;
        const QString body = seal + u"\r\n<p>正文</p>\r\n</div>\r\n"_s;
        // The body stays untouched and its widest div is opened a second time behind it, with the
        // table at that div's 21cm.
        QTest::newRow("converted rich text") << body << twoRows
                                             << body + seal + u"\r\n"_s + tableOpening(21) + rows + u"</table></div>"_s;
        const QString old = u"<DIV id=GZimgdiv style=\"WIDTH: 20cm\">正文</DIV>"_s;
        // The end tag follows the case of the copied opening tag, giving a closing DIV in
        // capitals. Without rows the table is still written, only empty.
        QTest::newRow("old markup") << old << QList<OpinionRow>()
                                    << old + u"<DIV id=GZimgdiv style=\"WIDTH: 20cm\">\r\n"_s + tableOpening(20)
                                           + u"</table></DIV>"_s;
    }
    void opinionPage()
    {
        QFETCH(QString, body);
        QFETCH(QList<OpinionRow>, rows);
        QFETCH(QString, expected);
        QCOMPARE(documents::opinionPage(body, rows), expected);
    }

    void opinionPageReadsBackAsTyped()
    {
        const QStringList events = testsupport::pythonHtmlEvents(documents::opinionPage(u"<p>x</p>"_s, twoRows));
        // The reader decodes entities, so finding the typed text again shows it was escaped
        // exactly once.
        QVERIFY2(events.contains(u"同意<b>&\""_s), qPrintable(events.join(u'|')));
        QVERIFY2(events.contains(u"2024-03-06 10:00"_s), qPrintable(events.join(u'|')));
        QCOMPARE(events.count(u"<tr>"_s), 2);
    }

    void ownOpinions()
    {
        // The name sits at the end of the last line, after an optional date line. The third name
        // merely begins with the one asked for, so a plain substring search would wrongly add
        // opinion 3.
        const QList<OpinionRow> rows = {{u"办公室 主任 张三"_s, u"1"_s}, {u"2024-03-06\r\n财务部 经理 李四"_s, u"2"_s},
                                        {u"办公室 主任 张三丰"_s, u"3"_s}, {u"2024-03-07\r\n办公室 主任 张三"_s, u"4"_s}};
        QStringList own;
        for (const OpinionRow& r : documents::ownOpinions(rows, u"张三"_s))
            own << r.opinion;
        QCOMPARE(own, (QStringList{u"1"_s, u"4"_s}));
    }

    void opinionResult_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("approval");   // -1 Null, 0 false, 1 true
        QTest::addColumn<int>("notice");
        QTest::addColumn<int>("announcement");
        QTest::addColumn<int>("agreed");
        QTest::addColumn<QString>("word");
        // While the process runs, the agreement already present has no effect on the word.
        QTest::newRow("running") << false << 1 << 0 << 0 << 1 << u"未结束"_s;
        QTest::newRow("approval agreed") << true << 1 << 0 << 0 << 1 << u"同意"_s;
        QTest::newRow("approval refused") << true << 1 << 0 << 0 << 0 << u"不同意"_s;
        // A Null agreement counts as a refusal, not as undecided.
        QTest::newRow("approval, agreement Null") << true << 1 << 0 << 0 << -1 << u"不同意"_s;
        QTest::newRow("notice") << true << 1 << 1 << 0 << 1 << u"结束"_s;
        QTest::newRow("circulation") << true << 0 << 0 << 0 << 1 << u"结束"_s;
        // Null is not the same as false here: with the flag at 0 this row would equal "approval
        // agreed" and give 同意.
        QTest::newRow("announcement flag Null") << true << 1 << 0 << -1 << 1 << u"结束"_s;
    }
    void opinionResult()
    {
        QFETCH(bool, ended);
        QFETCH(int, approval);
        QFETCH(int, notice);
        QFETCH(int, announcement);
        QFETCH(int, agreed);
        QFETCH(QString, word);
        // Maps -1 to an empty optional, 0 to false and 1 to true, since a plain bool column could
        // not carry Null.
        auto flag = [](int v) { return v < 0 ? std::optional<bool>() : std::optional<bool>(v == 1); };
        QCOMPARE(documents::opinionResult({ended, flag(approval), flag(notice), flag(announcement), flag(agreed)}), word);
    }

    void opinionTemplatePage_data()
    {
        QTest::addColumn<QString>("pageTemplate");
        QTest::addColumn<QList<OpinionRow>>("rows");
        QTest::addColumn<bool>("identityLines");
        QTest::addColumn<QString>("expected");
        const QString oldTemplate =
            u"<HTML><BODY><H1>《文件标题》</H1><P>编号：《文件编号》 部门：《部门》</P>"
            "<P>《提交日期》|《发文人》|《结束时间》|《结果》</P><DIV>《审阅意见》</DIV></BODY></HTML>"_s;
        // The end time is an empty string, which leaves the two bars next to each other before the
        // result.
        const QString head = u"<HTML><BODY><H1>&lt;标题&gt; &amp; \"引号\"</H1><P>编号：X-1 部门：办公室</P>"
                             "<P>2024-03-06 9:30:00|张三||未结束</P><DIV>"_s;
        // Each opinion comes before its identity here, and the line break inside the identity
        // stays a plain one, unlike in the opinion table.
        QTest::newRow("two opinions with identities")
            << oldTemplate << twoRows << true
            << head + u"<BR>同意&lt;b&gt;&amp;\"<BR>2024-03-06 10:00\r\n办公室 主任 张三<BR><BR>"_s + separator
                   + u"<BR>未审批<BR>财务部 经理 李四<BR><BR></DIV></BODY></HTML>"_s;
        // The identity goes together with its own BR, so two remain after each opinion instead of
        // three.
        QTest::newRow("without identities") << oldTemplate << twoRows << false
                                            << head + u"<BR>同意&lt;b&gt;&amp;\"<BR><BR>"_s + separator
                                                   + u"<BR>未审批<BR><BR></DIV></BODY></HTML>"_s;
        QTest::newRow("no opinions") << oldTemplate << QList<OpinionRow>() << true
                                     << head + u"<BR></DIV></BODY></HTML>"_s;
        // Inside an attribute the double quotes must be escaped as well, or the title would end
        // early. Each occurrence of a placeholder is replaced.
        QTest::newRow("new markup, placeholder twice")
            << u"<p title=\"《文件标题》\">《文件编号》/《文件编号》</p>"_s << QList<OpinionRow>() << true
            << u"<p title=\"&lt;标题&gt; &amp; &quot;引号&quot;\">X-1/X-1</p>"_s;
        // Without a placeholder for them the opinions are left out and not appended.
        QTest::newRow("no placeholders") << u"<P>固定</P>"_s << twoRows << true << u"<P>固定</P>"_s;
    }
    void opinionTemplatePage()
    {
        QFETCH(QString, pageTemplate);
        QFETCH(QList<OpinionRow>, rows);
        QFETCH(bool, identityLines);
        QFETCH(QString, expected);
        const OpinionParticulars particulars{u"<标题> & \"引号\""_s, u"X-1"_s, u"办公室"_s, u"2024-03-06 9:30:00"_s,
                                             u"张三"_s, QString(), u"未结束"_s};
        QCOMPARE(documents::opinionTemplatePage(pageTemplate, particulars, rows, identityLines), expected);
    }
};

QTEST_GUILESS_MAIN(TestOpinionSheet)
#include "test_OpinionSheet.moc"
