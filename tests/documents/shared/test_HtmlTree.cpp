/*
 * Parses HTML text into a tree, changes some of its nodes and compares the serialized result with
 * exact strings. Parsing and writing share one rule: what the source spelled keeps its case,
 * quoting and entities, while supplied end tags and changed parts take a standard form. After a
 * change the output also goes through a second reader, so an escaping mistake shared by parser and
 * serializer would still show. Malformed markup is repaired, but nesting beyond a limit ends in an
 * exception.
 */
#include "documents/shared/HtmlTree.h"
#include "documents/PythonHtmlReader.h"
#include "platform/core/AppError.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace html = documents::html;

// Qt Test runs a slot ending in _data first and then calls its partner once per row, so a failure
// is reported under the row's name.
class TestHtmlTree : public QObject {
    Q_OBJECT

private slots:
    // Read and written again without a change: what the source wrote stays as
    // it was; what the parser supplied is written out in full.
    void writesBack_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("expected");
        const QString oldBody =
            u"<DIV id=GZimgdiv style=\"WIDTH: 21cm\">\r\n<P align=center><FONT face=宋体 size=4>标题&nbsp;&amp;&copy;&#20013;</FONT></P>"
            "<TABLE border=1 cellSpacing=0><TBODY><TR><TD width=\"50%\">a</TD></TR></TBODY></TABLE>"
            "<INPUT type=checkbox CHECKED name=c><!-- 注释 --><BR></DIV>"_s;
        QTest::newRow("old body as written") << oldBody << oldBody;
        const QString page = u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>T</title></head>"
                             "<body><p class='x'>a</p></body></html>"_s;
        QTest::newRow("whole page as written") << page << page;
        // A new P or a UL closes the open P, and a new LI closes the one before it, so the result
        // gains the end tags the source left out.
        QTest::newRow("omitted end tags") << u"<P>a<P>b<UL><LI>1<LI>2</UL>"_s
                                          << u"<P>a</P><P>b</P><UL><LI>1</LI><LI>2</LI></UL>"_s;
        QTest::newRow("table without tbody") << u"<TABLE><TR><TD>x</TABLE>"_s << u"<TABLE><TR><TD>x</TD></TR></TABLE>"_s;
        // No second body element appears: the class of the extra tag goes to the first one, and
        // the paragraph stays where it was.
        QTest::newRow("second body tag") << u"<BODY bgColor=#ffffff><P>a</P><BODY class=\"x\"></BODY>"_s
                                         << u"<BODY bgColor=#ffffff class=\"x\"><P>a</P></BODY>"_s;
        QTest::newRow("stray end tag") << u"<p>a</foo>b</p>"_s << u"<p>ab</p>"_s;
        QTest::newRow("script keeps its <") << u"<script>if (a < b && c) x();</script>"_s
                                            << u"<script>if (a < b && c) x();</script>"_s;
        // HTML readers drop one line feed directly after the pre tag. Both must be written, or
        // reading the result again would lose the blank line.
        QTest::newRow("line break after pre") << u"<pre>\n\nx</pre>"_s << u"<pre>\n\nx</pre>"_s;
        QTest::newRow("svg") << u"<svg><path d='M0'/><g><rect/></g></svg>"_s << u"<svg><path d='M0'/><g><rect/></g></svg>"_s;
        // The end tag of b closes the open i as well, and i is opened again around the 3, so that
        // the elements nest properly.
        QTest::newRow("misnested") << u"<b>1<i>2</b>3</i>"_s << u"<b>1<i>2</i></b><i>3</i>"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void writesBack()
    {
        QFETCH(QString, markup);
        QFETCH(QString, expected);
        // The result of parse is dereferenced unchecked, so even the empty row needs a root to be
        // returned.
        QCOMPARE(html::serialize(*html::parse(markup)), expected);
    }

    // Changed and new parts are written in the standard form; another reader
    // reads back what was put in.
    void writesChangesEscaped()
    {
        const auto root = html::parse(u"<P title=a>x</P><DIV>y</DIV>"_s);
        html::Node* p = html::elementsNamed(*root, u"p").front();
        html::setAttribute(*p, u"title"_s, u"<\"&'>"_s);
        html::setText(*p->children.front(), u"<b>&\"\u00A0"_s);
        html::Node* div = html::elementsNamed(*root, u"div").front();
        // The new element takes the letter case of its parent, hence SPAN inside DIV.
        html::Node* span = html::append(*div, html::makeElement(u"span"_s, html::isUpperCase(*div)));
        html::setAttribute(*span, u"data-x"_s, u"1 & 2"_s);
        html::append(*span, html::makeText(u"</SPAN>"_s));
        const QString written = html::serialize(*root);
        // Double quotes are escaped in the attribute but stay plain in text, where the no-break
        // space becomes an entity.
        QCOMPARE(written,
                 u"<P title=\"&lt;&quot;&amp;'&gt;\">&lt;b&gt;&amp;\"&nbsp;</P><DIV>y<SPAN data-x=\"1 &amp; 2\">&lt;/SPAN&gt;</SPAN></DIV>"_s);
        QCOMPARE(testsupport::pythonHtmlEvents(written),
                 (QStringList{u"<p title=<\"&'>>"_s, u"<b>&\"\u00A0"_s, u"</p>"_s, u"<div>"_s, u"y"_s,
                              u"<span data-x=1 & 2>"_s, u"</SPAN>"_s, u"</span>"_s, u"</div>"_s}));
    }

    void writesControlCharactersAsReferences()
    {
        const auto root = html::parse(u"<p>x</p>"_s);
        // U+0014 comes out as a hexadecimal reference, while the tab passes through unchanged.
        html::setText(*html::elementsNamed(*root, u"p").front()->children.front(), u"a\u0014\tb"_s);
        QCOMPARE(html::serialize(*root), u"<p>a&#x14;\tb</p>"_s);
    }

    void attributesReadAlike_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::newRow("old") << u"<INPUT TYPE=checkbox CHECKED VALUE=a&amp;b>"_s;
        QTest::newRow("new") << u"<input type=\"checkbox\" checked=\"\" value='a&amp;b'>"_s;
    }
    void attributesReadAlike()
    {
        QFETCH(QString, markup);
        const auto root = html::parse(markup);
        const auto inputs = html::elementsNamed(*root, u"input");
        QCOMPARE(inputs.size(), std::size_t(1));
        QCOMPARE(html::attributeValue(*inputs.front(), u"type"), u"checkbox"_s);
        QVERIFY(html::hasAttribute(*inputs.front(), u"checked"));
        QCOMPARE(html::attributeValue(*inputs.front(), u"value"), u"a&b"_s);
    }

    void styleDeclarations()
    {
        const auto d = html::styleDeclarations(u"FONT-FAMILY: \"a;b\"; background: url(x;y.png) ;COLOR:red;junk"_s);
        // Semicolons inside quotes or parentheses do not end a declaration, and junk has no colon,
        // so four pieces yield three entries.
        QCOMPARE(d.size(), 3);
        QCOMPARE(d[0].property, u"font-family"_s);
        QCOMPARE(d[0].value, u" \"a;b\""_s);
        // The space after the colon is kept in the value; the one before the semicolon is not.
        QCOMPARE(d[1].value, u" url(x;y.png)"_s);
        QCOMPARE(d[2].property, u"color"_s);
        QCOMPARE(d[2].value, u"red"_s);
    }

    void nesting_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<bool>("refused");
        QTest::newRow("deep divs") << u"<div>"_s.repeated(html::maxNesting + 1) << true;
        // The stray end tags close nothing, so depth still grows by one with each repetition and
        // passes the limit.
        QTest::newRow("divs with stray end tags") << u"<div></span>"_s.repeated(html::maxNesting + 1) << true;
        QTest::newRow("as deep as allowed") << u"<div>"_s.repeated(html::maxNesting) << false;
        QTest::newRow("closed divs") << u"<div>x</div>"_s.repeated(5000) << false;
        // These are 20000 start tags without an end tag, yet implied closing keeps the tree
        // shallow. Counting start tags alone would refuse this row.
        QTest::newRow("paragraphs and cells") << u"<p><tr><td><li>"_s.repeated(5000) << false;
        QTest::newRow("tags in a comment") << u"<!--"_s + u"<div>"_s.repeated(5000) + u"-->"_s << false;
    }
    void nesting()
    {
        QFETCH(QString, markup);
        QFETCH(bool, refused);
        if (refused)
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, html::parse(markup));
        else
            QVERIFY(html::parse(markup));
    }
};

QTEST_GUILESS_MAIN(TestHtmlTree)
#include "test_HtmlTree.moc"
