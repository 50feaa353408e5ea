/*
 * Lets the user choose a post from a department tree that opens and closes with a button. The
 * tree's nodes are read at the first opening, or earlier if refresh is called from outside. A
 * picked node ends in pick, which sets the box's text and the stored codes together, so picked and
 * pickedText describe the same post.
 */
#include "documents/desk/DeskPostPicker.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

DeskPostPicker::DeskPostPicker(shell::Session& session, QWidget* parent)
    : QWidget(parent), Text10_1(new QLineEdit(this)), Command2(new QPushButton(u"…"_s, this)),
      TreeView2(new common::DepartmentTree(session, this))
{
    setObjectName(u"DeskPostPicker"_s);
    Text10_1->setObjectName(u"Text10(1)"_s);
    Text10_1->setReadOnly(true);
    Command2->setObjectName(u"Command2"_s);
    TreeView2->setObjectName(u"TreeView2"_s);
    TreeView2->setOrder(common::DepartmentOrder::CodeLengthThenCode);
    TreeView2->setPostScope(common::PostScope::Any);
    TreeView2->setHeaderHidden(true);
    TreeView2->hide();
    // A department's posts that cannot be read: the number, "|" and the description.
    TreeView2->setErrorHandler(
        [report = platform::ErrorReport(session.messages(), this,
                                        platform::ErrorLook(platform::ErrorForm::Piped, platform::programTitle()))](
            const platform::AppError& e) { report.show(e); });
    auto* row = new QHBoxLayout;
    row->addWidget(Text10_1, 1);
    row->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The tree is added before the row with the box, so it opens above it, and takes no room while
    // hidden.
    layout->addWidget(TreeView2);
    layout->addLayout(row);
    // The session is captured by reference and used at a later click, so it must outlive the
    // picker.
    connect(Command2, &QPushButton::clicked, this, [this, &session] {
        // The departments are read at the first "…", so the desk loads
        // without them and the tree is there whenever a step is picked.
        if (!built_) {
            const platform::ErrorReport errors(session.messages(), this, platform::ErrorForm::Description);
            // A failed read returns before the tree is shown, and built_ stays false, so the next
            // click tries again.
            if (!errors.run([this] { refresh(); }))
                return;
        }
        TreeView2->setVisible(!TreeView2->isVisible());
        TreeView2->raise();
    });
    platform::onNodePicked(TreeView2, this, [this](QTreeWidgetItem* item) { pick(item); });
}

void DeskPostPicker::refresh()
{
    TreeView2->refresh();
    // Set only after the read has succeeded, since an exception from the tree's refresh skips it.
    // An earlier pick is left as it was.
    built_ = true;
    if (TreeView2->topLevelItemCount() > 0)
        TreeView2->setCurrentItem(TreeView2->topLevelItem(0));
}

// The first word of each node text is dropped: "A01 Office" and "P02 Clerk Holder" give "Office
// Clerk Holder". value() yields an empty string for a missing word, so a post without a third word
// leaves a trailing blank. A double blank in a node text counts as an empty word and shifts the
// rest.
QString DeskPostPicker::stepText(const QString& departmentNodeText, const QString& postNodeText)
{
    const QStringList department = departmentNodeText.split(u' ');
    const QStringList post = postNodeText.split(u' ');
    return department.value(1) + u' ' + post.value(1) + u' ' + post.value(2);
}

void DeskPostPicker::pick(QTreeWidgetItem* item)
{
    const auto post = common::DepartmentTree::pickedPost(item);
    // A node that is no post, or has no department above it, changes nothing and leaves the tree
    // open.
    if (!post || !item->parent())
        return;
    Text10_1->setText(stepText(item->parent()->text(0), item->text(0)));
    picked_ = std::pair{post->departmentCode, post->postCode};
    TreeView2->hide();
}

std::optional<std::pair<QString, QString>> DeskPostPicker::picked() const
{
    return picked_;
}

QString DeskPostPicker::pickedText() const
{
    return Text10_1->text();
}

} // namespace documents
