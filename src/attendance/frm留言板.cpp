#include "attendance/frm留言板.h"

#include "attendance/PlannerCalendar.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace attendance {

namespace {

// The columns of both lists: the time, the text and, hidden, the note's ID.
// A row of the notes list carries its note's ID under noteKeyRole on its
// time item; a new row carries none.
enum class NoteCol { Time, Text, Key };
constexpr int column(NoteCol c) { return int(c); }
constexpr int noteKeyRole = Qt::UserRole;

QString calendarCaptionOf(const QDate& d)
{
    return u"%1 年 %2 月 %3 日"_s.arg(d.year()).arg(d.month()).arg(d.day());
}

// The questions asked before the list is listed anew, or the window closes,
// over a note typed and not saved ("留言" or "内容", by the tab).
QString dropForAnotherDay(const QString& note)
{
    return u"输入的%1尚未保存，选择其他日期将放弃这些%1。是否继续？"_s.arg(note);
}
QString dropForATab(const QString& note, const QString& tab)
{
    return u"输入的%1尚未保存，列出“%2”将放弃这些%1。是否继续？"_s.arg(note, tab);
}
QString dropOnLeaving(const QString& note)
{
    return u"输入的%1尚未保存，退出将放弃这些%1。是否继续？"_s.arg(note);
}
QString dropDeletedElsewhere(const QString& note, const QString& action)
{
    return u"输入的%1尚未保存，其记录已被其他工作站删除，%2将放弃这些%1。是否继续？"_s.arg(note, action);
}
} // namespace

frm留言板::frm留言板(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      // A refusal (a note another station changed or deleted meanwhile)
      // says its words alone; a failure of the database its number too.
      errors_(session.messages(), this, {}, platform::ErrorLook(platform::ErrorForm::Description)),
      service_(session.db(), session.user.CurrentUserCode)
{
    setObjectName(u"frm留言板"_s);
    setWindowTitle(u"留言板"_s);
    const QDate today = s_.clock().today();

    Picture1 = platform::named(new QFrame(this), u"Picture1"_s);
    platform::placeTwips(Picture1, 120, 120, 9945, 10665);
    calendar_ = new PlannerCalendar(today, Picture1);
    Label6 = platform::named(new QLabel(Picture1), u"Label6"_s);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label6->setStyleSheet(u"color:#00c000; font-size:18pt;"_s);
    platform::placeTwips(Label6, 5950, 360, 3110, 465);
    // The today line shows the current month on a click, and on Space or
    // Enter once Tab has reached it; it keeps the look of a caption.
    auto* todayLine = new platform::ActionLabel(QString(), [this] {
        const QDate today = s_.clock().today();
        calendar_->showMonth(today.year(), today.month());
    }, Picture1);
    todayLine->setHoverColour(false);
    todayLine->setAutoFillBackground(false);
    todayLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    todayLine->setContentsMargins(0, 0, 0, 0);
    Label4 = platform::named(todayLine, u"Label4"_s);
    Label4->setStyleSheet(u"color:#c04000; font-weight:bold;"_s);
    platform::placeTwips(Label4, 870, 735, 4000, 330);
    agendaLine_ = platform::named(new QLabel(Picture1), u"Label1(7)"_s);
    platform::placeTwips(agendaLine_, 330, 7890, 7000, 330);
    Picture6 = platform::named(new QPushButton(u"↻"_s, Picture1), u"Picture6"_s);
    platform::placeTwips(Picture6, 8520, 7860, 390, 390);
    MSFlexGrid2 = platform::named(new QTableWidget(1, 3, Picture1), u"MSFlexGrid2"_s);
    MSFlexGrid2->setHorizontalHeaderLabels({u"时段"_s, u"按排内容"_s, QString()});
    MSFlexGrid2->setColumnHidden(column(NoteCol::Key), true);
    MSFlexGrid2->verticalHeader()->hide();
    MSFlexGrid2->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    platform::placeTwips(MSFlexGrid2, 90, 8340, 9765, 2235);

    Picture2 = platform::named(new QFrame(this), u"Picture2"_s);
    platform::placeTwips(Picture2, 10200, 120, 7275, 10665);
    QPushButton** tabs = Label5;
    const QString tabText[2] = {u"外出留言"_s, u"备忘录"_s};
    for (int i = 0; i < 2; ++i) {
        tabs[i] = platform::named(new QPushButton(tabText[i], Picture2), u"Label5(%1)"_s.arg(i));
        tabs[i]->setCheckable(true);
        tabs[i]->setAutoExclusive(true);
        tabs[i]->setStyleSheet(u"color:#008000;"_s);
        platform::placeTwips(tabs[i], i == 0 ? 300 : 1950, 180, 1500, 315);
        connect(tabs[i], &QPushButton::clicked, this, [this, i] {
            if (!mayDropTypedNotes(dropForATab(noteWord(), Label5[i]->text()))) {
                Label5[是否外出留言 ? 0 : 1]->setChecked(true);
                return;
            }
            Label5_Click(i);
        });
    }
    tabs[0]->setChecked(true);
    Command1 = platform::named(new QPushButton(u"保存"_s, Picture2), u"Command1"_s);
    Command2 = platform::named(new QPushButton(u"删除"_s, Picture2), u"Command2"_s);
    Command3 = platform::named(new QPushButton(u"退出"_s, Picture2), u"Command3"_s);
    platform::placeTwips(Command1, 3750, 180, 975, 345);
    platform::placeTwips(Command2, 4800, 180, 975, 345);
    platform::placeTwips(Command3, 5850, 180, 975, 345);
    Command2->setEnabled(false);
    listDateLine_ = platform::named(new QLabel(Picture2), u"Label1(14)"_s);
    platform::placeTwips(listDateLine_, 810, 780, 5000, 330);
    MSFlexGrid1 = platform::named(new QTableWidget(1, 3, Picture2), u"MSFlexGrid1"_s);
    MSFlexGrid1->setHorizontalHeaderLabels({u"时段"_s, u"留言"_s, QString()});
    MSFlexGrid1->setColumnHidden(column(NoteCol::Key), true);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setColumnWidth(column(NoteCol::Time), 110);
    platform::placeTwips(MSFlexGrid1, 90, 1140, 7095, 9435);

    Text2 = platform::named(new QLineEdit(MSFlexGrid1->viewport()), u"Text2"_s);
    Text2->setStyleSheet(u"background:#d6fefc;"_s);
    Text2->hide();
    platform::limitToColumn(Text2, u"留言板"_s, u"事由"_s);
    Picture4 = platform::named(new QFrame(MSFlexGrid1->viewport()), u"Picture4"_s);
    Picture4->setAutoFillBackground(true);
    Picture4->setStyleSheet(u"background:#d6fefc;"_s);
    platform::placeTwips(Picture4, 0, 0, 2715, 2055);
    const QString captions[6] = {u"从"_s, u"时"_s, u"分"_s, u"至"_s, u"时"_s, u"分"_s};
    for (int i = 0; i < 6; ++i) {
        auto* l = platform::named(new QLabel(captions[i], Picture4), u"Label1(%1)"_s.arg(8 + i));
        platform::placeTwips(l, i % 3 == 0 ? 150 : (i % 3 == 1 ? 1200 : 2190), i < 3 ? 280 : 1000, 300, 300);
    }
    for (int k = 0; k < 4; ++k) {
        Text1[k] = platform::named(new QLineEdit(Picture4), u"Text1(%1)"_s.arg(k));
        // Digits alone. A digit typed after two shows, so that an hour or
        // minute out of range stands in its box while Text1_Change says so;
        // the box holds four at most, which no hour or minute reaches.
        platform::takeDigits(Text1[k], 4);
        Text1[k]->setAlignment(Qt::AlignCenter);
        platform::placeTwips(Text1[k], k % 2 == 0 ? 510 : 1500, k < 2 ? 210 : 930, 675, 420);
        connect(Text1[k], &QLineEdit::textEdited, this, [this, k] {
            typedInto(shownRow_);
            Text1_Change(k);
        });
    }
    for (int i = 0; i < 2; ++i) {
        Option1[i] = platform::named(new QRadioButton(Picture4), u"Option1(%1)"_s.arg(i));
        platform::placeTwips(Option1[i], i == 0 ? 210 : 1560, 1650, 1100, 300);
        connect(Option1[i], &QRadioButton::clicked, this, [this] {
            typedInto(shownRow_);
            rebuildTimeCell();
        });
    }
    Picture4->hide();

    // The box's text, not the edit's: a paste past the column's length is
    // cut within the edit.
    connect(Text2, &QLineEdit::textEdited, this, [this] {
        typedInto(shownRow_);
        if (QTableWidgetItem* item = MSFlexGrid1->item(shownRow_, column(NoteCol::Text))) {
            item->setText(Text2->text());
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    });
    platform::onCellChosen(MSFlexGrid1, this, [this](int r, int c) { MSFlexGrid1_Click(r, c); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Picture6, &QPushButton::clicked, this, [this] { 获取今日安排(); });

    calendar_->mayPick = [this] { return mayDropTypedNotes(dropForAnotherDay(noteWord())); };
    calendar_->onHideEditors = [this] { hideEditors(); };
    calendar_->onBeforePick = [this] {
        hideEditors();
        Command2->setEnabled(false);
    };
    calendar_->onPicked = [this](const QDate& day) {
        listDate_ = day;
        listDateLine_->setText(u"日期："_s + calendar_->calendarCaption());
        if (是否外出留言)
            外出留言刷新(day);
        else
            备忘录刷新(day);
        Command1->setEnabled(!isPast(listDate_));
    };
    calendar_->onEmptyPicked = [this] { Command1->setEnabled(!isPast(listDate_)); };

    Label4->setText(u"今天: "_s + calendarCaptionOf(today));
    listDate_ = today;
    listDateLine_->setText(u"日期："_s + calendarCaptionOf(today));
    errors_.run([&] {
        外出留言刷新(today);
        招呼();
        获取今日安排();
    });
    是否外出留言 = true;
    resize(platform::twipsToPixels(this, 17600), platform::twipsToPixels(this, 10900));
    platform::scrollWhenSmaller(this);
    // The panels follow the window's size: the page scrolls only when the
    // window is too small for the calendar beside a usable note list.
    page_ = Picture1->parentWidget();
    // The page is never narrower than the calendar at its narrowest beside
    // a usable note list, nor shorter than the calendar at its shortest over
    // today's agenda.
    page_->setMinimumSize(Picture1->x() + narrowestLeftPanel() + platform::twipsToPixels(this, 135 + 4500 + 90),
                          Picture1->y() + calendar_->shortestHeight() + belowCalendar());
    page_->installEventFilter(this);
    layOut();
}

int frm留言板::belowCalendar() const
{
    const int agendaLine = agendaLine_->y() - calendar_->height();     // the calendar's bottom to the line
    const int gridBelowLine = MSFlexGrid2->y() - agendaLine_->y();
    const int agendaHeight = platform::twipsToPixels(this, 400 + 3 * 420 + 45);
    return agendaLine + gridBelowLine + agendaHeight;
}

int frm留言板::narrowestLeftPanel() const
{
    return calendar_->narrowestWidth() + platform::twipsToPixels(this, 300);
}

void frm留言板::layOut()
{
    const auto px = [this](int twips) { return platform::twipsToPixels(this, twips); };
    // The two panels fill the page's height; the right one its width. On a
    // page too narrow for both at their design widths, the calendar's
    // columns give up width first, so that the note list and its buttons
    // stay in sight.
    const int panelHeight = std::max(0, page_->height() - Picture1->y());
    const int leftWidth = std::clamp(page_->width() - Picture1->x() - px(135 + 4500 + 90), narrowestLeftPanel(),
                                     px(9945));
    Picture1->resize(leftWidth, panelHeight);
    calendar_->fitColumnsLeftOf(leftWidth - px(300));
    Label6->move(leftWidth - px(9945 - 5950), Label6->y());
    const int left = Picture1->x() + leftWidth + px(135);
    Picture2->setGeometry(left, Picture2->y(), std::max(0, page_->width() - left - px(90)), panelHeight);

    // Today's memos fill the left panel below the calendar; where the panel
    // is short, the calendar's day rows give up height so that the list
    // keeps room for its caption and three memos.
    const int agendaLine = agendaLine_->y() - calendar_->height();     // the calendar's bottom to the line
    const int gridBelowLine = MSFlexGrid2->y() - agendaLine_->y();
    calendar_->fitRowsAbove(panelHeight - belowCalendar());
    const int lineTop = calendar_->y() + calendar_->height() + agendaLine;
    Picture6->move(leftWidth - px(9945 - 8520), lineTop + px(7860 - 7890));
    agendaLine_->setGeometry(agendaLine_->x(), lineTop, std::max(0, Picture6->x() - agendaLine_->x() - px(60)),
                             agendaLine_->height());
    MSFlexGrid2->setGeometry(MSFlexGrid2->x(), lineTop + gridBelowLine,
                             std::max(0, Picture1->width() - MSFlexGrid2->x() - px(60)),
                             std::max(0, panelHeight - lineTop - gridBelowLine - px(45)));

    // The buttons stand right of the tabs when the panel is wide enough for
    // both, otherwise on a line of their own under them, at the panel's
    // right; the list date and the note list follow below.
    const int gap = px(75);
    const int buttonWidth = px(975);
    const int buttonHeight = px(345);
    const int buttonsWidth = 3 * buttonWidth + 2 * gap;
    const int designRight = px(5850) + buttonWidth;
    int below = Label5[0]->geometry().bottom() + 1;
    int buttonsLeft = px(3750);
    int top = px(180);
    if (Picture2->width() < designRight + px(60)) {
        buttonsLeft = std::max(Label5[0]->x(), Picture2->width() - px(60) - buttonsWidth);
        top = below + px(90);
        below = top + buttonHeight;
    }
    QPushButton* buttons[3] = {Command1, Command2, Command3};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(buttonsLeft + i * (buttonWidth + gap), top, buttonWidth, buttonHeight);
    const int dateTop = std::max(px(780), below + px(120));
    listDateLine_->setGeometry(listDateLine_->x(), dateTop,
                               std::clamp(Picture2->width() - listDateLine_->x() - px(60), 0, px(5000)), px(330));
    const int gridTop = dateTop + px(360);
    MSFlexGrid1->setGeometry(MSFlexGrid1->x(), gridTop, std::max(0, Picture2->width() - MSFlexGrid1->x() - px(60)),
                             std::max(0, panelHeight - gridTop - px(45)));
}

bool frm留言板::isPast(const QDate& day) const
{
    return day < s_.clock().today();
}

void frm留言板::hideEditors()
{
    Picture4->hide();
    Text2->hide();
}

void frm留言板::招呼()
{
    Label6->setText(greetingForHour(s_.clock().now().time().hour()) + s_.user.CurrentUserName);
}

void frm留言板::获取今日安排()
{
    const QList<PlannerNote> memos = service_.agenda(s_.clock().today());
    MSFlexGrid2->setRowCount(0);
    MSFlexGrid2->setRowCount(std::max<int>(int(memos.size()), 2));
    for (int i = 0; i < memos.size(); ++i) {
        const PlannerNote& n = memos[i];
        auto* time = new QTableWidgetItem(n.end.isEmpty() ? n.start : n.start + u"\r\n"_s + n.end);
        if (n.flag == 0)
            time->setBackground(QColor(0xFF, 0xFB, 0xF7));
        MSFlexGrid2->setItem(i, column(NoteCol::Time), time);
        MSFlexGrid2->setItem(i, column(NoteCol::Text), new QTableWidgetItem(n.text));
    }
    agendaLine_->setText(PlannerService::agendaSummary(memos));
}

void frm留言板::外出留言刷新(const QDate& day)
{
    refreshList(day, 1);
}

void frm留言板::备忘录刷新(const QDate& day)
{
    refreshList(day, 0);
}

void frm留言板::refreshList(const QDate& day, int kind, const QList<TypedRow>& kept)
{
    const QList<PlannerNote> notes = service_.notes(day, kind);
    shownRow_ = -1;
    typedRows_.clear();
    listed_.clear();
    for (const PlannerNote& n : notes)
        listed_.insert(n.id, n);
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setHorizontalHeaderItem(1, new QTableWidgetItem(kind == 1 ? u"留言"_s : u"内容"_s));
    for (const PlannerNote& n : notes) {
        const int r = MSFlexGrid1->rowCount();
        MSFlexGrid1->insertRow(r);
        auto* time = new QTableWidgetItem(timeCell(n, kind));
        time->setData(noteKeyRole, n.id);
        MSFlexGrid1->setItem(r, column(NoteCol::Time), time);
        MSFlexGrid1->setItem(r, column(NoteCol::Text), new QTableWidgetItem(n.text));
        MSFlexGrid1->setItem(r, column(NoteCol::Key), new QTableWidgetItem(QString::number(n.id)));
    }
    // Today or later: one blank row for a new note.
    if (!isPast(listDate_))
        MSFlexGrid1->insertRow(MSFlexGrid1->rowCount());
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r) {
        for (int c = 0; c <= column(NoteCol::Key); ++c)
            if (!MSFlexGrid1->item(r, c))
                MSFlexGrid1->setItem(r, c, new QTableWidgetItem);
        MSFlexGrid1->setRowHeight(r, 54);
    }
    // The rows typed into and not saved, each back in its note's row (the
    // new one in the blank row), still unsaved, and written later only
    // while the note still holds what the list showed when it was typed.
    for (const TypedRow& typed : kept) {
        int row = -1;
        if (!typed.key.isValid()) {
            if (!isPast(listDate_))
                row = MSFlexGrid1->rowCount() - 1;
        } else {
            for (int r = 0; r < MSFlexGrid1->rowCount() && row < 0; ++r)
                if (noteKey(r).isValid() && noteKey(r).toLongLong() == typed.key.toLongLong())
                    row = r;
        }
        if (row < 0)
            continue;   // deleted meanwhile: asked before the write (mayListAgainKeeping)
        MSFlexGrid1->item(row, column(NoteCol::Time))->setText(typed.time);
        MSFlexGrid1->item(row, column(NoteCol::Text))->setText(typed.text);
        if (typed.shown)
            listed_.insert(typed.shown->id, *typed.shown);
        typedRows_.insert(row);
    }
}

QList<frm留言板::TypedRow> frm留言板::typedRowsBesides(int row) const
{
    QList<TypedRow> typed;
    for (const int r : typedRows_) {
        if (r == row)
            continue;
        const QVariant key = noteKey(r);
        const auto shown = key.isValid() ? listed_.constFind(key.toLongLong()) : listed_.cend();
        typed.append({key, shown == listed_.cend() ? std::nullopt : std::optional(*shown),
                      MSFlexGrid1->item(r, column(NoteCol::Time))->text(),
                      MSFlexGrid1->item(r, column(NoteCol::Text))->text()});
    }
    return typed;
}

bool frm留言板::mayListAgainKeeping(const QList<TypedRow>& kept, const QString& action)
{
    if (std::none_of(kept.begin(), kept.end(), [](const TypedRow& t) { return t.key.isValid(); }))
        return true;
    QSet<qint64> stored;
    for (const PlannerNote& n : service_.notes(listDate_, 是否外出留言 ? 1 : 0))
        stored.insert(n.id);
    const bool gone = std::any_of(kept.begin(), kept.end(), [&stored](const TypedRow& t) {
        return t.key.isValid() && !stored.contains(t.key.toLongLong());
    });
    return !gone || s_.messages().mayDropTypedWork(this, dropDeletedElsewhere(noteWord(), action));
}

QVariant frm留言板::noteKey(int row) const
{
    const QTableWidgetItem* time = row < 0 ? nullptr : MSFlexGrid1->item(row, column(NoteCol::Time));
    return time ? time->data(noteKeyRole) : QVariant();
}

void frm留言板::typedInto(int row)
{
    if (row >= 0)
        typedRows_.insert(row);
}

bool frm留言板::notesTypedAndUnsaved() const
{
    // A note listed that the user edited, or the new row once it holds a
    // text: a time alone makes no note.
    for (const int row : typedRows_) {
        const QTableWidgetItem* text = MSFlexGrid1->item(row, column(NoteCol::Text));
        if (noteKey(row).isValid() || (text && !text->text().isEmpty()))
            return true;
    }
    return false;
}

bool frm留言板::mayDropTypedNotes(const QString& question)
{
    return !notesTypedAndUnsaved() || s_.messages().mayDropTypedWork(this, question);
}

QString frm留言板::noteWord() const
{
    return 是否外出留言 ? u"留言"_s : u"内容"_s;
}

void frm留言板::Label5_Click(int index)
{
    hideEditors();
    是否外出留言 = index == 0;
    errors_.run([&] {
        refreshList(listDate_, 是否外出留言 ? 1 : 0);
    });
}

void frm留言板::MSFlexGrid1_Click(int row, int col)
{
    hideEditors();
    if (isPast(listDate_))
        return;
    shownRow_ = row;
    const QRect cell = MSFlexGrid1->visualItemRect(MSFlexGrid1->item(row, col));
    if (col != column(NoteCol::Time)) {
        Text2->setGeometry(cell);
        Text2->setText(MSFlexGrid1->item(row, col)->text());
        Text2->show();
        Text2->selectAll();
        Text2->setFocus();
        Text2->raise();
    } else {
        filling_ = true;
        Option1[0]->setText(是否外出留言 ? u"公出"_s : u"重要安排"_s);
        Option1[1]->setText(是否外出留言 ? u"请假"_s : u"一般安排"_s);
        const QString text = MSFlexGrid1->item(row, column(NoteCol::Time))->text();
        if (!text.isEmpty()) {
            const QStringList lines = text.split(u"\r\n"_s);
            Text1[0]->setText(lines.value(0).section(u':', 0, 0));
            Text1[1]->setText(lines.value(0).section(u':', 1, 1));
            const QString end = lines.value(1).isEmpty() ? lines.value(0) : lines.value(1);
            Text1[2]->setText(end.section(u':', 0, 0));
            Text1[3]->setText(end.section(u':', 1, 1));
            const bool first = lines.value(2) == u"重要安排"_s || lines.value(2) == u"公出"_s;
            Option1[first ? 0 : 1]->setChecked(true);
        } else {
            const QTime now = s_.clock().now().time();
            Text1[0]->setText(QString::number(now.hour()));
            Text1[2]->setText(QString::number(now.hour()));
            Text1[1]->setText(QString::number(now.minute()));
            Text1[3]->setText(QString::number(now.minute()));
            Option1[0]->setChecked(true);
        }
        filling_ = false;
        rebuildTimeCell();
        Picture4->move(cell.topLeft());
        Picture4->show();
        Picture4->raise();
        // The panel takes the keys, by a click or Enter: the hour typed next
        // goes into its first box.
        Text1[0]->setFocus(Qt::OtherFocusReason);
        Text1[0]->selectAll();
    }
    Command2->setEnabled(row != MSFlexGrid1->rowCount() - 1);
}

void frm留言板::Text1_Change(int k)
{
    const int value = Text1[k]->text().toInt();
    if ((k == 1 || k == 3) && value > 59) {
        s_.messages().plain(this, u"只能输入0 到 59 的数字"_s);
        return;
    }
    if ((k == 0 || k == 2) && value > 23) {
        s_.messages().plain(this, u"只能输入0 到 23 的数字"_s);
        return;
    }
    if (k == 1 && Text1[0]->text().toInt() == Text1[2]->text().toInt())
        Text1[3]->setText(Text1[1]->text());
    if (k == 0 && Text1[0]->text().toInt() > Text1[2]->text().toInt()) {
        Text1[2]->setText(Text1[0]->text());
        if (Text1[1]->text().toInt() > Text1[3]->text().toInt())
            Text1[3]->setText(Text1[1]->text());
    }
    rebuildTimeCell();
}

void frm留言板::rebuildTimeCell()
{
    if (filling_)
        return;
    QTableWidgetItem* item = MSFlexGrid1->item(shownRow_, column(NoteCol::Time));
    if (!item)
        return;
    const QString label = Option1[0]->isChecked() ? Option1[0]->text() : Option1[1]->text();
    item->setText(timeCellFromBoxes(Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), Text1[3]->text(), label));
}

void frm留言板::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Picture4->isVisible()) {
        Text1_Change(0);
        const int row = shownRow_;
        MSFlexGrid1->setCurrentCell(row, column(NoteCol::Text));
        MSFlexGrid1_Click(row, column(NoteCol::Text));
        Picture4->hide();
        return;
    }
    ChildWindow::keyPressEvent(event);
}

bool frm留言板::askToDropTypedWork()
{
    return s_.messages().mayDropTypedWork(this, dropOnLeaving(noteWord()));
}

bool frm留言板::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == page_ && event->type() == QEvent::Resize)
        layOut();
    return ChildWindow::eventFilter(watched, event);
}

void frm留言板::Command1_Click()
{
    hideEditors();
    const int row = shownRow_;
    if (row < 0)
        return;
    qint64 id = noteKey(row).toLongLong();   // 0: a new note
    const auto shown = listed_.constFind(id);
    const QString time = MSFlexGrid1->item(row, column(NoteCol::Time))->text();
    const QString text = MSFlexGrid1->item(row, column(NoteCol::Text))->text();
    switch (PlannerService::check(time, text)) {
    case PlannerService::SaveResult::NoTime: s_.messages().plain(this, u"请输入时间"_s); return;
    case PlannerService::SaveResult::Reversed: s_.messages().plain(this, u"起止时间颠倒"_s); return;
    case PlannerService::SaveResult::NoContent: s_.messages().plain(this, u"请输入留言或内容"_s); return;
    case PlannerService::SaveResult::Saved: break;
    }
    errors_.run([&] {
        // The other rows typed into stay typed through the list filled anew.
        const QList<TypedRow> kept = typedRowsBesides(row);
        if (!mayListAgainKeeping(kept, u"保存"_s))
            return;
        service_.save(&id, listDate_, 是否外出留言 ? 1 : 0, time, text,
                      shown == listed_.cend() ? std::nullopt : std::optional(*shown));
        refreshList(listDate_, 是否外出留言 ? 1 : 0, kept);
    });
}

void frm留言板::Command2_Click()
{
    hideEditors();
    const int row = shownRow_;
    // Without a current note there is nothing to delete.
    const QVariant key = noteKey(row);
    if (!key.isValid())
        return;
    const QTableWidgetItem* text = MSFlexGrid1->item(row, column(NoteCol::Text));
    const QString content = text ? text->text() : QString();
    if (s_.messages().show(this, {u"确认要删除 "_s + content + u" ?"_s, platform::Icon::Question,
                                  platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return;
    errors_.run([&] {
        const QList<TypedRow> kept = typedRowsBesides(row);
        if (!mayListAgainKeeping(kept, u"删除"_s))
            return;
        service_.remove(listed_.value(key.toLongLong()));
        refreshList(listDate_, 是否外出留言 ? 1 : 0, kept);
        Command2->setEnabled(false);
    });
}

} // namespace attendance
