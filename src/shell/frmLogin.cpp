#include "shell/frmLogin.h"

#include "platform/core/AppError.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/IdleSteps.h"
#include "platform/core/Messages.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Settings.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Banner.h"
#include "shell/Connection.h"
#include "shell/MDIForm1.h"
#include "shell/Session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

using namespace Qt::StringLiterals;
using platform::Icon;

namespace shell {

frmLogin::frmLogin(Session& session, const QString& commandLine, QWidget* parent)
    : QDialog(parent), s_(session),
      errors_(session.messages(), this),
      commandLine_(commandLine)
{
    setObjectName(u"frmLogin"_s);
    setWindowTitle(u"Tresvale系统"_s);
    setWindowIcon(clientIcon());
    setFixedSize(420, 300);

    auto* heading = new QLabel(u"物业管理办公系统"_s, this);
    heading->setGeometry(30, 18, 360, 36);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    heading->setFont(big);
    heading->setStyleSheet(u"color: white;"_s);

    auto* userCaption = new QLabel(u"工号"_s, this);
    userCaption->setGeometry(40, 78, 50, 24);
    TxtUser = new QLineEdit(this);
    TxtUser->setObjectName(u"TxtUser"_s);
    TxtUser->setGeometry(95, 78, 160, 24);

    auto* passwordCaption = new QLabel(u"密码"_s, this);
    passwordCaption->setGeometry(40, 112, 50, 24);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(u"txtPassword"_s);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(u"lineedit-password-character: 42;"_s);
    txtPassword->setGeometry(95, 112, 160, 24);

    // Picture buttons without captions; the picture says what they do.
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setIcon(platform::standardIcon(this, QStyle::SP_DialogOkButton));
    cmdOK->setToolTip(u"登录"_s);
    cmdOK->setAccessibleName(u"登录"_s);
    cmdOK->setGeometry(275, 78, 48, 58);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setIcon(platform::standardIcon(this, QStyle::SP_DialogCancelButton));
    cmdCancel->setToolTip(u"退出"_s);
    cmdCancel->setAccessibleName(u"退出"_s);
    cmdCancel->setGeometry(333, 78, 48, 58);

    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    Label1->setStyleSheet(u"color: blue;"_s);
    Label1->setGeometry(40, 266, 200, 20);

    Label2 = new QLabel(u"请您选择要登录的岗位"_s, this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setStyleSheet(u"color: #ff8000;"_s);
    Label2->setGeometry(40, 146, 300, 20);
    Label2->hide();
    List1 = new QListWidget(this);
    List1->setObjectName(u"List1"_s);
    List1->setGeometry(40, 168, 341, 92);
    List1->hide();
    // What an older database file's upgrade is doing while the login waits for it.
    lblUpgrade = new QLabel(this);
    lblUpgrade->setObjectName(u"lblUpgrade"_s);
    lblUpgrade->setStyleSheet(u"color: #c00000;"_s);
    lblUpgrade->setGeometry(40, 240, 360, 20);
    lblUpgrade->hide();

    setTabOrder(TxtUser, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    // Enter anywhere in the login presses 确定, the button on the keys its own.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(true);

    TxtUser->installEventFilter(this);
    txtPassword->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    platform::onRowOpened(List1, this, [this](int row) { List1_DblClick(row); });

    onEndProgram = [] { QCoreApplication::exit(0); };
}

void frmLogin::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    g.setColorAt(0.25, QColor(0x6f, 0xa8, 0xdc));
    g.setColorAt(0.26, QColor(0xee, 0xf3, 0xfa));
    g.setColorAt(1, QColor(0xd6, 0xe4, 0xf3));
    p.fillRect(rect(), g);
}

void frmLogin::info(const QString& text)
{
    s_.messages().show(this, {text, Icon::Information, platform::Buttons::Ok, {}});
}

void frmLogin::endProgram()
{
    programEnded_ = true;
    close();
    if (onEndProgram)
        onEndProgram();
}

bool frmLogin::ConnectDatabase()
{
    const platform::SettingsStore& settings = s_.settings();
    s_.OrganisationName = settings.value(u"CompanyName"_s, u"Name"_s);
    s_.OrganisationNameEnglish = settings.value(u"CompanyName"_s, u"Name_ENG"_s);
    const DbConfig config = readDbConfig(settings);
    if (!OpenConnection(s_, config.user, config.password, config.database, config.server,
                        [this](const QString& what, const std::function<void()>& work) { upgradeWhileTold(what, work); })) {
        s_.messages().show(this, {u"数据库连接失败!"_s, Icon::Information, platform::Buttons::Ok, u"连接提示"_s});
        return false;
    }
    return true;
}

void frmLogin::upgradeWhileTold(const QString& what, const std::function<void()>& work)
{
    const bool shown = isVisible();
    lblUpgrade->setText(u"正在升级数据库文件（%1），请稍候……"_s.arg(what));
    lblUpgrade->raise();
    lblUpgrade->show();
    if (!shown)
        show();
    const auto restore = qScopeGuard([this, shown] {
        lblUpgrade->hide();
        if (!shown)
            hide();
    });
    platform::WaitCursor hourglass;
    platform::runWhileWindowsPaint(work);
}

bool frmLogin::takeLauncherUser()
{
    const auto launched = LoginService::parseLaunchLine(s_.LaunchCommandLine);
    if (!launched) {
        info(texts::launchLineIncomplete(s_.LaunchCommandLine.split(u',').size()));
        return false;
    }
    s_.user = *launched;
    if (!ConnectDatabase())
        return false;   // its messages said why; the launcher's fields stay set
    // Every field the database holds comes from it; a line that says
    // otherwise starts nothing.
    // A refusal shows its description with the information icon; any other failure in the window's look.
    const platform::ErrorReport report = errors_.withLook<platform::RuleError>(
        {platform::ErrorForm::Description, platform::programTitle(), platform::Icon::Information});
    if (report.run([&] {
            s_.user = LoginService(s_.db(), s_.machineSettings()).launcherUser(*launched);
            handOver();
        }))
        return true;
    s_.user = {};
    return false;
}

bool frmLogin::Form_Load()
{
    // Kept even when the line is refused: the client was started by the
    // launcher, and log-off hands back to it.
    s_.LaunchCommandLine = commandLine_;
    if (!s_.LaunchCommandLine.isEmpty() && takeLauncherUser())
        return false;
    const platform::ProgramVersion v = platform::programVersion();
    Label1->setText(u"V%1.%2版"_s.arg(v.major).arg(v.minor));
    return true;
}

void frmLogin::cmdOK_Click()
{
    const QString name = TxtUser->text();
    const QString password = txtPassword->text();
    if (name.isEmpty()) {
        info(u"用户名不能为空!"_s);
        return;
    }
    if (password.isEmpty()) {
        info(u"密码不能为空!"_s);
        return;
    }
    s_.user = {};
    if (!ConnectDatabase()) {
        endProgram();
        return;
    }
    errors_.run([&] {
        LoginService login(s_.db(), s_.machineSettings());
        if (login.isSuperUser(name, password)) {
            s_.user.CurrentUserCode = superUserCode();
            handOver();
            return;
        }
        if (!login.checkPassword(name, password)) {
            info(u"用户名或密码不正确,请重新输入!"_s);
            return;
        }
        PostChoices = login.posts(name);
        if (PostChoices.isEmpty()) {
            s_.messages().show(this, {u"对不起，您没有岗位，请选择系统管理员"_s, Icon::None,
                                      platform::Buttons::Ok, {}});
            return;
        }
        List1->clear();
        for (const PostChoice& c : PostChoices)
            List1->addItem(c.listText());
        if (PostChoices.size() == 1) {
            List1->setCurrentRow(0);
            choosePost(0);
            return;
        }
        Label2->show();
        List1->show();
    });
}

void frmLogin::cmdCancel_Click()
{
    endProgram();
}

void frmLogin::List1_DblClick(int index)
{
    if (index < 0 || index >= PostChoices.size())
        return;   // nothing highlighted
    choosePost(index);
}

void frmLogin::choosePost(int index)
{
    s_.user = PostChoices.at(index).fields.trimmed();
    handOver();
}

void frmLogin::handOver()
{
    if (LoginSwitchTag_.isEmpty()) {
        auto* main = new MDIForm1(s_);
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->show();
        main->raise();
        main->activateWindow();
        mainWindow_ = main;
        // The desk is coming up: start the document engine while the user
        // looks at it, so that the first document opens as fast as the next.
        platform::IdleSteps::whenIdle(main, [&views = s_.bodyViews()] { return views.warmUpStep(); });
    }
    accept();
}

bool frmLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtUser || watched == txtPassword) {
        if (event->type() == QEvent::FocusIn) {
            auto* edit = static_cast<QLineEdit*>(watched);
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
            if (watched == TxtUser) {
                Label2->hide();
                List1->hide();
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                platform::focusNext(static_cast<QWidget*>(watched));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shell
