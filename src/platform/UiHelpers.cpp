#include "platform/UiHelpers.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QTreeView>

#include "platform/Clock.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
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
}

void scrollWhenSmaller(QWidget* window)
{
    auto* page = new QWidget;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = w->geometry();
        const bool hidden = w->isHidden();
        w->setParent(page);
        w->setGeometry(place);
        w->setVisible(!hidden);
    }
    page->setMinimumSize(window->size());
    auto* area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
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

QCursor handCursor()
{
    return QCursor(Qt::PointingHandCursor);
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
        bool date;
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
            timed.append({label, true, panel.format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : panel.format});
        else if (panel.kind == StatusPanel::Time)
            timed.append({label, false, panel.format.isEmpty() ? QStringLiteral("HH:mm") : panel.format});
    }
    if (!spareGiven)
        row->addStretch();
    if (timed.isEmpty())
        return bar;
    const auto tick = [timed, &clock] {
        const QDateTime now = clock.now();
        for (const Timed& t : timed)
            t.label->setText(t.date ? now.date().toString(t.format) : now.time().toString(t.format));
    };
    tick();
    auto* timer = new QTimer(bar);
    QObject::connect(timer, &QTimer::timeout, bar, tick);
    timer->start(1000);
    return bar;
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
