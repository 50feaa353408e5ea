/*
 * Tells whether a control word opens a group whose contents are never shown, by looking the word
 * up in a fixed table.
 */
#include "platform/bodies/RtfDestinations.h"

#include <QSet>

namespace platform {

bool isSkippedRtfDestination(QStringView word)
{
    // Built on the first call and kept; the views point at string literals, so they stay valid.
    // Matching is exact and case-sensitive.
    static const QSet<QStringView> skipped = {
        u"stylesheet", u"info", u"pict", u"object", u"header", u"headerl", u"headerr",
        u"headerf", u"footer", u"footerl", u"footerr", u"footerf", u"footnote", u"annotation",
        u"fldinst", u"xe", u"tc", u"rxe", u"txe", u"private", u"themedata",
        u"colorschememapping", u"datastore", u"latentstyles", u"listtable", u"listoverridetable",
        u"revtbl", u"rsidtbl", u"generator", u"bkmkstart", u"bkmkend", u"shppict",
        u"nonshppict", u"shp", u"shpinst", u"result", u"objdata", u"template", u"filetbl",
        u"pgdsctbl", u"ftnsep", u"ftnsepc", u"ftncn", u"aftnsep", u"aftnsepc", u"aftncn",
    };
    return skipped.contains(word);
}

} // namespace platform
