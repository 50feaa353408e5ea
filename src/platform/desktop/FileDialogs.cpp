#include "platform/desktop/FileDialogs.h"

#include "platform/focus/ChildWindow.h"
#include "platform/core/Conversions.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QIdentityProxyModel>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// A file's size as the Chinese desktop writes it: "75 字节" below a
// kilobyte, else two decimals of the unit it reaches ("8.17 KB", "1.00 MB").
QString chineseFileSize(qint64 bytes)
{
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    if (bytes < 1024)
        return chinese.toString(bytes) + u" 字节"_s;
    static constexpr const char16_t* units[] = {u"KB", u"MB", u"GB", u"TB", u"PB", u"EB"};
    double size = double(bytes) / 1024;
    std::size_t unit = 0;
    while (size >= 1024 && unit + 1 < std::size(units)) {
        size /= 1024;
        ++unit;
    }
    return chinese.toString(size, 'f', 2) + u' ' + QString::fromUtf16(units[unit]);
}

// The dialog's list shows a file's size and time in the Chinese desktop's
// forms ("8.17 KB", 2026/12/14 9:05), whatever the system's regional
// settings say.
class ChineseFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && (index.column() == sizeColumn || index.column() == timeColumn))
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                if (index.column() == timeColumn)
                    return rt::format(files->lastModified(source), u"yyyy/m/d h:nn"_s);
                if (!files->isDir(source))
                    return chineseFileSize(files->size(source));
            }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int sizeColumn = 1;   // the file system model's "Size"
    static constexpr int timeColumn = 3;   // and its "Date Modified"
};

void showChineseList(QFileDialog& dialog)
{
    dialog.setProxyModel(new ChineseFileList(&dialog));
}

// The dialog shown as every modal window is, over its opener's main window,
// and waited for; true when the user accepted it.
bool accepted(QDialog& dialog)
{
    showAndWait(&dialog);
    return dialog.result() == QDialog::Accepted;
}

} // namespace

QString QtFileDialogService::chooseFile(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    showChineseList(dialog);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.purpose == FileDialogRequest::Purpose::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else if (request.purpose == FileDialogRequest::Purpose::Folder) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!accepted(dialog) || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QStringList FileDialogService::chooseFiles(QWidget* parent, const FileDialogRequest& request)
{
    const QString file = chooseFile(parent, request);
    return file.isEmpty() ? QStringList{} : QStringList{file};
}

QStringList QtFileDialogService::chooseFiles(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    showChineseList(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!accepted(dialog))
        return {};
    return dialog.selectedFiles();
}

std::optional<QFont> QtFileDialogService::chooseFont(QWidget* parent, const QFont& initial, const QString& title)
{
    QFontDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    if (!accepted(dialog))
        return std::nullopt;
    return dialog.selectedFont();
}

} // namespace platform
