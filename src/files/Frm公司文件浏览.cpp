#include "files/Frm公司文件浏览.h"

#include "files/CompanyFileList.h"

#include "platform/AppError.h"
#include "platform/PdfView.h"
#include "shell/Session.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace files {

Frm公司文件浏览::Frm公司文件浏览(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session), service_(session)
{
    setObjectName(u"Frm公司文件浏览"_s);
    setWindowTitle(u"公司文件浏览"_s);
    resize(800, 600);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

bool Frm公司文件浏览::showFile(qint64 id)
{
    try {
        const StoredCompanyFile f = service_.readForViewing(id);
        if (!view_) {
            view_ = platform::createPdfView(this);
            view_->widget()->setObjectName(u"AcroPDF1"_s);
            layout_->addWidget(view_->widget());
        }
        if (!view_->showDocument(f.bytes))
            throw platform::AppError(platform::errnum::generic, u"该文件不是可以显示的PDF文件!"_s);
        shownId_ = id;
        setWindowTitle(f.name);
        return true;
    } catch (const platform::AppError& e) {
        reportError(s_, this, e);
        return false;
    }
}

void Frm公司文件浏览::open(shell::Session& session, QWidget* opener, qint64 id, bool modal)
{
    auto* viewer = dynamic_cast<Frm公司文件浏览*>(session.windows().instance(u"Frm公司文件浏览"_s, opener));
    if (!viewer || !viewer->showFile(id))
        return;
    if (modal) {
        platform::showAndWait(viewer);
        return;
    }
    platform::showInFront(opener, viewer);
}

} // namespace files
