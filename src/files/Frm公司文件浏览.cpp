#include "files/Frm公司文件浏览.h"

#include "files/CompanyFileList.h"

#include "platform/core/AppError.h"
#include "platform/controls/ElidedText.h"
#include "platform/bodies/PdfView.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace files {

namespace {

const QString emptyTitle = u"文件编号：      文件类别：       文件名称："_s;

} // namespace

Frm公司文件浏览::Frm公司文件浏览(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session), errors_(fileErrors(session, this)), service_(session)
{
    setObjectName(u"Frm公司文件浏览"_s);
    setWindowTitle(u"公司文件浏览"_s);
    Title = platform::named(new platform::ElidedLabel(emptyTitle, this), u"Title"_s);
    platform::placeTwips(Title, 90, 90, 14730, 330);
    // The view stands, empty, from the start, whether a file is shown yet
    // or not, first in the Tab order.
    try {
        makeView();
    } catch (const platform::AppError&) {
        // Made, or its failure told, when a file is to be shown.
    }
    Command1 = platform::namedButton(this, u"Command1"_s, u"退出"_s);
    platform::placeTwips(Command1, 13620, 8850, 1200, 330);
    connect(Command1, &QPushButton::clicked, this, [this] { close(); });
    resize(platform::twipsToPixels(this, 14910), platform::twipsToPixels(this, 9225));
}

void Frm公司文件浏览::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    placeControls();
}

// The view takes the room between the title line and the button; a window
// too small for it leaves the view's height as it was. The button stays
// under the view's place, shown or not, and within the window's width.
void Frm公司文件浏览::placeControls()
{
    const int left = platform::twipsToPixels(this, 90);
    const int top = platform::twipsToPixels(this, 450);
    const int height = this->height() - Title->height() - Command1->height() - platform::twipsToPixels(this, 350);
    const int width = this->width() - platform::twipsToPixels(this, 100);
    int bottom = top + std::max(height, 0);
    if (view_) {
        QWidget* view = view_->widget();
        view->setGeometry(left, top, std::max(width, 0), height >= 0 ? height : view->height());
        bottom = view->y() + view->height();
    }
    // 退出 keeps its design place, unless the window is narrower than its
    // design: then it keeps its design distance from the right edge.
    const int designLeft = platform::twipsToPixels(this, 13620);
    const int fromRight = platform::twipsToPixels(this, 14910 - 13620 - 1200);
    Command1->move(std::max(0, std::min(designLeft, this->width() - Command1->width() - fromRight)),
                   bottom + platform::twipsToPixels(this, 50));
    // The title line keeps its design width, or within a narrower window
    // the same margin on the right as on the left; a long file name then
    // shows cut, whole in the line's tip.
    const int titleLeft = platform::twipsToPixels(this, 90);
    Title->resize(std::max(0, std::min(platform::twipsToPixels(this, 14730), this->width() - 2 * titleLeft)),
                  Title->height());
}

bool Frm公司文件浏览::showFile(qint64 id)
{
    StoredCompanyFile f;
    if (!errors_.run([&] {
        service_.checkViewing(id);
        letGo();
        f = service_.readForViewing(id);
    }))
        return false;
    return display(std::move(f));
}

void Frm公司文件浏览::letGo()
{
    if (view_)
        view_->clear();
    Title->setWholeText(emptyTitle);
    shownId_ = 0;
}

// The document is what the window is opened for: its view takes the focus
// first, its arrows and page keys scrolling the document, and Tab goes on to
// 退出, so that no Space closes the window unread. A window not yet shown
// gives the view the focus as it shows, by the Tab order (the view first):
// the keys stay meanwhile where the user has them, in the window he opened
// it from, and stay there when the file is refused and the window never shows.
void Frm公司文件浏览::makeView()
{
    if (view_)
        return;
    view_ = platform::createPdfView(this);
    QWidget* view = view_->widget();
    view->setObjectName(u"AcroPDF1"_s);
    view->setFocusPolicy(Qt::StrongFocus);
    view->show();
    if (isVisible())
        view->setFocus(Qt::OtherFocusReason);
    if (Command1) {
        setTabOrder(view, Command1);
        placeControls();
    }
}

bool Frm公司文件浏览::display(StoredCompanyFile f)
{
    return errors_.run([&] {
        makeView();
        Title->setWholeText(u"文件编号: "_s + f.number + u"     "_s + u"文件类别: "_s + f.category + u"     "_s
                       + u"文件名称: "_s + f.name);
        // The view shares the bytes; this copy lets go of them at once.
        if (!view_->showDocument(std::exchange(f.bytes, {}))) {
            Title->setWholeText(emptyTitle);
            throw platform::AppError(platform::errnum::generic, u"该文件不是可以显示的PDF文件!"_s);
        }
        shownId_ = f.id;
    });
}

Frm公司文件浏览* Frm公司文件浏览::instance(shell::Session& session, QWidget* opener)
{
    return dynamic_cast<Frm公司文件浏览*>(session.windows().instance(u"Frm公司文件浏览"_s, opener));
}

void Frm公司文件浏览::open(shell::Session& session, QWidget* opener, qint64 id, bool modal)
{
    Frm公司文件浏览* viewer = instance(session, opener);
    if (viewer && viewer->showFile(id))
        viewer->present(opener, modal);
}

void Frm公司文件浏览::present(QWidget* opener, bool modal)
{
    if (modal) {
        // Over the middle of the main window and no larger than it, so that
        // 退出 stands in reach on a small screen; the view takes the room.
        platform::showAndWait(this);
        return;
    }
    platform::showInFront(opener, this);
    // Shown where no frame of the area hands it the keys: the view takes them.
    if (view_ && isVisible() && !isAncestorOf(QApplication::focusWidget()))
        view_->widget()->setFocus(Qt::OtherFocusReason);
}

} // namespace files
