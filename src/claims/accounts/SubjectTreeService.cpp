#include "claims/accounts/SubjectTreeService.h"

#include "platform/db/Db.h"

#include <QHash>
#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

// Nodes in the order they were added; a key already in the tree is skipped.
struct SubjectTreeBuilder {
    QList<SubjectNode> nodes;
    QSet<QString> keys;
    void add(const SubjectNode& n)
    {
        if (!keys.contains(n.key)) {
            keys.insert(n.key);
            nodes << n;
        }
    }
};

} // namespace

QList<SubjectNode> SubjectTreeService::budgetTree(const QString& deptCode, const QString& year,
                                                  const QString& category)
{
    struct PlanLine {
        QString code, formula, name, category;
        int order = 0;
    };
    QList<PlanLine> lines;
    for (const platform::Row& r : db_.query(
             u"SELECT d.科目代码, d.公式, k.科目名称, c.类别, d.序"
             " FROM 预算计划 p INNER JOIN 预算详细 d ON p.计划编号 = d.计划编号"
             " INNER JOIN 财务科目 k ON d.科目代码 = k.科目代号"
             " LEFT JOIN 科目类别对应科目 c ON k.科目代号 = c.科目代号"
             " WHERE p.部门代号 = ? AND p.年度 = ? AND p.审核通过 = 1 AND p.审核完成日期 IS NOT NULL"
             " ORDER BY d.序"_s,
             {deptCode, year}))
        lines << PlanLine{r.text(u"科目代码"_s), r.text(u"公式"_s), r.text(u"科目名称"_s), r.text(u"类别"_s),
                          int(r.integer(u"序"_s))};

    SubjectTreeBuilder tree;
    // The summary line whose formula names line i; a formula cycle ends at
    // the line met a second time.
    std::function<QString(int, QSet<int>&)> parentOf = [&](int i, QSet<int>& seen) -> QString {
        const QString token = u"R"_s + QString::number(lines.at(i).order) + u"E"_s;
        for (int j = 0; j < lines.size(); ++j) {
            if (lines.at(j).formula.isEmpty() || !lines.at(j).formula.contains(token))
                continue;
            const QString key = u"X"_s + QString::number(j + 1);
            if (tree.keys.contains(key))
                return key;
            if (seen.contains(j))
                return {};
            seen.insert(j);
            const QString parent = parentOf(j, seen);
            tree.add({key, parent, lines.at(j).code, lines.at(j).name});
            return key;
        }
        return {};
    };
    for (int i = 0; i < lines.size(); ++i) {
        const PlanLine& l = lines.at(i);
        if (l.category != category || !l.formula.isEmpty())
            continue;
        QSet<int> seen{i};
        const QString parent = parentOf(i, seen);
        tree.add({u"VV"_s + QString::number(i + 1), parent, l.code, l.name});
    }
    return tree.nodes;
}

QList<SubjectNode> SubjectTreeService::chartTree(const QString& category)
{
    struct Subject {
        QString code, name, parent, category;
    };
    QList<Subject> subjects;
    QHash<QString, int> firstOf;
    for (const platform::Row& r : db_.query(
             u"SELECT k.科目代号, k.科目名称, k.上级科目代号, c.类别"
             " FROM 财务科目 k LEFT JOIN 科目类别对应科目 c ON k.科目代号 = c.科目代号"
             " WHERE k.终止日期 IS NULL ORDER BY LEN(k.上级科目代号), k.上级科目代号, k.科目代号"_s)) {
        const QString code = r.text(u"科目代号"_s);
        if (!firstOf.contains(code))
            firstOf.insert(code, int(subjects.size()));
        subjects << Subject{code, r.text(u"科目名称"_s), r.text(u"上级科目代号"_s), r.text(u"类别"_s)};
    }

    SubjectTreeBuilder tree;
    // The node of a subject, added with its missing ancestors; a parent
    // cycle ends at the subject met a second time.
    std::function<QString(const QString&, QSet<QString>&)> nodeOf = [&](const QString& code,
                                                                       QSet<QString>& seen) -> QString {
        const QString key = u"K "_s + code;
        if (tree.keys.contains(key))
            return key;
        const auto at = firstOf.constFind(code);
        if (at == firstOf.constEnd() || seen.contains(code))
            return {};
        seen.insert(code);
        const Subject& s = subjects.at(*at);
        const QString parent = s.parent.isEmpty() ? QString() : nodeOf(s.parent, seen);
        tree.add({key, parent, s.code, s.name});
        return key;
    };
    for (const Subject& s : subjects) {
        if (s.category != category || s.parent.isEmpty())
            continue;
        QSet<QString> seen{s.code};
        const QString parent = nodeOf(s.parent, seen);
        tree.add({u"K "_s + s.code, parent, s.code, s.name});
    }
    return tree.nodes;
}

QList<SubjectNode> SubjectTreeService::subjectWithAncestors(const QString& code)
{
    QList<SubjectNode> chain;
    QSet<QString> seen;
    QString next = code;
    while (!next.isEmpty() && !seen.contains(next)) {
        seen.insert(next);
        const auto r = db_.first(u"SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 WHERE 科目代号 = ?"_s, {next});
        if (!r)
            break;
        const QString parent = r->text(u"上级科目代号"_s);
        chain.prepend({next + u" K"_s, parent.isEmpty() ? QString() : parent + u" K"_s, next,
                       r->text(u"科目名称"_s)});
        next = parent;
    }
    // An ancestor missing from the chart, or a cycle, leaves the topmost at the top.
    if (!chain.isEmpty())
        chain.first().parent.clear();
    return chain;
}

QStringList SubjectTreeService::approvedPlans(const QString& deptCode, const QDate& today)
{
    QVariantList years{QString::number(today.year())};
    if (today.month() < 3)
        years << QString::number(today.year() - 1);
    QString sql = u"SELECT 计划编号 FROM 预算计划 WHERE 部门代号 = ? AND 审核通过 = 1 AND 审核完成日期 IS NOT NULL"
                  " AND 年度 IN (?"_s;
    if (years.size() > 1)
        sql += u", ?"_s;
    sql += u") ORDER BY 年度 DESC, 计划编号"_s;
    QStringList plans;
    for (const platform::Row& r : db_.query(sql, QVariantList{deptCode} + years))
        plans << r.text(u"计划编号"_s);
    return plans;
}

} // namespace claims
