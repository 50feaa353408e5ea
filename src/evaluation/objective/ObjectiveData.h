#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {
class Row;
}

namespace evaluation::objective {

// One objective-data item as the settings and the collection use it.
struct ObjectiveItem {
    qint64 id = 0;
    QString K编号;
    QString K名称;
    QString 对象类别;
    QString 运算公式;
    QString 默认值;
    QString 数据格式;
    QString 采集部门;
    bool 共用数据 = false;
    bool operator==(const ObjectiveItem&) const = default;
};

// The item a row of KG客观数据设置 holds (its ID, K编号, K名称, 对象类别,
// 运算公式, 默认值, 数据格式, 采集部门 and 共用数据 columns).
ObjectiveItem objectiveItemFrom(const platform::Row& r);

// One raw-data definition: a stored query in three pieces with the names of
// its result columns, a default and the format of the period bounds.
struct RawDefinition {
    qint64 id = 0;
    QString Y编号;
    QString Y名称;
    QString Select语句;
    QString Group语句;
    QString Where语句;
    QString 对象编号字段;
    QString 对象名称字段;
    QString 数据字段;
    QString 默认值;
    QString 参数数据格式;
    QString K编号;
    bool operator==(const RawDefinition&) const = default;
};

// The definition a row of KG原始数据设置 holds (its ID, Y编号, Y名称, the three
// statements, the three field names, 默认值, 参数数据格式 and K编号 columns).
RawDefinition rawDefinitionFrom(const platform::Row& r);

// One evaluated object of a collection: its raw values, one per definition
// in definition order, and the objective value as shown.
struct ObjectRow {
    QString 对象编号;
    QString 对象名称;
    QStringList raw;
    QString 客观数据;
};

// A text column's value as written: empty text, never Null.
inline QVariant storedText(const QString& value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

} // namespace evaluation::objective
