#pragma once

#include "platform/core/ErrorDisplay.h"
#include "shell/LoginService.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {

class Session;

// The first window: takes the user from the launcher's command line, or
// from the staff number, password and post typed and chosen here, fills the
// current-user record and hands over to the main window.
class frmLogin : public QDialog {
public:
    frmLogin(Session& session, const QString& commandLine, QWidget* parent = nullptr);

    // Empty at start-up; any other text (the main window uses "切换") makes a
    // successful login close this window instead of showing the main window.
    void setTag(const QString& tag) { LoginSwitchTag_ = tag; }
    const QString& tag() const { return LoginSwitchTag_; }

    // Start-up: takes the launcher's user, or prepares the dialog. True when
    // the dialog is needed: the caller then shows it (at start-up) or runs it
    // modally (for a change of user).
    bool Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void List1_DblClick(int index);   // a post opened by double click or Enter

    // What ending the program does (the application's exit by default).
    std::function<void()> onEndProgram;
    bool programEnded() const { return programEnded_; }
    // The main window this login showed, if any.
    QWidget* mainWindow() const { return mainWindow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool ConnectDatabase();
    // An older database file's upgrade while the window says so (lblUpgrade)
    // under the hourglass; the window is shown for it if it is not yet.
    void upgradeWhileTold(const QString& what, const std::function<void()>& work);
    // The launcher's path: true when its user was taken and the main window
    // shown; otherwise a message has said why and the dialog follows.
    bool takeLauncherUser();
    void choosePost(int index);
    void handOver();
    void endProgram();
    void info(const QString& text);

    Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    QString commandLine_;
    QString LoginSwitchTag_;
    QList<PostChoice> PostChoices;
    bool programEnded_ = false;
    QPointer<QWidget> mainWindow_;

    QLineEdit* TxtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblUpgrade = nullptr;
};

} // namespace shell
