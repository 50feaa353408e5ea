/*
 * Sets, for one viewer post at a time, which other posts' work logs its holder may read. Picking a
 * post in TreeView2 stores it with its holder in viewerPost_ and viewerCode_, then fills the grid,
 * saved_ and the ticks of TreeView1 from the database. Saving acts on that stored pair: it turns
 * the ticks into a new set of rows, hands it to the service together with saved_, and reads
 * everything back. A post must therefore be picked before a save does anything.
 */
#include "worklog/Frm工作日志查看关系设置.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace worklog {

namespace {

// The columns of the posts the viewer sees (MSFlexGrid1).
enum class ViewedPostCol { No, Department, Post, Holder };
// The enumerator order is the grid's column order, and the headers and blanks lists in DispBCYR
// are indexed the same way. A new column needs its entry in all three; Holder must stay last,
// since the column count is taken from it (3 + 1 = 4).
constexpr int column(ViewedPostCol c) { return int(c); }

} // namespace

Frm工作日志查看关系设置::Frm工作日志查看关系设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this),
      service_(session.db())
{
    setObjectName(u"Frm工作日志查看关系设置"_s);
    setWindowTitle(u"工作日志查看关系设置"_s);
    resize(725, 530);
    TreeView2 = new common::DepartmentTree(session, this);
    TreeView2->setObjectName(u"TreeView2"_s);
    TreeView1 = new common::DepartmentTree(session, this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setCheckable(true);
    TreeView1->setTicksSpread(false);
    for (auto* t : {TreeView1, TreeView2}) {
        t->setOrder(common::DepartmentOrder::CodeLengthThenCode);
        t->setPostText(common::DepartmentTree::PostText::NameNumberHolder);
        t->setErrorHandler([this](const platform::AppError& e) { errors_.show(e); });
    }
    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    Command2 = new QPushButton(u"保存"_s, this);
    Command2->setObjectName(u"Command2"_s);
    Command1 = new QPushButton(u"退出"_s, this);
    Command1->setObjectName(u"Command1"_s);
    auto* viewed = new QLabel(u"选择被查阅人"_s);
    viewed->setObjectName(u"Label2(0)"_s);
    auto* listed = new QLabel(u"对应被查阅人列表"_s);
    listed->setObjectName(u"Label2(1)"_s);

    // The viewer tree and the grid stand at their design widths side by
    // side, as close as the design puts them, so the grid's columns fit it.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, g->contentsMargins().top(), platform::twipsToPixels(this, 60),
                          g->contentsMargins().bottom());
    g->setHorizontalSpacing(platform::twipsToPixels(this, 15));
    // Twips are 1/1440 inch, so at 96 dpi 4815 of them make 321 pixels.
    TreeView2->setFixedWidth(platform::twipsToPixels(this, 4815));
    g->addWidget(TreeView2, 0, 0, 5, 1);
    g->addWidget(viewed, 0, 1);
    g->addWidget(Command2, 0, 2);
    g->addWidget(Command1, 0, 3);
    g->addWidget(TreeView1, 1, 1, 1, 3);
    g->addWidget(listed, 2, 1);
    g->addWidget(MSFlexGrid1, 3, 1, 2, 3);

    platform::onNodeChosen(TreeView2, this, [this](QTreeWidgetItem* item) { TreeView2_NodeClick(item); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });

    errors_.run([&] {
        TreeView1->refresh();
        TreeView2->refresh();
    });
    // With no viewer picked yet this only lays out the empty grid; nothing is read for an empty
    // post.
    DispBCYR(QString(), QString());
}

void Frm工作日志查看关系设置::TreeView2_NodeClick(QTreeWidgetItem* item)
{
    // A department node is ignored: the grid, the ticks and the stored viewer stay on the post
    // last picked.
    if (!common::DepartmentTree::isPost(item))
        return;
    errors_.run([&] {
        // The holder is the post's, read from the database, not from the node's text.
        viewerPost_ = item->data(0, common::DepartmentTree::CodeRole).toString();
        viewerCode_ = service_.holderOf(viewerPost_);
        DispBCYR(viewerPost_, viewerCode_);
    });
}

void Frm工作日志查看关系设置::DispBCYR(const QString& viewerPost, const QString& viewerCode)
{
    const QStringList headers{u"序"_s, u"部门名称"_s, u"岗位名称"_s, u"姓  名"_s};
    const QList<int> blanks{0, 21, 10, 4};
    saved_.clear();
    MSFlexGrid1->clear();
    MSFlexGrid1->setCols(column(ViewedPostCol::Holder) + 1);
    // Without a viewer the grid gets its header and one blank row. With one it starts at the
    // header alone, because each relation below appends its own row.
    MSFlexGrid1->setRows(viewerPost.isEmpty() ? 2 : 1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, headers[c]);
        MSFlexGrid1->setColAlignment(c, c == column(ViewedPostCol::No) ? platform::gridAlign::centreCentre
                                                                       : platform::gridAlign::leftCentre);
        // The trailing blanks only widen the column: the department column is measured as its
        // four-character caption plus 21 spaces, with 120 added as margin.
        MSFlexGrid1->setColWidth(c, MSFlexGrid1->captionWidth(headers[c] + QString(blanks[c], u' ')) + 120);
    }
    if (viewerPost.isEmpty())
        return;
    errors_.run([&] {
        for (const ViewedPost& p : service_.relations(viewerPost, viewerCode)) {
            // The row count before growing is both the new row's index and its number: the header
            // is row 0, so the first relation gets 1.
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            MSFlexGrid1->setTextMatrix(r, column(ViewedPostCol::No), QString::number(r));
            MSFlexGrid1->setTextMatrix(r, column(ViewedPostCol::Department), p.departmentName);
            MSFlexGrid1->setTextMatrix(r, column(ViewedPostCol::Post), p.postName);
            MSFlexGrid1->setTextMatrix(r, column(ViewedPostCol::Holder), p.holderName);
        }
        saved_ = service_.savedEntries(viewerPost, viewerCode);
        tickSaved();
    });
}

void Frm工作日志查看关系设置::tickSaved()
{
    // The ticks show the picked viewer's rows as saved, vacant posts
    // included, never the previous viewer's.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if (common::DepartmentTree::isPost(*it))
            (*it)->setCheckState(0, Qt::Unchecked);
    for (const ViewedEntry& e : saved_) {
        // The department loads its posts before the post is looked up, as its node may not be in
        // the tree until then. Command2_Click relies on this too: it takes a saved post without a
        // node for one the tree cannot show.
        if (auto* dept = TreeView1->itemByKey(common::DepartmentTree::departmentKey(e.departmentCode)))
            TreeView1->loadPosts(dept);
        if (auto* post = TreeView1->itemByKey(common::DepartmentTree::postKey(e.postCode)))
            post->setCheckState(0, Qt::Checked);
    }
}

void Frm工作日志查看关系设置::Command2_Click()
{
    if (viewerPost_.isEmpty())
        return;
    if (s_.messages().show(this, {u"确定要保存所选择的被查阅人吗？"_s, platform::Icon::Information,
                                  platform::Buttons::YesNo, u"保存提示"_s}) == platform::Answer::No)
        return;
    errors_.run([&] {
        QList<ViewedEntry> viewed;
        // Only the codes come from the tree and the last two fields stay empty, whereas rows
        // carried over from saved_ below keep all their fields. With A, B and C saved and C not in
        // the tree, unticking B and ticking D gives A, D and C.
        for (const auto& p : TreeView1->checkedPosts())
            viewed.append({p.postCode, p.holderCode, p.departmentCode, {}, {}});
        // Rows of posts the tree does not show (ended, or out of the
        // current departments) cannot be ticked or unticked: they stay.
        for (const ViewedEntry& e : saved_)
            if (!TreeView1->itemByKey(common::DepartmentTree::postKey(e.postCode)))
                viewed.append(e);
        service_.save(viewerPost_, viewerCode_, viewed, saved_);
        // Reading back sets the grid, saved_ and the ticks to what is now stored, so the next save
        // starts from there. If the save throws, this is skipped and the user's ticks stay as they
        // were.
        DispBCYR(viewerPost_, viewerCode_);
    });
}

} // namespace worklog
