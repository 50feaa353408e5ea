#include "shell/WindowCatalog.h"

#include "documents/frm公共流转路径设置.h"
#include "shell/Session.h"
#include "shell/frmAbout.h"
#include "signoff/SignoffWindows.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerWindows(Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frmAbout"_s, [&session](QWidget* parent) { return new frmAbout(session, parent); });
    windows.add(u"frm公共流转路径设置"_s,
                [&session](QWidget* parent) { return new documents::frm公共流转路径设置(session, parent); });
    signoff::registerWindows(session);
}

} // namespace shell
