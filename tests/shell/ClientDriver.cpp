// Drives the client's own program as a user does, from inside it: a plugin of
// the toolkit's kind that a program loads at start when its environment names
// it (QT_QPA_GENERIC_PLUGINS, found along QT_PLUGIN_PATH), so that the program
// itself runs unchanged. test_ClientStart starts the client with it.
//
// The user logs in with the keyboard (staff number 0001, password 123), leaves
// the desk alone until the document engine has been started and a few seconds
// more, then opens the document whose title QUENLOR_DRIVE_DOCUMENT names by a
// double click on its row, reads its body as the view shows it and ends the
// client with the menu's 退出. Each step is a line on the standard output
// ("body: <markup>" among them), or "failed: <why>", and the program then
// ends with status 3.

#include "platform/bodies/BodyView.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// How long the whole drive may take, and how long the user leaves the desk
// alone once the engine's library is in.
constexpr qint64 driveLimitMs = 150'000;
constexpr qint64 idleAfterEngineMs = 4'000;

void say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QWidget* shownWidget(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

bool engineLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

class ClientDriver : public QObject {
public:
    ClientDriver() : document_(qEnvironmentVariable("QUENLOR_DRIVE_DOCUMENT"))
    {
        clock_.start();
        connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(100);
    }

private:
    enum class Stage { Login, Desk, Engine, Idle, Open, Body, Done };

    void fail(const QString& why)
    {
        stage_ = Stage::Done;
        say(u"failed: "_s + why);
        QCoreApplication::exit(3);
    }

    void step()
    {
        // A handler the driver started may wait for the engine with the
        // event loop running; the driver waits with it.
        if (busy_ || stage_ == Stage::Done)
            return;
        busy_ = true;
        if (clock_.elapsed() > driveLimitMs)
            fail(u"time ran out"_s);
        else
            advance();
        busy_ = false;
    }

    void advance()
    {
        switch (stage_) {
        case Stage::Login: {
            QWidget* login = shownWidget(u"frmLogin"_s);
            if (!login)
                return;
            auto* user = login->findChild<QLineEdit*>(u"TxtUser"_s);
            auto* password = login->findChild<QLineEdit*>(u"txtPassword"_s);
            auto* ok = login->findChild<QPushButton*>(u"cmdOK"_s);
            if (!user || !password || !ok)
                return fail(u"the login window lacks its boxes"_s);
            say(u"login shown"_s);
            QTest::mouseClick(user, Qt::LeftButton);
            QTest::keyClicks(user, u"0001"_s);
            QTest::keyClick(user, Qt::Key_Return);   // on to the password
            QTest::keyClicks(password, u"123"_s);
            stage_ = Stage::Desk;
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
        case Stage::Desk:
            if (!shownWidget(u"frmXZQuenlor"_s))
                return;
            say(u"desk shown"_s);
            stage_ = Stage::Engine;
            return;
        case Stage::Engine:
            if (!engineLoaded())
                return;
            say(u"engine loaded"_s);
            idleSince_ = clock_.elapsed();
            stage_ = Stage::Idle;
            return;
        case Stage::Idle:
            if (clock_.elapsed() - idleSince_ < idleAfterEngineMs)
                return;
            say(u"idled on the desk"_s);
            stage_ = Stage::Open;
            return;
        case Stage::Open:
            return openDocument();
        case Stage::Body:
            return readBody();
        case Stage::Done:
            return;
        }
    }

    void openDocument()
    {
        for (auto* grid : shownWidget(u"frmXZQuenlor"_s)->findChildren<platform::FlexGrid*>()) {
            if (!grid->isVisible())
                continue;
            for (int r = grid->fixedRows(); r < grid->rows(); ++r)
                for (int c = 0; c < grid->cols(); ++c)
                    if (grid->textMatrix(r, c).contains(document_)) {
                        say(u"opening "_s + document_);
                        stage_ = Stage::Body;
                        testing::drive::clickCell(grid, r, c, true);
                        return;
                    }
        }
        fail(u"no row of the desk shows "_s + document_);
    }

    void readBody()
    {
        if (auto* note = qobject_cast<QLabel*>(shownWidget(u"bodyUnavailable"_s)))
            return fail(u"the body's place says: "_s + note->text());
        for (QWidget* w : QApplication::allWidgets()) {
            auto* view = dynamic_cast<platform::BodyView*>(w);
            if (!view || !w->isVisible() || view->currentFile().isEmpty())
                continue;
            say(u"body: "_s + view->bodyMarkup().simplified());
            stage_ = Stage::Done;
            return leave();
        }
    }

    // The main menu's 退出, as the user ends the client.
    void leave()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            for (QAction* item : window->findChildren<QAction*>())
                if (item->text() == u"退出"_s && item->isEnabled()) {
                    say(u"leaving"_s);
                    item->trigger();
                    return;
                }
        fail(u"no menu item 退出"_s);
    }

    const QString document_;
    Stage stage_ = Stage::Login;
    bool busy_ = false;
    qint64 idleSince_ = 0;
    QElapsedTimer clock_;
    QTimer tick_;
};

} // namespace

class ClientDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ClientDriver.json")
public:
    // The application deletes what a plugin of this kind made, as it ends.
    QObject* create(const QString&, const QString&) override { return new ClientDriver; }
};

#include "ClientDriver.moc"
