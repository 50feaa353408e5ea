/*
 * Implements a body view that reads a page file into a string and records print requests instead
 * of printing, and the factory that hands such views out and keeps a list of them.
 */
#include "support/StringBodyView.h"

#include "platform/core/AppError.h"

#include <QFile>

namespace testing {

StringBodyView::StringBodyView(const QStringList& folders, QWidget* parent) : QWidget(parent), folders_(folders) {}

void StringBodyView::navigate(const QString& file)
{
    // The check, the opening and the decoding come before any member changes, so a navigation that
    // throws leaves the page shown before in place.
    const QString path = platform::checkedPageFile(file, folders_);
    QFile page(path);
    if (!page.open(QIODevice::ReadOnly))
        throw platform::AppError(platform::errnum::pathFileAccess, QStringLiteral("路径/文件访问错误"));
    markup = platform::pageBodyMarkup(platform::decodePageFile(page.readAll()));
    file_ = path;
    scrollX_ = 0;
    navigated.append(path);
}

bool StringBodyView::print(QWidget*)
{
    ++dialogPrints;
    if (!printAccepts)
        return false;
    printedPages.append(file_);
    return true;
}

void StringBodyView::printToPdf(const QString& file)
{
    pdfFiles.append(file);
}

platform::BodyView* StringBodyViewFactory::create(QWidget* parent)
{
    auto* view = new StringBodyView(platform::bodyPageFolders(paths_), parent);
    views.append(view);
    return view;
}

} // namespace testing
