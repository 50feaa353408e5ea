/*
 * Fills the session's window registry with one factory per evaluation window, so a window can be
 * made by its name. No window is built here: each factory makes a new one when it is called, under
 * the parent widget the caller gives it. The session passed in supplies the registry and is also
 * handed to each window's constructor.
 */
#include "evaluation/EvaluationWindows.h"

#include "evaluation/entry/frm考评小结输入.h"
#include "evaluation/entry/frm考评数据输入.h"
#include "evaluation/objective/frm客观数据采集.h"
#include "evaluation/objective/frm客观数据设置.h"
#include "evaluation/setup/frm考评标准设置.h"
#include "evaluation/setup/frm考评结果评判标准设置.h"
#include "evaluation/scorers/frm考评数据输入部门设置.h"
#include "evaluation/results/frm考评平均分统计.h"
#include "evaluation/results/frm考评意见.h"
#include "evaluation/results/frm考评结果.h"
#include "evaluation/results/frm考评结果排序.h"
#include "evaluation/setup/Frm考评体系设置.h"
#include "evaluation/run/frm考评.h"
#include "evaluation/run/frm考评结果察看.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace evaluation {

void registerWindows(shell::Session& session)
{
    // Each lambda holds the session by reference, not as a copy, so the session has to outlive any
    // later call of a factory. Each key is spelled exactly like its window class; when a class is
    // renamed, code that asks for the window by the old key needs the same change.
    platform::WindowRegistry& windows = session.windows();
    windows.add(u"frm客观数据采集"_s,
                [&session](QWidget* parent) { return new objective::frm客观数据采集(session, parent); });
    windows.add(u"frm客观数据设置"_s,
                [&session](QWidget* parent) { return new objective::frm客观数据设置(session, parent); });
    windows.add(u"frm考评标准设置"_s,
                [&session](QWidget* parent) { return new setup::frm考评标准设置(session, parent); });
    windows.add(u"frm考评结果评判标准设置"_s,
                [&session](QWidget* parent) { return new setup::frm考评结果评判标准设置(session, parent); });
    windows.add(u"frm考评数据输入部门设置"_s,
                [&session](QWidget* parent) { return new scorers::frm考评数据输入部门设置(session, parent); });
    // This key starts with a capital F, as its class does, while the other keys start with a small
    // one.
    windows.add(u"Frm考评体系设置"_s,
                [&session](QWidget* parent) { return new setup::Frm考评体系设置(session, parent); });
    windows.add(u"frm考评"_s, [&session](QWidget* parent) { return new run::frm考评(session, parent); });
    windows.add(u"frm考评结果察看"_s,
                [&session](QWidget* parent) { return new run::frm考评结果察看(session, parent); });
    windows.add(u"frm考评数据输入"_s,
                [&session](QWidget* parent) { return new entry::frm考评数据输入(session, parent); });
    windows.add(u"frm考评小结输入"_s,
                [&session](QWidget* parent) { return new entry::frm考评小结输入(session, parent); });
    windows.add(u"frm考评结果"_s,
                [&session](QWidget* parent) { return new results::frm考评结果(session, parent); });
    windows.add(u"frm考评结果排序"_s,
                [&session](QWidget* parent) { return new results::frm考评结果排序(session, parent); });
    windows.add(u"frm考评平均分统计"_s,
                [&session](QWidget* parent) { return new results::frm考评平均分统计(session, parent); });
    windows.add(u"frm考评意见"_s,
                [&session](QWidget* parent) { return new results::frm考评意见(session, parent); });
}

} // namespace evaluation
