// The converter alone in a small process: reads one rich-text body file and
// writes its HTML page (UTF-8) to standard output. It links only Qt's core
// library and the converter's own sources, so the whole-process figure taken
// by bench/rtf_vs_unrtf.sh is the conversion's, not the loading of the client
// library with its widget, printing and database dependencies (bench_rtf
// --convert does the same work inside a process that loads them).
//
//   rtf_convert FILE

#include "rtfhtml/RtfToHtml.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in)
        return 1;
    QByteArray bytes;
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        bytes.append(chunk, qsizetype(got));
    const bool readAll = !std::ferror(in);
    std::fclose(in);
    if (!readAll)
        return 1;
    const QString rtf = QString::fromLatin1(bytes);
    bytes = QByteArray();

    bool written = true;
    QByteArray utf8;
    rtfhtml::ConverterState state;
    rtfhtml::RtfToHtml(state, rtf, [&](QStringView piece) {
        utf8 = piece.toUtf8();
        written = written && std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout) == size_t(utf8.size());
    });
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
