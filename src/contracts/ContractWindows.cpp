#include "contracts/ContractWindows.h"

#include "contracts/Frm合同会签.h"
#include "contracts/frm合同付款处理.h"
#include "contracts/frm合同信息浏览.h"
#include "contracts/frm合同附件处理.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace contracts {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"Frm合同会签"_s, [&session](QWidget* parent) { return new Frm合同会签(session, parent); });
    windows.add(u"frm合同信息浏览"_s, [&session](QWidget* parent) { return new frm合同信息浏览(session, parent); });
    // Opened by no menu item or window: an opener names the contract in Label1.
    windows.add(u"frm合同附件处理"_s, [&session](QWidget* parent) { return new frm合同附件处理(session, parent); });
    // Opened by no menu item or window: an opener hands the contract over with setHandOver().
    windows.add(u"frm合同付款处理"_s, [&session](QWidget* parent) { return new frm合同付款处理(session, parent); });
}

} // namespace contracts
