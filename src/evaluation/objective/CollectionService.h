#pragma once

#include "evaluation/objective/ObjectiveData.h"

#include <QDateTime>
#include <QVariantList>

namespace platform {
class Db;
class Dialect;
}
namespace shell {
class Session;
}

namespace evaluation::objective {

// A raw-data definition's statement ready to run: the text with the period
// bounds as bound values.
struct RawQuery {
    QString sql;
    QVariantList values;
};

// The result of a collection: the item and period it was made for, and the
// objects with their values.
struct Collection {
    QString K编号;
    QString 对象类别;
    QString 开始;
    QString 结束;
    QList<ObjectRow> rows;
};

// A stored collection record as the record list shows it.
struct CollectionRecord {
    qint64 id = 0;
    QString 客观数据记录编号;
    QString 对象类别;
    QDateTime 考评开始日期;
    QDateTime 考评结束日期;
    QDateTime 采集日期;
};

// Collecting objective data: runs an item's raw-data definitions for a
// period, computes each object's value from the item's formula, and stores
// and reads back collection records. Throws DbError and RuleError.
class CollectionService {
public:
    explicit CollectionService(shell::Session& session);

    // The current items collected by a department ("code name").
    QList<ObjectiveItem> items(const QString& deptCode, const QString& deptName);
    // An item's raw-data definitions in number order.
    QList<RawDefinition> definitions(const QString& kNo);

    // Runs the definitions for the period and computes every object's value.
    Collection collect(const ObjectiveItem& item, const QList<RawDefinition>& definitions,
                       const QString& startText, const QString& endText);

    // Stores a collection as one record with its details, all or nothing;
    // returns the new record.
    CollectionRecord save(const Collection& collection);

    QList<CollectionRecord> records(const QString& kNo);
    QList<ObjectRow> details(const QString& recordNo);

    // The statement of a definition with the period bounds bound: a token
    // standing alone (bare or as a whole quoted literal) becomes one value,
    // a token inside a longer literal is joined to its parts. Refuses a text
    // that is not one read-only SELECT.
    static RawQuery rawQuery(const platform::Dialect& dialect, const RawDefinition& definition,
                             const QString& startText, const QString& endText);
    // The objective value of one object from the item's formula and the
    // object's raw values (in definition order); the item's default when the
    // formula cannot be evaluated, empty text for an empty formula.
    static QString objectiveValue(const ObjectiveItem& item, const QList<RawDefinition>& definitions,
                                  const QStringList& raw);
    // The raw values as one stored text: each followed by "|".
    static QString joinRaw(const QStringList& raw);

private:
    shell::Session& session_;
};

} // namespace evaluation::objective
