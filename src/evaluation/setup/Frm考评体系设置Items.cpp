// The evaluation system window: its item grid, the item editor and saving an item.
#include "evaluation/setup/Frm考评体系设置.h"

#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/ItemListPrint.h"
#include "evaluation/setup/SetupOpeners.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::placeTwips;
using platform::rt::trimBlanks;

namespace evaluation::setup {

namespace {

// The caption of Cmd_Add doubles as the window's adding flag: CMD_SAVE_Click and Cmd_Add_Click
// compare it with hubAddCaption, so the two captions must stay different.
const QString hubCancelCaption = u"取消新增"_s;
// showItemRow writes this mark into the direct and grade columns and showItem compares against it,
// so both must keep using the same text.
const QString hubYes = u"是"_s;

// Whether a box's text, trimmed, is one of its entries.
bool isEntry(const QComboBox* box, const QString& text)
{
    // Only the text is trimmed, not the entries. An empty text counts as an entry only where the
    // box holds an empty one.
    return box->findText(trimBlanks(text), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

// The item as stored, with the editor's texts trimmed as the row shows them.
Item shownAs(const Item& stored, const ItemEditor& e)
{
    // The description, the scoring flags, the full mark and the summary flag stay as stored; a
    // caller that wants the typed description sets it afterwards.
    Item shown = stored;
    shown.number = trimBlanks(e.number);
    shown.name = trimBlanks(e.name);
    shown.dataType = trimBlanks(e.dataType);
    shown.dataCode = trimBlanks(e.dataCode);
    shown.weight = trimBlanks(e.weight);
    shown.remark = trimBlanks(e.remark);
    return shown;
}

} // namespace

// The item the editor shows; 0 while a new item is typed or none is shown.
qint64 Frm考评体系设置::currentItem() const
{
    return shownItem_;
}

qint64 Frm考评体系设置::keyAt(int row) const
{
    // Row 0 is the heading and has no item. Any row outside the items answers 0, which callers
    // read as "no item".
    return row >= 1 && row < MS1->rows() ? MS1->rowKey(row).toLongLong() : 0;
}

// The grid row of an item, -1 when it is not in the grid.
int Frm考评体系设置::rowOf(qint64 key) const
{
    // A key of 0 ends the search at once; otherwise a row without a key, which also answers 0,
    // would pass for a match.
    for (int r = 1; key != 0 && r < MS1->rows(); ++r) {
        if (keyAt(r) == key)
            return r;
    }
    return -1;
}

void Frm考评体系设置::emptyEditor()
{
    // Index 2 is left out because the description is held in Text1_2.
    for (int i : {0, 1, 3, 4, 5})
        Text1[i]->clear();
    Text1_2->clear();
    Text3->clear();
    platform::showStored(Combo1, QString());
    platform::showStored(Combo2, QString());
    shownItem_ = 0;
}

// No system is picked any more (the last one was voided): nothing is shown.
void Frm考评体系设置::emptyAll()
{
    for (QLineEdit* t : Text2)
        t->clear();
    Label3->clear();
    MS1->setRows(1);
    emptyEditor();
    Text4->clear();
    Combo3->clear();
}

void Frm考评体系设置::获取客观数据设置列表(const QString& systemType)
{
    // The entries are read before the box is touched, so a read that throws leaves the box and its
    // text as they were. The text in the box is then carried over the refill.
    const QStringList entries = service_.objectiveData(systemType);
    const QString typed = Combo2->currentText();
    Combo2->clear();
    Combo2->addItems(entries);
    platform::showStored(Combo2, typed);
}

void Frm考评体系设置::考评项目列表()
{
    const qint64 system = pickedSystem();
    // The rows go before the check for a picked system, so with none picked the grid is left with
    // just its heading.
    MS1->setRows(1);
    if (system == 0)
        return;
    MS1->setRedraw(false);
    QList<Item> items;
    try {
        // listedItems_ is cleared after the read has succeeded. It must then hold every item put
        // in the grid, because saving and deleting look the item up there by its ID.
        items = service_.items(system);
        listedItems_.clear();
        for (const Item& item : items) {
            listedItems_.insert(item.id, item);
            MS1->setRows(MS1->rows() + 1);
            // The heading is row 0, so the row index is also the item's running number: the first
            // item lands in row 1 and shows "1".
            const int row = MS1->rows() - 1;
            MS1->setRow(row);
            showItemRow(row, item);
            MS1->setTextMatrix(row, hubColNo, QString::number(row));
            MS1->setTextMatrix(row, hubColKey, QString::number(item.id));
            // keyAt reads this row key, not the text in hubColKey; a row without it could be
            // neither shown, saved nor deleted.
            MS1->setRowKey(row, item.id);
            setRowHeight(row);
        }
    } catch (const platform::AppError& e) {
        // The grid draws again before the box, and no totals follow a failed read.
        MS1->setRedraw(true);
        errors_.show(e);
        return;
    }
    MS1->setRedraw(true);
    const ItemTotals totals = service_.totals(items);
    // With items, the first one is opened for editing. With none, the window goes straight into
    // adding, so a save then creates the system's first item.
    if (MS1->rows() > 1) {
        Text3->setText(totals.weightsText());
        MS1->setRow(1);
        showItem(1);
    } else {
        enterAddingMode();
    }
    Text4->setText(totals.fullMarksText());
}

// Writes an item into a grid row: columns 1 to 11 (never the number or the key).
void Frm考评体系设置::showItemRow(int row, const Item& item)
{
    MS1->setTextMatrix(row, hubColNumber, item.number);
    MS1->setTextMatrix(row, hubColName, item.name);
    MS1->setTextMatrix(row, hubColDataType, item.dataType);
    MS1->setTextMatrix(row, hubColDataCode, item.dataCode);
    MS1->setTextMatrix(row, hubColDescription, item.description);
    MS1->setTextMatrix(row, hubColWeight, item.weight);
    MS1->setTextMatrix(row, hubColRemark, item.remark);
    // The grid is also the editor's source: showItem reads these cells back, so a change to how a
    // flag or mark is written here needs the same change there.
    MS1->setTextMatrix(row, hubColDirect, item.direct ? hubYes : QString());
    MS1->setTextMatrix(row, hubColGrade, item.grade ? hubYes : QString());
    MS1->setTextMatrix(row, hubColFullMark, item.fullMark.value_or(QString()));
    MS1->setTextMatrix(row, hubColSummary, item.summary ? u"1"_s : u"0"_s);
}

void Frm考评体系设置::setRowHeight(int row)
{
    // The height is worked out from the description already in the cell, so callers write the row
    // first. The glyph's height is turned from pixels into twips; where no height comes back, the
    // row keeps the one it has.
    const double charHeight = QFontMetrics(MS1->font()).boundingRect(u"得"_s).height() * MS1->twipsPerPixelY();
    const std::optional<int> height =
        descriptionRowHeight(MS1->textMatrix(row, hubColDescription), MS1->colWidth(hubColDescription), charHeight,
                             [this](const QString& text) { return double(MS1->textWidth(text)); });
    if (height)
        MS1->setRowHeight(row, *height);
}

void Frm考评体系设置::MS1_Click()
{
    showItem(MS1->row());
}

// Shows the item of grid row r in the editor; the editor then edits that
// item, and a save writes it.
void Frm考评体系设置::showItem(int r)
{
    // The heading, or a row without a key, leaves the editor and the item it is bound to
    // unchanged.
    const qint64 key = keyAt(r);
    if (key == 0)
        return;
    errors_.run([&] {
        shownItem_ = key;
        // Both full-mark controls are emptied first because only one is filled below; the other
        // would keep the previous item's mark.
        Text1[5]->clear();
        Combo3->clear();
        Text1[0]->setText(trimBlanks(MS1->textMatrix(r, hubColNumber)));
        Text1[1]->setText(trimBlanks(MS1->textMatrix(r, hubColName)));
        Text1_2->setPlainText(trimBlanks(MS1->textMatrix(r, hubColDescription)).replace(u"\r\n"_s, u"\n"_s));
        Text1[3]->setText(trimBlanks(MS1->textMatrix(r, hubColWeight)));
        Text1[4]->setText(trimBlanks(MS1->textMatrix(r, hubColRemark)));
        platform::showStored(Combo1, trimBlanks(MS1->textMatrix(r, hubColDataType)));
        platform::showStored(Combo2, trimBlanks(MS1->textMatrix(r, hubColDataCode)));
        Check1->setChecked(platform::rt::val(MS1->textMatrix(r, hubColSummary)) == 1);
        const QString fullMark = MS1->textMatrix(r, hubColFullMark);
        if (MS1->textMatrix(r, hubColDirect) == hubYes) {
            Option3->setChecked(true);
            Text1[5]->setText(fullMark);
        } else {
            // An item marked neither direct nor grade is shown as a band item.
            const bool grades = MS1->textMatrix(r, hubColGrade) == hubYes;
            (grades ? Option2 : Option1)->setChecked(true);
            Combo3->addItems(service_.fullMarkEntries(key, grades));
            // A stored mark that is not among the entries gives -1, which leaves nothing chosen;
            // editorContents then passes on no chosen full mark.
            Combo3->setCurrentIndex(int(Combo3->findText(fullMark, Qt::MatchExactly | Qt::MatchCaseSensitive)));
        }
        // A click puts the current cell at the row's number; the arrows
        // keep the column the user was in.
        if (!platform::chosenByKeys(MS1))
            MS1->setCol(hubColNo);
        // Showing an item ends adding, so the next save updates this item instead of creating one.
        Cmd_Add->setText(hubAddCaption);
    });
}

void Frm考评体系设置::dataTypePicked()
{
    // Enabled first, since an earlier type may have disabled the box. Objective data keeps it
    // usable with its present choice; any other type falls back to the first entry and locks it.
    Combo2->setEnabled(true);
    if (Combo1->currentText() == u"客观数据"_s)
        return;
    if (Combo2->count() > 0)
        Combo2->setCurrentIndex(0);
    Combo2->setEnabled(false);
}

void Frm考评体系设置::chooseMode(ScoringMode mode)
{
    QRadioButton* option = mode == ScoringMode::Direct ? Option3 : mode == ScoringMode::Grade ? Option2 : Option1;
    if (!option->isChecked())
        option->setChecked(true);
    // layoutControls puts the typed mark and the mark list in the same place, so exactly one of
    // them may be visible.
    Text1[5]->setVisible(mode == ScoringMode::Direct);
    Combo3->setVisible(mode != ScoringMode::Direct);
}

ScoringMode Frm考评体系设置::mode() const
{
    // Band is the answer whenever neither of the other two options is checked.
    if (Option3->isChecked())
        return ScoringMode::Direct;
    return Option2->isChecked() ? ScoringMode::Grade : ScoringMode::Band;
}

// A new item is typed in: the editor is emptied, and so is the full-mark
// list, so that no other item's full mark is taken over.
void Frm考评体系设置::enterAddingMode()
{
    // From here on a save adds an item. With shownItem_ at 0, 保存项目 and Command7_Click find no row
    // and do nothing.
    Cmd_Add->setText(hubCancelCaption);
    shownItem_ = 0;
    for (int i : {0, 1, 3, 4, 5})
        Text1[i]->clear();
    Text1_2->clear();
    platform::showStored(Combo1, QString());
    platform::showStored(Combo2, QString());
    Combo2->setEnabled(true);
    Combo3->clear();
    if (Text1[0]->isVisible())
        Text1[0]->setFocus();
}

void Frm考评体系设置::Cmd_Add_Click()
{
    if (pickedSystem() == 0) {
        s_.messages().info(this, u"请选择一个体系后再新增！"_s, platform::programFileTitle());
        return;
    }
    if (Cmd_Add->text() == hubAddCaption) {
        enterAddingMode();
        Text1[0]->setFocus();
        return;
    }
    // Cancelling needs an item to go back to: the grid's current row is shown again. With only the
    // heading left (rows() is 1), the window stays in adding mode.
    if (MS1->rows() > 1) {
        Cmd_Add->setText(hubAddCaption);
        MS1_Click();
    }
}

ItemEditor Frm考评体系设置::editorContents() const
{
    ItemEditor e;
    e.number = Text1[0]->text();
    e.name = Text1[1]->text();
    e.description = platform::storedText(Text1_2);
    e.weight = Text1[3]->text();
    e.remark = Text1[4]->text();
    e.directFullMark = Text1[5]->text();
    e.dataType = Combo1->currentText();
    e.dataCode = Combo2->currentText();
    e.mode = mode();
    e.fullMarkEntries = Combo3->count();
    // The entry count and the choice are passed separately, so an empty list can be told from a
    // list with nothing chosen.
    if (Combo3->currentIndex() >= 0)
        e.chosenFullMark = Combo3->currentText();
    e.summary = Check1->isChecked();
    return e;
}

void Frm考评体系设置::CMD_SAVE_Click()
{
    const qint64 system = pickedSystem();
    if (system == 0)
        return;
    // The copy with cleared boxes serves the check alone; the service is given the contents as
    // typed. The data code is held to its entries only for objective data.
    const ItemEditor e = editorContents();
    // Typed text that is none of a box's entries counts as no choice.
    ItemEditor checked = e;
    if (!isEntry(Combo1, e.dataType))
        checked.dataType.clear();
    else if (trimBlanks(e.dataType) == u"客观数据"_s && !isEntry(Combo2, e.dataCode))
        checked.dataCode.clear();
    const ItemProblem problem = itemProblem(checked);
    switch (problem) {
    case ItemProblem::None: break;
    case ItemProblem::DirectFullMarkNotNumber:
    case ItemProblem::FullMarkNotChosen:
        s_.messages().plain(this, itemProblemText(problem));
        return;
    default: {
        s_.messages().info(this, itemProblemText(problem), platform::programFileTitle());
        // The focus goes to the control that has to be corrected; any problem not named here leads
        // to the weight box. The two full-mark problems above move no focus.
        QWidget* focus = problem == ItemProblem::NoNumber        ? static_cast<QWidget*>(Text1[0])
                         : problem == ItemProblem::NoName        ? Text1[1]
                         : problem == ItemProblem::NoDescription ? static_cast<QWidget*>(Text1_2)
                         : problem == ItemProblem::NoDataType    ? static_cast<QWidget*>(Combo1)
                         : problem == ItemProblem::NoDataCode    ? static_cast<QWidget*>(Combo2)
                                                                 : Text1[3];
        focus->setFocus();
        return;
    }
    }
    if (Cmd_Add->text() == hubAddCaption) {
        保存项目();
        return;
    }
    errors_.run([&] {
        // The service is called before the grid or listedItems_ changes, so an add that throws
        // leaves no row behind.
        const Item stored = service_.addItem(system, e);
        listedItems_.insert(stored.id, stored);
        MS1->setRows(MS1->rows() + 1);
        const int row = MS1->rows() - 1;
        MS1->setRow(row);
        // shownAs keeps the stored description, so the typed one is put in, trimmed, before the
        // row is written and its height measured.
        Item shown = shownAs(stored, e);
        shown.description = trimBlanks(e.description);
        showItemRow(row, shown);
        MS1->setTextMatrix(row, hubColNo, QString::number(row));
        MS1->setTextMatrix(row, hubColKey, QString::number(stored.id));
        MS1->setRowKey(row, stored.id);
        setRowHeight(row);
        显示体系信息();
        Text1[0]->setFocus();
    });
}

void Frm考评体系设置::保存项目()
{
    const qint64 key = currentItem();
    const int row = rowOf(key);
    if (row < 0)
        return;
    errors_.run([&] {
        const ItemEditor e = editorContents();
        // The item as last listed goes along with the new contents. The returned one replaces it
        // in listedItems_, so a second save starts from what the first one stored.
        const Item stored = service_.updateItem(listedItems_.value(key), e);
        listedItems_.insert(stored.id, stored);
        showItemRow(row, shownAs(stored, e));
        setRowHeight(row);
    });
}

void Frm考评体系设置::Command7_Click()
{
    // The item deleted is the one in the editor, which is looked up by its key rather than taken
    // from the grid's current row.
    const qint64 key = currentItem();
    const int row = rowOf(key);
    if (row < 0)
        return;
    const platform::Answer answer = s_.messages().show(
        this, {u"你确定要删除项目名称为  "_s + MS1->textMatrix(row, hubColName) + u"  这条数据吗？"_s,
               platform::Icon::Exclamation, platform::Buttons::YesNo, platform::programFileTitle()});
    if (answer != platform::Answer::Yes)
        return;
    errors_.run([&] {
        // If the delete throws, the rest is skipped and the row and its listed item stay.
        service_.deleteItem(listedItems_.value(key));
        listedItems_.remove(key);
        显示体系信息();
        // More than two rows means another item remains beside the heading. For the last item, the
        // grid is cut back to its heading instead.
        if (MS1->rows() > 2) {
            MS1->removeItem(row);
        } else {
            MS1->setRows(1);
            MS1->setCol(hubColNo);
        }
        // The numbers follow the row positions: after item 2 of 3 goes, the former third shows 2.
        // The row keys are not touched.
        for (int i = 1; i < MS1->rows(); ++i)
            MS1->setTextMatrix(i, hubColNo, QString::number(i));
    });
}

} // namespace evaluation::setup
