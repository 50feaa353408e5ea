#include "shell/ShellWindows.h"

#include "shell/Session.h"
#include "shell/frmAbout.h"

using namespace Qt::StringLiterals;

namespace shell {

void registerWindows(Session& session)
{
    session.windows().add(u"frmAbout"_s, [&session](QWidget* parent) { return new frmAbout(session, parent); });
}

} // namespace shell
