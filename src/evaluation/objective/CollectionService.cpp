/*
 * Collects objective evaluation figures for a period and stores them as numbered records. A
 * definition's three statement parts become one parameterised query, whose rows are merged into
 * one row per object, with one raw value per definition, before the item's formula turns those
 * values into the final figure. Collecting only builds the result in memory; saving is a separate
 * step that writes the header and its detail rows in one transaction. Raw values are matched to
 * definitions purely by position, so one definition list, in one order, has to serve a whole
 * collection.
 */
#include "evaluation/objective/CollectionService.h"

#include "evaluation/objective/FormulaEvaluator.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/SqlGuard.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace evaluation::objective {

namespace {

// Both tokens have the same length, and the scanners rely on that: they step past either one by
// the size of this one.
const QString startToken = u"@参数1"_s;
const QString endToken = u"@参数2"_s;

// The period bound as the definition passes it: the date in its pattern, or
// the text unchanged for an empty pattern.
QString boundValue(const QString& text, const QString& pattern)
{
    if (pattern.isEmpty())
        return text;
    return platform::rt::format(platform::rt::toDate(text), pattern);
}

// A quoted literal's content split at the tokens, joined to the bound values.
void literalWithTokens(const QString& content, const platform::Dialect& dialect,
                       const QString& start, const QString& end, RawQuery& out)
{
    // Pieces are gathered in text order, and each token adds its ? and its bound value together,
    // so the positional parameters stay aligned. For example, the content "@参数1 00:00" gives the
    // parts ? and ' 00:00', which the dialect then concatenates, with the start bound appended to
    // the values.
    QStringList parts;
    qsizetype from = 0;
    for (;;) {
        const qsizetype a = content.indexOf(startToken, from);
        const qsizetype b = content.indexOf(endToken, from);
        qsizetype at = -1;
        bool isStart = false;
        // Takes whichever token comes first from the current position; a missing token is -1 and
        // must not win the comparison.
        if (a >= 0 && (b < 0 || a <= b)) {
            at = a;
            isStart = true;
        } else if (b >= 0) {
            at = b;
        }
        if (at < 0)
            break;
        // Text between tokens goes back into quotes as it stands. The caller keeps doubled quotes
        // doubled, so the piece is still a valid literal.
        if (at > from)
            parts.append(u"'"_s + content.mid(from, at - from) + u"'"_s);
        parts.append(u"?"_s);
        out.values.append(isStart ? start : end);
        from = at + startToken.size();
    }
    if (from < content.size())
        parts.append(u"'"_s + content.mid(from) + u"'"_s);
    // A literal that was nothing but a token becomes a bare ?, with no concatenation around it.
    out.sql += parts.size() == 1 ? parts.front() : dialect.concat(parts);
}

// The text guard's refusal of a definition's statement, which the engine's
// own refusal inside the stored queries' scope repeats; or, when the engine
// refused a function the statement calls, a refusal that names it.
platform::RuleError refusedStatement(const RawDefinition& definition, const QString& function = {})
{
    if (!function.isEmpty())
        return platform::RuleError(
            u"原始数据 %1 的语句调用了不允许的函数：%2，不能执行。"_s.arg(definition.Y编号, function));
    return platform::RuleError(u"原始数据 %1 的语句不是单一的查询语句，不能执行。"_s.arg(definition.Y编号));
}

} // namespace

CollectionService::CollectionService(shell::Session& session) : session_(session) {}

// An item's department is stored as code, one space and name in a single column, so the key is
// built the same way. Only items without an end date are returned.
QList<ObjectiveItem> CollectionService::items(const QString& deptCode, const QString& deptName)
{
    const platform::Rows rows = session_.db().query(
        u"SELECT ID, K编号, K名称, 对象类别, 流水号, 运算公式, 默认值, 数据格式, 采集部门, 开始日期, 终止日期, 共用数据"
        " FROM KG客观数据设置 WHERE 采集部门 = ? AND 终止日期 IS NULL"_s,
        {deptCode + u" "_s + deptName});
    QList<ObjectiveItem> result;
    for (const platform::Row& r : rows) {
        result.append(objectiveItemFrom(r));
    }
    return result;
}

// The order by number fixes which raw value belongs to which definition when this list is handed
// on to a collection.
QList<RawDefinition> CollectionService::definitions(const QString& kNo)
{
    const platform::Rows rows = session_.db().query(
        u"SELECT ID, Y编号, Y名称, Select语句, Group语句, Where语句, 对象编号字段, 对象名称字段, 数据字段,"
        " 默认值, 参数数据格式, K编号 FROM KG原始数据设置 WHERE K编号 = ? ORDER BY Y编号"_s,
        {kNo});
    QList<RawDefinition> result;
    for (const platform::Row& r : rows)
        result.append(rawDefinitionFrom(r));
    return result;
}

RawQuery CollectionService::rawQuery(const platform::Dialect& dialect, const RawDefinition& definition,
                                     const QString& startText, const QString& endText)
{
    const QString start = boundValue(startText, definition.参数数据格式);
    const QString end = boundValue(endText, definition.参数数据格式);
    // WHERE has to precede GROUP BY in SQL, so the parts are joined in that order and not in the
    // order the columns are read.
    const QString text = definition.Select语句 + u" "_s + definition.Where语句 + u" "_s + definition.Group语句;
    if (!platform::isSingleSelect(text))
        throw refusedStatement(definition);

    RawQuery out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // Quoted literals are consumed whole, so that a token inside quotes is bound as text while
        // one outside them is bound as a number.
        if (c == u'\'') {
            qsizetype j = i + 1;
            QString content;
            while (j < n) {
                if (text.at(j) == u'\'') {
                    // A doubled quote is an escaped quote inside the literal and does not end it.
                    // Both characters are kept, so the content can be quoted again unchanged.
                    if (j + 1 < n && text.at(j + 1) == u'\'') {
                        content += u"''"_s;
                        j += 2;
                        continue;
                    }
                    break;
                }
                content += text.at(j);
                ++j;
            }
            if (content.contains(startToken) || content.contains(endToken))
                literalWithTokens(content, dialect, start, end, out);
            else
                out.sql += text.mid(i, j + 1 - i);
            i = j + 1;
        } else if (QStringView(text).mid(i).startsWith(startToken) || QStringView(text).mid(i).startsWith(endToken)) {
            const bool isStart = QStringView(text).mid(i).startsWith(startToken);
            const QString value = isStart ? start : end;
            static const QRegularExpression digits(u"^[0-9]+$"_s);
            // Outside quotes the value stands where SQL expects a number. A pattern giving 202401
            // passes and is bound as an integer, while 2024-01-01 is refused with advice to quote
            // the token.
            if (!digits.match(value).hasMatch())
                throw platform::RuleError(
                    u"原始数据 %1 的语句中未加引号的参数值“%2”不是数字，请在参数两边加上单引号。"_s.arg(definition.Y编号, value));
            out.sql += u"?"_s;
            out.values.append(value.toLongLong());
            i += startToken.size();
        } else {
            out.sql += c;
            ++i;
        }
    }
    // Checked a second time because the rewritten text, not the stored one, is what reaches the
    // engine.
    if (!platform::isSingleSelect(out.sql))
        throw refusedStatement(definition);
    return out;
}

// Puts each raw value in place of its definition's number in square brackets, then evaluates the
// resulting text. With raw values 45 and 50 for Y1 and Y2, "[Y1]/[Y2]" is evaluated as "45/50". No
// formula gives an empty result without consulting the default; a formula that yields no value
// gives the item's default in the item's format.
QString CollectionService::objectiveValue(const ObjectiveItem& item, const QList<RawDefinition>& definitions,
                                          const QStringList& raw)
{
    if (item.运算公式.isEmpty())
        return {};
    QString formula = item.运算公式;
    // A definition without a raw value at its position is replaced by nothing, so its bracketed
    // number does not stay in the formula.
    for (qsizetype c = 0; c < definitions.size(); ++c)
        formula.replace(u"["_s + definitions[c].Y编号 + u"]"_s, c < raw.size() ? raw[c] : QString());
    const std::optional<double> value = evaluateFormula(formula);
    if (value)
        return platform::rt::format(*value, item.数据格式);
    return platform::rt::format(QVariant(item.默认值), item.数据格式);
}

// Every value is followed by a bar, the last one included: 5 and 7 become "5|7|". Reading the
// details back depends on that final bar.
QString CollectionService::joinRaw(const QStringList& raw)
{
    QString text;
    for (const QString& v : raw)
        text += v + u"|"_s;
    return text;
}

// Builds the result without writing anything. Shared data gives the same raw values to every open
// department; otherwise the objects come from the query rows themselves and are matched across
// definitions by object number.
Collection CollectionService::collect(const ObjectiveItem& item, const QList<RawDefinition>& definitions,
                                      const QString& startText, const QString& endText)
{
    // Refused before any statement runs, since both texts are converted to dates later, here and
    // when saving.
    if (!platform::rt::isDate(startText) || !platform::rt::isDate(endText))
        throw platform::RuleError(u"数据采集时段“%1”至“%2”不是有效的日期，请重新输入。"_s.arg(startText, endText));
    platform::Db& db = session_.db();
    // The raw-data statements are the users' own: each gets the stored
    // queries' time limit.
    const platform::Db::StoredQueryScope limited(db);
    Collection result;
    result.K编号 = item.K编号;
    result.对象类别 = item.对象类别;
    result.开始 = startText;
    result.结束 = endText;
    const qsizetype columns = definitions.size();

    // A definition's rows; a statement the engine refuses as a stored query
    // is refused in the text guard's words, or with the function refused.
    auto rowsOf = [&](const RawDefinition& d) {
        const RawQuery q = rawQuery(db.dialect(), d, startText, endText);
        try {
            return db.query(q.sql, q.values);
        } catch (const platform::StoredQueryRefusal& e) {
            throw refusedStatement(d, e.refusedFunction());
        }
    };
    // A field of a definition's rows, found once for all of them (they share
    // their columns) and read by position; a field the rows lack is refused
    // when a value of it is wanted.
    struct Field {
        // A reference, not a copy: it points into the definition, which outlives the field within
        // the loop pass.
        const QString& name;
        int at;
    };
    auto fieldOf = [](const platform::Rows& rows, const QString& name) {
        // An empty result has no first row to search, and the -1 does no harm there because no
        // value is then read.
        return Field{name, rows.isEmpty() ? -1 : rows.front().indexOf(name)};
    };
    auto valueOf = [](const platform::Row& r, const Field& field, const RawDefinition& d) {
        if (field.at < 0)
            throw platform::RuleError(u"原始数据 %1 的查询结果中没有字段“%2”。"_s.arg(d.Y编号, field.name));
        return r.textAt(field.at);
    };

    if (item.共用数据) {
        const platform::Rows departments = db.query(
            u"SELECT 职能部门编号, 职能部门名称 FROM 职能部门new WHERE 终止日期 IS NULL"_s);
        // The raw list is created at full length so that the loop below can assign by column
        // index.
        for (const platform::Row& r : departments)
            result.rows.append({r.text(u"职能部门编号"_s), r.text(u"职能部门名称"_s), QStringList(columns), {}});
        for (qsizetype c = 0; c < columns; ++c) {
            const RawDefinition& d = definitions[c];
            if (d.Select语句.isEmpty())
                continue;
            const platform::Rows rows = rowsOf(d);
            const Field value = fieldOf(rows, d.数据字段);
            for (const platform::Row& r : rows) {
                QString v = valueOf(r, value, d);
                if (v.isEmpty())
                    v = d.默认值;
                // Each query row overwrites the previous one for all departments, so the last
                // row's value is the one that remains.
                for (ObjectRow& o : result.rows)
                    o.raw[c] = v;
            }
        }
    } else {
        // A new object starts with every definition's default.
        QStringList defaults;
        for (const RawDefinition& each : definitions)
            defaults.append(each.默认值);
        // Each object's row by its number: an object's number is the key it
        // was first found under and never changes after.
        QHash<QString, qsizetype> rowOfObject;
        for (qsizetype c = 0; c < columns; ++c) {
            const RawDefinition& d = definitions[c];
            if (d.Select语句.isEmpty())
                continue;
            const platform::Rows rows = rowsOf(d);
            const Field object = fieldOf(rows, d.对象编号字段);
            const Field name = fieldOf(rows, d.对象名称字段);
            const Field value = fieldOf(rows, d.数据字段);
            rowOfObject.reserve(rowOfObject.size() + rows.size());
            result.rows.reserve(result.rows.size() + rows.size());
            // Rows of different definitions meet in one object row. If the first definition
            // returns A with 5 and the second returns A with 7 and B with 3, A holds 5 and 7,
            // while B holds the first definition's default and 3. An object repeated within one
            // definition keeps its last value.
            for (const platform::Row& r : rows) {
                const QString key = valueOf(r, object, d);
                const auto known = rowOfObject.constFind(key);
                qsizetype at = known == rowOfObject.cend() ? -1 : *known;
                if (at < 0) {
                    at = result.rows.size();
                    result.rows.append({{}, {}, defaults, {}});
                    rowOfObject.insert(key, at);
                }
                // The reference is taken only after the append above, which may move the list's
                // storage.
                ObjectRow& o = result.rows[at];
                if (o.对象编号.isEmpty())
                    o.对象编号 = key;
                // The first name that is not empty is kept. The name field is read only while one
                // is still needed, so a definition lacking that field is refused only in that
                // case.
                if (o.对象名称.isEmpty())
                    o.对象名称 = valueOf(r, name, d);
                const QString v = valueOf(r, value, d);
                o.raw[c] = v.isEmpty() ? d.默认值 : v;
            }
        }
    }
    // Runs after all definitions are merged, because the formula may use any of the columns.
    for (ObjectRow& o : result.rows)
        o.客观数据 = objectiveValue(item, definitions, o.raw);
    return result;
}

// Stores a collection as one header and one detail row per object, and returns the header as
// saved, with its new id and number.
CollectionRecord CollectionService::save(const Collection& collection)
{
    if (collection.K编号.isEmpty())
        throw platform::RuleError(u"请先选择客观数据项目并采集数据。"_s);
    platform::Db& db = session_.db();
    CollectionRecord record;
    record.对象类别 = collection.对象类别;
    record.考评开始日期 = platform::rt::toDate(collection.开始);
    record.考评结束日期 = platform::rt::toDate(collection.结束);
    record.采集日期 = session_.clock().now();

    platform::Transaction tx(db);
    // On an empty table the maximum is null and converts to 0, so numbering starts at 1.
    qint64 serial = db.scalar(u"SELECT MAX(流水号) AS LSH FROM KG客观数据记录"_s).toLongLong() + 1;
    for (;;) {
        // The serial is padded to eight digits: 42 becomes KG-00000042. If that number is already
        // in use the serial moves on, and the header stores the serial finally chosen, so the next
        // maximum starts from there.
        record.客观数据记录编号 = u"KG-%1"_s.arg(serial, 8, 10, QChar(u'0'));
        if (!db.first(u"SELECT ID FROM KG客观数据记录 WHERE 客观数据记录编号 = ?"_s, {record.客观数据记录编号}))
            break;
        ++serial;
    }
    record.id = db.insert(
        u"INSERT INTO KG客观数据记录 (客观数据记录编号, K编号, 对象类别, 考评开始日期, 考评结束日期, 采集日期, 采集人, 流水号)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {record.客观数据记录编号, collection.K编号, collection.对象类别, record.考评开始日期, record.考评结束日期,
         record.采集日期, session_.user.CurrentUserCode, serial},
        u"ID"_s);
    for (const ObjectRow& o : collection.rows) {
        db.exec(u"INSERT INTO KG客观数据明细 (客观数据记录编号, 对象编号, 对象名称, 原始数据, 客观数据) VALUES (?, ?, ?, ?, ?)"_s,
                {record.客观数据记录编号, storedText(o.对象编号), storedText(o.对象名称), storedText(joinRaw(o.raw)), storedText(o.客观数据)});
    }
    // Reached only when the header and all its details are in, so a record is not committed with
    // part of its objects.
    tx.commit();
    return record;
}

// The zero padding makes the text order of the record numbers follow their serials, up to eight
// digits.
QList<CollectionRecord> CollectionService::records(const QString& kNo)
{
    QList<CollectionRecord> result;
    for (const platform::Row& r : session_.db().query(
             u"SELECT ID, 客观数据记录编号, 对象类别, 考评开始日期, 考评结束日期, 采集日期 FROM KG客观数据记录"
             " WHERE K编号 = ? ORDER BY 客观数据记录编号"_s,
             {kNo})) {
        result.append({r.integer(u"ID"_s), r.text(u"客观数据记录编号"_s), r.text(u"对象类别"_s),
                       r.dateTime(u"考评开始日期"_s), r.dateTime(u"考评结束日期"_s), r.dateTime(u"采集日期"_s)});
    }
    return result;
}

QList<ObjectRow> CollectionService::details(const QString& recordNo)
{
    QList<ObjectRow> result;
    for (const platform::Row& r : session_.db().query(
             u"SELECT 对象编号, 对象名称, 原始数据, 客观数据 FROM KG客观数据明细 WHERE 客观数据记录编号 = ?"_s,
             {recordNo})) {
        ObjectRow o{r.text(u"对象编号"_s), r.text(u"对象名称"_s), {}, r.text(u"客观数据"_s)};
        QString raw = r.text(u"原始数据"_s);
        // Removes just the closing bar, so that splitting does not yield an extra empty value.
        // Empty values inside survive: "5||" becomes "5|" and splits into 5 and an empty text.
        if (raw.endsWith(u'|'))
            raw.chop(1);
        // Tests the stored text, not the shortened one: a lone "|" is one empty value, while an
        // empty or null column means no values at all.
        if (!r.isNull(u"原始数据"_s) && !r.text(u"原始数据"_s).isEmpty())
            o.raw = raw.split(u'|');
        result.append(o);
    }
    return result;
}

} // namespace evaluation::objective
