#include "signoff/SignoffWindows.h"

#include "shell/Session.h"
#include "signoff/frmKRP减免签报.h"
#include "signoff/frmKRP收费标准调整签报.h"
#include "signoff/frmKRP签报审批.h"
#include "signoff/frm业户更名签报.h"

using namespace Qt::StringLiterals;

namespace signoff {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frmKRP减免签报"_s, [&session](QWidget* parent) { return new frmKRP减免签报(session, parent); });
    windows.add(u"frmKRP收费标准调整签报"_s,
                [&session](QWidget* parent) { return new frmKRP收费标准调整签报(session, parent); });
    windows.add(u"frmKRP签报审批"_s, [&session](QWidget* parent) { return new frmKRP签报审批(session, parent); });
    windows.add(u"frm业户更名签报"_s, [&session](QWidget* parent) { return new frm业户更名签报(session, parent); });
}

} // namespace signoff
