/*
 * Shows one department's month as a grid with a row per entry and a column per day, and opens
 * floating panels with details for a clicked cell. Choosing a department or a sort order goes
 * straight to 员工列表, while a changed year or month first passes through Text1_Change, which
 * rebuilds the day columns. 员工列表 fills 排班记录, and the grid's rows correspond to it index for index,
 * so the click handlers take a row number back to its record. Day d stands in grid column 5 + d
 * and at index d of a record's cells, punched and plans. Database work runs inside errors_.run,
 * and a panel is shown after its data has been read.
 */
#include "attendance/frm员工排班及出勤情况.h"

#include "attendance/FixedColumnTable.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/db/Db.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <utility>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace attendance {

namespace {
// Builds a read-only table with no rows and as many columns as there are headers. An empty header
// list gives a table without columns, as for MSFlexGrid4, whose columns are made for each day
// opened.
QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* g = platform::named(new QTableWidget(0, int(headers.size()), parent), name);
    g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// The item has no owner until it is passed to setItem; from then on the table deletes it, also
// when another item takes its place.
QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    return item;
}

// Makes a boxed panel with a title and a close button, and hands its layout back through body so
// that the caller can add the contents underneath. The close button hides the panel and does not
// destroy it, so the same widgets are refilled at the next opening.
QFrame* panel(QWidget* parent, const QString& name, const QString& title, const QString& closeName,
              QVBoxLayout** body)
{
    auto* frame = platform::named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(title, frame));
    head->addStretch();
    auto* close = platform::named(new QPushButton(u"×"_s, frame), closeName);
    close->setFixedWidth(24);
    QObject::connect(close, &QPushButton::clicked, frame, &QWidget::hide);
    head->addWidget(close);
    layout->addLayout(head);
    *body = layout;
    // An explicit hide keeps the panel closed when the window is shown; Qt would otherwise show a
    // child together with its parent.
    frame->hide();
    return frame;
}
} // namespace

// Unknown yields an invalid QColor. Callers test isValid() to leave the cell unpainted or to fall
// back to white, so a new state needs its own case here to be coloured.
QColor frm员工排班及出勤情况::colourOf(CellState state)
{
    switch (state) {
    case CellState::DayShift: return QColor(255, 224, 192);
    case CellState::NightShift: return QColor(192, 192, 192);
    case CellState::Rest: return QColor(255, 255, 192);
    case CellState::Unknown: break;
    }
    return {};
}

// Unlike colourOf, this returns a usable colour for every state: Unknown falls through to the blue
// that the legend's marker also uses.
QColor frm员工排班及出勤情况::markerColourOf(CellState state)
{
    switch (state) {
    case CellState::DayShift: return QColor(192, 0, 0);
    case CellState::NightShift: return QColor(255, 255, 255);
    case CellState::Rest: return QColor(0, 128, 0);
    case CellState::Unknown: break;
    }
    return QColor(0, 0, 192);
}

frm员工排班及出勤情况::frm员工排班及出勤情况(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this),
      service_(session.db())
{
    setObjectName(u"frm员工排班及出勤情况"_s);
    setWindowTitle(u"员工排班及出勤情况"_s);
    resize(1100, 700);

    TreeView1 = new common::DepartmentTree(session, this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setShowsPosts(false);
    TreeView1->setHeaderHidden(true);
    Option1[0] = platform::named(new QRadioButton(u"按工号排序"_s, this), u"Option1(0)"_s);
    Option1[1] = platform::named(new QRadioButton(u"按岗位类别排序"_s, this), u"Option1(1)"_s);
    Option1[0]->setChecked(true);
    // One fixed column: the row number stays in place while the other
    // columns scroll sideways through the month.
    auto* table = platform::named(new FixedColumnTable(0, 6, this), u"MSFlexGrid1"_s);
    table->setHorizontalHeaderLabels({u"序"_s, u"岗位类别"_s, u"岗位"_s, u"工号"_s, u"姓名"_s, u"考勤查看"_s});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The local pointer keeps the FixedColumnTable type, because fixedColumn() is needed further
    // down and the member is a plain QTableWidget.
    MSFlexGrid1 = table;
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->setIconSize(QSize(8, 12));

    auto* bar = platform::named(new QFrame(this), u"Picture1"_s);
    bar->setStyleSheet(u"#Picture1 { background:#e0e0e0; }"_s);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->addWidget(new QLabel(u"年月"_s, bar));
    // The array index pairs each box with its list: 0 is the year and 1 the month. The same
    // pairing is used when the signals are connected below.
    QComboBox* lists[2];
    for (int i = 0; i < 2; ++i) {
        Text1[i] = platform::named(new QLineEdit(bar), u"Text1(%1)"_s.arg(i));
        Text1[i]->setMaximumWidth(i == 0 ? 60 : 45);
        lists[i] = platform::named(new QComboBox(bar), i == 0 ? u"List1"_s : u"List2"_s);
        // As wide as its longest entry at every size of the window.
        lists[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        lists[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        barLayout->addWidget(Text1[i]);
        barLayout->addWidget(lists[i]);
    }
    barLayout->addSpacing(40);
    const QString legend[5] = {u"白班"_s, u"夜班"_s, u"休息"_s, u"未知"_s, u"有考勤记录"_s};
    // The first three legend boxes take their background from colourOf, so they follow the grid if
    // a colour changes. The fourth is plain white, and the fifth is white with the punch marker in
    // it.
    const CellState states[3] = {CellState::DayShift, CellState::NightShift, CellState::Rest};
    for (int i = 0; i < 5; ++i) {
        auto* box = platform::named(new QLabel(i == 4 ? u"▮"_s : QString(), bar), u"Label4(%1)"_s.arg(i));
        box->setFixedSize(24, 16);
        box->setStyleSheet(u"border:1px solid gray; background:%1; color:%2;"_s.arg(
            i < 3 ? colourOf(states[i]).name() : u"white"_s, markerColourOf(CellState::Unknown).name()));
        barLayout->addWidget(box);
        barLayout->addWidget(new QLabel(legend[i], bar));
    }
    barLayout->addStretch();
    auto* exit = platform::named(new QPushButton(u"退出"_s, bar), u"Command1"_s);
    barLayout->addWidget(exit);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(u"部门列表"_s, this));
    left->addWidget(TreeView1);
    auto* right = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(u"排班情况"_s, this));
    head->addStretch();
    head->addWidget(Option1[0]);
    head->addWidget(Option1[1]);
    right->addLayout(head);
    right->addWidget(MSFlexGrid1);
    top->addLayout(left, 1);
    top->addLayout(right, 4);
    // The status text in the second panel, then the date and the time.
    QWidget* statusBar = platform::statusPanels(
        this, u"StatusBar1"_s,
        {{QString(), platform::StatusPanel::Text, {}, 2, true}, {{}, platform::StatusPanel::Date},
         {{}, platform::StatusPanel::Time}},
        s_.clock());
    status_ = statusBar->findChild<QLabel*>(u"StatusBar1(2)"_s);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(bar);
    main->addWidget(statusBar);

    // Day detail panel.
    QVBoxLayout* body = nullptr;
    // Picture5 and Picture2 belong to no layout of the window. They float over it, and the click
    // handlers give them their size and place.
    Picture5 = panel(this, u"Picture5"_s, u"考勤处理情况"_s, u"Image1(2)"_s, &body);
    platform::placeTwips(Picture5, 0, 0, 5700, 4980);
    dayCaption_ = platform::named(new QLabel(Picture5), u"Label1(10)"_s);
    body->addWidget(dayCaption_);
    const QString timeCaptions[4] = {u"排班 上班时间"_s, u"下班时间"_s, u"实际 上班时间"_s, u"下班时间"_s};
    auto* times = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        Label2[i] = platform::named(new QLabel(Picture5), u"Label2(%1)"_s.arg(i));
        // Two caption and value pairs stand on each row: i = 3 puts its caption at row 1, column 2
        // and its label at row 1, column 3.
        times->addWidget(new QLabel(timeCaptions[i], Picture5), i / 2, (i % 2) * 2);
        times->addWidget(Label2[i], i / 2, (i % 2) * 2 + 1);
    }
    body->addLayout(times);
    MSFlexGrid4 = grid(Picture5, u"MSFlexGrid4"_s, {});
    MSFlexGrid5 = grid(Picture5, u"MSFlexGrid5"_s, {u"序"_s, u"考勤项目"_s, u"数量"_s, u"说明"_s});
    body->addWidget(MSFlexGrid4);
    body->addWidget(MSFlexGrid5);
    body->addWidget(new QLabel(u"考勤数据匹配情况"_s, Picture5));
    Text2 = platform::named(new QTextEdit(Picture5), u"Text2"_s);
    Text2->setReadOnly(true);
    body->addWidget(Text2);

    // Month punch-records panel with the further-punches panel inside it.
    Picture2 = panel(this, u"Picture2"_s, u"考勤情况"_s, u"Image1(0)"_s, &body);
    platform::placeTwips(Picture2, 0, 0, 10155, 8025);
    auto* captions = new QHBoxLayout;
    personCaption_ = platform::named(new QLabel(Picture2), u"Label1(8)"_s);
    rangeCaption_ = platform::named(new QLabel(Picture2), u"Label1(9)"_s);
    captions->addWidget(personCaption_);
    captions->addStretch();
    captions->addWidget(rangeCaption_);
    body->addLayout(captions);
    MSFlexGrid2 = grid(Picture2, u"MSFlexGrid2"_s,
                       {u"日期"_s, u"上下班时间"_s, u"考勤"_s, u"考勤"_s, u"考勤"_s, u"考勤"_s, u"更多"_s, QString()});
    // The hidden column holds the day's whole punch list as one string, which MSFlexGrid2_Click
    // takes apart again without asking the database.
    MSFlexGrid2->setColumnHidden(7, true);
    MSFlexGrid2->setColumnWidth(1, 260);
    body->addWidget(MSFlexGrid2);
    // A person's month lies over the staff: its days take the keys.
    platform::coversWhatLiesBeneath(Picture2, MSFlexGrid2);
    Picture4 = panel(Picture2, u"Picture4"_s, u"更多考勤记录"_s, u"Image1(1)"_s, &body);
    platform::placeTwips(Picture4, 0, 0, 2295, 3135);
    MSFlexGrid3 = grid(Picture4, u"MSFlexGrid3"_s, {u"序"_s, u"考勤"_s});
    // The narrow panel shows the number and the time side by side, each as
    // wide as its texts.
    MSFlexGrid3->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    body->addWidget(MSFlexGrid3);

    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* node) {
        // The node's key carries one character in front of the department code, and mid(1) removes
        // it. A key with nothing after that character leaves shownDept_ empty, which empties the
        // grid.
        shownDept_ = node->data(0, common::DepartmentTree::KeyRole).toString().mid(1);
        员工列表();
    });
    for (QRadioButton* o : Option1)
        connect(o, &QRadioButton::clicked, this, [this] { 员工列表(); });
    for (QLineEdit* t : Text1)
        connect(t, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // A click on a cell (or Enter on the current one) opens its panel; a
    // cell reached by an arrow opens nothing.
    platform::onPicked(MSFlexGrid1, this, [this](const QModelIndex& at) { MSFlexGrid1_Click(at.row(), at.column()); });
    // The fixed column is a view of its own, so its picks need a second connection; without it a
    // click on the row number would open nothing.
    platform::onPicked(table->fixedColumn(), this,
                       [this](const QModelIndex& at) { MSFlexGrid1_Click(at.row(), at.column()); });
    // The day panel is placed against a cell's position on the screen, so once the grid scrolls it
    // would stand beside the wrong cell.
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hidePanels(); });
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { hidePanels(); });
    platform::onPicked(MSFlexGrid2, this, [this](const QModelIndex& at) { MSFlexGrid2_Click(at.row(), at.column()); });

    const QDate today = s_.clock().today();
    errors_.run([&] {
        // A fresh connection, never in the middle of a transaction.
        if (!s_.db().inTransaction())
            s_.db().reopen();
        // Read once for the life of the window; openDay passes the same list to every match.
        考勤项目清单 = service_.items();
        TreeView1->refresh();
        if (TreeView1->topLevelItemCount() > 0) {
            TreeView1->topLevelItem(0)->setExpanded(true);
            // The ancestors are expanded so that the user's own department is visible. If the tree
            // lacks it, shownDept_ stays empty and the grid starts without staff.
            if (QTreeWidgetItem* own = TreeView1->itemByKey(common::DepartmentTree::departmentKey(s_.user.CurrentDeptCode))) {
                for (QTreeWidgetItem* p = own->parent(); p; p = p->parent())
                    p->setExpanded(true);
                TreeView1->setCurrentItem(own);
                // Only remembered here. The staff are read by the Text1_Change call at the end of
                // the constructor, once the year and month are filled in.
                shownDept_ = s_.user.CurrentDeptCode;
            }
        }
    });
    // Twenty-one years are offered, ten on either side of the current one. The box accepts other
    // years too, in which case the list shows no selection.
    for (int y = today.year() - 10; y <= today.year() + 10; ++y)
        lists[0]->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m)
        lists[1]->addItem(QString::number(m).rightJustified(2, u'0'));
    for (int i = 0; i < 2; ++i) {
        // activated fires for a choice made by the user and not for setCurrentIndex, so the box
        // and the list can update each other without going round in a loop.
        connect(lists[i], &QComboBox::activated, this, [this, i, lists](int) { Text1[i]->setText(lists[i]->currentText()); });
        // The list reads what its box holds, or nothing for a text it lacks.
        QComboBox* list = lists[i];
        connect(Text1[i], &QLineEdit::textChanged, list, [list](const QString& text) {
            list->setCurrentIndex(list->findText(text));
        });
        // Full-width digits, typed or pasted, are the year's and month's digits.
        platform::takeAsciiDigits(Text1[i]);
    }
    // A year the month cannot be shown for is said once the user leaves the
    // box or presses Enter; typing it digit by digit says nothing meanwhile.
    connect(Text1[0], &QLineEdit::editingFinished, this, [this] {
        const QString year = Text1[0]->text();
        if (isYearText(year) || year == refusedYear_)
            return;
        // Stored before the message appears, because the message box takes the focus and
        // editingFinished can fire again for the same text.
        refusedYear_ = year;
        s_.messages().info(this, notAYearText);
    });
    {
        // With signals on, each setText would run Text1_Change, the first time with the month
        // still empty. The blocker also silences the link to the lists, which is why their index
        // is set by hand afterwards.
        const QSignalBlocker a(Text1[0]), b(Text1[1]);
        Text1[0]->setText(QString::number(today.year()));
        Text1[1]->setText(QString::number(today.month()).rightJustified(2, u'0'));
    }
    for (int i = 0; i < 2; ++i)
        lists[i]->setCurrentIndex(lists[i]->findText(Text1[i]->text()));
    Text1_Change();
}

// Picture4 needs no hide of its own here, as it is a child of Picture2 and disappears with it.
void frm员工排班及出勤情况::hidePanels()
{
    Picture5->hide();
    Picture2->hide();
}

// Rebuilds the day columns for the year and month in the boxes and then reloads the staff. It runs
// at each change of text, so half-typed years pass through it as well.
void frm员工排班及出勤情况::Text1_Change()
{
    // A year that is not four digits or a month outside 01-12 leaves the
    // grid without day columns and runs no statement for the month.
    days_ = daysInMonth(Text1[0]->text(), Text1[1]->text());
    // Cutting back to the six fixed columns discards the old day headers with their marks, so
    // nothing of the previous month is carried over.
    MSFlexGrid1->setColumnCount(6);
    QVector<int> marks;
    errors_.run([&] {
        if (days_ > 0)
            marks = service_.dayMarks(Text1[0]->text().toInt(), Text1[1]->text().toInt());
    });
    // The columns are made even if reading the marks failed; marks is then empty and value(d)
    // gives 0 for each day.
    MSFlexGrid1->setColumnCount(6 + days_);
    for (int d = 1; d <= days_; ++d) {
        auto* header = new QTableWidgetItem(QString::number(d));
        header->setData(Qt::UserRole, marks.value(d));
        // Day 1 goes to column 6, right after the six fixed ones, and day 31 to column 36.
        MSFlexGrid1->setHorizontalHeaderItem(5 + d, header);
        MSFlexGrid1->setColumnWidth(5 + d, 24);
    }
    员工列表();
}

// Refills the grid for shownDept_, the month in the boxes and the chosen order. The day columns
// must already match days_, so after a change of month it has to be reached through Text1_Change.
void frm员工排班及出勤情况::员工列表()
{
    hidePanels();
    // Rows and records are emptied together; MSFlexGrid1_Click checks its row against 排班记录, so the
    // two must not get out of step.
    MSFlexGrid1->setRowCount(0);
    排班记录.clear();
    if (shownDept_.isEmpty())
        return;
    // The text shows while the staff and their month are read.
    status_->setText(u"正在刷新列表，稍等... ..."_s);
    // The read below blocks the event loop, so the label has to be painted at once or the text
    // would not appear until the work was over.
    status_->repaint();
    const platform::WaitCursor wait;
    // The guard restores the status text on every way out, including the early return after a
    // failed read.
    const auto ready = qScopeGuard([this] { status_->setText(u"就绪"_s); });
    if (!errors_.run([&] {
        排班记录 = service_.rows(shownDept_, Text1[0]->text(), Text1[1]->text(), Option1[1]->isChecked());
    }))
        return;
    MSFlexGrid1->setRowCount(int(排班记录.size()));
    for (int r = 0; r < 排班记录.size(); ++r) {
        const ScheduleRow& row = 排班记录[r];
        MSFlexGrid1->setItem(r, 0, cell(QString::number(r + 1)));
        MSFlexGrid1->setItem(r, 1, cell(row.postCategory, Qt::AlignLeft | Qt::AlignVCenter));
        MSFlexGrid1->setItem(r, 2, cell(row.post, Qt::AlignLeft | Qt::AlignVCenter));
        MSFlexGrid1->setItem(r, 3, cell(row.code, Qt::AlignLeft | Qt::AlignVCenter));
        MSFlexGrid1->setItem(r, 4, cell(row.name, Qt::AlignLeft | Qt::AlignVCenter));
        auto* link = cell(u"查看"_s);
        link->setForeground(QColor(0, 0, 255));
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        MSFlexGrid1->setItem(r, 5, link);
        // Index 0 of cells and punched is not used; the loop reads 1 to days_, so each record must
        // hold at least days_ + 1 entries.
        for (int d = 1; d <= days_; ++d) {
            auto* c = cell(row.punched[d] ? u"▮"_s : QString());
            const QColor colour = colourOf(row.cells[d]);
            // For an invalid colour the background is left unset, so the cell keeps the table's
            // own.
            if (colour.isValid())
                c->setBackground(colour);
            c->setForeground(markerColourOf(row.cells[d]));
            c->setData(Qt::UserRole, int(row.cells[d]));
            MSFlexGrid1->setItem(r, 5 + d, c);
        }
    }
}

// Closes whatever is open, then picks the panel by column: 6 and up are days, 0 to 5 open the
// person's month. If a read throws, errors_.run reports it and the panel stays closed.
void frm员工排班及出勤情况::MSFlexGrid1_Click(int row, int col)
{
    hidePanels();
    if (row < 0 || row >= 排班记录.size())
        return;
    errors_.run([&] {
        if (col >= 6)
            openDay(row, col);
        else
            考勤记录信息(row);
    });
}

// Places the day panel by the cell, fills in the planned and actual times, then reads the punches
// between the dates those times give. The caller must have checked the row, and col must be 6 or
// more.
void frm员工排班及出勤情况::openDay(int row, int col)
{
    const int d = col - 5;
    const ScheduleRow& person = 排班记录[row];
    const QRect rect = MSFlexGrid1->visualItemRect(MSFlexGrid1->item(row, col));
    // The cell's rectangle is relative to the viewport, while the panel is a child of the window,
    // so the point is mapped into the window's coordinates.
    const QPoint at = MSFlexGrid1->viewport()->mapTo(this, rect.topLeft());
    // Limiting the panel to the window's size also keeps the upper bounds of the two clamps below
    // from dropping under zero, which std::clamp does not allow.
    Picture5->resize(QSize(platform::twipsToPixels(this, 5700), platform::twipsToPixels(this, 4980)).boundedTo(size()));
    // Below the cell, or above it near the bottom; left of it near the right
    // edge; within the window.
    int top = at.y() + rect.height();
    // In a window 700 high, a panel of 332 under a cell at y = 500 and 30 high would end at 862,
    // so it goes above the cell, at 168.
    if (top + Picture5->height() > height())
        top = at.y() - Picture5->height();
    int left = at.x();
    if (left + Picture5->width() > width())
        left = at.x() - Picture5->width();
    Picture5->move(std::clamp(left, 0, width() - Picture5->width()), std::clamp(top, 0, height() - Picture5->height()));

    QString caption = Text1[0]->text() + u"年 "_s + Text1[1]->text() + u"月 "_s
                      + QString::number(d).rightJustified(2, u'0') + u"日   【"_s + person.code + u' ' + person.name
                      + u"】"_s;
    const QColor colour = colourOf(person.cells[d]);
    // The label's object name contains brackets, which a style sheet selector accepts only when
    // escaped. The day's colour is put behind the caption, white standing in for Unknown.
    Picture5->setStyleSheet(u"#Picture5 { border:1px solid gray; } #Label1\\(10\\) { background:%1; }"_s.arg(
        colour.isValid() ? colour.name() : u"white"_s));
    // A plan is two lines, start and end, separated by CR LF. Without one, a coloured cell reads
    // 休息 and an uncoloured one 未排版.
    if (!person.plans[d].isEmpty()) {
        Label2[0]->setText(person.plans[d].section(u"\r\n"_s, 0, 0));
        Label2[1]->setText(person.plans[d].section(u"\r\n"_s, 1, 1));
    } else {
        Label2[0]->setText(colour.isValid() ? u"休息"_s : u"未排版"_s);
        Label2[1]->clear();
    }
    const QDate date(Text1[0]->text().toInt(), Text1[1]->text().toInt(), d);
    Text2->clear();
    // 无 is more than a display text: the choice of the punch range below tests for it to learn
    // whether an actual time exists. It is also set anew here so that a day without a match does
    // not keep the times of the one before.
    Label2[2]->setText(u"无"_s);
    Label2[3]->setText(u"无"_s);
    MSFlexGrid5->setRowCount(0);
    if (const auto m = service_.match(person.code, date, 考勤项目清单)) {
        Label2[2]->setText(m->actualStart);
        Label2[3]->setText(m->actualEnd);
        Text2->setPlainText(m->note);
        MSFlexGrid5->setRowCount(int(m->details.size()));
        for (int i = 0; i < m->details.size(); ++i) {
            MSFlexGrid5->setItem(i, 0, cell(QString::number(i + 1)));
            MSFlexGrid5->setItem(i, 1, cell(m->details[i].item, Qt::AlignLeft | Qt::AlignVCenter));
            MSFlexGrid5->setItem(i, 2, cell(m->details[i].quantity, Qt::AlignRight | Qt::AlignVCenter));
            MSFlexGrid5->setItem(i, 3, cell(m->details[i].remark, Qt::AlignLeft | Qt::AlignVCenter));
        }
    } else {
        caption += u"  尚未进行匹配处理"_s;
    }
    dayCaption_->setText(caption);
    const QString clicked = platform::rt::format(date, platform::rt::forms::dayKey);
    // The range starts at the actual start if there is one, else at the planned start, else at the
    // clicked day. The first eight characters of a time serve as its date; 未排版 and 休息 are words,
    // not times, and are ruled out first.
    QString first = Label2[2]->text() != u"无"_s ? Label2[2]->text().left(8)
                    : (Label2[0]->text() == u"未排版"_s || Label2[0]->text() == u"休息"_s) ? clicked
                                                                                        : Label2[0]->text().left(8);
    // The end is chosen in the same order, with an empty label meaning that no end is planned.
    // Start and end are taken separately, so a shift ending on a later date widens the range to
    // that date.
    QString second = Label2[3]->text() != u"无"_s ? Label2[3]->text().left(8)
                     : !Label2[1]->text().isEmpty() ? Label2[1]->text().left(8)
                                                    : clicked;
    const QStringList punches = service_.punchTimes(person.code, first.trimmed(), second.trimmed());
    // Dropping to zero columns deletes the previous day's headers and cells. With no punches the
    // table stays without columns.
    MSFlexGrid4->setColumnCount(0);
    MSFlexGrid4->setRowCount(1);
    MSFlexGrid4->setColumnCount(int(punches.size()));
    for (int k = 0; k < punches.size(); ++k) {
        MSFlexGrid4->setHorizontalHeaderItem(k, new QTableWidgetItem(u"考勤"_s + QString::number(k + 1)));
        MSFlexGrid4->setItem(0, k, cell(punches[k]));
        MSFlexGrid4->setColumnWidth(k, 110);
    }
    Picture5->show();
    Picture5->raise();
}

// Fills the month panel for one person with one punchTimes call per day, so up to 31 calls. It
// relies on days_ belonging to the month in the boxes, as Text1_Change leaves it.
void frm员工排班及出勤情况::考勤记录信息(int row)
{
    const ScheduleRow& person = 排班记录[row];
    personCaption_->setText(u"工号 "_s + person.code + u"  姓名 "_s + person.name);
    rangeCaption_->setText(u"日期范围 "_s + Text1[0]->text() + u"年 "_s + Text1[1]->text() + u"月"_s);
    // Going through zero rows clears the old items; a day with fewer than four punches would
    // otherwise show the previous person's times in the columns it does not fill.
    MSFlexGrid2->setRowCount(0);
    MSFlexGrid2->setRowCount(days_);
    for (int d = 1; d <= days_; ++d) {
        // Joins year, month and a two-digit day: 2024, 03 and 5 give 20240305. It is passed as
        // both start and end, so the range is that single day.
        const QString day = Text1[0]->text() + Text1[1]->text() + QString::number(d).rightJustified(2, u'0');
        const QStringList punches = service_.punchTimes(person.code, day, day);
        QString all;
        for (int k = 0; k < punches.size(); ++k) {
            const QString hm = punches[k].right(5);
            // Each time gets the separator in front, so two punches become "[]08:01[]12:00".
            // MSFlexGrid2_Click depends on this form.
            all += u"[]"_s + hm;
            if (k < 4)
                MSFlexGrid2->setItem(d - 1, 2 + k, cell(hm));
        }
        MSFlexGrid2->setItem(d - 1, 0, cell(QString::number(d).rightJustified(2, u'0')));
        // A copy is made because replace changes the string in place, and the record must keep its
        // line break for openDay to split on.
        MSFlexGrid2->setItem(d - 1, 1, cell(QString(person.plans[d]).replace(u"\r\n"_s, u" - "_s)));
        // Four punches fit in columns 2 to 5, so the link appears from the fifth on. Its empty
        // text on other days is what tells MSFlexGrid2_Click to open nothing.
        MSFlexGrid2->setItem(d - 1, 6, cell(punches.size() > 4 ? u"更多"_s : QString()));
        MSFlexGrid2->setItem(d - 1, 7, cell(all));
    }
    Picture4->hide();
    // At its design size, or as much of it as the window has room for.
    Picture2->resize(QSize(platform::twipsToPixels(this, 10155), platform::twipsToPixels(this, 8025)).boundedTo(size()));
    Picture2->move((width() - Picture2->width()) / 2, std::max(0, (height() - Picture2->height()) / 2));
    // The further punches stand at the right of the month, over its "更多"
    // column and inside the panel; a click moves them up or down only.
    Picture4->move(Picture2->contentsRect().right() + 1 - Picture4->width(), Picture4->y());
    Picture2->show();
    Picture2->raise();
}

// Any click first closes the further-punches panel; it opens again if the click was on a filled 更多
// cell. It then lists the whole day, including the four times already in the row.
void frm员工排班及出勤情况::MSFlexGrid2_Click(int row, int col)
{
    Picture4->hide();
    if (col != 6 || !MSFlexGrid2->item(row, 6) || MSFlexGrid2->item(row, 6)->text().isEmpty())
        return;
    // The string begins with the separator, so split returns an empty first piece, which mid(1)
    // drops: "[]08:01[]12:00" leaves 08:01 and 12:00.
    const QStringList punches = MSFlexGrid2->item(row, 7)->text().split(u"[]"_s).mid(1);
    const QRect rect = MSFlexGrid2->visualItemRect(MSFlexGrid2->item(row, col));
    const QPoint at = MSFlexGrid2->viewport()->mapTo(Picture2, rect.topLeft());
    int top = at.y() + rect.height() + 1;
    // Both sides are in Picture2's coordinates, since Picture4 is its child. When the space below
    // is too small, the panel goes above the cell, with one pixel between them either way.
    if (top + Picture4->height() > Picture2->contentsRect().bottom() + 1)
        top = at.y() - Picture4->height() - 1;
    // Below the cell or above it; its left stays where it is.
    Picture4->move(Picture4->x(), top);
    MSFlexGrid3->setRowCount(int(punches.size()));
    for (int i = 0; i < punches.size(); ++i) {
        MSFlexGrid3->setItem(i, 0, cell(QString::number(i + 1)));
        MSFlexGrid3->setItem(i, 1, cell(punches[i]));
    }
    Picture4->show();
    Picture4->raise();
}

void frm员工排班及出勤情况::activated()
{
    // exchange returns the old value while setting the flag, so the window is maximised at the
    // first activation and not at later ones.
    if (!std::exchange(opened_, true))
        maximiseWindow();
}

} // namespace attendance
