/*
 * Fills the session's window registry with one factory per claim window, pairing a text key with a
 * lambda that builds the matching widget on the session and a given parent.
 */
#include "claims/ClaimWindows.h"

#include "claims/approval/Frm报销审批处理.h"
#include "claims/inquiry/Frm报销审批查询.h"
#include "claims/entry/frm报销单处理.h"
#include "claims/accounts/frm报销财务科目浏览.h"
#include "claims/attachments/frm报销单附件.h"
#include "claims/vouchers/frm财务凭证打印.h"
#include "claims/vouchers/frm一事一报凭证打印.h"
#include "claims/accounts/frm财务科目浏览.h"
#include "claims/allocation/frm费用分摊.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace claims {

// Registering builds no window: each `new` sits inside a lambda and runs only when that factory is
// called, giving a fresh widget per call.
void registerWindows(shell::Session& session)
{
    // The lambda captures the session by reference, so the session must still exist whenever a
    // factory is called; the returned raw pointer is not kept here.
    session.windows().add(u"frm报销单附件"_s, [&session](QWidget* parent) { return new frm报销单附件(session, parent); });
    session.windows().add(u"frm报销单处理"_s, [&session](QWidget* parent) { return new frm报销单处理(session, parent); });
    session.windows().add(u"frm财务凭证打印"_s, [&session](QWidget* parent) { return new frm财务凭证打印(session, parent); });
    session.windows().add(u"frm一事一报凭证打印"_s,
                          [&session](QWidget* parent) { return new frm一事一报凭证打印(session, parent); });
    session.windows().add(u"frm报销财务科目浏览"_s,
                          [&session](QWidget* parent) { return new frm报销财务科目浏览(session, parent); });
    // Keys repeat the class names letter for letter, including the capital F here against the
    // lowercase f of frm报销单处理.
    session.windows().add(u"Frm报销审批处理"_s,
                          [&session](QWidget* parent) { return new Frm报销审批处理(session, parent); });
    session.windows().add(u"Frm报销审批查询"_s,
                          [&session](QWidget* parent) { return new Frm报销审批查询(session, parent); });
    session.windows().add(u"frm财务科目浏览"_s, [&session](QWidget* parent) { return new frm财务科目浏览(session, parent); });
    session.windows().add(u"frm费用分摊"_s, [&session](QWidget* parent) { return new frm费用分摊(session, parent); });
}

} // namespace claims
