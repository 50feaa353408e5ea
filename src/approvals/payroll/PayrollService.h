#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class Clock;
class Db;
}

namespace shell {
struct CurrentUser;
}

namespace approvals::payroll {

namespace texts {
inline const QString confirmAgree = QStringLiteral("确认同意这个工资单？");
inline const QString confirmDisagree = QStringLiteral("确认不同意这个工资单？");
inline const QString opinionRequired = QStringLiteral("请输入您的审批意见");
inline const QString stepGone = QStringLiteral("该工资单已不在您的部门岗位等待审批，列表将重新载入。");
}

// A sheet waiting at the user's department and post.
struct PendingSheet {
    QString number;     // 工资单编号
    QString typeCode;   // 类型编号
    QString typeName;   // 类型名称
    int payDay = 0;     // 发放日期

    QString key() const { return QStringLiteral("G") + number; }
    QString text() const;   // "月度工资 GZ2026-12 (发放日期：15日)"
    QString tag() const;    // "GZ01(15)"
};

// One line of a sheet's approval list.
struct ApprovalLine {
    qint64 id = 0;
    int step = 0;           // 审批环节
    QString approver;       // department, post and the approver's (or holder's) name
    bool answered = false;
    QDateTime answeredAt;
    QString opinion;
    bool agreed = false;
};

// A wage structure with its item headings ("项目编号 项目名称"), in order.
struct WageStructure {
    QString title;          // 结构编号 + " " + 结构名称
    QStringList items;
};

// One item amount of one sheet line, as the sheet query returns it.
struct SheetRecord {
    QString structure;      // 工资单明细.工资结构
    QString linkId;         // 对应ID
    QString deptCode, deptName;
    QString postCode, postName;
    QString employee, name;
    QString itemCode, itemName;
    QVariant amount;        // 金额; Null leaves the cell empty
    bool deduction = false; // 扣项
    bool gross = false;     // 应发项
    bool parameter = true;  // 参数项 (Null keeps the amount out of 实发)
    QString cardAmount, card, agency, account, transfer;   // 入卡金额 … 划账金额, "" for Null
};

// The sheet grid's content: line 0 is the heading row. Heading lines are
// shown dressed as caption rows (columns 1 to K − 2).
struct SheetLayout {
    enum class Kind { Heading, Employee, Totals };
    struct Line {
        Kind kind = Kind::Employee;
        QStringList cells;
    };
    int cols = 0;           // K = S + 12
    QList<Line> lines;
    bool hasLines() const { return lines.size() > 1; }
};

// The leading five columns' captions and the trailing captions.
QStringList sheetLeadingCaptions();
QStringList sheetTrailingCaptions();

// Lays a sheet out by its wage structures: item columns from the structures,
// 应发 and 实发 summed in exact money and rounded to two decimals after each
// addition, a heading row for every further structure and a totals row.
SheetLayout layoutSheet(const QList<WageStructure>& structures, const QList<SheetRecord>& records);

enum class Outcome { NextStep, Approved, Rejected };

// Payroll approval: the sheets waiting at the login post, their approval
// lists and structures, and the decisions.
class PayrollService {
public:
    PayrollService(platform::Db& db, const shell::CurrentUser& user, platform::Clock& clock);

    QList<PendingSheet> pending();
    QList<ApprovalLine> approvalLines(const QString& number);
    QList<WageStructure> structures(const QString& typeCode, int payDay);
    QString note(const QString& number);
    QList<SheetRecord> sheetRecords(const QString& number);

    // Answers the row (which must still be pending at the user's department
    // and post) and moves the sheet to the next live route step above the
    // answered one, or approves it; one transaction. Throws RuleError.
    Outcome agree(const PendingSheet& sheet, qint64 rowId, const QString& opinion);
    // Answers the row and rejects the sheet. Refuses a blank opinion.
    Outcome disagree(const PendingSheet& sheet, qint64 rowId, const QString& opinion);

private:
    int answer(const PendingSheet& sheet, qint64 rowId, const QString& opinion, bool agreed);
    void finish(const QString& number, bool passed);

    platform::Db& db_;
    const shell::CurrentUser& user_;
    platform::Clock& clock_;
};

} // namespace approvals::payroll
