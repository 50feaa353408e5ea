/*
 * Builds the widgets that make up a drafting window: the list column, the attachment list, the
 * sheet and the progress grid. The constructors create, name and lay out the controls but connect
 * no signals, so a button does nothing until the owner of the panel wires it. An attachment's key
 * and path live in the data roles of its list item, written by append and read back by entries and
 * entryAt, while listed_ keeps apart the stored keys of the last setEntries. The progress grid
 * gets its headings once, by the column order kept in columns_, and showSteps places its values by
 * that same order.
 */
#include "signoff/SignoffPanels.h"

#include "platform/core/Conversions.h"
#include "platform/controls/UiHelpers.h"
#include "platform/grid/FlexGrid.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

// The columns of the progress (MSFlexGrid2): the third and fourth hold the
// date and the opinion, in the order the panel was made with.
enum class ProgressCol { No, Approver, Third, Fourth };
// A scoped enum does not convert to int by itself, and the grid calls take plain column numbers.
constexpr int column(ProgressCol c) { return int(c); }

// Both roles are set on the same item, so their numbers must differ. A key of 0 marks a file still
// on disk.
constexpr int attachmentIdRole = Qt::UserRole;
constexpr int attachmentPathRole = Qt::UserRole + 1;

QLabel* panelLabel(const QString& text, QWidget* parent, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QPushButton* panelButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// ---- the left column

SignoffListColumn::SignoffListColumn(Kind kind, const QString& pickerHeading, QWidget* parent)
    : QStackedWidget(parent)
{
    // 280 px where the window has the room; narrower in a smaller main
    // window, down to what the list range needs.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The page added first to a stacked widget becomes its current one, so the column opens on the
    // status tree.
    auto* treePage = new QWidget(this);
    TreeView2 = new QTreeWidget(treePage);
    TreeView2->setObjectName(u"TreeView2"_s);
    TreeView2->setHeaderHidden(true);
    Frame5 = new QFrame(treePage);
    Frame5->setObjectName(u"Frame5"_s);
    Frame5->setFrameShape(QFrame::StyledPanel);
    Combo4 = new QComboBox(Frame5);
    Combo4->setObjectName(u"Combo4"_s);
    // The box holds the very texts that periodFor and periodChosen compare with, so a changed
    // wording must be changed in all three places.
    Combo4->addItems(periodNames());
    customMonthLabel = panelLabel(u"自定义年月"_s, Frame5, u"Label1_15"_s);
    Text14 = new QLineEdit(Frame5);
    Text14->setObjectName(u"Text14"_s);
    // The box starts on its first entry, 今年, which needs no month; periodChosen enables the pair
    // later.
    customMonthLabel->setEnabled(false);
    Text14->setEnabled(false);
    Command13 = panelButton(u"刷新"_s, u"Command13"_s, Frame5);
    auto* range = new QGridLayout(Frame5);
    range->addWidget(panelLabel(u"列表范围"_s, Frame5), 0, 0);
    range->addWidget(Combo4, 0, 1);
    range->addWidget(customMonthLabel, 1, 0);
    range->addWidget(Text14, 1, 1);
    range->addWidget(Command13, 2, 1);
    auto* treeLayout = new QVBoxLayout(treePage);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    if (kind == Kind::Waiver)
        treeLayout->addWidget(panelLabel(u"减免签报列表"_s, treePage, u"Label1_13"_s));
    // The stretch gives the tree all spare height, and the range frame keeps its own.
    treeLayout->addWidget(TreeView2, 1);
    treeLayout->addWidget(Frame5);
    addWidget(treePage);

    // The second page takes the place of the tree when it is made current; a stacked widget shows
    // one page at a time.
    Picture2 = new QWidget(this);
    Picture2->setObjectName(u"Picture2"_s);
    Combo1 = new QComboBox(Picture2);
    Combo1->setObjectName(u"Combo1"_s);
    TreeView1 = new QTreeWidget(Picture2);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    auto* picker = new QVBoxLayout(Picture2);
    picker->setContentsMargins(0, 0, 0, 0);
    picker->addWidget(panelLabel(u"管理项目"_s, Picture2, u"Label3_0"_s));
    picker->addWidget(Combo1);
    picker->addWidget(panelLabel(pickerHeading, Picture2, u"Label3_2"_s));
    picker->addWidget(TreeView1, 1);
    addWidget(Picture2);
}

QSize SignoffListColumn::sizeHint() const
{
    // With the Maximum size policy this width is also the upper limit a layout grants, so a wide
    // window does not stretch the column past it.
    return {designWidth, QStackedWidget::sizeHint().height()};
}

void SignoffListColumn::periodChosen()
{
    const bool custom = Combo4->currentText() == u"自定义年月"_s;
    customMonthLabel->setEnabled(custom);
    Text14->setEnabled(custom);
    // The box is enabled above first, because a disabled widget cannot take the focus. Selecting
    // its text lets the next key replace an earlier month.
    if (custom) {
        Text14->setFocus();
        Text14->selectAll();
    }
}

// ---- attachments

SignoffAttachmentPanel::SignoffAttachmentPanel(const QString& removeButtonName, QWidget* parent) : QWidget(parent)
{
    Command3 = panelButton(u"添加附件"_s, u"Command3"_s, this);
    removeButton = panelButton(u"删除附件"_s, removeButtonName, this);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(u"ListView1"_s);
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setMaximumHeight(90);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(Command3);
    row->addWidget(removeButton);
    row->addStretch();
    v->addLayout(row);
    v->addWidget(ListView1);
}

QList<AttachmentEntry> SignoffAttachmentPanel::entries() const
{
    // The entries come in row order. For a file on disk the name field holds the whole path, since
    // that is the item's text; saveAttachments cuts the name from the path again.
    QList<AttachmentEntry> entries;
    for (int i = 0; i < ListView1->count(); ++i) {
        const QListWidgetItem* item = ListView1->item(i);
        entries.append({item->data(attachmentIdRole).toLongLong(), item->data(attachmentPathRole).toString(),
                        item->text()});
    }
    return entries;
}

void SignoffAttachmentPanel::setEntries(const QList<AttachmentEntry>& entries)
{
    ListView1->clear();
    // Cleared together with the list, so that keys of the sheet shown before do not reach the next
    // save as attachments to delete.
    listed_.clear();
    for (const AttachmentEntry& e : entries) {
        append(e);
        if (e.storedId != 0)
            listed_.append(e.storedId);
    }
}

void SignoffAttachmentPanel::addEntry(const AttachmentEntry& entry)
{
    // listed_ is left alone: the file has no stored key until a save gives it one.
    append(entry);
}

void SignoffAttachmentPanel::append(const AttachmentEntry& e)
{
    // Naming the list as parent appends the item and hands it over to the list. A stored entry
    // shows its file name, a disk file its full path.
    auto* item = new QListWidgetItem(e.storedId != 0 ? e.name : e.path, ListView1);
    item->setIcon(platform::standardIcon(this, QStyle::SP_FileIcon));
    item->setData(attachmentIdRole, e.storedId);
    item->setData(attachmentPathRole, e.path);
}

bool SignoffAttachmentPanel::listsPath(const QString& path) const
{
    // Paths are compared as exact text, so the same file written with other slashes or letter case
    // counts as a different one.
    for (int i = 0; i < ListView1->count(); ++i)
        if (ListView1->item(i)->data(attachmentPathRole).toString() == path)
            return true;
    return false;
}

bool SignoffAttachmentPanel::current(qint64& storedId, QString& path, QString& text) const
{
    // With no current item the row is -1, which entryAt answers with false.
    return entryAt(ListView1->currentRow(), storedId, path, text);
}

bool SignoffAttachmentPanel::entryAt(int row, qint64& storedId, QString& path, QString& text) const
{
    // On false the three outputs keep what the caller had in them, so they are to be read only
    // after true.
    const QListWidgetItem* item = row >= 0 ? ListView1->item(row) : nullptr;
    if (!item)
        return false;
    storedId = item->data(attachmentIdRole).toLongLong();
    path = item->data(attachmentPathRole).toString();
    text = item->text();
    return true;
}

void SignoffAttachmentPanel::removeCurrent()
{
    // takeItem gives the item up without deleting it, hence the delete. The key stays in listed_,
    // and the difference between that list and entries() tells the next save which stored rows to
    // remove.
    if (QListWidgetItem* item = ListView1->currentItem())
        delete ListView1->takeItem(ListView1->row(item));
}

// ---- the sheet

SignoffSheetPanel::SignoffSheetPanel(const FrameNames& names, QWidget* parent) : QFrame(parent)
{
    setObjectName(u"Frame2"_s);
    setFrameShape(QFrame::StyledPanel);
    title = panelLabel(QString(), this, names.titleLabel);
    QFont heading = title->font();
    // The heading follows the application's font size: 10 points become 14.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    heading.setBold(true);
    title->setFont(heading);
    title->setAlignment(Qt::AlignCenter);
    number = new QLineEdit(this);
    number->setObjectName(names.numberBox);
    number->setReadOnly(true);
    hint = panelLabel(u"<保存时自动获取>"_s, this, names.numberLabel);
    voidStamp = panelLabel(u"作 废"_s, this, names.voidStamp);
    voidStamp->setStyleSheet(u"color: red; border: 2px solid red; font-weight: bold; padding: 2px 8px;"_s);
    voidStamp->hide();
    reason = new QPlainTextEdit(this);
    reason->setObjectName(names.reasonBox);
    reason->setMaximumHeight(90);
    // Left empty here, for the window to fill with the fields of its kind; the stretch given below
    // lets it take the spare height.
    kindArea = new QWidget(this);
    attachments = new SignoffAttachmentPanel(names.removeAttachmentButton, this);
    drafter = new QLineEdit(this);
    drafter->setObjectName(names.drafterBox);
    drafter->setReadOnly(true);
    date = new QDateEdit(this);
    date->setObjectName(names.datePicker);
    date->setCalendarPopup(true);
    date->setDisplayFormat(u"yyyy-MM-dd"_s);
    Command10 = panelButton(u"查看审批情况"_s, names.progressButton, this);

    auto* sheet = new QVBoxLayout(this);
    sheet->addWidget(title);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(panelLabel(u"签报文号"_s, this));
    numberRow->addWidget(number);
    numberRow->addWidget(hint);
    numberRow->addWidget(voidStamp);
    numberRow->addStretch();
    sheet->addLayout(numberRow);
    sheet->addWidget(panelLabel(names.reasonCaption, this));
    sheet->addWidget(reason);
    sheet->addWidget(kindArea, 1);
    sheet->addWidget(attachments);
    auto* foot = new QHBoxLayout;
    foot->addWidget(panelLabel(u"拟稿人"_s, this));
    foot->addWidget(drafter);
    foot->addWidget(panelLabel(u"拟稿日期"_s, this));
    foot->addWidget(date);
    foot->addStretch();
    foot->addWidget(Command10);
    sheet->addLayout(foot);
}

// ---- approval progress

SignoffProgressPanel::SignoffProgressPanel(const QString& name, const QString& closeButtonName,
                                           ProgressColumns columns, QWidget* parent)
    : QWidget(parent), columns_(columns)
{
    setObjectName(name);
    MSFlexGrid2 = new platform::FlexGrid(this);
    MSFlexGrid2->setObjectName(u"MSFlexGrid2"_s);
    QStringList headings;
    // The trailing blanks are part of the layout: the column widths below are measured from the
    // padded captions, so trimming a caption narrows its column.
    switch (columns) {
    case ProgressColumns::OpinionThenDate:
        headings = {u"序"_s, u"审批人"_s + QString(18, u' '), u"审批意见"_s + QString(27, u' '),
                    u"审批日期"_s + QString(2, u' '), u"同意"_s};
        break;
    case ProgressColumns::DateThenOpinion:
        headings = {u"序"_s, u"审批人"_s + QString(23, u' '), u"审批日期"_s + QString(6, u' '),
                    u"审批意见"_s + QString(27, u' '), u"同意"_s};
        break;
    case ProgressColumns::OpinionOnly:
        headings = {u"序"_s, u"审批人"_s + QString(27, u' '), u"审批意见"_s + QString(27, u' '), u"同意"_s};
        break;
    }
    // The number of headings fixes the number of columns, 5 with a date and 4 without, and
    // showSteps relies on the last one being the answer.
    MSFlexGrid2->setCols(int(headings.size()));
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setFixedRows(1);
    MSFlexGrid2->setFixedCols(1);
    for (int c = 0; c < headings.size(); ++c) {
        MSFlexGrid2->setTextMatrix(0, c, headings[c]);
        MSFlexGrid2->setColWidth(c, MSFlexGrid2->captionWidth(headings[c]) + 180);
    }
    Command11 = panelButton(u"关闭窗口"_s, closeButtonName, this);
    auto* progress = new QVBoxLayout(this);
    progress->addWidget(MSFlexGrid2, 1);
    progress->addWidget(Command11, 0, Qt::AlignRight);
}

void SignoffProgressPanel::showSteps(const QList<ProgressStep>& steps)
{
    // Cutting the grid back to its heading row drops the steps shown before.
    MSFlexGrid2->setRows(1);
    const bool dated = columns_ != ProgressColumns::OpinionOnly;
    // Without a date column this still yields column 3, which is then the answer's column, so
    // nothing may be written to dateCol unless dated is true.
    const int dateCol = column(columns_ == ProgressColumns::DateThenOpinion ? ProgressCol::Third : ProgressCol::Fourth);
    const int opinionCol = column(columns_ == ProgressColumns::DateThenOpinion ? ProgressCol::Fourth : ProgressCol::Third);
    // The answer stands in the last column: after the date, or after the
    // opinion where no date is shown.
    const int agreedCol = MSFlexGrid2->cols() - 1;
    for (const ProgressStep& step : steps) {
        // The count before growing is the new row's index and, with the headings in row 0, also
        // the step's number: the first step finds 1 row and becomes row 1, "1".
        const int row = MSFlexGrid2->rows();
        MSFlexGrid2->setRows(row + 1);
        MSFlexGrid2->setTextMatrix(row, column(ProgressCol::No), QString::number(row));
        MSFlexGrid2->setTextMatrix(row, column(ProgressCol::Approver), step.who());
        MSFlexGrid2->setTextMatrix(row, opinionCol, step.opinion);
        // A step without an answer keeps both cells empty; its agreed flag alone would show it as
        // refused.
        if (step.answeredAt.isValid()) {
            MSFlexGrid2->setTextMatrix(row, agreedCol, step.agreed ? u"√"_s : u"×"_s);
            if (dated) {
                MSFlexGrid2->setTextMatrix(row, dateCol, platform::rt::format(step.answeredAt));
                // An answer's date and time reads whole: the column widens to it.
                MSFlexGrid2->widenColumnTo(row, dateCol);
            }
        }
    }
}

} // namespace signoff
