#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

class AppPaths;

// The sheet a body is laid out for.
enum class SheetOrientation { Portrait, Landscape };

// The width of a body view showing a page for an A4 sheet, in twips: 10200
// upright, 15880 across.
int sheetWidthTwips(SheetOrientation sheet);

// Shows the HTML page of a document body and answers what the document
// windows ask of it. Bodies written by other users are shown, never run: the
// page's own scripts are off, and a page and what it refers to (its pictures)
// load only from the client's page folders (bodyPageFolders()). Every
// operation waits until the page has finished loading.
//
// A window creates its view through the session's BodyViewFactory when it
// first shows a body; the client runs headless tests on a double that answers
// from a string.
class BodyView {
public:
    virtual ~BodyView() = default;

    // The widget to place in the window.
    virtual QWidget* widget() = 0;

    // Shows the page file and returns once it has loaded. Throws AppError 53
    // when the file does not exist and 75 when it lies outside the page
    // folders (what was shown before then stays), 75 too when the page fails
    // to load (the view is then empty).
    virtual void navigate(const QString& file) = 0;
    // The page file shown; empty before the first page.
    virtual QString currentFile() const = 0;

    // The markup of the page's body as the user sees it: what the user typed
    // into text fields and text areas, ticked in check boxes and radio
    // buttons and chose in lists is written into the markup (value, text,
    // checked, selected). Empty while no page is shown.
    virtual QString bodyMarkup() = 0;

    // The printer dialog, then the page to the printer chosen there; false
    // when the user cancelled. Throws AppError when printing fails.
    virtual bool print(QWidget* parent) = 0;
    // The page as a PDF file, on A4 of the view's sheet orientation.
    virtual void printToPdf(const QString& file) = 0;

    // Scrolls the page sideways to x (pixels of the page from its left edge).
    virtual void scrollTo(int x) = 0;
    // How far the page is scrolled sideways.
    virtual int scrollX() = 0;

    // The view takes the width of the sheet (sheetWidthTwips()); its height
    // stays. Printing uses the same orientation.
    virtual void setSheet(SheetOrientation sheet) = 0;
    virtual SheetOrientation sheet() const = 0;
};

// Creates the body views of the running client.
class BodyViewFactory {
public:
    virtual ~BodyViewFactory() = default;
    // A new view whose widget the parent owns.
    virtual BodyView* create(QWidget* parent) = 0;
    // Does the next piece of starting the engine behind the views, so that
    // the first body shows as quickly as the later ones; true while pieces
    // remain. Each piece holds the GUI thread a short while, so the caller
    // runs one at a time while the user is idle (whenIdle). A factory with
    // nothing to start, or done, does nothing and returns false.
    virtual bool warmUpStep() { return false; }
};

// The folders body pages load from: HTMLTemplate (with the pictures under
// it, fileimg included) and Temp, where the body print page is written. Both
// are created when missing.
QStringList bodyPageFolders(const AppPaths& paths);

// True when the path names a file inside one of the folders (links and ".."
// resolved; the file need not exist).
bool isInPageFolders(const QString& path, const QStringList& folders);

// The page file's full path when a body view may show it; throws AppError 53
// for a missing file and 75 for one outside the folders.
QString checkedPageFile(const QString& file, const QStringList& folders);

// The text of a page file as a browser reads it: by its byte order mark, else
// by the charset its head declares, else as GBK (the pages written by the
// company's programs declare none).
QString decodePageFile(const QByteArray& bytes);

// The markup inside the page's body element (all of it when there is none).
QString pageBodyMarkup(const QString& page);

} // namespace platform
