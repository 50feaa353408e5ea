/*
 * Drives the window in which objective-data items and their raw-data definitions are listed,
 * added, changed and, for definitions, deleted. Rows go from SettingsService into two grids, and
 * from there into boxes and cell editors that float over the grid; edits collect in boxes and
 * cells until a save button sends them back to the service. Beside each grid a map keeps the
 * records as they were read, and an update hands that earlier state over with the new one, so it
 * has to be read again after every write. A row's key is the database id, and a raw row without a
 * key has not been saved yet. The item's number box ties the definitions to their item, so it must
 * be filled before they are loaded or saved.
 */
#include "evaluation/objective/frm客观数据设置.h"

#include "platform/core/AppError.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace evaluation::objective {

namespace {

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// the destructor must undo exactly one; leaving it to scope exit keeps the pair matched on early
// returns and exceptions too.
struct SettingsBusyCursor {
    SettingsBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~SettingsBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Mark in the Code cell of a raw-data row that was added but not saved. deleteRawRow compares
// against it to tell a row that exists only in the grid from one in the database.
const QString kUnsaved = u"<自动>"_s;

// The items grid; its hidden last column shows the item's ID, which each row
// also carries as its key.
enum class ItemCol { Number, Code, Name, ObjectType, Default, Precision, Shared, Department, Formula, Id, Count };
// Turns a column name into the grid's index. The order of the names is the order of the cells
// built in showItemRow and of the headings in the constructor, so the three must change together.
constexpr int col(ItemCol c) { return int(c); }
// The raw data grid; likewise with the definition's ID, once it is saved.
enum class RawCol {
    // The order carries meaning. Select, Group and Where are 3, 4 and 5, the numbers
    // SettingsService::statementProblem takes, and rawCellClicked picks its captions by the
    // distance from Select and its editors by ranges of columns.
    Number, Code, Name, Select, Group, Where, ObjectCode, ObjectName, Data, Default, Format, Id, Count
};
constexpr int col(RawCol c) { return int(c); }

// A click in the formula box selects the token around the caret.
class FormulaBoxClick : public QObject {
public:
    // The parent owns the filter, so it lives as long as the edit whose viewport it watches.
    FormulaBoxClick(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool result = QObject::eventFilter(watched, event);
        // The caret was already placed by the press, so at the release the callback can read it
        // from the text cursor.
        if (event->type() == QEvent::MouseButtonRelease)
            onClick_();
        // Passing on the base class's result, which is false, lets the edit still handle the click
        // itself.
        return result;
    }

private:
    std::function<void()> onClick_;
};

} // namespace

// Builds the widgets, wires them and loads the lists last, when the handlers are in place. Widgets
// belong to their Qt parents. The department tree, the drop-down lists, the cell editors, Picture5
// and Picture6 are in no layout: they float over their parent and are positioned by the code that
// opens them.
frm客观数据设置::frm客观数据设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, {platform::ErrorForm::Description, platform::programTitle()}),
      service_(session)
{
    setObjectName(u"frm客观数据设置"_s);
    setWindowTitle(u"客观数据设置"_s);
    // Restored, the item grid has the room for its nine columns.
    resize(940, 580);

    auto* outer = new QVBoxLayout(this);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    outer->addWidget(MSFlexGrid1, 1);

    // The item panel takes the place of the item grid and the button bar while it is open.
    Picture2 = platform::namedControl<QFrame>(this, u"Picture2"_s);
    Picture2->setFrameShape(QFrame::Box);
    outer->addWidget(Picture2, 1);
    auto* panel = new QVBoxLayout(Picture2);
    panel->addWidget(new QLabel(u"客观数据设置"_s, Picture2));
    auto* fields = new QGridLayout;
    const QStringList labels{u"客观数据编号"_s, u"客观数据名称"_s, u"默认数据"_s, u"计算公式"_s, u"数据采集部门"_s, u"数据精度"_s};
    // Index 3 is left out because the formula needs several lines and has its own box, Text1_3.
    // The other indexes match the positions in labels.
    for (int i : {0, 1, 2, 5, 4}) {
        Text1[i] = platform::named(new QLineEdit(Picture2), u"Text1(%1)"_s.arg(i));
    }
    platform::limitToColumns(u"KG客观数据设置"_s, {{Text1[0], u"K编号"_s}, {Text1[1], u"K名称"_s}, {Text1[2], u"默认值"_s},
                                                {Text1[4], u"采集部门"_s}, {Text1[5], u"数据格式"_s}});
    Text1_3 = platform::named(new QPlainTextEdit(Picture2), u"Text1(3)"_s);
    // The formula is changed through the editor in Picture6 and the department through the tree,
    // so both boxes only display what those hand over.
    Text1_3->setReadOnly(true);
    Text1_3->setMaximumHeight(70);
    Text1[4]->setReadOnly(true);
    Combo1 = platform::namedControl<QComboBox>(Picture2, u"Combo1"_s);
    Combo1->addItems({u"部门"_s, u"岗位"_s, u"员工"_s, u"供方"_s, u"合同"_s});
    Check1 = platform::namedControl<QCheckBox>(Picture2, u"Check1"_s);
    Check1->setText(u"共用数据"_s);
    Command6 = platform::namedButton(Picture2, u"Command6"_s, u"编辑"_s);
    Command14 = platform::namedButton(Picture2, u"Command14"_s, u"…"_s);
    Command7 = platform::namedButton(Picture2, u"Command7"_s, u"保存"_s);
    Command8 = platform::namedButton(Picture2, u"Command8"_s, u"关闭"_s);
    fields->addWidget(new QLabel(labels[0], Picture2), 0, 0);
    fields->addWidget(Text1[0], 0, 1);
    fields->addWidget(new QLabel(labels[1], Picture2), 0, 2);
    fields->addWidget(Text1[1], 0, 3);
    fields->addWidget(new QLabel(u"对象类别"_s, Picture2), 1, 0);
    fields->addWidget(Combo1, 1, 1);
    fields->addWidget(new QLabel(labels[2], Picture2), 1, 2);
    fields->addWidget(Text1[2], 1, 3);
    fields->addWidget(new QLabel(labels[5], Picture2), 2, 0);
    fields->addWidget(Text1[5], 2, 1);
    fields->addWidget(Check1, 2, 2);
    fields->addWidget(new QLabel(labels[3], Picture2), 3, 0);
    fields->addWidget(Text1_3, 3, 1, 1, 3);
    fields->addWidget(Command6, 3, 4);
    fields->addWidget(new QLabel(labels[4], Picture2), 4, 0);
    fields->addWidget(Text1[4], 4, 1, 1, 3);
    fields->addWidget(Command14, 4, 4);
    fields->addWidget(Command7, 0, 4);
    fields->addWidget(Command8, 1, 4);
    auto* notes = new QLabel(
        u"【说明】\n"
        "1、默认数据是指如果未获得相关数据，考评时考评项目得分值。可以设置为0或任意一个值，但不能超出项目的满分值，如果超出满分值，考评时只取设置的满分值。\n"
        "2、计算公式只有在设置了原始数据后才能编辑。\n"
        "3、原始数据设置中的默认值与考评读取的客观数据无关，只与原始数据按计算公式计算客观数据有关。出现需要采用默认值得原因可能是数据库中没有相应数据，计算时必须有数据才能进行。尤其注意除数不能为0"_s,
        Picture2);
    notes->setWordWrap(true);
    fields->addWidget(notes, 0, 5, 5, 1);
    fields->setColumnStretch(5, 1);
    panel->addLayout(fields);

    TreeView1 = new common::DepartmentTree(session, Picture2);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setShowsPosts(false);
    TreeView1->setHeaderHidden(true);
    TreeView1->resize(320, 300);
    TreeView1->hide();

    // The raw-data panel.
    Picture4 = platform::namedControl<QFrame>(Picture2, u"Picture4"_s);
    Picture4->setFrameShape(QFrame::Box);
    panel->addWidget(Picture4, 1);
    auto* raw = new QVBoxLayout(Picture4);
    raw->addWidget(new QLabel(u"客观原始数据设置"_s, Picture4));
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(Picture4, u"MSFlexGrid2"_s);
    raw->addWidget(MSFlexGrid2, 1);
    auto* rawBar = new QHBoxLayout;
    rawBar->addStretch(1);
    Command9 = platform::namedButton(Picture4, u"Command9"_s, u"新增"_s);
    Command10 = platform::namedButton(Picture4, u"Command10"_s, u"保存"_s);
    Command11 = platform::namedButton(Picture4, u"Command11"_s, u"删除"_s);
    rawBar->addWidget(Command9);
    rawBar->addWidget(Command10);
    rawBar->addWidget(Command11);
    rawBar->addStretch(1);
    raw->addLayout(rawBar);

    // Child of the grid's viewport, not of the grid, so that the cell rectangles placeOverCell
    // gets from visualRect can be used as its geometry without conversion. The same holds for
    // Command15.
    Text3 = platform::named(new QLineEdit(MSFlexGrid2->viewport()), u"Text3"_s);
    Text3->setFrame(false);
    Text3->hide();
    Command15 = platform::namedButton(MSFlexGrid2->viewport(), u"Command15"_s, u"▼"_s);
    Command15->setFixedSize(22, 22);
    Command15->hide();
    // List1 offers the fields of the row's select statement and is refilled for each cell opened;
    // List2 holds the fixed formats. Both are children of Picture4 rather than the viewport, so
    // they may reach beyond the grid's edge; dropDown converts the coordinates.
    List1 = platform::namedControl<QListWidget>(Picture4, u"List1"_s);
    List2 = platform::namedControl<QListWidget>(Picture4, u"List2"_s);
    List2->addItems({u"YYYY-MM-DD HH:MM:SS"_s, u"YYYY-MM-DD"_s, u"YYYY-MM"_s, u"M"_s, u"D"_s, u"MM"_s, u"DD"_s,
                     u"YYYY"_s, u"YYYYMM"_s, u"YYYYMMDD"_s, u"HH:MM:SS"_s, u"HH:MM"_s, u"HH"_s, u"HHMM"_s, u"HHMMSS"_s});
    for (QListWidget* list : {List1, List2}) {
        list->resize(220, 160);
        list->hide();
    }

    Picture5 = platform::namedControl<QFrame>(Picture4, u"Picture5"_s);
    Picture5->setFrameShape(QFrame::Box);
    // The frame lies over the grid, which would show through without a filled background.
    Picture5->setAutoFillBackground(true);
    auto* statement = new QVBoxLayout(Picture5);
    Label1_12 = platform::named(new QLabel(Picture5), u"Label1(12)"_s);
    statement->addWidget(Label1_12);
    Text2 = platform::named(new QPlainTextEdit(Picture5), u"Text2"_s);
    statement->addWidget(Text2, 1);
    auto* statementBar = new QHBoxLayout;
    statementBar->addStretch(1);
    Command12 = platform::namedButton(Picture5, u"Command12"_s, u"确定"_s);
    Command13 = platform::namedButton(Picture5, u"Command13"_s, u"取消"_s);
    statementBar->addWidget(Command12);
    statementBar->addWidget(Command13);
    statement->addLayout(statementBar);
    Picture5->resize(520, 240);
    Picture5->hide();

    // The formula editor.
    Picture6 = platform::namedControl<QFrame>(Picture2, u"Picture6"_s);
    Picture6->setFrameShape(QFrame::Box);
    Picture6->setAutoFillBackground(true);
    auto* formula = new QGridLayout(Picture6);
    formula->addWidget(new QLabel(u"公式编辑"_s, Picture6), 0, 0);
    formula->addWidget(new QLabel(u"客观原始数据列表"_s, Picture6), 0, 1);
    Text4 = platform::named(new QPlainTextEdit(Picture6), u"Text4"_s);
    formula->addWidget(Text4, 1, 0);
    List3 = platform::namedControl<QListWidget>(Picture6, u"List3"_s);
    formula->addWidget(List3, 1, 1);
    auto* formulaBar = new QHBoxLayout;
    formulaBar->addStretch(1);
    Command16 = platform::namedButton(Picture6, u"Command16"_s, u"确定"_s);
    Command17 = platform::namedButton(Picture6, u"Command17"_s, u"取消"_s);
    formulaBar->addWidget(Command16);
    formulaBar->addWidget(Command17);
    formula->addLayout(formulaBar, 2, 0, 1, 2);
    Picture6->resize(620, 280);
    Picture6->hide();
    Picture2->hide();

    auto* bar = new QHBoxLayout;
    Command1 = platform::namedButton(this, u"Command1"_s, u"新增"_s);
    Command2 = platform::namedButton(this, u"Command2"_s, u"修改"_s);
    Command4 = platform::namedButton(this, u"Command4"_s, u"终止"_s);
    Command5 = platform::namedButton(this, u"Command5"_s, u"删除"_s);
    Command3 = platform::namedButton(this, u"Command3"_s, u"退出"_s);
    for (QPushButton* b : {Command1, Command2, Command4, Command5})
        bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(Command3);
    auto* barHost = new QWidget(this);
    // The bar is looked up again under this name with findChild when the item panel opens or
    // closes, and the result is used without a null check, so a new name must be changed there as
    // well.
    barHost->setObjectName(u"buttonBar"_s);
    barHost->setLayout(bar);
    outer->addWidget(barHost);
    // These act on a chosen item, so they wait for itemGridClicked to enable them.
    for (QPushButton* b : {Command2, Command4, Command5})
        b->setEnabled(false);

    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(col(ItemCol::Count));
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    const QStringList itemHeads{u"序"_s, u"客观数据编号"_s, u"客观数据名称"_s, u"对象类别"_s, u"默认数据"_s,
                                u"数据精度"_s, u"共用数据"_s, u"负责采集部门"_s, u"运算公式"_s, QString()};
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setCols(col(RawCol::Count));
    MSFlexGrid2->setFixedRows(1);
    MSFlexGrid2->setFixedCols(0);
    const QStringList rawHeads{u"序"_s, u"编号"_s, u"名称"_s, u"Select语句"_s, u"Group语句"_s, u"Where语句"_s,
                               u"对象编号字段"_s, u"对象名称字段"_s, u"数据字段"_s, u"默认值"_s, u"参数数据格式"_s, QString()};
    // Each heading list must have one entry per column: its last, empty entry belongs to the id
    // column, which is hidden by setting the width of column heads.size() - 1 to 0. For the items
    // that is column 9 of 10.
    for (auto [grid, heads] : {std::pair{MSFlexGrid1, itemHeads}, std::pair{MSFlexGrid2, rawHeads}}) {
        for (int c = 0; c < heads.size(); ++c) {
            grid->setTextMatrix(0, c, heads[c]);
            grid->setFixedAlignment(c, platform::gridAlign::centreCentre);
        }
        grid->setColWidth(heads.size() - 1, 0);
    }
    MSFlexGrid1->setColWidth(col(ItemCol::Formula), 3500);
    // The row number needs no more than a few digits.
    MSFlexGrid1->setColWidth(col(ItemCol::Number), 500);
    // The number, the category, the default, the precision and the shared
    // mark are as wide as their headings, wider where a listed text needs
    // it; the names, the collecting department and the formulas share what
    // those leave of the grid's width, so the nine columns stand in view; a
    // name or formula cut shows whole in its tip.
    for (const ItemCol c : {ItemCol::Code, ItemCol::ObjectType, ItemCol::Default, ItemCol::Precision, ItemCol::Shared})
        MSFlexGrid1->setCaptionColWidth(col(c), itemHeads[col(c)], 180);
    MSFlexGrid1->setGivingWay(col(ItemCol::Name), 1200);
    MSFlexGrid1->setGivingWay(col(ItemCol::Department), 1200);
    MSFlexGrid1->setGivingWay(col(ItemCol::Formula), 1500);

    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { itemGridClicked(row); });
    connect(Command1, &QPushButton::clicked, this, [this] { startItem(); });
    connect(Command2, &QPushButton::clicked, this, [this] { openItem(); });
    connect(Command3, &QPushButton::clicked, this, [this] { close(); });
    // Ending and deleting items have no action: an item leaves the list only by its end date.
    connect(Command7, &QPushButton::clicked, this, [this] { saveItem(); });
    // Leaves the item panel and undoes what startItem and openItem hid. The grid needs no reload,
    // since a successful save has already put the item's row in order.
    connect(Command8, &QPushButton::clicked, this, [this] {
        Picture2->hide();
        MSFlexGrid1->show();
        findChild<QWidget*>(u"buttonBar"_s)->show();
    });
    connect(Command14, &QPushButton::clicked, this, [this] {
        // Under the button, as high as the panel leaves room for below it
        // (above it when there is more room there), never past the panel.
        const QRect button = Command14->geometry();
        const int below = Picture2->height() - button.bottom() - 1, above = button.top();
        const int width = std::min(320, Picture2->width()), height = std::min(300, std::max(below, above));
        // With a panel 500 high and a 22-pixel button at top 400, bottom() is 421, so 78 pixels
        // remain below and 400 above. The height becomes 300, which does not fit below, and the
        // tree opens at 400 - 300 = 100. The clamp keeps it within the panel's left and right
        // edges.
        TreeView1->setGeometry(std::clamp(button.right() - width, 0, Picture2->width() - width),
                               below >= height ? button.bottom() + 1 : button.top() - height, width, height);
        TreeView1->show();
        TreeView1->raise();
        TreeView1->setFocus();
    });
    platform::onPicked(TreeView1, this, [this](const QModelIndex& index) {
        QTreeWidgetItem* node = TreeView1->itemFromIndex(index);
        // Nodes that are not departments are ignored and the tree stays open for another choice.
        if (!node || !common::DepartmentTree::isDepartment(node))
            return;
        // The department is kept as one text, the code, a blank and the name, and goes to the item
        // in that form.
        Text1[4]->setText(node->data(0, common::DepartmentTree::CodeRole).toString() + u' '
                          + node->data(0, common::DepartmentTree::NameRole).toString());
        TreeView1->hide();
    });

    // The cell editors belong to the cell they were opened over: choosing
    // another row puts them away; a click on a cell, or Enter, opens its own.
    connect(MSFlexGrid2, &platform::FlexGrid::rowChosen, this, [this](int row) {
        rawRow_ = row;
        hideRawEditors();
    });
    connect(MSFlexGrid2, &platform::FlexGrid::cellActivated, this,
            [this](int row, int col) { rawCellClicked(row, col); });
    // The editors are placed once, at the position the cell has when opened. They do not move with
    // scrolled content and would end up over a different cell, so scrolling puts them away.
    connect(MSFlexGrid2->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideRawEditors(); });
    connect(MSFlexGrid2->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideRawEditors(); });
    // The box's text, not the edit's: a paste past the column's length is cut within the edit.
    connect(Text3, &QLineEdit::textEdited, this, [this] { writeEditedCell(Text3->text()); });
    // Enter in the cell editor moves on to the next cell.
    platform::onEnterKey(Text3, [this] {
        // Format is the last visible column; the one after it is the hidden id, which must not be
        // opened.
        if (editCol_ >= col(RawCol::Format)) {
            Text3->hide();
            return;
        }
        // Text3 serves the Name and Default columns, so Enter leads from Name (2) to the select
        // statement (3) and from Default (9) to the format (10). The grid's current cell is moved
        // along with the editor.
        MSFlexGrid2->setRow(editRow_);
        MSFlexGrid2->setCol(editCol_ + 1);
        rawCellClicked(editRow_, editCol_ + 1);
    });
    connect(Command12, &QPushButton::clicked, this, [this] {
        // A refused statement leaves the editor open with its text. For the select column a
        // passing check also refills List1, so the field columns offer the new names.
        if (!数据合法(editCol_))
            return;
        // Only the grid cell changes here; the database gets the statement when saveRawRows runs.
        writeEditedCell(platform::storedText(Text2));
        Picture5->hide();
    });
    connect(Command13, &QPushButton::clicked, this, [this] { Picture5->hide(); });
    // As with the formula, Esc asks before an edited statement goes.
    platform::asksBeforeEscape(Picture5, [this] {
        // True lets the editor close. The tests run from left to right, so the question comes up
        // only when there is a valid cell and its text differs from what was typed.
        return editRow_ < 1 || editRow_ >= MSFlexGrid2->rows()
            || platform::sameAsStored(Text2, MSFlexGrid2->textMatrix(editRow_, editCol_))
            || s_.messages().mayDropTypedWork(this, u"语句已修改，是否放弃修改？"_s);
    });
    connect(Command15, &QPushButton::clicked, this, [this] { dropDown(); });
    for (QListWidget* list : {List1, List2}) {
        // The pick goes to the cell recorded in editRow_ and editCol_, so both lists can share one
        // handler.
        platform::onPicked(list, this, [this, list](const QModelIndex& entry) {
            writeEditedCell(entry.data().toString());
            list->hide();
        });
    }
    connect(Command9, &QPushButton::clicked, this, [this] { newRawRow(); });
    connect(Command10, &QPushButton::clicked, this, [this] { saveRawRows(); });
    connect(Command11, &QPushButton::clicked, this, [this] { deleteRawRow(); });

    connect(Command6, &QPushButton::clicked, this, [this] { openFormulaEditor(); });
    platform::onPicked(List3, this, [this](const QModelIndex& entry) {
        const QString text = entry.data().toString();
        // List entries are a code, a blank and a name, and the formula refers to the code alone:
        // picking \"12 abc\" inserts [12]. Cutting at the first blank means blanks inside the name
        // do no harm. A token that is selected in the box is replaced by the insertion.
        const int blank = text.indexOf(u' ');
        Text4->insertPlainText(u'[' + (blank < 0 ? text : text.left(blank)) + u']');
        Text4->setFocus();
    });
    // Mouse events of a QPlainTextEdit arrive at its viewport, so a filter on the edit itself
    // would not see the release.
    Text4->viewport()->installEventFilter(new FormulaBoxClick(Text4, [this] { selectTokenAtCaret(); }));
    connect(Command16, &QPushButton::clicked, this, [this] {
        // Hands the formula back to the item panel only; it reaches the database with saveItem.
        Text1_3->setPlainText(platform::storedText(Text4));
        Picture6->hide();
    });
    connect(Command17, &QPushButton::clicked, this, [this] { Picture6->hide(); });
    // 取消 is the user's own choice to leave the formula; Esc, one key away
    // from what he types, asks first when the formula he edited would go.
    platform::asksBeforeEscape(Picture6, [this] {
        return platform::storedText(Text4) == platform::storedText(Text1_3)
            || s_.messages().mayDropTypedWork(this, u"公式已修改，是否放弃修改？"_s);
    });

    SettingsBusyCursor busy;
    errors_.run([&] {
        // Both loads share one error scope: if the tree cannot be read, the items are not loaded
        // either.
        TreeView1->refresh();
        客观数据列表();
    });
}

void frm客观数据设置::activated()
{
    maximiseWindow();
}

// Fills one row from an item, for the first listing as well as after an add or a change. The cells
// must follow the order of ItemCol. A shared item shows a mark and any other an empty cell, and
// openItem reads the check box back from whether that cell is empty.
void frm客观数据设置::showItemRow(int row, const ObjectiveItem& item)
{
    const QStringList cells{QString::number(row), item.K编号, item.K名称, item.对象类别, item.默认值, item.数据格式,
                            item.共用数据 ? u"是"_s : QString(), item.采集部门, item.运算公式, QString::number(item.id)};
    for (int c = 0; c < cells.size(); ++c)
        MSFlexGrid1->setTextMatrix(row, c, cells[c]);
    for (const ItemCol c : {ItemCol::Code, ItemCol::ObjectType, ItemCol::Default, ItemCol::Precision, ItemCol::Shared})
        MSFlexGrid1->widenColumnTo(row, col(c));
    // The id as key is what itemGridClicked remembers and itemRow searches for, so the item must
    // have its id before it is shown.
    MSFlexGrid1->setRowKey(row, item.id);
}

// Reloads the grid and, beside it, listedItems_, the state that updateItem compares with. The
// service is asked first, so a failed read leaves the old rows and their map untouched together.
void frm客观数据设置::客观数据列表()
{
    const QList<ObjectiveItem> items = service_.items();
    listedItems_.clear();
    for (const ObjectiveItem& item : items)
        listedItems_.insert(item.K编号, item);
    MSFlexGrid1->setRedraw(false);
    // Drops every row but the heading, so the items start at row 1.
    MSFlexGrid1->setRows(1);
    for (const ObjectiveItem& item : items) {
        MSFlexGrid1->setRows(MSFlexGrid1->rows() + 1);
        showItemRow(MSFlexGrid1->rows() - 1, item);
    }
    MSFlexGrid1->setRedraw(true);
}

void frm客观数据设置::itemGridClicked(int row)
{
    Picture2->hide();
    // A row without a key gives id 0, which itemRow answers with -1, so openItem then does
    // nothing.
    shownItem_ = MSFlexGrid1->rowKey(row).toLongLong();
    const bool any = MSFlexGrid1->rows() > 1 && row >= 1;
    Command2->setEnabled(any);
    Command4->setEnabled(any);
    Command5->setEnabled(any);
}

// Puts away whatever is open over the raw-data grid, without writing. Nothing typed in Text3 is
// lost, because each edit went to the cell at once; a statement in Picture5 that was not confirmed
// does not reach its cell. editRow_ and editCol_ keep their values.
void frm客观数据设置::hideRawEditors()
{
    Text3->hide();
    List1->hide();
    List2->hide();
    Picture5->hide();
    Command15->hide();
}

// The item panel in place of the grid and its buttons, the keys in its
// first box the user types (the number is never typed).
void frm客观数据设置::showItemPanel()
{
    Picture2->show();
    Picture2->raise();
    Text1[1]->setFocus(Qt::OtherFocusReason);
}

// Opens the panel for a new item. The mode decides what saveItem does, and the text in the number
// box merely holds the place until the service has assigned the number.
void frm客观数据设置::startItem()
{
    mode_ = u"ADD"_s;
    hideRawEditors();
    TreeView1->hide();
    List1->clear();
    Text1[0]->setText(u"<保存时自动生成>"_s);
    Text1[0]->setReadOnly(true);
    for (int i : {1, 2, 4})
        Text1[i]->clear();
    Text1_3->clear();
    Text1[5]->setText(u"0.00"_s);
    // No category is preselected; left so, panelItem passes an empty one.
    Combo1->setCurrentIndex(-1);
    Command11->setEnabled(false);
    MSFlexGrid2->setRows(1);
    // Row 0 is the heading and here means no row: writeEditedCell and deleteRawRow do nothing for
    // it.
    rawRow_ = editRow_ = 0;
    MSFlexGrid1->hide();
    findChild<QWidget*>(u"buttonBar"_s)->hide();
    showItemPanel();
}

// The grid row of an item, -1 when the grid does not hold it.
int frm客观数据设置::itemRow(qint64 id) const
{
    // The search starts below the heading, and the test on id keeps 0, the value of a missing key,
    // from matching a row without one.
    for (int r = 1; id != 0 && r < MSFlexGrid1->rows(); ++r) {
        if (MSFlexGrid1->rowKey(r).toLongLong() == id)
            return r;
    }
    return -1;
}

// Opens the panel for the item last chosen in the grid, found by id rather than by row number. The
// item's values come from the grid's cells, its definitions from the database.
void frm客观数据设置::openItem()
{
    const int r = itemRow(shownItem_);
    if (r < 0)
        return;
    Text1[0]->setText(MSFlexGrid1->textMatrix(r, col(ItemCol::Code)));
    // The number names the item being changed: it is never typed in.
    Text1[0]->setReadOnly(true);
    Text1[1]->setText(MSFlexGrid1->textMatrix(r, col(ItemCol::Name)));
    Text1[2]->setText(MSFlexGrid1->textMatrix(r, col(ItemCol::Default)));
    Text1[5]->setText(MSFlexGrid1->textMatrix(r, col(ItemCol::Precision)));
    Check1->setChecked(!MSFlexGrid1->textMatrix(r, col(ItemCol::Shared)).isEmpty());
    Text1_3->setPlainText(MSFlexGrid1->textMatrix(r, col(ItemCol::Formula)));
    Text1[4]->setText(MSFlexGrid1->textMatrix(r, col(ItemCol::Department)));
    // findText gives -1 for a category that is not in the list, which leaves the box without a
    // choice.
    Combo1->setCurrentIndex(Combo1->findText(MSFlexGrid1->textMatrix(r, col(ItemCol::ObjectType))));
    errors_.run([&] {
        // Reads the item's number from Text1[0], so it has to come after that box is filled.
        原始数据列表();
    });
    mode_ = u"Edit"_s;
    hideRawEditors();
    TreeView1->hide();
    List1->clear();
    MSFlexGrid1->hide();
    findChild<QWidget*>(u"buttonBar"_s)->hide();
    showItemPanel();
}

// Collects the panel's boxes into an item. The id is not set, as the panel does not hold it:
// addItem fills it in for a new item, and 修改客观数据 takes it from the grid row.
ObjectiveItem frm客观数据设置::panelItem() const
{
    ObjectiveItem item;
    item.K编号 = Text1[0]->text();
    item.K名称 = Text1[1]->text();
    item.对象类别 = Combo1->currentIndex() < 0 ? QString() : Combo1->currentText();
    item.默认值 = Text1[2]->text();
    item.运算公式 = platform::storedText(Text1_3);
    item.采集部门 = Text1[4]->text();
    item.数据格式 = Text1[5]->text();
    item.共用数据 = Check1->isChecked();
    return item;
}

void frm客观数据设置::saveItem()
{
    SettingsBusyCursor busy;
    errors_.run([&] {
        if (mode_ == u"ADD"_s) {
            新增客观数据();
            // Reached only when the add went through, since an exception skips it. A refused add
            // therefore stays an add, while a second save after a successful one changes the item
            // instead of adding it twice.
            mode_ = u"Edit"_s;
        } else {
            修改客观数据();
        }
    });
}

void frm客观数据设置::新增客观数据()
{
    ObjectiveItem item = panelItem();
    // Fills in the number and the id, on which all the following steps depend.
    service_.addItem(item);
    relistItem(item.K编号);
    // From here on the raw-data methods find the item's real number in this box.
    Text1[0]->setText(item.K编号);
    MSFlexGrid1->setRows(MSFlexGrid1->rows() + 1);
    const int row = MSFlexGrid1->rows() - 1;
    showItemRow(row, item);
    MSFlexGrid1->setRow(row);
    shownItem_ = item.id;
}

// Writes the panel over the item, passing the state it was read in so the service can detect a
// change from elsewhere.
void frm客观数据设置::修改客观数据()
{
    ObjectiveItem item = panelItem();
    service_.updateItem(item, listedItems_.value(item.K编号));
    // Without this the map would still hold the state before the write, and the next save from
    // this window would be refused as if another station had changed the item.
    relistItem(item.K编号);
    const int row = itemRow(shownItem_);
    // The row is repainted only if it still shows the item that was saved, so a different item's
    // row is not overwritten.
    if (row >= 1 && MSFlexGrid1->textMatrix(row, col(ItemCol::Code)) == item.K编号) {
        // showItemRow writes the id as the row's key; without this line the row would lose the one
        // it has.
        item.id = MSFlexGrid1->rowKey(row).toLongLong();
        showItemRow(row, item);
    }
}

// Takes only the named item from the fresh list. The other entries must stay as the grid shows
// them: refreshing them as well would hide changes made by other stations from their next update.
// If the item is no longer listed, its old entry remains.
void frm客观数据设置::relistItem(const QString& number)
{
    for (const ObjectiveItem& item : service_.items())
        if (item.K编号 == number)
            listedItems_.insert(number, item);
}

// The same for one definition of the item in the panel, keyed by its id. The other rows keep the
// state in which they were read.
void frm客观数据设置::relistDefinition(qint64 id)
{
    for (const RawDefinition& d : service_.definitions(Text1[0]->text()))
        if (d.id == id)
            listedDefinitions_.insert(id, d);
}

// Loads the definitions of the item whose number is in the panel into the grid and into
// listedDefinitions_, which updates and deletes use as the state last read.
void frm客观数据设置::原始数据列表()
{
    const QList<RawDefinition> definitions = service_.definitions(Text1[0]->text());
    listedDefinitions_.clear();
    for (const RawDefinition& d : definitions)
        listedDefinitions_.insert(d.id, d);
    MSFlexGrid2->setRedraw(false);
    MSFlexGrid2->setRows(1);
    for (const RawDefinition& d : definitions) {
        MSFlexGrid2->setRows(MSFlexGrid2->rows() + 1);
        const int row = MSFlexGrid2->rows() - 1;
        MSFlexGrid2->setRow(row);
        const QStringList cells{QString::number(row), d.Y编号, d.Y名称, d.Select语句, d.Group语句, d.Where语句,
                                d.对象编号字段, d.对象名称字段, d.数据字段, d.默认值, d.参数数据格式,
                                QString::number(d.id)};
        for (int c = 0; c < cells.size(); ++c)
            MSFlexGrid2->setTextMatrix(row, c, cells[c]);
        MSFlexGrid2->setRowKey(row, d.id);
    }
    // The last row becomes the current one, the row deleteRawRow would take. Three definitions
    // give 4 rows and rawRow_ 3; none gives 0, meaning no row.
    rawRow_ = MSFlexGrid2->rows() - 1;
    MSFlexGrid2->setRedraw(true);
}

// Builds a definition from the cells of a grid row. An unsaved row has no key and gets id 0, and
// its Code cell holds kUnsaved, which addDefinition replaces with the real number. The link to the
// item comes from the panel, as the grid has no column for it.
RawDefinition frm客观数据设置::rowDefinition(int row) const
{
    RawDefinition d;
    d.id = MSFlexGrid2->rowKey(row).toLongLong();
    d.Y编号 = MSFlexGrid2->textMatrix(row, col(RawCol::Code));
    d.Y名称 = MSFlexGrid2->textMatrix(row, col(RawCol::Name));
    d.Select语句 = MSFlexGrid2->textMatrix(row, col(RawCol::Select));
    d.Group语句 = MSFlexGrid2->textMatrix(row, col(RawCol::Group));
    d.Where语句 = MSFlexGrid2->textMatrix(row, col(RawCol::Where));
    d.对象编号字段 = MSFlexGrid2->textMatrix(row, col(RawCol::ObjectCode));
    d.对象名称字段 = MSFlexGrid2->textMatrix(row, col(RawCol::ObjectName));
    d.数据字段 = MSFlexGrid2->textMatrix(row, col(RawCol::Data));
    d.默认值 = MSFlexGrid2->textMatrix(row, col(RawCol::Default));
    d.参数数据格式 = MSFlexGrid2->textMatrix(row, col(RawCol::Format));
    d.K编号 = Text1[0]->text();
    return d;
}

// Adds the definition in a row and returns its id, or 0 when that failed. The error is dealt with
// here for this row alone, so saveRawRows can go on with the next. A row that gets 0 receives no
// key and counts as new again at the next save.
qint64 frm客观数据设置::新增原始数据(int row)
{
    return errors_.as(platform::ErrorLook(platform::ErrorForm::Piped, platform::programTitle()).followedBy(u"新增原始数据失败"_s))
        .value([&] {
            RawDefinition d = rowDefinition(row);
            service_.addDefinition(d);
            relistDefinition(d.id);
            MSFlexGrid2->setTextMatrix(row, col(RawCol::Number), QString::number(row));
            MSFlexGrid2->setTextMatrix(row, col(RawCol::Code), d.Y编号);
            return d.id;
        })
        .value_or(0);
}

// Unlike an add, a failure here is not caught: it passes to saveRawRows and ends the run, so the
// rows after this one are not saved.
void frm客观数据设置::保存原始数据(int row)
{
    const RawDefinition d = rowDefinition(row);
    // The new state is read back after the update, so that a second save compares with what this
    // one wrote.
    service_.updateDefinition(d, listedDefinitions_.value(d.id));
    relistDefinition(d.id);
}

void frm客观数据设置::字段列表(const QString& statement)
{
    List1->clear();
    List1->addItems(SettingsService::fieldList(statement));
}

// Tests the text in the statement editor, not the cell, and shows the message when it fails. The
// column is passed as its number because the check differs for the three kinds of statement.
bool frm客观数据设置::数据合法(int column)
{
    const QString problem = SettingsService::statementProblem(column, platform::storedText(Text2));
    if (!problem.isEmpty()) {
        s_.messages().plain(this, problem);
        return false;
    }
    if (column == col(RawCol::Select))
        字段列表(platform::storedText(Text2));
    return true;
}

// Lays a cell editor over a cell, filling it or, with rightEdge, keeping the widget's size at the
// right border. For a cell from x 100 with width 80, right() is 179, so a button 22 wide goes to
// 179 + 1 - 22 = 158 and ends flush with the cell.
void frm客观数据设置::placeOverCell(QWidget* w, int row, int col, bool rightEdge)
{
    const QRect cell = MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(row, col));
    if (rightEdge)
        w->move(cell.right() + 1 - w->width(), cell.top());
    else
        w->setGeometry(cell);
}

// Writes what the cell editors hold into the cell they were opened over.
void frm客观数据设置::writeEditedCell(const QString& text)
{
    // Ignores the text when no cell is recorded, or when its row has gone since the editor was
    // opened.
    if (editRow_ >= 1 && editRow_ < MSFlexGrid2->rows())
        MSFlexGrid2->setTextMatrix(editRow_, editCol_, text);
}

// Records the cell and opens the editor its column calls for: a line edit for the name and
// default, the large editor for the three statements, and a drop-down button for the field columns
// and the format. Default lies between the field columns and Format, so it must be tested before
// that range. Number, Code and Id get no editor.
void frm客观数据设置::rawCellClicked(int row, int column)
{
    hideRawEditors();
    if (row < 1 || row >= MSFlexGrid2->rows())
        return;
    rawRow_ = editRow_ = row;
    editCol_ = column;
    // List1 has to match this row's statement before the search for the current value further
    // down.
    字段列表(MSFlexGrid2->textMatrix(row, col(RawCol::Select)));
    if (column == col(RawCol::Name) || column == col(RawCol::Default)) {
        placeOverCell(Text3, row, column, false);
        // Set anew at each opening, because the same box serves two database columns that may
        // differ in length.
        platform::limitToColumn(Text3, u"KG原始数据设置"_s,
                                column == col(RawCol::Name) ? u"Y名称"_s : u"默认值"_s);
        // setText does not emit textEdited, so filling the box does not write back to the cell.
        Text3->setText(MSFlexGrid2->textMatrix(row, column));
        Text3->show();
        Text3->raise();
        Text3->selectAll();
        Text3->setFocus();
    } else if (column >= col(RawCol::Select) && column <= col(RawCol::Where)) {
        static const QStringList captions{u"Select语句"_s, u"Group语句"_s, u"Where语句"_s};
        // For column 4 the index is 4 - 3 = 1, Group语句. The text is both the caption and the name
        // of the database column that limits the length, so it cannot be reworded for display
        // alone.
        Label1_12->setText(captions[column - col(RawCol::Select)]);
        platform::limitToColumn(Text2, u"KG原始数据设置"_s, captions[column - col(RawCol::Select)]);
        Text2->setPlainText(MSFlexGrid2->textMatrix(row, column));
        // Its design size where the raw-data panel has room for it, else as
        // much as the panel holds, so that its 确定 and 取消 stay in sight.
        const QSize room = Picture4->size() - QSize(8, 8);
        Picture5->resize(qMin(520, room.width()), qMin(240, room.height()));
        // Centred across, and 20 down if the height allows. In a panel of 900 by 300 the frame
        // keeps 520 by 240 and goes to x 190, y 20; at a height of 250 only 250 - 4 - 240 = 6 is
        // left, so y becomes 6.
        Picture5->move(qMax(0, (Picture4->width() - Picture5->width()) / 2),
                       qBound(0, Picture4->height() - 4 - Picture5->height(), 20));
        Picture5->show();
        Picture5->raise();
        Text2->setFocus();
    } else if (column >= col(RawCol::ObjectCode) && column <= col(RawCol::Format)) {
        QListWidget* list = column == col(RawCol::Format) ? List2 : List1;
        const QList<QListWidgetItem*> match = list->findItems(MSFlexGrid2->textMatrix(row, column), Qt::MatchExactly);
        // Cleared first, because the list may still have the choice made for another cell; an
        // empty or unknown value then shows no current entry.
        list->setCurrentItem(nullptr);
        if (!MSFlexGrid2->textMatrix(row, column).isEmpty() && !match.isEmpty())
            list->setCurrentItem(match.first());
        placeOverCell(Command15, row, column, true);
        Command15->setEnabled(true);
        Command15->show();
        Command15->raise();
        Command15->setFocus();
    }
}

// Opens the list that belongs to the cell, or closes it if it is already open.
void frm客观数据设置::dropDown()
{
    QListWidget* list = editCol_ >= col(RawCol::Format) ? List2 : List1;
    // The button lives in the grid's viewport and the list in Picture4, so the button's lower
    // right corner is converted. With that corner at x 500 and a list 220 wide, the list starts at
    // 280 and lines up with the button's right edge.
    const QPoint below = Command15->mapTo(Picture4, QPoint(Command15->width(), Command15->height()));
    list->move(below.x() - list->width(), below.y());
    list->setVisible(!list->isVisible());
    list->raise();
    if (list->isVisible())
        list->setFocus();
}

void frm客观数据设置::newRawRow()
{
    const int rows = MSFlexGrid2->rows();
    // A new row is appended only when there are no data rows or the last one has its key.
    // Otherwise the unsaved last row is used again, with what was typed in it, so repeated clicks
    // do not pile up empty rows.
    if (rows < 2 || MSFlexGrid2->rowKey(rows - 1).isValid())
        MSFlexGrid2->setRows(rows + 1);
    const int row = MSFlexGrid2->rows() - 1;
    MSFlexGrid2->setRow(row);
    MSFlexGrid2->setTextMatrix(row, col(RawCol::Code), kUnsaved);
    MSFlexGrid2->setCol(col(RawCol::Name));
    rawCellClicked(row, col(RawCol::Name));
}

// Saves the grid row by row: rows with a key are updated, whether changed or not, and rows without
// one are added if they have a name. A row without a name is passed over and stays in the grid.
void frm客观数据设置::saveRawRows()
{
    SettingsBusyCursor busy;
    errors_.run([&] {
        for (int i = 1; i < MSFlexGrid2->rows(); ++i) {
            if (MSFlexGrid2->rowKey(i).isValid()) {
                保存原始数据(i);
            } else if (!MSFlexGrid2->textMatrix(i, col(RawCol::Name)).isEmpty()) {
                if (const qint64 id = 新增原始数据(i)) {
                    MSFlexGrid2->setTextMatrix(i, col(RawCol::Id), QString::number(id));
                    // The key turns the row into a saved one; without it the next run would add
                    // the definition again.
                    MSFlexGrid2->setRowKey(i, id);
                }
            }
        }
        // Reached when no update threw; adds that failed do not prevent it.
        Command11->setEnabled(true);
    });
}

// Deletes the current raw-data row. A row still carrying kUnsaved is dropped from the grid without
// a question; a saved one needs a confirmation and a successful delete in the database before its
// row goes.
void frm客观数据设置::deleteRawRow()
{
    const int row = rawRow_;
    if (row < 1 || row >= MSFlexGrid2->rows())
        return;
    const QString number = MSFlexGrid2->textMatrix(row, col(RawCol::Code));
    if (number != kUnsaved) {
        const platform::Answer answer = s_.messages().show(
            this, {u"确认要删除 "_s + number + u' ' + MSFlexGrid2->textMatrix(row, col(RawCol::Name))
                       + u" 原始数据设置？"_s,
                   platform::Icon::None, platform::Buttons::YesNo, {}});
        if (answer != platform::Answer::Yes)
            return;
        // On failure the row and its map entry stay, as the grid must keep showing what the
        // database still holds.
        if (!errors_.run([&] {
            const qint64 id = MSFlexGrid2->rowKey(row).toLongLong();
            service_.deleteDefinition(listedDefinitions_.value(id));
            listedDefinitions_.remove(id);
        }))
            return;
        // The formula is plain text that is not adjusted here, so it may still name the deleted
        // definition.
        s_.messages().plain(this, u"不要忘记修改运算公式"_s);
    }
    hideRawEditors();
    // The recorded cell is forgotten, since after the removal its row number would point at the
    // row that moved up.
    editRow_ = 0;
    // Fewer than three rows means the heading and the one row being deleted, so the grid goes back
    // to the heading alone.
    if (MSFlexGrid2->rows() < 3) {
        MSFlexGrid2->setRows(1);
        rawRow_ = 0;
        return;
    }
    MSFlexGrid2->removeItem(row);
    // The rows below moved up by one and are numbered again. Deleting row 2 of 4 turns the old 3
    // and 4 into 2 and 3. The number is display only and not part of rowDefinition, so nothing has
    // to be saved for it.
    for (int i = row; i < MSFlexGrid2->rows(); ++i)
        MSFlexGrid2->setTextMatrix(i, col(RawCol::Number), QString::number(i));
    // The row now in its place is the one shown, and the one a next delete takes.
    rawRow_ = qMin(row, MSFlexGrid2->rows() - 1);
    MSFlexGrid2->setRow(rawRow_);
}

// Opens the formula editor on a copy of the formula; Text1_3 changes only on 确定. The list is built
// from the grid as it stands, and each entry must keep the code before the first blank, where the
// pick handler cuts it.
void frm客观数据设置::openFormulaEditor()
{
    List3->clear();
    for (int i = 1; i < MSFlexGrid2->rows(); ++i)
        List3->addItem(MSFlexGrid2->textMatrix(i, col(RawCol::Code)) + u' '
                       + MSFlexGrid2->textMatrix(i, col(RawCol::Name)));
    Text4->setPlainText(platform::storedText(Text1_3));
    Picture6->move(qMax(0, (Picture2->width() - Picture6->width()) / 2), 60);
    Picture6->show();
    Picture6->raise();
}

// Selects the whole bracketed token when the caret is inside one, so that typing or a pick from
// List3 replaces it as a unit. In [1]+[23] with the caret at 6, the search to the left meets [ at
// 4, finds ] at 7 and selects 4 to 8.
void frm客观数据设置::selectTokenAtCaret()
{
    // The box's own text: its positions are the cursor's (a line break one).
    const QString text = Text4->toPlainText();
    QTextCursor cursor = Text4->textCursor();
    const int caret = cursor.position();
    for (int i = caret - 1; i >= 0; --i) {
        // A closing bracket met first means the caret stands outside a token, as at position 4 in
        // that example, and the caret is left alone.
        if (text[i] == u']')
            return;
        if (text[i] == u'[') {
            // An opening bracket without a closing one selects nothing.
            const int close = text.indexOf(u']', i);
            if (close >= 0) {
                cursor.setPosition(i);
                // The anchor stays at the opening bracket and the caret goes behind the closing
                // one, hence close + 1.
                cursor.setPosition(close + 1, QTextCursor::KeepAnchor);
                Text4->setTextCursor(cursor);
                return;
            }
        }
    }
}

} // namespace evaluation::objective
