#pragma once

#include "claims/ClaimService.h"
#include "platform/ChildWindow.h"

#include <QHash>
#include <QList>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace claims {

// 报销单处理: the department's claims in six status lists, and the editor in
// which a claim is written, saved, submitted, voided or re-filled.
class frm报销单处理 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm报销单处理(shell::Session& session, QWidget* parent = nullptr);

    // The lists.
    void 刷新全部();
    void 报销单列表(ClaimStatus status);
    void 翻页(int index);             // Image2: 0 first, 1 previous, 2 next, 3 last
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();

    // The editor.
    void 新报销单();
    void 凭证保存();
    void 保存();
    void 提交审批();
    bool 提交检查(qint64 claimId);
    bool 报销单作废(qint64 claimId);
    void 重新填报();
    void 凭证打印();
    void 返回列表();
    void 删除明细();                   // Picture4: the current line
    void MSFlexGrid5_Click();
    void 报销科目浏览();
    void 科目预算余额显示(int row);     // the 余额 cell of a line
    void 银行卡设置();                  // "设置" of the card panel
    // The department's payee accounts (MSFlexGrid3): a cell edit marks its
    // row "*"; 保存 stores the marked rows; 删除 the current row; 选择 takes it.
    void 对方帐号编辑(int row, int col, const QString& text);
    void Command12_Click();             // 新增
    void Command13_Click();             // 保存
    void Command14_Click();             // 删除
    void MSFlexGrid3_DblClick();        // 选择                // Command10(3): the subject picker for the current line
    // The subject picker writes its choice back here, for the current line.
    void 设置科目(const QString& code, const QString& name);

    // The editor mode: "新增", "重新填报", "新报销单" or the list a claim came from.
    const QString& mode() const { return mode_; }
    qint64 shownClaim() const { return claimId_; }
    bool saveSucceeded() const { return saved_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildList();
    void buildEditor();
    void fillPage(int page);
    int pageSize() const;
    void 报销单显示(const ClaimSummary& claim, ClaimStatus from);
    void 刷新报销单详细(qint64 claimId);
    void addEntryRow();
    void updateTotals();
    void applyEditable();
    bool editable() const;
    ClaimDraft draft() const;
    qint64 rowClaim(int row) const;
    const ClaimSummary* summaryOfRow(int row) const;
    void fail(const platform::AppError& e);
    QList<ExpenseCategory> categories_;

    shell::Session& session_;
    ClaimService service_;
    QHash<int, QList<ClaimSummary>> lists_;   // by ClaimStatus
    ClaimStatus shown_ = ClaimStatus::New;
    int page_ = 0;
    int pages_ = 0;
    QString mode_;
    qint64 claimId_ = 0;
    QString writer_;
    bool saved_ = false;
    bool activated_ = false;
    QList<qint64> refillSources_;             // re-fill: the old line of each row

    QFrame* Picture11_ = nullptr;             // the status tabs
    QFrame* Picture8_ = nullptr;              // the list panel
    QFrame* Picture1_ = nullptr;              // the editor panel
    QList<QPushButton*> tabs_;
    QList<QLabel*> counts_;
    QLabel* title_ = nullptr;                 // Label1(0)
    QLabel* pageLabel_ = nullptr;             // Label1(14)
    platform::FlexGrid* MSFlexGrid1_ = nullptr;
    platform::FlexGrid* MSFlexGrid5_ = nullptr;
    QLineEdit* number_ = nullptr;             // Text5(0)
    QComboBox* category_ = nullptr;           // Text5(1)
    QDateEdit* date_ = nullptr;               // Text5(2)
    QComboBox* claimant_ = nullptr;           // Text5(4)
    QRadioButton* budget_ = nullptr;          // Option2(0)
    QRadioButton* nonBudget_ = nullptr;       // Option2(1)
    QRadioButton* cash_ = nullptr;            // Option3(0)
    QRadioButton* bank_ = nullptr;            // Option3(1)
    QLineEdit* cardNo_ = nullptr;             // Text6(0)
    QLineEdit* cardBank_ = nullptr;           // Text6(1)
    QLineEdit* payeeUnit_ = nullptr;          // Text8
    QLineEdit* payeeBank_ = nullptr;          // Text9
    QLineEdit* payeeAccount_ = nullptr;       // Text10
    QLineEdit* cellEditor_ = nullptr;         // Text1
    QLabel* total_ = nullptr;
    QLabel* notOwn_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdSubmit_ = nullptr;        // Label1(33)
    QPushButton* cmdVoid_ = nullptr;          // Label1(34)
    QPushButton* cmdRefill_ = nullptr;
    QPushButton* cmdDeleteLine_ = nullptr;    // Picture4
    QPushButton* cmdSubject_ = nullptr;       // Command10(3)
    QFrame* Picture6_ = nullptr;              // the payee-account list
    platform::FlexGrid* MSFlexGrid3_ = nullptr;
    void 刷新对方帐号();
    QFrame* Frame2_ = nullptr;                // the budget balance frame
    QLineEdit* txtMoney_ = nullptr;
};

} // namespace claims
