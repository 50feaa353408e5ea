#pragma once

#include "platform/bodies/BodyView.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace platform {
class AppPaths;
}

namespace testing {

// A body view without a browser, for headless window tests: it answers from
// a string. navigate() checks the file as the real view does and takes the
// markup inside the page's body element as it stands in the file; the test
// plays the user by editing `markup`, which bodyMarkup() answers. Prints and
// scrolling are recorded.
class StringBodyView : public QWidget, public platform::BodyView {
public:
    explicit StringBodyView(const QStringList& folders, QWidget* parent = nullptr);

    QString markup;               // the body as the user sees it
    QStringList navigated;        // every page shown, in order
    int dialogPrints = 0;         // printer dialogs shown
    bool printAccepts = true;     // the answer of the printer dialog
    QStringList printedPages;     // the page of each print the dialog let through
    QStringList pdfFiles;         // the files printToPdf() was asked for

    QWidget* widget() override { return this; }
    void navigate(const QString& file) override;
    QString currentFile() const override { return file_; }
    QString bodyMarkup() override { return file_.isEmpty() ? QString() : markup; }
    bool print(QWidget* parent) override;
    void printToPdf(const QString& file) override;
    void scrollTo(int x) override { scrollX_ = qMax(0, x); }
    int scrollX() override { return scrollX_; }
    void setSheet(platform::SheetOrientation sheet) override { sheet_ = sheet; }
    platform::SheetOrientation sheet() const override { return sheet_; }

private:
    QStringList folders_;
    QString file_;
    int scrollX_ = 0;
    platform::SheetOrientation sheet_ = platform::SheetOrientation::Portrait;
};

// Creates string views on the client's page folders and keeps track of them.
class StringBodyViewFactory : public platform::BodyViewFactory {
public:
    explicit StringBodyViewFactory(const platform::AppPaths& paths) : paths_(paths) {}
    platform::BodyView* create(QWidget* parent) override;
    // Counts the pieces of the engine's start it was asked for; it has two.
    bool warmUpStep() override { return ++warmUpSteps < 2; }
    int warmUpSteps = 0;

    // Every view created, in order (null once its window has gone).
    QList<QPointer<StringBodyView>> views;
    StringBodyView* last() const { return views.isEmpty() ? nullptr : views.last().data(); }

private:
    const platform::AppPaths& paths_;
};

} // namespace testing
