#include "shell/MDIForm1.h"

#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/GbkCodec.h"
#include "platform/core/Messages.h"
#include "platform/core/Settings.h"
#include "platform/desktop/ShellService.h"
#include "platform/controls/UiHelpers.h"
#include "rtfhtml/GbkCharTable.h"
#include "shell/Banner.h"
#include "shell/Connection.h"
#include "shell/MenuPermissionService.h"
#include "shell/Session.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

namespace {
const QString launcherTitle = u"Tresvale系统2011版"_s;
constexpr int bannerHeightTwips = 810;
constexpr double twipsPerPixel = 15.0;
}

MDIForm1::MDIForm1(Session& session, QWidget* parent) : QMainWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s))
{
    setObjectName(u"MDIForm1"_s);
    setWindowTitle(platform::programTitle());
    setWindowIcon(clientIcon());
    resize(1024, 700);
    onEndProgram = [] { QCoreApplication::quit(); };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Picture1 = new QLabel(central);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setFixedHeight(int(bannerHeightTwips / twipsPerPixel));
    Picture1->setMinimumWidth(1);
    Picture1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Picture1->installEventFilter(this);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(u"MDIClient"_s);
    // A child window larger than the area stays whole; the area scrolls to it.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->installEventFilter(this);
    layout->addWidget(Picture1);
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);
    who_ = new QLabel(this);
    who_->setObjectName(u"当前用户"_s);
    statusBar()->addWidget(who_);

    // Ctrl+F4 closes the active child window as its frame's close button
    // does: through the window's own closing code, which may refuse. It is
    // the main window's key wherever the focus is; a frame's own menu would
    // take it only with the focus inside that frame, and the two would
    // cancel each other out, so the frames leave it (Ctrl+W stays theirs).
    auto* closeChild = new QAction(this);
    closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(closeChild, &QAction::triggered, mdi_, &QMdiArea::closeActiveSubWindow);
    addAction(closeChild);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [closeChild](QMdiSubWindow* frame) {
        if (!frame || !frame->systemMenu())
            return;
        for (QAction* item : frame->systemMenu()->actions()) {
            QList<QKeySequence> keys = item->shortcuts();
            if (keys.removeAll(closeChild->shortcut()) > 0)
                item->setShortcuts(keys);
        }
    });

    // Ctrl+F6 makes the next child window the active one, Ctrl+Shift+F6 the
    // one before, as on the desktop's multiple-document windows; Ctrl+Tab
    // and Ctrl+Shift+Tab are the area's own.
    auto* nextChild = new QAction(this);
    nextChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
    connect(nextChild, &QAction::triggered, mdi_, &QMdiArea::activateNextSubWindow);
    addAction(nextChild);
    auto* childBefore = new QAction(this);
    childBefore->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
    connect(childBefore, &QAction::triggered, mdi_, &QMdiArea::activatePreviousSubWindow);
    addAction(childBefore);

    // F10 takes the keys to the menu bar, its first heading chosen and no
    // menu open, as Alt pressed and released alone does; F10 again (or Esc)
    // gives them back. The bar is handed Alt's own press and release (a
    // modifier's key event holds the modifier as it stood before), so the
    // two keys cannot differ.
    auto* toTheBar = new QAction(this);
    toTheBar->setShortcut(QKeySequence(Qt::Key_F10));
    connect(toTheBar, &QAction::triggered, this, [this] {
        QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        altDown.ignore();
        QCoreApplication::sendEvent(this, &altDown);
        QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(this, &altUp);
    });
    addAction(toTheBar);

    buildMenu();
    Form_Load();
}

void MDIForm1::buildMenu()
{
    QHash<QString, QMenu*> headings;
    for (const MenuItemDef& item : mainMenu()) {
        QAction* action = nullptr;
        if (item.isHeading()) {
            QMenu* menu = menuBar()->addMenu(item.caption);
            menu->setObjectName(item.name);
            headings.insert(item.name, menu);
            action = menu->menuAction();
        } else {
            QMenu* menu = headings.value(item.parent);
            action = item.isSeparator() ? menu->addSeparator() : menu->addAction(item.caption);
            connect(action, &QAction::triggered, this, [this, item] { menuClicked(item); });
        }
        action->setObjectName(item.name);
        action->setVisible(!item.hidden);
        controls_.insert(item.name, action);
        ordered_.append({item, action});
    }
}

void MDIForm1::Form_Load()
{
    FirstActivationDone = false;
    // Each step stands alone: one that fails leaves the next to run.
    const QDate serverDate = GetServerDate(s_);
    if (serverDate != zeroDate().date())
        s_.clock().setServerDate(serverDate);
    if (s_.user.CurrentUserCode != superUserCode())
        权限设置();
    rtfhtml::BuildGbkTable();
    LoadHandCursor(s_);
    showWho();
}

void MDIForm1::showWho()
{
    const CurrentUser& u = s_.user;
    if (u.CurrentUserCode.isEmpty())
        who_->clear();
    else if (u.CurrentUserCode == superUserCode())
        who_->setText(u"当前用户：超级用户"_s);
    else
        who_->setText(u"当前用户：%1（%2）  岗位：%3 %4"_s.arg(u.CurrentUserName, u.CurrentUserCode,
                                                          u.CurrentDeptName, u.CurrentPostName));
}

void MDIForm1::disableGovernedItems()
{
    for (const auto& [item, action] : ordered_)
        if (!alwaysAvailable(item))
            action->setEnabled(false);
}

void MDIForm1::权限设置()
{
    disableGovernedItems();
    errors_.run([&] {
        const QList<MenuGrant> grants = MenuPermissionService(s_.db()).grants(s_.user.CurrentPostCode);
        // A later row for the same item overrides an earlier one.
        for (const MenuGrant& g : grants)
            if (QAction* action = controls_.value(g.formName))
                action->setEnabled(g.popedom);
    });
}

platform::ChildWindow* MDIForm1::openWindow(const QString& itemName)
{
    const auto it = std::find_if(mainMenu().cbegin(), mainMenu().cend(),
                                 [&](const MenuItemDef& d) { return d.name == itemName; });
    if (it == mainMenu().cend() || it->opens.isEmpty())
        return nullptr;
    std::optional<platform::WaitCursor> hourglass;
    if (it->hourglass)
        hourglass.emplace();
    platform::ChildWindow* w = s_.windows().instance(it->opens, mdi_);
    if (!w)
        return nullptr;   // that window is not part of the client yet
    QMdiSubWindow* sub = platform::showInArea(mdi_, w);
    if (it->bringToFront)
        mdi_->setActiveSubWindow(sub);
    return w;
}

void MDIForm1::menuClicked(const MenuItemDef& item)
{
    if (item.name == u"退出"_s)
        return 退出_Click();
    if (item.name == u"注销"_s)
        return 注销_Click();
    if (item.name == u"联系我们"_s)
        return 联系我们_Click();
    openWindow(item.name);
}

void MDIForm1::Form_Activate()
{
    if (FirstActivationDone)
        return;
    // The bare box of the program's title, its words led by the handler's name.
    errors_
        .as(platform::ErrorLook(platform::ErrorForm::Short, platform::programTitle(), platform::Icon::None)
                .precededBy(u"Activate "_s))
        .run([&] {
            if (QAction* desk = controls_.value(u"办公"_s); desk && desk->isEnabled())
                openWindow(u"办公"_s);
        });
    FirstActivationDone = true;
}

bool MDIForm1::closeChildWindows()
{
    return platform::closeEveryWindow(mdi_);
}

void MDIForm1::注销_Click()
{
    if (!closeChildWindows())
        return;   // a child window refused to close: nobody is logged off
    if (!s_.LaunchCommandLine.isEmpty()) {
        // Back to the launcher: it reads the line "注销" from Command.Dll.
        QFile file(s_.paths().programFile(u"Command.Dll"_s));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(platform::toGbk(u"注销\r\n"_s)) < 0) {
            s_.messages().show(this, {file.errorString(), platform::Icon::Information, platform::Buttons::Ok,
                                      platform::programFileTitle()});
        }
        file.close();
        s_.shell().activateWindow(launcherTitle);
        // Nobody is logged in at this desk any more.
        s_.user = {};
        disableGovernedItems();
        showWho();
        return;
    }
    // Nobody is named at this desk while the next user signs in.
    who_->clear();
    frmLogin login(s_, s_.LaunchCommandLine, this);
    login.setTag(u"切换"_s);
    login.onEndProgram = [this] { onEndProgram(); };
    if (login.Form_Load())
        platform::showAndWait(&login);
    if (login.programEnded())
        return;
    权限设置();
    showWho();
}

void MDIForm1::退出_Click()
{
    if (closeChildWindows())
        onEndProgram();
}

void MDIForm1::联系我们_Click()
{
    const QString url = s_.settings().value(u"CompanyName"_s, u"ContactUrl"_s);
    if (url.isEmpty())
        s_.messages().show(this, {u"没有设置联系我们的网页。"_s, platform::Icon::Information,
                                  platform::Buttons::Ok, {}});
    else if (!s_.shell().open(url))   // set, but no program on the desktop opened it
        s_.messages().show(this, {u"没有能够打开联系我们的网页：\n"_s + url, platform::Icon::Exclamation,
                                  platform::Buttons::Ok, {}});
}

void MDIForm1::closeEvent(QCloseEvent* e)
{
    if (!closeChildWindows()) {
        e->ignore();   // a child window refused to close
        return;
    }
    e->accept();
    onEndProgram();
}

bool MDIForm1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && !FirstActivationDone)
        QMetaObject::invokeMethod(this, [this] { Form_Activate(); }, Qt::QueuedConnection);
    return QMainWindow::event(e);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Resize) {
        if (watched == Picture1)
            drawBanner();
        else if (watched == mdi_)
            refreshBackground();
    }
    return QMainWindow::eventFilter(watched, e);
}

void MDIForm1::drawBanner()
{
    static const QImage builtIn = builtInBanner();
    QImage logo;
    const QString logoFile = s_.paths().programFile(u"企业logo.jpg"_s);
    if (QFile::exists(logoFile)) {
        QImageReader reader(logoFile);
        logo = reader.read();
        if (logo.isNull()) {
            s_.messages().show(this, {u"Picture1_Resize 481\r\n错误描述：图片无效"_s, platform::Icon::Information,
                                      platform::Buttons::Ok, u"提示"_s});
            return;
        }
    }
    Picture1->setPixmap(QPixmap::fromImage(composeBanner(Picture1->size(), builtIn, logo, twipsPerPixel)));
}

void MDIForm1::refreshBackground()
{
    // The background picture, stretched over the area the child windows use;
    // without one the area stays plain.
    const QImage picture(s_.paths().programFile(u"MDI.BMP"_s));
    if (picture.isNull()) {
        mdi_->setBackground(palette().brush(QPalette::Dark));
        return;
    }
    mdi_->setBackground(QPixmap::fromImage(picture.scaled(mdi_->viewport()->size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation)));
}

} // namespace shell
