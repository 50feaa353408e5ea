#include "shell/frmAbout.h"

#include "platform/core/Messages.h"
#include "platform/core/Settings.h"
#include "platform/desktop/ShellService.h"
#include "platform/controls/UiHelpers.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace shell {

QString systemInfoProgram(Session& session)
{
#ifdef Q_OS_WIN
    Q_UNUSED(session);
    const QSettings msinfo(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s,
                           QSettings::NativeFormat);
    const QString path = msinfo.value(u"PATH"_s).toString();
    if (!path.isEmpty())
        return path;
    const QSettings location(u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location"_s,
                             QSettings::NativeFormat);
    const QString folder = location.value(u"MSINFO"_s).toString();
    if (folder.isEmpty())
        return {};
    const QString program = folder + u"\\MSINFO32.EXE"_s;
    return QFileInfo::exists(program) ? program : QString();
#else
    return session.settings().value(u"SystemInfo"_s, u"Program"_s);
#endif
}

frmAbout::frmAbout(Session& session, QWidget* parent) : ChildWindow(parent), s_(session)
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(u"关于Tresvale系统2011版"_s);

    auto* icon = new QLabel(this);
    icon->setPixmap(platform::standardIcon(this, QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Label7 = new QLabel(this);
    Label7->setObjectName(u"Label7"_s);
    QFont big = Label7->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label7->setFont(big);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(u"lblTitle"_s);
    lblVersion = new QLabel(u"版本"_s, this);
    lblVersion->setObjectName(u"lblVersion"_s);
    auto* licensed = new QLabel(u"本产品使用权属于："_s, this);
    Label4 = new QLabel(this);
    Label4->setObjectName(u"Label4"_s);
    Label5 = new QLabel(this);
    Label5->setObjectName(u"Label5"_s);
    cmdOK = new QPushButton(u"确定"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdSysInfo = new QPushButton(u"系统信息"_s, this);
    cmdSysInfo->setObjectName(u"cmdSysInfo"_s);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(Label7, 0, 1, 1, 2);
    grid->addWidget(lblTitle, 1, 1, 1, 2);
    grid->addWidget(lblVersion, 2, 1, 1, 2);
    grid->addWidget(licensed, 3, 1, 1, 2);
    grid->addWidget(Label4, 4, 1, 1, 2);
    grid->addWidget(Label5, 5, 1, 1, 2);
    grid->setRowMinimumHeight(6, 16);
    grid->addWidget(cmdOK, 7, 2);
    grid->addWidget(cmdSysInfo, 8, 2);
    grid->setColumnStretch(1, 1);

    const platform::ProgramVersion v = platform::programVersion();
    Label7->setText(u"Quenlor管理系统%1.%2.%3"_s.arg(v.major).arg(v.minor).arg(v.patch));
    lblTitle->setText(u"Tresvale系统2011版的一部分"_s);
    Label4->setText(s_.OrganisationName);
    Label5->setText(s_.OrganisationNameEnglish);

    connect(cmdOK, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
}

void frmAbout::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    CenterFormInMdi(this);
}

void frmAbout::StartSysInfo()
{
    const QString program = systemInfoProgram(s_);
    if (!program.isEmpty() && s_.shell().start(program))
        return;
    s_.messages().show(this, {u"此时系统信息不可用"_s, platform::Icon::None, platform::Buttons::Ok, {}});
}

} // namespace shell
