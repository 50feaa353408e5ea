// The converter alone in a small process: reads one rich-text body file and
// writes its HTML page (UTF-8) to standard output. It links only Qt's core
// library and the converter's own sources, so the whole-process figure taken
// by bench/rtf_vs_unrtf.sh is the conversion's, not the loading of the client
// library with its widget, printing and database dependencies (bench_rtf
// --convert does the same work inside a process that loads them).
//
//   rtf_convert FILE
//
// Fresh memory is what a large body costs most here (each page touched the
// first time is a fault): the file is read in blocks into one buffer and fed
// to the converter a line at a time, so neither the body nor its page is ever
// held whole.

#include "rtfhtml/RtfToHtml.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in)
        return 1;

    bool written = true;
    QByteArray utf8;
    rtfhtml::ConverterState state;
    const rtfhtml::PageSink sink = [&](QStringView piece) {
        utf8 = piece.toUtf8();
        written = written && std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout) == size_t(utf8.size());
    };
    rtfhtml::PageWriter writer(state, sink);

    // The body's bytes are Latin-1 characters; a line longer than the block
    // grows the buffer.
    constexpr size_t block = size_t(1) << 18;
    QByteArray buffer(qsizetype(block), Qt::Uninitialized);
    QString line;
    size_t kept = 0;  // bytes of an unfinished line at the buffer's start
    auto feed = [&](const char* from, size_t length) {
        if (length > 0 && from[length - 1] == '\r')
            --length;
        line.resize(qsizetype(length));
        char16_t* to = reinterpret_cast<char16_t*>(line.data());
        for (size_t k = 0; k < length; ++k)
            to[k] = static_cast<unsigned char>(from[k]);
        writer.line(line);
    };
    for (;;) {
        if (kept == size_t(buffer.size()))
            buffer.resize(buffer.size() * 2);
        const size_t got = std::fread(buffer.data() + kept, 1, size_t(buffer.size()) - kept, in);
        if (got == 0)
            break;
        const char* data = buffer.constData();
        const size_t end = kept + got;
        size_t start = 0;
        for (const char* nl; (nl = static_cast<const char*>(std::memchr(data + start, '\n', end - start)));) {
            const size_t at = size_t(nl - data);
            feed(data + start, at - start);
            start = at + 1;
        }
        kept = end - start;
        std::memmove(buffer.data(), data + start, kept);
    }
    const bool readAll = !std::ferror(in);
    std::fclose(in);
    if (!readAll)
        return 1;
    feed(buffer.constData(), kept);
    writer.finish();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
