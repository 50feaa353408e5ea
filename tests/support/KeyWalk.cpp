// The every-key walk (see KeyWalk.h).

#include "support/KeyWalk.h"

#include "contracts/frm合同付款处理.h"
#include "platform/ActionLabel.h"
#include "platform/ChildWindow.h"
#include "platform/CoveringPanel.h"
#include "platform/FlexGrid.h"
#include "shell/MDIForm1.h"
#include "shell/LoginService.h"
#include "shell/MainMenu.h"
#include "WindowCatalog.h"
#include "support/Controls.h"
#include "support/Drive.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using testing::drive::boxName;
using testing::drive::bringIntoView;
using testing::drive::isNamedControl;
using testing::drive::isOneLineBox;
using testing::drive::seenPart;

namespace {

// What each check is called in a message and in keyExceptions.
namespace check {
const QString stored = u"stored"_s;        // what is stored changed without a save
const QString row = u"row"_s;              // another view's current row, or a row's texts, changed
const QString typeAhead = u"type-ahead"_s; // a printable key made another row current
const QString focus = u"focus"_s;          // the focus hidden, covered, out of view or gone
const QString arrow = u"arrow"_s;          // an arrow took the focus out of its view
const QString typed = u"typed"_s;          // a typed key did not show and nothing said why
const QString intoPanel = u"into panel"_s; // a raised panel did not take the focus
const QString wayOut = u"way out"_s;       // no Tab or Esc leads out of a panel
const QString enter = u"enter"_s;          // Enter or Space on a list's current entry did not show it
const QString editor = u"editor"_s;        // Down out of a cell editor left the next key elsewhere
const QString input = u"input"_s;          // an input method's text on a cell did not reach its editor
const QString reach = u"reach"_s;          // an action the keyboard cannot reach
const QString click = u"click"_s;          // a click scrolled, or left the keys off the control clicked
const QString opening = u"opening"_s;      // a window opened with the focus on an action, not where work starts
const QString esc = u"esc"_s;              // Esc dropped typed text without a question
const QString figure = u"figure"_s;        // a figure typed into a cell's editor is not what the cell then shows
} // namespace check

// A rule a window keeps apart from, for a reason its design gives: the
// window, the control (empty: any of the window's), the check, and why.
struct KeyException {
    QString window, control, check, why;
};
// Anything else the walk finds is a fault of the window or of the
// platform's rule for its kind of control. An entry names the window, the
// control and the check, and the design's reason it differs.
const QList<KeyException> keyExceptions{
    {u"frm合同收付款计划设置"_s, u"MSFlexGrid1"_s, check::click,
     u"a click on a plan row shows it in the boxes below and takes the user to its date, DTPicker1, where the row "
     "is edited (the arrows keep the keys on the grid)"_s},
    {u"frm常用审批用语设置"_s, u"MSFlexGrid1"_s, check::click,
     u"a click on a phrase shows it in the box below, its whole text chosen, and takes the user there to edit it, "
     "Text1 (the arrows keep the keys on the list)"_s},
};

// Faults of today's client the walk finds, known and being mended
// elsewhere: the window (the row's, or one a step opened), the main window's
// size it shows at (empty: any), the check, and what fails. A fault met here
// is logged and does not fail the row; an entry the row's walk no longer
// meets is logged as one to take out. Emptied as the mends land: what the
// walk then finds fails the row like any other fault.
// An entry with no window holds for every window; one with `says` only for a
// message that holds those words.
// The size is the start of what the rows say of it ("800×560", "800×560 at
// its design size"); empty, any.
struct KnownFault {
    QString window, size, check, says, fault;
};
const QList<KnownFault> expectedFailures{
};

bool excepted(const QString& window, const QString& control, const QString& what)
{
    return std::any_of(keyExceptions.begin(), keyExceptions.end(), [&](const KeyException& e) {
        return e.window == window && e.check == what && (e.control.isEmpty() || e.control == control);
    });
}

// The buttons the walk does not press, by their caption (its accelerator
// mark left out, trimmed) or name, each kind with its reason: the outcome of
// each is the user's decision (a record stored, sent, printed, decided,
// deleted, or the window left), not a state of the window to walk. A
// caption that holds one of the words of `words`, or is one of `whole`
// (a word a caption that only shows something may hold: 他人审批情况).
// Every other button, option, tick box and action label is pressed, in a
// freshly opened window: those too that only show a panel (审批 and 回复 the
// answer panels), drop a list, fill the window (生成 and 计划确定 the payment
// plan, 清空 and 还原 its boxes) or show a preview; what one of them stores
// the walk's check of what is stored finds.
struct NotPressed {
    QString words, whole, why;
};
const NotPressed notPressedKinds[] = {
    {u"保存|存盘"_s, u"Save|Command_?Save\\w*"_s, u"stores the record the window shows"_s},
    {u"删"_s, u"Delete|Command_?(Del|Delete)\\w*"_s, u"deletes a record"_s},
    {u"打印"_s, u"Print|Command_?Print\\w*"_s, u"prints, on the printer the user set up"_s},
    {u"关闭|退出|返回|取消"_s, u"Cancel|Close|Exit|Command_?(Exit|Close|Cancel)\\w*"_s, u"closes the window"_s},
    {u"确定|确认"_s, u"OK|Command_?OK\\w*"_s, u"stores what the window or the box over it holds"_s},
    {u"提交|发送|上报|报送"_s, u"送|转交|移交"_s, u"sends a record on to its next station"_s},
    {u"导出|Excel|上传|下载|导入"_s, QString(), u"writes or reads a file the user picks"_s},
    {u"注销|作废|撤回|撤销"_s, QString(), u"voids or withdraws a stored record"_s},
    {u"过账|记账|结账|归档|盖章|签收|签发"_s, QString(), u"stores a record's new state"_s},
    {u"锁定|解锁|封存|启用|停用|恢复"_s, QString(), u"stores a setting or a record's state"_s},
    {QString(), u"同意|不同意|批准|驳回|退回|复核|审核"_s, u"decides a record waiting at the user"_s},
    {QString(), u"付款|执行|完成|办结"_s, u"stores a payment or a record's end"_s},
    {QString(), u"计算|核算|汇总|分配|提取|采集"_s, u"stores what it computes or gathers"_s},
};
// Captions that hold a word of the list above but only show or fill
// something, each with what it shows.
const QRegularExpression onlyShows(u"^(计划确定)$"_s);   // fills the payment plan's grid from the boxes above it

const QRegularExpression& notPressed()
{
    static const QRegularExpression re = [] {
        QStringList words, whole;
        for (const NotPressed& k : notPressedKinds) {
            if (!k.words.isEmpty())
                words << k.words;
            if (!k.whole.isEmpty())
                whole << k.whole;
        }
        return QRegularExpression(words.join(u'|') + u"|^("_s + whole.join(u'|') + u")$"_s,
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return re;
}

// A list, tree, table or grid (a view's headings are part of it).
bool isView(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QHeaderView*>(w);
}

// A control the user types into or moves about in: a one-line or
// multi-line box, a list, tree, table or grid, a combo (no button, check box
// or tab: their keys are the user's choices).
bool takesKeys(const QWidget* w)
{
    return isOneLineBox(w) || isView(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
           || (qobject_cast<const QComboBox*>(w) && !static_cast<const QComboBox*>(w)->isEditable());
}

// The widget of the window over the middle of `w`, so the user can neither
// see nor click it; null when none is.
const QWidget* coveredBy(const QWidget* w)
{
    const QWidget* top = w->window();
    const QPoint centre = w->mapTo(top, w->rect().center());
    const QWidget* at = top->childAt(centre);
    // The control a part belongs to: its nearest named holder (a calendar's
    // view and the box it shows over itself for typed digits are one).
    const auto control = [](const QWidget* part) {
        while (part && !isNamedControl(part) && !part->isWindow())
            part = part->parentWidget();
        return part;
    };
    if (at && at != w && !w->isAncestorOf(at) && !at->isAncestorOf(w) && control(at) != control(w))
        return control(at) ? control(at) : at;
    return nullptr;
}

// The focused control lies outside what the user sees of the main window's
// area, or of the page it scrolls in: less of it is in view, across or down,
// than half of it (of as much of it as the views it is scrolled in show at
// once), or 24 pixels, whichever is less.
bool outOfView(const QWidget* w)
{
    QSize room = w->size();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && p == area->viewport())
            room = room.boundedTo(p->size());
    const QRect seen = seenPart(w, w->window());
    const int across = std::max(1, std::min(room.width() / 2, 24));
    const int down = std::max(1, std::min(room.height() / 2, 24));
    return seen.width() < across || seen.height() < down;
}

// The texts of a view's rows: a grid's cells, or the first columns of a
// list's, tree's or table's top rows.
QString viewRows(const QAbstractItemView* view)
{
    QStringList rows;
    if (const auto* grid = qobject_cast<const platform::FlexGrid*>(view)) {
        for (int r = 0; r < grid->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->cols(); ++c)
                cells << grid->textMatrix(r, c);
            rows << cells.join(u'\t');
        }
        return rows.join(u'\n');
    }
    const QAbstractItemModel* model = view->model();
    if (!model)
        return {};
    const int count = std::min(model->rowCount(view->rootIndex()), 300);
    const int cols = std::min(model->columnCount(view->rootIndex()), 8);
    for (int r = 0; r < count; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells << model->index(r, c, view->rootIndex()).data().toString();
        rows << cells.join(u'\t');
    }
    return rows.join(u'\n');
}

// The view's current row: a grid's row, or the rows from the top down to a
// list's, tree's or table's current item.
QString currentRow(const QAbstractItemView* view)
{
    if (const auto* grid = qobject_cast<const platform::FlexGrid*>(view))
        return QString::number(grid->row());
    QStringList path;
    for (QModelIndex i = view->currentIndex(); i.isValid(); i = i.parent())
        path.prepend(QString::number(i.row()));
    return path.join(u'/');
}

// The first character (a printable ASCII one) of another row's text in the
// view's current column: the key a search by typed letters would jump with.
QChar letterOfAnotherRow(const QAbstractItemView* view)
{
    const auto pick = [](const QString& text) -> std::optional<QChar> {
        const QString t = text.trimmed();
        if (!t.isEmpty() && t.at(0).isLetterOrNumber() && t.at(0).unicode() < 128)
            return t.at(0).toLower();
        return std::nullopt;
    };
    if (const auto* grid = qobject_cast<const platform::FlexGrid*>(view)) {
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            if (r != grid->row() && grid->col() < grid->cols())
                if (const auto c = pick(grid->textMatrix(r, grid->col())))
                    return *c;
        return u'7';
    }
    if (const QAbstractItemModel* model = view->model()) {
        const QModelIndex current = view->currentIndex();
        const QModelIndex parent = current.isValid() ? current.parent() : view->rootIndex();
        const int col = current.isValid() ? current.column() : 0;
        for (int r = 0; r < model->rowCount(parent); ++r)
            if (r != current.row())
                if (const auto c = pick(model->index(r, col, parent).data().toString()))
                    return *c;
    }
    return u'7';
}

// What a window shows the user, control by control, but `apart`: each box's
// and label's text, each ticked box, each view's rows, and which named
// controls stand shown.
QStringList shownState(const QWidget* window, const QWidget* apart)
{
    QStringList state;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isNamedControl(w) || w == apart || (apart && apart->isAncestorOf(w)))
            continue;
        QString text;
        if (const auto* line = qobject_cast<const QLineEdit*>(w))
            text = line->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            text = label->text();
        else if (const auto* box = qobject_cast<const QComboBox*>(w))
            text = box->currentText();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
            text = spin->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            text = button->isCheckable() && button->isChecked() ? u"ticked"_s : QString();
        else if (const auto* edit = qobject_cast<const QTextEdit*>(w))
            text = edit->toPlainText().left(500);
        else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            text = plain->toPlainText().left(500);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
            text = viewRows(view);
        state << w->objectName() + u'=' + text;
    }
    return state;
}

// The first control whose text differs between two shownState()s, or that
// one of them shows alone.
QString firstDifference(const QStringList& before, const QStringList& after)
{
    for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
        const QString a = i < before.size() ? before[i] : QString();
        const QString b = i < after.size() ? after[i] : QString();
        if (a != b)
            return (b.isEmpty() ? a : b).section(u'=', 0, 0);
    }
    return {};
}

// The part of `w` in `top`'s coordinates.
QRect placed(const QWidget* w, const QWidget* top)
{
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

// A box a window lays over a cell of a view to edit it, or a control of its
// own that does not hold others: no panel.
bool isSingleControl(const QWidget* w)
{
    return isOneLineBox(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QLabel*>(w) || qobject_cast<const QScrollBar*>(w);
}

// A control the user can be in by Tab.
bool tabStop(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && isNamedControl(w);
}

// A panel raised over the window's controls: shown since `before` was
// taken (its parent stood shown then), not a single control, lying over a
// control that takes the focus and stands shown before and after, and on
// top of it there. The control it covers comes with it.
struct Raised {
    QPointer<QWidget> panel;
    QPointer<QWidget> over;
    // Shown within a panel that already lay over `over` (the fields an
    // option shows in a sheet over a list): raised over nothing the user
    // saw, so it need not take the focus; its Tab stops are walked still.
    bool withinCovering = false;
};
QList<Raised> raisedPanels(QWidget* window, const QSet<QWidget*>& before)
{
    QList<Raised> panels;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* p : all) {
        if (!p->isVisible() || p->isWindow() || before.contains(p) || !p->parentWidget()
            || !before.contains(p->parentWidget()) || isSingleControl(p))
            continue;
        const QRect area = placed(p, window);
        Raised raised;
        for (QWidget* x : all) {
            // A control the panel covers takes the focus, or took it until
            // the platform set its focus aside under a panel.
            const bool control = tabStop(x)
                                 || (x->isVisible() && isNamedControl(x)
                                     && x->property("quenlorPolicyBeforeCover").isValid());
            if (!before.contains(x) || !control || x == p || p->isAncestorOf(x) || x->isAncestorOf(p)
                || x->isWindow())
                continue;
            const QRect both = area & placed(x, window);
            if (both.isEmpty())
                continue;
            const QWidget* top = window->childAt(both.center());
            if (!top || !(top == p || p->isAncestorOf(top)))
                continue;
            bool coveredBefore = false;
            for (const QWidget* a = p->parentWidget(); a && a != window && !coveredBefore; a = a->parentWidget())
                coveredBefore = before.contains(const_cast<QWidget*>(a)) && !a->isAncestorOf(x)
                                && placed(a, window).contains(both.center());
            if (!coveredBefore) {
                raised = Raised{p, x, false};
                break;
            }
            if (!raised.panel)
                raised = Raised{p, x, true};
        }
        if (raised.panel)
            panels << raised;
    }
    return panels;
}

// What a press showed in place of or beside what was there: each widget
// shown since `before` was taken (its parent stood shown then) that holds
// controls the user can be in, or is a list, tree or grid; its panels
// raised over other controls (raisedPanels) among them.
QList<QPointer<QWidget>> newlyShown(QWidget* window, const QSet<QWidget*>& before)
{
    QList<QPointer<QWidget>> shown;
    for (QWidget* p : window->findChildren<QWidget*>()) {
        if (!p->isVisible() || p->isWindow() || before.contains(p) || !p->parentWidget()
            || !before.contains(p->parentWidget()) || isSingleControl(p))
            continue;
        const QList<QWidget*> inside = p->findChildren<QWidget*>();
        if (tabStop(p) || std::any_of(inside.begin(), inside.end(), [](const QWidget* c) { return tabStop(c); }))
            shown << p;
    }
    return shown;
}

QSet<QWidget*> shownWidgets(QWidget* window)
{
    QSet<QWidget*> shown{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible())
            shown.insert(w);
    return shown;
}

// Settles what the window and its grids posted for later: layouts, merged
// cells, a load put off to the next turn of the event loop.
void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The caption a key names in a message.
QString keyName(QKeyCombination key, QChar letter)
{
    if (key.key() == Qt::Key_unknown)
        return QString(letter);
    return QKeySequence(key).toString();
}

// Runs `react` at the next turn of the event loop after a window of its own
// (a modal box, a popup, a picker) shows, rather than at a timer's turn.
class OnWindowShown : public QObject {
public:
    explicit OnWindowShown(std::function<void()> react) : react_(std::move(react))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            QTimer::singleShot(0, this, react_);
        return false;
    }

private:
    std::function<void()> react_;
};

class KeyWalk {
public:
    explicit KeyWalk(testing::TestDb& fixture) : fixture_(fixture) {}

    QStringList walk(const QString& item, const QString& window, QSize size, bool overTheDesk)
    {
        item_ = item;
        windowName_ = window;
        size_ = size;
        overTheDesk_ = overTheDesk;
        openReader();
        if (!open())
            return {};
        // A box a key opens (a picker, a question the client asks modally)
        // is closed as a user would close it, and the walk goes on.
        QTimer closing;
        closer(closing);

        // The window as it opens.
        const qint64 print = storedChanges();
        checkReach(nullptr);
        walkControls(nullptr);
        if (storedChanges() != print)
            note(check::stored, nullptr, u"the keys changed what is stored"_s);

        // Each state a step reaches, from a freshly opened window.
        explore({}, 1);
        closing.stop();
        shown_.reset();
        session().windows().closeAll();
        main_.reset();
        known_.removeDuplicates();
        for (const QString& k : known_)
            qInfo("known fault, being mended: %s", qPrintable(k));
        // An entry of the row's window not met is said to be met no more
        // (an entry for every window is met by some windows, not by others).
        for (const KnownFault& k : expectedFailures)
            if (k.window == windowName_ && rowSize().startsWith(k.size) && !met_.contains(&k))
                qInfo("the known fault \"%s\" (%s, %s) is met no more: its entry in expectedFailures is to go",
                      qPrintable(k.fault), qPrintable(k.window), qPrintable(k.check));
        problems_.removeDuplicates();
        return problems_;
    }

private:
    testing::TestDb& fixture_;
    bool overTheDesk_ = true;
    std::unique_ptr<testing::drive::InTheArea> main_;
    QString windowName_;
    QString item_;
    QSize size_;
    QPointer<QWidget> window_;   // the window walked: the row's, or one a step opened
    QStringList problems_;
    QStringList known_;                  // the faults met that expectedFailures lists
    QSet<const KnownFault*> met_;        // the entries of expectedFailures met
    QList<QPointer<QWidget>> typed_;     // the boxes of the window the walk typed into
    bool openingChecked_ = false;        // the focus the row's window opens with was checked
    QSet<QString> panelsMet_;
    QSet<QString> followed_;   // the windows a step opened that were walked
    bool following_ = false;   // a window a step opened is walked
    bool walkingModal_ = false;   // a modal window a step opened is walked
    bool stepping_ = false;       // a step of explore() is being taken
    QString stepName_;            // that step, for the messages
    QString state_;   // the state walked, for the messages
    QList<shell::PostChoice> posts_;               // the demo users' posts
    std::optional<shell::PostChoice> granted_;     // the one the walk opens the window as
    struct CloseReader {
        void operator()(sqlite3* h) const { sqlite3_close(h); }
    };
    std::unique_ptr<sqlite3, CloseReader> reader_;   // the case's database, apart from the client
    std::unique_ptr<QObject> shown_;                   // closes a box as it shows (closer)

    shell::Session& session() { return fixture_.session(); }

    // The demo users' posts, in staff-number order: read once a walk.
    QList<shell::PostChoice> demoPosts()
    {
        if (!posts_.isEmpty())
            return posts_;
        QList<shell::PostChoice> out;
        shell::LoginService login(session().db(), session().machineSettings());
        for (const platform::Row& r :
             session().db().query(u"SELECT DISTINCT 员工代号 FROM 岗位员工new ORDER BY 员工代号"_s))
            out << login.posts(r.text(u"员工代号"_s));
        posts_ = out;
        return out;
    }

    void note(const QString& what, const QWidget* control, const QString& text)
    {
        const QString name = control ? boxName(control) : QString();
        if (excepted(windowName_, name, what))
            return;
        const QString line = u"[%1] %2%3"_s.arg(what, state_.isEmpty() ? QString() : state_ + u": "_s, text);
        for (const KnownFault& k : expectedFailures)
            if ((k.window.isEmpty() || k.window == windowName_) && k.check == what && rowSize().startsWith(k.size)
                && (k.says.isEmpty() || line.contains(k.says))) {
                known_ << line;
                met_.insert(&k);
                return;
            }
        problems_ << line;
    }

    // The count of the commits the client made to the case's database since
    // the walk began, read apart from the client on a connection of the
    // walk's own (SQLite's data_version moves at each commit of another
    // connection, whatever table it wrote): one cheap read after each state,
    // where reading every table was most of a step's time.
    qint64 storedChanges()
    {
        if (!reader_)
            return 0;   // no reader apart from the client on a server
        sqlite3_stmt* stmt = nullptr;
        qint64 version = -1;
        if (sqlite3_prepare_v2(reader_.get(), "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return version;
    }

    void openReader()
    {
        reader_.reset();
        if (fixture_.onServer())
            return;
        sqlite3* handle = nullptr;
        const QByteArray path = fixture_.paths().embeddedDatabase().toUtf8();
        if (sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            QTest::qFail("the walk cannot read the case's database apart from the client", __FILE__, __LINE__);
            return;
        }
        reader_.reset(handle);
    }

    // Opens the window afresh in a new main window of the row's size, as the
    // first demo user granted its item opens it from the menu (or, for a
    // window other windows open, as its opener shows it in the area): over
    // the desk, maximised as the area shows every window after the desk, or,
    // with no window open before it (after a new login), at its design size.
    bool open()
    {
        window_ = nullptr;
        typed_.clear();
        if (main_ && reopen())
            return true;
        main_.reset();
        session().windows().closeAll();
        // The post found granted the item at the first opening is taken again.
        const QList<shell::PostChoice> posts = granted_ ? QList<shell::PostChoice>{*granted_} : demoPosts();
        for (const shell::PostChoice& post : posts) {
            session().user = post.fields.trimmed();
            auto candidate = std::make_unique<testing::drive::InTheArea>(session(), size_);
            const QAction* a = item_.isEmpty() ? nullptr : candidate->main().menuControl(item_);
            if (item_.isEmpty() || (a && a->isEnabled())) {
                main_ = std::move(candidate);
                granted_ = post;
                break;
            }
        }
        if (!main_) {
            QTest::qSkip("no demo post is granted this item", __FILE__, __LINE__);
            return false;
        }
        shell::MDIForm1& main = main_->main();
        if (!main_->show(overTheDesk_ ? testing::drive::InTheArea::Desk::AsItOpens
                                      : testing::drive::InTheArea::Desk::Closed))
            return false;
        if (overTheDesk_ && main.menuControl(u"办公"_s)->isEnabled()
            && !QTest::qWaitFor([this] { return session().windows().find(u"frmXZQuenlor"_s) != nullptr; }))
            return false;
        return showItem();
    }

    // Opens the window afresh in the main window that stands already, as
    // after a new login: every window but the desk closed (and gone), the
    // item's window opened again. False where a window stays, or the desk
    // went: open() then starts a new main window.
    bool reopen()
    {
        QWidget* main = &main_->main();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != main && top->isVisible())
                top->close();
        for (platform::ChildWindow* w : session().windows().openWindows())
            if (!overTheDesk_ || w->objectName() != u"frmXZQuenlor"_s)
                w->close();
        // A window goes at the next turn of the event loop, and its frame,
        // which closes when the window is gone, at the turn after.
        for (int turn = 0; turn < 2; ++turn) {
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (session().windows().find(windowName_) || QApplication::activeModalWidget())
            return false;
        for (QMdiSubWindow* sub : main_->area()->subWindowList())
            if (!overTheDesk_ || !sub->widget() || sub->widget()->objectName() != u"frmXZQuenlor"_s)
                return false;
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main))
            return false;
        return showItem();
    }

    // The row's window opened in the area of the main window that stands,
    // as its menu item (or its opener) opens it, active, maximised over the
    // desk.
    bool showItem()
    {
        shell::MDIForm1& main = main_->main();
        QMdiArea* area = main_->area();
        if (item_.isEmpty()) {
            platform::ChildWindow* opened = session().windows().instance(windowName_, area);
            handOver(opened);
            platform::showInArea(area, opened);
        } else
            main.menuControl(item_)->trigger();
        platform::ChildWindow* w = session().windows().find(windowName_);
        auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
        if (!sub || !QTest::qWaitFor([w] { return w->isVisible(); })
            || !QTest::qWaitFor([sub] { return sub->mdiArea()->activeSubWindow() == sub; })) {
            QTest::qFail("the window is not shown active in the area", __FILE__, __LINE__);
            return false;
        }
        if (overTheDesk_)
            sub->showMaximized();   // as the area shows every window after the maximised desk
        if (!QTest::qWaitFor([w] { return w->width() > 200 && w->height() > 100; })) {
            QTest::qFail("the window is not shown maximised", __FILE__, __LINE__);
            return false;
        }
        settle();
        window_ = w;
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
            qDebug("%s: %dx%d in a frame at (%d,%d), the area's view %dx%d", qPrintable(windowName_), w->width(),
                   w->height(), sub->x(), sub->y(), area->viewport()->width(), area->viewport()->height());
        checkOpeningFocus();
        return true;
    }

    bool alive() const { return window_ && window_->isVisible(); }

    // What an opener hands a window that no menu item or window of the
    // client opens, so that it shows a record as it does when its opener
    // shows it: the contract payment window a contract with a payment plan,
    // its handling department the user's.
    void handOver(platform::ChildWindow* w)
    {
        if (auto* payment = dynamic_cast<contracts::frm合同付款处理*>(w)) {
            const QList<platform::Row> planned = session().db().query(
                u"SELECT c.合同编号, c.合同名称, c.合同金额, c.对方单位 FROM 合同信息 c"
                " WHERE EXISTS (SELECT 1 FROM 合同付款计划表 p WHERE p.合同编号 = c.合同编号) ORDER BY c.合同编号"_s);
            if (planned.isEmpty())
                return;
            const platform::Row& c = planned.first();
            const shell::CurrentUser& user = session().user;
            payment->setHandOver({c.text(u"合同编号"_s), c.text(u"合同名称"_s), c.text(u"合同金额"_s),
                                  c.text(u"合同金额"_s), QString(), user.CurrentDeptName, user.CurrentDeptCode,
                                  c.text(u"对方单位"_s)});
        }
    }

    // The main window's size and how the window stands in it, as the rows
    // name them ("800×560 at its design size"); expectedFailures names a
    // start of it.
    QString rowSize() const
    {
        return u"%1×%2 %3"_s.arg(size_.width()).arg(size_.height())
            .arg(overTheDesk_ ? u"over the desk"_s : u"at its design size"_s);
    }

    // The checks whose outcome does not hang on the main window's size (what
    // Enter on a list shows, a cell's editor, an input method's text, a
    // paste's cut, a date's digits) are made in the walk at the default
    // size over the desk alone: the smaller walks make the rest.
    bool walksShared() const { return overTheDesk_ && size_ == QSize(1024, 700); }

    // A control the user can be in and type into or move about in, shown to
    // the user: a box, list, tree, grid or combo not under another widget.
    bool workPlace(const QWidget* c) const
    {
        return takesKeys(c) && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)
               && isNamedControl(c) && !coveredBy(c) && !platform::isCovered(c) && !outOfView(c);
    }

    // The focus a window opens with is where the work starts: its first box,
    // list or grid, where it shows one, and never an action, least of all
    // one that closes, leaves, deletes, voids, sends or starts a new record
    // (one Space there and the window is gone or a record made).
    void checkOpeningFocus()
    {
        if (openingChecked_ || !alive())
            return;
        openingChecked_ = true;
        QWidget* at = QApplication::focusWidget();
        if (!at || !window_->isAncestorOf(at))
            return;   // the focus check says where the focus went
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(at))
            caption = b->text();
        else if (auto* l = dynamic_cast<platform::ActionLabel*>(at))
            caption = l->text();
        else
            return;
        caption = caption.remove(u'&').trimmed();
        static const QRegularExpression destroying(
            u"关闭|退出|返回|取消|离开|删|作废|撤销|撤回|发送|提交|上报|新草稿|新建|新增|增加|添加|^(Close|Exit|Cancel|Delete|Send|New)$"_s,
            QRegularExpression::CaseInsensitiveOption);
        if (caption.contains(destroying) || at->objectName().contains(destroying)) {
            note(check::opening, at,
                 u"the window opens with the focus on %1 (\"%2\"): one Space and it acts"_s.arg(boxName(at), caption));
            return;
        }
        for (QWidget* c : window_->findChildren<QWidget*>())
            if (workPlace(c)) {
                note(check::opening, at,
                     u"the window opens with the focus on the action %1 (\"%2\"), not on %3 where the work starts"_s
                         .arg(boxName(at), caption, boxName(c)));
                return;
            }
    }

    // The area or page a scroll bar scrolls, by its name.
    static QString scrolledName(const QScrollBar* bar)
    {
        for (const QWidget* p = bar->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p))
                return qobject_cast<const QMdiArea*>(p) ? u"the area"_s : boxName(p);
        return boxName(bar);
    }

    // The scroll bars of the area and of each page that hold `c` (not of a
    // view `c` is itself), with where each stands.
    static QList<std::pair<QPointer<QScrollBar>, int>> barsHolding(const QWidget* c)
    {
        QList<std::pair<QPointer<QScrollBar>, int>> bars;
        for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(p))
                for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                    bars.append({QPointer<QScrollBar>(bar), bar->value()});
            if (p->isWindow())
                break;
        }
        return bars;
    }

    // A click into a control, as the user clicks into it: on the middle of
    // its part in view (of a list's, tree's or grid's current entry where
    // one shows, so that the click chooses no other record). The click
    // scrolls neither the area nor a page that holds the control, and gives
    // the control the keys (or an editor it opens over itself) unless a
    // widget lies over the place clicked. False where the control did not
    // take the keys. A point of a view's viewport given, the click is there.
    bool clickInto(QWidget* c, std::optional<QPoint> inViewport = std::nullopt)
    {
        QWidget* top = c->window();
        QWidget* target = c;
        QPoint at = c->rect().center();
        if (auto* view = qobject_cast<QAbstractItemView*>(c); view && inViewport) {
            target = view->viewport();
            at = *inViewport;
        } else if (auto* view = qobject_cast<QAbstractItemView*>(c)) {
            target = view->viewport();
            const QRect cell = view->currentIndex().isValid()
                                   ? view->visualRect(view->currentIndex()) & view->viewport()->rect()
                                   : QRect();
            at = cell.isEmpty() ? target->rect().center() : cell.center();
        } else if (auto* area = qobject_cast<QAbstractScrollArea*>(c)) {
            target = area->viewport();
            at = target->rect().center();
        }
        const QRect seen = seenPart(target, top);
        QPoint inTop = target->mapTo(top, at);
        if (!seen.contains(inTop)) {
            if (seen.isEmpty())
                return false;
            inTop = seen.center();
        }
        QWidget* hit = top->childAt(inTop);
        if (!hit || !(hit == c || c->isAncestorOf(hit)))
            return false;   // another widget lies there: the covering checks say which
        const QList<std::pair<QPointer<QScrollBar>, int>> bars = barsHolding(c);
        const QList<QWidget*> windows = otherWindows();
        const qsizetype told = fixture_.messages().shown.size();
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, inTop));
        settle();
        if (!alive() || !c || !c->isVisible())
            return false;
        for (QWidget* w : otherWindows())
            if (!windows.contains(w)) {
                w->close();
                settle();
                return false;   // the click opened a window: what a click on a record does
            }
        if (QApplication::activeWindow() != top)
            return false;
        for (const auto& [bar, value] : bars)
            if (bar && bar->value() != value)
                note(check::click, c,
                     u"a click on %1 scrolls %2 by %3 px"_s.arg(boxName(c), scrolledName(bar))
                         .arg(bar->value() - value));
        QWidget* now = QApplication::focusWidget();
        // An editor the click opened over the control's cell has them too.
        const bool over = now && now->window() == top && !isView(now) && !qobject_cast<QAbstractButton*>(now)
                          && !(placed(now, top) & placed(c, top)).isEmpty();
        const bool taken = now && (now == c || c->isAncestorOf(now) || over);
        if (!taken && fixture_.messages().shown.size() == told)
            note(check::click, c,
                 u"a click on %1, which no widget lies over, leaves the keys on %2"_s.arg(
                     boxName(c), now ? boxName(now) : u"nothing"_s));
        return taken;
    }

    // Typed text the walk put into a multi-line box of a window or panel
    // with an action that stores it: the boxes still shown that hold it.
    QList<QPointer<QWidget>> typedWork()
    {
        static const QRegularExpression storing(u"保存|存盘|确定|确认|提交|发送|同意|^(OK|Save)$"_s);
        QList<QPointer<QWidget>> work;
        for (const QPointer<QWidget>& box : typed_) {
            if (!box || !box->isVisible() || !window_ || !window_->isAncestorOf(box))
                continue;
            bool stores = false;
            for (QWidget* p = box->parentWidget(); p && !stores; p = p == window_ ? nullptr : p->parentWidget())
                for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                    if (b->isVisible() && QString(b->text()).remove(u'&').trimmed().contains(storing)) {
                        stores = true;
                        break;
                    }
            if (stores)
                work << box;
        }
        return work;
    }

    // The windows of the area but the one walked.
    QList<QWidget*> otherWindows()
    {
        QList<QWidget*> others;
        for (platform::ChildWindow* w : session().windows().openWindows())
            if (w != window_)
                others << w;
        return others;
    }

    struct Before {
        QHash<QAbstractItemView*, QString> rows, current;
        QList<QPointer<QWidget>> windows;
        QSet<QWidget*> shown;
        QPointer<QWidget> focus;
    };
    Before takeBefore()
    {
        Before b;
        for (QAbstractItemView* v : window_->findChildren<QAbstractItemView*>()) {
            if (!v->isVisible() || !isView(v))
                continue;
            b.rows.insert(v, viewRows(v));
            b.current.insert(v, currentRow(v));
        }
        for (QWidget* w : otherWindows())
            b.windows << w;
        b.shown = shownWidgets(window_);
        b.focus = QApplication::focusWidget();
        return b;
    }

    // Where the focus is after a key, checked: a control of the window the
    // user sees, or a window the key opened. False when the key opened a
    // window of its own (closed again) or the window went.
    bool checkFocus(const QString& what, const Before& before)
    {
        QWidget* now = QApplication::focusWidget();
        if (!alive())
            return false;
        if ((QApplication::activeModalWidget() && QApplication::activeModalWidget() != window_->window())
            || QApplication::activePopupWidget())
            return true;
        QWidget* main = window_->window();
        if (QApplication::activeWindow() != main) {
            // A window of its own that the key opened has it: closed, and
            // the walk of this control ends. With none (a box the key opened
            // and that was closed handed the activation to no window), the
            // user clicks the main window again.
            if (QWidget* own = QApplication::activeWindow(); own && own != main) {
                own->close();
                settle();
            }
            main->activateWindow();
            (void)QTest::qWaitForWindowActive(main);
            return false;
        }
        if (!now) {
            note(check::focus, before.focus, what + u": the focus is on nothing"_s);
            return true;
        }
        if (!window_->isAncestorOf(now)) {
            // A window opened by the key in the area has it: closed, and the
            // walk of this control ends.
            followOpened(before.windows, what);
            for (QWidget* w : otherWindows())
                if (!before.windows.contains(w)) {
                    w->close();
                    settle();
                    return false;
                }
            QString where = boxName(now);
            for (const QPointer<QWidget>& w : before.windows)
                if (w && (w == now || w->isAncestorOf(now)))
                    where = boxName(w);
            note(check::focus, before.focus, what + u": the focus left the window for "_s + where);
            return true;
        }
        if (!now->isVisible())
            note(check::focus, now, what + u": the focus is on hidden "_s + boxName(now));
        else if (outOfView(now)) {
            const QRect seen = seenPart(now, now->window());
            note(check::focus, now,
                 what + u": the focus is on %1 out of view (%2×%3 of its %4×%5 seen)"_s.arg(boxName(now))
                            .arg(seen.width()).arg(seen.height()).arg(now->width()).arg(now->height()));
        } else if (const QWidget* over = coveredBy(now)) {
            if (window_->isAncestorOf(over) || window_ == over)
                note(check::focus, now,
                     what + u": the focus is on covered "_s + boxName(now) + u" (under "_s + boxName(over) + u')');
            else
                note(check::focus, now,
                     what + u": the focus is on "_s + boxName(now) + u", its middle out of the area's view"_s);
        }
        else if (platform::isCovered(now))
            note(check::focus, now, what + u": the focus is on "_s + boxName(now) + u", covered by a panel"_s);
        return true;
    }

    // The rows of every view but `keyed`: a current row that moved while the
    // rows stayed, or a row's texts changed that is neither the current row
    // before nor after.
    void checkRows(const QString& what, const Before& before, const QWidget* keyed)
    {
        for (auto it = before.rows.cbegin(); it != before.rows.cend(); ++it) {
            QAbstractItemView* v = it.key();
            // The view keyed, and one the key took the focus into (which
            // makes a current row where it had none), are the user's.
            QWidget* focus = QApplication::focusWidget();
            if (!window_->isAncestorOf(v) || !v->isVisible() || v == keyed
                || (focus && (focus == v || v->isAncestorOf(focus))))
                continue;
            const QString rows = viewRows(v);
            if (rows == it.value()) {
                if (currentRow(v) != before.current.value(v) && !before.current.value(v).isEmpty()
                    && !currentRow(v).isEmpty())
                    note(check::row, v,
                         what + u": the current row of %1 moved from %2 to %3"_s.arg(boxName(v), before.current.value(v),
                                                                                      currentRow(v)));
                continue;
            }
            const QStringList was = it.value().split(u'\n');
            const QStringList now = rows.split(u'\n');
            auto* grid = qobject_cast<platform::FlexGrid*>(v);
            if (!grid || was.size() != now.size())
                continue;
            for (int r = grid->fixedRows(); r < now.size(); ++r)
                if (QString::number(r) != before.current.value(v) && r != grid->row() && now[r] != was[r])
                    note(check::row, v, what + u": row %1 of %2 changed"_s.arg(r).arg(boxName(v)));
        }
    }

    // Tab from the focus, again and again, each landing checked, until the
    // focus leaves `panel` after having been in it, comes back where it
    // started, or `limit` Tabs were pressed; true when it left the panel.
    bool tabOut(QWidget* panel, int limit)
    {
        QWidget* start = QApplication::focusWidget();
        bool inside = false;
        for (int i = 0; i < limit && alive(); ++i) {
            QWidget* at = QApplication::focusWidget();
            if (!at || !window_->isAncestorOf(at))
                return false;
            const bool in = panel && (panel == at || panel->isAncestorOf(at));
            if (inside && (!in || !panel->isVisible()))
                return true;
            inside = inside || in;
            const Before before = takeBefore();
            QTest::keyClick(at, Qt::Key_Tab);
            settle();
            if (!checkFocus(u"Tab from "_s + boxName(at), before))
                return false;
            checkRows(u"Tab from "_s + boxName(at), before, at);
            if (QApplication::focusWidget() == start && !inside)
                return false;
        }
        QWidget* at = QApplication::focusWidget();
        return inside && panel && at && (!panel->isVisible() || !(panel == at || panel->isAncestorOf(at)));
    }

    // A panel raised over the window's controls: the focus goes into it,
    // and Tab or Esc leads out of it again.
    void checkPanel(const Raised& raised, const QString& how)
    {
        QWidget* panel = raised.panel;
        if (!panel || !alive())
            return;
        const QString name = boxName(panel);
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
            qDebug("%s raised by %s over %s", qPrintable(name), qPrintable(how), qPrintable(boxName(raised.over)));
        if (panelsMet_.contains(name + how))
            return;
        panelsMet_.insert(name + how);
        QList<QWidget*> stops;
        if (tabStop(panel))
            stops << panel;
        for (QWidget* c : panel->findChildren<QWidget*>())
            if (tabStop(c) && !coveredBy(c))
                stops << c;
        if (stops.isEmpty())
            return;   // nothing in it to be in
        // A popup that only shows something (boxes that can only be read,
        // and its close) beside what asked for it leaves the keys there.
        static const QRegularExpression closing(u"^(×|关闭|Close)$"_s);
        const bool informs = std::all_of(stops.begin(), stops.end(), [](const QWidget* c) {
            if (auto* box = qobject_cast<const QLineEdit*>(c))
                return box->isReadOnly();
            auto* b = qobject_cast<const QAbstractButton*>(c);
            return b && QString(b->text()).remove(u'&').trimmed().contains(closing);
        });
        QWidget* focus = QApplication::focusWidget();
        if (!raised.withinCovering && !informs && (!focus || !(focus == panel || panel->isAncestorOf(focus))))
            note(check::intoPanel, panel,
                 u"%1 shows %2 over %3, the focus stays on %4"_s.arg(how, name, boxName(raised.over),
                                                                     focus ? boxName(focus) : u"nothing"_s));
        // From where the focus is, as the user goes on.
        const int limit = std::min<int>(60, int(window_->findChildren<QWidget*>().size()));
        tabOut(panel, limit);
        if (!alive() || !panel->isVisible())
            return;
        // From inside the panel, clicked into.
        bringIntoView(stops.first());
        stops.first()->setFocus(Qt::MouseFocusReason);
        settle();
        QWidget* in = QApplication::focusWidget();
        if (!in || !(in == panel || panel->isAncestorOf(in)))
            return;
        if (tabOut(panel, limit) || !alive() || !panel->isVisible())
            return;
        QWidget* at = QApplication::focusWidget();
        if (at && (at == panel || panel->isAncestorOf(at))) {
            QTest::keyClick(at, Qt::Key_Escape);
            settle();
            at = QApplication::focusWidget();
            if (!alive() || !panel->isVisible() || !at || !(at == panel || panel->isAncestorOf(at)))
                return;
        }
        note(check::wayOut, panel,
             u"%1 (shown by %2): %3 Tabs keep the focus in it and Esc leaves it shown"_s.arg(name, how).arg(limit));
    }

    // One key pressed where the focus is, as the walk of `c` presses it,
    // and every check after it. False when the walk of `c` ends there.
    bool press(const QPointer<QWidget>& c, QKeyCombination key, QChar letter)
    {
        QWidget* focus = QApplication::focusWidget();
        if (!alive() || !focus || !c || !window_->isAncestorOf(focus))
            return false;
        const Before before = takeBefore();
        QPointer<QAbstractItemView> view = qobject_cast<QAbstractItemView*>(c.data());
        const bool focusInView = view && focus == view;
        const bool printable = key.key() == Qt::Key_unknown;
        const QStringList shownBefore = printable && view ? shownState(window_, view) : QStringList();
        QPointer<QLineEdit> line = qobject_cast<QLineEdit*>(c.data());
        const bool typedInto = line && !line->isReadOnly() && focus == line;
        const QString textBefore = typedInto ? line->text() : QString();
        const qsizetype told = fixture_.messages().shown.size();
        const QList<QPointer<QWidget>> work = key.key() == Qt::Key_Escape ? typedWork() : QList<QPointer<QWidget>>();
        const QString boxText = textOfBox(focus);
        if (printable)
            QTest::keyClick(focus, char(letter.unicode()));
        else
            QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        settle();
        const QString what = (c ? boxName(c) : u"the control"_s) + u" at "_s + keyName(key, letter);
        // Work is what is written into a multi-line box (an opinion, a
        // summary, a note); a one-line box holds a search or a figure.
        if (printable && focus && QApplication::focusWidget() == focus && textOfBox(focus) != boxText
            && (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) && !typed_.contains(focus))
            typed_ << QPointer<QWidget>(focus);
        // Esc closes the innermost panel, list or calendar; where that drops
        // text the user typed into a box whose window or panel stores it, it
        // asks first, or keeps the text.
        for (const QPointer<QWidget>& box : work)
            if ((!box || !box->isVisible() || !alive()) && fixture_.messages().shown.size() == told) {
                note(check::esc, nullptr,
                     what + u": Esc drops the text typed into %1 and asks nothing"_s.arg(
                                box ? boxName(box) : u"a box"_s));
                break;
            }
        if (!checkFocus(what, before))
            return false;
        checkRows(what, before, c);
        if (view && printable && currentRow(view) != before.current.value(view)) {
            // A grid or table never searches by typed keys; a list or tree
            // may, where the row it jumps to shows nothing.
            const bool table = qobject_cast<QTableView*>(view.data()) != nullptr;
            if (table || shownState(window_, view) != shownBefore)
                note(check::typeAhead, view,
                     what + u": the typed key made row %1 current"_s.arg(currentRow(view)));
        }
        if (view && focusInView && (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up)) {
            QWidget* now = QApplication::focusWidget();
            if (now && window_->isAncestorOf(now) && !(now == view || view->isAncestorOf(now)))
                note(check::arrow, view, what + u": the focus left it for "_s + boxName(now));
        }
        if (line && printable && typedInto && line->isVisible() && line->text() == textBefore
            && fixture_.messages().shown.size() == told && line->maxLength() > textBefore.size())
            note(check::typed, line, what + u": the key did not show and nothing said why"_s);
        for (const Raised& r : raisedPanels(window_, before.shown))
            checkPanel(r, what);
        return alive();
    }

    // The text of a box the user types into; empty for any other control.
    static QString textOfBox(const QWidget* w)
    {
        if (const auto* line = qobject_cast<const QLineEdit*>(w); line && !line->isReadOnly())
            return line->text();
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w); plain && !plain->isReadOnly())
            return plain->toPlainText();
        if (const auto* rich = qobject_cast<const QTextEdit*>(w); rich && !rich->isReadOnly())
            return rich->toPlainText();
        return {};
    }

    // Space, Enter, then a click on a list's or tree's current entry: what
    // the click shows the keys showed already.
    void checkEnter(QAbstractItemView* view)
    {
        if (!view->model() || !view->currentIndex().isValid())
            return;
        bringIntoView(view);
        view->setFocus(Qt::MouseFocusReason);
        settle();
        if (QApplication::focusWidget() != view)
            return;
        QStringList after;
        for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
            if (!alive() || QApplication::focusWidget() != view)
                return;
            if (!press(QPointer<QWidget>(view), QKeyCombination(k), u' '))
                return;
            after << shownState(window_, view).join(u'\n');
        }
        if (!alive() || !view->isVisible() || !view->currentIndex().isValid() || coveredBy(view))
            return;
        const QStringList before = shownState(window_, view);
        const QList<QWidget*> windows = otherWindows();
        testing::drive::clickIndex(view, view->currentIndex());
        settle();
        for (QWidget* w : otherWindows())
            if (!windows.contains(w)) {
                w->close();
                settle();
            }
        if (!alive())
            return;
        const QStringList clicked = shownState(window_, view);
        if (clicked == before)
            return;
        const QString shows = firstDifference(before, clicked);
        const QString entry = view->currentIndex().data().toString();
        if (after.value(0) != clicked.join(u'\n') && after.value(1) != clicked.join(u'\n'))
            note(check::enter, view,
                 u"Space and Enter on %1's current entry \"%2\" do not show it (a click on it shows %3)"_s
                     .arg(boxName(view), entry, shows));
    }

    // Back on the grid at a cell, as the user gets there from an editor: Esc
    // (the cell's text put back), and where the editor stays, a click on the
    // row's first cell and Right to the column. False when the focus does
    // not come back to the grid.
    bool backToCell(platform::FlexGrid* grid, int row, int col)
    {
        if (QWidget* at = QApplication::focusWidget(); at && at != grid) {
            QTest::keyClick(at, Qt::Key_Escape);
            settle();
        }
        if (!alive())
            return false;
        if (QApplication::focusWidget() != grid || grid->row() != row) {
            testing::drive::clickCell(grid, row, 0);
            settle();
            if (QWidget* at = QApplication::focusWidget(); at && at != grid) {
                QTest::keyClick(at, Qt::Key_Escape);
                settle();
            }
        }
        if (!alive() || QApplication::focusWidget() != grid || grid->row() != row)
            return false;
        for (int i = 0; i < grid->cols() && grid->col() < col; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        for (int i = 0; i < grid->cols() && grid->col() > col; ++i)
            QTest::keyClick(grid, Qt::Key_Left);
        settle();
        return alive() && QApplication::focusWidget() == grid && grid->row() == row && grid->col() == col;
    }

    // A grid whose cells typing opens: Down out of each such cell's editor
    // makes the same column of the next row current, where the next key
    // opens its editor; an input method's text there goes into the editor.
    void checkEditors(platform::FlexGrid* grid)
    {
        if (grid->rows() <= grid->fixedRows())
            return;
        bringIntoView(grid);
        grid->setFocus(Qt::MouseFocusReason);
        settle();
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
            qDebug("%s: editors looked for in %d rows, the focus on %s", qPrintable(boxName(grid)),
                   grid->rows() - grid->fixedRows(),
                   QApplication::focusWidget() ? qPrintable(boxName(QApplication::focusWidget())) : "nothing");
        if (QApplication::focusWidget() != grid)
            return;
        if (grid->row() < grid->fixedRows())
            QTest::keyClick(grid, Qt::Key_Down);
        for (int i = 0; i < grid->cols() && QApplication::focusWidget() == grid; ++i)
            QTest::keyClick(grid, Qt::Key_Left);
        settle();
        // The box that holds the focus over the grid: a cell's editor.
        const auto editorOver = [grid]() -> QWidget* {
            QWidget* at = QApplication::focusWidget();
            if (!at || at == grid || !at->isVisible() || at->window() != grid->window())
                return nullptr;
            if (grid->isAncestorOf(at))
                return at;
            return (placed(at, grid->window()) & placed(grid, grid->window())).isEmpty() ? nullptr : at;
        };
        const auto textOf = [](QWidget* box) {
            if (auto* l = qobject_cast<QLineEdit*>(box))
                return l->text();
            if (auto* s = qobject_cast<QAbstractSpinBox*>(box))
                return s->text();
            if (auto* b = qobject_cast<QComboBox*>(box))
                return b->currentText();
            if (auto* l = box->findChild<QLineEdit*>())
                return l->text();
            return QString();
        };
        int found = 0;
        for (int step = 0; step < std::min(grid->cols(), 40) && found < 6 && alive(); ++step) {
            if (QApplication::focusWidget() != grid)
                break;
            const int row = grid->row();
            const int col = grid->col();
            const QString column = grid->textMatrix(0, col).trimmed();
            QTest::keyClick(grid, '7');
            settle();
            if (!alive())
                return;
            if (QWidget* editor = editorOver()) {
                ++found;
                const bool plain = qobject_cast<QLineEdit*>(editor) && !static_cast<QLineEdit*>(editor)->validator()
                                   && static_cast<QLineEdit*>(editor)->inputMask().isEmpty();
                int next = row + 1;
                while (next < grid->rows() && grid->isRowHidden(next))
                    ++next;
                QTest::keyClick(editor, Qt::Key_Down);
                settle();
                if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
                    qDebug("%s: typing opened %s on row %d, column %d; after Down the focus is on %s, row %d, "
                           "column %d of %d rows", qPrintable(boxName(grid)), qPrintable(boxName(editor)), row, col,
                           QApplication::focusWidget() ? qPrintable(boxName(QApplication::focusWidget())) : "nothing",
                           grid->row(), grid->col(), grid->rows());
                if (!alive())
                    return;
                if (next < grid->rows()) {
                    QWidget* at = QApplication::focusWidget();
                    if (at == editor && grid->row() == row) {
                        // Down kept the editor: wrong where the cell below
                        // is one typing opens too.
                        if (!backToCell(grid, next, col))
                            break;
                        QTest::keyClick(grid, '7');
                        settle();
                        if (!alive())
                            return;
                        if (editorOver())
                            note(check::editor, grid,
                                 u"Down in %1's editor on row %2, column %3 (%4) stays in it, where the cell below "
                                 u"takes a typed key"_s.arg(boxName(grid)).arg(row).arg(col).arg(column));
                    } else if (grid->row() != next || grid->col() != col) {
                        note(check::editor, grid,
                             u"Down out of %1's editor on row %2, column %3 (%4) makes row %5, column %6 current"_s
                                 .arg(boxName(grid)).arg(row).arg(col).arg(column).arg(grid->row()).arg(grid->col()));
                    } else if (at == grid) {
                        QTest::keyClick(grid, '7');
                        settle();
                        if (!alive())
                            return;
                        QWidget* second = editorOver();
                        const QRect cell(grid->viewport()->mapTo(grid->window(),
                                                                 grid->visualRect(grid->model()->index(next, col)).topLeft()),
                                         grid->visualRect(grid->model()->index(next, col)).size());
                        if (second && !(placed(second, grid->window()) & cell).isValid())
                            note(check::editor, grid,
                                 u"after Down out of %1's editor on row %2 (%3), the next key opens %4 away from "
                                 u"row %5's cell"_s.arg(boxName(grid)).arg(row).arg(column, boxName(second)).arg(next));
                    } else if (at && !grid->isAncestorOf(at) && !editorOver()) {
                        note(check::editor, grid,
                             u"Down out of %1's editor on row %2 (%3) leaves the focus on %4"_s.arg(boxName(grid))
                                 .arg(row).arg(column, boxName(at)));
                    }
                }
                if (!alive() || !backToCell(grid, row, col))
                    break;
                // The same cell again, the text as an input method hands
                // over a word (digits, where the editor takes figures).
                const QString word = plain ? u"酒店"_s : u"7"_s;
                QInputMethodEvent commit;
                commit.setCommitString(word);
                QApplication::sendEvent(grid, &commit);
                settle();
                if (!alive())
                    return;
                QWidget* took = editorOver();
                if (!took || !textOf(took).contains(word))
                    note(check::input, grid,
                         u"an input method's \"%1\" on %2's row %3, column %4 (%5), which a typed key opens, %6"_s
                             .arg(word, boxName(grid)).arg(grid->row()).arg(col).arg(column)
                             .arg(took ? u"is not in its editor"_s : u"opens no editor"_s));
                if (!alive() || !backToCell(grid, row, col))
                    break;
                checkTypedFigure(grid, row, col, editorOver, textOf);
                if (!alive() || !backToCell(grid, row, col))
                    break;
            } else if (QWidget* at = QApplication::focusWidget(); at != grid) {
                break;   // the key went elsewhere: the key walk says where
            }
            QTest::keyClick(grid, Qt::Key_Right);
            settle();
            if (grid->col() == col)
                break;
        }
    }

    // A figure typed into the cell's editor (its text replaced, the digits
    // showing there) and Enter: the cell then shows the figure, as the row
    // holds it; a message may say why it does not. Nothing is stored.
    template<typename EditorOver, typename TextOf>
    void checkTypedFigure(platform::FlexGrid* grid, int row, int col, const EditorOver& editorOver,
                          const TextOf& textOf)
    {
        static const QString figure = u"4321"_s;
        QTest::keyClick(grid, figure.at(0).toLatin1());
        settle();
        QWidget* editor = alive() ? editorOver() : nullptr;
        if (!editor)
            return;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, figure);
        settle();
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
            qDebug("%s: \"%s\" typed into %s on row %d, column %d, which shows \"%s\"", qPrintable(boxName(grid)),
                   qPrintable(figure), alive() && editorOver() ? qPrintable(boxName(editorOver())) : "nothing", row,
                   col, alive() && editorOver() ? qPrintable(textOf(editorOver())) : "");
        if (!alive() || editorOver() != editor || textOf(editor) != figure)
            return;   // the editor takes no figure (a date, a code it completes): the key walk says the rest
        const qsizetype told = fixture_.messages().shown.size();
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        if (!alive() || fixture_.messages().shown.size() != told || row >= grid->rows() || col >= grid->cols())
            return;
        const QString shown = grid->textMatrix(row, col);
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
            qDebug("%s: \"%s\" typed on row %d, column %d and Enter; the cell shows \"%s\"",
                   qPrintable(boxName(grid)), qPrintable(figure), row, col, qPrintable(shown));
        if (!QString(shown).remove(u',').remove(u' ').contains(figure))
            note(check::figure, grid,
                 u"\"%1\" typed into %2's editor on row %3, column %4 (%5) and Enter: the cell shows \"%6\""_s
                     .arg(figure, boxName(grid)).arg(row).arg(col)
                     .arg(grid->textMatrix(0, col).trimmed(), shown));
    }

    // A text pasted over a box's whole text (Ctrl+A, Ctrl+V) that the box
    // cuts to its length (a column's) is cut between characters: no half of
    // a character (an emoji is two halves) and no replacement mark stays.
    void checkPasteCut(QWidget* c)
    {
        QWidget* box = nullptr;
        if (auto* line = qobject_cast<QLineEdit*>(c); line && !line->isReadOnly())
            box = line;
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(c); plain && !plain->isReadOnly())
            box = plain;
        else if (auto* rich = qobject_cast<QTextEdit*>(c); rich && !rich->isReadOnly())
            box = rich;
        if (!box)
            return;
        const auto textOf = [box] {
            if (auto* line = qobject_cast<QLineEdit*>(box))
                return line->text();
            if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
                return plain->toPlainText();
            return static_cast<QTextEdit*>(box)->toPlainText();
        };
        // Emoji alone, after an ideograph, and each after an ideograph: a
        // cut by characters or by bytes, at any length, meets one of them
        // within an emoji.
        for (const auto& [first, each] : {std::pair{QString(), u"😀"_s}, std::pair{u"住"_s, u"😀"_s},
                                          std::pair{QString(), u"住😀"_s}}) {
            QString pasted = first;
            for (int i = 0; i < 3000; ++i)
                pasted += each;
            QApplication::clipboard()->setText(pasted);
            box->setFocus(Qt::MouseFocusReason);
            settle();
            if (!alive() || !box->isVisible() || QApplication::focusWidget() != box)
                break;
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            settle();
            if (!alive() || !box->isVisible())
                break;
            const QString text = textOf();
            if (!text.isEmpty() && (text.back().isHighSurrogate() || text.contains(QChar(0xFFFD)) || !text.isValidUtf16())) {
                note(check::typed, box,
                     u"a paste into %1, cut to %2 characters, splits a character"_s.arg(boxName(box)).arg(text.size()));
                break;
            }
        }
        QApplication::clipboard()->clear();
    }

    // A full-width digit typed into a date or time box (as the Chinese
    // input methods hand digits over) shows as its digit does.
    void checkWideDigits(QDateTimeEdit* box)
    {
        // Clicked into its last part (a day, a minute), as the user picks
        // the part to type.
        bringIntoView(box);
        testing::drive::clickIntoPart(box, box->sectionCount() - 1);
        settle();
        if (QApplication::focusWidget() != box && !box->isAncestorOf(QApplication::focusWidget()))
            return;
        QWidget* at = QApplication::focusWidget();
        const QString before = box->text();
        const qsizetype told = fixture_.messages().shown.size();
        QTest::sendKeyEvent(QTest::Click, at, Qt::Key_unknown, QString(QChar(0xFF12)), Qt::NoModifier);   // ２
        settle();
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
            qDebug("%s: \"%s\" after ２ (was \"%s\")", qPrintable(boxName(box)), qPrintable(box->text()),
                   qPrintable(before));
        if (!alive() || box->text() != before || fixture_.messages().shown.size() != told)
            return;
        testing::drive::clickIntoPart(box, box->sectionCount() - 1);
        QTest::keyClick(at, '2');
        settle();
        if (alive() && box->text() != before)
            note(check::typed, box,
                 u"a full-width ２ typed into %1 does not show, where 2 does"_s.arg(boxName(box)));
    }

    // Walks every control of the window that takes keys (of `within` alone,
    // when given), as the user reaches it. A window a key closed (Esc, as
    // its close) is opened again for the controls after that one.
    void walkControls(QWidget* within)
    {
        const auto takingKeys = [this, within] {
            QList<QPointer<QWidget>> controls;
            for (QWidget* c : (within ? within : window_.data())->findChildren<QWidget*>())
                if (takesKeys(c))
                    controls << c;
            return controls;
        };
        QList<QPointer<QWidget>> controls = takingKeys();
        for (qsizetype i = 0; i < controls.size(); ++i) {
            if (!alive()) {
                if (within || following_ || !open())
                    return;
                controls = takingKeys();
                if (i >= controls.size())
                    return;
            }
            const QPointer<QWidget> c = controls[i];
            // A control a panel's rule made take no focus, though no widget
            // lies over it, is clicked as the user clicks what is seen.
            const bool deafened = c && c->property("quenlorPolicyBeforeCover").isValid();
            if (!c || !c->isVisible() || !c->isEnabled() || (!(c->focusPolicy() & Qt::ClickFocus) && !deafened)
                || coveredBy(c) || (platform::isCovered(c) && !deafened))
                continue;
            auto* view = qobject_cast<QAbstractItemView*>(c.data());
            if (view && (qobject_cast<QListView*>(view) || qobject_cast<QTreeView*>(view)) && walksShared()
                && !deafened)
                checkEnter(view);
            if (!alive() || !c || !c->isVisible() || coveredBy(c))
                continue;
            const QChar letter = view ? letterOfAnotherRow(view) : u'7';
            QList<QKeyCombination> keys{QKeyCombination(Qt::Key_unknown)};
            if (!view)
                keys << QKeyCombination(Qt::Key_Space) << QKeyCombination(Qt::Key_Return);
            keys << QKeyCombination(Qt::Key_Down) << QKeyCombination(Qt::Key_Up) << QKeyCombination(Qt::Key_Escape)
                 << QKeyCombination(Qt::Key_Tab);
            // Scrolled into view and clicked into, as the user does; what
            // stays out of view the user cannot click into.
            bringIntoView(c);
            if (outOfView(c))
                continue;
            if (!clickInto(c) || !c || !alive())
                continue;
            if (QWidget* at = QApplication::focusWidget(); at != c.data() && !c->isAncestorOf(at)) {
                // The click opened a cell's editor: left as the user leaves it.
                QTest::keyClick(at, Qt::Key_Escape);
                settle();
                if (!alive() || !c || (!c->hasFocus() && !c->isAncestorOf(QApplication::focusWidget())))
                    continue;
            }
            for (const QKeyCombination key : keys)
                if (!press(c, key, letter))
                    break;
            if (!walksShared())
                continue;
            if (auto* grid = qobject_cast<platform::FlexGrid*>(c.data()); grid && alive() && grid->isVisible()
                                                                          && !coveredBy(grid))
                checkEditors(grid);
            if (alive() && c && c->isVisible() && !coveredBy(c))
                checkPasteCut(c);
            if (auto* date = qobject_cast<QDateTimeEdit*>(c.data()); date && alive() && date->isVisible()
                                                                      && !date->isReadOnly() && !coveredBy(date))
                checkWideDigits(date);
        }
    }

    // Walks a window another opened (by `how`), every control of it as it
    // stands, then closes it and goes back to the window of the row.
    void follow(QWidget* opened, const QString& how)
    {
        const QPointer<QWidget> row = window_;
        const QString name = windowName_;
        const QString state = state_;
        window_ = opened;
        windowName_ = opened->objectName();
        state_ = u"in "_s + windowName_ + u" opened by "_s + how;
        following_ = true;
        if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE"))
            qDebug("%s: walked as it stands", qPrintable(state_));
        settle();
        if (auto* frame = qobject_cast<QMdiSubWindow*>(opened->parentWidget()))
            (void)QTest::qWaitFor([frame] { return frame->mdiArea()->activeSubWindow() == frame; }, 1000);
        const qint64 print = storedChanges();
        checkReach(nullptr);
        walkControls(nullptr);
        if (storedChanges() != print)
            note(check::stored, nullptr, u"the keys changed what is stored"_s);
        // A modal window that has a close or cancel closes at Esc, as there.
        if (alive() && window_->isWindow() && window_->isModal() && hasCloseButton(window_)) {
            QWidget* at = QApplication::focusWidget();
            QTest::keyClick(at && window_->isAncestorOf(at) ? at : window_.data(), Qt::Key_Escape);
            settle();
            if (alive())
                note(check::wayOut, window_, boxName(window_) + u" stays open at Esc, though it has a close"_s);
        }
        following_ = false;
        if (window_)
            window_->close();
        settle();
        window_ = row;
        windowName_ = name;
        state_ = state;
    }

    // A window's close or cancel: a button so captioned.
    static bool hasCloseButton(const QWidget* w)
    {
        static const QRegularExpression closing(u"^(关闭|退出|返回|取消|Close|Cancel|Exit)$"_s);
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (b->isVisible() && QString(b->text()).remove(u'&').trimmed().contains(closing))
                return true;
        return false;
    }

    // Every button and action label the state shows the user takes Tab, so
    // that the keyboard reaches it (Space and Enter then act on it).
    void checkReach(QWidget* within)
    {
        for (QWidget* w : (within ? within : window_.data())->findChildren<QWidget*>()) {
            if (!(qobject_cast<QAbstractButton*>(w) || dynamic_cast<platform::ActionLabel*>(w)) || !isNamedControl(w)
                || !w->isVisible() || !w->isEnabled() || coveredBy(w) || platform::isCovered(w))
                continue;
            // An option of a group is reached by the arrows from the one
            // chosen, which alone takes Tab.
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable() && b->autoExclusive()
                                                             && !b->isChecked())
                continue;
            if (!(w->focusPolicy() & Qt::TabFocus))
                note(check::reach, w,
                     boxName(w) + u" takes no Tab: the keyboard cannot reach it"_s
                         + (w->property("quenlorPolicyBeforeCover").isValid()
                                ? u" (a panel that covered it took its focus and no panel covers it now)"_s
                                : QString()));
        }
    }

    // The buttons and action labels of the window the walk presses.
    QList<QWidget*> pressables(QWidget* within)
    {
        QList<QWidget*> out;
        for (QWidget* w : (within ? within : window_.data())->findChildren<QWidget*>()) {
            QString caption;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // Option and tick boxes too: a choice there may show a
                // panel (a payee's book beside the kind of payee chosen).
                caption = b->text();
            } else if (auto* l = dynamic_cast<platform::ActionLabel*>(w)) {
                caption = l->text();
            } else {
                continue;
            }
            caption = caption.remove(u'&').trimmed();
            if (!isNamedControl(w)
                || (!caption.contains(onlyShows)
                    && (caption.contains(notPressed()) || w->objectName().contains(notPressed()))))
                continue;
            out << w;
        }
        return out;
    }

    // A step: a press on a button or label, Enter on a grid's or table's
    // current cell, or (a column given) a click on a cell of a grid's
    // current row.
    struct Opener {
        QWidget* target = nullptr;
        int column = -1;
        bool operator==(const Opener&) const = default;
    };

    // What the walk presses in a state to reach the next: each button and
    // action label (pressables), Enter on the current cell of each grid and
    // table, and a click on each cell the user sees of a grid's current row
    // (a cell may show a popup beside it: a claim line's balance), of the
    // window (for none) or of every widget the last step showed.
    using Shown = QList<QPointer<QWidget>>;
    QList<Opener> openers(const Shown& within)
    {
        QList<Opener> out;
        const auto add = [&](QWidget* in) {
            for (QWidget* w : pressables(in))
                if (!out.contains(Opener{w}))
                    out << Opener{w};
            for (QTableView* t : in->findChildren<QTableView*>()) {
                if (!isView(t) || !isNamedControl(t) || out.contains(Opener{t}))
                    continue;
                out << Opener{t};
                auto* grid = qobject_cast<platform::FlexGrid*>(t);
                if (!grid || grid->rows() <= grid->fixedRows())
                    continue;
                for (int col = std::max(grid->fixedCols(), 0); col < grid->cols(); ++col)
                    if (!grid->isColumnHidden(col) && grid->columnWidth(col) > 0)
                        out << Opener{grid, col};
            }
        };
        if (within.isEmpty())
            add(window_);
        for (const QPointer<QWidget>& w : within)
            if (w)
                add(w);
        return out;
    }

    // Walks, once a row, each window of the area that opened since `before`
    // was taken, with what its opener handed it, as it stands; true when
    // one opened.
    bool followOpened(const QList<QPointer<QWidget>>& before, const QString& how)
    {
        bool opened = false;
        for (QWidget* w : otherWindows())
            if (auto* child = dynamic_cast<platform::ChildWindow*>(w); child && !before.contains(w)) {
                opened = true;
                if (!followed_.contains(w->objectName()) && alive() && !following_) {
                    followed_.insert(w->objectName());
                    follow(child, how);
                }
            }
        return opened;
    }

    // The user's first choice in a window that opens with records: a click
    // on the current entry (or the first) of each list, on the first record
    // under it in a tree, and on the first record of each grid and table,
    // so that the buttons that act on a chosen record are there to press. A
    // window the click opens is walked (once a row) and closed.
    void chooseEntries()
    {
        for (QAbstractItemView* v : window_->findChildren<QAbstractItemView*>()) {
            if (!alive())
                return;
            if (!isView(v) || !v->isVisible() || !v->isEnabled() || !v->model() || coveredBy(v))
                continue;
            auto* grid = qobject_cast<platform::FlexGrid*>(v);
            const QList<QWidget*> windows = otherWindows();
            if (grid) {
                if (grid->rows() <= grid->fixedRows())
                    continue;
                testing::drive::clickCell(grid, grid->row() >= grid->fixedRows() ? grid->row() : grid->fixedRows(),
                                          std::max(grid->fixedCols(), 0));
            } else {
                if (v->model()->rowCount(v->rootIndex()) == 0)
                    continue;
                QModelIndex at =
                    v->currentIndex().isValid() ? v->currentIndex() : v->model()->index(0, 0, v->rootIndex());
                // In a tree, the first record under it (a contract under its
                // department).
                while (qobject_cast<QTreeView*>(v) && v->model()->rowCount(at) > 0)
                    at = v->model()->index(0, 0, at);
                testing::drive::clickIndex(v, at);
            }
            settle();
            QList<QPointer<QWidget>> was;
            for (QWidget* w : windows)
                was << w;
            followOpened(was, u"a click on "_s + boxName(v) + u"'s record"_s);
            for (QWidget* w : otherWindows())
                if (!windows.contains(w)) {
                    w->close();
                    settle();
                }
            // A cell's editor the click opened is left as the user leaves it.
            if (QWidget* at = QApplication::focusWidget(); grid && at && at != grid && alive()
                                                          && window_->isAncestorOf(at)) {
                QTest::keyClick(at, Qt::Key_Escape);
                settle();
            }
        }
    }

    // A press on a button or label, Enter on a grid, or a click on a cell of
    // its current row, as the user does it. A cell's editor the click opened
    // is left as the user leaves it.
    void act(const Opener& step)
    {
        QWidget* target = step.target;
        bringIntoView(target);
        if (auto* grid = qobject_cast<platform::FlexGrid*>(target); grid && step.column >= 0) {
            if (step.column >= grid->cols())
                return;
            const int row = grid->row() >= grid->fixedRows() ? grid->row() : grid->fixedRows();
            testing::drive::clickCell(grid, row, step.column);
            settle();
            if (QWidget* at = QApplication::focusWidget(); at && at != grid && alive() && grid->isAncestorOf(at)) {
                QTest::keyClick(at, Qt::Key_Escape);
                settle();
            }
            return;
        }
        if (isView(target)) {
            // Reached by Tab, as the keyboard's user reaches it: a view with
            // no current row makes its first one current.
            target->setFocus(Qt::TabFocusReason);
            settle();
            QTest::keyClick(target, Qt::Key_Return);
        } else {
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        }
        settle();
    }

    // The name of the control array `w` is an element of ("Label19" of
    // "Label19(3)"), or nothing.
    static QString arrayOf(const QWidget* w)
    {
        const QString name = w->objectName();
        const qsizetype open = name.lastIndexOf(u'(');
        return open > 0 && name.endsWith(u')') ? name.left(open) : QString();
    }

    static QString actName(const Opener& step)
    {
        if (auto* grid = qobject_cast<platform::FlexGrid*>(step.target); grid && step.column >= 0)
            return u"a click on %1's current row, column %2 (%3)"_s.arg(boxName(grid)).arg(step.column)
                .arg(step.column < grid->cols() ? grid->textMatrix(0, step.column).trimmed() : QString());
        return isView(step.target) ? u"Enter on "_s + boxName(step.target) : u"the press on "_s + boxName(step.target);
    }

    // Opens the window afresh and does the steps of `path` again; what the
    // last step showed (nothing for no steps), or nothing when a step no
    // longer shows anything.
    std::optional<Shown> replay(const QList<qsizetype>& path)
    {
        if (!open())
            return std::nullopt;
        chooseEntries();
        Shown within;
        for (const qsizetype step : path) {
            const QList<Opener> list = openers(within);
            if (step >= list.size())
                return std::nullopt;
            const Before before = takeBefore();
            act(list[step]);
            if (!alive())
                return std::nullopt;
            Shown shown = newlyShown(window_, before.shown);
            shown.removeAll(nullptr);
            if (shown.isEmpty())
                return std::nullopt;
            within = shown;
        }
        return within;
    }

    // A view of the window whose rows differ from those `before` holds.
    bool rowsChanged(const Before& before)
    {
        if (!alive())
            return true;
        for (QAbstractItemView* v : window_->findChildren<QAbstractItemView*>()) {
            const auto was = before.rows.constFind(v);
            if (was != before.rows.constEnd() && v->isVisible() && viewRows(v) != *was)
                return true;
        }
        return false;
    }

    // A grid one of whose cells showed something beside it (a popup, a
    // panel) keeps the keys for the rest of it: a click on each cell of
    // that row and the next that nothing lies over gives the grid the keys
    // (or an editor it opens there), and (at the default size) a figure
    // typed into such an editor, Enter, is what the cell then shows.
    void checkGridBeside(platform::FlexGrid* grid, int shownBy)
    {
        static const QString figure = u"4321"_s;
        QWidget* top = grid->window();
        const int shownRow = grid->row();
        const QString shownColumn = grid->textMatrix(0, shownBy).trimmed();
        for (int row = shownRow; row <= shownRow + 1 && row < grid->rows() && alive(); ++row) {
            if (row < grid->fixedRows() || grid->isRowHidden(row))
                continue;
            for (int col = std::max(grid->fixedCols(), 0); col < grid->cols() && alive() && grid->isVisible(); ++col) {
                if ((row == shownRow && col == shownBy) || grid->isColumnHidden(col) || grid->columnWidth(col) <= 0)
                    continue;
                const QRect cell = grid->visualRect(grid->model()->index(row, col)) & grid->viewport()->rect();
                if (cell.isEmpty() || top->childAt(grid->viewport()->mapTo(top, cell.center())) != grid->viewport())
                    continue;   // out of sight, or something lies over this cell
                const qsizetype told = fixture_.messages().shown.size();
                if (!clickInto(grid, cell.center()) || !alive())
                    continue;   // what the click did with the keys clickInto says
                const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (walksShared() && editor && grid->isAncestorOf(editor) && !editor->isReadOnly()
                    && fixture_.messages().shown.size() == told) {
                    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(editor, figure);
                    settle();
                    if (alive() && editor && editor->text() == figure) {
                        QTest::keyClick(editor, Qt::Key_Return);
                        settle();
                        const QString shown = alive() ? grid->textMatrix(row, col) : QString();
                        if (alive() && fixture_.messages().shown.size() == told
                            && !QString(shown).remove(u',').remove(u' ').contains(figure))
                            note(check::figure, grid,
                                 u"\"%1\" typed into %2's editor on row %3, column %4 (%5), clicked beside what "
                                 u"column %6 (%7) showed, and Enter: the cell shows \"%8\""_s
                                     .arg(figure, boxName(grid)).arg(row).arg(col)
                                     .arg(grid->textMatrix(0, col).trimmed()).arg(shownBy).arg(shownColumn, shown));
                    }
                }
                // An editor still open is left as the user leaves it.
                if (QWidget* at = QApplication::focusWidget(); alive() && at && at != grid && grid->isAncestorOf(at)) {
                    QTest::keyClick(at, Qt::Key_Escape);
                    settle();
                }
            }
        }
        if (walksShared() && alive() && grid->isVisible() && !coveredBy(grid))
            checkEditors(grid);
    }

    static bool anyShown(const Shown& within)
    {
        return std::any_of(within.begin(), within.end(), [](const QPointer<QWidget>& w) { return w && w->isVisible(); });
    }

    // Each opener of the state `path` reaches (the window as it opens, for
    // none), done in that state, and the focus it leaves checked; where it
    // shows panels or pages, that state is walked (every widget it showed,
    // a panel raised over controls checked for its ways in and out), and,
    // up to `deepest` steps from the window as it opens, the openers of what
    // it showed in turn.
    static constexpr int deepest = 3;
    void explore(const QList<qsizetype>& path, int depth)
    {
        const QString from = state_;
        Shown within;
        bool reuse = false;   // the state stands as a step that showed nothing left it
        // The elements of one control array in a picker (a document kind
        // of 31) each take the user out of the state alike: after two in a
        // row did, the rest of that array is not pressed.
        QString endingArray;
        int endedBy = 0;
        for (qsizetype i = 0;; ++i) {
            if (!reuse || (!path.isEmpty() && !anyShown(within))) {
                const std::optional<Shown> shown = replay(path);
                if (!shown)
                    return;
                within = *shown;
                if (!path.isEmpty() && within.isEmpty())
                    return;
            }
            reuse = true;
            state_ = from;
            const QList<Opener> list = openers(within);
            if (i >= list.size())
                return;
            const Opener step = list[i];
            QWidget* target = step.target;
            const QPointer<QWidget> clicked = target;
            bringIntoView(target);
            if (!target->isVisible() || !target->isEnabled() || coveredBy(target) || platform::isCovered(target)
                || outOfView(target))
                continue;   // what the user cannot see, the user does not press
            const QString array = arrayOf(target);
            if (step.column < 0 && !array.isEmpty() && array == endingArray && endedBy >= 2)
                continue;
            const QString name = actName(step);
            // With QUENLOR_WALK_TRACE set, each step is logged as it is taken.
            if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE")) {
                const auto* grid = qobject_cast<const platform::FlexGrid*>(target);
                qDebug("%s: %s%s", qPrintable(from), qPrintable(name),
                       grid ? qPrintable(u" (%1 rows under its headings)"_s.arg(grid->rows() - grid->fixedRows())) : "");
            }
            const Before before = takeBefore();
            stepping_ = true;
            stepName_ = from.isEmpty() ? name : from + u", "_s + name;
            act(step);
            stepping_ = false;
            // A window the step opened in the area, with what its opener
            // handed it, is walked as it stands (once a row).
            if (followOpened(before.windows, from.isEmpty() ? name : from + u", "_s + name))
                reuse = false;
            if (!alive() || !checkFocus(name, before)) {
                reuse = false;   // the window went, or a window of its own opened: walked as its own row
                continue;
            }
            Shown shown = newlyShown(window_, before.shown);
            shown.removeAll(nullptr);
            if (qEnvironmentVariableIsSet("QUENLOR_WALK_TRACE") && shown.isEmpty()) {
                QStringList named;
                for (QWidget* w : window_->findChildren<QWidget*>())
                    if (w->isVisible() && !before.shown.contains(w) && isNamedControl(w))
                        named << w->objectName();
                const QList<platform::Message>& told = fixture_.messages().shown;
                qDebug("%s: %s showed no panel; shown anew: %s; the last message: %s", qPrintable(from),
                       qPrintable(name), qPrintable(named.mid(0, 12).join(u", "_s)),
                       qPrintable(told.isEmpty() ? QString() : told.last().text));
            }
            if (shown.isEmpty()) {
                // Nothing shown: the next step goes on from here, unless the
                // step changed what a view lists (another folder's records),
                // which the next step is not to start from.
                if (rowsChanged(before))
                    reuse = false;
                const bool ended = !path.isEmpty() && !anyShown(within);
                if (ended && step.column < 0 && !array.isEmpty()) {
                    endedBy = array == endingArray ? endedBy + 1 : 1;
                    endingArray = array;
                } else {
                    endingArray.clear();
                }
                continue;
            }
            endingArray.clear();
            reuse = false;
            state_ = (from.isEmpty() ? QString() : from + u", "_s) + u"after "_s + name;
            const qint64 print = storedChanges();
            for (const Raised& r : raisedPanels(window_, before.shown))
                checkPanel(r, name);
            // What the step showed, walked key by key.
            for (const QPointer<QWidget>& w : shown)
                if (w && w->isVisible() && alive())
                    checkReach(w);
            for (const QPointer<QWidget>& w : shown)
                if (w && w->isVisible() && alive())
                    walkControls(w);
            if (storedChanges() != print)
                note(check::stored, nullptr, u"the keys changed what is stored"_s);
            // The grid whose cell showed what stands beside it keeps its keys
            // while that stands: checked in the state taken again, as the
            // walk of what was shown may have put it away.
            if (step.column >= 0 && clicked) {
                const QString gridName = clicked->objectName();
                const qint64 before = storedChanges();
                if (replay(path + QList<qsizetype>{i}))
                    for (auto* grid : window_->findChildren<platform::FlexGrid*>(gridName))
                        if (grid->isVisible() && alive())
                            checkGridBeside(grid, step.column);
                if (storedChanges() != before)
                    note(check::stored, nullptr, u"the keys changed what is stored"_s);
            }
            if (depth < deepest)
                explore(path + QList<qsizetype>{i}, depth + 1);
        }
    }

    // A box a key or step opens (a picker, a question the client asks
    // modally) is closed as a user would close it, and the walk goes on; a
    // modal window of the client's own a step opened is walked first, once a
    // row, as a window a step opens in the area is.
    void closer(QTimer& t)
    {
        const auto close = [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
                return;
            }
            const QPointer<QWidget> modal = QApplication::activeModalWidget();
            if (!modal || (window_ && modal == window_->window()))
                return;
            if (!following_ && !walkingModal_ && stepping_ && isNamedControl(modal)
                && modal->objectName().startsWith(u"frm"_s, Qt::CaseInsensitive)
                && !followed_.contains(modal->objectName())) {
                followed_.insert(modal->objectName());
                walkingModal_ = true;
                follow(modal, stepName_);
                walkingModal_ = false;
            }
            if (modal)
                modal->close();
        };
        // At the next turn of the event loop after the box shows, and, for
        // what shows without a show event of its own, at the timer's turns.
        shown_ = std::make_unique<OnWindowShown>(close);
        t.setInterval(50);
        QObject::connect(&t, &QTimer::timeout, &t, close);
        t.start();
    }
};

} // namespace

namespace testing::walk {

void addWalkRecords(platform::Db& db)
{
    // The planner's notes and messages of today, as the demo gives one
    // staff member, for each that has none.
    db.exec(u"INSERT INTO 留言板 (工号, 日期, 开始时间, 结束时间, 事由, 标志, 留言)"
            " SELECT s.员工代号, strftime('%Y-%m-%d', getdate()), n.开始时间, n.结束时间, n.事由, n.标志, n.留言"
            " FROM (SELECT DISTINCT 员工代号 FROM 岗位员工new) s,"
            " (SELECT '09:00' AS 开始时间, NULL AS 结束时间, '管理处晨会' AS 事由, 0 AS 标志, 0 AS 留言"
            "  UNION ALL SELECT '14:00', '15:00', '检查绿化养护', 1, 0"
            "  UNION ALL SELECT '10:00', '11:30', '外墙维修现场勘查', 0, 1) n"
            " WHERE NOT EXISTS (SELECT 1 FROM 留言板 b WHERE b.工号 = s.员工代号)"_s);
    // A payment plan of two instalments, one paid in part, for each
    // contract that has none, so that 收付款计划 of 合同会签 shows rows to
    // choose and edit.
    db.exec(u"INSERT INTO 合同付款计划表 (合同编号, 付款日期, 付款金额, 余额, 付款条件)"
            " SELECT c.合同编号, n.付款日期, ROUND(c.合同金额 * n.比例, 2), ROUND(c.合同金额 * n.余比例, 2), n.条件"
            " FROM 合同信息 c,"
            " (SELECT '2026-12-20' AS 付款日期, 0.3 AS 比例, 0.1 AS 余比例, '合同签订后支付首期款' AS 条件"
            "  UNION ALL SELECT '2027-03-31', 0.7, 0.7, '验收合格后付清余款') n"
            " WHERE NOT EXISTS (SELECT 1 FROM 合同付款计划表 p WHERE p.合同编号 = c.合同编号)"_s);
    // A claim not yet sent for approval, with the lines of the demo's first
    // claim (each line's subject has a budget balance to show), in each
    // department that has none, so that 报销单填报 opened by any demo user
    // lists a new claim with lines, the list it opens on.
    db.exec(u"INSERT INTO 报销单表 (报销单编号, 流水号, 部门代号, 部门类别编号, 报销人, 制单人, 报销日期, 报销类型,"
            " 报销费用类别, 付款方式, 出纳退回, 一事一报, 金额, CzyDH, updatedate)"
            " SELECT '2026-' || d.职能部门编号 || '-000901', 901, d.职能部门编号, d.职能部门类别代号, e.姓名, e.姓名,"
            " '2026-12-01', '预算', '办公费', '现金', 0, 0, 680, e.工号, '2026-12-01'"
            " FROM 职能部门new d"
            " INNER JOIN 岗位信息new g ON g.职能部门代号 = d.职能部门编号"
            " INNER JOIN 员工档案 e ON e.工号 = g.工号"
            " WHERE g.岗位代号 = (SELECT MIN(x.岗位代号) FROM 岗位信息new x"
            "  WHERE x.职能部门代号 = d.职能部门编号 AND x.工号 IS NOT NULL)"
            " AND NOT EXISTS (SELECT 1 FROM 报销单表 h WHERE h.部门代号 = d.职能部门编号"
            "  AND h.报批日期 IS NULL AND h.作废日期 IS NULL)"_s);
    db.exec(u"INSERT INTO 报销单明细 (报销单ID, 科目代号, 摘要, 金额, CzyDH, updatedate)"
            " SELECT h.报销单ID, m.科目代号, m.摘要, m.金额, h.CzyDH, h.updatedate"
            " FROM 报销单表 h, 报销单明细 m INNER JOIN 报销单表 f ON f.报销单ID = m.报销单ID"
            " WHERE h.流水号 = 901 AND h.报销单编号 LIKE '2026-%-000901' AND f.报销单编号 = '2026-0104-000001'"_s);
}

void keyWalkRows(shell::Session& session, QSize size, bool overTheDesk)
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("overTheDesk");
    QSet<QString> seen;
    const QString how = overTheDesk ? u"over the desk"_s : u"at its design size"_s;
    const auto row = [&](const QString& item, const QString& window) {
        QTest::newRow(qPrintable(u"%1 %2×%3 %4"_s.arg(item.isEmpty() ? window : item).arg(size.width())
                                     .arg(size.height()).arg(how)))
            << item << window << size << overTheDesk;
    };
    for (const shell::MenuItemDef& d : shell::mainMenu()) {
        if (d.opens.isEmpty() || d.hidden || !session.windows().has(d.opens) || seen.contains(d.opens))
            continue;
        seen.insert(d.opens);
        row(d.name, d.opens);
    }
    // The windows other windows open, shown in the area on their own.
    QStringList others = session.windows().names();
    others.sort();
    for (const QString& name : others)
        if (!seen.contains(name))
            row(QString(), name);
}

QStringList walkEveryKey(TestDb& db, const QString& item, const QString& window, QSize size, bool overTheDesk)
{
    return KeyWalk(db).walk(item, window, size, overTheDesk);
}

void walkRow(TestDb& db)
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QSize, size);
    QFETCH(bool, overTheDesk);
    QElapsedTimer timer;
    timer.start();
    const QStringList problems = walkEveryKey(db, item, window, size, overTheDesk);
    if (qEnvironmentVariableIsSet("QUENLOR_WALK_TIME"))
        qInfo("walked in %lld ms", timer.elapsed());
    if (QTest::currentTestFailed())
        return;
    for (const QString& p : problems)
        qInfo("%s", qPrintable(p));
    QVERIFY2(problems.isEmpty(), qPrintable(u"as %1: %2 problems (listed above), the first: %3"_s
                                             .arg(db.session().user.CurrentUserCode).arg(problems.size())
                                             .arg(problems.value(0))));
}

} // namespace testing::walk
