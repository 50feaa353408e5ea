/*
 * Builds the four panels of the approval window: the sign-off's sheet, the steps added in front of
 * a main step, everyone's opinions, and the households of a fee adjustment. Each show method takes
 * records that were already read and fills boxes or grid rows by position, so the order of
 * captions and the order of values have to agree. Only the added-steps panel asks the service for
 * data itself, for a department's posts, and it keeps newly chosen steps in its grid without
 * saving them.
 */
#include "signoff/SignoffApprovalPanels.h"

#include "signoff/SignoffMessages.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/core/Money.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

// The columns of everyone's opinions (MSFlexGrid2).
enum class OpinionCol { No, Approver, AnsweredAt, Opinion, Agreed };
// The enumerators stand in the order of the headings given to approvalPanelGridHeader, so the cast
// yields the grid column. A new column must go into both at the same place.
constexpr int column(OpinionCol c) { return int(c); }
// The columns of a fee adjustment's households (MSFlexGrid3); the two at the
// right, hidden, show the room's and the line's IDs.
enum class FeeLineCol { No, Address, OldAmount, NewAmount, Difference, UnitPrice, Grade, RoomId, Id };
constexpr int column(FeeLineCol c) { return int(c); }

// Holds an attachment's stored ID on its list entry, where attachmentAt reads it back.
constexpr int approvalPanelAttachmentRole = Qt::UserRole;

QPushButton* approvalPanelButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* approvalPanelBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setReadOnly(true);
    return e;
}

// A frame of read-only boxes under their captions; the boxes in order.
QWidget* approvalPanelFrame(const QString& caption, const QString& name, const QStringList& labels,
                       QList<QLineEdit*>& boxes, QWidget* parent)
{
    // Appends to the caller's list, whose indexes the show methods then use; the labels' order
    // therefore fixes what box 0, 1 and so on mean.
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    // Two captioned boxes to a line.
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(4);
    // Caption and box take two grid columns each: entry 5 lands in row 2, its caption in column 2
    // and its box in column 3.
    for (int i = 0; i < labels.size(); ++i) {
        boxes.append(approvalPanelBox(frame));
        grid->addWidget(new QLabel(labels[i], frame), i / 2, (i % 2) * 2);
        grid->addWidget(boxes.last(), i / 2, (i % 2) * 2 + 1);
    }
    // Stretches a row below the last captions so the lines stay together at the top. Seven labels
    // fill rows 0 to 3 and row 5 stretches; four labels fill rows 0 and 1 and row 3 stretches,
    // which leaves row 2 free for the button in Frame4.
    grid->setRowStretch(int(labels.size() + 1) / 2 + 1, 1);
    return frame;
}

// Keeps a missing amount blank, so that it can be told from a real zero.
QString approvalPanelAmount(const QVariant& value)
{
    return value.isNull() ? QString() : platform::Money::fromValue(value).toText();
}

// Leaves the grid with its heading row alone. That row is row 0, which is why the show methods
// reset to one row and the click handlers ignore rows below 1.
void approvalPanelGridHeader(platform::FlexGrid* grid, const QStringList& headings)
{
    grid->setCols(int(headings.size()));
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int c = 0; c < headings.size(); ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        // An empty heading hides its column by giving it no width; the other widths follow the
        // heading text, so the trailing blanks in the headings serve to widen the columns.
        grid->setColWidth(c, headings[c].isEmpty() ? 0 : grid->captionWidth(headings[c]) + 120);
    }
}

} // namespace

// ---- the sheet

ApprovalSheetPanel::ApprovalSheetPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Frame1"_s);
    title = new QLabel(this);
    title->setObjectName(u"Label1"_s);
    QFont heading = title->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    title->setFont(heading);
    title->setAlignment(Qt::AlignCenter);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setReadOnly(true);
    Text1->setMaximumHeight(70);
    drafter = approvalPanelBox(this);
    drafter->setObjectName(u"Text2"_s);
    drafted = approvalPanelBox(this);
    drafted->setObjectName(u"Text3"_s);
    submitted = approvalPanelBox(this);
    submitted->setObjectName(u"Text4"_s);
    nature = new QLabel(u"减免性质："_s, this);
    nature->setObjectName(u"Label15"_s);
    typeFrames = new QStackedWidget(this);
    // The blank page must be added first: clear goes back to index 0 to show no type's frame.
    typeFrames->addWidget(new QWidget(typeFrames));
    // showWaiver fills these boxes by index, so a caption moved here needs its value moved there
    // as well. The same holds for the three frames below and their show methods.
    Frame2 = approvalPanelFrame(u"一次性减免"_s, u"Frame2"_s,
                           {u"减免项目"_s, u"减免日期"_s, u"起始年月"_s, u"截止年月"_s, u"欠费金额"_s, u"减免金额"_s,
                            u"实收金额"_s},
                           oneOff_, typeFrames);
    Frame3 = approvalPanelFrame(u"长期减免"_s, u"Frame3"_s,
                           {u"减免项目"_s, u"减免开始日期"_s, u"标准金额"_s, u"原实收金额"_s, u"减免后金额"_s,
                            u"减免类型"_s},
                           longTerm_, typeFrames);
    Frame4 = approvalPanelFrame(u"收费标准调整签报"_s, u"Frame4"_s, {u"费用项目"_s, u"调整日期"_s, u"调整方式"_s, u"精度"_s},
                           fee_, typeFrames);
    showLines = approvalPanelButton(u"查看调整业户信息"_s, u"Command12"_s, Frame4);
    // Row 2 lies just under the four boxes and above the stretched row. The cast relies on
    // approvalPanelFrame giving its frame a grid layout.
    static_cast<QGridLayout*>(Frame4->layout())->addWidget(showLines, 2, 3);
    Frame6 = approvalPanelFrame(u"业主更名签报"_s, u"Frame6"_s, {u"原业主姓名"_s, u"现业主姓名"_s, u"更改日期"_s}, rename_,
                           typeFrames);
    // Being a child of the stack is not enough; a frame becomes a page that can be chosen only by
    // this call.
    for (QWidget* f : {Frame2, Frame3, Frame4, Frame6})
        typeFrames->addWidget(f);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(u"ListView1"_s);
    ListView1->setMaximumHeight(60);
    auto* sheet = new QVBoxLayout(this);
    sheet->addWidget(title);
    sheet->addWidget(new QLabel(u"事由"_s, this));
    sheet->addWidget(Text1);
    sheet->addWidget(nature);
    sheet->addWidget(typeFrames, 1);
    sheet->addWidget(new QLabel(u"附件清单  （双击显示附件内容）"_s, this));
    sheet->addWidget(ListView1);
    auto* foot = new QHBoxLayout;
    for (auto [label, box] : {std::pair{u"拟稿人"_s, drafter}, std::pair{u"拟稿日期"_s, drafted},
                              std::pair{u"提交日期"_s, submitted}}) {
        foot->addWidget(new QLabel(label, this));
        foot->addWidget(box);
    }
    sheet->addLayout(foot);
}

void ApprovalSheetPanel::clear()
{
    title->clear();
    ListView1->clear();
    Text1->clear();
    drafter->clear();
    drafted->clear();
    submitted->clear();
    // All four frames are emptied, not just the visible one, because a later sign-off may bring
    // another frame to the front without having a detail row to fill it.
    for (QLineEdit* box : oneOff_ + longTerm_ + fee_ + rename_)
        box->clear();
    typeFrames->setCurrentIndex(0);
    // Nothing of the sign-off shown last stays: its nature line reads again
    // as before the first sheet, shown also after a sign-off that hid it.
    nature->setText(u"减免性质："_s);
    nature->show();
}

// Expects clear to have run since the last sheet: attachments are appended to the list, and a type
// not named here leaves the page as it was.
void ApprovalSheetPanel::showSheet(const ApprovalSheet& sheet)
{
    title->setText(sheet.number + u' ' + sheet.type + u'(' + sheet.title + u')');
    Text1->setPlainText(sheet.reason);
    drafter->setText(sheet.drafter);
    drafted->setText(platform::rt::format(sheet.drafted, platform::rt::forms::generalDate));
    submitted->setText(platform::rt::format(sheet.submitted, platform::rt::forms::generalDate));
    // These are the types as stored on the sign-off, so the fee adjustment is 收费标准调整 here, without
    // the 签报 its route category has.
    if (sheet.type == u"减免签报"_s) {
        nature->setText(u"签报性质："_s + sheet.nature);
        nature->show();
        showWaiver(sheet);
    } else if (sheet.type == u"收费标准调整"_s) {
        showFeeAdjustment(sheet);
    } else if (sheet.type == u"更名签报"_s) {
        showRename(sheet);
    }
    const QIcon icon = platform::standardIcon(this, QStyle::SP_FileIcon);
    for (const AttachmentEntry& a : sheet.attachments) {
        // Giving the list as parent also puts the entry into it, at the end.
        auto* item = new QListWidgetItem(icon, a.name, ListView1);
        item->setData(approvalPanelAttachmentRole, a.storedId);
    }
}

// Returns 0 for no attachment, both for a negative row and for one past the end, where the list
// gives a null item.
qint64 ApprovalSheetPanel::attachmentAt(int row) const
{
    const QListWidgetItem* item = row >= 0 ? ListView1->item(row) : nullptr;
    return item ? item->data(approvalPanelAttachmentRole).toLongLong() : 0;
}

void ApprovalSheetPanel::showWaiver(const ApprovalSheet& s)
{
    // Every waiver whose detail is not 一次性减免 is shown as a long-term one, the same split
    // applyWaiver makes.
    const bool oneOff = s.typeDetail == u"一次性减免"_s;
    typeFrames->setCurrentWidget(oneOff ? Frame2 : Frame3);
    // The frame is already in front by now, so a sign-off without a waiver row still shows its
    // type, with the boxes left as clear made them.
    if (!s.hasWaiverRow)
        return;
    if (oneOff) {
        // In the order of Frame2's captions. The due amount comes last here, after the waived one.
        const QStringList texts{s.waiverItem,
                                platform::rt::format(s.waiverDate, platform::rt::forms::generalDate),
                                platform::rt::format(s.waiverFrom, platform::rt::forms::dashMonth),
                                platform::rt::format(s.waiverTo, platform::rt::forms::dashMonth),
                                approvalPanelAmount(s.oldDue),
                                approvalPanelAmount(s.waived),
                                approvalPanelAmount(s.due)};
        for (int i = 0; i < texts.size(); ++i)
            oneOff_[i]->setText(texts[i]);
        return;
    }
    // The waiver method may be a number or words: "0.5" shows as "0.50", while a text that does
    // not parse, an empty one included, shows as stored.
    bool number = false;
    const double method = s.waiverMethod.toDouble(&number);
    // In the order of Frame3's captions, one value fewer than for a one-off waiver.
    const QStringList texts{s.waiverItem,
                            platform::rt::format(s.waiverDate, platform::rt::forms::generalDate),
                            approvalPanelAmount(s.standard),
                            approvalPanelAmount(s.oldDue),
                            approvalPanelAmount(s.due),
                            number ? QString::number(method, 'f', 2) : s.waiverMethod};
    for (int i = 0; i < texts.size(); ++i)
        longTerm_[i]->setText(texts[i]);
}

void ApprovalSheetPanel::showRename(const ApprovalSheet& s)
{
    typeFrames->setCurrentWidget(Frame6);
    // As with a waiver, the frame shows even if there is no detail row to fill it.
    if (!s.hasRenameRow)
        return;
    rename_[0]->setText(s.formerName);
    rename_[1]->setText(s.newName);
    rename_[2]->setText(platform::rt::format(s.changeDate, platform::rt::forms::dashDate));
}

void ApprovalSheetPanel::showFeeAdjustment(const ApprovalSheet& s)
{
    typeFrames->setCurrentWidget(Frame4);
    // The name comes from an outer join and can be empty, in which case the code stands alone.
    fee_[0]->setText(s.feeItemCode + u' ' + s.feeItemName);
    fee_[1]->setText(platform::rt::format(s.adjustDate, platform::rt::forms::generalDate));
    fee_[2]->setText(s.method);
    fee_[3]->setText(s.precision);
}

// ---- added steps

AddedStepsPanel::AddedStepsPanel(shell::Session& session, SignoffService& service, QWidget* parent)
    : QWidget(parent), s_(session), service_(service)
{
    setObjectName(u"Picture3"_s);
    Text9 = approvalPanelBox(this);
    Text9->setObjectName(u"Text9"_s);
    Command8 = approvalPanelButton(u"…"_s, u"Command8"_s, this);
    TreeView2 = new common::DepartmentTree(s_, this);
    TreeView2->setObjectName(u"TreeView2"_s);
    // The tree serves to choose a department only; its posts are offered in Combo1.
    TreeView2->setShowsPosts(false);
    TreeView2->hide();
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    Command9 = approvalPanelButton(u"添加"_s, u"Command9"_s, this);
    Command10 = approvalPanelButton(u"删除"_s, u"Command10"_s, this);
    // Nothing can be deleted before a row has been chosen; gridClicked enables it.
    Command10->setEnabled(false);
    Command11 = approvalPanelButton(u"确定"_s, u"Command11"_s, this);
    Command7 = approvalPanelButton(u"关闭添加审批环节窗口"_s, u"Command7"_s, this);
    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    // The three empty headings make hidden columns for the department code, the post code and the
    // step's ID.
    approvalPanelGridHeader(MSFlexGrid1, {u"序"_s, u"部门                   "_s, u"岗位                  "_s, u"审批人  "_s,
                                     u"已审批"_s, QString(), QString(), QString()});
    MSFlexGrid1->setSelectionMode(1);
    auto* added = new QVBoxLayout(this);
    added->addWidget(new QLabel(u"添加审批环节"_s, this));
    auto* departmentRow = new QHBoxLayout;
    departmentRow->addWidget(new QLabel(u"部门"_s, this));
    departmentRow->addWidget(Text9, 1);
    departmentRow->addWidget(Command8);
    added->addLayout(departmentRow);
    added->addWidget(TreeView2, 1);
    auto* postRow = new QHBoxLayout;
    postRow->addWidget(new QLabel(u"岗位"_s, this));
    postRow->addWidget(Combo1, 1);
    postRow->addWidget(Command9);
    postRow->addWidget(Command10);
    added->addLayout(postRow);
    added->addWidget(MSFlexGrid1, 1);
    added->addWidget(new QLabel(u"你所添加的审批环节均插在你前面。\n在这些审批环节没有结束前，你将\n不能进行进行审批。同时所添加审\n"
                                "批环节的人没有最终的否决权利。\n所添加的审批人可以同时进行审批。"_s,
                                this));
    auto* addedButtons = new QHBoxLayout;
    addedButtons->addStretch();
    addedButtons->addWidget(Command11);
    addedButtons->addWidget(Command7);
    added->addLayout(addedButtons);

    connect(Command8, &QPushButton::clicked, this, [this] { toggleDepartments(); });
    // Choosing a department loads its posts while the tree stays open; opening the node folds the
    // tree away.
    platform::onNodeChosen(TreeView2, this, [this](QTreeWidgetItem* n) { departmentClicked(n); });
    platform::onNodeOpened(TreeView2, this, [this](QTreeWidgetItem*) { TreeView2->hide(); });
    connect(Command9, &QPushButton::clicked, this, [this] { addOrCancel(); });
    connect(MSFlexGrid1, &platform::FlexGrid::cellActivated, this, [this](int row, int) { gridClicked(row); });
}

void AddedStepsPanel::showSteps(const QList<AddedStep>& steps)
{
    // Drops the old rows and keeps the heading, so rows added by hand and not yet saved go as
    // well.
    MSFlexGrid1->setRows(1);
    for (const AddedStep& a : steps) {
        // The row count before growing is the new row's index and, as the heading is row 0, its
        // running number too.
        const int r = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(r + 1);
        const QStringList cells{QString::number(r), a.departmentCode + u' ' + a.departmentName,
                                a.postCode + u' ' + a.postName, a.person, a.answered ? u"√"_s : QString(),
                                a.departmentCode, a.postCode, QString::number(a.id)};
        for (int c = 0; c < cells.size(); ++c)
            MSFlexGrid1->setTextMatrix(r, c, cells[c]);
        // The key carries department, post and step ID together, so that a row can be identified
        // without parsing its displayed text.
        MSFlexGrid1->setRowKey(r, QVariant::fromValue(AddedStepKey{{a.departmentCode, a.postCode}, a.id}));
    }
}

void AddedStepsPanel::toggleDepartments()
{
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered, platform::programTitle()).run([&] {
        // The tree is filled at its first opening and kept afterwards; an empty tree is tried
        // again.
        if (TreeView2->topLevelItemCount() == 0)
            TreeView2->refresh();
        TreeView2->setVisible(!TreeView2->isVisible());
    });
}

void AddedStepsPanel::departmentClicked(QTreeWidgetItem* node)
{
    // Other nodes have no department code to look up and leave the present choice untouched.
    if (!common::DepartmentTree::isDepartment(node))
        return;
    signoffReport(s_.messages(), this, platform::ErrorForm::Numbered).run([&] {
        const QString code = node->data(0, common::DepartmentTree::CodeRole).toString();
        Combo1->clear();
        for (const DepartmentPost& p : service_.departmentPosts(code))
            Combo1->addItem(p.entry(), p.code);
        // Filling the combo would select its first post. With none selected, addOrCancel asks the
        // user to choose one.
        Combo1->setCurrentIndex(-1);
        // Written last on purpose of order: if reading the posts throws, the combo is already
        // empty and addOrCancel refuses, so a new department never stands over another one's
        // posts.
        Text9->setText(node->text(0));
    });
}

// One button with two roles, told apart by its caption: gridClicked sets 取消删除 when a row is picked
// for deletion, and pressing it then only clears the choice and brings 添加 back. Code that changes
// the caption changes what the button does.
void AddedStepsPanel::addOrCancel()
{
    if (Command9->text() == u"取消删除"_s) {
        Text9->clear();
        Combo1->setCurrentIndex(-1);
        Command9->setText(u"添加"_s);
        return;
    }
    if (Combo1->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择岗位"_s);
        return;
    }
    if (Text9->text().isEmpty()) {
        s_.messages().plain(this, u"请选择部门"_s);
        return;
    }
    const QString post = Combo1->currentText();
    // Splits the combo text at its last " (", so a bracket within the post's name does no harm:
    // "12 出纳 (X)" gives "12 出纳" for the post column and, with the closing bracket cut off, "X" for
    // the approver.
    const qsizetype open = post.lastIndexOf(u" ("_s);
    const int r = MSFlexGrid1->rows();
    MSFlexGrid1->setRows(r + 1);
    // The department box reads as code, blank, name, so the part before the first blank is the
    // code. A code with a blank in it would be cut short.
    const NewStep step{Text9->text().section(u' ', 0, 0), Combo1->currentData().toString()};
    const QStringList cells{QString::number(r), Text9->text(), post.left(open), post.mid(open + 2).chopped(1),
                            QString(), step.departmentCode, step.postCode, QString()};
    for (int c = 0; c < cells.size(); ++c)
        MSFlexGrid1->setTextMatrix(r, c, cells[c]);
    // ID 0 marks a step that exists only in the grid; showSteps gives the rows it shows the ID of
    // their record.
    MSFlexGrid1->setRowKey(r, QVariant::fromValue(AddedStepKey{step, 0}));
}

// Loads the clicked row into the choice boxes and switches the add button to cancelling. A step
// already answered is kept out of this and only brings a message.
void AddedStepsPanel::gridClicked(int r)
{
    if (r < 1)
        return;
    Command10->setEnabled(true);
    // The mark √ in this column is the sign of an answered step; a waiting or newly added one has
    // an empty cell.
    if (!MSFlexGrid1->textMatrix(r, column(AddedStepCol::Answered)).isEmpty()) {
        s_.messages().plain(this, u"已经审批过，不能删除这个审批环节"_s);
        Command9->setText(u"添加"_s);
        return;
    }
    Text9->setText(MSFlexGrid1->textMatrix(r, column(AddedStepCol::Department)));
    // Matched by post code, not by text. If the combo holds another department's posts, findData
    // gives -1 and no post is selected, while the row's department still shows.
    Combo1->setCurrentIndex(Combo1->findData(MSFlexGrid1->rowKey(r).value<AddedStepKey>().step.postCode));
    Command9->setText(u"取消删除"_s);
}

// ---- opinions

ApprovalOpinionsPanel::ApprovalOpinionsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Frame5"_s);
    MSFlexGrid2 = new platform::FlexGrid(this);
    MSFlexGrid2->setObjectName(u"MSFlexGrid2"_s);
    // Five headings for the five values of OpinionCol; none is empty, so all columns show.
    approvalPanelGridHeader(MSFlexGrid2, {u"序"_s, u"审批人                  "_s, u"审批日期    "_s,
                                     u"审批意见                                             "_s, u"同意"_s});
    MSFlexGrid2->setSelectionMode(1);
    caption = new QLabel(u"审批意见"_s, this);
    Text7 = new QPlainTextEdit(this);
    Text7->setObjectName(u"Text7"_s);
    // The box repeats a chosen opinion in full for reading; it is not the place where an answer is
    // typed.
    Text7->setReadOnly(true);
    Command6 = approvalPanelButton(u"关闭"_s, u"Command6"_s, this);
    auto* opinions = new QVBoxLayout(this);
    opinions->addWidget(MSFlexGrid2, 2);
    opinions->addWidget(caption);
    opinions->addWidget(Text7, 1);
    opinions->addWidget(Command6, 0, Qt::AlignRight);
    // A row's opinion shows as soon as the row is chosen, by mouse or key.
    connect(MSFlexGrid2, &platform::FlexGrid::rowChosen, this, [this](int row) { rowClicked(row); });
}

void ApprovalOpinionsPanel::showSteps(const QList<ProgressStep>& steps)
{
    // Keeps the heading row and discards the steps of the sign-off shown before.
    MSFlexGrid2->setRows(1);
    for (const ProgressStep& step : steps) {
        const int r = MSFlexGrid2->rows();
        MSFlexGrid2->setRows(r + 1);
        MSFlexGrid2->setTextMatrix(r, column(OpinionCol::No), QString::number(r));
        MSFlexGrid2->setTextMatrix(r, column(OpinionCol::Approver), step.who());
        MSFlexGrid2->setTextMatrix(r, column(OpinionCol::Opinion), step.opinion);
        // A step without an answer date leaves both cells blank. Without this test a waiting step
        // would carry × and look like a refusal.
        if (step.answeredAt.isValid()) {
            MSFlexGrid2->setTextMatrix(r, column(OpinionCol::AnsweredAt),
                                       platform::rt::format(step.answeredAt, platform::rt::forms::generalDate));
            MSFlexGrid2->setTextMatrix(r, column(OpinionCol::Agreed), step.agreed ? u"√"_s : u"×"_s);
        }
    }
}

void ApprovalOpinionsPanel::rowClicked(int r)
{
    // Row 0 holds the headings, and its text must not appear as someone's opinion.
    if (r < 1)
        return;
    Text7->setPlainText(MSFlexGrid2->textMatrix(r, column(OpinionCol::Opinion)));
    // The caption names the approver, so the text below can be matched to its row.
    caption->setText(MSFlexGrid2->textMatrix(r, column(OpinionCol::Approver)) + u" 的审批意见"_s);
}

// ---- fee-adjustment households

FeeAdjustmentLinesPanel::FeeAdjustmentLinesPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Picture4"_s);
    MSFlexGrid3 = new platform::FlexGrid(this);
    MSFlexGrid3->setObjectName(u"MSFlexGrid3"_s);
    // The last two headings are empty, which hides the room's and the line's IDs.
    approvalPanelGridHeader(MSFlexGrid3, {u"序 "_s, u"地址                                             "_s, u"原标准  "_s,
                                     u"新标准  "_s, u"差额   "_s, u"单价 "_s, u"分等标准"_s, QString(), QString()});
    // Relies on the enumerators from OldAmount to UnitPrice following one another, columns 2 to 5;
    // a text column put between them would be aligned to the right as well.
    for (int c = column(FeeLineCol::OldAmount); c <= column(FeeLineCol::UnitPrice); ++c)
        MSFlexGrid3->setColAlignment(c, platform::gridAlign::rightCentre);
    Command13 = approvalPanelButton(u"关闭窗口"_s, u"Command13"_s, this);
    auto* lines = new QVBoxLayout(this);
    lines->addWidget(MSFlexGrid3, 1);
    lines->addWidget(Command13, 0, Qt::AlignRight);
}

void FeeAdjustmentLinesPanel::showLines(const QList<FeeAdjustmentLine>& lines)
{
    // Back to the heading row, so showing another adjustment does not add to the last one's
    // households.
    MSFlexGrid3->setRows(1);
    for (const FeeAdjustmentLine& l : lines) {
        const int r = MSFlexGrid3->rows();
        MSFlexGrid3->setRows(r + 1);
        // In the order of FeeLineCol. The unit price arrives as text already, while the three
        // amounts are formatted here and stay blank when Null.
        const QStringList cells{QString::number(r), l.address, approvalPanelAmount(l.oldAmount),
                                approvalPanelAmount(l.newAmount), approvalPanelAmount(l.difference), l.unitPrice, l.grade,
                                QString::number(l.roomId), QString::number(l.id)};
        for (int c = 0; c < cells.size(); ++c)
            MSFlexGrid3->setTextMatrix(r, c, cells[c]);
        // The standards, old and new, and their difference read whole.
        for (const FeeLineCol c : {FeeLineCol::OldAmount, FeeLineCol::NewAmount, FeeLineCol::Difference})
            MSFlexGrid3->widenColumnTo(r, column(c));
        // The address column keeps its width, unlike the amounts; a row whose address is too wide
        // for it is made taller instead.
        if (MSFlexGrid3->textWidth(l.address) > MSFlexGrid3->colWidth(column(FeeLineCol::Address)))
            MSFlexGrid3->setRowHeight(r, 500);
    }
}

} // namespace signoff
