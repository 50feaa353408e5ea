#include "platform/controls/UiHelpers.h"

#include "platform/controls/ElidedText.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>
#include <QValidator>

#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Schema.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QThread>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

QString commandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(u' ');
}

ProgramVersion programVersion()
{
    return {QUENLOR_VERSION_MAJOR, QUENLOR_VERSION_MINOR, QUENLOR_VERSION_PATCH};
}

int twipsToPixels(const QWidget* widget, double twips)
{
    return qRound(twips * widget->logicalDpiX() / 1440.0);
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(widget, left), twipsToPixels(widget, top), twipsToPixels(widget, width),
                        twipsToPixels(widget, height));
}

namespace {

// Shows the whole text of the node under the pointer as its tip.
class NodeTextTip : public QObject {
public:
    NodeTextTip(QTreeView* tree) : QObject(tree), tree_(tree) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = tree_->indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, tree_->viewport(), tree_->visualRect(index));
        return true;
    }

private:
    QTreeView* tree_;
};

} // namespace

void showTreeTextsWhole(QTreeView* tree)
{
    tree->viewport()->installEventFilter(new NodeTextTip(tree));
    // The keys read a node the tree shows cut or runs past its view.
    readCutTextsByKeys(tree, [tree](const QModelIndex& current, QRect& cell) {
        const QString text = current.data(Qt::DisplayRole).toString();
        const QRect node = tree->visualRect(current);
        cell = node.intersected(tree->viewport()->rect());
        const int margin = tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
        int needed = tree->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (!current.data(Qt::DecorationRole).isNull())
            needed += tree->iconSize().width() + margin;
        return node.left() + needed > cell.right() + 1 ? text : QString();
    });
}

QWidget* scrolledPage(QWidget* window)
{
    auto* page = new QWidget;
    auto* area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return page;
}

void layOutNow()
{
    // A layout that takes a new size asks the one holding it in turn (a
    // page's scroll area the last): the requests queued meanwhile are
    // handled with the first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void scrollWhenSmaller(QWidget* window)
{
    const QList<QWidget*> held = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QWidget* page = scrolledPage(window);
    for (QWidget* w : held) {
        const QRect place = w->geometry();
        const bool hidden = w->isHidden();
        w->setParent(page);
        w->setGeometry(place);
        w->setVisible(!hidden);
    }
    page->setMinimumSize(window->size());
}

QString firstLine(const QString& text)
{
    const auto lineBreak = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
               || c == QChar(0x85);
    });
    return text.first(lineBreak - text.cbegin());
}

namespace {

// The property that marks a box whose own filter judges its keys.
constexpr char keysJudgedProperty[] = "quenlorKeysJudgedInBox";

} // namespace

bool pasteFirstLine(QLineEdit* box, QClipboard::Mode mode)
{
    if (box->isReadOnly())
        return false;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    const QString line = firstLine(pasted);
    if (line.size() == pasted.size())
        return false;
    if (!line.isEmpty() || box->hasSelectedText())
        box->insert(line);
    return true;
}

bool pasteByKey(QLineEdit* box, const QKeyEvent& key)
{
    if (!key.matches(QKeySequence::Paste))
        return false;
    // Ctrl+Shift+Insert pastes the mouse's selection where the desktop keeps one.
    const bool selection = key.key() == Qt::Key_Insert
                           && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                           && QGuiApplication::clipboard()->supportsSelection();
    return pasteFirstLine(box, selection ? QClipboard::Selection : QClipboard::Clipboard);
}

void judgeKeysInBox(QLineEdit* box)
{
    box->setProperty(keysJudgedProperty, true);
}

bool keysJudgedInBox(const QLineEdit* box)
{
    return box->property(keysJudgedProperty).toBool();
}

bool isBareModifier(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

bool onlyHoldsControls(const QWidget* w)
{
    if (qobject_cast<const QScrollArea*>(w) || qobject_cast<const QMdiArea*>(w))
        return true;
    const QMetaObject* kind = w->metaObject();
    return kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject;
}

void focusNext(QWidget* from)
{
    if (!from)
        return;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(from->window())
            && w->window() == from->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

namespace {

const QLayout* placingWithin(const QLayout* layout, const QWidget* w)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!item)
            continue;
        if (item->widget() == w)
            return layout;
        if (const QLayout* inner = placingWithin(item->layout(), w))
            return inner;
    }
    return nullptr;
}

} // namespace

const QLayout* placingLayout(const QWidget* w)
{
    return w->parentWidget() ? placingWithin(w->parentWidget()->layout(), w) : nullptr;
}

QCursor handCursor()
{
    return QCursor(Qt::PointingHandCursor);
}

QIcon standardIcon(const QWidget* widget, QStyle::StandardPixmap which)
{
    static QHash<std::pair<const QStyle*, int>, QIcon> made;
    QStyle* style = widget->style();
    const auto key = std::pair<const QStyle*, int>(style, which);
    if (const auto at = made.constFind(key); at != made.cend())
        return *at;
    if (std::none_of(made.keyBegin(), made.keyEnd(), [style](const auto& k) { return k.first == style; }))
        QObject::connect(style, &QObject::destroyed, [style] {
            made.removeIf([style](const auto& entry) { return entry.key().first == style; });
        });
    return *made.insert(key, style->standardIcon(which));
}

void runWhileWindowsPaint(const std::function<void()>& work)
{
    std::exception_ptr failure;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // Queued to this thread: a quit that comes before the loop turns waits for it.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = namedControl<QPushButton>(parent, name);
    button->setText(caption);
    return button;
}

QWidget* statusPanels(QWidget* parent, const QString& name, const QList<StatusPanel>& panels, const Clock& clock)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(name);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 2, 6, 2);
    struct Timed {
        QLabel* label;
        QString format;
    };
    QList<Timed> timed;
    bool spareGiven = false;
    int number = 0;
    for (const StatusPanel& panel : panels) {
        if (panel.kind == StatusPanel::Spring) {
            row->addStretch();
            spareGiven = true;
            continue;
        }
        number = panel.number > 0 ? panel.number : number + 1;
        auto* label = new QLabel(panel.text, bar);
        label->setObjectName(name + u'(' + QString::number(number) + u')');
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        row->addWidget(label, panel.fill ? 1 : 0);
        spareGiven = spareGiven || panel.fill;
        if (panel.kind == StatusPanel::Date)
            timed.append({label, rt::forms::shortDate});
        else if (panel.kind == StatusPanel::Time)
            timed.append({label, panel.format.isEmpty() ? rt::forms::shortTime : panel.format});
    }
    if (!spareGiven)
        row->addStretch();
    if (timed.isEmpty())
        return bar;
    const auto tick = [timed, &clock] {
        const QDateTime now = clock.now();
        for (const Timed& t : timed)
            t.label->setText(rt::format(now, t.format));
    };
    tick();
    auto* timer = new QTimer(bar);
    QObject::connect(timer, &QTimer::timeout, bar, tick);
    timer->start(1000);
    return bar;
}

namespace {

// Turns full-width digits into ASCII ones as they go in; with a digit count,
// also refuses a text of anything but that many digits at most.
class AsciiDigitsValidator : public QValidator {
public:
    AsciiDigitsValidator(QObject* parent, int digits) : QValidator(parent), digits_(digits) {}
    State validate(QString& input, int&) const override
    {
        input = rt::asciiDigits(input);   // one character for one: the cursor stays
        if (digits_ < 0)
            return Acceptable;
        const bool digitsOnly = std::all_of(input.cbegin(), input.cend(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
        return digitsOnly && input.size() <= digits_ ? Acceptable : Invalid;
    }

private:
    int digits_;
};

} // namespace

void takeDigits(QLineEdit* box, int digits)
{
    box->setValidator(new AsciiDigitsValidator(box, digits));
}

void takeAsciiDigits(QLineEdit* box)
{
    box->setValidator(new AsciiDigitsValidator(box, -1));
}

InsertedText insertedText(const QString& before, const QString& after)
{
    InsertedText t;
    // A character beyond the basic plane that the edit changed may share its
    // first half with the one before (or its second with the one after):
    // that half goes with what the edit put in.
    while (t.prefix < before.size() && t.prefix < after.size() && before.at(t.prefix) == after.at(t.prefix))
        ++t.prefix;
    if (t.prefix > 0 && after.at(t.prefix - 1).isHighSurrogate())
        --t.prefix;
    while (t.suffix < before.size() - t.prefix && t.suffix < after.size() - t.prefix
           && before.at(before.size() - 1 - t.suffix) == after.at(after.size() - 1 - t.suffix))
        ++t.suffix;
    if (t.suffix > 0 && after.at(after.size() - t.suffix).isLowSurrogate())
        --t.suffix;
    t.length = after.size() - t.prefix - t.suffix;
    return t;
}

qsizetype wholeCharactersWithin(QStringView text, qsizetype length)
{
    if (length >= text.size())
        return text.size();
    if (length <= 0)
        return 0;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(length);
    if (graphemes.isAtBoundary())
        return length;
    return std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
}

namespace {

// Cuts what the user adds to a box beyond its limit. The box's text before
// an edit is the last one it showed outside an edit (textEdited may come
// before textChanged, and a cut changes the text within the edit): the part
// the edit inserted is cut to what still fits.
class LengthLimit : public QObject {
public:
    LengthLimit(QLineEdit* box, int limit) : QObject(box), box_(box), limit_(limit), last_(box->text())
    {
        QObject::connect(box, &QLineEdit::textChanged, this, [this] {
            if (box_->text() != last_) {
                before_ = last_;
                last_ = box_->text();
            }
        });
        QObject::connect(box, &QLineEdit::textEdited, this, [this](const QString& text) { cut(text); });
    }
    void setLimit(int limit) { limit_ = limit; }

private:
    void cut(const QString& text)
    {
        const QString previous = last_ == text ? before_ : last_;
        if (cutting_ || text.size() <= limit_ || text.size() <= previous.size())
            return;
        const InsertedText edit = insertedText(previous, text);
        const qsizetype room = std::max<qsizetype>(0, limit_ - (text.size() - edit.length));
        if (room >= edit.length)
            return;
        // What fits, in whole characters (none of it when its first joins
        // the character before it).
        const qsizetype kept = wholeCharactersWithin(text, edit.prefix + room);
        const qsizetype fits = std::max<qsizetype>(kept - edit.prefix, 0);
        // Removed as an edit of the user's, so the box stays modified; the
        // removal reports an edit of its own, which is not cut again.
        cutting_ = true;
        box_->setSelection(int(edit.prefix + fits), int(edit.length - fits));
        box_->del();
        cutting_ = false;
    }

    QLineEdit* box_;
    int limit_;
    QString last_;
    QString before_;
    bool cutting_ = false;
};

// The same for a box of several lines. A document cannot be changed while it
// reports a change, so the cut follows through the event queue, over what the
// edits since the last look put in (the text as it was then and as it is now
// tell where: a change the document reports may span its whole paragraph, an
// input method's text does), from its end back and never before its start:
// what the box held stays. A document without undo steps holds only what the
// window set, which stays.
class PlainLengthLimit : public QObject {
public:
    PlainLengthLimit(QWidget* box, QTextDocument* document, int limit)
        : QObject(box), document_(document), limit_(limit), settled_(text())
    {
        QObject::connect(document, &QTextDocument::contentsChange, this, [this] {
            QMetaObject::invokeMethod(this, [this] { cut(); }, Qt::QueuedConnection);
        });
    }

    void setLimit(int limit)
    {
        limit_ = limit;
        settled_ = text();
    }

private:
    QString text() const { return document_->toRawText().left(document_->characterCount() - 1); }
    // The length of the box's text as it is stored: a line break is CR LF.
    static qsizetype storedLength(const QString& text)
    {
        return text.size() + text.count(QChar::ParagraphSeparator) + text.count(QChar::LineSeparator)
               + text.count(u'\n');
    }
    void cut()
    {
        const QString now = text();
        const qsizetype excess = storedLength(now) - std::max<qsizetype>(storedLength(settled_), limit_);
        if (excess > 0 && document_->isUndoAvailable()) {
            // The box's own cursor, after the insertion, moves back with the
            // text; the cut goes back to the start of a whole character, or
            // takes all that was put in when its first character joins the
            // one before it. A line break cut gives back the two characters
            // it is stored as.
            const InsertedText edit = insertedText(settled_, now);
            const qsizetype end = edit.prefix + edit.length;
            qsizetype back = end;
            for (qsizetype freed = 0; back > edit.prefix && freed < excess; --back)
                freed += storedLength(now.mid(back - 1, 1));
            const qsizetype from = std::max(edit.prefix, wholeCharactersWithin(now, back));
            if (from < end) {
                QTextCursor cursor(document_);
                cursor.setPosition(int(from));
                cursor.setPosition(int(end), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            }
        }
        settled_ = text();
    }

    QTextDocument* document_;
    int limit_;
    QString settled_;   // the text at the last look
};

// The box's limit, made on the first call; a later call sets it anew, so an
// editor that moves between a grid's columns takes each column's own limit.
// No limit is the same as one no text reaches.
template <typename Limit, typename Box, typename... Extra>
void setLengthLimit(Box* box, const QString& table, const QString& column, Extra... extra)
{
    int limit = textColumnLength(table, column);
    if (limit <= 0)
        limit = std::numeric_limits<int>::max();
    for (QObject* child : box->children()) {
        if (auto* existing = dynamic_cast<Limit*>(child)) {
            existing->setLimit(limit);
            return;
        }
    }
    if (limit < std::numeric_limits<int>::max())
        new Limit(box, extra..., limit);
}

} // namespace

void limitToColumn(QPlainTextEdit* box, const QString& table, const QString& column)
{
    setLengthLimit<PlainLengthLimit>(box, table, column, box->document());
}

void limitToColumn(QTextEdit* box, const QString& table, const QString& column)
{
    setLengthLimit<PlainLengthLimit>(box, table, column, box->document());
}

void limitToColumn(QLineEdit* box, const QString& table, const QString& column)
{
    setLengthLimit<LengthLimit>(box, table, column);
}

void limitToColumns(const QString& table, std::initializer_list<std::pair<QLineEdit*, QString>> boxes)
{
    for (const auto& [box, column] : boxes)
        limitToColumn(box, table, column);
}

void limitTyping(QLineEdit* box, int characters)
{
    for (QObject* child : box->children())
        if (auto* existing = dynamic_cast<LengthLimit*>(child)) {
            existing->setLimit(characters);
            return;
        }
    new LengthLimit(box, characters);
}

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* box, std::function<void()> action) : QObject(box), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// Keeps a bar along the bottom edge of the window it is watching.
class BottomDock : public QObject {
public:
    explicit BottomDock(QWidget* bar) : QObject(bar), bar_(bar) {}
    void place()
    {
        const QWidget* window = bar_->parentWidget();
        const int h = bar_->sizeHint().height();
        bar_->setGeometry(0, window->height() - h, window->width(), h);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* bar_;
};

} // namespace

void dockAtBottom(QWidget* bar)
{
    auto* dock = new BottomDock(bar);
    bar->parentWidget()->installEventFilter(dock);
    dock->place();
}

void onEnterKey(QObject* box, std::function<void()> action)
{
    box->installEventFilter(new EnterKeyFilter(box, std::move(action)));
}

} // namespace platform
