#pragma once

#include "documents/records/SentDocumentService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTextEdit;

namespace platform {
class AppError;
class BodyView;
class RichTextEdit;
}

namespace shell {
class Session;
}

namespace documents {

// The sent-document view: one document read-only with its body, route,
// answers and attachments. It writes nothing to the database; the files it
// writes out (its page, the pictures it added, the attachments it opened)
// are removed when it closes. No Q_OBJECT: moc skips the class name.
class frmXZ已发文件箱 : public platform::ChildWindow {
public:
    explicit frmXZ已发文件箱(shell::Session& session, QWidget* parent = nullptr);
    ~frmXZ已发文件箱() override;

    // Shows the view (one instance) on document `id`, in front; a view that
    // is already open keeps its document.
    static frmXZ已发文件箱* open(shell::Session& session, QWidget* from, qint64 id);

    qint64 显示文件ID = 0;
    // Reads the document 显示文件ID names, once.
    void Form_Load();
    void 已发文件显示();
    void 已发附件列表(qint64 id);
    void lstAccessory_DblClick(int row);
    void lstSuggest_DblClick(int row);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void cleanUp();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    SentDocumentService service_;
    QStringList written_;         // files this window wrote and removes
    bool loaded_ = false;

    QLabel* lblTitle = nullptr;
    QLabel* lblFileState = nullptr;
    QLabel* lblType = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFileNumber = nullptr;
    QLineEdit* txtUgent = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLineEdit* txtWriter = nullptr;
    QLineEdit* txtWriteDate = nullptr;
    QLineEdit* txtSendDate = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QLineEdit* txtStation = nullptr;
    QLineEdit* txtEndDate = nullptr;
    platform::RichTextEdit* txtContent = nullptr;
    platform::BodyView* WebBrowser1 = nullptr;
    QWidget* bodyHolder_ = nullptr;
    QTextEdit* txtPath = nullptr;
    QListWidget* lstAccessory = nullptr;
    QListWidget* lstSuggest = nullptr;
    QTextEdit* Text2 = nullptr;
};

} // namespace documents
