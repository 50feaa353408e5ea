#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace shell {
class Session;
}

namespace evaluation::setup {

// One grid row to write: id 0 inserts; any other id changes that row, and
// only while it still holds what the panel listed.
struct ObjectWrite {
    qint64 id = 0;
    QString code;
    QVariant name;          // a null QVariant writes Null
    QString listedCode;     // the row's 对象编号 and 对象名称 as listed
    QVariant listedName;
};

// One stored evaluated object of a system (a row of 考评对象设置), with what
// its panel shows beside it.
struct EvaluatedObject {
    qint64 id = 0;
    QString code;           // 对象编号
    QString name;           // 对象名称 ("" for Null)
    bool nameIsNull = false;
    QString groupCode;      // posts: the post's department; suppliers: the supplier's category
    QString groupName;
    bool operator==(const EvaluatedObject&) const = default;

    // The write of this listed row with a code and name from its grid row.
    ObjectWrite changedTo(const QString& newCode, const QVariant& newName) const;
};

// The staff categories of a post system as a panel shows them, with the
// stored 被考核岗位类别代号 as read.
struct StaffCategories {
    QStringList codes;
    QVariant read;
};

// A choice of the category or staff-category lists: its code and entry text.
struct ListEntry {
    QString code;
    QString text;           // code, a blank, name
    bool operator==(const ListEntry&) const = default;
};

// The evaluated objects of a system and the reference lists their panels
// pick from. Writes run in one transaction and check that the user's post
// keeps the system. Throws DbError and RuleError.
class ObjectService {
public:
    explicit ObjectService(shell::Session& session) : s_(session) {}

    // The system's current objects (终止日期 Null), in the database's order.
    QList<EvaluatedObject> objects(qint64 systemId);
    // The current objects that are posts of a department, by department code.
    QList<EvaluatedObject> postObjects(qint64 systemId);
    // The current objects that are suppliers with a known category.
    QList<EvaluatedObject> supplierObjects(qint64 systemId);

    // The posts of the department named by a department box's text (its
    // code is the text before the first blank, or the whole text), limited to
    // a post category unless the category is empty or "无".
    QList<ListEntry> posts(const QString& departmentText, const QString& categoryCode);
    // "无" and the post categories (岗位类别).
    QList<ListEntry> postCategories();
    // The staff categories (员工工号编码规则名称) and the codes stored for the system.
    QList<ListEntry> staffCategories();
    StaffCategories storedStaffCategories(qint64 systemId);

    QList<ListEntry> supplierCategories();
    QList<ListEntry> contractTypes();
    // The suppliers of a category by supplier code: code, blank, name.
    QList<ListEntry> suppliers(const QString& categoryCode);
    // "无", then the counterpart of every contract of the type by contract
    // number ("" for a contract without one).
    QStringList counterparts(const QString& typeCode);

    // Writes a panel's new rows and its changed ones in one transaction.
    // With staffCategories set, the system's 被考核岗位类别代号 is written in
    // the same transaction when the codes differ from those read. A listed
    // row, or the categories, changed or deleted meanwhile refuse the save
    // (platform::changedByAnotherStation()) and nothing is written. Answers
    // the categories as stored now.
    StaffCategories saveObjects(qint64 systemId, const QList<ObjectWrite>& rows,
                                const std::optional<StaffCategories>& staffCategories = std::nullopt);
    // Deletes one object row of the system, only while it still holds what
    // its panel listed (`listed`); one another station changed meanwhile is
    // kept (platform::changedByAnotherStation()). A row not (any more) the
    // system's is left at that.
    void deleteObject(qint64 systemId, const EvaluatedObject& listed);
    // Stores the ticked staff categories (Null when none) while the stored
    // ones are still those read; answers them as stored now.
    StaffCategories saveStaffCategories(qint64 systemId, const StaffCategories& categories);

private:
    StaffCategories writeStaffCategories(qint64 systemId, const StaffCategories& categories);
    shell::Session& s_;
};

} // namespace evaluation::setup
