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
// first time is a fault): the file is mapped rather than copied, and its
// characters are widened into one buffer asked for in huge pages, which the
// converter reads in place.

#include "rtfhtml/RtfToHtml.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t hugePage = size_t(2) << 20;

struct Freed {
    void operator()(char16_t* p) const { std::free(p); }
};

// The file's bytes as Latin-1 characters, in a buffer of huge pages when the
// system grants them.
std::unique_ptr<char16_t[], Freed> widenedFile(const char* path, qsizetype& length)
{
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    length = qsizetype(st.st_size);
    const size_t bytes = (size_t(length) * sizeof(char16_t) + hugePage) / hugePage * hugePage;
    std::unique_ptr<char16_t[], Freed> text(static_cast<char16_t*>(std::aligned_alloc(hugePage, bytes)));
    if (!text) {
        ::close(fd);
        return nullptr;
    }
    ::madvise(text.get(), bytes, MADV_HUGEPAGE);
    bool ok = true;
    if (length > 0) {
        void* mapped = ::mmap(nullptr, size_t(length), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapped == MAP_FAILED) {
            ok = false;
        } else {
            const auto* in = static_cast<const unsigned char*>(mapped);
            for (qsizetype k = 0; k < length; ++k)
                text[k] = in[k];
            ::munmap(mapped, size_t(length));
        }
    }
    ::close(fd);
    return ok ? std::move(text) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    qsizetype length = 0;
    const auto text = widenedFile(argv[1], length);
    if (!text)
        return 1;
    const QString rtf = QString::fromRawData(reinterpret_cast<const QChar*>(text.get()), length);

    bool written = true;
    QByteArray utf8;
    rtfhtml::ConverterState state;
    rtfhtml::RtfToHtml(state, rtf, [&](QStringView piece) {
        utf8 = piece.toUtf8();
        written = written && std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout) == size_t(utf8.size());
    });
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
