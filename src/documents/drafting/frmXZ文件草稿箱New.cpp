/*
 * Runs the life of the drafting window: filling it, opening a stored document by its Tag, and
 * reacting to the document name chosen in the tree. The constructor builds the widgets and loads
 * the lists; an opener then sets the Tag, and Form_Activate compares it with openedTag_ to decide
 * whether to load. Loading first turns the window into a new record and then fills in what the
 * mode calls for, so documentId_ is set again just for a continued draft. Tree nodes hold indexes
 * into records_, which connect a click to the rules for route, template, attachments and seal.
 */
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "documents/drafting/DraftAttachmentNotices.h"

#include "documents/shared/DocumentViewerService.h"
#include "documents/routes/RouteEditor.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/bodies/RichTextEdit.h"
#include "shell/Session.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace documents {

namespace {
constexpr int draftRecordRole = Qt::UserRole + 1;   // index into the window's name records
constexpr int draftTagRole = Qt::UserRole + 2;      // the node's Tag
constexpr int draftKeyRole = Qt::UserRole + 3;      // the node's key
}

frmXZ文件草稿箱New::frmXZ文件草稿箱New(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db(), session.paths())
{
    setObjectName(u"frmXZ文件草稿箱New"_s);
    setWindowTitle(u"文件草稿箱"_s);
    buildWindow();
    // Comes after buildWindow because it fills the widgets created there. The Tag is set later, by
    // open.
    Form_Load();
}

frmXZ文件草稿箱New* frmXZ文件草稿箱New::open(shell::Session& session, QWidget* from, const QString& tag,
                                                 const QString& heading)
{
    auto* box = static_cast<frmXZ文件草稿箱New*>(session.windows().instance(u"frmXZ文件草稿箱New"_s, nullptr));
    if (!box)
        return nullptr;
    box->setTag(tag);
    // Must be set before the window is shown. If showing it already runs Form_Activate, that call
    // clears the flag and the explicit call below returns at once.
    box->reopen_ = true;   // asked anew: even the same Tag opens its document again
    box->Label1_1->setText(heading);
    platform::showInFront(from, box, true);
    box->Form_Activate();
    return box;
}

// ---------------------------------------------------------------- life

void frmXZ文件草稿箱New::Form_Load()
{
    // A throw in any step skips the remaining ones, and errors_ reports it.
    errors_.run([&] {
        读取文件类型();
        route_->刷新部门树();
        读取紧急程度设置();
        DrafterEnglishName = service_.englishName(s_.user.CurrentUserCode);
        Check4->setChecked(false);
        for (QLineEdit* t : Text2)
            t->clear();
        route_->新建草稿();
        attachments_.clear();
        showAttachmentRows();
        Text2[1]->setText(s_.user.CurrentUserName);
        Text2[2]->setText(platform::rt::format(s_.clock().today(), platform::rt::forms::shortDate));

        Combo3->clear();
        // Starts with one empty entry, so index 0 exists even for a user without departments.
        // Entries run parallel to the rows of Combo3: row 2 has its abbreviation at index 2.
        DeptAbbreviations = QStringList{QString()};
        const QList<DraftDepartment> depts = service_.departments(s_.user.CurrentUserCode);
        for (const DraftDepartment& d : depts) {
            Combo3->addItem(d.职能部门编号 + u' ' + d.职能部门名称);
            while (DeptAbbreviations.size() <= Combo3->count() - 1)
                DeptAbbreviations << QString();
            DeptAbbreviations[Combo3->count() - 1] = d.简称;
        }
        // The drafter's current department is chosen (not simply the first).
        int pick = 0;
        // Without a match the first row stays chosen.
        for (int i = 0; i < depts.size(); ++i)
            if (depts.at(i).职能部门编号 == s_.user.CurrentDeptCode)
                pick = i;
        if (Combo3->count() > 0) {
            Combo3->setCurrentRow(pick);
            // The click handler is called directly, as the row is set by code here and not by the
            // user; the same goes for Combo1 below.
            Combo3_Click(pick);
        }
        if (Combo1->count() > 0) {
            Combo1->setCurrentRow(0);
            Combo1_Click(0);
        }
        TreeView3->clear();
        auto* none = new QTreeWidgetItem(TreeView3, QStringList{u"无需盖章"_s});
        none->setData(0, draftKeyRole, u"W"_s);
        for (const Seal& seal : service_.seals()) {
            auto* node = new QTreeWidgetItem(TreeView3, QStringList{seal.名称});
            // Keys are "W" for no seal and "Z" plus the id for a seal, such as "Z7" for id 7.
            // TreeView3_NodeClick tells the two kinds apart by the "W".
            node->setData(0, draftKeyRole, u"Z"_s + QString::number(seal.id));
        }
        Text3->setTextColor(Qt::black);
        Text8->setText(font().family());
        Text9->setText(QString::number(font().pointSizeF()));
        Check3[0]->setChecked(false);
        Check3[1]->setChecked(false);
    });
}

// The document is opened again only when the Tag has changed since it was
// last opened, or an opener asked for it again: returning to the window
// keeps what the user has typed.
void frmXZ文件草稿箱New::Form_Activate()
{
    MonthView1->setSelectedDate(s_.clock().today());
    if (tag() == openedTag_ && !reopen_)
        return;
    reopen_ = false;
    RelatedDocumentLinked = false;
    // Recorded before loading, so a document that fails to open is not tried again each time the
    // window is activated; an opener can still ask for it through reopen_.
    openedTag_ = tag();
    if (tag().isEmpty()) {
        // Nothing is opened: an unsaved new document stays as it is, with
        // its attachment rows; what was saved is saved again as a new record,
        // its attachment rows with it.
        if (!documentId_.isEmpty()) {
            try {
                carryAttachmentsToNewRecord();
            } catch (const platform::AppError& e) {
                // The attachments could not be carried: the new record starts without them.
                startNewRecord();
                errors_.show(e);
            }
        }
        return;
    }
    errors_.run([&] { 关联文件内容显示(); });
}

void frmXZ文件草稿箱New::activated()
{
    Form_Activate();
}

void frmXZ文件草稿箱New::关联文件内容显示()
{
    // The Tag carries both the mode and the document's id, and each mode fills a different share
    // of the window. Linked takes just the id, Forward stops after body and attachments, and the
    // header, route and seal are filled for the modes that get past both.
    const DraftOpenTag t = parseDraftOpenTag(tag());
    // Whatever the window worked on before, the save now makes a record of
    // its own; only a continued draft takes its number and id back below.
    startNewRecord();
    // startNewRecord does not touch the remembered link, so it is dropped here before another
    // document is read.
    draftLinkId_.reset();
    const std::optional<StoredDraft> d = service_.storedDraft(t.id);
    if (!d)
        return;
    if (t.mode == OpenMode::Linked) {
        // Nothing is copied from the linked document. The flag makes TreeView2_NodeClick load the
        // template of the name chosen next.
        RelatedDocumentLinked = true;
        LinkedDocumentId = QString::number(t.id);
        return;
    }
    if (t.mode == OpenMode::Other)
        return;
    if (d->isRichText()) {
        showRichText(d->文件内容, u"模板格式：RTF格式"_s, u"RTF"_s);
    } else {
        // A re-draft gets its body through restoreBody; the other modes reaching this point show
        // the stored HTML body.
        const QString body = t.mode == OpenMode::Redraft ? service_.restoreBody(*d) : d->htmlBody();
        // The body's pictures beside the page: shown now, and stored again
        // from there by the save of a re-drafted document.
        DocumentViewerService(s_.db(), s_.user).writePictures(t.id, s_.paths().folder(u"HTMLTemplate"_s));
        showHtmlPage(service_.writePage(u"关联拟稿.Html"_s, body));
        Label24->setText(u"模板格式：HTML格式"_s);
        bodyFormat_ = u"HTML"_s;
    }
    RelatedDocumentLinked = false;
    if (t.mode == OpenMode::Draft) {
        // A continued draft keeps the link it was saved with in its row; it
        // is remembered apart, so that choosing another name does not treat
        // the draft as a new linked one (template over the body, attachments
        // and seal dropped).
        draftLinkId_ = d->关联文件ID;
    } else if (d->关联文件ID
               && s_.messages().show(this, {texts::askKeepLink, platform::Icon::None, platform::Buttons::YesNo, {}})
                      == platform::Answer::Yes) {
        RelatedDocumentLinked = true;
        LinkedDocumentId = QString::number(*d->关联文件ID);
    }
    // Title, urgency, department and seal stay as the window had them, and the forwarded document
    // starts with an empty route.
    if (t.mode == OpenMode::Forward) {
        showAttachments(t.id);
        route_->清空流转路径显示();
        return;
    }
    const bool draft = t.mode == OpenMode::Draft;
    if (draft) {
        selectDepartment(d->部门);
        selectPost(d->岗位);
    }
    Check5->setChecked(d->审批文件);
    // A document that is not a continued draft locks the box. A continued draft leaves it as it
    // was and does not enable it.
    Check5->setEnabled(draft && Check5->isEnabled());
    ApprovalDocumentFlag = d->审批文件 ? 1 : 0;
    // A stored value other than "单级", an empty one included, gives the step-by-step form.
    route_->setRouteForm(d->流转类型 == u"单级"_s ? RouteForm::Parallel : RouteForm::StepByStep);
    Check8->setChecked(d->允许修改);
    Text11->setText(d->印章名称);
    // The stored drafting date is kept for a continued draft when it is valid; other modes are
    // dated today. The due date is likewise carried over just for a draft.
    const QDate today = s_.clock().today();
    Text2[2]->setText(
        platform::rt::format(draft && d->拟稿日期.isValid() ? d->拟稿日期 : today, platform::rt::forms::shortDate));
    if (draft)
        Text2[5]->setText(d->到期日期.isValid() ? platform::rt::format(d->到期日期, platform::rt::forms::shortDate)
                                                : QString());
    Text2[6]->setText(d->紧急程度);
    Text2[0]->setText(d->文件标题);
    selectDocumentName(d->文件类型);
    // Read after selectDocumentName, since the code is the Tag of the node now selected. The label
    // shows it with a prefix, and the property holds the bare code.
    const QString code = TreeView2->currentItem() ? TreeView2->currentItem()->data(0, draftTagRole).toString() : QString();
    Label13_0->setText(u"文件编号："_s + code);
    Label13_0->setProperty("code", code);
    if (draft) {
        Label13_1->setText(u"文号："_s + d->编号);
        Label13_1->setProperty("number", d->编号);
    } else {
        Label13_1->setText(u"文号：保存时自动获得"_s);
    }
    if (!d->收件岗位.isEmpty())
        route_->获取收件岗位(d->收件岗位);
    showAttachments(t.id);
    route_->获取流转路径(t.id);
    // Set after the route has been read, so that the document's own flag is applied last.
    route_->setApprovalDocument(Check5->isChecked());
    if (draft) {
        // Reached last: if an earlier step throws, documentId_ is still empty from startNewRecord
        // and the window does not pass for the stored draft.
        documentId_ = QString::number(d->UniqueID);
        listedRoute_ = recordService().listedRoute(d->UniqueID);
        listedRecord_ = recordService().listedRecord(d->UniqueID);
    }
}

void frmXZ文件草稿箱New::showAttachments(qint64 id)
{
    // The second argument is true for a continued draft, whose rows are listed as stored; another
    // document's rows become copies.
    文件附件列表(id, parseDraftOpenTag(tag()).mode == OpenMode::Draft);
}

// The window's next save writes a record of its own: no number, no id, no
// attachment rows of the record worked on before.
void frmXZ文件草稿箱New::startNewRecord()
{
    documentId_.clear();
    listedRoute_.clear();
    listedRecord_.reset();
    Label13_1->setText(u"文号：保存时自动获得"_s);
    Label13_1->setProperty("number", QString());
    attachments_.clear();
    markedRow_ = -1;
    showAttachmentRows();
}

void frmXZ文件草稿箱New::新建草稿()
{
    // The Tag is emptied before the node click below, which then treats the document as fresh and
    // loads the name's template. Clearing openedTag_ with it keeps the next activation from seeing
    // a changed Tag.
    setTag(QString());
    openedTag_.clear();
    draftLinkId_.reset();
    RelatedDocumentLinked = false;
    LinkedDocumentId.clear();
    startNewRecord();
    // With no node selected this just hides the route panel.
    TreeView2_NodeClick(TreeView2->currentItem());
    TreeView2->setEnabled(true);
    route_->新建草稿();
    Label1_1->setText(u"新文件起草"_s);
}

// ---------------------------------------------------------------- types and names

void frmXZ文件草稿箱New::读取文件类型()
{
    TreeView2->clear();
    // Index 0 is an empty record, so a node without a stored index, which reads as 0, yields no
    // rules.
    records_ = {DocumentNameRecord{}};
    const DocumentNameTree tree = service_.documentNames(s_.user.CurrentDeptCode);
    const auto addNode = [this](QTreeWidgetItem* node, const QString& key, const QString& tag,
                                const DocumentNameRecord& record) {
        node->setData(0, draftKeyRole, key);
        node->setData(0, draftTagRole, tag);
        // Taken before the append, so it is the new record's own index: the first type gets 1 and
        // its first name 2.
        node->setData(0, draftRecordRole, int(records_.size()));
        records_ << record;
    };
    for (const DocumentTypeNode& type : tree.types) {
        auto* typeNode = new QTreeWidgetItem(TreeView2, QStringList{type.text});
        addNode(typeNode, type.key, type.tag, {});
        for (const DocumentNameNode& name : type.names)
            addNode(new QTreeWidgetItem(typeNode, QStringList{name.text}), name.key, name.tag, name.record);
        typeNode->setExpanded(true);
    }
    if (!tree.skipped.isEmpty())
        s_.messages().info(this, tree.skipped.size() == 1 ? texts::nameWithoutRule.arg(tree.skipped.first())
                                                          : texts::nameWithoutRule.arg(tree.skipped.join(u"、"_s)));
    // Leaving here means the tree has no custom name and no node is selected by this method.
    if (!tree.customOffered)
        return;
    auto* customType = new QTreeWidgetItem(TreeView2, QStringList{customTypeText});
    // The custom type is added after all others; selectDocumentName relies on it being the last
    // top-level node.
    addNode(customType, customTypeText, customTypeText, {});
    auto* custom = new QTreeWidgetItem(customType, QStringList{customNameText});
    addNode(custom, customNameText, customNameText, customNameRecord());
    customType->setExpanded(true);
    // Selected, not shown: Space or Enter on it shows it, as a click does.
    platform::markNode(TreeView2, custom);
    Label1_39->setText(customNameText);
}

DocumentNameRecord frmXZ文件草稿箱New::selectedRecord() const
{
    const QTreeWidgetItem* node = TreeView2->currentItem();
    // An index outside the list also gives an empty record.
    return node ? records_.value(node->data(0, draftRecordRole).toInt()) : DocumentNameRecord{};
}

void frmXZ文件草稿箱New::setToolbarEnabled(bool enabled)
{
    // Label4 has five entries; the last is left out and keeps its state.
    for (int i = 0; i < 4; ++i)
        Label4[i]->setEnabled(enabled);
}

void frmXZ文件草稿箱New::TreeView2_NodeClick(QTreeWidgetItem* node)
{
    routePanel_->hide();
    if (!node)
        return;
    Label1_39->setText(node->text(0));
    // Row -1 matches no row, so the marker is taken off the whole grid.
    markedRow_ = -1;
    placeDraftRowMarker(*MSFlexGrid1, markedRow_);
    const DocumentNameRecord r = records_.value(node->data(0, draftRecordRole).toInt());
    // Type nodes carry an empty record, so choosing one turns the toolbar off and hides the body
    // instead of loading rules.
    if (r.文件编号.isEmpty()) {
        setToolbarEnabled(false);
        bodies_->hide();
        return;
    }
    setToolbarEnabled(true);
    errors_.run([&] {
        std::optional<std::pair<QString, QString>> dept;
        // A department is passed on only when the field holds a code; typed text without one
        // counts as no department.
        if (!Text2[3]->property("code").toString().isEmpty())
            dept = std::make_pair(Text2[3]->property("code").toString(), Text2[3]->text());
        route_->读取路径设定(r.文件编号, dept);
        // A name with a fixed flow type sets the route form and locks the flow options; an empty
        // type leaves both as they are at this point.
        if (!r.流程类型.isEmpty()) {
            route_->setRouteForm(r.流程类型 == u"多级"_s ? RouteForm::StepByStep : RouteForm::Parallel);
            route_->setFlowOptionsEnabled(false);
        }
        // True for a new or linked document. For a continued draft without such a link, choosing
        // another name changes the route rules but keeps the body, attachments, seal and approval
        // flag already there.
        const bool fresh = tag().isEmpty() || RelatedDocumentLinked;
        if (fresh) {
            载入模板(node);
            附件模板列表();
        }
        Check5->setEnabled(node->text(0) == customNameText);
        // Must follow 读取路径设定, which would otherwise fill the route again after it was emptied.
        if (node->text(0) == customNameText)
            route_->route().clear();
        if (fresh) {
            Text11->setText(r.印章名称);
            Check5->setChecked(r.审批文件);
        }
        // The name's rules reset the cards' wording; the document's flag holds.
        route_->setApprovalDocument(Check5->isChecked());
    });
}

void frmXZ文件草稿箱New::TreeView3_NodeClick(QTreeWidgetItem* node)
{
    // Choosing "无需盖章" empties the seal field instead of writing that text into it.
    if (node)
        Text11->setText(node->data(0, draftKeyRole).toString() == u"W"_s ? QString() : node->text(0));
}

void frmXZ文件草稿箱New::selectDocumentName(const QString& 文件类型)
{
    if (文件类型 == customNameText) {
        // The custom name is found by position, not by its record: the last top-level node is
        // followed down through its last children.
        QTreeWidgetItem* last = TreeView2->topLevelItem(TreeView2->topLevelItemCount() - 1);
        while (last && last->childCount() > 0)
            last = last->child(last->childCount() - 1);
        if (last)
            TreeView2->setCurrentItem(last);
        return;
    }
    // The first match in tree order is taken. An unknown number leaves the selection as it was,
    // and an empty one matches the first type node, whose record is empty.
    for (QTreeWidgetItemIterator it(TreeView2); *it; ++it)
        if (records_.value((*it)->data(0, draftRecordRole).toInt()).文件编号 == 文件类型) {
            TreeView2->setCurrentItem(*it);
            TreeView2->scrollToItem(*it);
            return;
        }
}

} // namespace documents
