/*
 * Gathers raw figures for one chosen item over a period, previews them per object in the upper
 * grid, and stores the result as a record that can be reopened. Choosing an item loads its
 * raw-data definitions, which fix the upper grid's columns; collecting fills the rows and keeps
 * the result in collected_; saving writes that kept result and lists the item's records anew.
 * collected_ and the save button change together, so the button is enabled while a collection is
 * held and disabled once it is stored or dropped. Opening an earlier record reuses the upper grid
 * and drops the held collection.
 */
#include "evaluation/objective/frm客观数据采集.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace evaluation::objective {

namespace {

// The object grid: the row number, the object, one column per raw datum of
// the chosen item, and the objective figure last.
enum class CollectedCol { Number, Code, Name, FirstRaw };
// Scoped enums do not convert to int by themselves, and the grid takes plain column numbers.
// FirstRaw, 3, doubles as the number of columns that stand before the raw data.
constexpr int col(CollectedCol c) { return int(c); }
// The record list; the hidden last column shows the record's ID. Each row
// carries the record's number, which opens it, as its key.
enum class RecordCol { Number, RecordNumber, Period, Date, Id, Count };
constexpr int col(RecordCol c) { return int(c); }

} // namespace

// Controls are built first, then the grid heads, then the connections. The item list is loaded
// last, because loading fills Combo1 and may have an error to show.
frm客观数据采集::frm客观数据采集(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle())),
      service_(session)
{
    setObjectName(u"frm客观数据采集"_s);
    setWindowTitle(u"客观数据采集"_s);

    auto* outer = new QVBoxLayout(this);
    auto* title = new QLabel(u"客观数据采集情况"_s, this);
    outer->addWidget(title);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    outer->addWidget(MSFlexGrid1, 1);

    Picture2 = platform::namedControl<QFrame>(this, u"Picture2"_s);
    Picture2->setFrameShape(QFrame::Box);
    auto* panel = new QVBoxLayout(Picture2);
    auto* panelHead = new QHBoxLayout;
    panelHead->addWidget(new QLabel(u"客观数据采集记录"_s, Picture2));
    panelHead->addWidget(new QLabel(u"（双击可以查看详细数据）"_s, Picture2), 1);
    Image1 = platform::namedControl<QToolButton>(Picture2, u"Image1"_s);
    Image1->setText(u"×"_s);
    panelHead->addWidget(Image1);
    panel->addLayout(panelHead);
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(Picture2, u"MSFlexGrid2"_s);
    panel->addWidget(MSFlexGrid2);
    outer->addWidget(Picture2);
    // The record panel starts hidden: Command4 shows it, and closing it, opening a record or
    // choosing another item hides it again.
    Picture2->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"客观数据"_s, this));
    Combo1 = platform::namedControl<QComboBox>(this, u"Combo1"_s);
    // The item list takes the room the bar's other controls leave, so that
    // in a narrow window the period boxes keep theirs.
    Combo1->setMinimumWidth(150);
    bar->addWidget(Combo1, 1);
    Command4 = platform::namedControl<QPushButton>(this, u"Command4"_s);
    Command4->setText(u"▼"_s);
    Command4->setEnabled(false);
    // A button of one arrow is as narrow as its arrow.
    Command4->setFixedWidth(std::max(Command4->sizeHint().height(),
                                     Command4->fontMetrics().horizontalAdvance(Command4->text()) + 12));
    bar->addWidget(Command4);
    bar->addWidget(new QLabel(u"数据采集时段"_s, this));
    Text1 = platform::namedControl<QLineEdit>(this, u"Text1"_s);
    bar->addWidget(Text1);
    bar->addWidget(new QLabel(u"至"_s, this));
    Text2 = platform::namedControl<QLineEdit>(this, u"Text2"_s);
    bar->addWidget(Text2);
    Command1 = platform::namedControl<QPushButton>(this, u"Command1"_s);
    Command1->setText(u"开始采集"_s);
    bar->addWidget(Command1);
    Command2 = platform::namedControl<QPushButton>(this, u"Command2"_s);
    Command2->setText(u"保存数据"_s);
    Command2->setEnabled(false);
    bar->addWidget(Command2);
    Command3 = platform::namedControl<QPushButton>(this, u"Command3"_s);
    Command3->setText(u"退出"_s);
    bar->addWidget(Command3);
    outer->addLayout(bar);

    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(col(CollectedCol::FirstRaw));
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    const QStringList heads{u"序"_s, u"对象编号"_s, u"对象名称"_s};
    for (int c = 0; c < col(CollectedCol::FirstRaw); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, heads[c]);
        MSFlexGrid1->setFixedAlignment(c, platform::gridAlign::centreCentre);
    }
    MSFlexGrid1->setRowHeight(0, 630);

    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setCols(col(RecordCol::Count));
    MSFlexGrid2->setFixedRows(1);
    MSFlexGrid2->setFixedCols(0);
    const QStringList recordHeads{u"序"_s, u"记录编号"_s, u"采集时段"_s, u"采集日期"_s, QString()};
    for (int c = 0; c < col(RecordCol::Count); ++c) {
        MSFlexGrid2->setTextMatrix(0, c, recordHeads[c]);
        if (c >= col(RecordCol::RecordNumber) && c <= col(RecordCol::Date))
            MSFlexGrid2->setColAlignment(c, platform::gridAlign::leftCentre);
    }
    MSFlexGrid2->setColWidth(col(RecordCol::RecordNumber), 1500);
    MSFlexGrid2->setColWidth(col(RecordCol::Period), 3000);
    MSFlexGrid2->setColWidth(col(RecordCol::Date), 2200);
    MSFlexGrid2->setColWidth(col(RecordCol::Id), 0);

    // Both boxes start at the session clock's date, so a period left untouched is the single day
    // today.
    const QString today = platform::rt::format(s_.clock().today(), platform::rt::forms::shortDate);
    Text1->setText(today);
    Text2->setText(today);
    // Each box shows a whole date however narrow the window: the bar's
    // other controls give up their room first.
    // (A box's own size hint holds seventeen "x" with its margins and frame.)
    for (QLineEdit* box : {Text1, Text2}) {
        // Taking the seventeen "x" off the size hint leaves the margins and frame, to which the
        // width of a date is added. With an "x" of 7 pixels, a hint of 140 and a date of 70, the
        // minimum is 140 - 119 + 70 + 2 = 93.
        const QFontMetrics metrics = box->fontMetrics();
        box->setMinimumWidth(box->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x')
                             + metrics.horizontalAdvance(u"0000/00/00"_s) + 2);
    }

    // activated is emitted for a choice by the user and not for setCurrentIndex, so filling the
    // list does not run itemChosen.
    connect(Combo1, &QComboBox::activated, this, [this] { itemChosen(); });
    connect(Command4, &QPushButton::clicked, this, [this] {
        Picture2->show();
        Picture2->raise();
    });
    connect(Image1, &QToolButton::clicked, this, [this] { Picture2->hide(); });
    connect(Command1, &QPushButton::clicked, this, [this] { startCollection(); });
    connect(Command2, &QPushButton::clicked, this, [this] { saveCollection(); });
    connect(Command3, &QPushButton::clicked, this, [this] { close(); });
    connect(MSFlexGrid2, &platform::FlexGrid::doubleClicked, this, [this](int row, int) {
        // Row 0 holds the heads, so a double click there opens nothing.
        if (MSFlexGrid2->rows() < 2 || row < 1)
            return;
        显示客观数据记录(MSFlexGrid2->rowKey(row).toString());
        // The upper grid now belongs to a stored record. Keeping the held collection would let the
        // save button store rows the user no longer sees.
        Command2->setEnabled(false);
        collected_.reset();
        Picture2->hide();
    });

    获取客观数据设置列表();
}

void frm客观数据采集::activated()
{
    maximiseWindow();
}

void frm客观数据采集::获取客观数据设置列表()
{
    try {
        items_ = service_.items(s_.user.CurrentDeptCode, s_.user.CurrentDeptName);
    } catch (const platform::AppError& e) {
        // A failed read leaves no items to choose from.
        errors_.show(e);
        items_.clear();
    }
    Combo1->clear();
    // Entries are added in the order of items_, and itemChosen uses the combo index directly as an
    // index into items_. Sorting or filtering one without the other would pick the wrong item.
    for (const ObjectiveItem& i : items_)
        Combo1->addItem(i.K编号 + u" "_s + i.K名称);
    // Adding to an empty combo box selects its first entry. Index -1 undoes this, so that no item
    // looks chosen before itemChosen has run for it.
    Combo1->setCurrentIndex(-1);
}

void frm客观数据采集::itemChosen()
{
    const int index = Combo1->currentIndex();
    if (index < 0 || index >= items_.size())
        return;
    Command4->setEnabled(true);
    Picture2->hide();
    // Collecting, and the record list at the end of this method, find the item through chosen_, so
    // it must be set before either runs.
    chosen_ = index;
    // A collection of another item is not this item's to save.
    collected_.reset();
    Command2->setEnabled(false);
    try {
        definitions_ = service_.definitions(items_[index].K编号);
    } catch (const platform::AppError& e) {
        // A failed read leaves the grid without raw-data columns.
        errors_.show(e);
        definitions_.clear();
    }
    // The grid goes back to its head row and three leading columns first, which drops the previous
    // item's rows and raw-data columns.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(col(CollectedCol::FirstRaw));
    int c = col(CollectedCol::FirstRaw);
    // The extra column is for the objective figure. Two definitions give 3 + 2 + 1 = 6 columns:
    // raw data in 3 and 4, the figure in 5.
    MSFlexGrid1->setCols(col(CollectedCol::FirstRaw) + int(definitions_.size()) + 1);
    for (const RawDefinition& d : definitions_) {
        MSFlexGrid1->setTextMatrix(0, c, d.Y编号 + u" "_s + d.Y名称);
        MSFlexGrid1->setFixedAlignment(c, platform::gridAlign::centreCentre);
        MSFlexGrid1->setColWidth(c, 2000);
        ++c;
    }
    // After the loop c stands one past the last raw column, which is the last column of the grid;
    // without definitions it is still 3.
    MSFlexGrid1->setTextMatrix(0, c, u"客观数据"_s);
    MSFlexGrid1->setFixedAlignment(c, platform::gridAlign::centreCentre);
    MSFlexGrid1->setColWidth(c, 2000);
    客观数据记录列表();
}

// Serves a fresh collection and a stored record alike. It takes the columns as itemChosen left
// them and replaces the rows alone.
void frm客观数据采集::showCollectionRows(const QList<ObjectRow>& rows)
{
    MSFlexGrid1->setRedraw(false);
    MSFlexGrid1->setRows(1);
    const int last = MSFlexGrid1->cols() - 1;
    for (const ObjectRow& o : rows) {
        // The row count before the addition is the new row's index and, as the heads take row 0,
        // also its running number from 1.
        const int r = MSFlexGrid1->rows();
        MSFlexGrid1->setRows(r + 1);
        MSFlexGrid1->setTextMatrix(r, col(CollectedCol::Number), QString::number(r));
        MSFlexGrid1->setTextMatrix(r, col(CollectedCol::Code), o.对象编号);
        MSFlexGrid1->setTextMatrix(r, col(CollectedCol::Name), o.对象名称);
        // Raw values stop short of the last column, which is kept for the objective figure. With
        // three definitions last is 6, so a record holding four raw values shows three of them, in
        // columns 3 to 5.
        for (int k = 0; k < o.raw.size() && col(CollectedCol::FirstRaw) + k < last; ++k)
            MSFlexGrid1->setTextMatrix(r, col(CollectedCol::FirstRaw) + k, o.raw[k]);
        MSFlexGrid1->setTextMatrix(r, last, o.客观数据);
    }
    MSFlexGrid1->setRedraw(true);
}

void frm客观数据采集::startCollection()
{
    if (chosen_ < 0)
        return;
    const platform::WaitCursor busy;
    try {
        // The period goes to the service as typed text; this method does no date checking of its
        // own.
        Collection c = service_.collect(items_[chosen_], definitions_, Text1->text(), Text2->text());
        // The rows are shown before c is moved into collected_; after the move c.rows must not be
        // read.
        showCollectionRows(c.rows);
        collected_ = std::move(c);
        Command2->setEnabled(true);
    } catch (const platform::AppError& e) {
        // A refused collection leaves nothing to save: an earlier one would be
        // stored under the period the boxes no longer show.
        collected_.reset();
        Command2->setEnabled(false);
        MSFlexGrid1->setRows(1);
        errors_.show(e);
    }
}

void frm客观数据采集::saveCollection()
{
    if (!collected_)
        return;
    const platform::WaitCursor busy;
    errors_.run([&] {
        // The steps after the save run once it has returned. If it throws, the collection is still
        // held and the button still enabled, so the user can try again.
        service_.save(*collected_);
        collected_.reset();
        Command2->setEnabled(false);
        客观数据记录列表();
    });
}

void frm客观数据采集::客观数据记录列表()
{
    if (chosen_ < 0)
        return;
    // Declared outside the handler and empty at first, so after a reported read error the list
    // falls back to its head row instead of showing another item's records.
    QList<CollectionRecord> records;
    errors_.run([&] {
        records = service_.records(items_[chosen_].K编号);
    });
    MSFlexGrid2->setRows(1);
    for (const CollectionRecord& r : records) {
        const int row = MSFlexGrid2->rows();
        MSFlexGrid2->setRows(row + 1);
        MSFlexGrid2->setTextMatrix(row, col(RecordCol::Number), QString::number(row));
        MSFlexGrid2->setTextMatrix(row, col(RecordCol::RecordNumber), r.客观数据记录编号);
        MSFlexGrid2->setTextMatrix(row, col(RecordCol::Period),
                                   platform::rt::format(r.考评开始日期, platform::rt::forms::shortDate) + u" - "_s
                                       + platform::rt::format(r.考评结束日期, platform::rt::forms::shortDate));
        MSFlexGrid2->setTextMatrix(row, col(RecordCol::Date),
                                   platform::rt::format(r.采集日期, platform::rt::forms::generalDate));
        MSFlexGrid2->setTextMatrix(row, col(RecordCol::Id), QString::number(r.id));
        MSFlexGrid2->setRowKey(row, r.客观数据记录编号);
    }
}

// The record's rows go into the columns of the item currently chosen, which is the item whose
// records the list holds.
void frm客观数据采集::显示客观数据记录(const QString& number)
{
    errors_.run([&] {
        showCollectionRows(service_.details(number));
    });
}

} // namespace evaluation::objective
