// The drafting box's header fields: urgency, department and post lists, the
// pickers beside the fields and the calendar.
#include "documents/drafting/frmXZ文件草稿箱New.h"

#include "documents/routes/RouteEditor.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace documents {

void frmXZ文件草稿箱New::读取紧急程度设置()
{
    Combo1->clear();
    Combo1->addItems(service_.urgencyLevels());
}

void frmXZ文件草稿箱New::Combo1_Click(int row)
{
    if (QListWidgetItem* item = Combo1->item(row))
        Text2[6]->setText(item->text());
    Combo1->hide();
}

void frmXZ文件草稿箱New::Combo2_Click(int row)
{
    if (QListWidgetItem* item = Combo2->item(row)) {
        const QString entry = item->text();
        const int blank = entry.indexOf(u' ');
        Text2[4]->setText(blank < 0 ? QString() : entry.mid(blank + 1));
        Text2[4]->setProperty("code", blank < 0 ? entry : entry.left(blank));
    }
    Combo2->hide();
}

void frmXZ文件草稿箱New::Combo3_Click(int row)
{
    QListWidgetItem* item = Combo3->item(row);
    if (!item)
        return;
    const QString entry = item->text();
    const int blank = entry.indexOf(u' ');
    const QString code = blank < 0 ? entry : entry.left(blank);
    const QString name = blank < 0 ? QString() : entry.mid(blank + 1);
    Text2[3]->setText(name);
    Text2[3]->setProperty("code", code);
    errors_.run([&] {
        Combo2->clear();
        for (const DraftPost& p : service_.posts(s_.user.CurrentUserCode, code))
            Combo2->addItem(p.岗位代号 + u' ' + p.岗位名称);
        if (Combo2->count() > 0) {
            Combo2->setCurrentRow(0);
            Combo2_Click(0);
        }
        route_->更换部门(code, name);
    });
    Combo3->hide();
}

void frmXZ文件草稿箱New::selectDepartment(const QString& code)
{
    for (int i = 0; i < Combo3->count(); ++i)
        if (Combo3->item(i)->text().section(u' ', 0, 0) == code) {
            Combo3->setCurrentRow(i);
            Combo3_Click(i);
            return;
        }
}

void frmXZ文件草稿箱New::selectPost(const QString& code)
{
    for (int i = 0; i < Combo2->count(); ++i)
        if (Combo2->item(i)->text().section(u' ', 0, 0) == code) {
            Combo2->setCurrentRow(i);
            Combo2_Click(i);
            return;
        }
}

void frmXZ文件草稿箱New::Picture8_Click(int index)
{
    QWidget* picker = nullptr;
    switch (index) {
    case 0:
    case 3: picker = MonthView1; break;
    case 1: picker = Combo3; break;
    case 2: picker = Combo2; break;
    case 4: picker = Combo1; break;
    default: return;
    }
    if (picker == MonthView1)
        MonthView1->setProperty("field", index == 0 ? 2 : 5);
    static constexpr int fieldOf[] = {2, 3, 4, 5, 6};
    dropUnder(picker, Text2[fieldOf[index]]);
    picker->setVisible(!picker->isVisible());
    picker->raise();
    if (picker->isVisible())
        picker->setFocus();   // the keys move in the open list or calendar
}

// A list or the calendar dropped by its field's ▼ stands whole in what is
// seen of the window: under the field where there is room for it, else over
// it, and moved left from the field's left edge as far as it must.
void frmXZ文件草稿箱New::dropUnder(QWidget* picker, const QWidget* field)
{
    // What the frame, the area's view and the main window leave seen of it.
    QRect room = rect();
    for (const QWidget* up = parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget())
        room &= QRect(mapFrom(up, QPoint(0, 0)), up->size());
    if (room.isEmpty())
        room = rect();
    const QRect at(field->mapTo(this, QPoint(0, 0)), field->size());
    QRect place(QPoint(at.left(), at.bottom() + 2), picker->size());
    if (place.bottom() > room.bottom()) {
        if (at.top() - 1 - place.height() >= room.top())
            place.moveBottom(at.top() - 2);
        else
            place.moveBottom(room.bottom());
    }
    if (place.right() > room.right())
        place.moveRight(room.right());
    if (place.left() < room.left())
        place.moveLeft(room.left());
    if (place.top() < room.top())
        place.moveTop(room.top());
    picker->move(place.topLeft());
}

void frmXZ文件草稿箱New::MonthView1_DateClick(const QDate& date)
{
    Text2[MonthView1->property("field").toInt() == 2 ? 2 : 5]->setText(
        platform::rt::format(date, platform::rt::forms::shortDate));
    MonthView1->hide();
}

} // namespace documents
