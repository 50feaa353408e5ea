#pragma once

#include "platform/db/Db.h"

#include <array>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class Clock;
}

namespace approvals::budget {

// A plan as the plan lists show it.
struct BudgetPlan {
    QString 计划编号;
    QString 部门代号;
    QString 审核状态;
};

// A line of a plan, or of a comparison, as the plan grids show it. The
// amounts stay as stored: Null when empty, which the grids show blank.
struct BudgetPlanLine {
    QString 计划编号;
    QString 科目代码;
    QString 科目名称;
    QVariant 年度预算总额;
    std::array<QVariant, 12> months;   // 一月 … 十二月
    QString 备注;
    QString 公式;                       // a plan's own lines only
    QString 预算控制;                   // the scheme's control mode
    QString 部门代号;                   // the plan's department and year,
    QString 年度;                       // with a plan's own lines only
};

// An approval row of a plan with the name of a holder of its post.
struct PlanApprovalHolder {
    QString 计划编码;
    int 环节序号 = 0;
    QString 姓名;
};

// The department and post of an assignment.
struct AssignedPost {
    QString 职能部门代号;
    QString 岗位代号;
};

// The month columns of a plan line, 一月 … 十二月, each prefixed with the
// table's alias and a dot, joined by ", ".
QString planMonthColumns(const QString& alias);
// A line as read with its months and whichever of the line's other columns
// the query selected.
BudgetPlanLine planLineOf(const platform::Row& row);

// Reads and writes of the budget plan tables shared by the plan approval and
// plan query windows. Every method throws AppError; the calling window shows
// it under "系统提示" and goes on with an empty result. Table and column names
// handed in are accepted only from the fixed list of what the windows look up.
class cmdlYSSP {
public:
    cmdlYSSP(platform::Db& db, platform::Clock& clock);

    // Every plan.
    QList<BudgetPlan> GetYSJH();
    // The plans of a department, of one approval state unless checkState is empty.
    QList<BudgetPlan> GetYSJHInfo(const QString& depNum, const QString& checkState);
    // The plans of a department whose year lies between the two (both included).
    QList<BudgetPlan> GetYSJHInfoByDepNumAndYear(int startYear, int endYear, const QString& depNum);
    // A plan's lines in ID order, each with its account name, the plan's
    // department and year and the scheme's control mode.
    QList<BudgetPlanLine> GetYSXX(const QString& planNum);
    // A plan's approval rows with the names of their posts' current holders;
    // with an empty plan number every row with every holder ever.
    QList<PlanApprovalHolder> GetYSJHSPInfo(const QString& planNum);
    // The opinion on the plan's approval row of that department and post.
    QString GetYSJHSPByDepNumAndWorkNum(const QString& planNum, const QString& depNum, const QString& workNum);
    // The result column of the first row whose key column holds the value.
    QString GetNumByName(const QString& tableName, const QString& keyField, const QString& keyValue,
                         const QString& resultField);
    QString GetNameByNum(const QString& tableName, const QString& keyField, const QString& keyValue,
                         const QString& resultField);
    // Department and post of every assignment of the employee "GM-001".
    QList<AssignedPost> GetDNumAndWNumByENum();
    // The employee code of the first assignment of that department and post.
    QString GetENumByDNumAndWNum(const QString& depNum, const QString& workNum);
    // Stores an opinion on one approval row and leaves it pending: an empty
    // text when stored, "数据保存失败，未找到对应数据！" when there is no such row;
    // throws RuleError with stepAnsweredText() when the row was answered.
    QString UpdateYSSP(const QString& planNum, const QString& depNum, const QString& workNum,
                       const QString& opinion, const QString& stepNum);
    // Whether the step of that department and post lies behind the plan.
    bool CheckPassed(const QString& planNum, const QString& depNum, const QString& workNum);
    // Rejects the plan at that step.
    void SetUnChecked(const QString& planNum, const QString& depNum, const QString& workNum);
    // Approves the step and delivers the next one, or approves the plan.
    void SetChecked(const QString& planNum, const QString& depNum, const QString& workNum);
    // One column of a table, every row in the order of another column.
    QStringList FillComboBoxFromSQL(const QString& tableName, const QString& fieldName, const QString& orderField,
                                    const QString& indexText);
    // Every row of the last comparison with its account name.
    QList<BudgetPlanLine> GetJHBJJGInfo();

private:
    QList<BudgetPlan> plans(const QString& sql, const QVariantList& values);
    QString lookUp(const QString& tableName, const QString& keyField, const QString& keyValue,
                   const QString& resultField);

    platform::Db& db_;
    platform::Clock& clock_;
};

// "数据保存失败，未找到对应数据！"
QString opinionRowMissingText();
// "该审批环节已经答复过了，请刷新后再处理！"
QString stepAnsweredText();
// The condition that a post assignment (table alias `a`) holds its post at a
// moment: entered on or before it and not left before its day (the leaving
// day is the last day held). It binds the moment, then the moment's date.
QString heldAtCondition(const QString& a);

} // namespace approvals::budget
