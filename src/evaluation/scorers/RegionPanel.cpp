/*
 * Divides the evaluated departments into regions and lets the user add, change and delete these.
 * Each grid row is one department with a mark picture and a hidden cell naming the region that
 * holds it; loading, picking, clicking and saving all talk to each other through that pair. A
 * reload fills the picker, rows_ and the shared RegionDeptLists in the same order, so one picker
 * index serves all three. The departments have to be listed before the regions are loaded, because
 * loading finds its rows by department name.
 */
#include "evaluation/scorers/RegionPanel.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::FlexGrid;
using platform::named;
using platform::placeTwips;

namespace evaluation::scorers {

RegionPanel::RegionPanel(ScorerSetupContext& context, QWidget* parent) : QFrame(parent), c_(context)
{
    setObjectName(u"Picture9"_s);
    setFrameShape(QFrame::Box);
    panelHeading(this, u"考评对象区域设置"_s);
    panelLabel(this, u"区域"_s, 120, 480, 600);
    Combo6 = named(new QComboBox(this), u"Combo6"_s);
    placeTwips(Combo6, 720, 420, 3500, 315);
    MSFlexGrid6 = named(new FlexGrid(this), u"MSFlexGrid6"_s);
    placeTwips(MSFlexGrid6, 120, 900, 5000, 5300);
    MSFlexGrid6->setCols(col(DeptCol::Count));
    MSFlexGrid6->setRows(1);
    MSFlexGrid6->setFormatString(u"^选 |^对象所属部门                        |"_s);
    // Width 0 hides the region name a row carries; the code still reads it to tell whose row it
    // is.
    MSFlexGrid6->setColWidth(col(DeptCol::MarkedBy), 0);
    for (int c = 0; c < MSFlexGrid6->cols(); ++c)
        MSFlexGrid6->setColAlignment(c, platform::gridAlign::centreCentre);
    Command19 = panelAddButton(this, u"Command19"_s);
    placeTwips(Command19, 5400, 900, 1100, 375);
    Command20 = named(new QPushButton(u"保存"_s, this), u"Command20"_s);
    placeTwips(Command20, 5400, 1440, 1100, 375);
    Command21 = named(new QPushButton(u"删除"_s, this), u"Command21"_s);
    placeTwips(Command21, 5400, 1980, 1100, 375);
    Command20->setEnabled(false);
    Command21->setEnabled(false);

    // activated fires for the user's own picks, not for setCurrentIndex, which is why save() calls
    // picked() itself.
    connect(Combo6, &QComboBox::activated, this, [this] { picked(); });
    // A click on a department's row, its 选 cell included, or Enter on it
    // toggles exactly that department.
    connect(MSFlexGrid6, &FlexGrid::cellActivated, this, [this](int row, int) { gridClicked(row); });
    connect(Command19, &QPushButton::clicked, this, [this] {
        // The button is a toggle. Adding starts only when 区域未覆盖 finds a free department, and that
        // call also settles the name the clicked rows will bear.
        if (!adding()) {
            if (区域未覆盖()) {
                setAdding(Command19, true);
                Command21->setEnabled(false);
                Command20->setEnabled(true);
            }
        } else {
            取消新增区域选择();
            setAdding(Command19, false);
            Command20->setEnabled(false);
        }
    });
    connect(Command20, &QPushButton::clicked, this, [this] { save(); });
    connect(Command21, &QPushButton::clicked, this, [this] { remove(); });
}

void RegionPanel::setDepartments(const QStringList& departments)
{
    MSFlexGrid6->setRows(1);
    for (const QString& d : departments) {
        MSFlexGrid6->setRows(MSFlexGrid6->rows() + 1);
        MSFlexGrid6->setTextMatrix(MSFlexGrid6->rows() - 1, col(DeptCol::Department), d);
    }
}

bool RegionPanel::adding() const { return isAdding(Command19); }

QString RegionPanel::regionName(int serial) const { return ScorerService::regionName(c_.itemName, serial); }

void RegionPanel::获取区域组设置()
{
    const int last = col(DeptCol::MarkedBy);
    for (int row = 1; row < MSFlexGrid6->rows(); ++row)
        c_.setMark(MSFlexGrid6, row, Mark::Free);
    rows_ = c_.service->regions(c_.item);
    Combo6->clear();
    QList<QPair<QString, qint64>> entries;
    // Emptied and refilled in step with Combo6 and rows_, since save() and the scorer panels look
    // entries up by picker index.
    c_.RegionDeptLists.clear();
    for (const Region& r : rows_) {
        const QString name = regionName(r.流水号);
        entries.append({name, r.对象ID});
        Combo6->addItem(name, r.对象ID);
        c_.RegionDeptLists.append(r.对象);
        // The stored list joins department names with '|', so "A|B" marks the rows A and B. A
        // member without a row is passed over.
        for (const QString& member : r.对象.split(u'|')) {
            for (int row = 1; row < MSFlexGrid6->rows(); ++row) {
                if (MSFlexGrid6->textMatrix(row, col(DeptCol::Department)) == member) {
                    c_.setMark(MSFlexGrid6, row, Mark::Taken);
                    MSFlexGrid6->setTextMatrix(row, last, name);
                    break;
                }
            }
        }
    }
    // Rows no region holds any more keep no stale region name.
    for (int row = 1; row < MSFlexGrid6->rows(); ++row) {
        if (c_.markOf(MSFlexGrid6, row) == Mark::Free)
            MSFlexGrid6->setTextMatrix(row, last, QString());
    }
    // With no region picked and none being added, gridClicked ignores clicks, so nothing is marked
    // without a name.
    Combo6->setCurrentIndex(-1);
    if (onRegionsChanged)
        onRegionsChanged(entries);
    setAdding(Command19, false);
    Command20->setEnabled(false);
    Command21->setEnabled(false);
}

void RegionPanel::picked()
{
    const int last = col(DeptCol::MarkedBy);
    for (int row = 1; row < MSFlexGrid6->rows(); ++row) {
        // The name decides, not the mark: with A held by region 1 and B by region 2, picking
        // region 1 makes A Chosen and B Taken, while free rows stay Free.
        if (MSFlexGrid6->textMatrix(row, last) == Combo6->currentText())
            c_.setMark(MSFlexGrid6, row, Mark::Chosen);
        else if (c_.markOf(MSFlexGrid6, row) != Mark::Free)
            c_.setMark(MSFlexGrid6, row, Mark::Taken);
    }
    Command20->setEnabled(true);
    Command21->setEnabled(true);
}

bool RegionPanel::区域未覆盖()
{
    bool free = false;
    for (int row = 1; row < MSFlexGrid6->rows(); ++row) {
        // The loop goes on after the first free row because it also turns the picked region's
        // Chosen rows to Taken; otherwise save() would collect them into the new region.
        if (c_.markOf(MSFlexGrid6, row) == Mark::Free)
            free = true;
        else
            c_.setMark(MSFlexGrid6, row, Mark::Taken);
    }
    // The next number after the item's largest, so a live region's name never repeats.
    int largest = 0;
    for (const Region& r : rows_)
        largest = std::max(largest, r.流水号);
    // Serials 1, 2 and 5 give 6, and an item without regions gives 1; gaps are not filled.
    NewRegionSerial = largest + 1;
    NewRegionName = regionName(NewRegionSerial);
    return free;
}

void RegionPanel::取消新增区域选择()
{
    const int last = col(DeptCol::MarkedBy);
    for (int row = 1; row < MSFlexGrid6->rows(); ++row) {
        if (MSFlexGrid6->textMatrix(row, last) == NewRegionName)
            c_.setMark(MSFlexGrid6, row, Mark::Free);
    }
}

void RegionPanel::gridClicked(int row)
{
    if (MSFlexGrid6->rows() < 2 || row < 1 || row >= MSFlexGrid6->rows())
        return;
    const QString name = adding() ? NewRegionName : Combo6->currentText();
    if (!adding() && Combo6->currentIndex() < 0)
        return;
    const int last = col(DeptCol::MarkedBy);
    const Mark mark = c_.markOf(MSFlexGrid6, row);
    // A row is released only by the region that holds it. A Taken row fits neither branch, which
    // keeps a department in one region at most.
    if (mark == Mark::Chosen && MSFlexGrid6->textMatrix(row, last) == name) {
        c_.setMark(MSFlexGrid6, row, Mark::Free);
        MSFlexGrid6->setTextMatrix(row, last, QString());
    } else if (mark == Mark::Free) {
        c_.setMark(MSFlexGrid6, row, Mark::Chosen);
        MSFlexGrid6->setTextMatrix(row, last, name);
    }
}

void RegionPanel::save()
{
    QStringList chosen;
    for (int row = 1; row < MSFlexGrid6->rows(); ++row) {
        if (c_.markOf(MSFlexGrid6, row) == Mark::Chosen)
            chosen.append(MSFlexGrid6->textMatrix(row, col(DeptCol::Department)));
    }
    if (chosen.isEmpty()) {
        c_.session->messages().plain(window(), u"没有选择任何的对象部门，不能保存\n(如果是要取消这个区域，请用删除方法"_s);
        return;
    }
    const QString list = chosen.join(u'|');
    // Both branches call the service first, so a call that throws leaves the grid, the picker and
    // the cached lists as they were.
    c_.report->run([&] {
        if (adding()) {
            const Region r = c_.service->addRegion(c_.item, list);
            const int last = col(DeptCol::MarkedBy);
            const QString name = regionName(r.流水号);
            for (int row = 1; row < MSFlexGrid6->rows(); ++row) {
                // The region returned by the service has the final serial. Rows marked under the
                // provisional name are renamed to match, or picked() below would turn them from
                // Chosen to Taken.
                if (MSFlexGrid6->textMatrix(row, last) == NewRegionName)
                    MSFlexGrid6->setTextMatrix(row, last, name);
            }
            setAdding(Command19, false);
            rows_.append(r);
            c_.RegionDeptLists.append(list);
            Combo6->addItem(name, r.对象ID);
            QList<QPair<QString, qint64>> entries;
            for (int i = 0; i < Combo6->count(); ++i)
                entries.append({Combo6->itemText(i), Combo6->itemData(i).toLongLong()});
            if (onRegionsChanged)
                onRegionsChanged(entries);
            Combo6->setCurrentIndex(Combo6->count() - 1);
            picked();
        } else {
            const int index = Combo6->currentIndex();
            // The region as listed: its departments as read or last saved.
            c_.service->updateRegion(c_.item, rows_.value(index), list);
            // The cached copies change only after the update went through; the scorer panels mark
            // members from the first, and the next save passes the second as the old state.
            if (index >= 0 && index < c_.RegionDeptLists.size())
                c_.RegionDeptLists[index] = list;
            if (index >= 0 && index < rows_.size())
                rows_[index].对象 = list;
        }
    });
}

void RegionPanel::remove()
{
    if (Combo6->currentIndex() < 0)
        return;
    c_.report->run([&] {
        c_.service->deleteRegion(c_.item, rows_.value(Combo6->currentIndex()));
        // A full reload frees the deleted region's rows, brings the picker and the lists back in
        // step and tells the listener.
        获取区域组设置();
    });
}

} // namespace evaluation::scorers
