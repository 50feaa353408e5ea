/*
 * Registers a factory for each of the three company file windows in the session's catalogue. The
 * factories hold the session by reference, so it must outlive them.
 */
#include "files/FileWindows.h"

#include "files/Frm公司文件上传.h"
#include "files/Frm公司文件查询.h"
#include "files/Frm公司文件浏览.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace files {

void registerWindows(shell::Session& session)
{
    session.windows().add(u"Frm公司文件上传"_s,
                          [&session](QWidget* parent) { return new Frm公司文件上传(session, parent); });
    session.windows().add(u"Frm公司文件查询"_s,
                          [&session](QWidget* parent) { return new Frm公司文件查询(session, parent); });
    // Frm公司文件浏览::instance looks its window up by this same text, so the two must change together.
    session.windows().add(u"Frm公司文件浏览"_s,
                          [&session](QWidget* parent) { return new Frm公司文件浏览(session, parent); });
}

} // namespace files
