#include "claims/accounts/AccountPickerService.h"

#include "platform/db/Db.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace claims {

QList<AccountNode> AccountPickerService::tree(const AccountPickerHandOver& h, const QDateTime& now)
{
    QString sql;
    QVariantList values;
    const bool allocationMode = h.mode == allocationPickerMode;
    if (h.kind == u"预算"_s && !allocationMode) {
        sql = u"SELECT 财务科目.科目代号, 财务科目.科目名称, 财务科目.上级科目代号 FROM 财务科目"
              " INNER JOIN 预算体系明细表 ON 预算体系明细表.明细科目代号 = 财务科目.科目代号"
              " INNER JOIN 预算体系索引 ON 预算体系明细表.体系ID = 预算体系索引.ID"
              " INNER JOIN 职能部门new ON 职能部门new.职能部门类别代号 = 预算体系索引.部门类别代号"
              " WHERE 职能部门new.职能部门编号 = ? AND 预算体系索引.起始日期 <= ?"
              " AND (预算体系索引.终止日期 IS NULL OR 预算体系索引.终止日期 > ?)"_s;
        values << h.deptCode << now << now;
    } else if (h.kind == u"预算"_s || h.kind == u"非预算"_s || h.kind == u"其他"_s) {
        // The kind names one of three fixed flag columns.
        sql = u"SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 WHERE "_s + h.kind + u" = 1"_s;
    } else {
        return {};
    }
    if (!h.accountClass.isEmpty()) {
        sql += u" AND 财务科目.科目代号 IN (SELECT 科目代号 FROM 科目类别对应科目 WHERE 类别 = ?)"_s;
        values << h.accountClass;
    }
    sql += u" ORDER BY LEN(财务科目.科目代号), 财务科目.科目代号"_s;

    QList<AccountNode> out;
    QSet<QString> placed;
    // Adds an account after its missing ancestors, read from the whole
    // chart; a chain that loops or names no account ends at the top level.
    std::function<void(const QString&, const QString&, QString, QSet<QString>&)> place =
        [&](const QString& code, const QString& name, QString parent, QSet<QString>& chain) {
            if (placed.contains(code))
                return;
            chain.insert(code);
            if (!parent.isEmpty() && !placed.contains(parent)) {
                const auto p = chain.contains(parent)
                                   ? std::nullopt
                                   : db_.first(u"SELECT 科目代号, 科目名称, 上级科目代号 FROM 财务科目 WHERE 科目代号 = ?"_s,
                                               {parent});
                if (p)
                    place(p->text(u"科目代号"_s), p->text(u"科目名称"_s), p->text(u"上级科目代号"_s), chain);
                else
                    parent.clear();
            }
            placed.insert(code);
            out << AccountNode{code, name, parent};
        };
    for (const platform::Row& r : db_.query(sql, values)) {
        QSet<QString> chain;
        place(r.text(u"科目代号"_s), r.text(u"科目名称"_s), r.text(u"上级科目代号"_s), chain);
    }
    return out;
}

} // namespace claims
