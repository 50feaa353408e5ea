/*
 * Shows the staff of a department as a grid of cells for a chosen day, colours those expected at
 * work, and presents the punches and notes of the person clicked. Choosing a department runs
 * loadStaff and then 刷新排班状况. A new date reloads the staff only if the month or the department
 * differs from what was loaded; otherwise it recolours the cells and looks up the person shown
 * before. loadedMonth_ and loadedDept_ record what the grid holds, and shownCode_ whose details
 * are on screen. A cell's text is also its data: the staff code and name are read back from it.
 */
#include "attendance/frm员工考勤情况.h"

#include "attendance/PlannerService.h"
#include "attendance/PunchChart.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace attendance {

namespace {
constexpr int cellWidth = 68;    // 1020 twips
constexpr int cellHeight = 52;   // 780 twips
const QColor expectedColour(181, 255, 181);

QLabel* label(const QString& name, const QString& text, QWidget* parent, const QColor& colour = Qt::black)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(u"color:%1;"_s.arg(colour.name()));
    return l;
}
} // namespace

frm员工考勤情况::frm员工考勤情况(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, u"系统提示"_s)),
      service_(session.db())
{
    setObjectName(u"frm员工考勤情况"_s);
    setWindowTitle(u"员工考勤情况"_s);
    resize(980, 640);
    const QColor orange(255, 128, 0);

    TreeView1 = new common::DepartmentTree(session, this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setShowsPosts(false);
    TreeView1->setHeaderHidden(true);
    MSFlexGrid1 = new QTableWidget(this);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* exit = new QPushButton(u"退出"_s, this);
    exit->setObjectName(u"Command1"_s);
    Command2 = new QPushButton(u"外出留言板"_s, this);
    Command2->setObjectName(u"Command2"_s);
    // Disabled until a person has been clicked, because before that the notes panel has nobody to
    // show. It stays enabled from the first person on.
    Command2->setEnabled(false);

    DTPicker1 = new QDateEdit(this);
    DTPicker1->setObjectName(u"DTPicker1"_s);
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    chart_ = new PunchChart(this);
    chart_->setObjectName(u"Picture1"_s);
    personLine_ = label(u"Label1(3)"_s, {}, this);
    detailLine_ = label(u"Label1(4)"_s, {}, this, Qt::blue);

    Picture4 = new QFrame(this);
    Picture4->setObjectName(u"Picture4"_s);
    Picture4->setFrameShape(QFrame::Box);
    Picture4->setAutoFillBackground(true);
    notesTitle_ = label(u"Label1(5)"_s, {}, Picture4, orange);
    MSFlexGrid2 = new QTableWidget(1, 2, Picture4);
    MSFlexGrid2->setObjectName(u"MSFlexGrid2"_s);
    MSFlexGrid2->setHorizontalHeaderLabels({u"时间"_s, u"留言"_s});
    MSFlexGrid2->verticalHeader()->hide();
    MSFlexGrid2->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* close = new QPushButton(u"关闭"_s, Picture4);
    close->setObjectName(u"Command3"_s);
    auto* notesLayout = new QVBoxLayout(Picture4);
    notesLayout->addWidget(notesTitle_);
    notesLayout->addWidget(MSFlexGrid2);
    notesLayout->addWidget(close, 0, Qt::AlignRight);
    // The panel sits in the main layout, where a hidden widget takes no room, so the other parts
    // move to make space when it opens.
    Picture4->hide();

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(label(u"Label1(0)"_s, u"部门"_s, this, orange));
    left->addWidget(TreeView1);
    auto* right = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(label(u"Label1(1)"_s, u"员工"_s, this, orange));
    head->addStretch();
    head->addWidget(Command2);
    head->addWidget(exit);
    right->addLayout(head);
    right->addWidget(MSFlexGrid1);
    top->addLayout(left, 1);
    top->addLayout(right, 3);
    auto* strip = new QHBoxLayout;
    strip->addWidget(label(u"Label1(2)"_s, u"日期"_s, this, orange));
    strip->addWidget(DTPicker1);
    auto* lines = new QVBoxLayout;
    lines->addWidget(personLine_);
    lines->addWidget(detailLine_);
    strip->addLayout(lines, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 3);
    main->addWidget(Picture4);
    main->addLayout(strip);
    main->addWidget(chart_, 1);

    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(Command2, &QPushButton::clicked, this, [this] {
        Picture4->show();
        Picture4->raise();
    });
    connect(close, &QPushButton::clicked, Picture4, &QWidget::hide);
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* item) { TreeView1_NodeClick(item); });
    platform::onCellChosen(MSFlexGrid1, this, [this](int row, int col) { MSFlexGrid1_Click(row, col); });
    // The chart reports the index of the punch picked in the list it was last given, which
    // showPunch uses to look it up.
    chart_->onPicked = [this](int i) { showPunch(i); };

    errors_.run([&] {
        const shell::CurrentUser& u = s_.user;
        level_ = service_.viewLevel(u.CurrentDeptCode, u.CurrentPostCode);
        TreeView1->refresh();
        if (TreeView1->topLevelItemCount() > 0) {
            TreeView1->topLevelItem(0)->setExpanded(true);
            // At level 2 and above the tree opens without a marked department; below that the
            // user's own one is marked and scrolled into view.
            if (level_ < 2) {
                if (QTreeWidgetItem* own = TreeView1->itemByKey(common::DepartmentTree::departmentKey(u.CurrentDeptCode))) {
                    for (QTreeWidgetItem* p = own->parent(); p; p = p->parent())
                        p->setExpanded(true);
                    // Selected, not loaded: Space or Enter on it loads it.
                    platform::markNode(TreeView1, own);
                    TreeView1->scrollToItem(own);
                }
            }
        }
    });
    const QSignalBlocker quiet(DTPicker1);
    // The date is set before dateChanged is connected, so opening the window loads no staff.
    DTPicker1->setDate(s_.clock().today());
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_Change(); });
    MSFlexGrid1->setRowCount(1);
    MSFlexGrid1->setColumnCount(columnCount());
}

// How many cells fit side by side: a viewport of 700 gives 10. The minimum of 1 matters because
// loadStaff divides by this number, and a viewport narrower than one cell would give 0.
int frm员工考勤情况::columnCount() const
{
    return std::max(1, MSFlexGrid1->viewport()->width() / cellWidth);
}

QString frm员工考勤情况::currentDept() const
{
    const QTreeWidgetItem* item = TreeView1->currentItem();
    // The first character of the key is not part of the department code. With no current node the
    // result is a null string.
    return item ? item->data(0, common::DepartmentTree::KeyRole).toString().mid(1) : QString();
}

// Returns the first line of the cell's text, the staff code, or an empty string where the grid has
// no item. This depends on the format loadStaff writes.
QString frm员工考勤情况::cellCode(int row, int col) const
{
    const QTableWidgetItem* item = MSFlexGrid1->item(row, col);
    return item ? item->text().section(u"\r\n"_s, 0, 0) : QString();
}

// A date different from the current one emits dateChanged and so runs DTPicker1_Change; setting
// the same date again does nothing.
void frm员工考勤情况::setDate(const QDate& day)
{
    DTPicker1->setDate(day);
}

// Above level 0 every node may be opened. At level 0 the node must be the user's own department or
// lie below it, which is found by climbing through the parents. A user without a department code
// is refused everywhere, as the empty code is excluded from the comparison.
bool frm员工考勤情况::mayOpen(const QTreeWidgetItem* item) const
{
    if (level_ > 0)
        return true;
    const QString own = common::DepartmentTree::departmentKey(s_.user.CurrentDeptCode);
    for (const QTreeWidgetItem* p = item; p; p = p->parent()) {
        if (!s_.user.CurrentDeptCode.isEmpty() && p->data(0, common::DepartmentTree::KeyRole).toString() == own)
            return true;
    }
    return false;
}

// Also forgets shownCode_, so a caller that wants to find the person again must copy it first.
void frm员工考勤情况::clearPerson()
{
    shownCode_.clear();
    personLine_->clear();
    detailLine_->clear();
    chart_->setPunches({});
}

// Returns false when the department is refused. Having no current node counts as true and leaves
// an empty grid, which 刷新排班状况 copes with by itself.
bool frm员工考勤情况::loadStaff()
{
    clearPerson();
    MSFlexGrid1->clear();
    MSFlexGrid1->setRowCount(0);
    // The width is measured afresh at each load, so a resized window gets its new number of
    // columns with the next department or month.
    const int cols = columnCount();
    MSFlexGrid1->setColumnCount(cols);
    for (int c = 0; c < cols; ++c)
        MSFlexGrid1->setColumnWidth(c, cellWidth);
    const QTreeWidgetItem* item = TreeView1->currentItem();
    if (!item)
        return true;
    // The view level is checked on every load, so a refused department
    // never shows through a later date change either.
    if (!mayOpen(item)) {
        // An empty month equals no real one, so the next date change goes through this check
        // again, and 刷新排班状况 stops before colouring anything.
        loadedMonth_.clear();
        MSFlexGrid1->setRowCount(1);
        s_.messages().plain(this, u"不属于您的部门，无法显示相关人员信息"_s);
        return false;
    }
    const QDate day = DTPicker1->date();
    loadedMonth_ = platform::rt::format(day, platform::rt::forms::monthKey);
    loadedDept_ = currentDept();
    const QList<StaffMember> staff = service_.staff(loadedDept_, day);
    MSFlexGrid1->setRowCount(1);
    MSFlexGrid1->setRowHeight(0, cellHeight);
    for (int k = 0; k < staff.size(); ++k) {
        // A row is added when the existing ones are full: with 10 columns, k = 10 opens the second
        // row and lands at row 1, column 0.
        if (k >= MSFlexGrid1->rowCount() * cols) {
            MSFlexGrid1->setRowCount(MSFlexGrid1->rowCount() + 1);
            MSFlexGrid1->setRowHeight(MSFlexGrid1->rowCount() - 1, cellHeight);
        }
        // Three lines: code, blank, name. cellCode reads the first and MSFlexGrid1_Click the first
        // and third, so the format must change in all of these places together.
        auto* cell = new QTableWidgetItem(staff[k].code + u"\r\n\r\n"_s + staff[k].name);
        cell->setTextAlignment(Qt::AlignCenter);
        MSFlexGrid1->setItem(k / cols, k % cols, cell);
    }
    return true;
}

// Works on the cells already in the grid and reads no staff, which makes it enough for a change of
// day within the loaded month. The cells go back to white first, so yesterday's colouring does not
// linger.
void frm员工考勤情况::刷新排班状况()
{
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r)
        for (int c = 0; c < MSFlexGrid1->columnCount(); ++c)
            if (QTableWidgetItem* item = MSFlexGrid1->item(r, c))
                item->setBackground(Qt::white);
    if (!TreeView1->currentItem() || loadedMonth_.isEmpty())
        return;
    const QSet<QString> expected = service_.expectedAtWork(loadedDept_, DTPicker1->date());
    // Every cell of a person is coloured, also a second post's.
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r)
        for (int c = 0; c < MSFlexGrid1->columnCount(); ++c)
            if (QTableWidgetItem* item = MSFlexGrid1->item(r, c); item && expected.contains(cellCode(r, c)))
                item->setBackground(expectedColour);
}

void frm员工考勤情况::TreeView1_NodeClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    errors_.run([&] {
        if (loadStaff())
            刷新排班状况();
    });
}

// Uses try and catch in place of errors_.run because the hidden grid must be visible again before
// the error is shown. Each way out of the function has to show it as well.
void frm员工考勤情况::DTPicker1_Change()
{
    try {
        // Copied now because loadStaff clears shownCode_ on its way.
        const QString remembered = shownCode_;
        MSFlexGrid1->hide();
        // The table emits nothing until the function ends, so setCurrentCell below does not
        // announce a new cell; the direct call to MSFlexGrid1_Click loads the person.
        const QSignalBlocker quiet(MSFlexGrid1);
        // Going from 3 to 20 March keeps the cells, going to 1 April reloads them. The department
        // is compared too, since a node can be current without having been loaded.
        if (platform::rt::format(DTPicker1->date(), platform::rt::forms::monthKey) != loadedMonth_
            || currentDept() != loadedDept_) {
            if (!TreeView1->currentItem() || !loadStaff()) {
                MSFlexGrid1->show();
                return;
            }
        }
        刷新排班状况();
        // The person shown before follows the new date; with nobody found,
        // nobody is shown.
        const int cols = MSFlexGrid1->columnCount();
        int found = -1;
        for (int k = 0; !remembered.isEmpty() && k < MSFlexGrid1->rowCount() * cols; ++k) {
            const QString code = cellCode(k / cols, k % cols);
            // Cells are filled row by row without gaps, so the first empty one marks the end of
            // the staff.
            if (code.isEmpty())
                break;
            if (code == remembered) {
                found = k;
                break;
            }
        }
        MSFlexGrid1->show();
        if (found < 0) {
            clearPerson();
            return;
        }
        MSFlexGrid1->setCurrentCell(found / cols, found % cols);
        MSFlexGrid1_Click(found / cols, found % cols);
    } catch (const platform::AppError& e) {
        // The grid hidden while it filled is shown again before the box.
        MSFlexGrid1->show();
        errors_.show(e);
    }
}

// Lists one person's notes for the chosen date. The table gets one row more than there are notes,
// so a blank row ends the list and an empty result still shows one.
void frm员工考勤情况::外出留言刷新(const QString& staffCode)
{
    MSFlexGrid2->setRowCount(0);
    const QList<PlannerNote> notes = PlannerService(s_.db(), staffCode).notes(DTPicker1->date(), 1);
    MSFlexGrid2->setRowCount(int(notes.size()) + 1);
    for (int i = 0; i < notes.size(); ++i) {
        MSFlexGrid2->setItem(i, 0, new QTableWidgetItem(timeCell(notes[i], 1)));
        MSFlexGrid2->setItem(i, 1, new QTableWidgetItem(notes[i].text));
    }
    MSFlexGrid2->resizeRowsToContents();
}

void frm员工考勤情况::MSFlexGrid1_Click(int row, int col)
{
    // Cleared before the cell is looked at, so a click on an empty cell takes the previous person
    // off the screen.
    clearPerson();
    const QTableWidgetItem* item = MSFlexGrid1->item(row, col);
    if (!item || item->text().isEmpty())
        return;
    errors_.run([&] {
        const QStringList lines = item->text().split(u"\r\n"_s);
        const QString code = lines.value(0);
        // The name is the third line; value() gives an empty string if the text has fewer lines.
        const QString name = lines.value(2);
        // Set ahead of the reads, so the next date change looks for this person even if one of
        // them fails.
        shownCode_ = code;
        QString person = u"工号 "_s + code + u" 姓名 "_s + name;
        外出留言刷新(code);
        notesTitle_->setText(name + u' ' + platform::rt::format(DTPicker1->date(), platform::rt::forms::shortDate)
                             + u" 的外出留言"_s);
        Command2->setEnabled(true);
        const QList<Punch> punches = service_.punches(code, DTPicker1->date());
        if (punches.isEmpty())
            person += u" 当天无考勤记录"_s;
        else
            person += u" 当天考勤记录 "_s + QString::number(punches.size()) + u" 条"_s;
        personLine_->setText(person);
        // The chart keeps the list that showPunch indexes later, so it is replaced together with
        // the person's line.
        chart_->setPunches(punches);
    });
}

// at() requires an index inside the chart's current list; the chart passes one through onPicked.
void frm员工考勤情况::showPunch(int index)
{
    const Punch& p = chart_->punches().at(index);
    detailLine_->setText(u"考勤地点 "_s + p.place + u" 考勤机编号 "_s + p.clock + u"# 考勤时间 "_s + p.time);
}

void frm员工考勤情况::activated()
{
    // The flag changes at the first activation, so a size chosen by the user later is left alone.
    if (!std::exchange(opened_, true))
        maximiseWindow();
}

} // namespace attendance
