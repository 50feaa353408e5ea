/*
 * Shows a fixed-size dialog that keeps a phrase grid, an edit box and the phrase service in step.
 * Showing the dialog fills the grid from the service; choosing a row copies its phrase into the
 * box, and confirming writes the box back through the service first and into the grid second. Two
 * fields steer the handlers: row_, the grid row they act on, and mode_, which decides whether
 * confirming adds or updates. Service calls run inside errors_.run, so a failure is reported there
 * and the steps after the throwing call are skipped.
 */
#include "documents/phrases/frm常用审批用语设置.h"

#include "platform/core/AppError.h"
#include "platform/controls/UiHelpers.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <algorithm>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace documents {

namespace {
constexpr int numberCol = 0;
constexpr int phraseCol = 1;
constexpr int idCol = 2; // hidden; the row also carries the phrase's ID as its key
}

frm常用审批用语设置::frm常用审批用语设置(shell::Session& session, QWidget* parent)
    : QDialog(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db(), session.user)
{
    setObjectName(u"frm常用审批用语设置"_s);
    setWindowTitle(u"常用审批用语设置"_s);
    setFixedSize(platform::twipsToPixels(this, 6405), platform::twipsToPixels(this, 5490));

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    platform::placeTwips(MSFlexGrid1, 30, 60, 6315, 3945);
    // The row count includes the heading, so phrase n sits in grid row n and an empty list has
    // exactly one row.
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    MSFlexGrid1->setWordWrap(true);
    MSFlexGrid1->setSelectionMode(1);
    MSFlexGrid1->setTextMatrix(0, numberCol, u"序"_s);
    MSFlexGrid1->setTextMatrix(0, phraseCol, u"常用语"_s);
    MSFlexGrid1->setFixedAlignment(numberCol, platform::gridAlign::centreCentre);
    MSFlexGrid1->setFixedAlignment(phraseCol, platform::gridAlign::centreCentre);
    MSFlexGrid1->setColAlignment(phraseCol, platform::gridAlign::leftCentre);
    MSFlexGrid1->setColWidth(numberCol, MSFlexGrid1->textWidth(u"序 "_s) + 180);
    // The phrase column is as wide as its heading plus 48 spaces in the grid's font, with 180
    // added as a margin. fitRowHeight measures phrases against this width.
    MSFlexGrid1->setColWidth(phraseCol, MSFlexGrid1->textWidth(u"常用语"_s + QString(48, u' ')) + 180);
    MSFlexGrid1->setColWidth(idCol, 0);   // the row's ID, kept out of sight

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(u"Text1"_s);
    QFont boxFont(u"宋体"_s);
    boxFont.setPointSizeF(10.5);
    Text1->setFont(boxFont);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    platform::placeTwips(Text1, 60, 4050, 3765, 1365);

    Command1 = new QPushButton(u"新增"_s, this);
    Command1->setObjectName(u"Command1"_s);
    platform::placeTwips(Command1, 4260, 4380, 915, 315);
    Command2 = new QPushButton(u"确定"_s, this);
    Command2->setObjectName(u"Command2"_s);
    platform::placeTwips(Command2, 5220, 4380, 915, 315);
    Command3 = new QPushButton(u"删除"_s, this);
    Command3->setObjectName(u"Command3"_s);
    platform::placeTwips(Command3, 4260, 4740, 915, 315);
    Command4 = new QPushButton(u"退出"_s, this);
    Command4->setObjectName(u"Command4"_s);
    platform::placeTwips(Command4, 5220, 4740, 915, 315);

    // row_ has to be set before the click handler runs, because the handler reads the phrase from
    // row_ and not from the grid's own current row.
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) {
        row_ = row;
        MSFlexGrid1_Click();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void frm常用审批用语设置::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Reloading then would move the current row while the user is working.
    if (!event->spontaneous())
        Form_Activate();
}

void frm常用审批用语设置::keyPressEvent(QKeyEvent* event)
{
    // Esc is swallowed only when the box is modified and the user declines to drop the text. In
    // the other cases the key goes on to QDialog, which closes the dialog on Esc.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && Text1->document()->isModified()
        && !s_.messages().mayDropTypedWork(this, u"常用语已修改，是否放弃修改？"_s)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int frm常用审批用语设置::phraseRows() const
{
    return MSFlexGrid1->rows() - 1;
}

// Neither row_ nor the box is touched here, so cancelling a new phrase can still return to the row
// that was current before.
void frm常用审批用语设置::setMode(Mode mode)
{
    mode_ = mode;
    Command1->setText(mode == Mode::Edit ? u"新增"_s : u"取消"_s);
    Command3->setEnabled(mode == Mode::Edit);
}

// A row's height grows with its phrase: one line and a margin, or as many
// heading-row heights as the phrase needs across the column.
void frm常用审批用语设置::fitRowHeight(int row)
{
    const QFontMetrics metrics(font());
    // With an empty rectangle and no wrap flag, the width is that of the longest line and the
    // height covers the line breaks already in the phrase.
    const QRect bounds = metrics.boundingRect(QRect(), 0, MSFlexGrid1->textMatrix(row, phraseCol));
    // A twip is 1/1440 inch, so at 96 dpi one pixel is 15 twips and a phrase 200 pixels wide
    // measures 3000 + 90 = 3090.
    const double twipsX = 1440.0 / logicalDpiX();
    const double twipsY = 1440.0 / logicalDpiY();
    const int textWidth = qRound(bounds.width() * twipsX) + 90;
    const int textHeight = qRound(bounds.height() * twipsY) + 90;
    const int colWidth = MSFlexGrid1->colWidth(phraseCol);
    // A phrase wider than the column gets (width / column + 1) heading heights: 9000 across a
    // column of 4500 gives 3 of them. The test for a positive column width also guards the
    // division.
    if (textWidth > colWidth && colWidth > 0)
        MSFlexGrid1->setRowHeight(row, qRound((double(textWidth) / colWidth + 1) * MSFlexGrid1->rowHeight(0)));
    else if (textHeight > MSFlexGrid1->rowHeight(row))
        MSFlexGrid1->setRowHeight(row, textHeight);
}

// Expects the row to exist already. It also makes the row current, setting row_ together with the
// grid's row so that the handlers and the highlight agree.
void frm常用审批用语设置::fillRow(int row, const ApprovalPhrase& phrase)
{
    MSFlexGrid1->setTextMatrix(row, numberCol, QString::number(row));
    MSFlexGrid1->setTextMatrix(row, phraseCol, phrase.text);
    MSFlexGrid1->setTextMatrix(row, idCol, QString::number(phrase.id));
    MSFlexGrid1->setRowKey(row, phrase.id);
    fitRowHeight(row);
    MSFlexGrid1->setRow(row);
    row_ = row;
    MSFlexGrid1->setCol(phraseCol);
}

void frm常用审批用语设置::Form_Activate()
{
    errors_.run([&] {
        const QList<ApprovalPhrase> phrases = service_.phrases();
        MSFlexGrid1->setRows(1);
        row_ = 0;
        // Each fillRow moves the current row, so after loading three phrases the grid has 4 rows
        // and row_ is 3. With no phrases row_ stays 0, which Command2_Click takes as a reason to
        // add.
        MSFlexGrid1->setRows(int(phrases.size()) + 1);
        for (int i = 0; i < phrases.size(); ++i)
            fillRow(i + 1, phrases[i]);
    });
}

ApprovalPhrase frm常用审批用语设置::listedPhrase(int row) const
{
    // The text comes from the grid, not from the box, so it is the phrase as last loaded or saved
    // and not what is being typed.
    return {MSFlexGrid1->rowKey(row).toLongLong(), MSFlexGrid1->textMatrix(row, phraseCol)};
}

void frm常用审批用语设置::MSFlexGrid1_Click()
{
    // With nothing to select, the dialog goes straight to entering a new phrase. This is also
    // where deleting the last phrase ends up.
    if (phraseRows() == 0) {
        setMode(Mode::New);
        Text1->setFocus();
        return;
    }
    setMode(Mode::Edit);
    Text1->setPlainText(MSFlexGrid1->textMatrix(row_, phraseCol));
    Text1->selectAll();
    // A phrase reached by the arrows leaves the keys on the list.
    if (!platform::chosenByKeys(MSFlexGrid1))
        Text1->setFocus();
}

void frm常用审批用语设置::Command1_Click()
{
    if (mode_ == Mode::Edit) {
        setMode(Mode::New);
        Text1->clear();
        // A new phrase starts out unmodified, so Esc asks only after something has been typed.
        Text1->document()->setModified(false);
        Text1->setFocus();
    } else if (phraseRows() > 0) {
        // Cancelling reloads the phrase of row_ into the box and returns to edit mode. With an
        // empty list there is no phrase to go back to, so the button leaves the new mode on.
        MSFlexGrid1_Click();
    }
}

void frm常用审批用语设置::Command2_Click()
{
    const QString text = platform::storedText(Text1);
    errors_.run([&] {
        // With no phrase to edit, the box can only become a new phrase.
        if (mode_ == Mode::New || row_ < 1) {
            // The service supplies the ID and runs before the grid grows; if it throws, no row is
            // left behind for a phrase that was not stored.
            const qint64 id = service_.add(text);
            const int row = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(row + 1);
            fillRow(row, {id, text});
        } else {
            const int row = row_;
            // The update needs the old phrase as the grid still shows it, so it must come before
            // the cell is overwritten with the new text.
            service_.update(listedPhrase(row), text);
            MSFlexGrid1->setTextMatrix(row, phraseCol, text);
            fitRowHeight(row);
            MSFlexGrid1->setCol(phraseCol);
        }
        // Reached only when the service call succeeded. After a failure the mode and the modified
        // flag stay as they were, and the typed text can be saved again.
        setMode(Mode::Edit);
        Text1->document()->setModified(false);
    });
}

void frm常用审批用语设置::Command3_Click()
{
    const int row = row_;
    if (row < 1)
        return;
    const QString phrase = MSFlexGrid1->textMatrix(row, phraseCol);
    if (s_.messages().show(this, {u"确认要删除 "_s + phrase + u" ?"_s, platform::Icon::Information,
                                  platform::Buttons::YesNo, platform::programTitle()})
        != platform::Answer::Yes)
        return;
    // The grid row goes only after the service has removed the phrase, so a failed removal leaves
    // the list as it was.
    if (!errors_.run([&] { service_.remove(listedPhrase(row)); }))
        return;
    // More than two rows means that at least one phrase remains after the removal; otherwise the
    // grid shrinks to its heading.
    if (MSFlexGrid1->rows() > 2) {
        MSFlexGrid1->removeItem(row);
        for (int r = 1; r < MSFlexGrid1->rows(); ++r)
            MSFlexGrid1->setTextMatrix(r, numberCol, QString::number(r));
        // The phrase that moved up becomes current, or the new last one when the bottom row was
        // deleted: removing row 3 of 3 phrases leaves 3 grid rows, and min(3, 2) selects row 2.
        row_ = std::min(row, MSFlexGrid1->rows() - 1);
        MSFlexGrid1->setRow(row_);
    } else {
        MSFlexGrid1->setRows(1);
        row_ = 0;
    }
    MSFlexGrid1_Click();
}

void frm常用审批用语设置::Command4_Click()
{
    close();
}

} // namespace documents
