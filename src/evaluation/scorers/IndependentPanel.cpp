/*
 * Runs the panel where the independent scorers of one item are listed, added, changed and deleted,
 * each with a department, a post and a weight. Choosing a department refills the post list through
 * a text-changed handler, and the other methods rely on that instead of loading posts themselves.
 * The grid row last clicked or added is held in shownRow_, while the caption state of Command8
 * tells save whether it inserts or updates. Database work goes through the context's service
 * first, and the grid is altered only after it succeeds. Saving and deleting both add up the
 * weights again and pass the total to onGroupSum.
 */
#include "evaluation/scorers/IndependentPanel.h"

#include "evaluation/setup/SetupAccess.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::FlexGrid;
using platform::named;
using platform::placeTwips;

namespace evaluation::scorers {

namespace {
// The independent group's grid; the last column, hidden, shows the scorer's
// ID, which each row also carries as its key.
enum class IndependentCol { Number, Department, Post, Weight, Id, Count };
// Scoped enumerators don't convert to int on their own, and the grid calls take plain column
// numbers. Count stands last, so col(Count) is the number of columns; a new column must go before
// it.
constexpr int col(IndependentCol c) { return int(c); }
} // namespace

IndependentPanel::IndependentPanel(ScorerSetupContext& context, QWidget* parent) : QFrame(parent), c_(context)
{
    setObjectName(u"Picture4"_s);
    setFrameShape(QFrame::Box);
    panelHeading(this, u"独立考评组评分部门及岗位设置"_s);
    panelLabel(this, u"打分部门"_s, 120, 480, 900);
    Text8 = named(new QLineEdit(this), u"Text8"_s);
    Text8->setReadOnly(true);
    placeTwips(Text8, 1020, 420, 2700, 315);
    Command7 = named(new QPushButton(u"..."_s, this), u"Command7"_s);
    placeTwips(Command7, 3750, 420, 375, 315);
    panelLabel(this, u"打分岗位"_s, 4320, 480, 900);
    Combo2 = named(new QComboBox(this), u"Combo2"_s);
    placeTwips(Combo2, 5220, 420, 3900, 315);
    panelLabel(this, u"权重"_s, 120, 900, 900);
    Text7 = named(new QLineEdit(u"100"_s, this), u"Text7"_s);
    placeTwips(Text7, 1020, 840, 900, 315);
    panelLabel(this, u"%"_s, 1950, 900, 200);
    MSFlexGrid3 = named(new FlexGrid(this), u"MSFlexGrid3"_s);
    placeTwips(MSFlexGrid3, 120, 1320, 9000, 4900);
    MSFlexGrid3->setCols(col(IndependentCol::Count));
    // One row means the heading alone, so scorer rows start at 1 and a row's number equals its
    // position.
    MSFlexGrid3->setRows(1);
    MSFlexGrid3->setFormatString(u"^序 |^部门名称                    |^岗位名称                        |>权重      |"_s);
    MSFlexGrid3->setColWidth(col(IndependentCol::Id), 0);
    MSFlexGrid3->setSelectionMode(1);
    for (int c = 0; c < MSFlexGrid3->cols(); ++c)
        MSFlexGrid3->setColAlignment(c, platform::gridAlign::centreCentre);
    Command8 = panelAddButton(this, u"Command8"_s);
    placeTwips(Command8, 3240, 6420, 1100, 375);
    Command9 = named(new QPushButton(u"确定"_s, this), u"Command9"_s);
    placeTwips(Command9, 4500, 6420, 1100, 375);
    Command10 = named(new QPushButton(u"删除"_s, this), u"Command10"_s);
    placeTwips(Command10, 5760, 6420, 1100, 375);
    Command9->setEnabled(false);
    Command10->setEnabled(false);
    Command7->hide();

    // Runs inside setText and clear whenever the text really changes, so callers find Combo2
    // already refilled on the next line. Setting the same text again emits nothing and leaves the
    // list and its selection alone.
    connect(Text8, &QLineEdit::textChanged, this, [this] {
        Combo2->clear();
        if (Text8->text().isEmpty())
            return;
        c_.report->run([&] {
            for (const PostEntry& p : c_.service->posts(setup::entryCode(Text8->text())))
                Combo2->addItem(p.text());
        });
        // Adding the first entry to an empty combo box selects it; clearing the selection makes
        // the user pick a post, which save checks for.
        Combo2->setCurrentIndex(-1);
    });
    connect(Command7, &QPushButton::clicked, this, [this] { c_.openDepartmentPicker(groups::独评); });
    connect(Command8, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(Command9, &QPushButton::clicked, this, [this] { save(); });
    connect(Command10, &QPushButton::clicked, this, [this] { remove(); });
    connect(MSFlexGrid3, &FlexGrid::rowChosen, this, [this](int row) { rowClicked(row); });
}

// Setting the text is enough to load the department's posts, through the textChanged handler.
void IndependentPanel::setDepartment(const QString& text) { Text8->setText(text); }

// Rebuilds the grid from the stored scorers. They are read before the grid is emptied, so an
// exception from the read leaves the old rows standing and passes to the caller.
void IndependentPanel::独评组信息刷新()
{
    const QList<ScorerRow> rows = c_.service->scorers(c_.item, groups::独评);
    MSFlexGrid3->setRows(1);
    // The old position may belong to another scorer after the reload, so no row counts as chosen.
    shownRow_ = -1;
    MSFlexGrid3->hide();
    for (const ScorerRow& r : rows) {
        const int row = MSFlexGrid3->rows();
        MSFlexGrid3->setRows(row + 1);
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Number), QString::number(row));
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Department), r.部门代号 + u' ' + r.部门名称);
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Post), r.岗位代号 + u' ' + r.岗位名称);
        // A weight that was never set shows as blank, which keeps it apart from a stored 0.
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Weight),
                                   r.权重.isValid() ? ScorerService::plain(r.权重.toDouble()) : QString());
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Id), QString::number(r.id));
        MSFlexGrid3->setRowKey(row, r.id);
        MSFlexGrid3->setRow(row);
    }
    MSFlexGrid3->show();
}

// Works as a toggle: the first click opens a blank entry with weight 100, the second leaves adding
// mode without saving anything.
void IndependentPanel::addClicked()
{
    if (!isAdding(Command8)) {
        setAdding(Command8, true);
        Command9->setEnabled(true);
        Command10->setEnabled(false);
        Text8->clear();
        Text7->setText(u"100"_s);
        Command7->show();
    } else {
        setAdding(Command8, false);
        Command9->setEnabled(false);
        Command10->setEnabled(false);
    }
}

// Loads a scorer row into the edit fields and ends any adding in progress. Row 0 is the heading
// and is ignored.
void IndependentPanel::rowClicked(int row)
{
    if (MSFlexGrid3->rows() < 2 || row < 1 || row >= MSFlexGrid3->rows())
        return;
    shownRow_ = row;
    platform::WaitCursor wait;
    Command9->setEnabled(true);
    Command10->setEnabled(true);
    Command7->hide();
    // Must come before the search below, since it fills Combo2 with this department's posts.
    Text8->setText(MSFlexGrid3->textMatrix(row, col(IndependentCol::Department)));
    // When the department is the same as before, the list isn't refilled and would keep the
    // previous row's post if no match is found.
    Combo2->setCurrentIndex(-1);
    const QString post = MSFlexGrid3->textMatrix(row, col(IndependentCol::Post));
    if (!post.isEmpty()) {
        for (int i = 0; i < Combo2->count(); ++i) {
            // Text from the first "[" on is ignored on both sides, so a cell "03 主管" matches an
            // entry "03 主管[2]".
            if (Combo2->itemText(i).section(u'[', 0, 0) == post.section(u'[', 0, 0)) {
                Combo2->setCurrentIndex(i);
                break;
            }
        }
    }
    Text7->setText(MSFlexGrid3->textMatrix(row, col(IndependentCol::Weight)));
    setAdding(Command8, false);
}

// Inserts a scorer in adding mode, otherwise updates the row in shownRow_. A failed service call
// returns before the grid or the mode changes, so the entry stays open for another try.
void IndependentPanel::save()
{
    if (Text8->text().isEmpty()) {
        c_.session->messages().plain(window(), u"必须指定部门"_s);
        return;
    }
    if (Combo2->currentIndex() < 0) {
        c_.session->messages().plain(window(), u"必须指定岗位"_s);
        return;
    }
    const bool adding = isAdding(Command8);
    const int current = shownRow_;
    if (!adding && (current < 1 || current >= MSFlexGrid3->rows()))
        return;
    ScorerInput in;
    in.组别 = groups::独评;
    in.部门代号 = setup::entryCode(Text8->text());
    in.岗位代号 = setup::entryCode(Combo2->currentText());
    in.权重 = Text7->text();
    // The group weight is the sum of the listed weights once this one is saved.
    QStringList weights;
    // With listed weights 40 and 30, changing row 2 to 50 sums 40 + 50 = 90; adding a scorer of 20
    // sums 40 + 30 + 20 = 90.
    for (int row = 1; row < MSFlexGrid3->rows(); ++row)
        weights.append(!adding && row == current ? Text7->text()
                                                 : MSFlexGrid3->textMatrix(row, col(IndependentCol::Weight)));
    if (adding)
        weights.append(Text7->text());
    const QString sum = ScorerService::plainTotal(ScorerService::sum(weights));
    QStringList cells = weightCells();
    if (cells.size() > 1)
        cells[1] = sum;   // the independent row
    qint64 id = 0;
    if (!c_.report->run([&] {
        // An empty id marks a new scorer; an update passes the row's key. The returned id is used
        // only for a new row.
        id = c_.service->saveIndependent(c_.item, in,
                                      adding ? std::nullopt
                                             : std::optional<qint64>(MSFlexGrid3->rowKey(current).toLongLong()),
                                      c_.typeText, cells);
    }))
        return;
    int row = current;
    if (adding) {
        row = MSFlexGrid3->rows();
        MSFlexGrid3->setRows(row + 1);
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Number), QString::number(row));
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Department), Text8->text());
        MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Id), QString::number(id));
        MSFlexGrid3->setRowKey(row, id);
        MSFlexGrid3->setRow(row);
        // The new row becomes the chosen one, so pressing save again updates it instead of adding
        // a second.
        shownRow_ = row;
    }
    MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Post), Combo2->currentText());
    MSFlexGrid3->setTextMatrix(row, col(IndependentCol::Weight), Text7->text());
    onGroupSum(sum);
    setAdding(Command8, false);
    Command9->setEnabled(true);
    Command10->setEnabled(true);
}

// Deletes the chosen scorer after a confirmation, first in the service and then in the grid, so a
// failed delete leaves the row visible.
void IndependentPanel::remove()
{
    const int row = shownRow_;
    if (row < 1 || row >= MSFlexGrid3->rows())
        return;
    if (c_.session->messages().show(window(), {u"确认要删除 "_s + Combo2->currentText() + u" 的独立考评人?"_s, platform::Icon::None,
                                  platform::Buttons::YesNo, {}})
        == platform::Answer::No)
        return;
    if (!c_.report->run([&] {
        c_.service->deleteScorer(c_.item, MSFlexGrid3->rowKey(row).toLongLong());
    }))
        return;
    // Fewer than 3 rows means the heading and one scorer, so cutting back to the heading removes
    // that last one.
    if (MSFlexGrid3->rows() < 3)
        MSFlexGrid3->setRows(1);
    else
        MSFlexGrid3->removeItem(row);
    shownRow_ = -1;
    QStringList weights;
    for (int r = 1; r < MSFlexGrid3->rows(); ++r) {
        // Rows below the deleted one have moved up: after row 2 of 3 goes, the former row 3 is
        // numbered 2.
        MSFlexGrid3->setTextMatrix(r, col(IndependentCol::Number), QString::number(r));
        weights.append(MSFlexGrid3->textMatrix(r, col(IndependentCol::Weight)));
    }
    // The exact sum of the rows left; the stored group weight waits for "权重保存".
    onGroupSum(ScorerService::plainTotal(ScorerService::sum(weights)));
    Command9->setEnabled(false);
    Command10->setEnabled(false);
    // Emptying the department also empties the post list through the textChanged handler.
    Text8->clear();
    Combo2->setCurrentIndex(-1);
}

} // namespace evaluation::scorers
