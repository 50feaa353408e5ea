/*
 * Shows the opinions recorded for the user's department on the ticked evaluation systems within a
 * date range, and writes them to a Word document. The constructor loads the systems and periods of
 * the current department; Command3_Click checks the choices and fills the grid; Command1_Click
 * builds the document from the grid's rows, not from a second query. The systems list and systems_
 * share one order, and a ticked row finds its id through that index alone.
 */
#include "evaluation/results/frm考评意见.h"

#include "evaluation/results/OpinionDocument.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/desktop/ShellService.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace evaluation::results {

namespace {
// The opinions grid: row number, the system, the department and its opinion.
enum class SystemOpinionCol { Number, System, Department, Opinion, Count };
// Count is no column: it stands last so that it equals the number of columns, here 4.
constexpr int col(SystemOpinionCol c) { return int(c); }
} // namespace

frm考评意见::frm考评意见(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(u"frm考评意见"_s);
    setWindowTitle(u"考评意见"_s);
    // Restored, the grid beside the systems has the room for the names and
    // an opinion column of its own width.
    resize(960, 600);
    auto* outer = new QGridLayout(this);
    outer->addWidget(platform::named(new QLabel(u"考评体系选择"_s, this), u"Label1(0)"_s), 0, 0);
    List1 = platform::namedControl<QListWidget>(this, u"List1"_s);
    outer->addWidget(List1, 1, 0);
    MSFlexGrid1 = platform::namedControl<platform::FlexGrid>(this, u"MSFlexGrid1"_s);
    outer->addWidget(MSFlexGrid1, 1, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(platform::named(new QLabel(u"考评日期范围选择"_s, this), u"Label1(1)"_s));
    // Index 0 is the start of the range and index 1 its end, here and in Command3_Click.
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = platform::namedControl<QComboBox>(this, u"Combo1(%1)"_s.arg(i));
        Combo1[i]->setEditable(true);
        platform::chooseOnly(Combo1[i]);   // a typed date is refused at the query, never added
        Combo1[i]->setMinimumWidth(120);
        dates->addWidget(Combo1[i]);
    }
    outer->addLayout(dates, 2, 0);
    auto* buttons = new QHBoxLayout;
    Command3 = platform::named(new QPushButton(u"查询"_s, this), u"Command3"_s);
    Command1 = platform::named(new QPushButton(u"导出到Word"_s, this), u"Command1"_s);
    Command2 = platform::named(new QPushButton(u"退出"_s, this), u"Command2"_s);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons, 2, 1);
    outer->addWidget(platform::namedControl<QLabel>(this, u"StatusBar1"_s), 3, 0, 1, 2);
    outer->setColumnStretch(1, 1);
    outer->setRowStretch(1, 1);

    MSFlexGrid1->setFormatString(u"<序|<体系名称       |<部门                |<意见                             "_s);
    MSFlexGrid1->setRows(2);
    for (int c = 0; c < col(SystemOpinionCol::Count); ++c)
        MSFlexGrid1->setFixedAlignment(c, platform::gridAlign::centreCentre);
    // The system, the department and the opinion share the grid's width,
    // each by its design width, so the opinion stands in view however long
    // a name is (a name cut shows whole in its tip); opinions wrap in their
    // column, each row as high as its opinion's lines.
    MSFlexGrid1->setRowsFollow({col(SystemOpinionCol::Opinion)});
    MSFlexGrid1->setGivingWay(col(SystemOpinionCol::System), 0);
    MSFlexGrid1->setGivingWay(col(SystemOpinionCol::Department), 0);
    MSFlexGrid1->setGivingWay(col(SystemOpinionCol::Opinion), 1500);

    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { close(); });

    errors_.run([&] {
        // Kept beside the list because the list items carry only text. Sorting or filtering List1
        // without doing the same to systems_ would tie ticks to the wrong ids.
        systems_ = service_.systemsOfDepartment(s_.user.CurrentDeptCode);
        for (const SystemEntry& e : systems_) {
            auto* item = new QListWidgetItem(e.text(), List1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Qt draws a check box only for an item that has a check state, so the unticked state
            // has to be set too.
            item->setCheckState(Qt::Unchecked);
        }
        // Each period puts its start in the first box and its end in the second. The boxes aren't
        // linked afterwards, so a range may run from the start of one period to the end of
        // another.
        for (const Period& p : service_.periods(s_.user.CurrentDeptCode)) {
            Combo1[0]->addItem(platform::rt::format(p.start), p.start);
            Combo1[1]->addItem(platform::rt::format(p.end), p.end);
        }
        // Qt selects the first entry added to an empty box; both boxes are emptied again so that
        // the user has to pick the range.
        for (QComboBox* c : Combo1) {
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
    });
}

void frm考评意见::activated()
{
    maximiseWindow();
}

// Goes by the text in the box, not its current index, because the box can be typed in. findText by
// default wants the whole text to match, so part of a date gives no result, while a fully typed
// entry counts as chosen.
std::optional<QDate> frm考评意见::chosenDate(QComboBox* box)
{
    const int i = box->findText(box->currentText());   // a typed text that is no entry is no choice
    if (i < 0 || box->currentText().isEmpty())
        return std::nullopt;
    return box->itemData(i).toDate();
}

// Requires a start, an end and at least one ticked system, in that order, and stops at the first
// one lacking with the focus on its control. The grid is untouched until the query has succeeded.
void frm考评意见::Command3_Click()
{
    std::optional<QDate> range[2];
    for (int i = 0; i < 2; ++i) {
        // Once this loop is through, both elements hold a date, which the dereferences in the
        // query below depend on.
        range[i] = chosenDate(Combo1[i]);
        if (!range[i]) {
            s_.messages().info(this, u"请选择日期！"_s, platform::programFileTitle());
            Combo1[i]->setFocus();
            return;
        }
    }
    QList<qint64> ticked;
    // The list row is the index into systems_: ticks on rows 0 and 2 collect systems_[0].id and
    // systems_[2].id. The size test keeps the index within systems_.
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked && i < systems_.size())
            ticked << systems_[i].id;
    if (ticked.isEmpty()) {
        s_.messages().info(this, u"请选择考评体系！"_s, platform::programFileTitle());
        List1->setFocus();
        return;
    }
    errors_.run([&] {
        const auto found = service_.opinionsOf(ticked, s_.user.CurrentDeptCode, *range[0], *range[1]);
        // Cut back only after the read, so if opinionsOf throws, the previous result stays on
        // screen. When nothing is found, just the heading remains.
        MSFlexGrid1->setRows(1);
        for (const OpinionEntry& o : found) {
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            // The order must match SystemOpinionCol, as the cells are placed by position. The row
            // index serves as the number, since row 0 is the heading.
            const QStringList cells{QString::number(r), o.体系名称, o.部门名称, o.意见};
            for (int c = 0; c < 4; ++c)
                MSFlexGrid1->setTextMatrix(r, c, cells[c]);
            // Stops before the opinion column, whose text wraps and makes the row higher instead
            // of the column wider.
            for (int c = 0; c < 3; ++c)
                MSFlexGrid1->widenColumnTo(r, c);
        }
    });
}

// Turns each grid row into one OpinionBlock, writes the document to the chosen path and then opens
// it.
void frm考评意见::Command1_Click()
{
    // A query that found nothing leaves the heading row alone, and then no file dialog appears.
    if (MSFlexGrid1->rows() < 2)
        return;
    platform::FileDialogRequest request;
    request.purpose = platform::FileDialogRequest::Purpose::Save;
    request.filter = u"WORD Flie (*.docx);;All flie (*)"_s;
    request.defaultSuffix = u"docx"_s;
    const QString path = s_.fileDialogs().chooseFile(this, request);
    // A blank path ends the export quietly, with no file written and no message.
    if (path.trimmed().isEmpty())
        return;
    QList<OpinionBlock> blocks;
    // Starts at 1 to pass over the heading. The running number is left out of the blocks.
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        blocks << OpinionBlock{MSFlexGrid1->textMatrix(r, col(SystemOpinionCol::System)),
                               MSFlexGrid1->textMatrix(r, col(SystemOpinionCol::Department)),
                               MSFlexGrid1->textMatrix(r, col(SystemOpinionCol::Opinion))};
    // run gives false when writing threw, which it has then reported itself; returning here avoids
    // opening a document that wasn't completed.
    if (!errors_.run([&] {
        platform::WaitCursor wait;
        writeWordDocument(path, opinionParagraphs(Combo1[0]->currentText() + u" 至 "_s + Combo1[1]->currentText(),
                                                  blocks));
    }))
        return;
    // The document stays written; only showing it failed.
    if (!s_.shell().open(path))
        errors_.show(platform::AppError(platform::errnum::generic,
                                        u"文档已保存，但无法打开："_s + QDir::toNativeSeparators(path)));
}

} // namespace evaluation::results
