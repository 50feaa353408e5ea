#pragma once

#include "print/frm打印控制.h"

#include <QString>

#include <optional>

// What the evaluation system window hands to each window it opens. Each
// receiving window takes its struct before it is shown and reads nothing
// from the opener's controls; nothing is handed back through these.
namespace evaluation {

// The system types, by the 类型 text of 考评体系标识, with their numbers.
enum class SystemType {
    Unknown = 0,
    Department = 1,   // "针对部门考核"
    Post = 2,         // "针对岗位考核"
    Supplier = 3,     // "针对供方测评"
    Contract = 4,     // "合同执行情况考评"
};

// The type of a 类型 text; any other text is Unknown (number 0).
inline SystemType systemTypeOf(const QString& 类型)
{
    if (类型 == QStringLiteral("针对部门考核"))
        return SystemType::Department;
    if (类型 == QStringLiteral("针对岗位考核"))
        return SystemType::Post;
    if (类型 == QStringLiteral("针对供方测评"))
        return SystemType::Supplier;
    if (类型 == QStringLiteral("合同执行情况考评"))
        return SystemType::Contract;
    return SystemType::Unknown;
}

// The 类型 text of a type; empty for Unknown.
inline QString systemTypeText(SystemType type)
{
    switch (type) {
    case SystemType::Department: return QStringLiteral("针对部门考核");
    case SystemType::Post: return QStringLiteral("针对岗位考核");
    case SystemType::Supplier: return QStringLiteral("针对供方测评");
    case SystemType::Contract: return QStringLiteral("合同执行情况考评");
    case SystemType::Unknown: break;
    }
    return {};
}

// The header window (Frm考评体系名称设置). No 标识ID: a new system, shown
// without blocking. With one: that system, shown modally; 列表位置 is the
// 0-based position of its entry in the hub's system list, which the header
// gives back to the hub's callback when the system is saved.
struct SystemHeaderOpenTags {
    std::optional<qint64> 标识ID;
    int 列表位置 = -1;

    bool isNew() const { return !标识ID.has_value(); }
    bool operator==(const SystemHeaderOpenTags&) const = default;
};

// The standards window (frm考评标准设置), modal, for one saved item.
struct StandardsOpenTags {
    enum class Mode { 分值分, 等级分 };
    Mode 模式 = Mode::分值分;     // standards by value range or by grade
    qint64 项目ID = 0;
    QString 项目名称;
    qint64 标识ID = 0;            // the item's system: the copy panel lists its items

    // "分值分" or "等级分", the caption of the editor's option.
    QString modeText() const { return 模式 == Mode::分值分 ? QStringLiteral("分值分") : QStringLiteral("等级分"); }
    bool operator==(const StandardsOpenTags&) const = default;
};

// The result grade bands window (frm考评结果评判标准设置), a child window
// of the main window, for one system.
struct GradeBandsOpenTags {
    qint64 标识ID = 0;
    bool operator==(const GradeBandsOpenTags&) const = default;
};

// The scorer set-up window (frm考评数据输入部门设置), modal, for one
// subjective item. It gets both the system's type number (1 to 4; above 2
// only the superior and independent groups are offered) and the system's
// 标识ID (its evaluated objects and its other items are found by it).
struct ScorerSetupOpenTags {
    qint64 标识ID = 0;
    SystemType 类型号 = SystemType::Unknown;
    QString 类型;                  // the system's 类型 text
    qint64 项目ID = 0;
    QString 项目名称;

    // The hand-over of one item of a system whose 类型 text is given; the
    // type number follows from the text.
    static ScorerSetupOpenTags of(qint64 标识ID, const QString& 类型, qint64 项目ID, const QString& 项目名称)
    {
        return {标识ID, systemTypeOf(类型), 类型, 项目ID, 项目名称};
    }

    int typeNumber() const { return static_cast<int>(类型号); }
    bool offersAllGroups() const { return typeNumber() <= 2; }
    bool operator==(const ScorerSetupOpenTags&) const = default;
};

// The custom print window (frm打印控制): the opener's name, Frm考评体系设置,
// and one document whose header condition is 编号 = the shown 体系编号.
using PrintControlOpenTags = print::打印控制参数;

} // namespace evaluation
