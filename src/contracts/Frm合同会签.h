#pragma once

#include "contracts/CountersignService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class FlexGrid;
}
namespace shell {
class Session;
}

namespace contracts {

// Contract countersigning: the contracts waiting at the user's department
// and post by department, the chosen contract's sheet with its attachments
// and answers, and the user's agreement, disagreement or saved opinion.
class Frm合同会签 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm合同会签(shell::Session& session, QWidget* parent = nullptr);

    void 会签合同列表();
    void 合同信息显示(const QString& number);
    void 审批列表(const QString& number);
    void 附件列表(qint64 contractId);
    void 清空合同信息();
    void 清空附件();
    void 同意();
    void 不同意();
    void 保存审批意见();
    void 收付款计划();
    void 履行计划();

protected:
    void activated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nodeClicked(QTreeWidgetItem* node);
    void decide(Decision decision);
    void takeOutOfTree(const QString& number);
    void showPeriod();
    void openAttachment(int index);
    void placeApprovalPanel();
    void fitTreeToTitles();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    CountersignService service_;
    std::optional<ContractSheet> shown_;   // the contract of the chosen tree entry
    QList<RecordAttachment> attachments_;

    QTreeWidget* TreeView1 = nullptr;
    QSplitter* split_ = nullptr;           // the tree beside the sheet
    QLineEdit* Text1[10] = {};
    QPlainTextEdit* clauses_ = nullptr;    // Text1(7)
    QPlainTextEdit* opinion_ = nullptr;    // Text1(10)
    QLabel* qualified_ = nullptr;          // Label1(16)
    QLabel* period_ = nullptr;             // Label1(17)
    QListWidget* Picture7 = nullptr;       // the attachment entries
    QWidget* Picture2 = nullptr;           // the contract sheet
    QWidget* Picture10 = nullptr;          // the approval list panel
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command16 = nullptr;
    QPushButton* Command27 = nullptr;
};

} // namespace contracts
