/*
 * Registers four window factories under the names that callers open them by. Each factory holds
 * the session by reference and builds a new window on the parent it is given, so the session has
 * to live as long as its registry.
 */
#include "signoff/typed/TypedSignoffWindows.h"

#include "shell/Session.h"
#include "signoff/typed/frmKRP产权变更签报.h"
#include "signoff/typed/frmKRP签报信息汇总.h"
#include "signoff/typed/frmKRP签报查阅.h"

using namespace Qt::StringLiterals;

namespace signoff::typed {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frmKRP产权变更签报"_s,
                [&session](QWidget* parent) { return new frmKRP产权变更签报(session, parent); });
    windows.add(u"frmKRP房屋性质变更签报"_s,
                [&session](QWidget* parent) { return new frmKRP房屋性质变更签报(session, parent); });
    windows.add(u"frmKRP签报查阅"_s, [&session](QWidget* parent) { return new frmKRP签报查阅(session, parent); });
    windows.add(u"frmKRP签报信息汇总"_s,
                [&session](QWidget* parent) { return new frmKRP签报信息汇总(session, parent); });
}

} // namespace signoff::typed
