// Converting a rich-text document body to HTML: a 1 MB body of Chinese
// paragraphs (as \'hh escapes), formatting changes and tables, in the line
// layout the converter reads. Reports bytes of RTF per second. Beside it, the
// rich-text box's own work on the same body: reading it into the editor's
// document, writing it back, and both in turn (opening and saving a body).
//
// For a whole-process comparison with another converter:
//   bench_rtf --write-rtf=FILE   writes the body to FILE and exits
//       [--megabytes=N]          a body of N MB instead of 1
//       [--dense]                the character format changing before every character
//   bench_rtf --convert=FILE     converts FILE once, the page to standard output
// (bench/rtf_vs_unrtf.sh runs both against unrtf --html).

#include "BenchSupport.h"
#include "platform/bodies/RtfReader.h"
#include "platform/bodies/RtfWriter.h"
#include "rtfhtml/RtfToHtml.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype documentSize = 1 << 20;

class BodyWriter {
public:
    // A body of about `size` bytes; a dense one changes the character format
    // before every character.
    explicit BodyWriter(qsizetype size = documentSize, bool dense = false) : size_(size), dense_(dense) {}

    QByteArray body()
    {
        out_ = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 "
               "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fnil\\fcharset134 \\'ba\\'da\\'cc\\'e5;}{\\f2\\fswiss\\fcharset0 Arial;}}\r\n"
               "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}\r\n"
               "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs24 ";
        chinese(12);
        out_ += "\r\n";
        for (int n = 0; out_.size() < size_ - 4; ++n) {
            if (dense_)
                denseParagraph();
            else if (n % 25 == 24)
                table();
            else if (n % 8 == 0)
                heading();
            else
                paragraph();
        }
        out_ += "}\r\n";
        return out_;
    }

private:
    // Level-1 hanzi of code page 936: lead B0-D7, trail A1-FE.
    void chinese(int count)
    {
        for (int k = 0; k < count; ++k) {
            const int lead = 0xB0 + int(random_.bounded(0xD7 - 0xB0));
            const int trail = 0xA1 + int(random_.bounded(0xFE - 0xA1 + 1));
            out_ += "\\'" + QByteArray::number(lead, 16) + "\\'" + QByteArray::number(trail, 16);
        }
    }

    void heading()
    {
        out_ += "\\par\\pard\\qc\\b\\f1\\fs32 ";
        chinese(10);
        out_ += "\\b0\\f0\\fs24\r\n";
    }

    void paragraph()
    {
        out_ += "\\par\\pard\\ql\\fs24 ";
        chinese(20);
        out_ += "\\b ";
        chinese(6);
        out_ += "\\b0\\cf1 ";
        chinese(8);
        out_ += "\\cf0  2024 ";
        chinese(12);
        out_ += "\\ul\\i ";
        chinese(5);
        out_ += "\\ulnone\\i0\\f2 (A&B < C) \\f0 ";
        chinese(30);
        out_ += "\r\n";
    }

    void table()
    {
        for (int row = 0; row < 4; ++row) {
            out_ += "\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx5000\\cellx8505\\pard\\intbl ";
            for (int c = 0; c < 3; ++c) {
                if (c == 1)
                    out_ += "\\cf2 ";
                chinese(4 + c * 3);
                out_ += c == 1 ? "\\cf0\\cell " : "\\cell ";
            }
            out_.chop(1);
            out_ += "\\row\r\n";
        }
    }

    void denseParagraph()
    {
        static const char* const words[] = {"\\b ", "\\b0 ", "\\i ", "\\i0 ", "\\cf1 ", "\\cf2 ", "\\cf0 ",
                                            "\\ul ", "\\ulnone ", "\\fs28 ", "\\fs24 ", "\\f2 ", "\\f0 "};
        out_ += "\\par ";
        for (int k = 0; k < 60; ++k) {
            out_ += words[random_.bounded(int(std::size(words)))];
            out_ += char('a' + random_.bounded(26));
        }
        out_ += "\r\n";
    }

    qsizetype size_;
    bool dense_;
    QRandomGenerator random_{20240611};
    QByteArray out_;
};

const QString& document()
{
    static const QString body = QString::fromLatin1(BodyWriter().body());
    return body;
}

void BM_RtfToHtml(benchmark::State& state)
{
    const QString& rtf = document();
    qsizetype htmlSize = 0;
    for (auto _ : state) {
        const QString html = rtfhtml::RtfToHtml(rtf);
        htmlSize = html.size();
        benchmark::DoNotOptimize(html.constData());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["rtf_bytes"] = double(rtf.size());
    state.counters["html_chars"] = double(htmlSize);
}
BENCHMARK(BM_RtfToHtml)->Unit(benchmark::kMillisecond);

void BM_RtfReadWrite(benchmark::State& state)
{
    const QString& rtf = document();
    qsizetype written = 0;
    for (auto _ : state) {
        QTextDocument doc;
        platform::readRtf(rtf, doc);
        const QString back = platform::writeRtf(doc);
        written = back.size();
        benchmark::DoNotOptimize(back.constData());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["rtf_bytes"] = double(rtf.size());
    state.counters["written_bytes"] = double(written);
}
BENCHMARK(BM_RtfReadWrite)->Unit(benchmark::kMillisecond);

void BM_RtfRead(benchmark::State& state)
{
    const QString& rtf = document();
    for (auto _ : state) {
        QTextDocument doc;
        platform::readRtf(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void BM_RtfWrite(benchmark::State& state)
{
    const QString& rtf = document();
    QTextDocument doc;
    platform::readRtf(rtf, doc);
    for (auto _ : state) {
        const QString back = platform::writeRtf(doc);
        benchmark::DoNotOptimize(back.constData());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

// --write-rtf=FILE [--megabytes=N] [--dense] or --convert=FILE; -1 when
// neither is given.
int fileOption(int argc, char** argv)
{
    qsizetype size = documentSize;
    bool dense = false;
    for (int k = 1; k < argc; ++k) {
        const QByteArray arg(argv[k]);
        if (arg.startsWith("--megabytes="))
            size = std::max(1, arg.mid(12).toInt()) * qsizetype(1 << 20);
        else if (arg == "--dense")
            dense = true;
    }
    for (int k = 1; k < argc; ++k) {
        const QByteArray arg(argv[k]);
        if (arg.startsWith("--write-rtf=")) {
            QFile f(QString::fromLocal8Bit(arg.mid(12)));
            if (!f.open(QIODevice::WriteOnly) || f.write(BodyWriter(size, dense).body()) < 0)
                return 1;
            return 0;
        }
        if (arg.startsWith("--convert=")) {
            QFile f(QString::fromLocal8Bit(arg.mid(10)));
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            const QString rtf = QString::fromLatin1(f.readAll());
            f.close();
            bool written = true;
            rtfhtml::ConverterState state;
            rtfhtml::RtfToHtml(state, rtf, [&written](QStringView piece) {
                const QByteArray bytes = piece.toUtf8();
                written = written && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
            });
            return written ? 0 : 1;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int status = fileOption(argc, argv); status >= 0)
        return status;
    // The editor's document needs the GUI application (fonts).
    return bench::run(argc, argv);
}
