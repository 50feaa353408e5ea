// libFuzzer target for the RTF-to-HTML converter: whatever bytes a stored
// document body holds, converting it must neither crash nor hang, and the
// page must come out wrapped. Built by scripts/fuzz.sh with clang.

#include "rtfhtml/RtfConverter.h"
#include "rtfhtml/RtfToHtml.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString rtf = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));

    for (const auto window : {rtfhtml::DocumentWindow::OfficeDesk, rtfhtml::DocumentWindow::DraftingBox}) {
        const QString html = rtfhtml::RtfToHtml(rtf, window);
        if (!html.startsWith(u"<div id=\"GZimgdiv\""_s) || !html.endsWith(u"</div>\r\n"_s))
            std::abort();
    }

    // The line converters on their own, as a document's later lines meet them:
    // with tables filled and the state the earlier lines left.
    rtfhtml::ConverterState state;
    state.RtfFontTable = {u"宋体"_s};
    state.RtfColorTable = {rtfhtml::RtfColorToHtml(rtf)};
    const QString text = rtfhtml::RtfTextToHtml(state, rtf);
    if (!text.endsWith(u"</p>"_s))
        std::abort();
    rtfhtml::RtfTableToHtml(state, rtf, true);
    rtfhtml::RtfTableToHtml(state, rtf, false);
    return 0;
}
