#include "claims/accounts/frm财务科目浏览.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

namespace {
constexpr int accountCodeRole = Qt::UserRole;
constexpr int accountNameRole = Qt::UserRole + 1;
} // namespace

std::optional<ChosenAccount> pickAccount(shell::Session& session, QWidget* parent, const AccountPickerHandOver& handOver)
{
    // Every opening starts from a fresh window.
    if (platform::ChildWindow* open = session.windows().find(u"frm财务科目浏览"_s))
        delete open;
    auto* w = dynamic_cast<frm财务科目浏览*>(session.windows().instance(u"frm财务科目浏览"_s, parent));
    if (!w)
        return std::nullopt;
    std::optional<ChosenAccount> chosen;
    w->setHandOver(handOver, [&chosen](const ChosenAccount& a) { chosen = a; });
    w->setWindowFlag(Qt::Dialog);
    shell::CenterFormInMdi(w);
    platform::showAndWait(w);
    return chosen;
}

frm财务科目浏览::frm财务科目浏览(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), session_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, u"系统提示"_s))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"frm财务科目浏览"_s);
    setWindowTitle(u"财务科目浏览"_s);
    resize(420, 520);
    auto* v = new QVBoxLayout(this);
    TreeView1_ = new QTreeWidget(this);
    TreeView1_->setObjectName(u"TreeView1"_s);
    TreeView1_->setHeaderHidden(true);
    platform::onNodeChosen(TreeView1_, this, [this](QTreeWidgetItem*) { TreeView1_NodeClick(); });
    code_ = new QLineEdit(this);
    code_->setObjectName(u"Text1(0)"_s);
    name_ = new QLineEdit(this);
    name_->setObjectName(u"Text1(1)"_s);
    auto* choose = new QPushButton(u"选择"_s, this);
    choose->setObjectName(u"Command1"_s);
    connect(choose, &QPushButton::clicked, this, [this] { Command1_Click(); });
    auto* quit = new QPushButton(u"退出"_s, this);
    quit->setObjectName(u"Command2"_s);
    connect(quit, &QPushButton::clicked, this, [this] { close(); });
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(u"代码"_s, this));
    boxes->addWidget(code_);
    boxes->addWidget(new QLabel(u"名称"_s, this));
    boxes->addWidget(name_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(choose);
    buttons->addWidget(quit);
    v->addWidget(TreeView1_, 1);
    v->addLayout(boxes);
    v->addLayout(buttons);
}

void frm财务科目浏览::setHandOver(const AccountPickerHandOver& handOver, std::function<void(const ChosenAccount&)> choose)
{
    handOver_ = handOver;
    choose_ = std::move(choose);
    code_->setText(handOver.code);
    name_->setText(handOver.name);
    FillAccountTree();
    // The opener's account is selected when the tree holds it.
    if (handOver_.opener.isEmpty() && !handOver_.code.isEmpty()) {
        for (QTreeWidgetItemIterator it(TreeView1_); *it; ++it) {
            if ((*it)->data(0, accountCodeRole).toString() != handOver_.code)
                continue;
            TreeView1_->setCurrentItem(*it);
            TreeView1_->scrollToItem(*it);
            TreeView1_NodeClick();
            break;
        }
    }
}

void frm财务科目浏览::FillAccountTree()
{
    TreeView1_->clear();
    nodeShown_ = false;
    errors_.run([&] {
        AccountPickerService service(session_.db());
        QHash<QString, QTreeWidgetItem*> byCode;
        for (const AccountNode& n : service.tree(handOver_, session_.clock().now())) {
            QTreeWidgetItem* parent = byCode.value(n.parent);
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1_);
            item->setText(0, n.code + u" "_s + n.name);
            item->setData(0, accountCodeRole, n.code);
            item->setData(0, accountNameRole, n.name);
            byCode.insert(n.code, item);
        }
        TreeView1_->expandAll();
    });
}

void frm财务科目浏览::TreeView1_NodeClick()
{
    QTreeWidgetItem* item = TreeView1_->currentItem();
    nodeShown_ = item != nullptr;
    if (!item)
        return;
    if (item->childCount() > 0) {
        code_->clear();
        name_->clear();
        return;
    }
    // The whole name after the code, blanks included.
    code_->setText(item->data(0, accountCodeRole).toString());
    name_->setText(item->data(0, accountNameRole).toString());
}

void frm财务科目浏览::Command1_Click()
{
    if (!nodeShown_)   // the boxes show no node: nothing to take
        return;
    if (choose_)
        choose_(ChosenAccount{code_->text(), name_->text()});
    close();
}

} // namespace claims
