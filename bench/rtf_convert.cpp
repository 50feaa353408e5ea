// The converter as a command: reads one rich-text body file and writes its
// HTML page (UTF-8) to standard output, for the whole-process figure taken by
// bench/rtf_vs_unrtf.sh. It links the client library like every tool of
// ours, so the figure includes that library's loading.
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
#include <string>

namespace {

// A piece of the page in UTF-8, into a buffer kept from piece to piece. A
// piece holding a surrogate (a character beyond the basic plane, or a lone
// one) is left to Qt's encoder.
void toUtf8(QStringView piece, std::string& out)
{
    out.resize(size_t(piece.size()) * 3);
    char* to = out.data();
    for (const QChar ch : piece) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            *to++ = char(c);
        } else if (c < 0x800) {
            *to++ = char(0xC0 | (c >> 6));
            *to++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            const QByteArray bytes = piece.toUtf8();
            out.assign(bytes.constData(), size_t(bytes.size()));
            return;
        } else {
            *to++ = char(0xE0 | (c >> 12));
            *to++ = char(0x80 | ((c >> 6) & 0x3F));
            *to++ = char(0x80 | (c & 0x3F));
        }
    }
    out.resize(size_t(to - out.data()));
}

} // namespace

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
    std::string utf8;
    rtfhtml::ConverterState state;
    const rtfhtml::PageSink sink = [&](QStringView piece) {
        toUtf8(piece, utf8);
        written = written && std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size();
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
