/*
 * Asks the user for files or a folder with a QFileDialog built anew for each call, its list passed
 * through a proxy that rewrites the time column. A cancelled dialog gives an empty result, so
 * callers need no separate flag.
 */
#include "platform/FileDialogs.h"

#include "platform/Conversions.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The dialog's list shows a file's time in the Chinese desktop's form
// (2026/12/14 9:05), whatever the system's regional settings say.
class ChineseFileTimes : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the displayed text is replaced; other roles and columns, or a source that is not a
        // QFileSystemModel, fall through to the base class.
        if (role == Qt::DisplayRole && index.column() == timeColumn)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return rt::format(files->lastModified(mapToSource(index)), u"yyyy/m/d h:nn"_s);
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int timeColumn = 3;   // the file system model's "Date Modified"
};

void showChineseTimes(QFileDialog& dialog)
{
    // The dialog is the proxy's parent, so the proxy is destroyed with it.
    dialog.setProxyModel(new ChineseFileTimes(&dialog));
}

} // namespace

QString QtFileDialogService::chooseFile(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    showChineseTimes(dialog);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.purpose == FileDialogRequest::Purpose::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // An existing file's name comes back without a question, so asking before overwriting is
        // left to the caller.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else if (request.purpose == FileDialogRequest::Purpose::Folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // The empty check guards constFirst(), which needs at least one entry.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList FileDialogService::chooseFiles(QWidget* parent, const FileDialogRequest& request)
{
    const QString file = chooseFile(parent, request);
    // An empty name becomes an empty list, not a list holding one empty string.
    return file.isEmpty() ? QStringList{} : QStringList{file};
}

QStringList QtFileDialogService::chooseFiles(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    showChineseTimes(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The request's purpose and default suffix are not read here: the dialog picks one or more
    // files that already exist.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace platform
