/*
 * Shows departments as a tree and adds a department's posts only when they are first needed.
 * refresh() builds the department nodes from the service's placed list; afterwards a chosen node
 * goes through clicked() to loadPosts(), and a changed tick through changed() to spreadCheck(),
 * which loads missing posts on its way down. byKey_ and loadOrder_ hold plain pointers to nodes
 * the widget owns, so they are emptied whenever it is cleared.
 */
#include "common/DepartmentTree.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QStyle>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace common {

DepartmentTree::DepartmentTree(shell::Session& session, QWidget* parent)
    : QTreeWidget(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db())
{
    setColumnCount(1);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    onError_ = [this](const platform::AppError& e) {
        errors_.show(e);
    };
    platform::onNodeChosen(this, this, [this](QTreeWidgetItem* item) { clicked(item); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { changed(item); });
}

void DepartmentTree::setErrorHandler(std::function<void(const platform::AppError&)> handler)
{
    onError_ = std::move(handler);
}

void DepartmentTree::report(const platform::AppError& e)
{
    if (onError_)
        onError_(e);
}

void DepartmentTree::setCheckable(bool checkable)
{
    checkable_ = checkable;
    // Without the blocker each new check box would emit itemChanged and enter changed(); with
    // checkable_ already true, the default settings would then load the posts of every department.
    const QSignalBlocker quiet(this);
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (checkable)
            (*it)->setCheckState(0, Qt::Unchecked);
        else
            (*it)->setData(0, Qt::CheckStateRole, QVariant());
    }
}

QTreeWidgetItem* DepartmentTree::newDepartmentItem(const PlacedDepartment& d, QTreeWidgetItem* parent,
                                                   const QIcon& icon)
{
    auto* item = parent ? new QTreeWidgetItem(parent, DepartmentItem) : new QTreeWidgetItem(this, DepartmentItem);
    item->setText(0, d.code + u' ' + d.name);
    item->setIcon(0, icon);
    item->setData(0, KeyRole, departmentKey(d.code));
    item->setData(0, CodeRole, d.code);
    item->setData(0, NameRole, d.name);
    item->setData(0, PostsLoadedRole, false);
    if (checkable_)
        item->setCheckState(0, Qt::Unchecked);
    // Expanding shows the sub-departments; the posts come with a click.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

void DepartmentTree::refresh()
{
    // Read before anything is cleared, so a query that throws leaves the old nodes and both
    // indexes as they were.
    const QList<PlacedDepartment> placed = service_.tree(order_);
    const QSignalBlocker quiet(this);
    clear();
    byKey_.clear();
    loadOrder_.clear();
    const QIcon icon = platform::standardIcon(this, QStyle::SP_DirIcon);
    for (const PlacedDepartment& d : placed) {
        // The placed list puts a superior ahead of what lies below it, so its node is already in
        // byKey_: parent code "01" is looked up as "$01". An empty code gives a top-level node.
        QTreeWidgetItem* parent = d.parentCode.isEmpty() ? nullptr : byKey_.value(departmentKey(d.parentCode));
        byKey_.insert(departmentKey(d.code), newDepartmentItem(d, parent, icon));
    }
}

bool DepartmentTree::postsLoaded(const QTreeWidgetItem* item)
{
    return item && item->data(0, PostsLoadedRole).toBool();
}

void DepartmentTree::loadPosts(QTreeWidgetItem* department)
{
    if (!isDepartment(department) || postsLoaded(department))
        return;
    const QString deptCode = department->data(0, CodeRole).toString();
    // A throw here leaves PostsLoadedRole false, so the next click or tick tries again.
    const QList<Post> posts = service_.posts(deptCode, postScope_);
    const QSignalBlocker quiet(this);
    const QIcon icon = platform::standardIcon(this, QStyle::SP_FileIcon);
    for (const Post& p : posts) {
        // A post code has one node in the whole tree: a repeated row, or a post already added
        // under another department, is skipped.
        if (byKey_.contains(postKey(p.code)))
            continue;
        auto* item = new QTreeWidgetItem(department, PostItem);
        item->setText(0, postText_ == PostText::NameNumberHolder
                             ? p.name + u" ["_s + p.holderCode + u"] "_s + p.holderName
                             : p.code + u' ' + p.name + u" ["_s + p.holderName + u']');
        item->setIcon(0, icon);
        item->setData(0, KeyRole, postKey(p.code));
        item->setData(0, CodeRole, p.code);
        item->setData(0, NameRole, p.name);
        item->setData(0, HolderRole, p.holderName);
        item->setData(0, HolderEnglishRole, p.holderEnglishName);
        item->setData(0, HolderCodeRole, p.holderCode);
        // With spreading on, posts that arrive under a ticked department are ticked too, as if
        // they had been there when it was marked.
        if (checkable_)
            item->setCheckState(0, ticksSpread_ ? department->checkState(0) : Qt::Unchecked);
        byKey_.insert(postKey(p.code), item);
    }
    // Set even when the query gave no posts, so an empty department is not read again until
    // refresh() builds new nodes.
    department->setData(0, PostsLoadedRole, true);
    loadOrder_.append(department);
}

QTreeWidgetItem* DepartmentTree::itemByKey(const QString& key) const
{
    return byKey_.value(key);
}

std::optional<PickedPost> DepartmentTree::pickedPost(const QTreeWidgetItem* item)
{
    if (!isPost(item) || !item->parent())
        return std::nullopt;
    const QTreeWidgetItem* dept = item->parent();
    return PickedPost{dept->data(0, CodeRole).toString(), dept->data(0, NameRole).toString(),
                      item->data(0, CodeRole).toString(), item->data(0, NameRole).toString(),
                      item->data(0, HolderRole).toString(), item->data(0, HolderEnglishRole).toString(),
                      item->data(0, HolderCodeRole).toString()};
}

std::optional<PickedPost> DepartmentTree::selectedPost() const
{
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? std::nullopt : pickedPost(chosen.first());
}

QList<PickedPost> DepartmentTree::checkedPosts() const
{
    QList<PickedPost> result;
    if (!checkable_)
        return result;
    for (const QTreeWidgetItem* dept : loadOrder_)
        for (int i = 0; i < dept->childCount(); ++i) {
            // Sub-departments are children too, so the kind is tested first; that test also
            // guarantees that pickedPost() has a value to dereference.
            const QTreeWidgetItem* child = dept->child(i);
            if (isPost(child) && child->checkState(0) == Qt::Checked)
                result.append(*pickedPost(child));
        }
    return result;
}

void DepartmentTree::clicked(QTreeWidgetItem* item)
{
    // Once the posts are there a click does nothing more, so a department the user has collapsed
    // is not forced open again.
    if (!showsPosts_ || !isDepartment(item) || postsLoaded(item))
        return;
    try {
        loadPosts(item);
        item->setExpanded(true);
    } catch (const platform::AppError& e) {
        // The tree's owner decides how its failures show.
        report(e);
    }
}

void DepartmentTree::changed(QTreeWidgetItem* item)
{
    // spreadCheck() changes marks with signals on, so those changes come back here; spreading_
    // turns the nested calls away. A tick on a post changes nothing above it.
    if (!checkable_ || !ticksSpread_ || spreading_ || !isDepartment(item))
        return;
    spreading_ = true;
    try {
        spreadCheck(item, item->checkState(0));
    } catch (const platform::AppError& e) {
        // The tree's owner decides how its failures show.
        report(e);
    }
    spreading_ = false;
}

void DepartmentTree::spreadCheck(QTreeWidgetItem* department, Qt::CheckState state)
{
    // Posts are added before childCount() is read, so the loop marks them too. If loading throws,
    // the walk ends there and nodes marked so far keep their new state.
    if (showsPosts_)
        loadPosts(department);
    for (int i = 0; i < department->childCount(); ++i) {
        QTreeWidgetItem* child = department->child(i);
        child->setCheckState(0, state);
        if (isDepartment(child))
            spreadCheck(child, state);
    }
}

} // namespace common
