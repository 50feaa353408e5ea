#pragma once

#include "platform/core/ErrorDisplay.h"
#include "shell/MainMenu.h"

#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace platform {
class ChildWindow;
}

namespace shell {

class Session;

// The main window: the banner, the background, the menu from which every
// other window opens as a child window, log-off and exit.
class MDIForm1 : public QMainWindow {
public:
    explicit MDIForm1(Session& session, QWidget* parent = nullptr);

    // Enables the menu items the current post may use and disables the rest.
    void 权限设置();

    // The first activation opens the office desk when its item is enabled;
    // later activations do nothing.
    void Form_Activate();
    void 注销_Click();
    void 退出_Click();
    void 联系我们_Click();
    // Shows the item's window (a single instance), as the menu does.
    platform::ChildWindow* openWindow(const QString& itemName);

    QAction* menuControl(const QString& name) const { return controls_.value(name); }
    QMdiArea* mdiArea() const { return mdi_; }
    // What ending the program does (the application's exit by default).
    std::function<void()> onEndProgram;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void buildMenu();
    void menuClicked(const MenuItemDef& item);
    void disableGovernedItems();
    // Closes every child window through its own closing code, every one
    // that asks asked first (closeEveryWindow); false when one of them
    // refused, which stops exit and log-off and leaves every window open.
    bool closeChildWindows();
    void drawBanner();
    void refreshBackground();
    void showWho();

    Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    bool FirstActivationDone = false;
    QMdiArea* mdi_ = nullptr;
    QLabel* Picture1 = nullptr;
    QLabel* who_ = nullptr;
    QHash<QString, QAction*> controls_;
    QList<QPair<MenuItemDef, QAction*>> ordered_;
};

} // namespace shell
