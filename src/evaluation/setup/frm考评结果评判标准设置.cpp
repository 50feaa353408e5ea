/*
 * Edits the grade bands of one system, whose ID comes from the window's tag. 评判标准列表 loads the
 * bands into the grid and listed_; clicking a row copies it to the boxes and notes its ID in
 * filledFrom_. 修改 writes back to that ID, while 删除 takes the grid's current row. 新增 switches add
 * mode on and off, and 确定 stores a new band in that mode. Writes go to service_ before the grid,
 * so one that throws leaves the rows as they were.
 */
#include "evaluation/setup/frm考评结果评判标准设置.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {

// The caption on Command1 is also the mode: 确定 and 修改 read it to tell whether an add is in
// progress.
const QString bandsAddCaption = u"新增"_s;
const QString bandsCancelCaption = u"取消新增"_s;
// The bands grid; the hidden last column shows the band's ID, which each
// row also carries as its key.
enum class BandCol { Number, Below, AtLeast, Grade, Order, Remark, Id };
constexpr int col(BandCol c) { return int(c); }

} // namespace

frm考评结果评判标准设置::frm考评结果评判标准设置(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评结果评判标准设置"_s);
    setWindowTitle(u"考评结果评判标准设置"_s);
    setFixedSize(platform::twipsToPixels(this, 6390), platform::twipsToPixels(this, 3540));
    setFont(QFont(u"宋体"_s, 9));

    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    platform::placeTwips(MSFlexGrid1, 90, 120, 6255, 2145);
    MSFlexGrid1->setFormatString(u"序  |小于    |大于等于    |等级      |排序|备注                     |"_s);
    MSFlexGrid1->setColWidth(col(BandCol::Id), 0);
    // The remark gives way, so that the columns before it stand whole.
    MSFlexGrid1->setGivingWay(col(BandCol::Remark), 900);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setSelectionMode(1);

    // The order matters: box i holds the value of grid column i + 1, so rowClicked and writeRow
    // can loop over the columns. Box 2, for example, is 等级 and belongs to column 3,
    // BandCol::Grade.
    const struct {
        const char16_t* label;
        int labelLeft, labelTop, left, top, width;
    } boxes[] = {{u"小于", 120, 2460, 510, 2400, 1005},   {u"大于等于", 1620, 2460, 2370, 2400, 1005},
                 {u"等级", 3480, 2460, 3870, 2400, 1005}, {u"排序", 4950, 2460, 5340, 2400, 975},
                 {u"备注", 120, 2760, 510, 2700, 5805}};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf16(boxes[i].label), this);
        // The labels are wider than the gap before their boxes; each box is created after its
        // label and so lies on top of it.
        platform::placeTwips(label, boxes[i].labelLeft, boxes[i].labelTop, 800, 240);
        Text1[i] = platform::named(new QLineEdit(this), u"Text1(%1)"_s.arg(i));
        platform::placeTwips(Text1[i], boxes[i].left, boxes[i].top, boxes[i].width, 300);
    }
    // Three characters typed at most; a stored band of more (85.5) shows whole.
    platform::limitTyping(Text1[0], 3);
    platform::limitTyping(Text1[1], 3);
    for (int i : {0, 1, 3})
        shell::attachDigitKeyFilter(session, Text1[i], false);

    const QStringList captions{bandsAddCaption, u"修改"_s, u"确定"_s, u"删除"_s, u"刷新列表"_s, u"退出"_s};
    const int lefts[] = {510, 1440, 2370, 3300, 4290, 5310};
    QPushButton** buttons[] = {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6};
    for (int i = 0; i < 6; ++i) {
        *buttons[i] = platform::namedControl<QPushButton>(this, u"Command%1"_s.arg(i + 1));
        (*buttons[i])->setText(captions[i]);
        platform::placeTwips(*buttons[i], lefts[i], 3150, 915, 315);
    }
    // There is nothing to confirm until 新增 starts add mode and enables the button.
    Command3->setEnabled(false);

    connect(Command1, &QPushButton::clicked, this, [this] { 新增(); });
    connect(Command2, &QPushButton::clicked, this, [this] { 修改(); });
    connect(Command3, &QPushButton::clicked, this, [this] { 确定(); });
    connect(Command4, &QPushButton::clicked, this, [this] { 删除(); });
    connect(Command5, &QPushButton::clicked, this, [this] { 刷新列表(); });
    connect(Command6, &QPushButton::clicked, this, [this] { close(); });
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this] { rowClicked(); });
}

// Each activation reads the list anew. The boxes and add mode are left alone, and filledFrom_ is
// an ID, so it outlasts the rebuilt rows.
void frm考评结果评判标准设置::activated()
{
    shell::CenterFormInMdi(this);
    MSFlexGrid1->setColWidth(col(BandCol::Id), 0);
    评判标准列表();
}

qint64 frm考评结果评判标准设置::systemId() const
{
    return tag().trimmed().toLongLong();
}

bool frm考评结果评判标准设置::currentIsBand() const
{
    const int row = MSFlexGrid1->row();
    if (row < 1 || row >= MSFlexGrid1->rows())
        return false;
    return MSFlexGrid1->rowKey(row).isValid();
}

GradeBand frm考评结果评判标准设置::boxes() const
{
    GradeBand b;
    b.小于 = Text1[0]->text().trimmed();
    b.大于等于 = Text1[1]->text().trimmed();
    b.等级 = Text1[2]->text().trimmed();
    b.排序 = Text1[3]->text().trimmed();
    b.备注 = Text1[4]->text().trimmed();
    return b;
}

// Forgetting filledFrom_ goes with emptying the boxes; otherwise 修改 would still aim at the band
// clicked earlier.
void frm考评结果评判标准设置::clearBoxes()
{
    filledFrom_ = 0;
    for (QLineEdit* box : Text1)
        box->clear();
}

// Fills a whole row, key included. With widenAll columns 1 to 5 grow to fit their text; without it
// 1 to 3 do, and 排序 and 备注 keep their widths.
void frm考评结果评判标准设置::writeRow(int row, const GradeBand& b, bool widenAll)
{
    MSFlexGrid1->setTextMatrix(row, col(BandCol::Number), QString::number(row));
    const QStringList cells{b.小于, b.大于等于, b.等级, b.排序, b.备注};
    for (int c = 0; c < 5; ++c)
        MSFlexGrid1->setTextMatrix(row, col(BandCol::Below) + c, cells[c]);
    MSFlexGrid1->setTextMatrix(row, col(BandCol::Id), QString::number(b.id));
    MSFlexGrid1->setRowKey(row, b.id);
    for (int c = col(BandCol::Below); c <= col(widenAll ? BandCol::Remark : BandCol::Grade); ++c)
        MSFlexGrid1->widenColumnTo(row, c);
}

void frm考评结果评判标准设置::评判标准列表()
{
    errors_.run([&] {
        MSFlexGrid1->setRows(1);
        listed_.clear();
        for (const GradeBand& b : service_.bands(systemId())) {
            listed_.insert(b.id, b);
            MSFlexGrid1->setRows(MSFlexGrid1->rows() + 1);
            const int row = MSFlexGrid1->rows() - 1;
            MSFlexGrid1->setRow(row);
            writeRow(row, b, true);
        }
    });
}

bool frm考评结果评判标准设置::输入检查()
{
    const BandProblem p = GradeBandService::inputProblem(boxes());
    if (!p)
        return true;
    s_.messages().info(this, p.text, platform::programFileTitle());
    // A problem in a field not named here puts the focus in the 排序 box.
    QLineEdit* box = p.field == BandField::Upper   ? Text1[0]
                     : p.field == BandField::Lower ? Text1[1]
                     : p.field == BandField::Grade ? Text1[2]
                                                   : Text1[3];
    box->setFocus();
    return false;
}

// Empties the boxes either way, then toggles add mode. 确定 calls it as well, to leave that mode.
void frm考评结果评判标准设置::新增()
{
    clearBoxes();
    if (Command1->text() == bandsAddCaption) {
        Command1->setText(bandsCancelCaption);
        Command3->setEnabled(true);
        Text1[0]->setFocus();
    } else {
        Command1->setText(bandsAddCaption);
        Command3->setEnabled(false);
    }
}

void frm考评结果评判标准设置::确定()
{
    // The caption is tested here because rowClicked returns it to 新增 without disabling Command3.
    if (Command1->text() == bandsAddCaption || !输入检查())
        return;
    errors_.run([&] {
        GradeBand b = boxes();
        // The service supplies the new ID and runs first; if it throws, the typed values and add
        // mode stay.
        b.id = service_.add(systemId(), b);
        listed_.insert(b.id, b);
        MSFlexGrid1->setRows(MSFlexGrid1->rows() + 1);
        const int row = MSFlexGrid1->rows() - 1;
        MSFlexGrid1->setRow(row);
        writeRow(row, b, true);
        // The caption still reads 取消新增, so this call takes the cancelling branch: empty boxes, 新增
        // again, Command3 disabled.
        新增();
    });
}

void frm考评结果评判标准设置::rowClicked()
{
    if (!currentIsBand())
        return;
    const int row = MSFlexGrid1->row();
    for (int c = 0; c < 5; ++c)
        Text1[c]->setText(MSFlexGrid1->textMatrix(row, col(BandCol::Below) + c));
    filledFrom_ = MSFlexGrid1->rowKey(row).toLongLong();
    Command1->setText(bandsAddCaption);
}

void frm考评结果评判标准设置::修改()
{
    // The band changed is the one whose values the boxes were filled with;
    // with no such band (boxes emptied, or typed in add mode) nothing happens.
    if (Command1->text() == bandsCancelCaption || filledFrom_ == 0)
        return;
    // Searched by key, since the current row may have moved after the boxes were filled; -1 means
    // the band is no longer listed.
    int row = -1;
    for (int r = 1; r < MSFlexGrid1->rows(); ++r) {
        if (MSFlexGrid1->rowKey(r).toLongLong() == filledFrom_)
            row = r;
    }
    if (row < 0 || !输入检查())
        return;
    errors_.run([&] {
        GradeBand b = boxes();
        b.id = filledFrom_;
        // The listed_ entry goes along as the earlier state and is replaced once the update
        // succeeds, so a further change starts from the stored values.
        service_.update(systemId(), b, listed_.value(filledFrom_));
        listed_.insert(b.id, b);
        writeRow(row, b, false);
    });
}

// Works on the grid's current row, not on filledFrom_, and asks first, quoting the row's number.
void frm考评结果评判标准设置::删除()
{
    if (!currentIsBand())
        return;
    const int row = MSFlexGrid1->row();
    const platform::Answer a = s_.messages().show(
        this, {u"你确定要删除序号为 "_s + MSFlexGrid1->textMatrix(row, col(BandCol::Number)).trimmed() + u"的数据吗？"_s,
               platform::Icon::Exclamation, platform::Buttons::YesNo, {}});
    if (a != platform::Answer::Yes)
        return;
    errors_.run([&] {
        // The ID is read while the row still exists; the stored band goes before listed_ and the
        // grid change.
        const qint64 id = MSFlexGrid1->rowKey(row).toLongLong();
        service_.remove(systemId(), listed_.value(id));
        listed_.remove(id);
        if (MSFlexGrid1->rows() > 2)
            MSFlexGrid1->removeItem(row);
        else
            MSFlexGrid1->setRows(1);
        renumber();
        // The boxes may hold the deleted band; clearing them also resets filledFrom_.
        clearBoxes();
    });
}

void frm考评结果评判标准设置::renumber()
{
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        MSFlexGrid1->setTextMatrix(r, col(BandCol::Number), QString::number(r));
}

void frm考评结果评判标准设置::刷新列表()
{
    // Unlike activated(), a refresh also empties the boxes, so a row has to be clicked before 修改
    // does anything.
    评判标准列表();
    clearBoxes();
}

} // namespace evaluation::setup
