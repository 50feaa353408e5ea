#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>

namespace platform {
class Db;
}

namespace claims {

// One node of the subject picker's tree, parents before their children.
struct SubjectNode {
    QString key;
    QString parent;   // "" for a root node
    QString code;
    QString name;
};

// The trees of the expense subject picker: the lines of the department's
// approved budget plan of the year under their summary lines, or the chart
// of accounts under its parent subjects, for one expense category.
class SubjectTreeService {
public:
    explicit SubjectTreeService(platform::Db& db) : db_(db) {}

    QList<SubjectNode> budgetTree(const QString& deptCode, const QString& year, const QString& category);
    QList<SubjectNode> chartTree(const QString& category);
    // A subject of the chart with its ancestors, the topmost first, each
    // keyed by its code and " K"; empty for an unknown code. A parent cycle
    // ends at the subject met a second time.
    QList<SubjectNode> subjectWithAncestors(const QString& code);
    // The department's approved budget plans of the year of `today`, and in
    // January and February also of the year before.
    QStringList approvedPlans(const QString& deptCode, const QDate& today);

private:
    platform::Db& db_;
};

} // namespace claims
