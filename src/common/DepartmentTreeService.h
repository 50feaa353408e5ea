#pragma once

#include <QList>
#include <QString>

namespace platform {
class Db;
}

namespace common {

// How a window orders the departments of its picker tree: top-level nodes
// and the children of each node keep this order.
enum class DepartmentOrder {
    DisplayPosition,     // 职能部门new.显示协调位置 (most windows)
    CodeLengthThenCode,  // shortest codes first, then by code (the office desk)
    Code,                // by code
};

// Which current posts a department lists.
enum class PostScope {
    Categorised,  // only posts whose category and whose department's category exist
    Any,          // every current post of the department
};

// A current department with the superior named by its latest 上级部门new row
// ("" when it has none or the row names none).
struct Department {
    QString code;
    QString name;
    QString parentCode;
    bool operator==(const Department&) const = default;
};

// A department in its place in the tree: parentCode is the department it
// sits under ("" at the top level), depth 0 at the top.
struct PlacedDepartment {
    QString code;
    QString name;
    QString parentCode;
    int depth = 0;
    bool operator==(const PlacedDepartment&) const = default;
};

// A current post of a department, with its holder (empty when vacant or
// when the holder has no employee row).
struct Post {
    QString code;
    QString name;
    QString holderName;
    QString holderEnglishName;
    QString holderCode;          // the holder's staff number; empty for a vacant post
    bool operator==(const Post&) const = default;
};

// Places the departments depth first, each directly after its superior and
// sisters in list order; the top level holds those without a superior. A
// department listed more than once keeps its first row. One whose chain of
// superiors reaches no top-level department (a superior that has ended or
// is no department at all, or superiors that name each other) is left out,
// with everything below it.
QList<PlacedDepartment> placeDepartments(const QList<Department>& departments);

// The organisation read for the department and post picker trees. Read only.
class DepartmentTreeService {
public:
    explicit DepartmentTreeService(platform::Db& db) : db_(db) {}

    // The current departments (职能部门new.终止日期 empty), each with its
    // latest superior, in the given order. Throws DbError.
    QList<Department> departments(DepartmentOrder order) const;
    // departments() placed as a tree.
    QList<PlacedDepartment> tree(DepartmentOrder order) const;
    // The current posts of a current department by post code. Throws DbError.
    QList<Post> posts(const QString& departmentCode, PostScope scope = PostScope::Categorised) const;

private:
    platform::Db& db_;
};

} // namespace common
