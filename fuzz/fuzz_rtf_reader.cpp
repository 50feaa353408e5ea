// libFuzzer target for the rich-text box's RTF reader and writer: whatever
// bytes a stored document body holds, reading it must neither crash nor
// hang, and what the writer then writes must be plain ASCII that reads back
// to a document the writer writes the same way again. Built by
// scripts/fuzz.sh with clang.

#include "platform/bodies/RtfReader.h"
#include "platform/bodies/RtfWriter.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString rtf = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));

    QTextDocument doc;
    platform::readRtf(rtf, doc);
    const QString written = platform::writeRtf(doc);
    for (const QChar c : written) {
        if (c.unicode() >= 0x80)
            std::abort();
    }

    QTextDocument again;
    platform::readRtf(written, again);
    if (platform::writeRtf(again) != written)
        std::abort();
    return 0;
}
