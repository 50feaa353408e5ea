#include "evaluation/EvaluationWindows.h"

#include "evaluation/objective/frm客观数据采集.h"
#include "evaluation/objective/frm客观数据设置.h"
#include "evaluation/scorers/frm考评数据输入部门设置.h"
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
    windows.add(u"frm考评数据输入部门设置"_s,
                [&session](QWidget* parent) { return new scorers::frm考评数据输入部门设置(session, parent); });
}

} // namespace evaluation
