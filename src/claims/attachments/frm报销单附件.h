#pragma once

#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/attachments/ClaimAttachmentService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace platform {
class ActionLabel;
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// 附件信息: the supporting documents of one claim line, one record at a
// time, with the record's invoice pictures and document files.
class frm报销单附件 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm报销单附件(shell::Session& session, QWidget* parent = nullptr);

    // Takes a new hand-over and loads the line's records afresh; unsaved
    // input is dropped. Coming back from a window opened here keeps it.
    void setHandOver(const ClaimAttachmentHandOver& handOver);
    const ClaimAttachmentHandOver& handOver() const { return handOver_; }

    void Command1_Click();   // 上一份
    void Command2_Click();   // 下一份
    void Command3_Click();   // 保存
    void Command5_Click();   // 删除
    void Command4_Click();   // 退出
    void Command6_Click();   // 浏览合同信息
    void Command8_Click();   // 查看 (purchase detail)
    void 原图处理();          // 添加图片
    void 文件附件处理();       // 添加文件
    void 删除图片();          // 删除附件
    void MSFlexGrid3_Click(int col);      // selects the activated file for 删除附件
    void MSFlexGrid3_DblClick(int col);   // opens the file

    int position() const { return n_; }
    int recordCount() const { return int(records_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void 读取附件记录();
    void 显示附件记录(int n);
    void 清空输入框();
    void 发票图片刷新(qint64 attachmentId);
    bool save();
    bool offerToSave();
    void applyMode();
    void showEmptyState(bool withHint);
    void enterNewEntry();
    void showPagingText();
    void takeShownValues();
    bool changed() const;
    QStringList boxTexts() const;
    void setLinkLabels(bool add, bool remove);
    void clearStrip();
    AttachmentInput input() const;
    // The amount box's text as a typed amount: one reading for the save,
    // the offer to save and the box's own rewrite.
    platform::Money typedAttachmentAmount() const;
    qint64 currentRecordId() const;
    void addFile(const QString& title, const QString& filter, const std::function<void(qint64, const QString&)>& store);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ClaimAttachmentHandOver handOver_;
    std::optional<ClaimAttachmentService> service_;
    QList<AttachmentRecord> records_;
    QList<AttachmentFile> files_;
    int chosenFile_ = -1;             // the file of the strip 删除附件 takes
    bool openOnActivation_ = false;   // Enter on the strip: its activation opens the file
    int n_ = 1;
    int currentRow_ = 0;   // 1-based row of the record list last shown or inserted; 0 none
    QStringList shown_;

    QWidget* Frame1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QList<QLineEdit*> Text1;        // 0..4 and 6; index 5 is the remark box
    QPlainTextEdit* Text1_5 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* labCount = nullptr;
    platform::ActionLabel* addPicture_ = nullptr;    // Label1(1)
    platform::ActionLabel* addDocument_ = nullptr;   // Label1(6)
    platform::ActionLabel* deleteFile_ = nullptr;    // Label1(2)
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command8 = nullptr;
    QWidget* Frame2 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPushButton* Command7 = nullptr;
};

} // namespace claims
