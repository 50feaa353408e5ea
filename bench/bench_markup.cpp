// Freezing the form fields of a 200 KB form page, the markup the send step
// stores as a sent document's body: text boxes, check boxes, lists and
// multi-line boxes in a table, in the old upper-case markup stored in the
// database and in the lower-case markup of the new body view. Also filling
// the page's placeholders, and reading and writing it back unchanged (the
// parse and the writer alone). Reports bytes of markup per second.

#include "documents/shared/BodyMarkup.h"
#include "documents/shared/HtmlTree.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Counted in UTF-16 units, since the writer compares it with QString::size(). The page's UTF-8
// bytes are more, as each Chinese character takes three.
constexpr qsizetype pageSize = 200 * 1024;

class FormPageWriter {
public:
    explicit FormPageWriter(bool upper) : upper_(upper) {}

    QString page()
    {
        out_ = tag(u"<DIV id=GZimgdiv style=\"BACKGROUND-IMAGE: url(印章位置.yzwz); WIDTH: 21cm\">"_s);
        out_ += tag(u"<P align=center><FONT size=5>《标题》</FONT></P>\r\n<TABLE border=1 cellSpacing=0><TBODY>\r\n"_s);
        // The size is checked before a row is added, so the page stops growing with the first row
        // that reaches 204,600 units; n also numbers the fields.
        for (int n = 0; out_.size() < pageSize - 200; ++n)
            row(n);
        out_ += tag(u"</TBODY></TABLE></DIV>"_s);
        return out_;
    }

private:
    // The old markup as written; the new one in lower case with its values quoted.
    QString tag(const QString& upperMarkup)
    {
        if (upper_)
            return upperMarkup;
        QString lower;
        // Both flags start afresh with each call. A piece that begins inside a tag is taken for
        // text until its next '<', so its names must already be in lower case.
        bool inTag = false;
        bool inQuote = false;
        for (const QChar c : upperMarkup) {
            if (c == u'<')
                inTag = true;
            else if (c == u'>')
                inTag = false;
            else if (c == u'"')
                inQuote = !inQuote;
            // Quoted values keep their case, such as the style's; unquoted ones are lowered with
            // the names, so id=GZimgdiv becomes id=gzimgdiv.
            lower += inTag && !inQuote ? c.toLower() : c;
        }
        static const QRegularExpression unquoted(u"(\\s[a-z-]+)=([^\"\\s>]+)"_s);
        static const QRegularExpression bare(u" (checked|selected)(?=[ >])"_s);
        // For example, "<INPUT type=checkbox CHECKED name=c1>" ends as "<input type="checkbox"
        // checked="" name="c1">". Values already in quotes don't match the first pattern.
        return lower.replace(unquoted, u"\\1=\"\\2\""_s).replace(bare, u" \\1=\"\""_s);
    }

    QString chinese(int count)
    {
        QString s;
        // Draws from U+4E00 to U+9DFF, one UTF-16 unit each and never a markup character, so the
        // text needs no escaping.
        for (int k = 0; k < count; ++k)
            s += QChar(0x4E00 + int(random_.bounded(0x5000)));
        return s;
    }

    void row(int n)
    {
        const QString id = QString::number(n);
        out_ += tag(u"<TR><TD width=\"20%\">"_s) + chinese(4) + tag(u"</TD><TD>"_s);
        // The four kinds of field take turns, and the row number in each name keeps the names
        // distinct: t0, c1, s2, m3, t4.
        switch (n % 4) {
        case 0:
            // The value's opening quote is in this piece and its closing quote in the next.
            out_ += tag(u"<INPUT style=\"WIDTH: 200px; FONT-FAMILY: 宋体\" value=\""_s) + chinese(8)
                    + tag(u" &amp; 2024\" name=t"_s + id + u">"_s);
            break;
        case 1:
            out_ += tag(u"<INPUT type=checkbox CHECKED name=c"_s + id + u"> "_s) + chinese(3);
            break;
        case 2:
            out_ += tag(u"<SELECT style=\"WIDTH: 120px\" name=s"_s + id + u"> "_s);
            for (int k = 0; k < 5; ++k)
                out_ += tag(u"<OPTION value="_s + QString::number(k) + (k == 3 ? u" selected>"_s : u">"_s))
                        + chinese(3) + tag(u"</OPTION>"_s);
            out_ += tag(u"</SELECT>"_s);
            break;
        default:
            out_ += tag(u"<TEXTAREA style=\"FONT-SIZE: 12pt; COLOR: #333333; FONT-FAMILY: 宋体\" name=m"_s + id + u">"_s)
                    + chinese(20) + u" "_s + chinese(10) + u"\r\n"_s + chinese(15) + tag(u"</TEXTAREA>"_s);
        }
        out_ += tag(u"</TD></TR>\r\n"_s);
    }

    bool upper_;
    // The fixed seed gives both pages the same text row for row. The quotes added to the new
    // markup make its rows longer, so it reaches the size in fewer rows.
    QRandomGenerator random_{20240612};
    QString out_;
};

const QString& page(bool upper)
{
    // The first call builds both pages, each with its own writer; the benchmarks call this before
    // their loops, so the building isn't timed.
    static const QString oldPage = FormPageWriter(true).page();
    static const QString newPage = FormPageWriter(false).page();
    return upper ? oldPage : newPage;
}

void report(benchmark::State& state, const QString& in, qsizetype outSize)
{
    // Input is measured in UTF-8 bytes but output in UTF-16 units, so the two counters can't be
    // compared directly.
    const qsizetype bytes = in.toUtf8().size();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["page_bytes"] = double(bytes);
    state.counters["out_chars"] = double(outSize);
}

void BM_FreezeFields(benchmark::State& state)
{
    const QString& body = page(state.range(0) == 1);
    qsizetype outSize = 0;
    for (auto _ : state) {
        const QString frozen = documents::freezeFields(body);
        outSize = frozen.size();
        benchmark::DoNotOptimize(frozen.constData());
    }
    report(state, body, outSize);
}
BENCHMARK(BM_FreezeFields)->ArgName("old_markup")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FillPlaceholders(benchmark::State& state)
{
    const QString& body = page(true);
    documents::BodyPlaceholderValues values;
    // The title contains angle brackets, so the value itself holds markup characters.
    values.标题 = u"关于<年度>预算的通知"_s;
    qsizetype outSize = 0;
    for (auto _ : state) {
        const QString filled = documents::fillPlaceholders(body, values);
        outSize = filled.size();
        benchmark::DoNotOptimize(filled.constData());
    }
    report(state, body, outSize);
}
BENCHMARK(BM_FillPlaceholders)->Unit(benchmark::kMillisecond);

void BM_ParseAndWrite(benchmark::State& state)
{
    const QString& body = page(true);
    qsizetype outSize = 0;
    for (auto _ : state) {
        // What parse returns lives until the end of this statement, so its destruction is timed
        // too.
        const QString written = documents::html::serialize(*documents::html::parse(body));
        outSize = written.size();
        benchmark::DoNotOptimize(written.constData());
    }
    report(state, body, outSize);
}
BENCHMARK(BM_ParseAndWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
