#pragma once

#include "platform/Db.h"

#include <QString>
#include <QStringList>

namespace platform {
class Clock;
}

namespace approvals::budget {

// Reads and writes of the budget plan tables shared by the plan approval and
// plan query windows. Every method throws AppError; the calling window shows
// it under "系统提示" and goes on with an empty result. Table and column names
// handed in are accepted only from the fixed list of what the windows look up.
class cmdlYSSP {
public:
    cmdlYSSP(platform::Db& db, platform::Clock& clock);

    // Every plan.
    platform::Rows GetYSJH();
    // The plans of a department, of one approval state unless checkState is empty.
    platform::Rows GetYSJHInfo(const QString& depNum, const QString& checkState);
    // The plans of a department whose year lies between the two (both included).
    platform::Rows GetYSJHInfoByDepNumAndYear(int startYear, int endYear, const QString& depNum);
    // A plan's lines in ID order, each with its account name, the plan's
    // department and year and the scheme's control mode.
    platform::Rows GetYSXX(const QString& planNum);
    // A plan's approval rows with the names of their posts' current holders;
    // with an empty plan number every row with every holder ever.
    platform::Rows GetYSJHSPInfo(const QString& planNum);
    // The opinion on the plan's approval row of that department and post.
    QString GetYSJHSPByDepNumAndWorkNum(const QString& planNum, const QString& depNum, const QString& workNum);
    // The result column of the first row whose key column holds the value.
    QString GetNumByName(const QString& tableName, const QString& keyField, const QString& keyValue,
                         const QString& resultField);
    QString GetNameByNum(const QString& tableName, const QString& keyField, const QString& keyValue,
                         const QString& resultField);
    // Department and post of every assignment of the employee "GM-001".
    platform::Rows GetDNumAndWNumByENum();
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
    platform::Rows GetJHBJJGInfo();

private:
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
