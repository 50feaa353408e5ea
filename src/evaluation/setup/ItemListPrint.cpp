/*
 * Prints a grid as a ruled table over as many pages as it needs, or hands the job to the
 * print-format window when formatsFor finds a stored format for the user. printItemList makes that
 * choice; printItemGrid sets the printer's unit, has the columns measured and settles the paper's
 * orientation before anything is drawn. The row loop then decides page breaks and rules, and
 * passes each cell's text on to be wrapped, aligned and printed. Scale, page bottom and line
 * height are shared as fields, so the row loop must set them before a cell prints.
 */
#include "evaluation/setup/ItemListPrint.h"

#include "evaluation/setup/EvaluationOpenTags.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/printing/Printer.h"
#include "print/CustomPrintFormat.h"
#include "print/frm打印控制.h"
#include "shell/Session.h"

#include <QStringList>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace evaluation::setup {

namespace {

constexpr int printedColumns = 8;
// In twips, the unit printItemGrid sets, so 45 is 2.25 points. It is added after scaling and does
// not shrink with the table.
constexpr double cellMargin = 45;

// Rounds half to even, as the printout's measures are rounded.
qint32 whole(double v)
{
    // With the default rounding mode, which nearbyint follows, 2.5 gives 2 and 3.5 gives 4.
    return qint32(std::nearbyint(v));
}

// One print job: measureColumns must run before print, which divides the paper width by the
// measured total.
class ItemGridPrinter {
public:
    ItemGridPrinter(platform::Printer& printer, platform::FlexGrid& grid, QString organisation, QString entry)
        : p_(printer), grid_(grid), organisation_(std::move(organisation)), entry_(std::move(entry)) {}

    // Adds up the unscaled column edges. Widths 600, 0 and 900 give left edges 0, 600, 600, right
    // edges 600, 610, 1500 and a total of 1500: the nominal 10 of a column without width moves
    // neither the next column nor the total.
    void measureColumns()
    {
        qint32 left = 0;
        total_ = 0;
        for (int i = 0; i < printedColumns && i < grid_.cols(); ++i) {
            const qint32 width = grid_.printedWidth(i);
            columnLeft_[i] = left;
            columnRight_[i] = width > 0 ? left + width : left + 10;
            left += width;
            total_ += width;
        }
    }
    qint32 totalWidth() const { return total_; }

    void print()
    {
        const double pageHeight = whole(p_.scaleHeight());
        const double paperWidth = whole(p_.scaleWidth());
        // The table only ever shrinks: a total of 12000 on paper 9000 wide gives 0.75, while a
        // narrower table stays at 1. The test for a total above zero avoids a division by zero.
        float s = total_ > 0 ? float(paperWidth / total_) : 1.0f;
        if (s > 1)
            s = 1;
        s_ = s;
        const double tableWidth = double(s) * total_;
        qint32 y = 0;
        bool newPage = true;
        bool rowOnPage = false;
        for (int r = 0; r < grid_.rows(); ++r) {
            if (newPage) {
                newPage = false;
                rowOnPage = false;
                y = 标题打印();
            }
            qint32 h = whole(grid_.rowHeight(r) * double(s));
            if (y + h > pageHeight) {
                // A page must hold at least one row before it may be broken; otherwise a row
                // taller than a whole page would ask for new pages without end.
                if (rowOnPage) {
                    p_.line(0, y, tableWidth, y);
                    newPage = true;
                    p_.newPage();
                    // Cancels the loop's increment, so the same row is tried again under the
                    // titles of the new page.
                    --r;
                    continue;
                }
                // Taller than the room under the titles: printed cut at the page's end.
                h = qMax<qint32>(0, qint32(pageHeight) - y);
            }
            pageBottom_ = pageHeight;
            // Set again for each row because the titles leave their own font and size on the
            // printer.
            p_.setFontName(grid_.font().family());
            p_.setFontSize(grid_.font().pointSizeF() * double(s));
            p_.line(0, y, tableWidth, y);
            for (int i = 0; i < printedColumns; ++i)
                p_.line(double(s) * columnLeft_[i], y, double(s) * columnLeft_[i], y + h);
            p_.line(double(s) * columnRight_[printedColumns - 1], y, double(s) * columnRight_[printedColumns - 1],
                    y + h);
            for (int i = 0; i < printedColumns && i < grid_.cols(); ++i)
                单元格内容打印(y, h, grid_.textMatrix(r, i), i, grid_.colAlignment(i));
            y += h;
            rowOnPage = true;
        }
        p_.line(0, y, tableWidth, y);
        p_.endDoc();
        grid_.setRow(0);
        grid_.setCol(printedColumns - 1);
    }

private:
    // Returns the y at which the first row of the page starts. Each font size is set before its
    // text is measured, since the centring depends on that width.
    qint32 标题打印()
    {
        const double width = p_.scaleWidth();
        p_.setFontName(u"宋体"_s);
        p_.setFontSize(14);
        p_.setCurrentX((width - whole(p_.textWidth(organisation_))) / 2);
        p_.setCurrentY(p_.textHeight(organisation_) / 2);
        p_.print(organisation_);
        p_.setFontSize(12);
        p_.setCurrentX((width - whole(p_.textWidth(entry_))) / 2);
        p_.setCurrentY(p_.currentY() + p_.textHeight(entry_));
        p_.print(entry_);
        return whole(p_.currentY() + p_.textHeight(entry_));
    }

    // One printed line of a cell, left out when it would run past the page.
    void line(const QString& text, double x)
    {
        // The half unit absorbs rounding: with the page's bottom at 15000, a line ending at
        // 15000.4 still prints. Only x is set below, so the lines of a cell follow each other by
        // the y that print leaves behind.
        if (p_.currentY() + lineHeight_ > pageBottom_ + 0.5)
            return;
        p_.setCurrentX(x);
        p_.print(text);
    }

    // Breaks between characters, keeping room for one wide character: at width 1000 with a wide
    // character of 200, a line of 800 takes another character and one of 810 does not. A line
    // accepts its first character whatever its width, so a very narrow column gets one character a
    // line.
    QStringList wrap(const QString& text, double width) const
    {
        QStringList lines;
        QString current;
        const double wide = p_.textWidth(u"德"_s);
        for (QChar c : text) {
            if (!current.isEmpty() && p_.textWidth(current) + wide > width) {
                lines << current;
                current.clear();
            }
            current += c;
        }
        if (!current.isEmpty())
            lines << current;
        // Blanks a line ends with print nothing: they take no line of their own.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Text with line breaks and text wider than the column are set from the left and centred in
    // height; align counts only for a single line that fits. The line height is measured here in
    // the row's font, and line() relies on it.
    void 单元格内容打印(qint32 Y, qint32 H, const QString& text, int k, int align)
    {
        const double s = double(s_);
        const double L = s * columnLeft_[k];
        const double R = s * columnRight_[k];
        const float W = float(s * (columnRight_[k] - columnLeft_[k]));
        lineHeight_ = whole(p_.textHeight(u"得"_s));
        const double LH = lineHeight_;
        const QStringList pieces = text.split(u"\r\n"_s);
        if (pieces.size() > 1) {
            qint32 lines = qint32(pieces.size());
            for (const QString& piece : pieces) {
                if (p_.textWidth(piece) > W)
                    lines += qint32(wrap(piece, W).size()) - 1;
            }
            // Three lines of 200 in a row of 1000 start 200 below its top; a block taller than the
            // row starts at the top instead of above it.
            p_.setCurrentY(Y + std::max(0.0, (H - lines * LH) / 2));
            for (const QString& piece : pieces) {
                if (p_.textWidth(piece) <= W) {
                    line(piece, L + cellMargin);
                } else {
                    for (const QString& part : wrap(piece, W))
                        line(part, L + cellMargin);
                }
            }
            return;
        }
        const double w = p_.textWidth(text);
        if (w > W) {
            const QStringList parts = wrap(text, W);
            p_.setCurrentY(Y + std::max(0.0, (H - double(parts.size()) * LH) / 2));
            for (const QString& part : parts)
                line(part, L + cellMargin);
            return;
        }
        double x = p_.currentX();
        double y = p_.currentY();
        const double centreX = L + (W - w) / 2;
        const double rightX = R - w - cellMargin;
        // Codes 0 to 2 are left, 3 to 5 centred and 6 to 8 right, each from top over middle to
        // bottom; 9 is placed like 1. For a column from 1000 to 3000 and a text 800 wide, centred
        // starts at 1600 and right at 2155. Another code prints at the printer's current position.
        switch (align) {
        case 0: x = L + cellMargin; y = Y + cellMargin; break;
        case 1: x = L + cellMargin; y = Y + (H - LH) / 2; break;
        case 2: x = L + cellMargin; y = Y + H - LH; break;
        case 3: x = centreX; y = Y + cellMargin; break;
        case 4: x = centreX; y = Y + (H - LH) / 2; break;
        case 5: x = centreX; y = Y + H - LH - cellMargin; break;
        case 6: x = rightX; y = Y + cellMargin; break;
        case 7: x = rightX; y = Y + (H - LH) / 2; break;
        case 8: x = rightX; y = Y + H - LH - cellMargin; break;
        case 9: x = L + cellMargin; y = Y + (H - LH) / 2; break;
        default: break;
        }
        p_.setCurrentY(y);
        line(text, x);
    }

    platform::Printer& p_;
    platform::FlexGrid& grid_;
    QString organisation_;
    QString entry_;
    // Edges before scaling; they are multiplied by the scale where they are drawn.
    std::array<qint32, printedColumns> columnLeft_{};
    std::array<qint32, printedColumns> columnRight_{};
    qint32 total_ = 0;
    float s_ = 1;
    double pageBottom_ = 0;
    qint32 lineHeight_ = 0;
};

} // namespace

QString itemListWindowName()
{
    return u"Frm考评体系设置"_s;
}

void printItemGrid(platform::Printer& printer, platform::MessageService& messages, QWidget* parent,
                   platform::FlexGrid& grid, const QString& organisationName, const QString& systemEntry)
{
    // Must come before the first scaleWidth, which is compared with the column widths below.
    printer.setScaleMode(platform::ScaleMode::Twips);
    const double printable = printer.scaleWidth();
    grid.setRow(0);
    ItemGridPrinter table(printer, grid, organisationName, systemEntry);
    table.measureColumns();
    // Orientation 1 is portrait. A table still too wide after the turn to landscape, or on a page
    // already landscape, is shrunk by print() without a question, as it reads the paper width
    // anew.
    if (printer.orientation() == 1 && table.totalWidth() > printable) {
        const auto ask = [&](const QString& text) {
            return messages.show(parent, {text, platform::Icon::None, platform::Buttons::YesNo, {}})
                   == platform::Answer::Yes;
        };
        if (ask(u"纸张宽度不够，是否要换成横向打印？"_s))
            printer.setOrientation(2);
        else if (!ask(u"系统自动采用按比例缩小，以适应纸张宽度"_s))
            return;
    }
    table.print();
}

void printItemList(shell::Session& session, QWidget* parent, platform::FlexGrid& grid, const QString& 体系编号,
                   const QString& systemEntry)
{
    print::CustomPrintFormats formats(session.db());
    if (!formats.formatsFor(session.user, itemListWindowName()).isEmpty()) {
        print::frm打印控制 dialog(session, parent);
        dialog.PrintControlOpenTags(evaluation::PrintControlOpenTags{
            itemListWindowName(), {print::DocumentConditions{{{u"编号"_s, 体系编号}}, {}}}});
        platform::showAndWait(&dialog);
        // The built-in table is not printed as well, whatever was done in the window.
        return;
    }
    printItemGrid(session.printer(), session.messages(), parent, grid, session.OrganisationName, systemEntry);
}

} // namespace evaluation::setup
