#pragma once

#include "platform/bodies/BodyView.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QPrinter;

namespace platform {

// The body view on the Chromium engine. The engine's headers stay in the
// .cpp: nothing that includes this file pays for them. The view is built into
// a library of its own, apart from the client's, which the running client
// loads when it creates its first view (QtBodyViewFactory).
//
// Each view browses in a private session of its own (nothing is kept on
// disk) with the page's scripts off. The engine gets the page and its
// pictures from the view itself, only from the view's folders, the page as
// decodePageFile() reads it; nothing else, on the disk or the network, is
// loaded. The page cannot navigate away on its own: links, forms and refresh
// headers that lead elsewhere are refused. The client's own script, which
// copies the live field values into the markup, runs in a world of its own,
// apart from the page.
class HtmlBodyView : public QWidget, public BodyView {
public:
    explicit HtmlBodyView(const QStringList& folders, QWidget* parent = nullptr);
    ~HtmlBodyView() override;

    QWidget* widget() override { return this; }
    void navigate(const QString& file) override;
    QString currentFile() const override;
    QString bodyMarkup() override;
    bool print(QWidget* parent) override;
    void printToPdf(const QString& file) override;
    void scrollTo(int x) override;
    int scrollX() override;
    void setSheet(SheetOrientation sheet) override;
    SheetOrientation sheet() const override;

    // The page to this printer without a dialog: a printer writing a PDF file
    // gets the page's text as text, any other the printed pages.
    void printTo(QPrinter& printer);

protected:
    // The engine puts a new widget of its own in its view for a page drawn by
    // a new renderer, and hides the old one: a focus left on the hidden one
    // goes to the new one as soon as it shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace platform
