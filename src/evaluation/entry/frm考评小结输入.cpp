/*
 * Shows a post's sheets in two lists, awaiting and submitted, and one sheet's summaries in an
 * editor, as three panels on one spot. The service's results fill the list grids; a row's key
 * carries the sheet's ID to openSheet or 提交, and 小结显示 turns the sheet's items into pairs of editor
 * rows. Typing in Text1 goes straight into the grid, so 保存 gathers its texts from there and sends
 * each with the value last read or saved, kept in reads_. 提交 sends only the sheet's ID, so typed
 * text counts for it only once saved. The handlers share shownSheet_, shownEditable_ and editRow_.
 */
#include "evaluation/entry/frm考评小结输入.h"

#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace evaluation::entry {

namespace {

// The sheet lists (new and submitted); the hidden last column shows the
// sheet's ID, which each row also carries as its key.
enum class SummarySheetCol { Number, Code, Name, Nature, Period, Object, Summary, Action, Id, Count };
// The enum's order is the grid's column order: Number is column 0, Id column 8, and Count gives
// the nine columns.
constexpr int col(SummarySheetCol c) { return int(c); }
// The summary editor's one column: an item's name, then its summary.
enum class SummaryCol { Text, Count };
constexpr int col(SummaryCol c) { return int(c); }

// Index 4 gives "Label1(4)", the form the header notes beside its label members.
QString labelName(int index) { return u"Label1(%1)"_s.arg(index); }

platform::ActionLabel* action(QWidget* parent, int index, const QString& caption, std::function<void()> onClick)
{
    return platform::named(new platform::ActionLabel(caption, std::move(onClick), parent), labelName(index));
}

// The parent owns the label, so a caller may drop the returned pointer or keep it without deleting
// it.
QLabel* label(QWidget* parent, int index, const QString& caption)
{
    return platform::named(new QLabel(caption, parent), labelName(index));
}

// Design widths in twips, one for each SummarySheetCol in the enum's order. setUpList indexes this
// list by column, so a new column needs an entry here too; the closing 0 hides Id.
const QList<int> listWidths{450, 1500, 2200, 1800, 2400, 2000, 1500, 700, 0};

// The other columns are as wide as the design makes them, or as their
// texts (a sheet's number, its nature, its period, the submission time),
// which show whole; the name column takes what they leave, and never less
// than its caption needs. Where they leave it less than its names need, they
// give up the room their texts do not need first, so that the actions stay
// in view; a name cut shows whole in its tip.
void fitListColumns(platform::FlexGrid* list)
{
    const int name = col(SummarySheetCol::Name);
    for (int c = 0; c < col(SummarySheetCol::Id); ++c) {
        if (c == name)
            continue;
        // Back to the design width first, so that a column widened for an earlier, longer text
        // does not stay wide once that text is gone.
        list->setColWidth(c, listWidths[c]);
        // Row 0 is the heading row, so the captions are fitted along with the sheets' texts.
        for (int r = 0; r < list->rows(); ++r)
            list->widenColumnTo(r, c);
    }
    int names = 0;
    for (int r = 0; r < list->rows(); ++r)
        names = std::max(names, list->fittingWidth(r, name));
    // The name gives way: at the least its names need where the others,
    // down to their texts (the grid narrows them so), leave it that; else
    // down to the caption.
    int texts = 0;
    for (int c = 0; c < col(SummarySheetCol::Id); ++c) {
        if (c == name)
            continue;
        int widest = 0;
        for (int r = 0; r < list->rows(); ++r)
            if (!list->textMatrix(r, c).isEmpty())
                widest = std::max(widest, list->fittingWidth(r, c));
        // A column counts with what its widest text needs, not with its present width: one 1500
        // wide whose widest text needs 900 adds 900. A column without any text adds its whole
        // width.
        texts += widest == 0 ? list->colWidth(c) : std::min(widest, list->colWidth(c));
    }
    const int room = list->widthTwips() - 270;
    // With a room of 11730 and texts of 10000, names that need 2500 get a least width of 1730,
    // names that need 1200 get 1200. Where the texts exceed the room the result is 0, not a
    // negative width.
    list->setGivingWay(name, std::clamp(room - texts, 0, names));
}

// Prepares either list; `sixth` is the caption of the Summary column, counted from 0, and also
// decides how that column is aligned.
void setUpList(platform::FlexGrid* grid, const QString& sixth)
{
    grid->setCols(col(SummarySheetCol::Count));
    // The heading is the one row an empty list keeps, which is why the handlers take a list as
    // filled only from two rows on.
    grid->setRows(1);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    // One caption for each column, in the enum's order; the loop below reads an entry for every
    // column, the hidden Id's empty one included.
    const QStringList heads{u"序"_s, u"考评表编号"_s, u"考评名称"_s, u"考评性质"_s, u"考评日期范围"_s,
                            u"考评对象"_s, sixth, u"操作"_s, QString()};
    for (int c = 0; c < grid->cols(); ++c) {
        grid->setTextMatrix(0, c, heads[c]);
        grid->setFixedAlignment(c, platform::gridAlign::centreCentre);
        grid->setColWidth(c, listWidths[c]);
        // The range rests on the enum's order: Code, Name, Nature, Period and Object are
        // left-aligned.
        if (c >= col(SummarySheetCol::Code) && c <= col(SummarySheetCol::Object))
            grid->setColAlignment(c, platform::gridAlign::leftCentre);
    }
    grid->setColAlignment(col(SummarySheetCol::Action), platform::gridAlign::centreCentre);
    // Captioned 操作 the column holds a clickable word and is centred; otherwise it holds the
    // submission time and is left-aligned.
    grid->setColAlignment(col(SummarySheetCol::Summary),
                          sixth == u"操作"_s ? platform::gridAlign::centreCentre : platform::gridAlign::leftCentre);
    grid->setSelectionMode(1);
}

} // namespace

// Builds the widgets, then sets up the grids, then connects the signals, and loads the lists last,
// when the grids have their columns and a failure can be reported through errors_.
frm考评小结输入::frm考评小结输入(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Short),
      service_(session)
{
    setObjectName(u"frm考评小结输入"_s);
    setWindowTitle(u"考评小结输入"_s);
    setFont(QFont(u"微软雅黑"_s, 9));
    auto* outer = new QVBoxLayout(this);

    auto* top = platform::namedControl<QFrame>(this, u"Picture1(0)"_s);
    auto* topRow = new QHBoxLayout(top);
    auto* title = label(top, 1, u"考评小结"_s);
    title->setStyleSheet(u"color: rgb(255, 255, 0); font-size: 18pt;"_s);
    topRow->addWidget(title);
    topRow->addStretch(1);
    // The message appears only when 保存 returns true; with no sheet loaded it returns false and
    // nothing is said.
    save_ = action(top, 4, u"保存"_s, [this] {
        if (保存())
            s_.messages().plain(this, u"保存完成"_s);
    });
    // A sheet shown for reading only is passed as 0, which 提交 ignores.
    submit_ = action(top, 5, u"提交"_s, [this] { 提交(shownEditable_ ? shownSheet_ : 0); });
    // Both actions stay off until 小结显示 loads a sheet for editing.
    save_->setEnabled(false);
    submit_->setEnabled(false);
    topRow->addWidget(save_);
    topRow->addWidget(submit_);
    topRow->addWidget(action(top, 0, u"退出"_s, [this] { close(); }));
    // The parentheses belong to the object name and must be escaped in the selector. Naming the
    // object also keeps the background off the labels inside, since a QLabel is a QFrame too.
    top->setStyleSheet(u"QFrame#Picture1\\(0\\) { background: rgb(0, 64, 128); }"_s);
    outer->addWidget(top);

    auto* middle = new QHBoxLayout;
    auto* nav = platform::namedControl<QFrame>(this, u"Picture1(1)"_s);
    auto* navCol = new QVBoxLayout(nav);
    auto* navNew = platform::namedControl<QFrame>(nav, u"Picture2(0)"_s);
    auto* navNewCol = new QVBoxLayout(navNew);
    // Picture3 is still null at this point; the lambda reads the member when clicked, by which
    // time the panel exists.
    navNewCol->addWidget(action(navNew, 2, u"新小结"_s, [this] { showPanel(Picture3); }));
    pendingCount_ = label(navNew, 7, u"0 份"_s);
    navNewCol->addWidget(pendingCount_);
    navCol->addWidget(navNew);
    auto* navDone = platform::namedControl<QFrame>(nav, u"Picture2(1)"_s);
    auto* navDoneCol = new QVBoxLayout(navDone);
    navDoneCol->addWidget(action(navDone, 3, u"已提交小结"_s, [this] { showPanel(Picture6); }));
    submittedCount_ = label(navDone, 13, u"0 份"_s);
    navDoneCol->addWidget(submittedCount_);
    navCol->addWidget(navDone);
    navCol->addStretch(1);
    middle->addWidget(nav);

    stack_ = new QStackedLayout;
    auto* stack = stack_;
    Picture3 = platform::namedControl<QFrame>(this, u"Picture3"_s);
    auto* p3 = new QVBoxLayout(Picture3);
    p3->addWidget(label(Picture3, 6, u"新考评小结"_s));
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(Picture3, u"MSFlexGrid1"_s);
    p3->addWidget(MSFlexGrid1);
    stack->addWidget(Picture3);

    Picture6 = platform::namedControl<QFrame>(this, u"Picture6"_s);
    auto* p6 = new QVBoxLayout(Picture6);
    p6->addWidget(label(Picture6, 12, u"已提交的考评小结"_s));
    MSFlexGrid3 = platform::namedControl<platform::FlexGrid>(Picture6, u"MSFlexGrid3"_s);
    p6->addWidget(MSFlexGrid3);
    stack->addWidget(Picture6);

    Picture4 = platform::namedControl<QFrame>(this, u"Picture4"_s);
    auto* page = platform::namedControl<QFrame>(Picture4, u"Picture5"_s);
    auto* p4 = new QVBoxLayout(Picture4);
    p4->addWidget(page);
    auto* p5 = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    sheetTitle_ = label(page, 8, QString());
    head->addWidget(sheetTitle_, 1);
    head->addWidget(action(page, 9, u"返回"_s, [this] { back(); }));
    p5->addLayout(head);
    auto* sub = new QHBoxLayout;
    objectLabel_ = label(page, 11, u"考评对象："_s);
    itemCount_ = label(page, 10, QString());
    sub->addWidget(objectLabel_, 1);
    sub->addWidget(itemCount_);
    p5->addLayout(sub);
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(page, u"MSFlexGrid2"_s);
    p5->addWidget(MSFlexGrid2, 1);
    // A child of the grid's viewport, so a cell's visualRect serves as the editor's geometry
    // without any conversion.
    Text1 = platform::namedControl<QPlainTextEdit>(MSFlexGrid2->viewport(), u"Text1"_s);
    Text1->setStyleSheet(u"background: rgb(230, 238, 249);"_s);
    Text1->hide();
    stack->addWidget(Picture4);
    middle->addLayout(stack, 1);
    outer->addLayout(middle, 1);

    auto* bottom = platform::namedControl<QFrame>(this, u"Picture1(2)"_s);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->addWidget(platform::namedControl<QLabel>(bottom, u"StatusBar1"_s), 1);
    outer->addWidget(bottom);
    // Wide enough for the lists' columns beside the navigation column.
    resize(platform::twipsToPixels(this, 15360), platform::twipsToPixels(this, 9000));

    setUpList(MSFlexGrid1, u"操作"_s);
    setUpList(MSFlexGrid3, u"提交日期"_s);
    MSFlexGrid2->setCols(col(SummaryCol::Count));
    // No heading here: rows come in pairs from row 0, the item's name on the even row and its
    // summary on the odd one below.
    MSFlexGrid2->setRows(0);
    MSFlexGrid2->setFixedRows(0);
    MSFlexGrid2->setFixedCols(0);
    MSFlexGrid2->setColAlignment(col(SummaryCol::Text), platform::gridAlign::leftCentre);
    MSFlexGrid2->setColWidth(col(SummaryCol::Text), 9000);
    MSFlexGrid2->setSelectionMode(0);
    MSFlexGrid2->setRowsFollow({col(SummaryCol::Text)});

    // The lists' 考评名称 column and the summaries' only column take the
    // width the grids have; a summary row grows to show its wrapped lines.
    for (platform::FlexGrid* list : {MSFlexGrid1, MSFlexGrid3})
        connect(list, &platform::FlexGrid::resized, this, [list] { fitListColumns(list); });
    // A new width moves and resizes the cells, so an open editor is laid over its cell again. A
    // grid 9000 twips wide gives a column of 8710; the column never goes below 450.
    connect(MSFlexGrid2, &platform::FlexGrid::resized, this, [this] {
        MSFlexGrid2->setColWidth(col(SummaryCol::Text), std::max(450, MSFlexGrid2->widthTwips() - 290));
        if (editRow_ >= 0)
            Text1->setGeometry(
                MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(editRow_, col(SummaryCol::Text))));
    });

    // A sheet's action runs only from its own cell, clicked or given Enter;
    // moving through the list with the keys shows and acts on nothing.
    connect(MSFlexGrid1, &platform::FlexGrid::cellActivated, this, [this](int row, int column) {
        // Row 0 is the heading and carries no sheet.
        if (MSFlexGrid1->rows() < 2 || row < 1)
            return;
        if (column == col(SummarySheetCol::Summary))
            openSheet(MSFlexGrid1, row, true);
        else if (column == col(SummarySheetCol::Action))
            提交(MSFlexGrid1->rowKey(row).toLongLong());
    });
    connect(MSFlexGrid1, &platform::FlexGrid::doubleClicked, this, [this](int row, int) {
        if (MSFlexGrid1->rows() > 1 && row >= 1)
            openSheet(MSFlexGrid1, row, true);
    });
    // Here the Summary column holds the submission time, so only the Action cell opens the sheet,
    // and for reading only.
    connect(MSFlexGrid3, &platform::FlexGrid::cellActivated, this, [this](int row, int column) {
        if (MSFlexGrid3->rows() > 1 && row >= 1 && column == col(SummarySheetCol::Action))
            openSheet(MSFlexGrid3, row, false);
    });
    connect(MSFlexGrid3, &platform::FlexGrid::doubleClicked, this, [this](int row, int) {
        if (MSFlexGrid3->rows() > 1 && row >= 1)
            openSheet(MSFlexGrid3, row, false);
    });
    // The editor stays on its own row: choosing another row closes it.
    connect(MSFlexGrid2, &platform::FlexGrid::rowChosen, this, [this](int row) {
        if (row != editRow_)
            Text1->hide();
    });
    connect(MSFlexGrid2, &platform::FlexGrid::cellActivated, this, [this](int row, int) { editorClicked(row); });
    // Text1 does not move with the rows, so scrolling hides it; what was typed is already in the
    // grid.
    connect(MSFlexGrid2->verticalScrollBar(), &QScrollBar::valueChanged, Text1, &QWidget::hide);
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { editorTyped(); });

    // Also sets listPanel_, so back() has a list to return to from the start.
    showPanel(Picture3);
    errors_.run([&] {
        新小结刷新();
        已提交小结刷新();
    });
}

void frm考评小结输入::showPanel(QFrame* panel)
{
    // Only a list is remembered, never the editor, or back() would lead to the panel it is meant
    // to leave.
    if (panel != Picture4)
        listPanel_ = panel;
    stack_->setCurrentWidget(panel);
}

// Rebuilds the list from its heading down, one row for each sheet, in the order the service gave
// them.
void frm考评小结输入::fillList(platform::FlexGrid* grid, const QList<SummarySheet>& sheets, bool submitted)
{
    grid->setRedraw(false);
    grid->setRows(1);
    for (const SummarySheet& s : sheets) {
        // The heading takes row 0, so the row index is also the running number shown: the first
        // sheet is row 1 and shows 1.
        const int r = grid->rows();
        grid->setRows(r + 1);
        // A missing date leaves its side empty; with both missing the cell shows only the dash.
        const QString period = (s.考评起始日期.isValid() ? platform::rt::format(s.考评起始日期) : QString()) + u" - "_s
                               + (s.考评终止日期.isValid() ? platform::rt::format(s.考评终止日期) : QString());
        // The cells must follow SummarySheetCol's order, as the loop writes them by index.
        const QStringList cells{QString::number(r), s.考评表编号, s.体系名称, s.考评表名称, period, s.考评对象,
                                submitted ? platform::rt::format(s.考评小结提交日期) : u"小结"_s,
                                submitted ? u"查看"_s : u"提交"_s, QString::number(s.sheetId)};
        for (int c = 0; c < cells.size(); ++c)
            grid->setTextMatrix(r, c, cells[c]);
        // openSheet and 提交 get the sheet's ID from this key, not from the text of the hidden
        // column.
        grid->setRowKey(r, s.sheetId);
        // Blue marks a cell that acts when clicked; in the submitted list this column is only a
        // date.
        if (!submitted)
            grid->setCellForeColor(r, col(SummarySheetCol::Summary), QColor(0, 0, 255));
        grid->setCellForeColor(r, col(SummarySheetCol::Action), QColor(0, 0, 255));
        grid->setRow(r);
    }
    // Only after the last row is in, since the widths are worked out from the texts of all rows.
    fitListColumns(grid);
    grid->setRedraw(true);
}

// The service is asked before the grid is touched, so when it throws, the list and its count stay
// as they were. The exception passes to the caller, which reports it.
void frm考评小结输入::新小结刷新()
{
    const auto sheets = service_.pending();
    fillList(MSFlexGrid1, sheets, false);
    pendingCount_->setText(QString::number(sheets.size()) + u" 份"_s);
}

void frm考评小结输入::已提交小结刷新()
{
    const auto sheets = service_.submitted();
    fillList(MSFlexGrid3, sheets, true);
    submittedCount_->setText(QString::number(sheets.size()) + u" 份"_s);
}

// Takes the caption from the list row: name A and nature B show as "A (B)". The editor panel comes
// into view only after the summaries have loaded; an exception skips that step and the list stays
// in view.
void frm考评小结输入::openSheet(platform::FlexGrid* grid, int row, bool editable)
{
    sheetTitle_->setText(grid->textMatrix(row, col(SummarySheetCol::Name)) + u" ("_s
                         + grid->textMatrix(row, col(SummarySheetCol::Nature)) + u')');
    objectLabel_->setText(u"考评对象："_s + grid->textMatrix(row, col(SummarySheetCol::Object)));
    errors_.run([&] {
        小结显示(grid->rowKey(row).toLongLong(), editable);
        showPanel(Picture4);
    });
}

void frm考评小结输入::小结显示(qint64 sheetId, bool editable)
{
    // Read before anything is changed, so a failure leaves the sheet now in the editor, its reads
    // and its flags intact.
    const QList<SummaryItem> items = service_.items(sheetId);
    Text1->hide();
    // The old row number would point at another item's row once the grid is refilled.
    editRow_ = -1;
    MSFlexGrid2->setRedraw(false);
    MSFlexGrid2->setRows(0);
    shownSheet_ = sheetId;
    shownEditable_ = editable;
    reads_.clear();
    for (const SummaryItem& item : items) {
        reads_.insert(item.lineId, item.read);
        int r = MSFlexGrid2->rows();
        // Each item adds two rows: the third finds four rows, puts its name on row 4 and its
        // summary on row 5. Only the summary row gets a key; the name row's missing key reads as
        // 0, which keeps the editor off it.
        MSFlexGrid2->setRows(r + 2);
        MSFlexGrid2->setTextMatrix(r, col(SummaryCol::Text), item.项目名称);
        MSFlexGrid2->setCellForeColor(r, col(SummaryCol::Text), QColor(0, 64, 64));
        MSFlexGrid2->setCellFontBold(r, col(SummaryCol::Text), true);
        MSFlexGrid2->setCellBackColor(r, col(SummaryCol::Text), QColor(255, 255, 0));
        ++r;
        MSFlexGrid2->setRowHeight(r, 900);
        MSFlexGrid2->setTextMatrix(r, col(SummaryCol::Text), item.小结);
        MSFlexGrid2->setRowKey(r, item.lineId);
    }
    MSFlexGrid2->setRedraw(true);
    // Two rows to an item, so six rows are 3 items.
    itemCount_->setText(u"共 "_s + QString::number(MSFlexGrid2->rows() / 2) + u" 项"_s);
    if (editable) {
        save_->setEnabled(true);
        submit_->setEnabled(true);
    }
    Text1->setReadOnly(!editable);
}

// Closes the editor wherever it stood, then opens it on row r if the sheet is editable and the row
// has a line's key; an item's name row or a row out of range only closes it.
void frm考评小结输入::editorClicked(int r)
{
    Text1->hide();
    editRow_ = -1;
    if (!shownEditable_ || r < 0 || r >= MSFlexGrid2->rows() || MSFlexGrid2->rowKey(r).toLongLong() == 0)
        return;
    editRow_ = r;
    // Filling the box is not typing: with its signals blocked, textChanged does not reach
    // editorTyped.
    Text1->blockSignals(true);
    // Each CR LF of the grid's text becomes a single LF for the editor; the replacement works on a
    // copy, so the cell keeps its text.
    Text1->setPlainText(QString(MSFlexGrid2->textMatrix(r, col(SummaryCol::Text))).replace(u"\r\n"_s, u"\n"_s));
    Text1->blockSignals(false);
    const QRect cell = MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(r, col(SummaryCol::Text)));
    Text1->setGeometry(cell);
    Text1->show();
    Text1->raise();
    // Typing continues after the existing summary rather than before it.
    Text1->moveCursor(QTextCursor::End);
    Text1->setFocus();
}

// Copies the whole text into the grid at every change, so closing the editor, scrolling or
// choosing another row needs no step to take it over.
void frm考评小结输入::editorTyped()
{
    const int r = editRow_;
    if (!Text1->isVisible() || r < 0 || r >= MSFlexGrid2->rows() || MSFlexGrid2->rowKey(r).toLongLong() == 0)
        return;
    MSFlexGrid2->setTextMatrix(r, col(SummaryCol::Text), platform::storedText(Text1));
    // The new text may have changed the row's height, so the editor takes the cell's rectangle
    // afresh after the text is written.
    Text1->setGeometry(MSFlexGrid2->visualRect(MSFlexGrid2->gridModel()->index(r, col(SummaryCol::Text))));
}

// Sends every summary of the loaded sheet, changed or not, and leaves it to the service to pick
// those that differ. Returns false at once when no sheet was loaded, otherwise what the report's
// run returns.
bool frm考评小结输入::保存()
{
    if (shownSheet_ == 0)
        return false;
    QList<SummaryText> texts;
    // Summaries stand on the odd rows: three items give rows 1, 3 and 5.
    for (int r = 1; r < MSFlexGrid2->rows(); r += 2) {
        const qint64 line = MSFlexGrid2->rowKey(r).toLongLong();
        texts << SummaryText{line, MSFlexGrid2->textMatrix(r, col(SummaryCol::Text)), reads_.value(line)};
    }
    // A refusal shows its description alone, any other failure its number too.
    const platform::ErrorReport report =
        errors_.as({platform::ErrorForm::Short, platform::programTitle()})
            .withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()});
    return report.run([&] {
        // The new values enter reads_ only once the save has returned without throwing. Without
        // that update the next save would compare the lines with outdated values and take this
        // window's own save for a change made elsewhere.
        service_.save(shownSheet_, texts);
        for (const SummaryText& t : texts)
            reads_.insert(t.lineId, SummaryService::stored(t.text));
    });
}

// Serves both the button above the editor and the 提交 cell of a list row, so the sheet may be
// another than the one in the editor.
void frm考评小结输入::提交(qint64 sheetId)
{
    if (sheetId == 0)
        return;
    // Nothing is written before the answer; anything but Yes ends here.
    if (s_.messages().show(this, {u"是否要提交小结？"_s, platform::Icon::Question, platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    // A refusal shows its description alone, any other failure in the window's look.
    errors_.withLook<platform::RuleError>({platform::ErrorForm::Description, platform::programTitle()}).run([&] {
        // The stamp comes first, so that the refreshed lists show the sheet moved from one to the
        // other. If it is refused, the exception skips the refresh and the editor stays as it is.
        service_.submit(sheetId);
        新小结刷新();
        已提交小结刷新();
        // Submitting another sheet from the list leaves the editor's state alone.
        if (sheetId == shownSheet_) {
            // The editor no longer edits a submitted sheet.
            shownEditable_ = false;
            Text1->hide();
            showPanel(Picture3);
        }
    });
}

// Returns to the list last shown without saving; opening a sheet again reads its summaries anew
// from the service.
void frm考评小结输入::back()
{
    Text1->hide();
    showPanel(listPanel_);
    save_->setEnabled(false);
    submit_->setEnabled(false);
}

} // namespace evaluation::entry
