/*
 * Checks the functions that rewrite and inspect the HTML body of a document: filling placeholders
 * and the number, putting them back, freezing form fields into plain text, copying table rows,
 * listing pictures and stamping a seal. Most tests are pairs, where a slot ending in _data fills a
 * table and the slot of the same name runs once per row, fetches the columns and compares exact
 * strings. Inputs come in old upper-case and new lower-case markup, because the functions must
 * edit the page in its own style rather than normalise it. The tests share constant strings only,
 * so they can run in any order.
 */
#include "documents/shared/BodyMarkup.h"
#include "documents/PythonHtmlReader.h"
#include "platform/core/AppError.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace documents;

namespace {

// A title as a user may type it: markup characters that must show as typed.
const QString hostileTitle = u"<b>&\"'"_s;

// Apart from the title, which the caller chooses, the values are fixed and differ from each other,
// so a value put in the wrong place changes the expected text.
BodyPlaceholderValues sendValues(const QString& title)
{
    BodyPlaceholderValues v;
    v.标题 = title;
    v.拟稿人 = u"张三"_s;
    v.拟稿日期 = u"2024-03-05"_s;
    v.发送日期 = u"2024-03-06 09:30:00"_s;
    v.拟稿人Eng = u"zhangsan"_s;
    v.拟稿部门 = u"办公室"_s;
    v.拟稿岗位 = u"文员"_s;
    // Left empty on purpose: a placeholder with an empty value must vanish, which gives the "||"
    // in the row "every placeholder".
    v.到期日期 = QString();
    v.紧急程度 = u"急"_s;
    // Filled in with its unit, whereas restoreValues() holds the bare "2"; the two directions do
    // not take the same text.
    v.附件数量 = u"2件"_s;
    v.审批部门 = u"财务部"_s;
    v.审批岗位 = u"经理"_s;
    v.审批人 = u"李四"_s;
    v.审批人Eng = u"lisi"_s;
    return v;
}

// Values to look for in a finished page. The title has markup characters, so it is found only if
// the page text is decoded before the comparison: &lt;b&gt;&amp;"' in the page equals <b>&"' here.
BodyRestoreValues restoreValues()
{
    BodyRestoreValues v;
    v.标题 = hostileTitle;
    v.拟稿人 = u"王五"_s;
    // The date has two accepted spellings, and either one turns back into the same placeholder.
    // The old markup row uses the first, the new markup row the second.
    v.拟稿日期 = {u"2024/3/5"_s, u"2024-03-05"_s};
    v.发送日期 = u"2024-03-06 09:30:00"_s;
    v.拟稿部门 = u"办公室"_s;
    v.拟稿岗位 = u"文员"_s;
    v.紧急程度 = u"急"_s;
    v.附件数量 = u"2"_s;
    v.审批部门 = u"财务部"_s;
    v.审批岗位 = u"经理"_s;
    v.审批人 = u"李四"_s;
    return v;
}

// A form page written in old upper-case markup and the same page as the new
// view writes it.
const QString oldFormPage =
    u"<DIV id=GZimgdiv style=\"BACKGROUND-IMAGE: url(印章位置.yzwz); WIDTH: 21cm\">\r\n"
    "<TABLE border=1><TBODY>\r\n"
    "<TR><TD>标题</TD><TD>《标题》</TD></TR>\r\n"
    "<TR><TD>姓名</TD><TD><INPUT style=\"WIDTH: 120px\" value=张三 name=xm></TD></TR>\r\n"
    "<TR><TD>已婚</TD><TD><INPUT type=checkbox CHECKED name=yh></TD></TR>\r\n"
    "<TR><TD>性别</TD><TD><SELECT name=xb> <OPTION value=1>男</OPTION><OPTION value=2 selected>女</OPTION></SELECT></TD></TR>\r\n"
    "<TR><TD>说明</TD><TD><TEXTAREA style=\"FONT-SIZE: 12pt; COLOR: blue\" name=sm>第一 行\r\n第二行</TEXTAREA></TD></TR>\r\n"
    "</TBODY></TABLE></DIV>"_s;
// Besides case and quotes, this page differs in its line ends (\n, not \r\n), in checked="" for a
// bare CHECKED, and in having no blank before the first option. Both pages must still freeze to
// the same visible content.
const QString newFormPage =
    u"<div id=\"GZimgdiv\" style=\"background-image: url(印章位置.yzwz); width: 21cm\">\n"
    "<table border=\"1\"><tbody>\n"
    "<tr><td>标题</td><td>《标题》</td></tr>\n"
    "<tr><td>姓名</td><td><input style=\"width: 120px\" value=\"张三\" name=\"xm\"></td></tr>\n"
    "<tr><td>已婚</td><td><input type=\"checkbox\" checked=\"\" name=\"yh\"></td></tr>\n"
    "<tr><td>性别</td><td><select name=\"xb\"><option value=\"1\">男</option><option value=\"2\" selected=\"\">女</option></select></td></tr>\n"
    "<tr><td>说明</td><td><textarea style=\"font-size: 12pt; color: blue\" name=\"sm\">第一 行\n第二行</textarea></td></tr>\n"
    "</tbody></table></div>"_s;

// Fixed start of the style given to a paragraph that replaces a styled text area. Expected strings
// append the kept properties to it, so a change in the spacing or order of these declarations
// breaks several rows at once.
const QString padded =
    u"PADDING-BOTTOM: 1.5mm; PADDING-TOP: 1.5mm; BORDER-RIGHT-WIDTH: 0px; PADDING-LEFT: 1.5mm; PADDING-RIGHT: 1.5mm; WIDTH: 100%;"_s;

} // namespace

// Qt Test calls the private slots by name. A new row must stream its values in the order of the
// addColumn calls and with exactly those types, or the run stops on an assertion.
class TestBodyMarkup : public QObject {
    Q_OBJECT

private slots:
    // Body, title and expected page. Only the title varies; the other values come from
    // sendValues().
    void fillPlaceholders_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("old markup") << u"<TABLE><TBODY><TR><TD>《标题》</TD><TD>《拟稿人》 《拟稿日期》</TD></TR></TBODY></TABLE>"_s
                                    << u"通知"_s
                                    << u"<TABLE><TBODY><TR><TD>通知</TD><TD>张三 2024-03-05</TD></TR></TBODY></TABLE>"_s;
        QTest::newRow("new markup") << u"<table><tbody><tr><td>《标题》</td><td>《拟稿人》 《拟稿日期》</td></tr></tbody></table>"_s
                                    << u"通知"_s
                                    << u"<table><tbody><tr><td>通知</td><td>张三 2024-03-05</td></tr></tbody></table>"_s;
        // In text only &, < and > are escaped and the quotes stay, so <b>&"' is written as
        // &lt;b&gt;&amp;"'.
        QTest::newRow("title with markup characters")
            << u"<P>《标题》</P>"_s << hostileTitle << u"<P>&lt;b&gt;&amp;\"'</P>"_s;
        // Inside an attribute the double quote must be escaped too, and a value that was unquoted
        // gains quotes, since the filled text may hold characters that would end it. The
        // apostrophe needs no escape between double quotes.
        QTest::newRow("in an attribute") << u"<INPUT value=《标题》 name=bt>"_s << hostileTitle
                                         << u"<INPUT value=\"&lt;b&gt;&amp;&quot;'\" name=bt>"_s;
        QTest::newRow("every placeholder")
            << u"<p>《标题》|《拟稿人》|《拟稿日期》|《发送日期》|《拟稿人Eng》|《拟稿部门》|《拟稿岗位》|《到期日期》|"
               "《紧急程度》|《附件数量》|《审批部门》|《审批岗位》|《审批人》|《审批人Eng》</p>"_s
            << u"T"_s
            << u"<p>T|张三|2024-03-05|2024-03-06 09:30:00|zhangsan|办公室|文员||急|2件|财务部|经理|李四|lisi</p>"_s;
        QTest::newRow("twice") << u"<P>《标题》</P><P>《标题》</P>"_s << u"T"_s << u"<P>T</P><P>T</P>"_s;
        // &#12298; and &#x300B; are the decimal and hexadecimal references for 《 and 》, so
        // placeholders have to be recognised in decoded text, not in the raw source.
        QTest::newRow("spelled with character references") << u"<P>&#12298;标题&#x300B;</P>"_s << u"T"_s << u"<P>T</P>"_s;
        QTest::newRow("empty value removes it") << u"<P>到期：《到期日期》</P>"_s << u"T"_s << u"<P>到期：</P>"_s;
        // The title itself looks like a placeholder. Filling must be a single pass; replacing one
        // placeholder after another would turn this title into the drafter's name.
        QTest::newRow("a value is not filled again")
            << u"<P>《标题》</P>"_s << u"《拟稿人》"_s << u"<P>《拟稿人》</P>"_s;
        // Script and comment contents are not page text, so the placeholder stays there. The bare
        // < in the script must not be read as the start of a tag either.
        QTest::newRow("scripts and comments left alone")
            << u"<SCRIPT>var t = \"《标题》\" < 1;</SCRIPT><!--《标题》--><P>《标题》</P>"_s << u"T"_s
            << u"<SCRIPT>var t = \"《标题》\" < 1;</SCRIPT><!--《标题》--><P>T</P>"_s;
        // References, the unquoted attribute and the line end survive a fill as written. The one
        // addition is the end tag of the open B element, which appears once the page has been
        // changed.
        QTest::newRow("rest of the page as written")
            << u"<P align=center>a &amp; b&nbsp;<BR>《标题》</P>\r\n<P>&#20013;<B>x</P>"_s << u"T"_s
            << u"<P align=center>a &amp; b&nbsp;<BR>T</P>\r\n<P>&#20013;<B>x</B></P>"_s;
        // With nothing to fill, the input comes back character for character: the open P, TR and
        // TD elements get no end tags, unlike the open B in the row above.
        QTest::newRow("no placeholder: unchanged")
            << u"<P>a &amp; b<BR><TABLE><TR><TD>x</TABLE>"_s << u"T"_s << u"<P>a &amp; b<BR><TABLE><TR><TD>x</TABLE>"_s;
    }
    void fillPlaceholders()
    {
        QFETCH(QString, body);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        // The qualification is needed because the slot has the same name and hides the namespace
        // function inside this class. The other tests with such a name do the same.
        QCOMPARE(documents::fillPlaceholders(body, sendValues(title)), expected);
    }

    // The number in place of "《编号自动生成》" when saved, and back when
    // drafted again.
    void number_data()
    {
        // The column "back" selects the direction: false fills the number in, true replaces the
        // number with its placeholder.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("expected");
        QTest::newRow("old markup") << u"<P>文号：《编号自动生成》</P><INPUT value=《编号自动生成》>"_s << u"X-00001"_s << false
                                    << u"<P>文号：X-00001</P><INPUT value=\"X-00001\">"_s;
        QTest::newRow("new markup") << u"<p>文号：《编号自动生成》</p><input value=\"《编号自动生成》\">"_s << u"X-00001"_s
                                    << false << u"<p>文号：X-00001</p><input value=\"X-00001\">"_s;
        // Two adjacent placeholders are both replaced, so "7" gives "77".
        QTest::newRow("twice") << u"<p>《编号自动生成》《编号自动生成》</p>"_s << u"7"_s << false << u"<p>77</p>"_s;
        QTest::newRow("empty number removes it") << u"<p>文号：《编号自动生成》</p>"_s << QString() << false
                                                 << u"<p>文号：</p>"_s;
        // The number is escaped like any other text, so A&B is written as A&amp;B.
        QTest::newRow("escaped") << u"<p>《编号自动生成》</p>"_s << u"A&B"_s << false << u"<p>A&amp;B</p>"_s;
        // On the way back the number is also found within a longer text, as in the second
        // paragraph. restorePlaceholders() is stricter and leaves a name that follows a label
        // alone.
        QTest::newRow("back, old markup") << u"<P>X-00001</P><P>文号X-00001</P><INPUT value=X-00001>"_s << u"X-00001"_s
                                          << true
                                          << u"<P>《编号自动生成》</P><P>文号《编号自动生成》</P><INPUT value=\"《编号自动生成》\">"_s;
        QTest::newRow("back, new markup") << u"<p>X-00001</p>"_s << u"X-00001"_s << true << u"<p>《编号自动生成》</p>"_s;
        // An empty search text would match at every position, so an empty number must leave the
        // body as it is.
        QTest::newRow("back, empty number") << u"<p>X-00001</p>"_s << QString() << true << u"<p>X-00001</p>"_s;
    }
    void number()
    {
        QFETCH(QString, body);
        QFETCH(QString, number);
        QFETCH(bool, back);
        QFETCH(QString, expected);
        QCOMPARE(back ? documents::numberToPlaceholder(body, number) : documents::fillNumber(body, number), expected);
    }

    // A value is put back only where it makes up a whole piece of text up to an end tag; the rows
    // below mark the limits of that rule.
    void restorePlaceholders_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("old markup")
            << u"<TABLE><TR><TD>&lt;b&gt;&amp;\"'</TD><TD>王五</TD><TD>2024/3/5</TD><TD>2024-03-06 09:30:00</TD></TR></TABLE>"_s
            << u"<TABLE><TR><TD>《标题》</TD><TD>《拟稿人》</TD><TD>《拟稿日期》</TD><TD>《发送日期》</TD></TR></TABLE>"_s;
        QTest::newRow("new markup")
            << u"<table><tbody><tr><td>&lt;b&gt;&amp;\"'</td><td>王五</td><td>2024-03-05</td></tr></tbody></table>"_s
            << u"<table><tbody><tr><td>《标题》</td><td>《拟稿人》</td><td>《拟稿日期》</td></tr></tbody></table>"_s;
        // One value per paragraph, so each of these fields is shown to map to its own placeholder.
        QTest::newRow("department, post, urgency, recipient")
            << u"<P>办公室</P><P>文员</P><P>急</P><P>财务部</P><P>经理</P><P>李四</P>"_s
            << u"<P>《拟稿部门》</P><P>《拟稿岗位》</P><P>《紧急程度》</P><P>《审批部门》</P><P>《审批岗位》</P><P>《审批人》</P>"_s;
        // The attachment count is matched together with its label, since a bare 2 would be too
        // common. With the unit after it, the text no longer equals label plus count and stays.
        QTest::newRow("attachment count")
            << u"<P>附件数量：2</P><P>附件数量：2件</P>"_s << u"<P>附件数量：《附件数量》</P><P>附件数量：2件</P>"_s;
        // Text that follows a child element counts as a whole piece when it runs up to the
        // parent's end tag, so the label in B does not prevent the match.
        QTest::newRow("after a child element") << u"<P><B>拟稿人</B>王五</P>"_s << u"<P><B>拟稿人</B>《拟稿人》</P>"_s;
        // Four near misses: a label in the same text, a BR between the text and the end tag, a
        // leading blank that is not trimmed, and text outside any element.
        QTest::newRow("not the whole text: unchanged")
            << u"<P>拟稿人：王五</P><P>王五<BR></P><P> 王五</P>王五"_s << u"<P>拟稿人：王五</P><P>王五<BR></P><P> 王五</P>王五"_s;
        // An element without text has nothing to compare and must not turn into a placeholder.
        QTest::newRow("empty elements stay empty") << u"<P></P><P>x</P>"_s << u"<P></P><P>x</P>"_s;
    }
    void restorePlaceholders()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(documents::restorePlaceholders(body, restoreValues()), expected);
    }

    // Text boxes and lists become spans and text areas become paragraphs, with the tag in the case
    // of the source. Check boxes and radio buttons stay live because their state has no text to
    // show.
    void freezeFields_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // Of a text box only the style survives; its value moves into the text, and name is
        // dropped. A list is different and keeps its name, as the list rows show.
        QTest::newRow("text box, old markup")
            << u"<INPUT style=\"WIDTH: 100px\" value=abc name=t1>"_s << u"<SPAN style=\"WIDTH: 100px\">abc</SPAN>"_s;
        QTest::newRow("text box, new markup")
            << u"<input style=\"width: 100px\" value=\"abc\" name=\"t1\">"_s << u"<span style=\"width: 100px\">abc</span>"_s;
        QTest::newRow("text box without style") << u"<INPUT value=\"v\">"_s << u"<SPAN>v</SPAN>"_s;
        QTest::newRow("text box without value") << u"<INPUT name=x>"_s << u"<SPAN></SPAN>"_s;
        // The value is decoded from the attribute and escaped again for text. &quot; therefore
        // becomes a plain quote, while &lt;, &gt; and &amp; stay escaped.
        QTest::newRow("value with markup characters")
            << u"<input value=\"&lt;b&gt;&amp;&quot;'\">"_s << u"<span>&lt;b&gt;&amp;\"'</span>"_s;
        // An unquoted value ends at the first blank, so the text is abc without the attributes
        // behind it.
        QTest::newRow("unquoted value before other attributes") << u"<INPUT value=abc name=x size=5>"_s << u"<SPAN>abc</SPAN>"_s;
        // The text box after the check box is still converted, so a kept field must not end the
        // search.
        QTest::newRow("check box stays, old markup")
            << u"<INPUT type=checkbox CHECKED name=c><INPUT value=a>"_s << u"<INPUT type=checkbox CHECKED name=c><SPAN>a</SPAN>"_s;
        QTest::newRow("check box stays, new markup")
            << u"<input value=\"a\"><input type=\"checkbox\" checked=\"\"><input value=\"b\">"_s
            << u"<span>a</span><input type=\"checkbox\" checked=\"\"><span>b</span>"_s;
        QTest::newRow("radio group stays, old markup")
            << u"<INPUT type=radio name=r value=1><INPUT type=radio CHECKED name=r value=2><INPUT value=a>"_s
            << u"<INPUT type=radio name=r value=1><INPUT type=radio CHECKED name=r value=2><SPAN>a</SPAN>"_s;
        QTest::newRow("radio group stays, new markup")
            << u"<input type=\"radio\" name=\"r\" value=\"1\" checked=\"\"><input type=\"radio\" name=\"r\" value=\"2\">"_s
            << u"<input type=\"radio\" name=\"r\" value=\"1\" checked=\"\"><input type=\"radio\" name=\"r\" value=\"2\">"_s;
        // The type is compared without regard to case or surrounding blanks, so " RADIO " still
        // counts as a radio button.
        QTest::newRow("radio in capitals") << u"<INPUT TYPE=\" RADIO \" CHECKED>"_s << u"<INPUT TYPE=\" RADIO \" CHECKED>"_s;
        QTest::newRow("check box in capitals") << u"<INPUT TYPE=\"CHECKBOX\">"_s << u"<INPUT TYPE=\"CHECKBOX\">"_s;
        // Only font family, font size and colour are kept, always in that order whatever the
        // source order; the background colour is dropped. A blank becomes &nbsp;, and \r\n counts
        // as one line break, not two.
        QTest::newRow("text area, old markup")
            << u"<TEXTAREA style=\"FONT-SIZE: 12pt; BACKGROUND-COLOR: #eeeeee; COLOR: red; FONT-FAMILY: 宋体\" name=t>a b\r\nc</TEXTAREA>"_s
            << u"<P style=\""_s + padded + u" FONT-FAMILY: 宋体; FONT-SIZE: 12pt; COLOR: red;\">a&nbsp;b<br />c<br /></P>"_s;
        QTest::newRow("text area, new markup")
            << u"<textarea style=\"font-family: 宋体; color: red\">x</textarea>"_s
            << u"<p style=\""_s + padded + u" FONT-FAMILY: 宋体; COLOR: red;\">x<br /></p>"_s;
        // Each line gets its own break, including the empty line after a final line end. The input
        // splits into "l1", "", "l3" and "", which gives four breaks. Without a style no fixed
        // declarations are added either.
        QTest::newRow("text area without style") << u"<TEXTAREA>l1\r\n\r\nl3\r\n</TEXTAREA>"_s
                                                 << u"<P>l1<br /><br />l3<br /><br /></P>"_s;
        // An exception to one break per line: text that is wholly empty gives no break at all.
        QTest::newRow("empty text area") << u"<TEXTAREA></TEXTAREA>"_s << u"<P></P>"_s;
        QTest::newRow("text area with markup characters")
            << u"<textarea>a&lt;b &amp; \"c\"</textarea>"_s << u"<p>a&lt;b&nbsp;&amp;&nbsp;\"c\"<br /></p>"_s;
        // The list keeps all its attributes and shows the text of the selected option, not its
        // value "2". The character after the list shows that the whole list was removed and
        // nothing beyond it.
        QTest::newRow("list, old markup")
            << u"<SELECT style=\"WIDTH: 80px\" name=s> <OPTION value=1>甲</OPTION><OPTION value=2 selected>乙</OPTION></SELECT>后"_s
            << u"<SPAN style=\"WIDTH: 80px\" name=s>乙</SPAN>后"_s;
        QTest::newRow("list, new markup")
            << u"<select style=\"width: 80px\" name=\"s\"><option value=\"1\">甲</option><option selected=\"\" value=\"2\">乙</option></select>后"_s
            << u"<span style=\"width: 80px\" name=\"s\">乙</span>后"_s;
        QTest::newRow("empty list") << u"<SELECT name=s></SELECT>"_s << u"<SPAN name=s></SPAN>"_s;
        // Only an option marked as selected counts. The first option is not taken in its place, so
        // the span stays empty.
        QTest::newRow("list without a choice") << u"<SELECT name=s><OPTION>甲</OPTION></SELECT>"_s << u"<SPAN name=s></SPAN>"_s;
        QTest::newRow("option with markup characters")
            << u"<select><option selected>A &amp; &lt;B&gt;</option></select>"_s << u"<span>A &amp; &lt;B&gt;</span>"_s;
        // Inside svg these tags are foreign elements that can nest and have end tags, while an
        // HTML input has neither content nor end tag. They stay as they are, and conversion
        // resumes after </svg>.
        QTest::newRow("SVG elements of a field's name stay")
            << u"<svg><INPUT value=a><INPUT value=b></INPUT></INPUT></svg><INPUT value=c>"_s
            << u"<svg><INPUT value=a><INPUT value=b></INPUT></INPUT></svg><SPAN>c</SPAN>"_s;
        // The list in the template has a selected option and an end tag of its own. Neither may be
        // taken for the outer list's, so the result is y, not x.
        QTest::newRow("list inside a list's template")
            << u"<select><template><select name=i><option selected>x</option></select></template><option selected>y</option></select>"_s
            << u"<span>y</span>"_s;
        QTest::newRow("no fields: unchanged") << u"<P>a &amp; b<BR><TABLE><TR><TD>x</TABLE>"_s
                                              << u"<P>a &amp; b<BR><TABLE><TR><TD>x</TABLE>"_s;
        // The title placeholder and the check box are still there, because freezing neither fills
        // values nor touches check boxes. Outside the fields even the line ends stay \r\n.
        const QString oldFrozen =
            u"<DIV id=GZimgdiv style=\"BACKGROUND-IMAGE: url(印章位置.yzwz); WIDTH: 21cm\">\r\n"
            "<TABLE border=1><TBODY>\r\n"
            "<TR><TD>标题</TD><TD>《标题》</TD></TR>\r\n"
            "<TR><TD>姓名</TD><TD><SPAN style=\"WIDTH: 120px\">张三</SPAN></TD></TR>\r\n"
            "<TR><TD>已婚</TD><TD><INPUT type=checkbox CHECKED name=yh></TD></TR>\r\n"
            "<TR><TD>性别</TD><TD><SPAN name=xb>女</SPAN></TD></TR>\r\n"
            "<TR><TD>说明</TD><TD><P style=\""_s
            + padded + u" FONT-SIZE: 12pt; COLOR: blue;\">第一&nbsp;行<br />第二行<br /></P></TD></TR>\r\n</TBODY></TABLE></DIV>"_s;
        QTest::newRow("form page, old markup") << oldFormPage << oldFrozen;
        // The width keeps the lower case of the source, but the paragraph style is in capitals
        // even here, because its declarations are newly written and not copied.
        const QString newFrozen =
            u"<div id=\"GZimgdiv\" style=\"background-image: url(印章位置.yzwz); width: 21cm\">\n"
            "<table border=\"1\"><tbody>\n"
            "<tr><td>标题</td><td>《标题》</td></tr>\n"
            "<tr><td>姓名</td><td><span style=\"width: 120px\">张三</span></td></tr>\n"
            "<tr><td>已婚</td><td><input type=\"checkbox\" checked=\"\" name=\"yh\"></td></tr>\n"
            "<tr><td>性别</td><td><span name=\"xb\">女</span></td></tr>\n"
            "<tr><td>说明</td><td><p style=\""_s
            + padded + u" FONT-SIZE: 12pt; COLOR: blue;\">第一&nbsp;行<br />第二行<br /></p></td></tr>\n</tbody></table></div>"_s;
        QTest::newRow("form page, new markup") << newFormPage << newFrozen;
    }
    void freezeFields()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(documents::freezeFields(body), expected);
    }

    // What a reader other than ours sees in a filled and frozen page: the
    // typed texts as typed, no live field but the check box.
    void frozenPageReadsBackAsTyped_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("old markup") << oldFormPage;
        QTest::newRow("new markup") << newFormPage;
    }
    void frozenPageReadsBackAsTyped()
    {
        QFETCH(QString, page);
        // The name occurs once, as the value of the text box. It becomes the escaped form of
        // <i>&"x, which has no blank or bare > and so is also valid in the unquoted attribute of
        // the old page.
        const QString withValue = QString(page).replace(u"张三"_s, u"&lt;i&gt;&amp;&quot;x"_s);
        const QString frozen = documents::freezeFields(documents::fillPlaceholders(withValue, sendValues(hostileTitle)));
        const QStringList events = testsupport::pythonHtmlEvents(frozen);
        // contains() on a string list compares whole entries, so the title must arrive as one
        // piece of text. On failure all events are printed.
        QVERIFY2(events.contains(hostileTitle), qPrintable(events.join(u'|')));
        QVERIFY2(events.contains(u"<i>&\"x"_s), qPrintable(events.join(u'|')));
        QVERIFY2(events.contains(u"女"_s), qPrintable(events.join(u'|')));
        // U+00A0 is what &nbsp; decodes to; an ordinary blank from a text area does not come back
        // as an ordinary blank.
        QVERIFY2(events.contains(u"第一\u00A0行"_s), qPrintable(events.join(u'|')));
        // The prefixes are in lower case, so for the old page this check relies on the reader
        // giving tag names in lower case.
        for (const QString& e : events) {
            QVERIFY2(!e.startsWith(u"<select"_s) && !e.startsWith(u"<textarea"_s) && !e.startsWith(u"<option"_s), qPrintable(e));
            QVERIFY2(!e.startsWith(u"<input"_s) || e.contains(u"type=checkbox"_s, Qt::CaseInsensitive), qPrintable(e));
        }
    }

    // A table row with a NAME attribute is a template. Its markup is returned without that
    // attribute, so that an inserted copy is not a template itself.
    void insertableRows_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("templates");
        QTest::newRow("old markup")
            << u"<TABLE><TBODY><TR><TD>头</TD></TR><TR NAME=\"明细\"><TD><INPUT name=a></TD></TR></TBODY></TABLE>"_s
            << QStringList{u"明细"_s} << QStringList{u"<TR><TD><INPUT name=a></TD></TR>"_s};
        // Only NAME is cut out; class stays, and so does the rest of the row as written.
        QTest::newRow("unquoted name") << u"<TABLE><TR NAME=明细 class=x><TD>1</TD></TR></TABLE>"_s
                                       << QStringList{u"明细"_s} << QStringList{u"<TR class=x><TD>1</TD></TR>"_s};
        QTest::newRow("new markup")
            << u"<table><tbody><tr name=\"items\"><td><input name=\"a\" value=\"\"></td></tr></tbody></table>"_s
            << QStringList{u"items"_s} << QStringList{u"<tr><td><input name=\"a\" value=\"\"></td></tr>"_s};
        // The names are b, then a, which would differ if the result were sorted by name instead of
        // by place in the page.
        QTest::newRow("two, in page order")
            << u"<TABLE><TR NAME=b><TD>1</TD></TR></TABLE><TABLE><TR NAME=a><TD>2</TD></TR></TABLE>"_s
            << QStringList{u"b"_s, u"a"_s} << QStringList{u"<TR><TD>1</TD></TR>"_s, u"<TR><TD>2</TD></TR>"_s};
        QTest::newRow("none") << u"<TABLE><TR><TD>1</TD></TR></TABLE>"_s << QStringList() << QStringList();
    }
    void insertableRows()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, names);
        QFETCH(QStringList, templates);
        // Collecting into two lists lets one comparison each check the count, the order and the
        // contents.
        QStringList gotNames;
        QStringList gotTemplates;
        for (const RowTemplate& row : documents::insertableRows(body)) {
            gotNames << row.name;
            gotTemplates << row.markup;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotTemplates, templates);
    }

    void insertRow_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("expected");   // empty: nothing inserted
        const QString oldTable =
            u"<TABLE><TBODY><TR><TD>头</TD></TR><TR NAME=\"明细\"><TD><INPUT name=a></TD></TR></TBODY></TABLE>"_s;
        // The copy goes in front of the named row, not behind it. The named row stays in the page
        // and can serve for the next insertion.
        QTest::newRow("old markup") << oldTable << u"明细"_s << 1
                                    << u"<TABLE><TBODY><TR><TD>头</TD></TR><TR><TD><INPUT name=a></TD></TR>"
                                       "<TR NAME=\"明细\"><TD><INPUT name=a></TD></TR></TBODY></TABLE>"_s;
        // The page returned by the first call is the input of the second, so both copies end up
        // before the named row.
        QTest::newRow("twice, in order")
            << u"<table><tr name=\"r\"><td>1</td></tr></table>"_s << u"r"_s << 2
            << u"<table><tr><td>1</td></tr><tr><td>1</td></tr><tr name=\"r\"><td>1</td></tr></table>"_s;
        QTest::newRow("missing row") << oldTable << u"合计"_s << 1 << QString();
    }
    void insertRow()
    {
        QFETCH(QString, body);
        QFETCH(QString, name);
        QFETCH(int, times);
        QFETCH(QString, expected);
        // The templates are taken when the page is loaded.
        const QList<RowTemplate> rows = documents::insertableRows(body);
        // Takes the name asked for but the markup of the first template. In the row "missing row"
        // the markup is therefore valid and only the name is unknown, so the refusal can come from
        // the name alone.
        RowTemplate row{name, rows.isEmpty() ? QString() : rows.front().markup};
        QString page = body;
        for (int k = 0; k < times; ++k) {
            const std::optional<QString> inserted = documents::insertRow(page, row);
            // An empty expected page stands for a refusal: insertRow() must return no value, and
            // there is no page to go on with.
            if (expected.isEmpty()) {
                QVERIFY(!inserted);
                return;
            }
            // Has to come before the dereference below; QVERIFY leaves the slot when the optional
            // is empty.
            QVERIFY(inserted);
            page = *inserted;
        }
        QCOMPARE(page, expected);
    }

    // Names are listed as written in src, with their backslashes and capitals; turning them into a
    // path is left to picturePath().
    void bodyPictures_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("old markup") << u"<IMG src=\"fileimg/a.jpg\"><P><IMG src=fileimg\\B.JPG border=0></P>"_s
                                    << QStringList{u"fileimg/a.jpg"_s, u"fileimg\\B.JPG"_s} << QStringList();
        // An image without src appears in neither list.
        QTest::newRow("new markup") << u"<img src=\"fileimg/a.jpg\"><img alt=\"x\">"_s << QStringList{u"fileimg/a.jpg"_s}
                                    << QStringList();
        // Repeats are kept, one entry per image, so a caller that wants each file once has to
        // remove duplicates itself.
        QTest::newRow("shown twice") << u"<img src=\"a.png\"><img src=\"a.png\">"_s
                                     << QStringList{u"a.png"_s, u"a.png"_s} << QStringList();
        // Names that do not stay under the picture folder are reported in page order and do not
        // stop the search, so the last image is still accepted. The escaped form counts as well:
        // %2e%2e/a.jpg decodes to ../a.jpg.
        QTest::newRow("outside the folder")
            << u"<IMG src=\"../a.jpg\"><IMG src=\"fileimg\\..\\..\\a.jpg\"><IMG src=\"C:\\a.jpg\"><IMG src=\"/etc/a.jpg\">"
               "<IMG src=\"\\\\server\\a.jpg\"><IMG src=\"http://h/a.jpg\"><IMG src=\"%2e%2e/a.jpg\"><img src=\"ok.gif\">"_s
            << QStringList{u"ok.gif"_s}
            << QStringList{u"../a.jpg"_s, u"fileimg\\..\\..\\a.jpg"_s, u"C:\\a.jpg"_s, u"/etc/a.jpg"_s,
                           u"\\\\server\\a.jpg"_s, u"http://h/a.jpg"_s, u"%2e%2e/a.jpg"_s};
    }
    void bodyPictures()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, names);
        QFETCH(QStringList, refused);
        const BodyPictures pictures = documents::bodyPictures(body);
        QCOMPARE(pictures.names, names);
        QCOMPARE(pictures.refused, refused);
    }

    // A plain name is a relative path made of ordinary steps. Both separators count on every
    // platform, since bodies use either one.
    void isPlainPictureName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("in the folder") << u"a.jpg"_s << true;
        QTest::newRow("in a subfolder, /") << u"fileimg/印章.JPG"_s << true;
        QTest::newRow("in a subfolder, \\") << u"fileimg\\a.for"_s << true;
        // Two dots matter only when they are the whole step, so a..b.jpg is an ordinary name.
        QTest::newRow("dots inside a name") << u"fileimg/a..b.jpg"_s << true;
        QTest::newRow("%-escape of a plain name") << u"fileimg/a%20b.jpg"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("parent") << u"../a.jpg"_s << false;
        QTest::newRow("parent later") << u"fileimg/../../a.jpg"_s << false;
        QTest::newRow("parent with \\") << u"fileimg\\..\\a.jpg"_s << false;
        QTest::newRow("this folder") << u"./a.jpg"_s << false;
        QTest::newRow("absolute") << u"/a.jpg"_s << false;
        QTest::newRow("absolute with \\") << u"\\a.jpg"_s << false;
        QTest::newRow("network") << u"\\\\server\\share\\a.jpg"_s << false;
        QTest::newRow("drive") << u"C:\\a.jpg"_s << false;
        QTest::newRow("drive relative") << u"c:a.jpg"_s << false;
        QTest::newRow("url") << u"file:///tmp/a.jpg"_s << false;
        // Escapes are decoded before the check: this name becomes ../a.jpg, and the next one
        // becomes ..\a.jpg.
        QTest::newRow("escaped parent") << u"%2E%2E%2Fa.jpg"_s << false;
        QTest::newRow("escaped separator") << u"..%5ca.jpg"_s << false;
        QTest::newRow("empty step") << u"fileimg//a.jpg"_s << false;
        QTest::newRow("trailing separator") << u"fileimg/"_s << false;
        // Windows ignores dots and blanks at the end of a name, so "fileimg." and ".. " could
        // stand for another folder than their text suggests.
        QTest::newRow("trailing dot") << u"fileimg./a.jpg"_s << false;
        QTest::newRow("dots and blank") << u".. /a.jpg"_s << false;
        // CON and COM1 are device names on Windows, with or without an extension and in any case.
        QTest::newRow("device") << u"fileimg/CON.jpg"_s << false;
        QTest::newRow("device, lower case") << u"com1"_s << false;
        QTest::newRow("wildcard") << u"a*.jpg"_s << false;
        QTest::newRow("control character") << u"a\n.jpg"_s << false;
    }
    void isPlainPictureName()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(documents::isPlainPictureName(name), plain);
    }

    // The name is joined to the folder with forward slashes and keeps its capitals. A name that
    // leaves the folder gives no path at all.
    void picturePath()
    {
        QCOMPARE(documents::picturePath(u"/p/HTMLTemplate"_s, u"fileimg\\A.Jpg"_s), u"/p/HTMLTemplate/fileimg/A.Jpg"_s);
        QCOMPARE(documents::picturePath(u"/p/HTMLTemplate"_s, u"..\\A.Jpg"_s), std::nullopt);
    }

    // The seal goes in only where the page has an element with the id GZimgdiv and still shows the
    // 印章位置.yzwz image. Otherwise the body comes back unchanged and the image name is empty.
    void stampSeal_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("imageName");
        const QString converted =
            u"<div id=\"GZimgdiv\" style=\"font-family:宋体;background-image: url('印章位置.yzwz'); width:21cm;\">\r\n"
            "<p>正文</p>\r\n</div>\r\n"_s;
        // With the number 007 the page gets fileimg/007.for, while the returned image name is
        // fileimg\007.for with a backslash. Only the address changes; the quotes around it stay.
        QTest::newRow("converted rich text")
            << converted
            << u"<div id=\"GZimgdiv\" style=\"font-family:宋体;background-image: url('fileimg/007.for'); width:21cm;\">\r\n"
               "<p>正文</p>\r\n</div>\r\n"_s
            << u"fileimg\\007.for"_s;
        QTest::newRow("old markup")
            << u"<DIV id=GZimgdiv style=\"BACKGROUND-IMAGE: url(印章位置.yzwz); WIDTH: 21cm\"><INPUT value=x>正文</DIV>"_s
            << u"<DIV id=GZimgdiv style=\"BACKGROUND-IMAGE: url(fileimg/007.for); WIDTH: 21cm\"><INPUT value=x>正文</DIV>"_s
            << u"fileimg\\007.for"_s;
        // The image address may sit in a style sheet rather than in the element's own style, and
        // is replaced there too.
        QTest::newRow("style sheet")
            << u"<STYLE>#GZimgdiv { background-image: url(印章位置.yzwz) }</STYLE><DIV id=GZimgdiv>正文</DIV>"_s
            << u"<STYLE>#GZimgdiv { background-image: url(fileimg/007.for) }</STYLE><DIV id=GZimgdiv>正文</DIV>"_s
            << u"fileimg\\007.for"_s;
        // A page that already has a seal keeps it: 001 must not become 007.
        const QString stamped = u"<DIV id=GZimgdiv style=\"BACKGROUND-IMAGE: url(fileimg/001.for)\">正文</DIV>"_s;
        QTest::newRow("already stamped") << stamped << stamped << QString();
        // The placeholder image alone is not enough; without the id nothing is stamped.
        const QString noElement = u"<DIV style=\"BACKGROUND-IMAGE: url(印章位置.yzwz)\">正文</DIV>"_s;
        QTest::newRow("no seal element") << noElement << noElement << QString();
        QTest::newRow("id only in text") << u"<P>GZimgdiv 印章位置.yzwz</P>"_s << u"<P>GZimgdiv 印章位置.yzwz</P>"_s
                                         << QString();
    }
    void stampSeal()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QFETCH(QString, imageName);
        const SealStamp stamp = documents::stampSeal(body, u"007"_s);
        QCOMPARE(stamp.body, expected);
        QCOMPARE(stamp.imageName, imageName);
    }

    // The number becomes part of a file name and of a url() in a style, so characters with a
    // meaning in either are refused. For example, a')b would close the quoted address early.
    void stampSealRefusesNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("empty") << QString();
        QTest::newRow("parent") << u"../x"_s;
        QTest::newRow("quote") << u"a')b"_s;
        QTest::newRow("blank") << u"a b"_s;
        QTest::newRow("drive") << u"C:x"_s;
    }
    void stampSealRefusesNumber()
    {
        QFETCH(QString, number);
        // This body could be stamped, so the exception can come only from the number and not from
        // a missing seal element.
        const QString body = u"<div id=\"GZimgdiv\" style=\"background-image: url('印章位置.yzwz')\"></div>"_s;
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, documents::stampSeal(body, number));
    }
};

// Runs with a QCoreApplication and needs no display. The .moc include after it is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBodyMarkup)
#include "test_BodyMarkup.moc"
