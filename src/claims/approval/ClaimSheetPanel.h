#pragma once

#include "claims/approval/ClaimApprovalService.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class ActionLabel;
class FlexGrid;
}

namespace claims {

// The two claim sheets of the approval window: the ordinary sheet
// (Picture1: header, lines grid, totals with the amount in capitals) and the
// one-report sheet (Picture8, with its budget-lines panel Picture9). Which
// one shows follows the claim's 一事一报 flag; the links 审批, 查看审批情况
// and 取消 stand under either.
class ClaimSheetPanel : public QWidget {
    Q_OBJECT
public:
    explicit ClaimSheetPanel(QWidget* parent = nullptr);

    // Empties both sheets (清空报销单显示 without the opinion box).
    void clear();
    // Fills the sheet that fits the claim and shows it.
    void showClaim(const ClaimSheet& sheet);
    // The claim on the sheet; 0 when none.
    qint64 claimId() const { return claimId_; }
    bool showsOneReport() const;
    void setAnswerLinkVisible(bool visible);

    // What the sheet's links and the 附件 cells ask of the window.
    std::function<void()> onAnswer;              // 审批
    std::function<void()> onHistory;             // 查看审批情况
    std::function<void()> onCancel;              // 取消
    std::function<void(qint64 lineId)> onAttachments;

    platform::FlexGrid* linesGrid() const { return MSFlexGrid3; }
    platform::FlexGrid* budgetGrid() const { return MSFlexGrid4; }

private:
    void fillOrdinary(const ClaimSheet& s);
    void fillOneReport(const ClaimSheet& s);
    void linesClicked(int row, int col);   // the activated cell: the attachments column opens
    QLabel* valueLabel(int index, QWidget* parent);

    qint64 claimId_ = 0;
    QList<qint64> lineIds_;                 // the line of each grid row
    QWidget* Picture1 = nullptr;
    QWidget* Picture8 = nullptr;
    QWidget* Picture9 = nullptr;
    QList<QLabel*> header_;                 // Label1(12), (13), (1), (5), (7), (9), (11)
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* capitals_ = nullptr;            // Label1(53)
    QLabel* rmb_ = nullptr;                 // Label1(54)
    QLabel* tax_ = nullptr;                 // Label1(66)
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    platform::ActionLabel* answerLink_ = nullptr;   // Label1(55)
    QLabel* number14_ = nullptr;            // Label1(45)
    QLabel* type14_ = nullptr;              // Label1(43)
    QLabel* payment14_ = nullptr;           // Label1(46)
    QList<QLineEdit*> Text14;
    QPlainTextEdit* reason_ = nullptr;      // Text14(15)
    QPushButton* Command22 = nullptr;
    QPushButton* Command26 = nullptr;
    platform::FlexGrid* MSFlexGrid4 = nullptr;
};

} // namespace claims
