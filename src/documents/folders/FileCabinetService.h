#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Db;
}

namespace documents {

// A node of the cabinet's tree, by its key: "K" all documents, "L$" + a
// type's 类型编号, "$" + a name's 文件编号.
struct CabinetNode {
    enum class Kind { All, Type, Name } kind = Kind::All;
    QString code;
};
// Reads a node key; a key of no known form is refused (RuleError).
CabinetNode cabinetNodeOfKey(const QString& key);

struct CabinetName {
    QString 文件编号;
    QString 文件名称;
};
struct CabinetType {
    QString 类型编号;
    QString 类型名称;
    QList<CabinetName> names;   // names not withdrawn, in the database's order
};

// One listed document.
struct CabinetRow {
    qint64 UniqueID = 0;
    QString 编号;
    QString 文件标题;
    QString 姓名;        // the drafter's name
    QString 文件名称;    // the name of its document name
    QString 文件类型;    // the code of its document name
    QDateTime 发送日期;  // invalid for a draft
};

// The send dates the tree listing takes: the month of `date`, its day, or
// the seven days up to and including it.
enum class CabinetPeriod { Month, Day, Week };

// The search panel's ticked conditions; an unset one takes no part.
struct CabinetSearch {
    std::optional<QString> 编号;
    std::optional<QString> 标题;       // contained in the title
    std::optional<QString> 拟稿人;     // staff number
    std::optional<QString> 部门;       // department code
    std::optional<QDate> 拟稿日期;
    std::optional<QDate> 发送日期;
    bool isEmpty() const { return !编号 && !标题 && !拟稿人 && !部门 && !拟稿日期 && !发送日期; }
};

struct CabinetPick {
    QString code;
    QString name;
};

// The file cabinet's reads: finished documents by type, name and period,
// and the search over all documents that are not voided.
class FileCabinetService {
public:
    explicit FileCabinetService(platform::Db& db) : db_(db) {}

    QList<CabinetType> tree() const;
    // Finished, not voided documents of the node sent in the period.
    QList<CabinetRow> list(const CabinetNode& node, const QDate& date, CabinetPeriod period) const;
    // Documents that are not voided; drafts (never sent) only of `userCode`.
    QList<CabinetRow> search(const CabinetSearch& conditions, const QString& userCode) const;
    // Current departments (code order), and the current staff holding posts
    // of one of them (one entry per post held).
    QList<CabinetPick> departments() const;
    QList<CabinetPick> drafters(const QString& deptCode) const;

private:
    QList<CabinetRow> rows(const QString& where, const QVariantList& values) const;
    platform::Db& db_;
};

namespace texts {
inline const QString cabinetNodeUnknown = QStringLiteral("文件柜的节点“%1”无效。");
}

} // namespace documents
