#pragma once

#include "documents/shared/BodyMarkup.h"
#include "documents/records/DocumentRecordService.h"
#include "documents/shared/DraftService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <optional>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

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

class RouteEditor;

// The drafting box: a new document, or a stored one in the mode its Tag
// names ("草稿", "关联起草", "重新拟稿" or "转发文件", "|" and the document's
// UniqueID), with its type and name, header, body (rich text in Text3 or an
// HTML page in the body view) and route (the embedded route editor).
// No Q_OBJECT: moc skips the class name.
class frmXZ文件草稿箱New : public platform::ChildWindow {
public:
    explicit frmXZ文件草稿箱New(shell::Session& session, QWidget* parent = nullptr);

    // Shows the drafting box (one instance) on the document the Tag names,
    // with the heading, in front; the one way other windows open it.
    static frmXZ文件草稿箱New* open(shell::Session& session, QWidget* from, const QString& tag,
                                     const QString& heading);

    // Life of the window.
    void Form_Load();
    void Form_Activate();
    void 关联文件内容显示();
    void 新建草稿();

    // The type and name tree and the seal tree.
    void 读取文件类型();
    void TreeView2_NodeClick(QTreeWidgetItem* node);
    void TreeView3_NodeClick(QTreeWidgetItem* node);
    // The record of the node TreeView2 shows as selected (empty for a type).
    DocumentNameRecord selectedRecord() const;

    // Header fields.
    void 读取紧急程度设置();
    void Combo1_Click(int row);
    void Combo2_Click(int row);
    void Combo3_Click(int row);
    void Picture8_Click(int index);
    void MonthView1_DateClick(const QDate& date);

    // Bodies.
    QString bodyFormat() const { return bodyFormat_; }   // Label24.Tag: "HTML", "RTF" or empty
    bool isHtmlBody() const { return bodyFormat_ == QStringLiteral("HTML"); }
    platform::RichTextEdit* richText() const { return Text3; }
    platform::BodyView* bodyView();
    // The page's HTML with the number in place of "《编号自动生成》", shown again.
    QString 获取网页内容(const QString& number);
    // The placeholders of the body filled with the window's values.
    bool 获取发送网页内容(QString& body);
    // The form fields of the body frozen into text.
    QString 发送网页内容(QString& body);
    void 插入行列表();
    void Command2_Click();
    // The rich-text body as the HTML the system shows rich-text documents in.
    QString 转换() const;
    // 打印: the HTML body through the print dialog, the rich text on the printer.
    void 打印();

    // The rich-text toolbar.
    void Check3_Click(int index);
    void Option1_Click(int index);
    void Label19_Click(int index);
    void Command9_Click();
    void Command13_Click();
    void Command11_Click(int field, int index);
    void Command14_Click();
    void Text3_SelChange();
    void Option2_Click();
    void Option4_Click();

    // Saving and sending (true when the draft was saved / sent).
    bool 保存草稿();
    bool 发送草稿();
    // The attachment grid: a stored document's rows (its own draft's as
    // stored rows, another document's as copies), files added from disk,
    // the chosen name's templates, the grid's actions and deletes.
    void 文件附件列表(qint64 documentId, bool listOnly);
    void 批添加附件();
    void 附件模板列表();
    void 删除当前附件();
    void 删除附件记录();
    void markAttachment(int row);   // the row marker on a chosen row
    void MSFlexGrid1_Click(int row, int col);
    void MSFlexGrid1_DblClick(int row);
    const QList<DraftAttachmentRow>& attachmentRows() const { return attachments_; }

    // Window state the save and send of the window read.
    bool RelatedDocumentLinked = false;
    QString LinkedDocumentId;
    int ApprovalDocumentFlag = 0;
    QString DrafterEnglishName;
    QStringList DeptAbbreviations;
    QString documentId() const { return documentId_; }   // Picture10.Tag
    // The link a continued draft was saved with (kept in its row by the save).
    std::optional<qint64> draftLinkId() const { return draftLinkId_; }
    RouteEditor& routeEditor() const { return *route_; }

protected:
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startNewRecord();
    // The attachment rows as a new record saves them: stored rows written
    // out as copies, working copies as files of their own.
    void carryAttachmentsToNewRecord();
    void buildWindow();
    QWidget* buildTopBar();
    QWidget* buildHeader();
    QWidget* buildRichTextPanel();
    QWidget* buildHtmlPanel();
    void buildPopups();
    void dropUnder(QWidget* picker, const QWidget* field);
    void placeRouteEditor();
    void keepBodyPlace(bool keep);
    void keepRouteToItsBar(bool keep);
    void keysBackToBody();
    void layoutHtmlPage();
    void 载入模板(QTreeWidgetItem* node);
    void showRichText(const QString& rtf, const QString& caption, const QString& tag);
    void showHtmlPage(const QString& file);
    void selectDocumentName(const QString& 文件类型);
    void selectDepartment(const QString& code);
    void selectPost(const QString& code);
    void showAttachments(qint64 id);
    void setToolbarEnabled(bool enabled);
    bool passesDraftChecks(bool sending);
    bool askSealQuestions();
    DocumentRecordService recordService();
    DraftSaveInput saveInput(QString& madeBody);
    void afterSave(const DraftSaveResult& saved, const QString& body);
    void showAttachmentRows();
    QString fetchWorkingCopy(qint64 key, const QString& title, const QString& extension, bool fromTemplate);
    void openWorkingFile(const QString& path);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    DraftService service_;
    QList<DocumentNameRecord> records_;   // by the index stored in each node
    QString openedTag_;                   // the Tag the document shown was opened with
    bool reopen_ = false;                 // an opener asked for the Tag's document again
    std::optional<qint64> draftLinkId_;   // 关联文件ID of the continued draft
    QString documentId_;
    // The saved document's planned-route rows as opened or last saved.
    QList<ListedRouteRow> listedRoute_;
    std::optional<ListedRecord> listedRecord_;   // the document's row as read or last saved
    QString bodyFormat_;
    QList<RowTemplate> rows_;             // Combo4's insertable rows
    QList<DraftAttachmentRow> attachments_;   // the attachment grid's rows

    QLabel* Label1_1 = nullptr;
    QLabel* Label1_39 = nullptr;
    QLabel* Label13_0 = nullptr;
    QLabel* Label13_1 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label4[5] = {};
    QTreeWidget* TreeView2 = nullptr;
    QWidget* Picture10 = nullptr;
    QLineEdit* Text2[7] = {};
    QToolButton* Picture8[5] = {};
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check8 = nullptr;
    QLineEdit* Text11 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    int markedRow_ = -1;                  // the row marker's row, -1 hidden
    QLabel* Picture22 = nullptr;          // the notice while attachments are stored
    QLabel* Label2_13 = nullptr;
    QListWidget* Combo1 = nullptr;
    QListWidget* Combo2 = nullptr;
    QListWidget* Combo3 = nullptr;
    QCalendarWidget* MonthView1 = nullptr;
    QStackedWidget* bodies_ = nullptr;
    QWidget* Picture6 = nullptr;
    platform::RichTextEdit* Text3 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text9 = nullptr;
    QCheckBox* Check3[5] = {};
    QRadioButton* Option1[3] = {};
    QLabel* Label20 = nullptr;
    QWidget* Picture5 = nullptr;
    QWidget* Picture7 = nullptr;
    QLineEdit* Text10[2] = {};
    QCheckBox* Check4 = nullptr;
    QRadioButton* Option2[3] = {};
    QWidget* Picture9 = nullptr;
    QWidget* bodyHolder_ = nullptr;
    platform::BodyView* WebBrowser1 = nullptr;
    QScrollBar* HScroll2 = nullptr;
    QComboBox* Combo4 = nullptr;
    QPushButton* Command2 = nullptr;
    QRadioButton* Option4[2] = {};
    QWidget* Picture1 = nullptr;
    QTreeWidget* TreeView3 = nullptr;
    RouteEditor* route_ = nullptr;
    QWidget* routePanel_ = nullptr;       // the editor's Picture3
    QLabel* StatusBar1 = nullptr;
};

namespace texts {
inline const QString templateEmpty = QStringLiteral("范文内容为空，无法编辑，请选择更新文件");
inline const QString workingCopyExists = QStringLiteral("已经存在，是否要覆盖这个文件");
inline const QString chooseAnotherName = QStringLiteral("请输入一个新的文件名");
inline const QString templateAttachmentKept = QStringLiteral("您所选要删除的附件是文件规定要有的附件，不能删除");
inline const QString attachmentMissing = QStringLiteral("文件“%1”无法读取，未添加为附件。");
inline const QString attachmentCopyEmpty = QStringLiteral("附件“%1”没有内容，未复制。");
inline const QString askKeepLink = QStringLiteral("原文件是关联起草的文件，是否还要继续做关联起草处理？");
inline const QString rowMarkerGone = QStringLiteral("页面中已找不到可插入的行“%1”。");
}

} // namespace documents
