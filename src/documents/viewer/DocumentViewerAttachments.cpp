// The attachment grid of a viewer panel: opening an attachment for reading,
// and the revised copies of the main viewer.

#include "documents/viewer/DocumentViewer.h"

#include "documents/drafting/WordRevision.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/desktop/ShellService.h"
#include "platform/desktop/StoredFile.h"
#include "platform/controls/UiHelpers.h"
#include "common/BlobTransfer.h"
#include "shell/Session.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

// A stored file's name in the scratch folder: the attachment's own name
// after its row id, so two attachments never share a file.
QString viewerCopyName(qint64 id, const QString& title, const QString& extension)
{
    return platform::storedFileBaseName(u"%1_%2.%3"_s.arg(id).arg(platform::storedFileBaseName(title), extension));
}

} // namespace

// ---------------------------------------------------------------- attachments

void DocumentViewer::attachmentClick(int row, int col)
{
    if (row < 0 || row >= attachmentGrid_->rows())
        return;
    if (kind_ != ViewerKind::Main) {
        if (col == column(ViewerAttachmentCol::Action))
            openAttachment(attachmentGrid_->rowKey(row).toLongLong());
        return;
    }
    markAttachment(row);
    if (col == column(ViewerAttachmentCol::Name) || col == column(ViewerAttachmentCol::Second))
        openAttachment(attachmentGrid_->rowKey(row).toLongLong());
    else if (col == column(ViewerAttachmentCol::Action))
        openRevision(row);
}

// The row's name becomes the current cell, with the mark over it.
void DocumentViewer::markAttachment(int row)
{
    attachmentGrid_->setCol(column(ViewerAttachmentCol::Name));
    Picture23_->setGeometry(attachmentGrid_->cellRect(row, column(ViewerAttachmentCol::Name), attachmentGrid_->viewport()));
    Label1(132)->setText(attachmentGrid_->textMatrix(row, column(ViewerAttachmentCol::Name)));
    Picture23_->show();
    Picture23_->raise();
}

void DocumentViewer::openAttachment(qint64 id)
{
    const platform::WaitCursor hourglass;
    const std::optional<StoredAttachment> a = service_.storedAttachment(id);
    if (!a)
        return;
    if (!a->hasContent) {
        s_.messages().plain(this, u"附件内容为空"_s);
        return;
    }
    const QString name = viewerCopyName(a->id, a->title, a->extension);
    if (!platform::isViewableDocument(name)) {
        platform::openStoredFile(this, name, a->content, s_.paths(), s_.shell(), s_.fileDialogs(),
                                 s_.messages());
        return;
    }
    const QString path = platform::writeScratchCopy(s_.paths(), name, a->content);
    if (!s_.shell().open(path))
        s_.messages().plain(this, u"没有能够打开所选附件文件，可能您的电脑上没有安装相应的软件"_s);
}

// Hands a revision's working file to its program; a file that is not a
// known document type is never run, only left where the user can edit it.
void DocumentViewer::openWorkingFile(const QString& path)
{
    const QString saved = u"附件已保存为："_s + QDir::toNativeSeparators(path);
    if (!platform::isViewableDocument(path))
        s_.messages().plain(this, saved);
    else if (!s_.shell().open(path))
        s_.messages().plain(this, u"没有能够打开所选附件文件，可能您的电脑上没有安装相应的软件\n\n"_s + saved);
}

// The revised copy is made when first asked for; a Word package gets change
// tracking switched on in the copy written out. The working file stays
// until "更新修订" stores it back; asking again opens the same file.
void DocumentViewer::openRevision(int row)
{
    if (const QString file = working_.value(row); !file.isEmpty() && QFile::exists(file)) {
        openWorkingFile(file);
        return;
    }
    if (row >= attachments_.size())
        return;
    qint64 copyId = attachments_.at(row).revisionId;
    if (copyId == 0) {
        copyId = service_.revisionCopy(attachmentGrid_->rowKey(row).toLongLong());
        attachments_[row].revisionId = copyId;
        attachmentGrid_->setTextMatrix(row, column(ViewerAttachmentCol::CopyId), QString::number(copyId));
    }
    const std::optional<StoredAttachment> a = service_.storedAttachment(copyId);
    if (!a)
        return;
    if (!a->hasContent) {
        s_.messages().plain(this, u"附件内容为空"_s);
        return;
    }
    const QString name = viewerCopyName(a->id, a->title, a->extension);
    const QByteArray content = isWordPackage(a->extension) ? withTrackedChanges(a->content) : a->content;
    const QString path = QDir(s_.paths().scratchFolder()).filePath(name);
    if (!common::BytesToFile(content, path)) {
        s_.messages().plain(this, u"附件内容为空"_s);
        return;
    }
    working_.insert(row, path);
    opened_.insert(row, a->content);
    Label1(75)->show();
    openWorkingFile(path);
}

void DocumentViewer::保存修订附件()
{
    QStringList unreadable;
    for (auto it = working_.begin(); it != working_.end();) {
        QFile file(it.value());
        const qint64 copyId = attachments_.value(it.key()).revisionId;
        if (!file.exists()) {
            it = working_.erase(it);
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            unreadable << QDir::toNativeSeparators(it.value());
            ++it;
            continue;
        }
        service_.storeRevision(copyId, file.readAll(), opened_.value(it.key()));
        opened_.remove(it.key());
        it = working_.erase(it);
    }
    if (!unreadable.isEmpty()) {
        s_.messages().plain(this, u"以下修订文件无法读取，数据库中的修订附件保持不变：\n"_s + unreadable.join(u'\n'));
    }
}

} // namespace documents
