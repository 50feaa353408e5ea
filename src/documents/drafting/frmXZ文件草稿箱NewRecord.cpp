// The drafting box's save, send and attachment grid.
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "documents/drafting/DraftAttachmentNotices.h"

#include "documents/routes/RouteEditor.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/desktop/StoredFile.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// The number behind each colour is the same value packed with red in the lowest byte: 0xFC * 65536
// + 0xE4 * 256 + 0xA7 = 16573607.
const QColor draftGridEvenRow(0xA7, 0xE4, 0xFC);       // 16573607
const QColor draftGridTemplateRow(0xC0, 0xC0, 0xFF);   // 16761024
const QString draftWorkFolder = u"草稿箱"_s;          // under the scratch folder
// Doubles as a marker: saveInput compares the label's text with it to tell whether the document
// has a number, so the label must show exactly this wording until one is given.
const QString draftNoNumberYet = u"文号：保存时自动获得"_s;

QString draftCodeBeforeBlank(const QListWidget* list)
{
    // A row "0102 办公室" gives "0102". Text without a blank comes back whole, and a list with no
    // current item gives an empty code.
    return list->currentItem() ? list->currentItem()->text().section(u' ', 0, 0) : QString();
}

// The first occurrence of each placeholder replaced, its paragraph centred.
QString fillRichTextPlaceholders(const QString& rtf, const QList<std::pair<QString, QString>>& values)
{
    // The work is done in a separate editor, so the form's own text and selection stay untouched.
    // Values go in one after another in list order, and each search runs over text that already
    // holds the earlier values.
    platform::RichTextEdit scratch;
    scratch.setTextRTF(rtf);
    for (const auto& [placeholder, value] : values) {
        const int at = scratch.Find(placeholder);
        // A placeholder the text does not hold is skipped; this is the normal case once a body has
        // been saved with its values filled in.
        if (at < 0)
            continue;
        scratch.setSelStart(at);
        scratch.setSelLength(int(placeholder.size()));
        scratch.setSelText(value);
        // The cursor goes back to where the value begins, so that the alignment falls on that
        // paragraph even when the value brings line breaks.
        scratch.setSelStart(at);
        scratch.setSelAlignment(2);
    }
    return scratch.TextRTF();
}

} // namespace

// ---------------------------------------------------------------- checks

bool frmXZ文件草稿箱New::passesDraftChecks(bool sending)
{
    // Gathers the form into one input for the record service, then runs the checks in an order
    // that depends on the caller: a send tests name, route and route head before the general
    // check, while a save runs the general check first and the route after it. The first failure
    // shows its message and ends the run.
    const QTreeWidgetItem* node = TreeView2->currentItem();
    DraftCheckInput in;
    in.nameChosen = node != nullptr;
    // A tree node with children is a type; only a leaf can be the document's name.
    in.nameIsType = node && node->childCount() > 0;
    in.name = selectedRecord();
    in.文件标题 = Text2[0]->text();
    in.newRichBody = bodyFormat_.isEmpty();
    in.plainBody = platform::storedText(Text3);
    in.拟稿日期 = Text2[2]->text();
    in.到期日期 = Text2[5]->text();
    in.部门 = Text2[3]->text();
    in.岗位 = Text2[4]->text();
    in.紧急程度 = Text2[6]->text();
    in.attachments = attachments_;
    const QList<DraftRouteStep> steps = route_->route().steps();
    if (sending) {
        // The send looks at the route first.
        if (!in.nameChosen) {
            s_.messages().plain(this, texts::chooseNameType);
            return false;
        }
        // An empty route stops a send outright, whereas a save may go on without one after the
        // question at the end.
        if (steps.isEmpty()) {
            s_.messages().plain(this, texts::noRecipients);
            return false;
        }
        // An empty string from checkRouteHead means the route is accepted; other text is the
        // message to show.
        if (const QString refused = DocumentRecordService::checkRouteHead(steps, Text2[3]->property("code").toString());
            !refused.isEmpty()) {
            s_.messages().plain(this, refused);
            return false;
        }
    }
    if (const auto failure = DocumentRecordService::checkDraft(in, s_.clock().today())) {
        s_.messages().show(this, {failure->message,
                                  failure->information ? platform::Icon::Information : platform::Icon::None,
                                  platform::Buttons::Ok, {}});
        // The cursor moves to the field at fault when that is the title or the body; for other
        // failures the focus stays where it is.
        if (failure->focus == DraftCheckFailure::Focus::Title)
            Text2[0]->setFocus();
        else if (failure->focus == DraftCheckFailure::Focus::Body)
            Text3->setFocus();
        return false;
    }
    // The route of a send was already checked above, before the general check.
    if (sending)
        return true;
    if (!steps.isEmpty()) {
        if (const QString refused = DocumentRecordService::checkRouteHead(steps, Text2[3]->property("code").toString());
            !refused.isEmpty()) {
            s_.messages().plain(this, refused);
            return false;
        }
        return true;
    }
    // With no steps the draft can still be saved, but only on an explicit Yes.
    return s_.messages().show(this, {texts::askSaveWithoutRoute, platform::Icon::None, platform::Buttons::YesNo, {}})
           == platform::Answer::Yes;
}

bool frmXZ文件草稿箱New::askSealQuestions()
{
    // The questions are put for a new document, whose tag is empty, and for a tag containing 草稿;
    // with another tag the answer is yes without asking.
    if (!tag().isEmpty() && !tag().contains(u"草稿"_s))
        return true;
    // The first answer other than Yes ends the questions and refuses the whole action; an empty
    // list of questions passes.
    for (const QString& question : DocumentRecordService::sealQuestions(Text11->text(), selectedRecord()))
        if (s_.messages().show(this, {question, platform::Icon::None, platform::Buttons::YesNo, {}})
            != platform::Answer::Yes)
            return false;
    return true;
}

// ---------------------------------------------------------------- save and send

DocumentRecordService frmXZ文件草稿箱New::recordService()
{
    // Built anew for each call from the session's current user code, so nothing is carried from
    // one call to the next in the service itself; state that must last lives in the form's fields.
    return DocumentRecordService(s_.db(), s_.paths(), s_.clock(), s_.user.CurrentUserCode);
}

// What the save writes; `madeBody` receives the body the save made.
DraftSaveInput frmXZ文件草稿箱New::saveInput(QString& madeBody)
{
    // Reads the controls now but leaves the body as a function, because its text needs the
    // document number, which may not exist until the save runs. That function keeps a reference to
    // madeBody, so the caller's string must outlive the save, and nothing is put in it before the
    // function is called.
    DraftSaveInput in;
    in.name = selectedRecord();
    if (in.name.文件编号.isEmpty())
        in.name.文件编号 = customTypeText;
    // The abbreviation is looked up by row, so DeptAbbreviations must stay in the same order as
    // the rows of Combo3.
    in.deptShortName = DeptAbbreviations.value(Combo3->currentRow());
    // After a numbered save the label reads "文号：" plus the number and holds the bare number as a
    // property; the next save passes that property on as the existing number.
    if (Label13_1->text() != draftNoNumberYet)
        in.existingNumber = Label13_1->property("number").toString();
    in.文件标题 = Text2[0]->text();
    in.部门 = draftCodeBeforeBlank(Combo3);
    in.岗位 = draftCodeBeforeBlank(Combo2);
    in.紧急程度 = Text2[6]->text();
    // A blank due date is not converted; the field then keeps its default.
    if (!Text2[5]->text().trimmed().isEmpty())
        in.到期日期 = platform::rt::toDate(Text2[5]->text()).date();
    in.印章名称 = Text11->text();
    in.审批文件 = Check5->isChecked();
    in.允许修改 = Check8->isChecked();
    in.parallel = route_->route().form() == RouteForm::Parallel;
    in.收件岗位 = route_->recipientPost();
    if (RelatedDocumentLinked)
        in.关联文件ID = LinkedDocumentId.toLongLong();
    in.html = isHtmlBody();
    if (in.html) {
        const QString markup = bodyView()->bodyMarkup();
        // The markup is captured by value, so the page is read once, here, and later changes to it
        // do not reach this save.
        in.body = [markup, &madeBody](const QString& number) { return madeBody = fillNumber(markup, number); };
        const DraftOpenTag t = tag().isEmpty() ? DraftOpenTag{} : parseDraftOpenTag(tag());
        // A new, linked or re-drafted document stores the pictures its body
        // shows; a forwarded one copies the original's; a continued draft
        // keeps its own.
        if (tag().isEmpty() || t.mode == OpenMode::Linked || t.mode == OpenMode::Redraft) {
            in.pictures = DraftSaveInput::Pictures::FromBody;
            // The source document's id goes along for a re-draft only; a linked or new document
            // has its pictures taken from the body without one.
            if (t.mode == OpenMode::Redraft)
                in.redraftedId = t.id;
        } else if (t.mode == OpenMode::Forward) {
            in.pictures = DraftSaveInput::Pictures::FromForwarded;
            in.forwardedId = t.id;
        }
    } else {
        // The text and the three values are copied before the save starts, so the function below
        // needs no control when it runs.
        const QString rtf = Text3->TextRTF();
        const QList<std::pair<QString, QString>> values{
            {u"{所属部门}"_s, Text2[3]->text()}, {u"{紧急程度}"_s, Text2[6]->text()}, {u"{主题}"_s, Text2[0]->text()}};
        in.body = [rtf, values, &madeBody](const QString& number) {
            // The number stands first in the list, so it is filled in before department, urgency
            // and title.
            QList<std::pair<QString, QString>> all{{u"{文件编号}"_s, number}};
            return madeBody = fillRichTextPlaceholders(rtf, all + values);
        };
    }
    in.attachments = attachments_;
    // Without steps in the grid the list stays at its default; 发送草稿 sets the steps itself
    // afterwards, whatever this test says.
    if (route_->gridHasSteps())
        in.steps = route_->route().steps();
    // Both come from the last afterSave or from elsewhere in the form, and tell the service which
    // route and record this draft was listed with.
    in.listedRoute = listedRoute_;
    in.listedRecord = listedRecord_;
    return in;
}

// Brings the form in line with what was stored, so that the next save continues the same document:
// number, document id, route, record and attachment keys are all taken over before the body is
// shown again.
void frmXZ文件草稿箱New::afterSave(const DraftSaveResult& saved, const QString& body)
{
    if (saved.numbered) {
        Label13_1->setText(u"文号："_s + saved.编号);
        Label13_1->setProperty("number", saved.编号);
    }
    documentId_ = QString::number(saved.UniqueID);
    listedRoute_ = saved.route;
    listedRecord_ = saved.record;
    // Keys are matched to rows by position, so the service must return them in the order of
    // attachments_, and the list must not be reordered between save and here. The loop ends with
    // the shorter of the two lists.
    for (int i = 0; i < attachments_.size() && i < saved.attachmentKeys.size(); ++i)
        attachments_[i].key = saved.attachmentKeys.at(i);
    showAttachmentRows();
    // The form now shows the body as saved, with its number and values filled in. A rich text body
    // goes back into the editor, so a later save starts from the filled text.
    if (isHtmlBody())
        showHtmlPage(service_.writeDraftPage(saved.编号, body));
    else
        Text3->setTextRTF(body);
    // The body's pictures the save could not store, each named once.
    const auto tell = [this](QStringList names, const QString& text) {
        // A picture used several times in the body would otherwise bring up the same message
        // several times.
        names.removeDuplicates();
        for (const QString& name : names)
            s_.messages().info(this, text.arg(name));
    };
    tell(saved.refusedPictures, texts::bodyPictureRefused);
    tell(saved.missingPictures, texts::bodyPictureMissing);
}

bool frmXZ文件草稿箱New::保存草稿()
{
    const auto saved = errors_.value([&] {
        // Checks and questions come first, so a refusal or a No leaves the record and the form's
        // fields as they were.
        if (!passesDraftChecks(false) || !askSealQuestions())
            return false;
        platform::WaitCursor wait;
        QString body;
        const DraftSavingNoticeShown notice(Picture22);
        // The body is handed over by reference and the save fills it while the other argument is
        // being evaluated. By the time afterSave reads it the text is there, in whichever order
        // the arguments are taken.
        afterSave(recordService().save(saveInput(body)), body);
        return true;
    });
    // When errors_.value yields no result the draft counts as not saved.
    return saved.value_or(false);
}

bool frmXZ文件草稿箱New::发送草稿()
{
    const auto sent = errors_.value([&] {
        if (!passesDraftChecks(true) || !askSealQuestions())
            return false;
        platform::WaitCursor wait;
        // The save the send makes asks its seal questions again; a No there
        // stops the send before anything is written.
        if (!askSealQuestions())
            return false;
        QString body;
        DraftSendInput in;
        in.save = saveInput(body);
        // Replaces the steps saveInput set conditionally: a send takes the route's steps without
        // asking gridHasSteps. passesDraftChecks has already refused an empty route.
        in.save.steps = route_->route().steps();
        // Makes two bodies out of the saved one. The second starts as a copy of the first after
        // 获取发送网页内容 has had it, and 发送网页内容 is then applied to that copy alone, so the live body
        // does not get its changes.
        in.finalBodies = [this](const QString& saved) {
            QString live = saved;
            获取发送网页内容(live);
            QString frozen = live;
            发送网页内容(frozen);
            return std::pair{live, frozen};
        };
        // The result is declared outside the block so that it outlives the notice, whose lifetime
        // ends as soon as the send returns, before the form is refreshed and the message boxes
        // appear.
        std::optional<DraftSendResult> result;
        {
            const DraftSavingNoticeShown notice(Picture22);
            result = recordService().send(in);
        }
        const DraftSendResult& sent = *result;
        // The saved part is taken over before the outcome is looked at, so after a missing seal
        // the form already carries the stored keys and ids, and another attempt works on the same
        // record.
        afterSave(sent.saved, body);
        if (sent.outcome == SendOutcome::SealNotFound) {
            s_.messages().plain(this, texts::sealNotFound.arg(Text11->text()));
            s_.messages().plain(this, texts::sendFailed);
            return false;
        }
        s_.messages().plain(this, texts::sendDone);
        return true;
    });
    return sent.value_or(false);
}

// ---------------------------------------------------------------- attachment grid

void frmXZ文件草稿箱New::showAttachmentRows()
{
    // The grid is redrawn whole from attachments_, and grid row r is list entry r. The click
    // handlers index the list by grid row, so a change to the list has to be followed by this
    // call.
    MSFlexGrid1->setRows(attachments_.size());
    for (int r = 0; r < attachments_.size(); ++r) {
        const DraftAttachmentRow& a = attachments_.at(r);
        const bool fromTemplate = !a.templateCell.isEmpty();
        // The order of the cells is the order of the grid's columns. A key of 0 means the row is
        // not stored yet and is shown as a blank.
        const QString cells[7] = {QString(), a.nameCell, fromTemplate ? u"编辑"_s : u"浏览"_s, u"更新"_s, u"删除"_s,
                                  a.templateCell, a.key ? QString::number(a.key) : QString()};
        for (int c = 0; c < int(std::size(cells)); ++c)
            MSFlexGrid1->setTextMatrix(r, c, cells[c]);
        // Even rows are coloured. The template colour is for a template still to be fetched,
        // recognised by the bar in its cell: row 2 with "表.doc|12" gets it, row 2 with "表.doc"
        // gets the ordinary colour, and row 3 gets no colour in either case.
        MSFlexGrid1->setCellBackColor(
            r, column(DraftAttachmentCol::Name),
            r % 2 == 0 ? (a.templateCell.contains(u'|') ? draftGridTemplateRow : draftGridEvenRow) : QColor());
    }
    MSFlexGrid1->setColAlignment(column(DraftAttachmentCol::Name), platform::gridAlign::leftCentre);
    Label2_13->setText(QString::number(attachments_.size()) + u"件"_s);
    // The label is enabled while at least one row is no template, as those are the rows 删除附件记录
    // removes.
    if (auto* removeAll = findChild<QLabel*>(u"Label2(15)"_s))
        removeAll->setEnabled(std::any_of(attachments_.cbegin(), attachments_.cend(),
                                          [](const DraftAttachmentRow& a) { return a.templateCell.isEmpty(); }));
    placeDraftRowMarker(*MSFlexGrid1, markedRow_);
}

// Fills the list from a stored document in one of two ways: with listOnly the rows point at the
// stored attachments by key and the contents are not asked for; otherwise each content is written
// to the working folder and the row becomes a new, unsaved file.
void frmXZ文件草稿箱New::文件附件列表(qint64 documentId, bool listOnly)
{
    markedRow_ = -1;
    attachments_.clear();
    QStringList empty;
    for (const auto& a : recordService().storedAttachments(documentId, !listOnly)) {
        const QString name = a.附件标题 + u'.' + a.扩展名;
        if (listOnly) {
            // The row gets the same id twice. The last one is cleared once a working file takes
            // the place of the stored content, while the first stays so that the stored attachment
            // can still be deleted.
            attachments_.append({name, a.模板附件 ? name : QString(), a.UniqueID, a.UniqueID});
            continue;
        }
        // A copy for a new document: written out now, stored anew at the save.
        if (!a.content) {
            empty << name;
            continue;
        }
        const QString path = platform::writeScratchCopy(s_.paths(), platform::safeFileName(a.附件标题, a.扩展名),
                                                        *a.content, draftWorkFolder);
        // An empty template cell makes the copy an ordinary attachment, even if the original was a
        // template, so it can be deleted from the new document.
        attachments_.append({path, QString(), 0, 0});
    }
    showAttachmentRows();
    // The messages wait until the grid is complete, so the user sees the resulting list behind
    // them.
    for (const QString& name : empty)
        s_.messages().info(this, texts::attachmentCopyEmpty.arg(name));
}

void frmXZ文件草稿箱New::批添加附件()
{
    errors_.run([&] {
        platform::FileDialogRequest request;
        request.title = u"添加附件"_s;
        request.filter = u"所有文件 (*.*);;Word文件 (*.doc *.docx);;Excel文件 (*.xls *.xlsx);;"
                         "图片文件 (*.jpg *.jpeg *.bmp);;多媒体文件 (*.avi *.mp3 *.mp4)"_s;
        const QStringList paths = s_.fileDialogs().chooseFiles(this, request);
        if (paths.isEmpty())
            return;
        QStringList refused;
        for (const QString& path : paths) {
            // A file that cannot be read now would only stop every later save.
            QFile file(path);
            // The file is opened just to prove that it can be read, and closes again at the end of
            // this pass. A folder fails the first test.
            if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
                refused << path;
            else
                attachments_.append({path, QString(), 0, 0});
        }
        // The last added row is marked. With 2 rows present, 3 files chosen and 1 refused, the
        // list has 4 rows and row 3 is marked; when all are refused the old mark stays.
        if (paths.size() > refused.size())
            markedRow_ = int(attachments_.size()) - 1;
        showAttachmentRows();
        if (!attachments_.isEmpty())
            MSFlexGrid1->setRow(int(attachments_.size()) - 1);
        for (const QString& path : refused)
            s_.messages().info(this, texts::attachmentMissing.arg(path));
    });
}

void frmXZ文件草稿箱New::附件模板列表()
{
    const QTreeWidgetItem* node = TreeView2->currentItem();
    // The code of the selected name is kept in the node's data; with no node it is empty and is
    // used that way below.
    const QString code = node ? node->data(0, Qt::UserRole + 2).toString() : QString();
    Label13_0->setText(u"文件编号："_s + code);
    Label13_0->setProperty("code", code);
    markedRow_ = -1;
    errors_.run([&] {
        // The templates replace the whole list, including files added by hand before.
        attachments_.clear();
        const QString folder = QDir(s_.paths().scratchFolder()).filePath(draftWorkFolder);
        // Nothing is written to disk yet. The template cell holds the future path and the
        // template's id, such as "…/草稿箱/表.doc|12", and a click on the open column later splits it
        // at the last bar to fetch the content.
        for (const auto& t : recordService().attachmentTemplates(code))
            attachments_.append({templateToFetchCaption(t.模板标题, t.模板文件类型),
                                 QDir(folder).filePath(platform::safeFileName(t.模板标题, t.模板文件类型)) + u'|'
                                     + QString::number(t.id),
                                 0, 0});
        showAttachmentRows();
    });
}

void frmXZ文件草稿箱New::carryAttachmentsToNewRecord()
{
    // The rows are collected aside and put back after startNewRecord, so they survive whatever
    // that call does to attachments_. Stored contents are fetched before it, while the old record
    // is still the current one.
    QList<DraftAttachmentRow> rows;
    QStringList empty;
    for (DraftAttachmentRow a : attachments_) {
        switch (attachmentRowKind(a)) {
        case AttachmentRowKind::Stored:
        case AttachmentRowKind::StoredTemplate: {
            const AttachmentName stored = splitAttachmentName(a.nameCell);
            const QString path = fetchWorkingCopy(a.storedKey, stored.附件标题, stored.扩展名, false);
            if (path.isEmpty()) {
                empty << a.nameCell;
                // This continues the loop, not the switch: a stored attachment without content is
                // left out of the new record and named at the end.
                continue;
            }
            a.nameCell = path;
            // The cell stays filled, so the row still counts as a template in the new record.
            if (!a.templateCell.isEmpty())
                a.templateCell = path;
            break;
        }
        // Rows with a file on disk and templates not yet fetched keep their cells; they just lose
        // their keys below.
        default:
            break;
        }
        // The rows of the saved record stay with it; the new record stores its own.
        a.key = 0;
        a.storedKey = 0;
        rows << a;
    }
    startNewRecord();
    attachments_ = rows;
    showAttachmentRows();
    for (const QString& name : empty)
        s_.messages().info(this, texts::attachmentCopyEmpty.arg(name));
}

// Writes a stored attachment or template into the working folder under its
// own name, which is the title the next save stores: where a file of that
// name is there already, the user overwrites it or chooses another name (of
// the same type) for the copy. Empty when it has no content.
QString frmXZ文件草稿箱New::fetchWorkingCopy(qint64 key, const QString& title, const QString& extension,
                                             bool fromTemplate)
{
    QString path = platform::scratchPath(s_.paths(), platform::safeFileName(title, extension), draftWorkFolder);
    if (QFileInfo::exists(path)
        && s_.messages().show(this, {QDir::toNativeSeparators(path) + texts::workingCopyExists, platform::Icon::None,
                                     platform::Buttons::YesNo})
               == platform::Answer::No) {
        // The type is taken from the proposed path, so the dialog offers that one file type.
        const QString suffix = path.mid(path.lastIndexOf(u'.') + 1);
        platform::FileDialogRequest request;
        request.purpose = platform::FileDialogRequest::Purpose::Save;
        request.folder = QFileInfo(path).absolutePath();
        request.filter = u"指定文件格式 (*."_s + suffix + u')';
        // Only another name ends the question.
        for (;;) {
            // Cancelling the dialog brings it up again, as the user has already declined to
            // overwrite.
            const QString chosen = s_.fileDialogs().chooseFile(this, request);
            if (chosen.isEmpty())
                continue;
            // Absolute paths are compared, so a relative spelling of the same file is recognised
            // too.
            if (QFileInfo(chosen).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
                s_.messages().plain(this, texts::chooseAnotherName);
                continue;
            }
            path = chosen;
            break;
        }
    }
    DocumentRecordService records = recordService();
    const std::optional<QByteArray> content = fromTemplate ? records.templateContent(key) : records.attachmentContent(key);
    // The content is tested before the write, so an existing file of that name is left alone when
    // there is nothing to put in it. An empty template is reported here; for an attachment the
    // empty path is the only sign, and the caller decides whether to tell the user.
    if (!content) {
        if (fromTemplate)
            s_.messages().plain(this, texts::templateEmpty);
        return {};
    }
    platform::writeFileCopy(path, *content);
    return path;
}

void frmXZ文件草稿箱New::openWorkingFile(const QString& path)
{
    platform::openFileOnDisk(this, path, s_.shell(), s_.fileDialogs(), s_.messages());
}

void frmXZ文件草稿箱New::markAttachment(int r)
{
    // A row outside the list leaves the former mark in place.
    if (r < 0 || r >= attachments_.size())
        return;
    markedRow_ = r;
    placeDraftRowMarker(*MSFlexGrid1, markedRow_);
}

void frmXZ文件草稿箱New::MSFlexGrid1_Click(int r, int c)
{
    if (attachments_.isEmpty() || r < 0 || r >= attachments_.size())
        return;
    // Marking comes first because 删除当前附件 works on the marked row, not on a row passed to it.
    markAttachment(r);
    errors_.run([&] {
        // A reference into the list, so the changes below alter the row itself. It must not be
        // used after the delete branch has removed the row.
        DraftAttachmentRow& a = attachments_[r];
        const AttachmentName stored = splitAttachmentName(a.nameCell);
        if (c == column(DraftAttachmentCol::Open)) {
            QString path;
            switch (attachmentRowKind(a)) {
            case AttachmentRowKind::TemplateToFetch: {
                // Everything before the last bar is the path and what follows it is the id:
                // "…/表.doc|12" gives "…/表.doc" and 12.
                const QString templatePath = a.templateCell.section(u'|', 0, -2);
                const AttachmentName t = splitAttachmentName(templatePath);
                path = fetchWorkingCopy(a.templateCell.section(u'|', -1).toLongLong(), t.附件标题, t.扩展名, true);
                // The row is left unchanged, so the next click tries the fetch again.
                if (path.isEmpty())
                    return;
                // The bar and id are gone, which marks the template as fetched, while the filled
                // cell still keeps the row from being deleted.
                a.templateCell = path;
                break;
            }
            case AttachmentRowKind::Stored:
            case AttachmentRowKind::StoredTemplate:
                path = fetchWorkingCopy(a.storedKey, stored.附件标题, stored.扩展名, false);
                if (path.isEmpty())
                    return;
                if (!a.templateCell.isEmpty())
                    a.templateCell = path;
                // From here on the working file is the row's content, and another click opens it
                // instead of fetching it again over the user's edits.
                a.storedKey = 0;
                break;
            default:
                path = a.nameCell;
                break;
            }
            a.nameCell = path;
            showAttachmentRows();
            openWorkingFile(path);
        } else if (c == column(DraftAttachmentCol::Update)) {
            platform::FileDialogRequest request;
            request.title = u"更新附件"_s;
            request.folder = a.nameCell;
            request.filter = u"指定文件格式 (*.%1)"_s.arg(stored.扩展名);
            const QString chosen = s_.fileDialogs().chooseFile(this, request);
            // Cancelling or choosing the same file again changes nothing.
            if (chosen.isEmpty() || chosen == a.nameCell)
                return;
            QFile file(chosen);
            if (!file.open(QIODevice::ReadOnly)) {
                s_.messages().info(this, texts::attachmentMissing.arg(chosen));
                return;
            }
            a.nameCell = chosen;
            a.storedKey = 0;
            // A template replaced before it was fetched takes the chosen file as its working copy,
            // so its stored content is no longer fetched over it.
            if (a.templateCell.contains(u'|'))
                a.templateCell = chosen;
            showAttachmentRows();
        } else if (c == column(DraftAttachmentCol::Delete)) {
            删除当前附件();
        }
    });
}

void frmXZ文件草稿箱New::MSFlexGrid1_DblClick(int r)
{
    if (r < 0 || r >= attachments_.size())
        return;
    errors_.run([&] {
        const DraftAttachmentRow& a = attachments_.at(r);
        const AttachmentRowKind kind = attachmentRowKind(a);
        // A template not fetched yet has no file to open; the open column is the way to fetch it.
        if (kind == AttachmentRowKind::TemplateToFetch)
            return;
        if (kind == AttachmentRowKind::Stored || kind == AttachmentRowKind::StoredTemplate) {
            // A row only stored: its own attachment, written out and opened.
            const AttachmentName stored = splitAttachmentName(a.nameCell);
            // Unlike the open column, this leaves the row's cells and keys alone, so the row still
            // refers to the stored attachment afterwards. Without content nothing is opened.
            if (const auto content = recordService().attachmentContent(a.key))
                platform::openStoredFile(this, platform::safeFileName(stored.附件标题, stored.扩展名), *content,
                                         s_.paths(), s_.shell(), s_.fileDialogs(), s_.messages());
            return;
        }
        openWorkingFile(a.nameCell);
    });
}

void frmXZ文件草稿箱New::删除当前附件()
{
    const int r = markedRow_;
    if (r < 0 || r >= attachments_.size())
        return;
    // A filled template cell, fetched or not, protects the row from deletion.
    if (!attachments_.at(r).templateCell.isEmpty()) {
        s_.messages().plain(this, texts::templateAttachmentKept);
        return;
    }
    errors_.run([&] {
        // A key of 0 belongs to a row not saved yet, which just leaves the list. A stored one is
        // deleted in the database first, so if that throws, the row is still shown.
        if (attachments_.at(r).key != 0) {
            recordService().deleteAttachments(documentId_.toLongLong(), {attachments_.at(r).key});
        }
        attachments_.removeAt(r);
        // The rows below have moved up by one, so the old index would point at a different
        // attachment. With -1 a repeated delete does nothing until a row is marked again.
        markedRow_ = -1;
        showAttachmentRows();
    });
}

void frmXZ文件草稿箱New::删除附件记录()
{
    if (attachments_.isEmpty())
        return;
    errors_.run([&] {
        QList<qint64> stored;
        QList<DraftAttachmentRow> kept;
        for (const DraftAttachmentRow& a : attachments_) {
            // Templates are kept and stored attachments are noted for deletion. A row with neither
            // falls through both tests and simply disappears: of one template, two stored files
            // and one new file, one row remains and two keys are deleted.
            if (!a.templateCell.isEmpty())
                kept << a;
            else if (a.key != 0)
                stored << a.key;
        }
        // All keys go in one call, ahead of the change to the list, so a failure there leaves the
        // grid as it was.
        if (!stored.isEmpty()) {
            recordService().deleteAttachments(documentId_.toLongLong(), stored);
        }
        attachments_ = kept;
        markedRow_ = -1;
        showAttachmentRows();
    });
}

} // namespace documents
