#include "evaluation/EvaluationWindows.h"

#include "evaluation/objective/frm客观数据采集.h"
#include "evaluation/objective/frm客观数据设置.h"
#include "evaluation/setup/frm考评标准设置.h"
#include "evaluation/setup/frm考评结果评判标准设置.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation {

void registerWindows(shell::Session& session)
{
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frm客观数据采集"_s,
                [&session](QWidget* parent) { return new objective::frm客观数据采集(session, parent); });
    windows.add(u"frm客观数据设置"_s,
                [&session](QWidget* parent) { return new objective::frm客观数据设置(session, parent); });
    windows.add(u"frm考评标准设置"_s,
                [&session](QWidget* parent) { return new setup::frm考评标准设置(session, parent); });
    windows.add(u"frm考评结果评判标准设置"_s,
                [&session](QWidget* parent) { return new setup::frm考评结果评判标准设置(session, parent); });
}

} // namespace evaluation
