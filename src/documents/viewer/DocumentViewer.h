#pragma once

#include "documents/shared/DocumentViewerService.h"
#include "documents/records/RouteStepService.h"

#include <QFrame>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <map>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QCheckBox;
class QStackedWidget;
class QTextEdit;

namespace platform {
class AppError;
class BodyView;
class FlexGrid;
class RichTextEdit;
}
namespace shell {
class Session;
}

namespace documents {

class OpinionCellBox;

// The three viewer panels of the desk: the main viewer (documents from the
// desk lists and the desk's search results), the folder viewer (the folder
// and search lists) and the related-document viewer.
enum class ViewerKind { Main, Folder, Related };

// The row of action captions under a viewer. The approval actions put
// their handlers on it; until a caption has one it is greyed and says that
// the action is not available yet.
class ViewerActionBar : public QWidget {
public:
    explicit ViewerActionBar(QWidget* parent = nullptr);
    // Adds a caption Label1(index) (Label2, Label4 for the two named ones).
    QLabel* addAction(int index, const QString& caption, const QString& objectName = {});
    // Makes the caption act; an empty handler greys it again.
    void setAction(int index, std::function<void()> handler);
    bool isAvailable(int index) const;
    QLabel* action(int index) const { return labels_.value(index); }

private:
    QHash<int, QLabel*> labels_;
    QHash<int, std::function<void()>> handlers_;
    QLabel* notice_ = nullptr;   // says that the grey captions cannot act yet
};

inline const QString actionNotAvailableYet = QStringLiteral("尚未开放");

// The columns of a viewer's attachment grid: the name, two captions (the
// main viewer's "浏览原件" and "修订\查看", another viewer's kind of
// attachment and "浏览"), then, hidden, the attachment's ID, which the row
// carries as its key, and in the main viewer the ID of its revised copy.
enum class ViewerAttachmentCol { Name, Second, Action, Id, CopyId };
constexpr int column(ViewerAttachmentCol c) { return int(c); }

// One viewer panel: the header boxes, the body (an HTML page on the body
// view, or rich text), the attachment grid, the opinion list, the route
// list (main viewer), the tab captions and the action bar. It shows one
// document at a time and keeps that document's body format for its own
// prints.
class DocumentViewer : public QFrame {
public:
    DocumentViewer(ViewerKind kind, shell::Session& session, QWidget* parent = nullptr);

    ViewerKind kind() const { return kind_; }

    // Shows a document: header from the document row, body (the working
    // copy when `editable`), attachments, opinions and route; `fromSealStep`
    // when the main viewer opens it from a seal step. Throws AppError.
    void display(qint64 documentId, bool editable, bool fromSealStep = false);
    // The same for a related document reached through a "关联文件" caption,
    // whose body is rich text when its kind was never stored: false (and
    // nothing changes) when it has no delivery rows.
    bool displayRelated(qint64 documentId);

    qint64 documentId() const { return documentId_; }
    const ViewerDocument& document() const { return document_; }
    // The body format of the document this panel shows ("RTF", "HTML" or empty).
    const QString& bodyFormat() const { return document_.templateKind; }
    bool bodyEditable() const { return editable_; }
    // The body as the panel shows it now: the page's markup, or the RTF text.
    QString shownBody();
    // What shownBody() gave right after the body was read and shown (the
    // view's own rendering of document().body): the user changed the body
    // when shownBody() differs from it.
    const QString& bodyAsShown() const { return bodyAsShown_; }
    // A body the panel's user stored, as the view gave it: what a later save
    // of the body takes as read (document().body) and as shown.
    void bodyStored(const QString& body)
    {
        document_.body = body;
        bodyAsShown_ = body;
    }
    // Reads the body again and shows it, when another station stored one
    // since: the header, the lists and the typed opinions stay. Throws AppError.
    void rereadBody();
    QString richText() const;
    const QList<OpinionLine>& opinions() const { return opinions_; }
    const QList<ViewerAttachment>& attachmentRows() const { return attachments_; }

    // The viewer state that the openers leave for the actions: the Tag
    // ("通知|1234|5" on the main viewer, "1234|5" on the others).
    QString Tag;
    QLineEdit* header(int index) const { return header_.at(index); }
    QLabel* Label1(int index) const { return labels_.value(index); }
    ViewerActionBar* actionBar() const { return actionBar_; }
    platform::FlexGrid* attachmentGrid() const { return attachmentGrid_; }
    platform::FlexGrid* opinionGrid() const { return opinionGrid_; }
    // The main viewer's two answer panels, shown by the reply-kind caption
    // Label1(53): the reply panel Picture6(2) ("阅处", "回复": Text9, Check4,
    // the stock phrases, 确定, 保存意见, 取消/返回) and the approval panel
    // Picture6(3) ("查看回复", "盖章", "审批": Text1, Check3, 同意, 不同意,
    // 保存意见, 取消/返回). Each "要求回看审阅情况" asks the answered steps to
    // look again.
    QTextEdit* replyBox() const { return Text9_; }
    QCheckBox* replyReviewBackBox() const { return Check4_; }
    QTextEdit* approvalBox() const { return Text1_; }
    QCheckBox* reviewBackBox() const { return Check3_; }
    // The opinion the opening or a save stored, in both boxes: Esc on the
    // main viewer asks before it closes a view whose box holds an opinion
    // typed since (its 返回 closes as it always did).
    void showStoredOpinion(const QString& text);
    // A box whose text is `text` now holds what is stored.
    void opinionStored(const QString& text);
    bool opinionTyped() const;
    // Asks, as Esc does, before an opinion typed and not stored goes: true
    // when none was typed or the user lets it go (是); 否, the default, keeps it.
    // Asked in `question`'s words where the view goes by another way than
    // its 返回.
    bool mayDropTypedOpinion();
    bool mayDropTypedOpinion(const QString& question);
    QWidget* replyPanel() const { return replyPanel_; }
    QWidget* approvalPanel() const { return approvalPanel_; }
    // The review status of the main viewer, Picture6(6): the opinion grid
    // with 打印意见 and 返回 (the opinion grid itself on the other viewers).
    QWidget* reviewStatusPanel() const { return reviewPage_; }
    QCheckBox* ownOpinionsOnly() const { return Check14_; }
    platform::BodyView* bodyView() const { return view_; }
    // Where the body shows: the page, the rich text, the opinions or the route.
    QWidget* bodyArea() const;
    platform::RichTextEdit* richTextBox() const { return rich_; }

    // Shows or hides the attachment area (the "附件" and "正文" captions).
    void 附件区处理(bool show);
    // The routing panel the desk puts in place of the body (main viewer).
    void setRoutePanel(QWidget* panel);
    // Run before the routing panel shows (the desk may put it in place then).
    std::function<void()> onRouteShown;
    // "审阅情况": the review status in place of the body, above an open
    // answer panel; "返回" of the review status puts the body back.
    void showOpinions();
    void closeOpinions();
    // The reply-kind caption: the answer panel of its kind opens under a
    // shortened body, then the review status shows above it.
    void showAnswerPanel();
    // "取消/返回" of an answer panel, "正文" and a new opening: the answer
    // panels and the review status close and the body takes the full height.
    void closeAnswerPanels();
    // What an answering caption of the panels does (64, 87, 79, 78, 80); the
    // desk runs its action on the document shown.
    std::function<void(int index)> onAnswer;
    void showRoute();
    // "取消/返回" of the routing panel: the page it covered comes back.
    void closeRoute();

    // A click in the attachment grid: open for reading, or (main viewer,
    // column 2) make, write and open the revised copy; the main viewer marks
    // the row's attachment as the one last clicked. The folder and related
    // viewers open an attachment on its 浏览 (column 2) alone, and on a
    // double click anywhere in its row.
    void attachmentClick(int row, int col);
    // Stores every revised copy out for editing whose working file can be
    // read; "更新修订".
    void 保存修订附件();
    // The working file of a revised copy that is out for editing, by grid row.
    QString workingFile(int row) const { return working_.value(row); }

    // What the host does for the captions that reach beyond the panel.
    std::function<void(qint64 relatedId)> onRelated;
    std::function<void()> onPrintBody;
    std::function<void()> onPrintOpinions;
    std::function<void()> onClose;
    // What 返回 does: the view goes, and the host hears of it (onClose).
    void putAway();
    // The posts the user holds or acts for (whose opinions he sees).
    std::function<QStringList()> posts;
    // Reads the opinion list again (after steps were added: as for a
    // document not opened from a seal step).
    void fillOpinions(bool fromSealStep = false);
    // Errors of the panel's own handlers.
    std::function<void(const platform::AppError&)> report;

private:
    void build();
    void showDocument(qint64 documentId, bool editable, bool fromSealStep, bool unstoredKindIsRichText);
    void fillHeader(const ViewerDocument& d);
    void showBody();
    void fillAttachments();
    void openAttachment(qint64 id);
    void markAttachment(int row);
    void openRevision(int row);
    void openWorkingFile(const QString& path);
    QString pageFile() const;
    QLabel* caption(int index, const QString& text, std::function<void()> action);
    void buildAnswerPanels(QBoxLayout* column);
    QWidget* bodyPage() const;

    ViewerKind kind_;
    shell::Session& s_;
    DocumentViewerService service_;
    qint64 documentId_ = 0;
    ViewerDocument document_;
    QString bodyAsShown_;
    bool editable_ = false;
    QList<ViewerAttachment> attachments_;
    QList<OpinionLine> opinions_;
    QHash<int, QString> working_;   // grid row -> working file of its revised copy
    // grid row -> the revised copy's bytes as opened: the copy is stored
    // back only while it still holds them
    QHash<int, QByteArray> opened_;

    std::array<QLineEdit*, 7> header_{};
    QHash<int, QLabel*> labels_;
    QStackedWidget* bodyStack_ = nullptr;
    QWidget* viewHolder_ = nullptr;
    platform::BodyView* view_ = nullptr;
    platform::RichTextEdit* rich_ = nullptr;
    QWidget* attachmentArea_ = nullptr;
    platform::FlexGrid* attachmentGrid_ = nullptr;
    QFrame* Picture23_ = nullptr;   // the main viewer's mark over the attachment last clicked
    platform::FlexGrid* opinionGrid_ = nullptr;
    OpinionCellBox* Text6_ = nullptr;   // the main viewer's whole opinion over its cell
    QWidget* routePanel_ = nullptr;
    QWidget* beforeRoute_ = nullptr;   // the page the routing panel covers
    QWidget* reviewPage_ = nullptr;    // Picture6(6) on the main viewer
    QWidget* replyPanel_ = nullptr;    // Picture6(2)
    QWidget* approvalPanel_ = nullptr; // Picture6(3)
    QTextEdit* Text9_ = nullptr;
    QCheckBox* Check4_ = nullptr;
    QString storedReply_, storedApproval_;   // what Text9 and Text1 held as stored
    QTextEdit* Text1_ = nullptr;
    QCheckBox* Check3_ = nullptr;
    QCheckBox* Check14_ = nullptr;
    ViewerActionBar* actionBar_ = nullptr;
};

// The caption indexes of the three panels, as the desk names them.
struct ViewerNames {
    QString panel, header, attachmentGrid, opinionGrid;
    int countLabel, attachmentsTab, relatedTab, kindCaption;
};
const ViewerNames& viewerNames(ViewerKind kind);

} // namespace documents
