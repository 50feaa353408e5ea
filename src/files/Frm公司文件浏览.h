#pragma once

#include "files/CompanyFileService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

class QPushButton;

namespace platform {
class ElidedLabel;
class PdfView;
}

namespace shell {
class Session;
}

namespace files {

// The viewer of a company file kept as PDF: shows the file from its bytes,
// never from a copy on disk, under a line naming the file. A viewer already
// open shows the file asked for. The PDF view is made when the first file is
// shown.
class Frm公司文件浏览 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm公司文件浏览(shell::Session& session, QWidget* parent = nullptr);

    // Reads the file (the user's level checked again) and shows it; false,
    // with the reason shown, when it cannot be shown. A file refused by its
    // checks leaves the shown one in place; once the checks pass, the shown
    // file is let go before the new one is read, so that only one file is
    // held in memory.
    bool showFile(qint64 id);
    qint64 shownId() const { return shownId_; }

    // Opens the viewer for the file: modal from the query window, as an
    // ordinary window in front from the upload window.
    static void open(shell::Session& session, QWidget* opener, qint64 id, bool modal);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();
    // Lets go of the shown file: an empty view under the empty title line.
    void letGo();
    void makeView();
    bool display(StoredCompanyFile file);
    static Frm公司文件浏览* instance(shell::Session& session, QWidget* opener);
    void present(QWidget* opener, bool modal);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    CompanyFileService service_;
    platform::ElidedLabel* Title = nullptr;   // the file's number, category and name
    QPushButton* Command1 = nullptr;  // 退出
    platform::PdfView* view_ = nullptr;   // a child of this window
    qint64 shownId_ = 0;
};

} // namespace files
