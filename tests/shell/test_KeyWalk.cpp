// The every-key walk (support/KeyWalk.h) itself, over small windows of this
// test's own, each made as the walk meets it in one of the client's: what the
// walk finds there, and what it must not find.

#include "platform/controls/ActionLabel.h"
#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Session.h"
#include "support/GuardedMain.h"
#include "support/KeyWalk.h"
#include "support/TestDb.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// A note the user writes and stores by an action label (保存), as the
// document windows store an opinion, in a window that closes at Esc and
// asks nothing: the note typed is gone.
class NoteWindow : public platform::ChildWindow {
public:
    explicit NoteWindow(QWidget* parent) : ChildWindow(parent)
    {
        setObjectName(u"frmNote"_s);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(420, 260);
        auto* note = new QPlainTextEdit(this);
        note->setObjectName(u"Text1"_s);
        auto* store = new platform::ActionLabel(u"保存"_s, [] {}, this);
        store->setObjectName(u"Label1"_s);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(note);
        layout->addWidget(store);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        ChildWindow::keyPressEvent(event);
    }
};

// An hour the window refuses with a message past 23, as the planner refuses
// it, and a box beside it whose text hangs on the hour (as the planner's
// time cell does): while the hour stands refused, a key typed there does not
// stay, and nothing says why.
class HourWindow : public platform::ChildWindow {
public:
    HourWindow(shell::Session& session, QWidget* parent) : ChildWindow(parent)
    {
        setObjectName(u"frmHour"_s);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(420, 160);
        auto* hour = new QLineEdit(u"9"_s, this);
        hour->setObjectName(u"Text1"_s);
        auto* what = new QLineEdit(this);
        what->setObjectName(u"Text2"_s);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(hour);
        layout->addWidget(what);
        const auto refused = [hour] {
            bool number = false;
            const int h = hour->text().trimmed().toInt(&number);
            return !number || h < 0 || h > 23;
        };
        connect(hour, &QLineEdit::textChanged, this, [this, &session, refused] {
            if (refused())
                session.messages().info(this, u"只能输入0 到 23 的数字"_s);
        });
        connect(what, &QLineEdit::textEdited, this, [what, refused] {
            if (refused())
                what->clear();
        });
    }
};

// A list with no rows under its headings, whose Enter shows a panel beside
// it with a button the keyboard cannot reach.
class EmptyListWindow : public platform::ChildWindow {
public:
    explicit EmptyListWindow(QWidget* parent) : ChildWindow(parent)
    {
        setObjectName(u"frmEmptyList"_s);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(520, 260);
        grid_->setObjectName(u"MSFlexGrid1"_s);
        grid_->setCols(2);
        grid_->setRows(1);
        grid_->setFixedRows(1);
        grid_->setFixedCols(0);
        grid_->setTextMatrix(0, 0, u"编号"_s);
        grid_->setTextMatrix(0, 1, u"名称"_s);
        grid_->installEventFilter(this);
        panel_->setObjectName(u"Picture1"_s);
        auto* name = new QLineEdit(panel_);
        name->setObjectName(u"Text1"_s);
        auto* look = new QPushButton(u"查看"_s, panel_);
        look->setObjectName(u"Command1"_s);
        look->setFocusPolicy(Qt::NoFocus);
        auto* inside = new QVBoxLayout(panel_);
        inside->addWidget(name);
        inside->addWidget(look);
        panel_->hide();
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(grid_);
        layout->addWidget(panel_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == grid_ && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            panel_->show();
        return ChildWindow::eventFilter(watched, event);
    }

private:
    platform::FlexGrid* grid_ = new platform::FlexGrid(this);
    QFrame* panel_ = new QFrame(this);
};

class TestKeyWalk : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    shell::Session& session() { return fixture_.session(); }

private slots:
    // Each case on a fresh database, the test's windows registered on its
    // session.
    void init()
    {
        fixture_.reset();
        platform::WindowRegistry& windows = session().windows();
        windows.add(u"frmNote"_s, [](QWidget* parent) { return new NoteWindow(parent); });
        windows.add(u"frmHour"_s, [this](QWidget* parent) { return new HourWindow(session(), parent); });
        windows.add(u"frmEmptyList"_s, [](QWidget* parent) { return new EmptyListWindow(parent); });
    }

    // What the walk says of each window (each of its lines holds the words
    // given), or nothing at all.
    void walk_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("says");
        QTest::newRow("a note stored by an action label, gone at Esc")
            << u"frmNote"_s << u"[esc] Text1 at Esc: Esc drops the text typed into Text1 and asks nothing"_s;
        QTest::newRow("the box after a refused hour, walked in the window taken again") << u"frmHour"_s << QString();
        QTest::newRow("no Enter on a list with no rows") << u"frmEmptyList"_s << QString();
    }
    void walk()
    {
        QFETCH(QString, window);
        QFETCH(QString, says);
        const QStringList problems =
            testing::walk::walkEveryKey(fixture_, QString(), window, QSize(800, 560), false);
        if (says.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
            return;
        }
        QVERIFY2(!problems.isEmpty()
                     && std::all_of(problems.begin(), problems.end(),
                                    [&](const QString& p) { return p.contains(says); }),
                 qPrintable(problems.join(u'\n')));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestKeyWalk)
#include "test_KeyWalk.moc"
