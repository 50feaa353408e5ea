// The evaluation system window: placing its list, grid, editor and buttons by its size.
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

// The item-name box's design width (twips): the editor is 13425 wide, the
// label "数据类型" stands at 13425 - 8085 and the box starts at 3120.
constexpr int nameBoxDesignWidth = 13425 - 8085 - 3120 - 75;

int hubTwipsOf(const QWidget* w, int pixels)
{
    return qRound(pixels * 1440.0 / w->logicalDpiX());
}

} // namespace

void Frm考评体系设置::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    layoutControls();
}

// Places the grid, the editor and the buttons by the window's size; each
// step that cannot be done is passed over. At the window's design width and
// wider, everything stands as designed. Narrower, the list gives up some of
// its width first; then the header puts its date and type on a second line
// where its row no longer holds them, the item bar's buttons close up, and
// the editor, too narrow for its buttons' row, stacks: its fields from
// "数据类型" on take a second line, the scoring options go under the
// description, and the three buttons a row of their own. The grid gives up
// the height the stacking takes, down to its least, and the window is then
// as tall as it needs (the main window's area scrolls down to it).
void Frm考评体系设置::layoutControls()
{
    if (!MS1 || !StatusBar1)
        return;
    const int width = hubTwipsOf(this, this->width());
    const int height = hubTwipsOf(this, this->height());
    const int statusHeight = hubTwipsOf(this, StatusBar1->height());
    const int listShort = std::clamp(windowDesignLeast - width, 0, listGives);
    const int gridLeft = 4260 - listShort, barHeight = 615;
    const int gridWidth = width - gridLeft - 45;
    const int w = std::max(gridWidth, 0);

    // The header: its boxes keep their design places; where the bar is too
    // narrow for the type label's text, the name box gives up what is
    // lacking (down to 1500) and the date and type move left with it; where
    // even that is not enough, the date and the type go under the number.
    const int typeEnd = 10710 + hubTwipsOf(this, Label3->fontMetrics().horizontalAdvance(Label3->text())) + 90;
    const bool headerWraps = typeEnd - w > 3855 - 1500;
    const int headerExtra = headerWraps ? 420 : 0;
    const int gridTop = 690 + headerExtra;
    placeTwips(Frame3, gridLeft, 0, w, 645 + headerExtra);
    if (headerWraps) {
        placeTwips(Text2[1], 4620, 180, std::clamp(w - 4620 - 90, 0, 3855), 375);
        placeTwips(Label1_12, 90, 240 + headerExtra, 720, 255);
        placeTwips(Text2[2], 840, 180 + headerExtra, 1185, 375);
        placeTwips(Label3, 2190, 217 + headerExtra, std::clamp(w - 2190, 0, 1800), 300);
    } else {
        const int shortBy = std::clamp(typeEnd - w, 0, 3855 - 1500);
        placeTwips(Text2[1], 4620, 180, 3855 - shortBy, 375);
        placeTwips(Label1_12, 8580 - shortBy, 240, 720, 255);
        placeTwips(Text2[2], 9360 - shortBy, 180, 1185, 375);
        // The type label keeps its design width where the bar has room for
        // it, and ends at the bar's edge where it has not.
        placeTwips(Label3, 10710 - shortBy, 217, std::clamp(w - (10710 - shortBy), 0, 1800), 300);
    }

    // The editor, stacked where it is narrower than its buttons' row: the
    // second line of fields takes 450, the options 1500 + 45 under a
    // description box of 1020, and the buttons 460 more.
    const bool stacked = w < editorDesignLeast;
    const int secondLine = stacked ? 450 : 0;
    const int descriptionTop = 660 + secondLine;
    const int descriptionHeight = stacked ? 1020 : 1500;
    const int pictureLeft = w - 5745 - 60;
    const int pictureTop = stacked ? descriptionTop + descriptionHeight + 45 : 660;
    const int lowerShift = pictureTop + 1500 - 2160;
    const int buttonsTop = 2720 + lowerShift + (stacked ? 460 : 0);
    const int editorHeight = stacked ? buttonsTop + 360 + 115 : 3195;

    // Stacked, or with its header on two lines, the grid keeps its least
    // height even before the window has grown to it: it is placed at once,
    // never left where a wider window had it, under the editor (whose
    // scoring options would then be taken for a panel laid over the grid).
    const int gridHeight = std::max(height - gridTop - statusHeight - editorHeight - barHeight - 40,
                                    stacked || headerWraps ? gridLeast : 0);
    if (gridWidth > 0 && gridHeight > 0)
        placeTwips(MS1, gridLeft, gridTop, gridWidth, gridHeight);
    // The description column takes the spare width: on screen what the
    // columns shown leave, on paper what their design widths leave.
    int spare = w - 300;
    int printedSpare = w - 300;
    for (int c : {0, 1, 2, 3, 4, 6, 7}) {
        spare -= MS1->colWidth(c);
        printedSpare -= MS1->printedWidth(c);
    }
    MS1->setColWidth(hubColDescription, spare > 4500 ? spare : 4500);
    MS1->setPrintedWidth(hubColDescription, printedSpare > 4500 ? printedSpare : 4500);

    const int editorTop = gridTop + std::max(gridHeight, 0) + 20;
    placeTwips(Frame1, gridLeft, editorTop, w, editorHeight);
    placeTwips(Picture1, pictureLeft, pictureTop, 5745, 1500);
    placeTwips(Label2_3, 60, descriptionTop + 60, 800, 255);
    placeTwips(Text1_2, 900, descriptionTop, std::max((stacked ? w - 60 : pictureLeft - 45) - 900, 0),
               descriptionHeight);
    for (const auto& [control, design] : lowerRows_)
        placeTwips(control, design.x(), design.y() + lowerShift, design.width(), design.height());
    placeTwips(Text1[4], 2520, 2270 + lowerShift, std::max(pictureLeft + 5745 - 2520, 0), 345);
    if (stacked) {
        placeTwips(Command3, 900, buttonsTop, 1500, 360);
        placeTwips(Command4, 2500, buttonsTop, 2100, 360);
        placeTwips(Command8, 4700, buttonsTop, 2100, 360);
    } else {
        placeTwips(Command3, 4400, buttonsTop, 1500, 360);
        placeTwips(Command4, 6000, buttonsTop, 2100, 360);
        placeTwips(Command8, 8200, buttonsTop, 2100, 360);
    }
    // The fields from "数据类型" on stand at the editor's right: on the
    // first line as designed, on a second line where the editor stacks.
    // Where the editor is too narrow for the name box's design width, or
    // the second line for the fields, the objective-data box gives up room
    // (down to 1000) before anything overlaps: the data-type label and
    // boxes move right by what it gives.
    const int ruleWidth = w - 8085 - 3120 - 75;
    const int squeeze = std::clamp(stacked ? 60 - (w - 8085) : nameBoxDesignWidth - ruleWidth, 0, 2940 - 1000);
    placeTwips(Label2_2, w - 8085 + squeeze, 270 + secondLine, 760, 255);
    placeTwips(Combo1, w - 7305 + squeeze, 210 + secondLine, 1110, 345);
    placeTwips(Combo2, w - 6135 + squeeze, 210 + secondLine, 2940 - squeeze, 345);
    placeTwips(Label2_10, w - 3135, 270 + secondLine, 560, 255);
    placeTwips(Text1[5], w - 2525, 210 + secondLine, 1440, 345);
    placeTwips(Combo3, w - 2525, 210 + secondLine, 1440, 345);
    placeTwips(Check1, w - 1005, 240 + secondLine, 960, 285);
    // The name box takes what the rule and the squeeze leave it (at least
    // 1050 in an editor as wide as its buttons' row); where the editor
    // stacks, it runs to the editor's right.
    placeTwips(Text1[1], 3120, 210, stacked ? w - 3120 - 60 : ruleWidth + squeeze, 345);

    // The item bar: its buttons as designed where they fit; narrower, they
    // move left, as far as the bar's left, and "退出" closes up to them.
    placeTwips(Frame2, gridLeft, editorTop + editorHeight, w, barHeight);
    const int lacking = std::max(itemBarEnd + 60 - w, 0);
    const int marginGiven = std::min(lacking, itemBarMarginGives);
    const int gapGiven = std::min(lacking - marginGiven, itemBarGapGives);
    placeTwips(Cmd_Add, 1830 - marginGiven, 180, 1455, 315);
    placeTwips(CMD_SAVE, 3300 - marginGiven, 180, 1455, 315);
    placeTwips(Command7, 4770 - marginGiven, 180, 1455, 315);
    placeTwips(Command9, 6240 - marginGiven, 180, 1455, 315);
    placeTwips(Command6, 8580 - marginGiven - gapGiven, 180, 1455, 315);

    const int listHeight = height - 450 - statusHeight - 450;
    if (listHeight > 0)
        placeTwips(List1, 30, 450, 4185 - listShort, listHeight);
    const int listButtonsTop = 450 + std::max(listHeight, 0) + 80;
    placeTwips(Command1, 150, listButtonsTop, 1125, 345);
    placeTwips(Command5, 1320, listButtonsTop, 1125, 345);
    placeTwips(Command2, 2820, listButtonsTop, 1125, 345);
    StatusBar1->setGeometry(0, this->height() - StatusBar1->height(), this->width(), StatusBar1->height());

    // Stacked, or with its header on two lines, the window is as tall as
    // the grid's least and the rest need; as designed, it asks no height.
    const int least = stacked || headerWraps
        ? twipsToPixels(this, gridTop + gridLeast + editorHeight + barHeight + 40) + StatusBar1->height()
        : 0;
    if (minimumHeight() != least)
        setMinimumHeight(least);
}

} // namespace evaluation::setup
