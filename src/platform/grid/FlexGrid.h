#pragma once

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QPointer>
#include <QTableView>

#include "platform/grid/FlexGridModel.h"
#include "platform/core/Money.h"

#include <functional>
#include <optional>

class QPainter;

namespace platform {

// The grid every window shows, addressed like the flex grid the old client's
// windows were built on: rows and columns from 0 including the fixed caption
// rows and columns, a current cell (row/col), sizes in twips and alignment
// codes. The fixed rows and columns stay in place while the rest scrolls.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    FlexGridModel* gridModel() const { return model_; }

    int rows() const { return model_->rows(); }
    void setRows(int rows);
    int cols() const { return model_->cols(); }
    void setCols(int cols);
    int fixedRows() const { return model_->fixedRows(); }
    void setFixedRows(int rows);
    int fixedCols() const { return model_->fixedCols(); }
    void setFixedCols(int cols);

    QString textMatrix(int row, int col) const { return model_->text(row, col); }
    void setTextMatrix(int row, int col, const QString& text) { model_->setText(row, col, text); }
    void clear() { model_->clear(); }
    QVariant rowKey(int row) const { return model_->rowKey(row); }
    void setRowKey(int row, const QVariant& key) { model_->setRowKey(row, key); }
    QVariant cellValue(int row, int col) const { return model_->cellValue(row, col); }
    bool cellEdited(int row, int col) const { return model_->cellEdited(row, col); }
    void setCell(int row, int col, const QString& text, const QVariant& value, bool edited = false)
    {
        model_->setCell(row, col, text, value, edited);
    }
    // An amount in a cell: shown as Money shows it ("0.00") and held as the
    // cell's value; `edited` when the user typed it (an editor's commit).
    void setFigure(int row, int col, Money amount, bool edited = false)
    {
        model_->setCell(row, col, amount.toText(), QVariant::fromValue(amount), edited);
    }
    // The amount the cell holds (setFigure, or setCell with a Money value);
    // nothing where it holds none, whatever its text.
    std::optional<Money> figure(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& colour) { model_->setCellBackColor(row, col, colour); }
    void setCellForeColor(int row, int col, const QColor& colour) { model_->setCellForeColor(row, col, colour); }
    void setCellFontUnderline(int row, int col, bool underline) { model_->setCellFontUnderline(row, col, underline); }
    void setCellFontBold(int row, int col, bool bold) { model_->setCellFontBold(row, col, bold); }
    void setCellPicture(int row, int col, const QPixmap& picture) { model_->setCellPicture(row, col, picture); }
    void setCellPictureAlignment(int row, int col, int code) { model_->setCellPictureAlignment(row, col, code); }
    void addItem(const QString& text, int index = -1);
    void removeItem(int row);

    // The current cell. Code may make a fixed cell current (to write a
    // caption through setText); a click never does.
    int row() const { return row_; }
    void setRow(int row);
    int col() const { return col_; }
    void setCol(int col);
    QString text() const { return model_->text(row_, col_); }
    void setText(const QString& text) { model_->setText(row_, col_, text); }

    // Sizes in twips (1440 to the inch at the screen's logical resolution).
    // A width or height of 0 hides the column or row; -1 restores the default.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    // The height the row was given (setRowHeight, or its followed texts'
    // wrapped height), also where its view shows it shorter (rowRoom).
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // The cell's rectangle in the coordinates of `in` (the grid itself when
    // null, else a widget of the same window), for a box or button laid
    // exactly over the cell; an empty rectangle for a hidden row or column.
    QRect cellRect(int row, int col, const QWidget* in = nullptr) const;
    double twipsPerPixelX() const;
    int widthTwips() const;   // the grid's own width, as layout rules take it
    double twipsPerPixelY() const;
    int textWidth(const QString& text) const;   // in twips, by the grid's font
    // The width (twips) a caption padded with blanks gives a column by
    // design: its text by the grid's font and each blank half an ideograph.
    int captionWidth(const QString& padded) const;
    // The width (twips) the same padded caption gives its column on paper
    // and in an exported workbook: the caption with its blanks in the
    // grid's font, as the design measured it.
    int designWidth(const QString& padded) const { return textWidth(padded); }
    // Gives the column the width a padded caption designs, plus `margin`:
    // on screen each blank counts half an ideograph (captionWidth); printouts
    // and workbooks keep the design width (designWidth).
    void setCaptionColWidth(int col, const QString& padded, int margin);
    // The width (twips) a printout or an exported workbook gives the column:
    // its design width (setCaptionColWidth, setPrintedWidth), widened where a
    // cell was widened beyond it, while no code has set the column's width
    // since; otherwise the column's width.
    int printedWidth(int col) const;
    // A printed width apart from the screen's, for a column a layout rule
    // works out from the other columns' widths both ways.
    void setPrintedWidth(int col, int twips);
    // The width (twips) the cell's column needs for the cell's text to show
    // whole, every line of it, in the cell's font with the view's margins;
    // a caption's trailing blanks need no room.
    int fittingWidth(int row, int col) const;
    // The same width for a text of one line in the grid's font, in no cell
    // yet: the cap of a column that is to hold figures up to that text.
    int fittingWidthOf(const QString& text) const;
    // The height (twips) the cell's row needs for the cell's text, wrapped
    // at the column's width as the view lays it out, to show whole.
    int wrappedHeight(int row, int col) const;
    // Both measures of a cell's text at the cost of one: the width (twips,
    // as textWidth gives it) of each of its lines split
    // at lineBreak, a line's CR and LF breaks inside it taking the widest
    // part; and its wrappedHeight.
    struct TextExtent {
        QList<int> lineWidths;
        int wrappedHeight = 0;
    };
    TextExtent textExtent(int row, int col, QStringView lineBreak) const;
    // Rows that follow the texts of some columns: each data row as high as
    // the tallest of those columns' texts wrapped at its column's width
    // (wrappedHeight), and never lower than it is without: the height code
    // gave it (setRowHeight) or else the grid's one-line height. Kept so as
    // the columns' widths change (a resize, the grid's own fitting, code)
    // and as the texts change, a row growing and shrinking alike. The grid
    // wraps its texts from then on. An empty list stops it: the rows keep
    // the heights they have. In every grid no data row stands taller than
    // the view below the fixed rows (never lower than one line): a text cut
    // there shows whole in the cell's tip (cellTip).
    void setRowsFollow(const QList<int>& cols);
    const QList<int>& rowsFollow() const { return following_; }
    // Widens the cell's column to its fitting width when that is more than
    // the column's width now; a column never narrows here.
    void widenColumnTo(int row, int col);
    // Gives the column a width measured to fit its texts. A fitted column
    // (also one widened to a cell) stays marked so until code sets its width
    // outright: its texts are meant to show whole.
    void setFittedWidth(int col, int twips);
    // Widens the column, where it is narrower, so its captions (the fixed
    // rows' texts) show whole, on screen and on paper: their characters, not
    // the trailing blanks that pad them; a design width wider than that stays.
    void widenToCaptions(int col);
    bool isFitted(int col) const { return fitted_.contains(col); }
    // The widest the column grows to fit its texts (widenColumnTo,
    // setFittedWidth), in twips: a column that shows stored names keeps its
    // share of the grid however long one name is. A text longer than that
    // shows cut with an ellipsis, and its whole text is the cell's tip
    // (cellTip). Printouts and workbooks still take the fitted width. 0
    // lifts the cap.
    void setWidthCap(int col, int twips);
    // The tip a cell shows under the pointer: its whole text where the cell
    // shows it cut (a stored figure or name wider than its column, capped or
    // at the width the design gives it, or than the cells merged with it; a
    // text of more lines than the cell holds), else nothing.
    QString cellTip(int row, int col) const;
    // The same tip for the keys: where a key (an arrow, a page key, Home or
    // End, Tab into the grid) makes a cell current that shows its text cut,
    // or Shift+F1 (the desktop's "what's this") asks on the current cell,
    // the whole text shows in the cell's tip just below the cell, while
    // the grid has the keys. It goes as the current cell moves to a cell
    // that cuts nothing, as the keys leave the grid, or at Esc, which then
    // does nothing else. A click shows none (the pointer's rest has its
    // own); nothing is edited, chosen or run by it. The text of the tip
    // shown for the keys, or nothing.
    QString keyTip() const;
    // The text the cell is drawn with as the grid stands: its own, or, where
    // it is taller than the cell, cut after the last line the cell holds
    // whole, which ends with "…".
    QString shownText(int row, int col) const;
    // A column that gives way: the columns so marked share the width the
    // other shown columns leave of the view (room kept for a scroll bar down
    // the side), each by the width it has when marked, again as the grid is
    // resized and as the others widen or hide, so the columns stand whole in
    // view without a sideways scroll; none narrows below its `leastTwips` nor
    // below its captions' characters, and only there does the grid scroll
    // sideways. A text such a column cuts shows whole in the cell's tip
    // (cellTip); its own texts never widen it (widenColumnTo); printouts and
    // workbooks keep the width it had. Marking a column again changes its
    // least width; -1 unmarks them all, and the columns that narrow to
    // their captions.
    //
    // Every grid keeps its columns in its width as far as their texts
    // allow: where the shown columns (with the least widths of those that
    // give way) need more than the view has, the columns that do not give
    // way first give up the room beyond their texts (their captions'
    // characters included), each in proportion to what it can spare, and
    // take it back as the view widens or their texts grow; so an action
    // column, an amount or a decision beside them stays in view. A column
    // never narrows below a text it holds; a column of pictures or without
    // texts keeps its width.
    // colWidth answers the width the column shows; printouts and workbooks
    // keep the width code gave it. A grid whose design shows every column at
    // the width it gives it, and scrolls sideways where they need more than
    // its width, says so (setKeepsWidths).
    //
    // A column that gives way takes the room beyond the others' texts in the
    // same way until its own texts show whole, not only up to its least.
    // Where even the others at their texts leave it less than its least, the
    // columns marked to narrow to their captions (setNarrowsToCaption: names,
    // numbers, dates a user can read whole in the tip) give up the room
    // beyond their captions too, in proportion; where that is still short,
    // the columns that give way go below their least, down to their captions.
    void setGivingWay(int col, int leastTwips);
    bool givesWay(int col) const;
    void setKeepsWidths(bool keeps);
    void setNarrowsToCaption(int col, bool narrows);
    // Marks exactly `cols` to narrow to their captions, the others not,
    // and fits the columns once for all of them.
    void setNarrowingToCaptions(const QSet<int>& cols);
    bool narrowsToCaption(int col) const { return narrowing_.contains(col); }

    // Lays the grid out from a design format string: one column per part
    // between "|", the part's text with its blanks as the caption of the
    // first row, a leading "<", ">" or "^" aligning the column and its fixed
    // cells left, right or centred (and left out of the caption; no mark is
    // left), the caption with its trailing blanks giving the initial width
    // (setCaptionColWidth), widened where the caption's characters would not
    // show whole. A part without a caption keeps the default width.
    void setFormatString(const QString& format);

    int colAlignment(int col) const { return model_->colAlignment(col); }
    void setColAlignment(int col, int code) { model_->setColAlignment(col, code); }
    int fixedAlignment(int col) const { return model_->fixedAlignment(col); }
    void setFixedAlignment(int col, int code) { model_->setFixedAlignment(col, code); }

    // Cells with equal non-empty texts shown as one: mode 0 never, 1 free,
    // 2 restrict rows, 3 restrict columns, 4 restrict both, 5 free within
    // the fixed rows only (headings merge, data cells never do).
    int mergeCells() const { return mergeCells_; }
    void setMergeCells(int mode);
    bool mergeCol(int col) const { return model_->mergeCol(col); }
    void setMergeCol(int col, bool merge);
    bool mergeRow(int row) const { return model_->mergeRow(row); }
    void setMergeRow(int row, bool merge);
    void refreshMerges();   // recomputes the merged cells now rather than on the next event loop turn

    // Dresses a data row as a caption row between the others (a second
    // heading inside a list): cells fromCol..toCol take the caption rows'
    // background, an empty one among them a single blank, and the row merges
    // its runs of equal cells, so the blank fillers show as one span.
    void dressAsCaptionRow(int row, int fromCol, int toCol);

    bool redraw() const { return redraw_; }
    void setRedraw(bool redraw);

    // 0 selects the current cell, 1 its whole row, 2 its whole column.
    using QTableView::setSelectionMode;
    void setSelectionMode(int code);

    int mouseRow() const { return mouseRow_; }   // the cell of the last click, -1 outside the cells
    int mouseCol() const { return mouseCol_; }

    // How the user chooses in the grid, the one way every window listens:
    // rowChosen - the user made a data row current: a left press on any of
    //   its cells, the fixed columns included (every press, the same row
    //   again too); a drag or a key moving the current cell to another row;
    //   Enter or Space on a current row not chosen since the rows were
    //   filled (a grid's only row, made current by the code that filled it),
    //   in a grid with neither cell editors nor cellActivated connected.
    //   Windows show the row's record on it. Code moving the current cell
    //   chooses nothing, and the caption rows are never chosen.
    // cellActivated - a press and release on the same cell of a data row
    //   (a fixed column's cell included), or Enter or Space on the current
    //   cell; the only signal that runs a cell's action. Arrow keys never
    //   activate.
    // doubleClicked - a double click on a cell of a data row; also Enter on
    //   the current cell of a data row in a grid with neither cell editors
    //   nor cellActivated connected (Enter opens what a double click opens).
    // captionClicked - a press and release on the same cell of a caption
    //   row: the user points at that column. It changes nothing else, and
    //   no other signal comes with it.
    // Tab or Shift+Tab into a grid whose current cell is a caption (the grid
    // was just filled, or code wrote a caption through the current cell)
    // lands on its first data row, as Down would from the caption: the row
    // is chosen, and Enter and Space act on it.

    // A box the window lays over a cell to edit it in place. While it is
    // shown, every action of its window first hands the box to `commit`,
    // which puts its text into the cell, or refuses the text, says why and
    // returns false: a press on a cell or a key on the grid, and a press, a
    // key or a shortcut anywhere else in the window outside the box (a
    // button, a menu key, another box). On a refusal the press, key or
    // shortcut is dropped and the box keeps its text and the focus: a refused
    // figure never stays behind in a box while the window goes on with what
    // its cell held before. Ctrl, Shift or Alt alone does nothing, and Esc in
    // the box puts back the text of the cell it lies over.
    void addCellEditor(QWidget* editor, std::function<bool()> commit);
    // Which data cells open an editor when activated (a click, Enter,
    // Space). A printable key typed on the grid itself, on such a cell, or
    // the text an input method commits there, activates it as a click would
    // and goes into the editor that took the focus, in place of its text, as
    // a spreadsheet takes a key typed on a cell. Elsewhere, and on a grid
    // without it, a printable key does nothing: the grid has no search by
    // typed letters, so a key never makes another row current.
    void setTypingOpens(std::function<bool(int row, int col)> opens)
    {
        typingOpens_ = std::move(opens);
        setAttribute(Qt::WA_InputMethodEnabled, bool(typingOpens_));
    }

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void rowChosen(int row);
    void cellActivated(int row, int col);
    void doubleClicked(int row, int col);
    void captionClicked(int col);
    // The grid's size changed: columns that take the free width get it here.
    void resized();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    template <typename Change> void reshape(Change change);
    void moveCurrent(int row, int col);
    void applyColWidth(int col, int twips);   // the screen's width alone
    void widenPrinted(int col, int twips);
    // A fixed cell's trailing blanks need no room: the view clips the ones
    // that do not fit, and a printout shows the caption whole without them.
    int fittingPixels(int row, int col) const;
    qreal advanceOf(const QString& text, const QFont& font) const;
    qreal widestLine(int row, int col) const;   // pixels: the advance of the cell's widest line
    // The look a cell's measures are taken in (FlexGridModel::Measured):
    // the grid's font, style and palette as they stand, and the cell's own.
    quint64 measuredLook(bool bold, bool underline, bool caption) const
    {
        return quint64(look_) << 3 | (bold ? 1 : 0) | (underline ? 2 : 0) | (caption ? 4 : 0);
    }
    QFont cellFont(int row, int col) const;   // the grid's font as the cell's look changes it
    int textMargin() const;
    QString drawnText(int row, int col, bool* cut) const;   // shownText, and whether it is cut to the cell's lines
    // Shows the current cell's tip for the keys (keyTip) where the grid has
    // them and the cell cuts its text, else puts away the one shown; says
    // whether a tip shows.
    bool showKeyTip();
    void hideKeyTip();
    int wrappingRoom(int col) const;   // the room (pixels) a cell's text wraps in at its column's width
    void chooseAt(int row, int col, bool always);
    void syncCurrent();
    int rowAtPoint(int y) const;
    int colAtPoint(int x) const;
    void scheduleMerges();
    void dropSpans();
    void applyLook();
    void reportChosen(int row);
    int frozenHeight() const;
    int frozenWidth() const;
    void paintFrozen(QPainter& painter, int firstRow, int lastRow, int firstCol, int lastCol,
                     const QRect& clip);
    void fitGivingWay();
    // A column whose width the view's header sets by itself as it lays its
    // sections out (stretched over the room the others leave, or sized to
    // its contents): it gives up no room, and a stretched one counts in a
    // fit at what its texts need.
    bool sizedByHeader(int col) const;
    // The header lays its sections out by itself and tells of each size it
    // changes before it holds it (`after`, where the section still has its
    // old size); what is read of the columns meanwhile is stale, and a width
    // set then is put back by the header as its pass goes on.
    bool headerLaying(Qt::Orientation orientation, int section, int after) const;
    // Once the header's pass is done, at the event loop's next turn: the
    // columns fit the room as the header left it (scheduleFit), and every
    // box anchored on a cell is laid on it again (layAnchoredBoxes).
    void afterHeaderLaid();
    // The width (pixels) code gave the column, before it gave up room.
    int ownWidth(int col) const { return columnWidth(col) + yielded_.value(col, 0); }
    // Gives back the room the columns gave up; the shown widths are then
    // the widths code gave them.
    void restoreYielded();
    // Frees up to `wanted` pixels from the columns that do not give way,
    // down to their texts (with `toCaptions`, those that narrow to their
    // captions down to them); returns the pixels freed.
    int yieldRoom(int wanted, bool toCaptions = false);
    int widthOfTexts(int col) const;   // pixels; the column's own width when it has no texts or pictures
    int widthOfCaptions(int col) const;   // pixels; 0 without captions
    // Pixels: the column's widest text below the captions, 0 without any; or
    // `cap` where a text is as wide, the texts after it left unmeasured.
    int widthOfCells(int col, int cap) const;
    // What a column's texts need, kept for the grid's texts and looks as
    // they stand: every fit of the columns (one for each width a resize
    // sets) reads it instead of going through the rows again. Its cells are
    // measured in their order only as far as a fit needs them: up to one as
    // wide as the width the fit asks about (widthOfCells).
    struct ColumnTexts {
        quint64 contents = 0;   // contents_ when read; 0: never
        quint32 look = 0;       // look_ when read
        bool gridLine = false;
        int captions = 0;       // pixels: the widest caption's fitting width, 0 without captions
        int cells = 0;          // pixels: the widest of the cells measured, 0 without any
        int measuredTo = 0;     // the row after the last cell measured
        bool textPicture = false;   // a cell with a text draws a picture
        bool picture = false;       // a cell draws a picture
    };
    ColumnTexts& columnTexts(int col) const;
    void scheduleFit();
    // Fits rows from..to (clamped to the data rows) to the followed columns'
    // wrapped texts (setRowsFollow).
    void followRows(int from, int to);
    void followAllRows() { followRows(0, rows() - 1); }
    // A followed column changed width: every row follows it once, when the
    // event loop next turns, or sooner where a row's height or place is asked
    // for (rowHeight, cellRect, visualRect, scrollTo) or the rows are drawn,
    // however many widths the change set meanwhile.
    void scheduleFollow();
    void settleFollowing();
    // The tallest a data row stands (pixels): the view's height below the
    // fixed rows, never less than one line; no bound while the grid is not
    // shown. A row's text that needs more is cut, whole in its tip.
    int rowRoom() const;
    // The view's height changed: the data rows take their heights again
    // within the new room.
    void fitRowsToView();
    // The height (pixels) a data row stands at when its view has room for
    // it: the height code gave it, or its followed texts' wrapped height
    // where that is more.
    int standingHeight(int row) const;

    FlexGridModel* model_;
    int row_ = 0;
    int col_ = 0;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    int chosenRow_ = -1;     // the row last reported chosen, while the rows stand
    int pressRow_ = -1;      // the cell a left press went down on, for cellActivated()
    int pressCol_ = -1;
    int captionPressRow_ = -1;   // the caption cell a left press went down on, for captionClicked()
    int captionPressCol_ = -1;
    bool reshaping_ = false;   // rows or columns are being added or removed
    int mergeCells_ = 0;
    bool mergesPending_ = false;
    bool hasSpans_ = false;
    bool redraw_ = true;
    QSet<int> fitted_;
    QHash<int, int> caps_;   // setWidthCap's widths, by column
    struct GivingWay {
        int col;
        int least;   // twips
        int share;   // the width (twips) it had when marked
    };
    QList<GivingWay> giving_;   // setGivingWay's columns
    bool fittingGiving_ = false;
    QHash<int, int> yielded_;   // pixels each column gave up to keep the others in view
    bool fitPending_ = false;
    bool boxesToLay_ = false;   // afterHeaderLaid asked for the anchored boxes to be laid again
    bool keepsWidths_ = false;   // setKeepsWidths: no column gives up its room
    QSet<int> narrowing_;        // setNarrowsToCaption's columns
    QHash<int, int> printedWidths_;   // design widths apart from the screen's, by column
    QList<int> following_;            // setRowsFollow's columns
    bool followPending_ = false;      // a followed column changed width since the rows followed it
    bool followQueued_ = false;       // scheduleFollow's call waits in the event loop
    QHash<int, int> givenHeights_;    // twips code gave each row (setRowHeight), kept with the row
    int fittedRoom_ = -1;             // rowRoom() as the rows last took their heights
    // The tip shown for the keys (showKeyTip): its cell and text.
    struct KeyTip {
        int row = -1;
        int col = -1;
        QString text;
    };
    KeyTip keyTip_;
    struct CellEditor {
        QPointer<QWidget> editor;
        std::function<bool()> commit;
    };
    friend class CellEditorGate;
    // Commits every shown editor of the grid; false when one refused.
    bool commitEditors();
    bool hasShownEditor() const;
    bool inCellEditor(const QWidget* widget) const;
    void refocusEditor();
    bool restoreEditorText(QWidget* box);
    // Puts back the cell's text into each shown editor and hides it, taking
    // nothing: an action that leaves the window goes on without it.
    void dropEditors();
    // A printable key typed on the grid itself (typingOpens_); true when an
    // editor took it.
    bool typeIntoCell(const QKeyEvent& key);
    // The same for an input method's text: the event, its commit in it,
    // goes on to the editor.
    bool typeIntoCell(QInputMethodEvent* text);
    // Activates the current cell for typing on it (typingOpens_) and returns
    // the editor that took the focus, its text selected for what is typed to
    // take its place; null when no editor opened.
    QWidget* openCellForTyping();
    // Keeps the keys on the grid when a box placed over it that holds the
    // focus is hidden, instead of letting them go on to the next control.
    void watchPlacedBox(QWidget* box);
    // A box laid over the cells (an editor on a cell, a button at its edge)
    // goes with its cell as the columns and rows change: `section` across
    // (a column) or down (a row) went from `before` to `after` pixels. A box
    // beyond it moves with it; one lying on it edge to edge takes its new
    // width or height; one at its far edge moves with that edge.
    void keepBoxesOnCells(Qt::Orientation orientation, int section, int before, int after);
    // Where a box laid over the cells stands on the cell under its middle:
    // the distances (pixels) of its edges from the cell's, taken as the
    // window lays or shows it.
    struct BoxAnchor {
        int row = -1;
        int col = -1;
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };
    void anchorBox(QWidget* box);
    // The boxes laid over the cells that are shown: those of the grid's view,
    // and its editors wherever they lie.
    QList<QWidget*> shownBoxes() const;
    // Lays the box on its cell by its anchor, as the cell stands now.
    void layOnAnchor(QWidget* box, const BoxAnchor& anchor);
    // Lays every shown box that has an anchor on its cell.
    void layAnchoredBoxes();
    // A box laid over the cells, as keepBoxesOnCells lays them: a child of
    // the view or a cell editor wherever it lies. The grid's own scroll bars,
    // whose events come to eventFilter too, are none.
    bool laidOnCells(const QWidget* box) const;
    QHash<const QWidget*, BoxAnchor> anchors_;
    bool placingBoxes_ = false;   // keepBoxesOnCells lays the boxes: no anchor is taken
    // The cell's rectangle in the view, as visualRect gives it, without
    // settling the rows that follow their texts first.
    QRect shownCellRect(const QModelIndex& index) const;
    std::function<bool(int, int)> typingOpens_;
    QList<CellEditor> editors_;
    bool committing_ = false;      // an editor's commit runs (its box may take the focus back)
    bool pressRefused_ = false;    // the last press stopped at an editor's refusal
    // The selection a one-line editor had as the keys last left it, which
    // refocusEditor gives back with the keys (Qt takes it away as they go).
    struct LeftSelection {
        QPointer<QWidget> box;
        int start = -1;
        int length = 0;
        int cursor = 0;
    };
    LeftSelection leftSelection_;
    // Counts the grid's looks (its font, style and palette): a new one makes
    // every measure taken in the one before stale.
    quint32 look_ = 1;
    // Counts the changes of the grid's texts, their looks and its rows and
    // columns: a column's measure of its texts holds until the next one.
    quint64 contents_ = 1;
    mutable QList<ColumnTexts> columnTexts_;   // by column
    mutable QHash<QString, qreal> advances_;   // advanceOf's texts met before, by the grid's font
    // A text wrapped at a room in the grid's font or its bold or underlined
    // form: rows that follow their texts meet the same opinions at the same
    // widths again, as a change of widths goes by.
    struct WrappedText {
        QString text;
        int room = 0;
        bool bold = false;
        bool underline = false;
        friend bool operator==(const WrappedText&, const WrappedText&) = default;
        friend size_t qHash(const WrappedText& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.room, key.bold, key.underline);
        }
    };
    mutable QHash<WrappedText, qreal> wrappedHeights_;   // wrappedHeight's texts met before (pixels), by the grid's font
};

} // namespace platform
