#include "approvals/minorworks/frm工程立项审批.h"

#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/desktop/StoredFile.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::named;

namespace approvals::minorworks {

namespace {

const QColor teal(0, 128, 128);
const QColor orange(255, 128, 0);
const QColor blue(0, 0, 255);
const QColor band(171, 203, 239);

// List grid columns.
// The columns of the two lists (MSFlexGrid1, MSFlexGrid3); the last, hidden,
// shows the item's ID, which the row carries as its key.
enum class WorksListCol { No, Estate, Number, Name, Address, Category, Urgent, Period, AppliedOn, Action, Id };
constexpr int column(WorksListCol c) { return int(c); }
// The columns of an item's attachments (MSFlexGrid2); the two at the right,
// hidden, show the attachment's order and ID, which the row carries as its key.
enum class WorksFileCol { Name, Nature, View, Order, Id };
constexpr int column(WorksFileCol c) { return int(c); }
// The columns of an item's approvals (MSFlexGrid6).
enum class WorksHistoryCol { No, Approver, AnsweredAt, Result, Opinion };
constexpr int column(WorksHistoryCol c) { return int(c); }

QLabel* title(const QString& text, QWidget* parent, int points = 12, const QColor& colour = orange)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(points);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(box))
        edit->setPlainText(QString(text).replace(u"\r\n"_s, u"\n"_s));
}

} // namespace

frm工程立项审批::frm工程立项审批(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      // A refusal of the system's rules is a plain message; a failure carries its number.
      errors_(session.messages(), this, platform::ErrorForm::Numbered,
              platform::ErrorLook(platform::ErrorForm::Description)),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frm工程立项审批"_s);
    setWindowTitle(u"工程立项审批"_s);
    QFont f = font();
    f.setFamily(u"微软雅黑"_s);
    f.setPointSize(9);
    setFont(f);

    auto* outer = new QVBoxLayout(this);
    auto* strip = named(new QWidget(this), u"Picture1(0)"_s);
    auto* stripLayout = new QHBoxLayout(strip);
    Label1[0] = named(title(u"工程项目立项审批"_s, strip, 15, QColor(0, 64, 64)), u"Label1(0)"_s);
    stripLayout->addWidget(Label1[0]);
    stripLayout->addStretch();
    stripLayout->addWidget(button(2, u"退出"_s, teal, strip));
    outer->addWidget(strip);

    auto* middle = new QHBoxLayout;
    auto* nav = named(new QWidget(this), u"Picture1(2)"_s);
    auto* navLayout = new QGridLayout(nav);
    navLayout->addWidget(button(30, u"待审批项目"_s, teal, nav), 0, 0);
    Label1[34] = named(new QLabel(u"0"_s, nav), u"Label1(34)"_s);
    navLayout->addWidget(Label1[34], 0, 1);
    navLayout->addWidget(button(31, u"审批完项目"_s, teal, nav), 1, 0);
    Label1[35] = named(new QLabel(u"0"_s, nav), u"Label1(35)"_s);
    navLayout->addWidget(Label1[35], 1, 1);
    navLayout->setRowStretch(2, 1);
    middle->addWidget(nav);

    stack_ = new QStackedWidget(this);
    middle->addWidget(stack_, 1);
    outer->addLayout(middle, 1);

    buildLists();
    buildSheet();
    buildHistory();

    // The estates only name the applicants: a failure to read them is shown
    // and the lists load without the names.
    errors_.run([&] { estates_ = service_.estates(); });
    errors_.run([&] {
        posts_ = service_.servedPosts();
        categories_ = service_.categories();
        审批表列表();
    });
    showList(true);
    // The design's client area is 12,825 twips wide: the window's normal
    // size, to which its frame's restore button brings it back.
    resize(platform::twipsToPixels(this, 12825), sizeHint().height());
}

platform::ActionLabel* frm工程立项审批::button(int index, const QString& caption, const QColor& colour, QWidget* parent)
{
    // The label buttons and what they start.
    std::function<void()> action = [] {};   // 删除附件 has no action
    switch (index) {
    case 2: action = [this] { close(); }; break;
    case 4: action = [this] { 审批情况列表(open_.number); }; break;
    case 12: action = [this] { 审批同意(); }; break;
    case 13: action = [this] { 返回(); }; break;
    case 17: action = [this] { 添加附件(); }; break;
    case 18: action = [this] { 审批不同意(); }; break;
    case 30: action = [this] { showList(true); }; break;
    case 31: action = [this] { showList(false); }; break;
    case 39: action = [this] { showView(Picture3); }; break;
    default: break;
    }
    auto* b = new platform::ActionLabel(caption, action, parent);
    b->setObjectName(u"Label1(%1)"_s.arg(index));
    QPalette p = b->palette();
    p.setColor(QPalette::Window, colour);
    b->setPalette(p);
    Label1[index] = b;
    return b;
}

void frm工程立项审批::buildLists()
{
    const QStringList headers{u"序"_s, u"申报单位"_s, u"工程编号"_s, u"工程名称"_s, u"工程地点"_s, u"类别"_s,
                              u"急修项目"_s, u"工程期限"_s, u"申报日期"_s, u"操作"_s, QString()};
    auto makePanel = [&](const QString& panelName, int titleIndex, const QString& titleText, const QString& gridName) {
        auto* panel = named(new QWidget(stack_), panelName);
        auto* layout = new QVBoxLayout(panel);
        Label1[titleIndex] = named(title(titleText, panel), u"Label1(%1)"_s.arg(titleIndex));
        layout->addWidget(Label1[titleIndex]);
        auto* grid = platform::namedControl<platform::FlexGrid>(panel, gridName);
        grid->setCols(int(headers.size()));
        grid->setRows(1);
        grid->setFixedRows(1);
        grid->setFixedCols(1);
        for (int c = 0; c < headers.size(); ++c) {
            grid->setTextMatrix(0, c, headers[c]);
            if (c >= column(WorksListCol::Estate) && c <= column(WorksListCol::AppliedOn))
                grid->setColAlignment(c, platform::gridAlign::leftCentre);
        }
        grid->setColAlignment(column(WorksListCol::Action), platform::gridAlign::centreCentre);
        fitListColumns(grid);
        grid->viewport()->installEventFilter(this);
        grid->setSelectionMode(1);
        layout->addWidget(grid, 1);
        stack_->addWidget(panel);
        return std::pair{panel, grid};
    };
    std::tie(Picture2, MSFlexGrid1) = makePanel(u"Picture2"_s, 5, u"待审批工程"_s, u"MSFlexGrid1"_s);
    std::tie(Picture4, MSFlexGrid3) = makePanel(u"Picture4"_s, 1, u"已审批工程"_s, u"MSFlexGrid3"_s);
    // Choosing a row only highlights it; a click on its "操作" cell, a double
    // click or Enter opens it.
    for (platform::FlexGrid* grid : {MSFlexGrid1, MSFlexGrid3}) {
        const bool pending = grid == MSFlexGrid1;
        connect(grid, &platform::FlexGrid::cellActivated, this, [this, pending](int row, int col) {
            if (col == column(WorksListCol::Action))
                listClicked(row, pending);
        });
        connect(grid, &platform::FlexGrid::doubleClicked, this,
                [this, pending](int row, int) { listClicked(row, pending); });
        platform::onEnterKey(grid, [this, grid, pending] { listClicked(grid->row(), pending); });
    }
}

void frm工程立项审批::buildSheet()
{
    Picture3 = named(new QWidget(stack_), u"Picture3"_s);
    auto* layout = new QGridLayout(Picture3);
    Label1[6] = named(title(u"工程立项审批单"_s, Picture3), u"Label1(6)"_s);
    Label1[22] = named(new QLabel(Picture3), u"Label1(22)"_s);
    Label1[29] = named(new QLabel(Picture3), u"Label1(29)"_s);
    layout->addWidget(Label1[6], 0, 0, 1, 2);
    layout->addWidget(Label1[22], 0, 2, 1, 4);
    layout->addWidget(Label1[29], 1, 0, 1, 6);

    const QStringList captions{u"申报单位"_s, u"申报人"_s, u"申报日期"_s, u"工程地址"_s, u"工程类别"_s,
                               u"工程部位或项目(名称)"_s, u"工程期限"_s, u"急修项目"_s, u"情况概述"_s, u"业委会要求"_s};
    // Where each field stands: row, column pair, span of its box.
    const int place[10][3] = {{2, 0, 1}, {2, 2, 1}, {2, 4, 1}, {3, 0, 1}, {3, 4, 1},
                              {4, 0, 5}, {5, 0, 1}, {5, 4, 1}, {6, 0, 5}, {7, 0, 5}};
    for (int i = 0; i < 10; ++i) {
        QWidget* box = nullptr;
        if (i >= 8) {
            auto* edit = new QPlainTextEdit(Picture3);
            edit->setReadOnly(true);
            edit->setMaximumHeight(80);
            box = edit;
        } else {
            auto* line = new QLineEdit(Picture3);
            line->setReadOnly(true);
            box = line;
        }
        box->setObjectName(u"Text1(%1)"_s.arg(i));
        Text1.append(box);
        layout->addWidget(new QLabel(captions[i], Picture3), place[i][0], place[i][1]);
        layout->addWidget(box, place[i][0], place[i][1] + 1, 1, place[i][2]);
    }

    layout->addWidget(new QLabel(u"附件"_s, Picture3), 8, 0);
    MSFlexGrid2 = platform::namedControl<platform::FlexGrid>(Picture3, u"MSFlexGrid2"_s);
    MSFlexGrid2->setCols(column(WorksFileCol::Id) + 1);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setFixedRows(1);
    MSFlexGrid2->setFixedCols(0);
    const QStringList headers{u"附件名称"_s, u"附件性质"_s, u"操作"_s, QString(), QString()};
    for (int c = 0; c < headers.size(); ++c)
        MSFlexGrid2->setTextMatrix(0, c, headers[c]);
    for (int c = 0; c < column(WorksFileCol::Id); ++c)
        MSFlexGrid2->setColAlignment(c, platform::gridAlign::centreCentre);
    MSFlexGrid2->setColWidth(column(WorksFileCol::Name), 4000);
    MSFlexGrid2->setColWidth(column(WorksFileCol::Nature), 900);
    MSFlexGrid2->setColWidth(column(WorksFileCol::View), 600);
    MSFlexGrid2->setColWidth(column(WorksFileCol::Order), 0);
    MSFlexGrid2->setColWidth(column(WorksFileCol::Id), 0);
    MSFlexGrid2->setSelectionMode(1);
    MSFlexGrid2->setMaximumHeight(120);
    layout->addWidget(MSFlexGrid2, 8, 1, 1, 4);
    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(button(17, u"添加附件"_s, teal, Picture3));
    fileButtons->addWidget(button(21, u"删除附件"_s, teal, Picture3));
    fileButtons->addStretch();
    layout->addLayout(fileButtons, 8, 5);
    connect(MSFlexGrid2, &platform::FlexGrid::cellActivated, this, [this](int row, int col) {
        if (col == column(WorksFileCol::View))
            viewAttachment(row);
    });
    connect(MSFlexGrid2, &platform::FlexGrid::doubleClicked, this, [this](int row, int) { viewAttachment(row); });

    Label1[3] = named(new QLabel(u"审批意见"_s, Picture3), u"Label1(3)"_s);
    QPalette red = Label1[3]->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1[3]->setPalette(red);
    layout->addWidget(Label1[3], 9, 0);
    Text2 = platform::namedControl<QPlainTextEdit>(Picture3, u"Text2"_s);
    Text2->setMaximumHeight(100);
    layout->addWidget(Text2, 9, 1, 1, 5);
    connect(Text2, &QPlainTextEdit::textChanged, this, [this] { opinionChanged_ = true; });

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(button(4, u"其他人审批情况"_s, orange, Picture3));
    actions->addWidget(button(12, u"同意"_s, QColor(0, 128, 0), Picture3));
    actions->addWidget(button(18, u"不同意"_s, QColor(192, 0, 0), Picture3));
    actions->addWidget(button(13, u"返回"_s, orange, Picture3));
    layout->addLayout(actions, 10, 0, 1, 6);
    layout->setRowStretch(11, 1);
    stack_->addWidget(Picture3);
}

void frm工程立项审批::buildHistory()
{
    Picture9 = named(new QWidget(stack_), u"Picture9"_s);
    auto* layout = new QVBoxLayout(Picture9);
    Label1[38] = named(title(u"项目审批情况"_s, Picture9), u"Label1(38)"_s);
    layout->addWidget(Label1[38]);
    MSFlexGrid6 = platform::namedControl<platform::FlexGrid>(Picture9, u"MSFlexGrid6"_s);
    MSFlexGrid6->setCols(column(WorksHistoryCol::Opinion) + 1);
    MSFlexGrid6->setRows(1);
    MSFlexGrid6->setFixedRows(1);
    MSFlexGrid6->setFixedCols(1);
    const QStringList headers{u"序"_s, u"审批人"_s, u"审批日期"_s, u"审批结果"_s, u"审批意见"_s};
    for (int c = 0; c < headers.size(); ++c)
        MSFlexGrid6->setTextMatrix(0, c, headers[c]);
    MSFlexGrid6->setColAlignment(column(WorksHistoryCol::Approver), platform::gridAlign::leftCentre);
    MSFlexGrid6->setColAlignment(column(WorksHistoryCol::AnsweredAt), platform::gridAlign::leftCentre);
    MSFlexGrid6->setColAlignment(column(WorksHistoryCol::Result), platform::gridAlign::centreCentre);
    MSFlexGrid6->setColAlignment(column(WorksHistoryCol::Opinion), platform::gridAlign::leftCentre);
    MSFlexGrid6->setColWidth(column(WorksHistoryCol::Approver), 3000);
    // A date with its time shows whole.
    MSFlexGrid6->setColWidth(column(WorksHistoryCol::AnsweredAt),
                             std::max(2000, MSFlexGrid6->textWidth(u"0000-00-00 00:00:00"_s) + 240));
    MSFlexGrid6->setColWidth(column(WorksHistoryCol::Opinion), 5000);
    // The opinion wraps in its column, each row as high as its lines (an
    // opinion's lines are stored with CR LF).
    MSFlexGrid6->setRowsFollow({column(WorksHistoryCol::Opinion)});
    layout->addWidget(MSFlexGrid6, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button(39, u"返回"_s, QColor(244, 138, 21), Picture9));
    layout->addLayout(row);
    stack_->addWidget(Picture9);
}

void frm工程立项审批::activated()
{
    maximiseWindow();
}

void frm工程立项审批::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    fitListColumns(MSFlexGrid1);
    fitListColumns(MSFlexGrid3);
}

// A list's own area gets its size after the window's (a list not shown gets
// it when it shows): its columns follow it then.
bool frm工程立项审批::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        for (platform::FlexGrid* grid : {MSFlexGrid1, MSFlexGrid3})
            if (grid && watched == grid->viewport())
                fitListColumns(grid);
    return ChildWindow::eventFilter(watched, event);
}

// The list's columns are as wide as their captions and texts, the name
// column at least 2400 twips; the address column then takes what is left.
void frm工程立项审批::fitListColumns(platform::FlexGrid* grid)
{
    for (int c = 0; c < column(WorksListCol::Id); ++c) {
        if (c == column(WorksListCol::Address))
            continue;
        grid->setColWidth(c, c == column(WorksListCol::Name) ? 2400 : 1);
        for (int r = 0; r < grid->rows(); ++r)
            grid->widenColumnTo(r, c);
    }
    stretchAddressColumn(grid);
}

// The address column takes the width the other columns leave, and as much
// as its addresses need (up to 3600 twips) where they leave less, down to
// 1200 twips: in a narrow list the name column gives up the room beyond its
// names first, then the name and the address give way down to 1200 twips
// each (a text they cut shows whole in its tip), so that 操作 stays in view;
// only below that does the list scroll sideways.
void frm工程立项审批::stretchAddressColumn(platform::FlexGrid* grid)
{
    const int address = column(WorksListCol::Address);
    const int name = column(WorksListCol::Name);
    constexpr int least = 1200;
    int needed = least;
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        needed = std::max(needed, std::min(grid->fittingWidth(r, address), 3600));
    const int room = int(grid->viewport()->width() * grid->twipsPerPixelX()) - 270;
    grid->setColWidth(column(WorksListCol::Id), 0);
    // The other columns stand at their texts (fitListColumns) but the name,
    // which the grid narrows to its names where the list is short of room.
    int names = 0;
    for (int r = 0; r < grid->rows(); ++r)
        names = std::max(names, grid->fittingWidth(r, name));
    int others = 0;
    for (int c = 0; c <= grid->cols() - 2; ++c)
        if (c != address && c != name)
            others += grid->colWidth(c);
    if (others + names + least > room) {
        // Names cut down to their least too, whole in their tips.
        const int nameWidth = std::max(std::min(least, names), names - (others + names + least - room));
        grid->setColWidth(name, nameWidth);
        names = nameWidth;
    }
    // The address takes what is left, at least what its addresses need
    // where the name can spare it; the grid narrows the name to its names
    // for it.
    grid->setGivingWay(address, std::clamp(room - others - names, least, needed));
}

QString frm工程立项审批::estateName(const QString& code) const
{
    for (const Estate& e : estates_)
        if (e.code == code)
            return e.name;
    return {};
}

void frm工程立项审批::审批表列表()
{
    lists_ = service_.lists(posts_);
    Label1[34]->setText(QString::number(lists_.pending.size()));
    Label1[35]->setText(QString::number(lists_.answered.size()));
    fillGrid(MSFlexGrid1, lists_.pending, true);
    fillGrid(MSFlexGrid3, lists_.answered, false);
}

void frm工程立项审批::fillGrid(platform::FlexGrid* grid, const QList<WorksItem>& items, bool pending)
{
    grid->setRedraw(false);
    grid->setRows(int(items.size()) + 1);
    for (int i = 0; i < items.size(); ++i) {
        const WorksItem& it = items[i];
        const int r = i + 1;
        const QStringList cells{QString::number(r), estateName(it.estateCode), it.number, it.name, it.address,
                                it.category, it.urgent, it.period, it.appliedOn,
                                pending ? u"审批"_s : u"查看"_s, QString::number(it.id)};
        for (int c = 0; c < cells.size(); ++c) {
            grid->setTextMatrix(r, c, cells[c]);
            const bool banded = c >= column(WorksListCol::Estate) && c <= column(WorksListCol::Period);
            grid->setCellBackColor(r, c, (r % 2 == 0 && banded) ? band : QColor());
        }
        grid->setRowKey(r, it.id);
        grid->setCellForeColor(r, column(WorksListCol::Action), blue);
    }
    fitListColumns(grid);
    grid->setRedraw(true);
}

void frm工程立项审批::showList(bool pending)
{
    showingPending_ = pending;
    showView(pending ? Picture2 : Picture4);
    Label1[3]->setVisible(pending);
}

// Shows one view of the window. The keys that were in the view going away
// go where the work of the one shown starts: a list to its grid, the sheet
// of a waiting project to the opinion (the fields above it only show the
// application), an answered one to its files, the history to its grid.
void frm工程立项审批::showView(QWidget* view)
{
    QWidget* focus = QApplication::focusWidget();
    const bool keysInView = focus && stack_->isAncestorOf(focus);
    stack_->setCurrentWidget(view);
    if (!keysInView)
        return;
    QWidget* start = view == Picture2 ? MSFlexGrid1
        : view == Picture4             ? MSFlexGrid3
        : view == Picture9             ? MSFlexGrid6
        : openPending_                 ? static_cast<QWidget*>(Text2)
                                       : MSFlexGrid2;
    start->setFocus(Qt::OtherFocusReason);
}

void frm工程立项审批::listClicked(int row, bool pending)
{
    if (pending)
        立项内容(row);
    else
        已审批立项内容(row);
}

void frm工程立项审批::立项内容(int row)
{
    if (row < 1 || row > lists_.pending.size())
        return;
    errors_.run([&] {
        openItem(lists_.pending[row - 1], true, MSFlexGrid1->textMatrix(row, column(WorksListCol::Estate)));
    });
}

void frm工程立项审批::已审批立项内容(int row)
{
    if (row < 1 || row > lists_.answered.size())
        return;
    errors_.run([&] {
        openItem(lists_.answered[row - 1], false, MSFlexGrid3->textMatrix(row, column(WorksListCol::Estate)));
    });
}

void frm工程立项审批::openItem(const WorksItem& item, bool pending, const QString& estate)
{
    open_ = item;
    openPending_ = pending;
    Label1[29]->setText(u"工程编号【"_s + item.number + u"】"_s);
    const QStringList values{estate, item.applicant, item.appliedOn, item.address, item.category,
                             item.name, item.period, item.urgent, item.description, item.committee};
    for (int i = 0; i < 10; ++i)
        setBoxText(Text1[i], values[i]);
    Text2->setPlainText(QString(item.opinion).replace(u"\r\n"_s, u"\n"_s));
    if (pending) {
        opinionChanged_ = false;
        Label1[6]->setText(u"工程立项审批单"_s);
        Label1[22]->setText(service_.approverAt(item.post).caption);
    } else {
        Label1[22]->setText(QString());
        const QString state = !item.finishedAt.isValid() ? u"审批中"_s : item.approved ? u"审批通过"_s : u"审批未通过"_s;
        Label1[6]->setText(u"工程立项审批单 ["_s + state + u"]"_s);
    }
    Label1[17]->setVisible(pending);
    Label1[21]->setVisible(pending);
    Label1[21]->setEnabled(false);
    Label1[12]->setVisible(pending);
    Label1[18]->setVisible(pending);
    附件列表(item.number);
    showView(Picture3);
}

void frm工程立项审批::审批情况列表(const QString& number)
{
    errors_.run([&] {
        const QList<HistoryRow> rows = service_.history(number);
        MSFlexGrid6->setRedraw(false);
        MSFlexGrid6->setRows(int(rows.size()) + 1);
        for (int i = 0; i < rows.size(); ++i) {
            const HistoryRow& h = rows[i];
            const int r = i + 1;
            MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::No), QString::number(r));
            MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::Approver), h.approver);
            if (h.answered) {
                MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::AnsweredAt),
                                           platform::rt::format(h.answeredAt, platform::rt::forms::generalDate));
                MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::Result), h.agreed ? u"同意"_s : u"不同意"_s);
                MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::Opinion),
                                           QString(h.opinion).replace(u"\r\n"_s, u"\n"_s));
                MSFlexGrid6->widenColumnTo(
                    r, column(WorksHistoryCol::AnsweredAt)); // the date and time whole, never wrapped
            } else {
                MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::AnsweredAt), u"等待审批"_s);
                MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::Result), QString());
                MSFlexGrid6->setTextMatrix(r, column(WorksHistoryCol::Opinion), QString());
            }
        }
        MSFlexGrid6->setRedraw(true);
        showView(Picture9);
    });
}

void frm工程立项审批::审批同意()
{
    if (!openPending_)
        return;
    answer(true);
}

void frm工程立项审批::审批不同意()
{
    if (!openPending_)
        return;
    if (platform::storedText(Text2).trimmed().isEmpty()) {
        s_.messages().plain(this, texts::opinionRequired, platform::programTitle());
        return;
    }
    answer(false);
}

// Answers the open row; acting for the post's holder, the opinion stored,
// with its note, shows in the box. Then, answered or refused, the
// lists are read again and the sheet closes.
void frm工程立项审批::answer(bool agreed)
{
    try {
        const bool parallel = isParallel(categories_, open_.category);
        const Answer done = agreed ? service_.agree(open_, parallel, opinionTyped())
                                   : service_.disagree(open_, parallel, opinionTyped());
        if (done.onBehalf)
            Text2->setPlainText(QString(done.opinion).replace(u"\r\n"_s, u"\n"_s));
    } catch (const platform::AppError& e) {
        // Refused or failed: the message, then the lists as they stand now.
        refused(e);
        return;
    }
    reloadAndClose();
}

// A write was refused (the row answered meanwhile, or no longer at a post the
// user holds or acts for): the message, then the lists as they stand now,
// over the posts the user serves now.
void frm工程立项审批::refused(const platform::AppError& e)
{
    errors_.show(e);
    errors_.run([&] { posts_ = service_.servedPosts(); });
    reloadAndClose();
}

void frm工程立项审批::reloadAndClose()
{
    errors_.run([&] { 审批表列表(); });
    openPending_ = false;
    showList(showingPending_);
}

// The opinion as stored: its lines end in CR LF, as the delegation note's do.
QString frm工程立项审批::opinionTyped() const
{
    return platform::storedText(Text2);
}

void frm工程立项审批::保存意见()
{
    const QString text = opinionTyped();
    service_.saveOpinion(open_.id, text);
    for (WorksItem& it : lists_.pending)
        if (it.id == open_.id)
            it.opinion = text;
    open_.opinion = text;
}

void frm工程立项审批::返回()
{
    if (openPending_ && opinionChanged_
        && s_.messages().show(this, {u"审批意见有修改，是否要保存"_s, platform::Icon::None, platform::Buttons::YesNo,
                                     platform::programTitle()})
               == platform::Answer::Yes) {
        try {
            保存意见();
        } catch (const platform::AppError& e) {
            // Refused or failed: the message, then the lists as they stand now.
            refused(e);
            return;
        }
    }
    openPending_ = false;
    showList(showingPending_);
}

void frm工程立项审批::附件列表(const QString& number)
{
    const QList<Attachment> files = service_.attachments(number);
    MSFlexGrid2->setRedraw(false);
    MSFlexGrid2->setRows(int(files.size()) + 1);
    for (int i = 0; i < files.size(); ++i) {
        const int r = i + 1;
        MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Name), files[i].name);
        MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Nature), files[i].nature);
        MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::View), u"查看"_s);
        MSFlexGrid2->setCellForeColor(r, column(WorksFileCol::View), blue);
        MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Order), files[i].order);
        MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Id), QString::number(files[i].id));
        MSFlexGrid2->setRowKey(r, files[i].id);
    }
    MSFlexGrid2->setRedraw(true);
}

void frm工程立项审批::添加附件()
{
    if (!openPending_)
        return;
    Attachment a;
    try {
        const QString path = s_.fileDialogs().chooseFile(this, {});
        if (path.isEmpty())
            return;
        a = service_.addAttachment(open_, path);
    } catch (const platform::RuleError& e) {
        refused(e);   // the step no longer waits at the user's posts
        return;
    } catch (const platform::AppError& e) {
        // Any other failure: the window's error box.
        errors_.show(e);
        return;
    }
    if (a.id == 0)
        return;
    const int r = MSFlexGrid2->rows();
    MSFlexGrid2->setRows(r + 1);
    MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Name), a.name);
    MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Nature), a.nature);
    MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::View), u"查看"_s);
    MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Order), a.order);
    MSFlexGrid2->setTextMatrix(r, column(WorksFileCol::Id), QString::number(a.id));
    MSFlexGrid2->setRowKey(r, a.id);
    MSFlexGrid2->setRow(r);
}

void frm工程立项审批::viewAttachment(int r)
{
    if (r < 1 || r >= MSFlexGrid2->rows())
        return;
    errors_.run([&] {
        const AttachmentContent file = service_.attachmentContent(MSFlexGrid2->rowKey(r).toLongLong());
        platform::openStoredFile(this, file.name, file.bytes, s_.paths(), s_.shell(), s_.fileDialogs(),
                                 s_.messages());
    });
}

} // namespace approvals::minorworks
