/*
 * Shows one sent document read-only: its heading fields, body, route, answers and attachments.
 * open gets the window from the session, sets 显示文件ID and runs Form_Load once, which fills the
 * controls through SentDocumentService. Double-clicking a list row then opens an attachment or
 * shows a reply, using the ids and texts stored in the items. Paths of files put on disk for
 * display are collected in written_, and cleanUp deletes them when the window closes or is
 * destroyed.
 */
#include "documents/records/frmXZ已发文件箱.h"

#include "documents/shared/DraftService.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/desktop/StoredFile.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

namespace {
// Both lists keep the row's UniqueID under the first role; the second holds the reply text and is
// set only in lstSuggest.
constexpr int sentViewIdRole = Qt::UserRole + 1;
constexpr int sentViewReplyRole = Qt::UserRole + 2;
// The least height of the body, in pixels: it leaves every control, down to
// 退 出, in view at the main window's default size, over the desk too.
constexpr int sentViewBodyLeastHeight = 150;
const QString sentViewPage = u"CL.Html"_s;
}

// Only builds the controls; no document is read until open calls Form_Load. service_ keeps
// references to the session's database and paths, so the session must outlive the window.
frmXZ已发文件箱::frmXZ已发文件箱(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(session.db(), session.paths())
{
    setObjectName(u"frmXZ已发文件箱"_s);
    setWindowTitle(u"已发文件箱"_s);
    buildWindow();
}

frmXZ已发文件箱::~frmXZ已发文件箱()
{
    // Covers a window destroyed without a close event. After a normal close written_ is already
    // empty and this does nothing.
    cleanUp();
}

frmXZ已发文件箱* frmXZ已发文件箱::open(shell::Session& session, QWidget* from, qint64 id)
{
    // The session hands out the window by name, and the cast relies on that name standing for this
    // class.
    auto* view = static_cast<frmXZ已发文件箱*>(session.windows().instance(u"frmXZ已发文件箱"_s, nullptr));
    if (!view)
        return nullptr;
    // A window that is already loaded keeps its document and is only brought to the front; id is
    // used on the first load alone. The id must be set before Form_Load, which reads it.
    if (!view->loaded_) {
        view->显示文件ID = id;
        view->Form_Load();
    }
    platform::showInFront(from, view, true);
    return view;
}

void frmXZ已发文件箱::buildWindow()
{
    // The page's frame fills the window, a line short at the top and bottom.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 1, 0, 1);
    auto* scroll = platform::named(new QScrollArea(this), u"Picture2"_s);
    // The panel follows the width and height of the scroll area, which lets the stretching body
    // row use spare height; scroll bars appear once the panel's minimum size no longer fits.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* panel = platform::named(new QWidget(scroll), u"Picture3"_s);
    scroll->setWidget(panel);
    auto* g = new QGridLayout(panel);
    const auto field = [&](const QString& name) { return platform::named(new QLineEdit(panel), name); };
    const auto caption = [&](const QString& text, const QString& name) {
        return platform::named(new QLabel(text, panel), name);
    };
    lblTitle = caption(u"文件名称"_s, u"lblTitle"_s);
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTitle->setFont(big);
    g->addWidget(lblTitle, 0, 0, 1, 6);
    txtFileNumber = field(u"txtFileNumber"_s);
    txtUgent = field(u"txtUgent"_s);
    lblFileState = caption(u"状态"_s, u"lblFileState"_s);
    g->addWidget(caption(u"文件编号"_s, u"Label6"_s), 1, 0);
    g->addWidget(txtFileNumber, 1, 1);
    g->addWidget(caption(u"紧急程度"_s, u"Label15"_s), 1, 2);
    g->addWidget(txtUgent, 1, 3);
    g->addWidget(lblFileState, 1, 5);
    txtTitle = field(u"txtTitle"_s);
    g->addWidget(caption(u"文件标题"_s, u"Label2"_s), 2, 0);
    g->addWidget(txtTitle, 2, 1, 1, 5);
    txtWriter = field(u"txtWriter"_s);
    txtWriteDate = field(u"txtWriteDate"_s);
    txtSendDate = field(u"txtSendDate"_s);
    g->addWidget(caption(u"拟 稿 人"_s, u"Label4"_s), 3, 0);
    g->addWidget(txtWriter, 3, 1);
    g->addWidget(caption(u"拟稿日期"_s, u"Label5"_s), 3, 2);
    g->addWidget(txtWriteDate, 3, 3);
    g->addWidget(caption(u"发送日期"_s, u"Label13"_s), 3, 4);
    g->addWidget(txtSendDate, 3, 5);
    txtDepartment = field(u"txtDepartment"_s);
    txtStation = field(u"txtStation"_s);
    txtEndDate = field(u"txtEndDate"_s);
    g->addWidget(caption(u"所属部门"_s, u"Label11"_s), 4, 0);
    g->addWidget(txtDepartment, 4, 1);
    g->addWidget(caption(u"所属岗位"_s, u"Label12"_s), 4, 2);
    g->addWidget(txtStation, 4, 3);
    g->addWidget(caption(u"到期日期"_s, u"Label8"_s), 4, 4);
    g->addWidget(txtEndDate, 4, 5);
    // Read-only rather than disabled, so the text can still be selected and copied.
    for (QLineEdit* e : {txtFileNumber, txtUgent, txtTitle, txtWriter, txtWriteDate, txtSendDate, txtDepartment,
                         txtStation, txtEndDate})
        e->setReadOnly(true);
    // Holds both forms of the body in one grid cell: txtContent from the start, and WebBrowser1,
    // which is added only when an HTML body is shown.
    bodyHolder_ = new QWidget(panel);
    auto* bodyLayout = new QVBoxLayout(bodyHolder_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    txtContent = platform::named(new platform::RichTextEdit(bodyHolder_), u"txtContent"_s);
    txtContent->setLocked(true);
    // The body takes the height the window has to spare.
    txtContent->setMinimumHeight(sentViewBodyLeastHeight);
    bodyLayout->addWidget(txtContent);
    g->addWidget(bodyHolder_, 5, 0, 1, 6);
    // Row 5 is the only row with a stretch factor, so extra height goes to the body first.
    g->setRowStretch(5, 1);

    auto* routeHead = new QHBoxLayout;
    routeHead->addWidget(caption(u"审批路径"_s, u"Label9"_s));
    lblType = caption(u"流转类型"_s, u"lblType"_s);
    routeHead->addWidget(lblType);
    routeHead->addStretch();
    g->addLayout(routeHead, 6, 0, 1, 3);
    auto* attachHead = new QHBoxLayout;
    attachHead->addWidget(caption(u"文件附件"_s, u"Label7"_s));
    attachHead->addWidget(caption(u"双击显示"_s, u"Label10"_s));
    attachHead->addStretch();
    g->addLayout(attachHead, 6, 3, 1, 3);
    txtPath = platform::named(new QTextEdit(panel), u"txtPath"_s);
    txtPath->setReadOnly(true);
    lstAccessory = platform::named(new QListWidget(panel), u"lstAccessory"_s);
    g->addWidget(txtPath, 7, 0, 1, 3);
    g->addWidget(lstAccessory, 7, 3, 1, 3);
    auto* answersHead = new QHBoxLayout;
    answersHead->addWidget(caption(u"审批列表"_s, u"Label16"_s));
    answersHead->addWidget(caption(u"双击显示"_s, u"Label17"_s));
    answersHead->addStretch();
    g->addLayout(answersHead, 8, 0, 1, 3);
    auto* opinionHead = new QHBoxLayout;
    opinionHead->addWidget(caption(u"审批意见"_s, u"Label3"_s));
    Label1 = caption(u"审批列表"_s, u"Label1"_s);
    opinionHead->addWidget(Label1);
    opinionHead->addStretch();
    g->addLayout(opinionHead, 8, 3, 1, 3);
    lstSuggest = platform::named(new QListWidget(panel), u"lstSuggest"_s);
    Text2 = platform::named(new QTextEdit(panel), u"Text2"_s);
    Text2->setReadOnly(true);
    g->addWidget(lstSuggest, 9, 0, 1, 3);
    g->addWidget(Text2, 9, 3, 1, 3);
    auto* exit = platform::named(new QPushButton(u"退 出"_s, panel), u"cmdExit"_s);
    g->addWidget(exit, 10, 0, 1, 6, Qt::AlignCenter);
    connect(exit, &QPushButton::clicked, this, [this] { close(); });
    platform::onRowOpened(lstAccessory, this, [this](int row) { lstAccessory_DblClick(row); });
    platform::onRowOpened(lstSuggest, this, [this](int row) { lstSuggest_DblClick(row); });
}

void frmXZ已发文件箱::Form_Load()
{
    // Set before the reading starts, so a load that fails is not repeated when open is called
    // again for the same window.
    loaded_ = true;
    // Both reads share one run: if the document or its route throws, the attachments are not read.
    errors_.run([&] {
        platform::WaitCursor wait;
        已发文件显示();
        已发附件列表(显示文件ID);
    });
}

void frmXZ已发文件箱::已发文件显示()
{
    // A document that is not found leaves the fields empty, yet its route is still read below and
    // laid out as parallel.
    const std::optional<SentDocument> d = service_.document(显示文件ID);
    bool parallel = true;
    if (d) {
        parallel = d->流转类型 == u"单级"_s;
        lblTitle->setText(d->heading);
        txtFileNumber->setText(d->编号);
        txtUgent->setText(d->紧急程度);
        txtTitle->setText(d->文件标题);
        txtWriter->setText(d->拟稿人姓名);
        txtWriteDate->setText(platform::rt::format(d->拟稿日期, platform::rt::forms::chineseDate));
        txtSendDate->setText(platform::rt::format(d->发送日期, platform::rt::forms::chineseDate));
        txtDepartment->setText(d->部门名称);
        txtStation->setText(d->岗位名称);
        // An invalid date means that no end date is stored, which is shown as "无".
        txtEndDate->setText(d->到期日期.isValid() ? platform::rt::format(d->到期日期, platform::rt::forms::chineseDate)
                                                  : u"无"_s);
        // The order matters: the page and its pictures are written first and navigate comes last,
        // so that the pictures are on disk when the page looks for them.
        if (d->isHtml()) {
            const QString page = DraftService(s_.db(), s_.paths()).writePage(sentViewPage, d->文件内容);
            // Noted at once, so the page is cleaned up even if a later step throws.
            written_ << page;
            // A picture that cannot be written is missing from the page; the
            // route, the answers and the attachments are read all the same.
            const platform::ErrorReport pictureErrors(
                s_.messages(), this,
                platform::ErrorLook(platform::ErrorForm::Description, u"下载文件出错!"_s, platform::Icon::Critical));
            // Only newly created pictures come back, so closing this window does not delete
            // pictures that were there before.
            written_ << service_.writePictures(显示文件ID, [&](const platform::AppError& e) { pictureErrors.show(e); });
            // The browser is created on first need and put into the same holder as txtContent,
            // which is hidden so that only one body shows.
            if (!WebBrowser1) {
                WebBrowser1 = s_.bodyViews().create(bodyHolder_);
                WebBrowser1->widget()->setObjectName(u"WebBrowser1"_s);
                WebBrowser1->widget()->setMinimumHeight(sentViewBodyLeastHeight);
                bodyHolder_->layout()->addWidget(WebBrowser1->widget());
            }
            txtContent->hide();
            WebBrowser1->widget()->show();
            WebBrowser1->navigate(page);
        } else {
            txtContent->setTextRTF(d->文件内容);
        }
    }
    const SentRouteText route = sentRouteText(service_.route(显示文件ID), parallel);
    // With no delivery rows the kind is empty, and both labels keep the captions given in
    // buildWindow.
    if (!route.kind.isEmpty()) {
        lblType->setText(route.kind);
        lblFileState->setText(route.state);
    }
    txtPath->setAlignment(route.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    txtPath->setPlainText(route.path);
    // setAlignment reaches only the current paragraph or the selection, so all the text is
    // selected before the alignment is set again. Without this, only the line with the cursor
    // would follow it.
    txtPath->selectAll();
    txtPath->setAlignment(route.centred ? Qt::AlignHCenter : Qt::AlignLeft);
    // Drops the selection and brings the start of the route into view.
    txtPath->moveCursor(QTextCursor::Start);
    lstSuggest->clear();
    for (const SentRouteText::Answer& a : route.answers) {
        // Passing the list as parent appends the item and gives the list its ownership, so clear
        // also deletes it.
        auto* item = new QListWidgetItem(a.entry, lstSuggest);
        item->setData(sentViewIdRole, a.UniqueID);
        item->setData(sentViewReplyRole, a.reply);
    }
}

void frmXZ已发文件箱::已发附件列表(qint64 id)
{
    lstAccessory->clear();
    int n = 0;
    for (const SentAttachment& a : service_.attachments(id)) {
        // The number is the position in this list, counted from 1, not the UniqueID: the first
        // attachment titled X reads "附件1.X". The title is filled in last, so a percent sign in it
        // is not taken for a placeholder.
        auto* item = new QListWidgetItem(u"附件%1.%2"_s.arg(++n).arg(a.附件标题), lstAccessory);
        item->setData(sentViewIdRole, a.UniqueID);
    }
}

void frmXZ已发文件箱::lstAccessory_DblClick(int row)
{
    // item returns null for a row outside the list, so such a row is ignored.
    const QListWidgetItem* item = lstAccessory->item(row);
    if (!item)
        return;
    errors_.run([&] {
        platform::WaitCursor wait;
        const auto file = service_.attachment(item->data(sentViewIdRole).toLongLong());
        // An attachment that is gone or has no content is passed over without a message.
        if (!file)
            return;
        QString path;
        // Only a file that was really opened is noted for deletion. With any other outcome the
        // path is not recorded, so cleanUp leaves whatever it names alone.
        if (platform::openStoredFile(this, file->name, file->content, s_.paths(), s_.shell(), s_.fileDialogs(),
                                     s_.messages(), &path)
            == platform::StoredFileOutcome::Opened)
            written_ << path;
    });
}

void frmXZ已发文件箱::lstSuggest_DblClick(int row)
{
    const QListWidgetItem* item = lstSuggest->item(row);
    if (!item)
        return;
    // Keeps what stands before the first bracket: "A-B  (C)" followed by a date becomes "A-B" and
    // its trailing spaces. The reply comes from the item itself, so no query is needed.
    Label1->setText(item->text().section(u'(', 0, 0));
    Text2->setPlainText(item->data(sentViewReplyRole).toString());
}

void frmXZ已发文件箱::cleanUp()
{
    // Only what this window wrote: the desk's viewer keeps its own files.
    // A file still open in its program stays behind.
    for (const QString& path : std::as_const(written_))
        QFile::remove(path);
    // Emptied even if a removal failed, so the second call from the destructor does not try those
    // files again.
    written_.clear();
}

void frmXZ已发文件箱::closeEvent(QCloseEvent* event)
{
    // The files are removed before the base class handles the event, while this window and its
    // list certainly still exist.
    cleanUp();
    ChildWindow::closeEvent(event);
}

} // namespace documents
