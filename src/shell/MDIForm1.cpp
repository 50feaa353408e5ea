#include "shell/MDIForm1.h"

#include "platform/Messages.h"
#include "shell/Session.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace shell {

MDIForm1::MDIForm1(Session& session, QWidget* parent) : QMainWindow(parent), s_(session)
{
    setObjectName(u"MDIForm1"_s);
    setWindowTitle(platform::programTitle());
    resize(900, 600);
    lblWho_ = new QLabel(this);
    lblWho_->setObjectName(u"lblWho"_s);
    lblWho_->setAlignment(Qt::AlignCenter);
    QFont f = lblWho_->font();
    f.setPointSize(f.pointSize() + 4);
    lblWho_->setFont(f);
    const CurrentUser& u = s_.user;
    if (u.CurrentUserCode == superUserCode())
        lblWho_->setText(u"当前用户：超级用户"_s);
    else
        lblWho_->setText(u"当前用户：%1（%2）\n岗位：%3 %4"_s.arg(u.CurrentUserName, u.CurrentUserCode,
                                                             u.CurrentDeptName, u.CurrentPostName));
    setCentralWidget(lblWho_);
}

} // namespace shell
