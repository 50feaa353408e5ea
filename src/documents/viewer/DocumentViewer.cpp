/*
 * Builds one viewer panel and fills it with a document. The constructor lays out the widgets once
 * for its ViewerKind, taking names and caption indexes from viewerNames(); opening a document then
 * goes through showDocument(), which reads the record into document_ and refills the body,
 * attachments and opinions from it. document_ has to be set before those steps, since the choice
 * between the HTML page and the rich text box depends on it. Captions are found again by index in
 * labels_, and what reaches beyond the panel goes to the host through callbacks that may be empty.
 */
#include "documents/viewer/DocumentViewer.h"
#include "documents/viewer/ActionBarModel.h"
#include "documents/viewer/ActionBarLook.h"

#include "documents/viewer/DeskRouteGrids.h"
#include "documents/viewer/OpinionCellBox.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/Conversions.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/controls/UiHelpers.h"
#include "common/BlobTransfer.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QHBoxLayout>
#include <QHeaderView>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

const QColor viewerLinkColour(0, 0, 255);

// A caption that cannot act now is drawn on grey.
void greyWhenDisabled(QLabel* label)
{
    // Only the Disabled colour group changes, so a plain setEnabled() switches the look and no
    // caller has to restyle the label.
    QPalette p = label->palette();
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(0xb8, 0xc4, 0xd0));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xee, 0xf1, 0xf4));
    label->setPalette(p);
}

// The page a body view shows: the body in UTF-8 behind a byte order mark,
// which the view reads first.
void writeViewerPage(const QString& path, const QString& body)
{
    // An empty body still gives a page of five bytes: three for the mark and two for the line
    // break.
    common::BytesToFile(QByteArray("\xEF\xBB\xBF") + (body + u"\r\n"_s).toUtf8(), path);
}

} // namespace

// The reference points to a function static, so callers may keep it. The four numbers follow the
// member order of ViewerNames: for Main, 74 is the count label, 52 the attachments tab, 70 the
// related tab and 4 the kind caption. All are plain ints, so a swapped pair would still compile
// and act on the wrong labels.
const ViewerNames& viewerNames(ViewerKind kind)
{
    static const ViewerNames main{u"Picture1"_s, u"Text3"_s, u"MSFlexGrid7"_s, u"MSFlexGrid2"_s, 74, 52, 70, 4};
    static const ViewerNames folder{u"Picture11"_s, u"Text2"_s, u"MSFlexGrid11"_s, u"MSFlexGrid12"_s, 120, 141, 135, 144};
    static const ViewerNames related{u"Picture25"_s, u"Text5"_s, u"MSFlexGrid17"_s, u"MSFlexGrid18"_s, 138, 168, 155, 169};
    switch (kind) {
    case ViewerKind::Main: return main;
    case ViewerKind::Folder: return folder;
    case ViewerKind::Related: break;
    }
    return related;
}

// ---------------------------------------------------------------- action bar

ViewerActionBar::ViewerActionBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"ViewerActionBar"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    // The stretch and the notice must stay the last two items of the row, because addAction()
    // places captions by counting back from the end.
    row->addStretch();
    notice_ = new QLabel(u"灰色的操作尚未开放"_s, this);
    notice_->setObjectName(u"actionsNotAvailable"_s);
    notice_->setStyleSheet(u"color: #7d8b99;"_s);
    notice_->hide();
    row->addWidget(notice_);
}

// The index is the key of both the label and its handler, so it must be unique within one bar. A
// new caption starts without a handler and stays grey until setAction() gives it one.
QLabel* ViewerActionBar::addAction(int index, const QString& caption, const QString& objectName)
{
    // The handler is looked up at each click, so setAction() can change it without touching the
    // label. value() returns a copy, which lets a handler replace or remove itself while it runs.
    auto* label = new platform::ActionLabel(caption, [this, index] {
        if (const auto handler = handlers_.value(index))
            handler();
    }, this);
    label->setObjectName(objectName.isEmpty() ? u"Label1(%1)"_s.arg(index) : objectName);
    if (objectName.isEmpty())
        applyBarLook(*label, index);
    label->setContentsMargins(6, 2, 6, 2);
    greyWhenDisabled(label);
    // Before the first caption the row holds two items, so it goes in at 0; the second finds three
    // items and goes in at 1. Captions thus keep the order of their calls, ahead of the stretch
    // and the notice.
    static_cast<QHBoxLayout*>(layout())->insertWidget(layout()->count() - 2, label);
    labels_.insert(index, label);
    // This must follow the insert into labels_, since setAction() returns at once for an index it
    // does not find there.
    setAction(index, {});
    return label;
}

void ViewerActionBar::setAction(int index, std::function<void()> handler)
{
    QLabel* label = labels_.value(index);
    if (!label)
        return;
    // Read before the move below, after which the content of handler can no longer be relied on.
    const bool available = bool(handler);
    handlers_.insert(index, std::move(handler));
    label->setEnabled(available);
    label->setToolTip(available ? QString() : actionNotAvailableYet);
    // The notice shows while at least one caption lacks a handler, and hidden captions count too.
    // With 1002 and 1004 on the bar, a handler for 1002 alone leaves it showing; one for 1004 as
    // well hides it.
    bool someUnavailable = false;
    for (auto it = labels_.cbegin(); it != labels_.cend(); ++it)
        someUnavailable = someUnavailable || !handlers_.value(it.key());
    notice_->setVisible(someUnavailable);
}

bool ViewerActionBar::isAvailable(int index) const
{
    return bool(handlers_.value(index));
}

// ---------------------------------------------------------------- panel

DocumentViewer::DocumentViewer(ViewerKind kind, shell::Session& session, QWidget* parent)
    : QFrame(parent), kind_(kind), s_(session), service_(session.db(), session.user)
{
    setObjectName(viewerNames(kind).panel);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    build();
    // A child hidden explicitly stays hidden when its parent is shown, and display() does not show
    // the panel either, so that is left to the host.
    hide();
}

// Makes a clickable caption whose action may throw an AppError: it is caught here because Qt does
// not support exceptions passing out through its event handling. A negative index means the
// caption gets no bar look, no object name and no entry in labels_, so Label1() cannot find it and
// the returned pointer is the only way to it.
QLabel* DocumentViewer::caption(int index, const QString& text, std::function<void()> action)
{
    auto* label = new platform::ActionLabel(text, [this, action = std::move(action)] {
        try {
            action();
        } catch (const platform::AppError& e) {
            // The window that holds the viewer shows it, when it gave a report.
            if (report)
                report(e);
        }
    }, this);
    label->setContentsMargins(6, 2, 6, 2);
    greyWhenDisabled(label);
    if (index >= 0) {
        applyBarLook(*label, index);
        label->setObjectName(u"Label1(%1)"_s.arg(index));
        labels_.insert(index, label);
    }
    return label;
}

// Runs once, from the constructor. The caption actions use members such as bodyStack_ and
// attachmentArea_ that are created further down; this works because they read them on a click, not
// while the row is built.
void DocumentViewer::build()
{
    const ViewerNames& names = viewerNames(kind_);
    const bool main = kind_ == ViewerKind::Main;
    auto* panelColumn = new QVBoxLayout(this);
    panelColumn->setContentsMargins(6, 6, 6, 6);

    auto* kindCaption = new QLabel(this);
    // The related-document viewer's caption has no name of its own on the desk.
    kindCaption->setObjectName(kind_ == ViewerKind::Related ? u"relatedKindCaption"_s
                                                            : u"Label1(%1)"_s.arg(names.kindCaption));
    QFont bold = kindCaption->font();
    bold.setBold(true);
    kindCaption->setFont(bold);
    // Entered under its index for every kind, so Label1(169) finds the related viewer's caption
    // although its object name is different.
    labels_.insert(names.kindCaption, kindCaption);
    panelColumn->addWidget(kindCaption);

    static const QString headings[7] = {u"标题"_s, u"编号"_s, u"发送时间"_s, u"拟稿部门"_s,
                                        u"拟稿人"_s, u"紧急程度"_s, u"流转类型"_s};
    auto* head = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(u"%1(%2)"_s.arg(names.header).arg(i));
        box->setReadOnly(true);
        header_[i] = box;
        // The title takes the whole first row, its box spanning five columns. The other six stand
        // three to a row, each as a heading and a box: i = 1 gives row 1, column 0; i = 4 gives
        // row 2, column 0; i = 6 gives row 2, column 4.
        const int r = i == 0 ? 0 : 1 + (i - 1) / 3;
        const int c = i == 0 ? 0 : ((i - 1) % 3) * 2;
        head->addWidget(new QLabel(headings[i], this), r, c);
        head->addWidget(box, r, c + 1, 1, i == 0 ? 5 : 1);
    }
    panelColumn->addLayout(head);
    if (main) {
        auto* line = new QLabel(this);
        line->setObjectName(u"Label1(73)"_s);
        labels_.insert(73, line);
        auto* asked = new QLabel(this);
        asked->setObjectName(u"Label1(66)"_s);
        labels_.insert(66, asked);
        auto* row = new QHBoxLayout;
        row->addWidget(asked);
        row->addWidget(line, 1);
        panelColumn->addLayout(row);
    }

    auto* tabs = new QHBoxLayout;
    // bodyPage() is asked at the click, so the caption leads to the page that fits the format of
    // the document shown then.
    tabs->addWidget(caption(main ? 14 : -1, u"正文"_s, [this] {
        closeAnswerPanels();
        附件区处理(false);
        bodyStack_->setCurrentWidget(bodyPage());
    }));
    tabs->addWidget(caption(names.attachmentsTab, u"附件"_s, [this] { 附件区处理(true); }));
    if (main)
        tabs->addWidget(caption(53, u"回复"_s, [this] { showAnswerPanel(); }));
    // Created ahead of its place because the position differs: right after the attachments on the
    // folder and related viewers, after the route caption on the main one.
    QLabel* opinions = caption(main ? 77 : -1, u"审阅情况"_s, [this] { showOpinions(); });
    if (!main)
        tabs->addWidget(opinions);
    // The target is read at the click from the label's Tag property, which showDocument() sets
    // anew for each document. The caption stays hidden until a document with a related one is
    // shown.
    QLabel* related = caption(names.relatedTab, u"关联文件"_s, [this] {
        if (onRelated)
            onRelated(Label1(viewerNames(kind_).relatedTab)->property("Tag").toLongLong());
    });
    related->hide();
    tabs->addWidget(related);
    if (main) {
        tabs->addWidget(caption(76, u"流转环节"_s, [this] { showRoute(); }));
        tabs->addWidget(opinions);
    }
    tabs->addWidget(caption(main ? 51 : (kind_ == ViewerKind::Folder ? 153 : -1), u"打印"_s, [this] {
        if (onPrintBody)
            onPrintBody();
    }));
    if (!main)
        tabs->addWidget(caption(kind_ == ViewerKind::Folder ? 123 : 170, u"打印意见"_s, [this] {
            if (onPrintOpinions)
                onPrintOpinions();
        }));
    if (kind_ == ViewerKind::Folder) {
        Check14_ = new QCheckBox(u"只打印本人意见"_s, this);
        Check14_->setObjectName(u"Check14"_s);
        tabs->addWidget(Check14_);
    }
    if (main) {
        // The caption stays in view while working_ still holds an entry after the save, so the
        // user can try again for a copy that is left.
        QLabel* update = caption(75, u"更新修订"_s, [this] {
            保存修订附件();
            Label1(75)->setVisible(!working_.isEmpty());
        });
        update->hide();
        tabs->addWidget(update);
    }
    tabs->addStretch();
    // Indexed by ViewerKind, so the order must stay Main, Folder, Related, as in the other arrays
    // read with int(kind_).
    static const int returnIndex[] = {6, 152, 157};
    tabs->addWidget(caption(returnIndex[int(kind_)], u"返回"_s, [this] { putAway(); }));
    panelColumn->addLayout(tabs);

    attachmentArea_ = new QWidget(this);
    attachmentArea_->setObjectName(main ? u"Picture6(0)"_s : (kind_ == ViewerKind::Folder ? u"Picture6(10)"_s : u"Picture6(8)"_s));
    auto* attachmentRows = new QVBoxLayout(attachmentArea_);
    attachmentRows->setContentsMargins(0, 0, 0, 0);
    auto* count = new QLabel(u"0件"_s, attachmentArea_);
    count->setObjectName(u"Label1(%1)"_s.arg(names.countLabel));
    labels_.insert(names.countLabel, count);
    attachmentRows->addWidget(count);
    attachmentGrid_ = new platform::FlexGrid(attachmentArea_);
    attachmentGrid_->setObjectName(names.attachmentGrid);
    // With no fixed rows, grid row r is the attachment at position r of attachments_, the order in
    // which fillAttachments() adds them.
    attachmentGrid_->setFixedRows(0);
    attachmentGrid_->setFixedCols(0);
    attachmentGrid_->setRows(0);
    // The column count is the last column's index plus one: CopyId is 4, so the main viewer has
    // five columns; Id is 3, so the others have four and no CopyId column to write to.
    attachmentGrid_->setCols(column(main ? ViewerAttachmentCol::CopyId : ViewerAttachmentCol::Id) + 1);
    attachmentGrid_->setColWidth(column(ViewerAttachmentCol::Name), 4000);
    attachmentGrid_->setColWidth(column(ViewerAttachmentCol::Second), 1000);
    attachmentGrid_->setColWidth(column(ViewerAttachmentCol::Action), 1000);
    attachmentGrid_->setColWidth(column(ViewerAttachmentCol::Id), 0);
    if (main)
        attachmentGrid_->setColWidth(column(ViewerAttachmentCol::CopyId), 0);
    attachmentGrid_->setMaximumHeight(140);
    connect(attachmentGrid_, &platform::FlexGrid::cellActivated, this, [this](int row, int col) {
        try {
            attachmentClick(row, col);
        } catch (const platform::AppError& e) {
            // The window that holds the viewer shows it, when it gave a report.
            if (report)
                report(e);
        }
    });
    if (!main)
        connect(attachmentGrid_, &platform::FlexGrid::doubleClicked, this, [this](int row, int) {
            try {
                // The row is checked before its key is read; the key is the attachment ID that
                // fillAttachments() stored.
                if (row >= 0 && row < attachmentGrid_->rows())
                    openAttachment(attachmentGrid_->rowKey(row).toLongLong());
            } catch (const platform::AppError& e) {
                // The window that holds the viewer shows it, when it gave a report.
                if (report)
                    report(e);
            }
        });
    if (main) {
        // The attachment the user last clicked: a box over its name, which
        // a click passes through to the grid.
        Picture23_ = new QFrame(attachmentGrid_->viewport());
        Picture23_->setObjectName(u"Picture23"_s);
        Picture23_->setAttribute(Qt::WA_TransparentForMouseEvents);
        Picture23_->setFocusPolicy(Qt::NoFocus);
        Picture23_->setStyleSheet(u"#Picture23 { border: 1px solid palette(highlight); background: palette(base); }"_s);
        auto* marked = new QLabel(Picture23_);
        marked->setObjectName(u"Label1(132)"_s);
        labels_.insert(132, marked);
        auto* markRow = new QHBoxLayout(Picture23_);
        markRow->setContentsMargins(2, 0, 2, 0);
        markRow->addWidget(marked);
        Picture23_->hide();
    }
    attachmentRows->addWidget(attachmentGrid_);
    attachmentArea_->hide();
    panelColumn->addWidget(attachmentArea_);

    bodyStack_ = new QStackedWidget(this);
    bodyStack_->setObjectName(main ? u"Picture6(1)"_s : (kind_ == ViewerKind::Folder ? u"Picture6(9)"_s : u"Picture6(13)"_s));
    viewHolder_ = new QWidget(bodyStack_);
    auto* holderLayout = new QVBoxLayout(viewHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    bodyStack_->addWidget(viewHolder_);
    rich_ = new platform::RichTextEdit(bodyStack_);
    rich_->setObjectName(main ? u"Text8"_s : (kind_ == ViewerKind::Folder ? u"RichTextBox1"_s : u"RichTextBox2"_s));
    rich_->setLocked(true);
    bodyStack_->addWidget(rich_);
    opinionGrid_ = new platform::FlexGrid(bodyStack_);
    opinionGrid_->setObjectName(names.opinionGrid);
    // opinionHeads below needs a heading for every column counted here, because the loop runs to
    // cols() and not to the length of the array.
    opinionGrid_->setCols(column(OpinionLineCol::ReplyDate) + 1);
    opinionGrid_->setFixedCols(0);
    const QString opinionHeads[] = {u"序"_s, u"审阅人"_s, u"审阅意见"_s, u"备注"_s, u"回复日期"_s};
    for (int c = 0; c < opinionGrid_->cols(); ++c)
        opinionGrid_->setTextMatrix(0, c, opinionHeads[c]);
    opinionGrid_->setColWidth(column(OpinionLineCol::Reviewer), 3600);
    opinionGrid_->setColWidth(column(OpinionLineCol::Opinion), 5200);
    opinionGrid_->setColWidth(column(OpinionLineCol::Remark), 0);
    opinionGrid_->setColWidth(column(OpinionLineCol::ReplyDate), 0);
    // The opinion takes the room the number and the reviewer leave, so it
    // stands in view at every size, and wraps there, each line as high as
    // its opinion: never lower than its lines as the grid lays them out,
    // whatever the count of lines gives (fitOpinionRows).
    opinionGrid_->setRowsFollow({column(OpinionLineCol::Reviewer), column(OpinionLineCol::Opinion)});
    opinionGrid_->setGivingWay(column(OpinionLineCol::Opinion), 1500);
    // A change of the opinion column's width changes where the text wraps, so the row heights are
    // worked out again; other columns do not matter here.
    connect(opinionGrid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col) {
        if (col == column(OpinionLineCol::Opinion))
            fitOpinionRows(*opinionGrid_);
    });
    if (main) {
        // The review status: "其他审阅人" over the opinion grid, with its
        // print and its return.
        auto* status = new QWidget(bodyStack_);
        status->setObjectName(u"Picture6(6)"_s);
        auto* statusColumn = new QVBoxLayout(status);
        statusColumn->setContentsMargins(0, 0, 0, 0);
        auto* statusBar = new QHBoxLayout;
        auto* others = new QLabel(u"其他审阅人"_s, status);
        others->setObjectName(u"Label1(15)"_s);
        statusBar->addWidget(others);
        statusBar->addStretch();
        statusBar->addWidget(caption(11, u"打印意见"_s, [this] {
            if (onPrintOpinions)
                onPrintOpinions();
        }));
        statusBar->addWidget(caption(17, u"返回"_s, [this] { closeOpinions(); }));
        statusColumn->addLayout(statusBar);
        opinionGrid_->setParent(status);
        statusColumn->addWidget(opinionGrid_, 1);
        Text6_ = new OpinionCellBox(opinionGrid_, status);
        reviewPage_ = status;
    } else {
        // Without a status page around it, the grid itself is the page, so later code can switch
        // to reviewPage_ whatever the kind.
        reviewPage_ = opinionGrid_;
    }
    bodyStack_->addWidget(reviewPage_);
    // Over a small desk the body gives an open answer panel its room first.
    if (main)
        bodyStack_->setMinimumHeight(72);
    panelColumn->addWidget(bodyStack_, 1);

    // The column shows its widgets in the order they are added, so this call stands between the
    // body and the action bar to have the answer panels open below the body.
    if (main)
        buildAnswerPanels(panelColumn);
    // The processing view's captions are all on its tab row; the routing
    // steps are added and deleted on the routing panel, and a document is
    // forwarded or drafted against from the folder and search lists once it ended.
    actionBar_ = new ViewerActionBar(this);
    if (kind_ == ViewerKind::Folder) {
        // Added hidden. setAction() changes only the enabled state and the tooltip, so giving
        // these two a handler does not bring them into view.
        actionBar_->addAction(1002, u"文件撤回"_s, u"Label2"_s)->hide();
        actionBar_->addAction(1004, u"重新审阅"_s, u"Label4"_s)->hide();
    }
    panelColumn->addWidget(actionBar_);
}

QWidget* DocumentViewer::bodyArea() const
{
    return bodyStack_;
}

QWidget* DocumentViewer::bodyPage() const
{
    return document_.isRichText() ? static_cast<QWidget*>(rich_) : viewHolder_;
}

// ---------------------------------------------------------------- display

QString DocumentViewer::pageFile() const
{
    // Each kind writes its own file in the shared folder, so opening a document in one viewer does
    // not overwrite the page another is showing.
    static const QString names[] = {u"NR.Html"_s, u"NR_处理.Html"_s, u"NR_关联.Html"_s};
    return QDir(s_.paths().folder(u"HTMLTemplate"_s)).filePath(names[int(kind_)]);
}

void DocumentViewer::display(qint64 documentId, bool editable, bool fromSealStep)
{
    showDocument(documentId, editable, fromSealStep, false);
}

// The record is read before any member changes, so a document that is gone throws while document_
// and documentId_ still describe the one shown before.
void DocumentViewer::showDocument(qint64 documentId, bool editable, bool fromSealStep, bool unstoredKindIsRichText)
{
    const platform::WaitCursor hourglass;
    if (Text6_)
        Text6_->hide();
    const std::optional<ViewerDocument> d = service_.document(documentId, editable);
    if (!d)
        throw platform::RuleError(u"文件已不存在。"_s);
    documentId_ = documentId;
    document_ = *d;
    // Has to come before showBody(), which picks the page by format. bodyFormat() then reports RTF
    // for this document too.
    if (unstoredKindIsRichText && !document_.kindStored)
        document_.templateKind = u"RTF"_s;
    editable_ = editable;
    // On the main viewer the header boxes are left as they are; they can be set through header().
    if (kind_ != ViewerKind::Main)
        fillHeader(document_);
    showBody();
    fillAttachments();
    fillOpinions(fromSealStep);
    // Only the main viewer has this caption, so on the others the lookup gives null.
    if (Label1(75))
        Label1(75)->hide();
    QLabel* related = Label1(viewerNames(kind_).relatedTab);
    related->setVisible(document_.relatedId != 0);
    related->setProperty("Tag", document_.relatedId);
}

// The delivery rows are checked first, so a refusal leaves the document on show untouched. The
// body is opened read-only, and the Tag ends in 0: document 1234 gives "1234|0".
bool DocumentViewer::displayRelated(qint64 documentId)
{
    if (!service_.hasDeliveryRows(documentId))
        return false;
    showDocument(documentId, false, false, true);
    Tag = QString::number(documentId) + u"|0"_s;
    // 144 is the folder viewer's kind caption; it is reworded because this panel now shows a
    // related document.
    if (kind_ == ViewerKind::Folder)
        Label1(144)->setText(u"关联文件"_s);
    附件区处理(false);
    return true;
}

void DocumentViewer::fillHeader(const ViewerDocument& d)
{
    const QString sent = platform::rt::format(d.sentTime, platform::rt::forms::dashDateTime);
    // The order must match the headings in build(), since text and heading are paired by position
    // alone.
    const QString texts[7] = {d.title, d.number, sent, d.departmentName, d.drafterName, d.urgency, d.flowType};
    for (int i = 0; i < 7; ++i)
        header_[i]->setText(texts[i]);
}

// Takes over only the body from the fresh record. The format in document_ stays, so a document
// that displayRelated() treated as rich text is shown as rich text again.
void DocumentViewer::rereadBody()
{
    const platform::WaitCursor hourglass;
    const std::optional<ViewerDocument> d = service_.document(documentId_, editable_);
    if (!d)
        throw platform::RuleError(u"文件已不存在。"_s);
    document_.body = d->body;
    showBody();
}

void DocumentViewer::showBody()
{
    if (document_.isRichText()) {
        rich_->setTextRTF(QString());
        rich_->setTextRTF(document_.body);
        rich_->setLocked(!editable_);
        bodyStack_->setCurrentWidget(rich_);
        bodyAsShown_ = shownBody();
        return;
    }
    // The view is created with the first HTML body and then reused, so bodyView() is null on a
    // panel that has shown only rich text.
    if (!view_) {
        view_ = s_.bodyViews().create(viewHolder_);
        viewHolder_->layout()->addWidget(view_->widget());
    }
    const QString folder = s_.paths().folder(u"HTMLTemplate"_s);
    // The pictures go into the folder that also holds the page, and before navigate(), so that
    // relative names in the page find their files as it loads.
    const WrittenPictures pictures = service_.writePictures(documentId_, folder);
    writeViewerPage(pageFile(), document_.body);
    // Emptied first, so the former document's markup does not stand as the reference while the new
    // page loads. The new reference is read after navigate(), which must have the page loaded by
    // then.
    bodyAsShown_.clear();
    view_->navigate(pageFile());
    bodyStack_->setCurrentWidget(viewHolder_);
    bodyAsShown_ = shownBody();
    // Refused pictures do not stop the display: the body is already in place when the message
    // names them.
    if (!pictures.refused.isEmpty())
        s_.messages().plain(this, u"以下图片的名称不是文件夹内的相对路径，没有写出：\n"_s + pictures.refused.join(u'\n'));
}

QString DocumentViewer::shownBody()
{
    if (document_.isRichText())
        return rich_->TextRTF();
    return view_ ? view_->bodyMarkup() : QString();
}

// Reads the box whatever the format of the document; after an HTML document it still gives the
// text last put there.
QString DocumentViewer::richText() const
{
    return rich_->TextRTF();
}

void DocumentViewer::fillAttachments()
{
    const bool main = kind_ == ViewerKind::Main;
    attachments_ = service_.attachments(documentId_, main);
    // The entries are keyed by grid row, and the rows are about to be rebuilt; one left over would
    // tie a working file to another attachment.
    working_.clear();
    if (Picture23_)
        Picture23_->hide();
    attachmentGrid_->setRows(0);
    for (const ViewerAttachment& a : attachments_) {
        attachmentGrid_->setRows(attachmentGrid_->rows() + 1);
        const int r = attachmentGrid_->rows() - 1;
        attachmentGrid_->setTextMatrix(r, column(ViewerAttachmentCol::Name), a.fileName());
        if (main) {
            attachmentGrid_->setTextMatrix(r, column(ViewerAttachmentCol::Second), u"浏览原件"_s);
            attachmentGrid_->setTextMatrix(r, column(ViewerAttachmentCol::Action), u"修订\\查看"_s);
            // An ID of 0 means there is no revised copy yet, and the hidden cell stays empty.
            if (a.revisionId != 0)
                attachmentGrid_->setTextMatrix(r, column(ViewerAttachmentCol::CopyId), QString::number(a.revisionId));
        } else {
            attachmentGrid_->setTextMatrix(r, column(ViewerAttachmentCol::Second),
                                           a.sourceId == 0 ? u"原始附件"_s : u"修订附件"_s);
            attachmentGrid_->setTextMatrix(r, column(ViewerAttachmentCol::Action), u"浏览"_s);
            attachmentGrid_->setCellForeColor(r, column(ViewerAttachmentCol::Action), viewerLinkColour);
            attachmentGrid_->setCellFontUnderline(r, column(ViewerAttachmentCol::Action), true);
        }
        attachmentGrid_->setTextMatrix(r, column(ViewerAttachmentCol::Id), QString::number(a.id));
        attachmentGrid_->setRowKey(r, a.id);
    }
    const int n = attachmentGrid_->rows();
    Label1(viewerNames(kind_).countLabel)->setText(QString::number(n) + u"件"_s);
    // With no attachments the count reads "0件" and the tab is disabled, which also greys it.
    Label1(viewerNames(kind_).attachmentsTab)->setEnabled(n > 0);
}

void DocumentViewer::fillOpinions(bool fromSealStep)
{
    // The service is built for each call, so it works with the user and posts of that moment.
    // Without a posts callback only the current post counts.
    RouteStepService steps(s_.db(), s_.clock(), s_.user.CurrentUserCode, s_.user.CurrentPostCode,
                           posts ? posts() : QStringList{s_.user.CurrentPostCode});
    static const OpinionView views[] = {OpinionView::Processing, OpinionView::Folder, OpinionView::Related};
    opinions_ = steps.opinions(documentId_, views[int(kind_)], fromSealStep);
    fillOpinionGrid(*opinionGrid_, opinions_, kind_ == ViewerKind::Main);
}

void DocumentViewer::附件区处理(bool show)
{
    attachmentArea_->setVisible(show);
}

void DocumentViewer::putAway()
{
    hide();
    if (onClose)
        onClose();
}

void DocumentViewer::setRoutePanel(QWidget* panel)
{
    // The stack takes ownership of the panel. Adding it does not change the page in view, as the
    // stack already holds others.
    routePanel_ = panel;
    bodyStack_->addWidget(panel);
    // It covers the body as a panel does: the keys go into it as it shows,
    // and Esc closes it, as its 取消/返回 does, before it reaches the view.
    platform::coversWhatLiesBeneath(panel);
}

void DocumentViewer::showRoute()
{
    // Must run before the check below, because the host may call setRoutePanel() in it.
    if (onRouteShown)
        onRouteShown();
    if (!routePanel_)
        return;
    // A second click while the route is showing must not record the route as its own covered page,
    // or closeRoute() would lead back to it. Opened over the opinions, beforeRoute_ stays the
    // opinion page however often the caption is clicked.
    if (bodyStack_->currentWidget() != routePanel_)
        beforeRoute_ = bodyStack_->currentWidget();
    routePanel_->show();
    bodyStack_->setCurrentWidget(routePanel_);
}

void DocumentViewer::closeRoute()
{
    // If another page is already in front, for example after a click on 正文, closing the route
    // leaves that page alone.
    if (!routePanel_ || bodyStack_->currentWidget() != routePanel_)
        return;
    QWidget* page = beforeRoute_ ? beforeRoute_ : bodyPage();
    bodyStack_->setCurrentWidget(page);
}

} // namespace documents
