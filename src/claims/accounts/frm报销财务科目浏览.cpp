#include "claims/accounts/frm报销财务科目浏览.h"

#include "claims/accounts/SubjectTreeService.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCloseEvent>
#include <QHBoxLayout>

#include <utility>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

frm报销财务科目浏览::frm报销财务科目浏览(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), session_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, u"系统提示"_s))
{
    setObjectName(u"frm报销财务科目浏览"_s);
    setWindowTitle(u"财务科目浏览"_s);
    auto* v = new QVBoxLayout(this);
    TreeView1_ = new QTreeWidget(this);
    TreeView1_->setObjectName(u"TreeView1"_s);
    TreeView1_->setHeaderHidden(true);
    platform::onNodeChosen(TreeView1_, this, [this](QTreeWidgetItem*) { TreeView1_NodeClick(); });
    // A double click or Enter on a subject with subjects under it opens or
    // closes it and takes nothing (its click emptied the boxes); on one
    // without any it takes the subject, as 选择 does.
    TreeView1_->setExpandsOnDoubleClick(false);
    platform::onNodeOpened(TreeView1_, this, [this](QTreeWidgetItem* node) {
        if (node->childCount() > 0)
            node->setExpanded(!node->isExpanded());
        else
            选择();
    });
    // The two boxes show the chosen node; only a node fills them.
    code_ = new QLineEdit(this);
    code_->setObjectName(u"Text1(0)"_s);
    code_->setReadOnly(true);
    name_ = new QLineEdit(this);
    name_->setObjectName(u"Text1(1)"_s);
    name_->setReadOnly(true);
    auto* choose = new QPushButton(u"选择"_s, this);
    choose->setObjectName(u"Command1"_s);
    connect(choose, &QPushButton::clicked, this, [this] { 选择(); });
    auto* quit = new QPushButton(u"退出"_s, this);
    quit->setObjectName(u"Command2"_s);
    connect(quit, &QPushButton::clicked, this, [this] { close(); });
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(new QLabel(u"代码"_s, this));
    boxes->addWidget(code_);
    boxes->addWidget(new QLabel(u"名称"_s, this));
    boxes->addWidget(name_, 1);
    boxes->addWidget(choose);
    boxes->addWidget(quit);
    v->addWidget(TreeView1_, 1);
    v->addLayout(boxes);
}

void frm报销财务科目浏览::closeEvent(QCloseEvent* event)
{
    ChildWindow::closeEvent(event);
    if (const auto closed = std::exchange(handOver_.closed, {}))
        closed();
}

void frm报销财务科目浏览::setHandOver(const SubjectPickerHandOver& handOver)
{
    handOver_ = handOver;
    科目树刷新();
}

void frm报销财务科目浏览::科目树刷新()
{
    TreeView1_->clear();
    nodeShown_ = false;
    code_->clear();
    name_->clear();
    errors_.run([&] {
        SubjectTreeService s(session_.db());
        const QList<SubjectNode> nodes = handOver_.budget
                                             ? s.budgetTree(handOver_.deptCode, handOver_.year, handOver_.category)
                                             : s.chartTree(handOver_.category);
        QHash<QString, QTreeWidgetItem*> byKey;
        for (const SubjectNode& n : nodes) {
            QTreeWidgetItem* parent = byKey.value(n.parent);
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1_);
            item->setText(0, n.code + u" "_s + n.name);
            item->setData(0, Qt::UserRole, n.code);
            item->setData(0, Qt::UserRole + 1, n.name);
            byKey.insert(n.key, item);
        }
        if (TreeView1_->topLevelItemCount() > 0)
            TreeView1_->topLevelItem(0)->setExpanded(true);
        if (auto* current = byKey.value(u"K "_s + handOver_.currentCode)) {
            TreeView1_->setCurrentItem(current);
            TreeView1_->scrollToItem(current);
            TreeView1_NodeClick();
        }
    });
}

void frm报销财务科目浏览::TreeView1_NodeClick()
{
    QTreeWidgetItem* item = TreeView1_->currentItem();
    nodeShown_ = item != nullptr;
    if (!item || item->childCount() > 0) {
        code_->clear();
        name_->clear();
        return;
    }
    // The whole name after the code, blanks included.
    code_->setText(item->data(0, Qt::UserRole).toString());
    name_->setText(item->data(0, Qt::UserRole + 1).toString());
}

void frm报销财务科目浏览::选择()
{
    if (!nodeShown_)   // the boxes show no node: nothing to take
        return;
    if (handOver_.choose)
        handOver_.choose(code_->text(), name_->text());
    close();
}

} // namespace claims
