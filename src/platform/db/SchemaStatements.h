#pragma once

// The statements the embedded file keeps of its own objects (a table's, an
// index's, a trigger's, a view's), read token by token as the engine's own
// tokenizer reads them: blanks and comments (-- to the line's end, /* */)
// pass between tokens, a name may be quoted ("…", […], `…`, or a text '…'
// where the engine takes one as a name), and a word is made of letters,
// digits, _ and $, any character beyond ASCII included. What a statement
// means (its columns, its keys, the order each compares by) is the engine's
// to say; these functions only find where in the text a part the engine
// named stands, and change the text there and nowhere else. Only the
// structure's files (Schema*.cpp) use them.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {

// A column's definition in a CREATE TABLE statement: its name as the
// engine reads it, and its whole definition as the statement writes it,
// from its name to its last token.
struct ColumnText {
    QString name;
    QString definition;
};

// The column definitions of a CREATE TABLE statement, in order; its table
// constraints are left out.
QList<ColumnText> columnTexts(const QString& createTable);

// The statement with `definitions` added as columns after its last column.
QString withColumnsAdded(const QString& createTable, const QStringList& definitions);

// Whether the statement names the collation `order` (COLLATE order).
bool namesOrder(const QString& statement, const QString& order);

// The statement with every collation it names `from` named `to`; nothing
// else of it changes.
QString namingOrder(const QString& statement, const QString& from, const QString& to);

// A unique key of a table as the engine describes it: its columns in order,
// whether it is the table's primary key, and the collation each of its
// parts is to take (an empty one stays as it is).
struct KeyOrders {
    QStringList columns;
    bool primary = false;
    QStringList orders;
};

// The CREATE TABLE statement with the parts of its key `key` (its PRIMARY
// KEY, or the UNIQUE constraint of those columns, a column's own one
// included) comparing as `key.orders` says. A column's own key cannot name
// an order for its column, so it becomes a constraint of the table (its
// name, its direction and its conflict clause with it). Empty where the
// statement holds no such key.
QString withKeyOrders(const QString& createTable, const KeyOrders& key);

// The CREATE INDEX statement with its parts (the indexed columns or
// expressions, in order) comparing as `orders` says (an empty one stays as
// it is). Empty where the statement holds fewer parts.
QString withIndexOrders(const QString& createIndex, const QStringList& orders);

// The condition of a partial index (what follows its WHERE); empty for an
// index of every row.
QString indexCondition(const QString& createIndex);

} // namespace platform
