#include "documents/DocumentWindows.h"

#include "documents/desk/frmXZQuenlor.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "documents/folders/frmXZ文件柜.h"
#include "documents/records/frmXZ已发文件箱.h"
#include "documents/routes/frm公共流转路径设置.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace documents {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frm公共流转路径设置"_s,
                [&session](QWidget* parent) { return new frm公共流转路径设置(session, parent); });
    windows.add(u"frmXZ文件草稿箱New"_s,
                [&session](QWidget* parent) { return new frmXZ文件草稿箱New(session, parent); });
    windows.add(u"frmXZQuenlor"_s, [&session](QWidget* parent) { return new frmXZQuenlor(session, parent); });
    windows.add(u"frmXZ文件柜"_s, [&session](QWidget* parent) { return new frmXZ文件柜(session, parent); });
    windows.add(u"frmXZ已发文件箱"_s, [&session](QWidget* parent) { return new frmXZ已发文件箱(session, parent); });
}

} // namespace documents
