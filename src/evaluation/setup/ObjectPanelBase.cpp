/*
 * Keeps a panel's grid rows tied to the stored objects they show, and runs the add mode in which a
 * picker lies over a new last row. A row's key leads to the object as it was listed, and rowWrite
 * combines that with the row's new values so that the service can tell an insert from a change.
 * The derived panel must set grid_ before these methods are used.
 */
#include "evaluation/setup/ObjectPanelBase.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "shell/Session.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace evaluation::setup {

ObjectPanelBase::ObjectPanelBase(shell::Session& session, const QString& name, const QString& heading,
                                 QWidget* parent)
    : QGroupBox(heading, parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session)
{
    setObjectName(name);
}

void ObjectPanelBase::setSystem(qint64 systemId)
{
    // Stored first, so that reload() already finds the new system.
    systemId_ = systemId;
    reload();
}

const QString& ObjectPanelBase::addCaption()
{
    static const QString caption = u"添加"_s;
    return caption;
}

const QString& ObjectPanelBase::cancelCaption()
{
    static const QString caption = u"取消添加"_s;
    return caption;
}

// The button's caption is itself the add-mode state; there is no separate flag, so setting the
// caption elsewhere changes the mode.
bool ObjectPanelBase::adding(const QPushButton* addButton) const
{
    return addButton->text() == cancelCaption();
}

void ObjectPanelBase::beginAdding(QPushButton* addButton, QWidget* picker, int col, bool alignRight)
{
    addButton->setText(cancelCaption());
    appendEmptyRow();
    placeOver(picker, lastRow(), col, alignRight);
    picker->show();
}

void ObjectPanelBase::leaveAdding(QPushButton* addButton)
{
    addButton->setText(addCaption());
    // Removes whatever row is last, so the row the mode added must still be at the end of the
    // grid.
    grid_->removeItem(lastRow());
}

void ObjectPanelBase::setRowObject(int row, const EvaluatedObject& listed)
{
    grid_->setTextMatrix(row, grid_->cols() - 1, QString::number(listed.id));
    grid_->setRowKey(row, listed.id);
    listed_.insert(listed.id, listed);
}

ObjectWrite ObjectPanelBase::rowWrite(int row, const QString& code, const QVariant& name) const
{
    const qint64 id = rowId(row);
    // An id of 0 makes ObjectService::saveObjects insert the row instead of updating one.
    if (id == 0 || !listed_.contains(id))
        return {0, code, name, {}, {}};
    return listed_.value(id).changedTo(code, name);
}

qint64 ObjectPanelBase::rowId(int row) const
{
    return grid_->rowKey(row).toLongLong();
}

EvaluatedObject ObjectPanelBase::rowListed(int row) const
{
    EvaluatedObject unknown;
    unknown.id = rowId(row);
    return listed_.value(unknown.id, unknown);
}

int ObjectPanelBase::lastRow() const
{
    return grid_->rows() - 1;
}

void ObjectPanelBase::appendEmptyRow()
{
    grid_->setRows(grid_->rows() + 1);
    grid_->setRow(lastRow());
}

void ObjectPanelBase::renumber(int fromRow)
{
    // Row 0 holds the captions and is skipped. After row 3 is removed, renumber(3) writes 3, 4 and
    // so on from there.
    for (int r = qMax(1, fromRow); r < grid_->rows(); ++r)
        grid_->setTextMatrix(r, numberCol, QString::number(r));
}

void ObjectPanelBase::widenRow(int row)
{
    for (int c = 1; c < grid_->cols(); ++c) {
        if (grid_->colWidth(c) > 0)
            grid_->widenColumnTo(row, c);
    }
}

void ObjectPanelBase::placeOver(QWidget* w, int row, int col, bool alignRight)
{
    grid_->setRow(row);
    grid_->setCol(col);
    const QModelIndex cell = grid_->model()->index(row, col);
    // Scrolling comes before visualRect, whose result depends on the scroll position.
    grid_->scrollTo(cell);
    const QRect r = grid_->visualRect(cell);
    const QPoint topLeft = grid_->viewport()->mapTo(this, r.topLeft());
    if (alignRight) {
        // A cell at 300 with width 120 puts a picker 200 wide at 220, so that both end at 420.
        w->move(topLeft.x() + r.width() - w->width(), topLeft.y());
    } else {
        w->move(topLeft);
        w->resize(r.width(), w->height());
    }
    w->raise();
}

bool ObjectPanelBase::ask(const QString& text)
{
    return s_.messages().show(this, {text, platform::Icon::None, platform::Buttons::YesNo, {}}) == platform::Answer::Yes;
}

} // namespace evaluation::setup
