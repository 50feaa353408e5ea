/*
 * Shows the window for the common paths around a SavedRouteEditor opened for RouteOwner::Common.
 * The window adds the closing label and the delete action, and leaves the rest of the editing to
 * the editor. Its constructor ends with Form_Load, which needs the editor to exist.
 */
#include "documents/routes/frm公共流转路径设置.h"

#include "documents/routes/SavedRouteEditor.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "shell/Session.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

frm公共流转路径设置::frm公共流转路径设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description)
{
    setObjectName(u"frm公共流转路径设置"_s);
    setWindowTitle(u"公共流转路径设置"_s);
    resize(900, 520);

    editor_ = new SavedRouteEditor(s_, RouteOwner::Common, this);
    editor_->addAction(0, u"关闭"_s, [this] { close(); });
    editor_->setDeleteAction([this] {
        if (删除流转路径())
            s_.messages().plain(this, u"删除完成"_s);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor_);

    Form_Load();
}

QLabel* frm公共流转路径设置::Label1(int index) const
{
    return editor_->Label1(index);
}

void frm公共流转路径设置::Form_Load()
{
    // Done before anything is read, so the window starts with no path loaded even when reading
    // fails. If the list fails, the tree is not read either.
    editor_->clearPath(true);
    errors_.run([&] {
        刷新流转路径();
        editor_->refreshTree();
    });
}

// Each caller then shows one path or none, which sets the name box.
void frm公共流转路径设置::刷新流转路径()
{
    editor_->reloadList();
}

bool frm公共流转路径设置::删除流转路径()
{
    // This copy, taken before the question is asked, is what deleteRoute compares with the stored
    // row, so a path changed while the question stands open is refused.
    const auto route = editor_->chosenRoute();
    if (!route)
        return false;
    if (s_.messages().show(this, {u"确认要删除"_s + route->name + u" 这个公共流转环节设置？"_s,
                                  platform::Icon::None, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return false;
    SavedRouteService(s_.db(), s_.user).deleteRoute(*route);
    刷新流转路径();
    editor_->clearPath(false);
    return true;
}

} // namespace documents
