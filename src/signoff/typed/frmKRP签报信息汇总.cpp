/*
 * Fills a grid with the sign-offs that match an estate, a type, a range of dates and a void-only
 * switch, and hands that grid to the Excel export. The constructor builds the widgets and then
 * loads the two choice lists through the service. Command1_Click turns the choices into a
 * SummaryFilter, and the service answers with a column format and rows of text that are copied
 * into the grid. Command2_Click passes on the grid as it stands and runs no query of its own.
 * Service calls run inside errors_, which reports what they throw.
 */
#include "signoff/typed/frmKRP签报信息汇总.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "print/frmToExcel.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace signoff::typed {

namespace {

// The columns of the summary (MSFlexGrid1): the row's number, then the
// columns the summary's layout gives.
enum class SummaryCol { No, First };
// A scoped enum does not convert to int by itself, so grid columns are named through this cast: No
// gives 0 and First gives 1.
constexpr int column(SummaryCol c) { return int(c); }

// Entry 0 of both choice lists, and also the type name the filter carries when no single type is
// chosen.
const QString every = u"全部"_s;

QDateEdit* summaryDatePicker(QWidget* parent, const QString& name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    return picker;
}

} // namespace

frmKRP签报信息汇总::frmKRP签报信息汇总(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Numbered),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frmKRP签报信息汇总"_s);
    setWindowTitle(u"签报信息汇总"_s);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    DTPicker1 = summaryDatePicker(this, u"DTPicker1"_s);
    DTPicker2 = summaryDatePicker(this, u"DTPicker2"_s);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(u"Combo2"_s);
    Check1 = new QCheckBox(u"只显示作废签报"_s, this);
    Check1->setObjectName(u"Check1"_s);
    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->setRows(2);
    MSFlexGrid1->setCols(9);
    Command1 = new QPushButton(u"统计"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command2 = new QPushButton(u"输出到Excel"_s, this);
    Command2->setObjectName(u"Command2"_s);
    Command3 = new QPushButton(u"退出"_s, this);
    Command3->setObjectName(u"Command3"_s);

    const auto named = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto* filters = new QHBoxLayout;
    filters->addWidget(named(u"Label1"_s, u"小区"_s));
    filters->addWidget(Combo1, 2);
    filters->addWidget(named(u"Label2"_s, u"统计日期范围"_s));
    filters->addWidget(DTPicker1, 1);
    filters->addWidget(named(u"Label3"_s, u"至"_s));
    filters->addWidget(DTPicker2, 1);
    filters->addWidget(named(u"Label4"_s, u"签报类型"_s));
    filters->addWidget(Combo2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto* layout = new QGridLayout(this);
    layout->addLayout(filters, 0, 0);
    layout->addWidget(Check1, 1, 0, Qt::AlignRight);
    layout->addWidget(MSFlexGrid1, 2, 0);
    layout->addLayout(buttons, 3, 0);
    resize(640, 420);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // Comes last because it fills the lists and sets the dates of the widgets created above.
    Form_Load();
}

void frmKRP签报信息汇总::Form_Load()
{
    // The range the window opens with; each switch to it sets it again.
    resetRange();
    errors_.run([&] {
        Combo1->addItem(every);
        for (const Estate& e : service_.userEstates())
            Combo1->addItem(e.entry());
        // Qt makes the first item added to an empty combo box current, so the selection is taken
        // back. Command1_Click relies on -1 to tell that nothing has been chosen yet.
        Combo1->setCurrentIndex(-1);
        Combo2->addItem(every);
        Combo2->addItems(service_.typeEntries());
        Combo2->setCurrentIndex(-1);
    });
}

void frmKRP签报信息汇总::activated()
{
    resetRange();
}

// The first of this month up to today, replacing a range the user chose
// before switching to another window.
void frmKRP签报信息汇总::resetRange()
{
    // The day is read once, so both ends of the range come from the same date: on 17 May the range
    // is 1 May to 17 May, and on the 1st it is that single day.
    const QDate today = s_.clock().today();
    DTPicker1->setDate(QDate(today.year(), today.month(), 1));
    DTPicker2->setDate(today);
}

// The checks run in the order estate, type, dates. The first that fails shows its message, moves
// the focus to the control concerned and leaves the grid untouched.
void frmKRP签报信息汇总::Command1_Click()
{
    if (Combo1->currentIndex() < 0) {
        s_.messages().plain(this, texts::noEstate);
        Combo1->setFocus();
        return;
    }
    if (Combo2->currentIndex() < 0) {
        s_.messages().plain(this, u"请选择签报类型"_s);
        Combo2->setFocus();
        return;
    }
    // Equal dates pass, which gives a range of one day.
    if (DTPicker2->date() < DTPicker1->date()) {
        s_.messages().plain(this, u"日期范围不合法"_s);
        DTPicker2->setFocus();
        return;
    }
    SummaryFilter f;
    const QString type = Combo2->itemText(Combo2->currentIndex());
    // A type entry is taken as code, space, name, and the filter gets the name: in "004 abc" the
    // space is at 3, so mid(4) yields "abc". Without a space indexOf returns -1 and the whole
    // entry is used.
    f.typeName = Combo2->currentIndex() == 0 ? every : type.mid(type.indexOf(u' ') + 1);
    f.allEstates = Combo1->currentIndex() == 0;
    f.estateEntry = f.allEstates ? QString() : Combo1->itemText(Combo1->currentIndex());
    f.voidOnly = Check1->isChecked();
    f.from = DTPicker1->date();
    f.to = DTPicker2->date();
    errors_.run([&] {
        // Fetched before the grid is changed, so a query that throws leaves the previous result on
        // display.
        const SummaryGrid grid = service_.summary(f);
        // Keeps only row 0, so the first result lands in row 1 and is numbered 1.
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->setFormatString(grid.format);
        for (const QStringList& cells : grid.rows) {
            const int r = MSFlexGrid1->rows();
            MSFlexGrid1->setRows(r + 1);
            MSFlexGrid1->setTextMatrix(r, column(SummaryCol::No), QString::number(r));
            // Both limits matter: a short row leaves its last columns unfilled, and cells beyond
            // the grid's columns are dropped. With 9 columns, at most cells 0 to 7 are written,
            // into columns 1 to 8.
            for (int c = 0; c < cells.size() && column(SummaryCol::First) + c < MSFlexGrid1->cols(); ++c)
                MSFlexGrid1->setTextMatrix(r, column(SummaryCol::First) + c, cells[c]);
        }
        shell::AutoFitGridColumns(*MSFlexGrid1);
    });
}

void frmKRP签报信息汇总::Command2_Click()
{
    errors_.run([&] {
        print::frmToExcel& w = print::frmToExcel::instance(s_, this);
        w.Config(*MSFlexGrid1, QString(), QString());
        platform::showInFront(this, &w);
    });
}

void frmKRP签报信息汇总::Command3_Click()
{
    close();
}

void frmKRP签报信息汇总::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    // A window gets a show event each time it is shown again, and the flag limits the centring to
    // the first, so a later one does not move the window from where the user put it.
    if (!centred_) {
        centred_ = true;
        shell::CenterFormInMdi(this);
    }
}

} // namespace signoff::typed
