/*
 * Browses and searches filed documents in a window with a left panel and a result list on the
 * right. The left panel shows either the type tree (Frame1) or the search form (Frame2). Tree
 * picks go through listNode and 文件柜列表刷新 to the service, searches through Command2_Click, and both
 * end in showRows. Rows and nodes carry their identity as a string key in an item data role, which
 * later turns a double-click back into a document ID. Each combo box has a parallel code list, so
 * a box and its list must be filled and cleared together.
 */
#include "documents/folders/frmXZ文件柜.h"

#include "documents/records/frmXZ已发文件箱.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/controls/ElidedText.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/focus/ItemChoice.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

namespace {
// Column 0 of tree nodes and list rows holds a key under this role. Tree keys are "K" for the
// root, "L$" plus a type code, or "$" plus a name code; a list key is "$" plus the document's
// UniqueID.
constexpr int cabinetKeyRole = Qt::UserRole + 1;
} // namespace

frmXZ文件柜::frmXZ文件柜(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(session.db())
{
    setObjectName(u"frmXZ文件柜"_s);
    setWindowTitle(u"文件柜"_s);
    buildWindow();
    // Restored, the list beside the tree panel has the room for a document's
    // number, sender, type and send date whole and a share of its subject.
    resize(980, 620);
    // Form_Load fills the widgets that buildWindow creates, so it has to come after it.
    Form_Load();
}

void frmXZ文件柜::buildWindow()
{
    auto* row = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    // The left side keeps this width while the right layout gets the stretch, so widening the
    // window gives all the extra room to the list.
    left->setFixedWidth(300);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(left);

    Frame1 = platform::named(new QGroupBox(left), u"Frame1"_s);
    auto* f1 = new QVBoxLayout(Frame1);
    auto* dates = new QHBoxLayout;
    DTPicker1 = platform::named(new QDateEdit(Frame1), u"DTPicker1"_s);
    DTPicker1->setDisplayFormat(u"yyyy-MM-dd"_s);
    DTPicker1->setCalendarPopup(true);
    dates->addWidget(DTPicker1);
    chkYear = platform::named(new QCheckBox(u"年"_s, Frame1), u"chkYear"_s);
    chkMonth = platform::named(new QCheckBox(u"月"_s, Frame1), u"chkMonth"_s);
    chkDay = platform::named(new QCheckBox(u"日"_s, Frame1), u"chkDay"_s);
    chkWeek = platform::named(new QCheckBox(u"周"_s, Frame1), u"chkWeek"_s);
    // Every listing without a day takes the month of the date: these two
    // stay ticked and locked.
    for (QCheckBox* fixedBox : {chkYear, chkMonth}) {
        fixedBox->setChecked(true);
        fixedBox->setEnabled(false);
    }
    for (QCheckBox* b : {chkYear, chkMonth, chkDay, chkWeek})
        dates->addWidget(b);
    f1->addLayout(dates);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(platform::named(new QLabel(u"文件类型"_s, Frame1), u"Label2"_s));
    buttons->addStretch();
    const std::pair<QString, QString> f1Buttons[] = {
        {u"Command1"_s, u"显示"_s}, {u"Command4"_s, u"检索"_s}, {u"Command5"_s, u"退出"_s}};
    // The object name decides the handler: Command1 lists, Command4 opens the search panel, and
    // whatever falls to the last branch closes the window. A button added to the array therefore
    // needs its own branch.
    for (const auto& [name, caption] : f1Buttons) {
        auto* b = platform::named(new QPushButton(caption, Frame1), name);
        buttons->addWidget(b);
        if (name == u"Command1"_s)
            connect(b, &QPushButton::clicked, this, [this] { Command1_Click(); });
        else if (name == u"Command4"_s)
            connect(b, &QPushButton::clicked, this, [this] { Command4_Click(); });
        else
            connect(b, &QPushButton::clicked, this, [this] { close(); });
    }
    f1->addLayout(buttons);
    TreeView1 = platform::named(new QTreeWidget(Frame1), u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    f1->addWidget(TreeView1, 1);
    leftLayout->addWidget(Frame1);

    Frame2 = platform::named(new QGroupBox(left), u"Frame2"_s);
    auto* f2 = new QVBoxLayout(Frame2);
    // Builds one search line, a tick box beside its field. The box is passed by reference to the
    // pointer because the lambda creates it and stores it in the member; the field must exist
    // before the call.
    const auto line = [&](QCheckBox*& box, const QString& boxName, const QString& caption, QWidget* field) {
        auto* l = new QHBoxLayout;
        box = platform::named(new QCheckBox(caption, Frame2), boxName);
        l->addWidget(box);
        l->addWidget(field, 1);
        f2->addLayout(l);
    };
    Text1 = platform::named(new QLineEdit(Frame2), u"Text1"_s);
    line(chkBH, u"chkBH"_s, u"文件编号"_s, Text1);
    Text2 = platform::named(new QLineEdit(Frame2), u"Text2"_s);
    line(chkBT, u"chkBT"_s, u"文件标题"_s, Text2);
    f2->addWidget(platform::named(new QLabel(u"提示：标题可以填写全部或部分"_s, Frame2), u"Label1"_s));
    Combo2 = platform::named(new QComboBox(Frame2), u"Combo2"_s);
    Combo2->setEditable(true);
    platform::chooseOnly(Combo2);
    line(chkNGDepartment, u"chkNGDepartment"_s, u"拟稿部门"_s, Combo2);
    Combo1 = platform::named(new QComboBox(Frame2), u"Combo1"_s);
    Combo1->setEditable(true);
    platform::chooseOnly(Combo1);
    line(chkNGPerson, u"chkNGPerson"_s, u"拟 稿 人"_s, Combo1);
    DTPicker2 = platform::named(new QDateEdit(Frame2), u"DTPicker2"_s);
    line(chkNGDate, u"chkNGDate"_s, u"拟稿日期"_s, DTPicker2);
    DTPicker3 = platform::named(new QDateEdit(Frame2), u"DTPicker3"_s);
    line(chkFSDate, u"chkFSDate"_s, u"发送日期"_s, DTPicker3);
    for (QDateEdit* d : {DTPicker2, DTPicker3}) {
        d->setDisplayFormat(u"yyyy年MM月dd日"_s);
        d->setCalendarPopup(true);
    }
    auto* f2Buttons = new QHBoxLayout;
    auto* search = platform::named(new QPushButton(u"搜索"_s, Frame2), u"Command2"_s);
    auto* back = platform::named(new QPushButton(u"关闭"_s, Frame2), u"Command3"_s);
    connect(search, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(back, &QPushButton::clicked, this, [this] { Command3_Click(); });
    f2Buttons->addStretch();
    f2Buttons->addWidget(search);
    f2Buttons->addWidget(back);
    f2->addLayout(f2Buttons);
    f2->addStretch();
    leftLayout->addWidget(Frame2);
    // Both frames sit in the same left column and only one is visible at a time; Command4_Click
    // and Command3_Click swap them.
    Frame2->hide();

    auto* right = new QVBoxLayout;
    Label3 = platform::named(new QLabel(u"文件数量："_s, this), u"Label3"_s);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(Label3);
    ListView1 = platform::named(new QTreeWidget(this), u"ListView1"_s);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    right->addWidget(ListView1, 1);
    row->addLayout(right, 1);

    // The activated signal comes from a user's pick only, not from setCurrentIndex in code.
    // Filling or resetting Combo2 thus loads no drafters, and Combo2_Enter has to call
    // Combo2_Click itself.
    connect(Combo2, qOverload<int>(&QComboBox::activated), this, [this] { Combo2_Click(); });
    // The keys typed into an editable box come to the box, which holds the
    // focus for its edit field.
    platform::onEnterKey(Combo1, [this] { Combo1_Enter(); });
    platform::onEnterKey(Combo2, [this] { Combo2_Enter(); });
    // A click on a heading sorts by its column (a tree's header takes no
    // clicks unless told).
    ListView1->header()->setSectionsClickable(true);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ListView1_ColumnClick(c); });
    platform::onNodeOpened(ListView1, this, [this](QTreeWidgetItem* item) { ListView1_DblClick(item); });
    platform::onNodeOpened(TreeView1, this, [this](QTreeWidgetItem* node) { listNode(node); });
}

void frmXZ文件柜::Form_Load()
{
    const QDate today = s_.clock().today();
    for (QDateEdit* d : {DTPicker1, DTPicker2, DTPicker3})
        d->setDate(today);
    // With both boxes ticked, listNode works out Week, so the window opens on a week's listing for
    // today's date.
    chkDay->setChecked(true);
    chkWeek->setChecked(true);
    errors_.run([&] {
        文件柜树刷新();
        // These four headings stand only until the first listing, when showRows replaces them with
        // its five.
        setColumns({{u"文件编号"_s, 2500}, {u"主题"_s, 4000}, {u"发件人"_s, 2500}, {u"发件日期"_s, 2000}});
        if (TreeView1->topLevelItemCount() > 0) {
            // Command1_Click lists the current node, so the root has to be made current first;
            // otherwise the user would be met by the message asking for a file type.
            TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
            Command1_Click();
        }
        Combo2->clear();
        departmentCodes_.clear();
        // Entry and code are appended in the same step, so index x in Combo2 is index x in
        // departmentCodes_. Command2_Click and Combo2_Click rely on this to get from a pick to its
        // code.
        for (const CabinetPick& d : service_.departments()) {
            Combo2->addItem(d.code + u' ' + d.name);
            departmentCodes_ << d.code;
        }
        // Adding the first entry to an empty combo box selects it, so the choice is taken back
        // here to leave no department picked.
        Combo2->setCurrentIndex(-1);
    });
}

void frmXZ文件柜::文件柜树刷新()
{
    TreeView1->clear();
    // The root is a sibling of the types, not their parent, and is added before the service is
    // asked for them. It is therefore item 0, the one Form_Load selects.
    auto* root = new QTreeWidgetItem(TreeView1, QStringList{u"显示全部文件"_s});
    root->setData(0, cabinetKeyRole, u"K"_s);
    for (const CabinetType& t : service_.tree()) {
        auto* type = new QTreeWidgetItem(TreeView1, QStringList{t.类型编号 + u' ' + t.类型名称});
        // The prefix keeps a type apart from a document name with the same code: code 01 gives
        // "L$01" for the type and "$01" for the name. cabinetNodeOfKey receives these strings, so
        // both sides must agree on the format.
        type->setData(0, cabinetKeyRole, u"L$"_s + t.类型编号);
        for (const CabinetName& n : t.names)
            (new QTreeWidgetItem(type, QStringList{n.文件编号 + u' ' + n.文件名称}))
                ->setData(0, cabinetKeyRole, u"$"_s + n.文件编号);
    }
}

// The list's columns, their widths in twips.
void frmXZ文件柜::setColumns(std::initializer_list<std::pair<QString, int>> columns)
{
    QStringList captions;
    for (const auto& c : columns)
        captions << c.first;
    ListView1->setHeaderLabels(captions);
    // Narrower than the design's widths, the columns share the list's width:
    // the numbers, senders, types and dates show whole and the subject gives
    // way; short of room still, the senders' and types' names give way with
    // it, and the numbers and dates stay whole. A text cut shows whole in its
    // tip.
    QList<int> widths, names;
    // Collects the positions of the name columns that may shrink. For the five columns of showRows
    // this gives 2 and 3, for the four of Form_Load only 2.
    for (const auto& c : columns) {
        if (c.first == u"发件人"_s || c.first == u"文件类型"_s)
            names << int(widths.size());
        widths << c.second;
    }
    // The 1 is the position of the subject column, so each column set passed in must keep the
    // subject second.
    platform::shareListWidth(ListView1, widths, 1, names);
}

void frmXZ文件柜::showRows(const QList<CabinetRow>& rows, bool search)
{
    ListView1->clear();
    setColumns({{u"文件编号"_s, 3000}, {u"主题"_s, 4000}, {u"发件人"_s, 2500}, {u"文件类型"_s, 2000},
                {u"发件日期"_s, 2000}});
    for (const CabinetRow& r : rows) {
        auto* item = new QTreeWidgetItem(
            ListView1, QStringList{r.编号, r.文件标题, r.姓名, search ? r.文件类型 : r.文件名称,
                                   platform::rt::format(r.发送日期, platform::rt::forms::generalDate)});
        // ListView1_DblClick drops the first character of this key and reads the rest as the ID,
        // so the prefix must stay exactly one character long.
        item->setData(0, cabinetKeyRole, u"$"_s + QString::number(r.UniqueID));
    }
    // A heading clicked earlier keeps its effect: the new rows are sorted by the remembered column
    // and direction. Until a heading is clicked, sortColumn_ is -1 and the rows keep the service's
    // order.
    if (sortColumn_ >= 0)
        ListView1->sortItems(sortColumn_, order_);
    if (search)
        return;
    count_ = int(rows.size());
    Label3->setText(u"文件数量：%1 份"_s.arg(count_));
}

void frmXZ文件柜::文件柜列表刷新(const QString& key, const QDate& date, CabinetPeriod period)
{
    if (TreeView1->topLevelItemCount() == 0)
        return;
    showRows(service_.list(cabinetNodeOfKey(key), date, period));
}

void frmXZ文件柜::Command1_Click()
{
    // An empty tree has no current node, so without this return listNode would ask the user to
    // choose from nothing.
    if (TreeView1->topLevelItemCount() == 0)
        return;
    listNode(TreeView1->currentItem());
}

void frmXZ文件柜::listNode(const QTreeWidgetItem* node)
{
    if (!node) {
        s_.messages().info(this, texts::cabinetChooseNode, u"提示"_s);
        return;
    }
    errors_.run([&] {
        platform::WaitCursor wait;
        // The day box is looked at first: unticked, it gives Month whatever the week box says.
        // With the day ticked, a ticked week box gives Week and an unticked one gives Day.
        const CabinetPeriod period = !chkDay->isChecked()  ? CabinetPeriod::Month
                                     : chkWeek->isChecked() ? CabinetPeriod::Week
                                                            : CabinetPeriod::Day;
        文件柜列表刷新(node->data(0, cabinetKeyRole).toString(), DTPicker1->date(), period);
    });
}

// A picker's typed text counts only when it is the chosen entry's own text:
// text typed over a chosen entry chooses nothing.
bool frmXZ文件柜::showsEntry(const QComboBox* box)
{
    const int x = box->currentIndex();
    // If "A01 Office" is chosen and the text is then cut to "A01", the index still points to the
    // entry but the texts differ, so the answer is false until Enter or a new pick restores the
    // whole text.
    return x >= 0 && box->currentText() == box->itemText(x);
}

void frmXZ文件柜::Command4_Click()
{
    Frame1->hide();
    Frame2->show();
    Frame2->raise();
    ListView1->clear();
    Text1->clear();
    Text2->clear();
    // Only the choice and the typed text are dropped. The entries and their code lists stay, so
    // the departments need not be read again.
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    DTPicker2->setDate(s_.clock().today());
    DTPicker3->setDate(s_.clock().today());
    for (QCheckBox* b : {chkBH, chkBT, chkNGDepartment, chkNGPerson, chkNGDate, chkFSDate})
        b->setChecked(false);
}

void frmXZ文件柜::Command3_Click()
{
    // Nothing is listed again here: the list keeps the rows of the last search until a node is
    // opened or 显示 is pressed.
    Frame2->hide();
    Frame1->show();
    Frame1->raise();
}

// Gathers the ticked criteria and runs the search. A ticked drafter or department without a valid
// pick ends the method with a message before anything is queried, leaving the current list as it
// was.
void frmXZ文件柜::Command2_Click()
{
    CabinetSearch c;
    if (chkBH->isChecked())
        c.编号 = Text1->text().trimmed();
    if (chkBT->isChecked())
        c.标题 = Text2->text().trimmed();
    if (chkNGPerson->isChecked()) {
        // The last test keeps the index within the code list, since at() must not be called beyond
        // its end.
        if (Combo1->currentText().isEmpty() || !showsEntry(Combo1)
            || Combo1->currentIndex() >= drafterCodes_.size()) {
            s_.messages().info(this, texts::cabinetChooseDrafter, u"提示"_s);
            return;
        }
        c.拟稿人 = drafterCodes_.at(Combo1->currentIndex());
    }
    if (chkNGDate->isChecked())
        c.拟稿日期 = DTPicker2->date();
    if (chkFSDate->isChecked())
        c.发送日期 = DTPicker3->date();
    if (chkNGDepartment->isChecked()) {
        if (Combo2->currentText().isEmpty() || !showsEntry(Combo2)
            || Combo2->currentIndex() >= departmentCodes_.size()) {
            s_.messages().info(this, texts::cabinetChooseDept, u"提示"_s);
            return;
        }
        c.部门 = departmentCodes_.at(Combo2->currentIndex());
    }
    // With no criterion set the search does not run, and the list stays untouched.
    if (c.isEmpty())
        return;
    errors_.run([&] {
        platform::WaitCursor wait;
        showRows(service_.search(c, s_.user.CurrentUserCode), true);
    });
}

void frmXZ文件柜::Combo2_Click()
{
    const int x = Combo2->currentIndex();
    if (x < 0 || x >= departmentCodes_.size())
        return;
    errors_.run([&] {
        // Box and code list are both emptied before the query, so if it throws they are left empty
        // together rather than holding another department's drafters.
        Combo1->clear();
        drafterCodes_.clear();
        for (const CabinetPick& p : service_.drafters(departmentCodes_.at(x))) {
            Combo1->addItem(p.code + u' ' + p.name);
            drafterCodes_ << p.code;
        }
        Combo1->setCurrentIndex(-1);
    });
}

void frmXZ文件柜::Combo1_Enter()
{
    // The box completes a typed staff number to its entry's whole text
    // ("工号 姓名") as the user types: that entry is the one meant.
    const QString typed = Combo1->currentText().trimmed();
    // With codes 1001 and 1002, typing "1002" finds index 1 here. The completed text "1002 name"
    // is not a code and gives -1, so the entries' whole texts are searched next.
    int x = int(drafterCodes_.indexOf(typed));
    if (x < 0)
        x = Combo1->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (x < 0) {
        s_.messages().info(this, texts::cabinetNoStaff, u"提示"_s);
        return;
    }
    // Choosing the index also puts the entry's whole text into the edit field, which is what
    // showsEntry later requires.
    Combo1->setCurrentIndex(x);
}

// A typed department code finds its department, as a typed staff number
// finds its drafter.
void frmXZ文件柜::Combo2_Enter()
{
    // Only the part before the first blank is compared, so "D02" and the completed "D02 Office"
    // both find code D02.
    const int x = int(departmentCodes_.indexOf(Combo2->currentText().section(u' ', 0, 0).trimmed()));
    if (x < 0) {
        s_.messages().info(this, texts::cabinetNoDept, u"提示"_s);
        return;
    }
    Combo2->setCurrentIndex(x);
    Combo2_Click();
}

void frmXZ文件柜::ListView1_ColumnClick(int column)
{
    // The direction flips on each click, whichever column is clicked. It starts as ascending, so
    // the first click sorts descending and the second ascending.
    order_ = order_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    ListView1->sortItems(column, order_);
    ListView1->header()->setSortIndicator(column, order_);
    ListView1->header()->setSortIndicatorShown(true);
}

void frmXZ文件柜::ListView1_DblClick(const QTreeWidgetItem* item)
{
    if (!item)
        return;
    errors_.run([&] {
        // Turns the row's key back into the document ID: "$123" loses its first character and
        // becomes 123.
        frmXZ已发文件箱::open(s_, this, item->data(0, cabinetKeyRole).toString().mid(1).toLongLong());
    });
}

} // namespace documents
