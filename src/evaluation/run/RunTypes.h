#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QMetaType>
#include <QVariant>

// The plain values that the organising window, the control screen and their
// services hand to one another.
namespace evaluation::run {

// System types by number, as the object lists and the scorer rules use them.
enum SystemType { noType = 0, departments = 1, posts = 2, suppliers = 3, contracts = 4 };
// The type number of a system's 类型 text; noType for any other text.
int systemTypeOf(const QString& typeText);

// Object choices of superior and subordinate scorers.
QString choiceAll();         // "A 全部对象"
QString choiceOwnDept();     // "B 本部门对象"
QString choiceRegion();      // "C 区域对象"

// A system the user's department and post are responsible for.
struct SystemEntry {
    qint64 标识ID = 0;
    QString 体系编号;
    QString 体系名称;
    QString text() const { return 体系编号 + u' ' + 体系名称; }
};

// The chosen system's attributes.
struct SystemInfo {
    qint64 标识ID = 0;
    QString 体系编号;
    QString 体系名称;
    QString 类型;
    QString 考评周期要求;
    QVariant 被考核岗位类别代号;  // Null or the stored category codes
    int typeCode = noType;
};

// A candidate evaluated object of the organising window's list.
struct Candidate {
    QString 对象编号;
    QString 对象名称;
    QString 小结岗位;  // the post that writes the self-summary; empty for none
};

// An evaluation run: system, period and name.
struct RunKey {
    qint64 标识ID = 0;
    QDate 起始;
    QDate 终止;
    QString 名称;  // may be empty
    bool operator==(const RunKey&) const = default;
};

// What the start action needs.
struct StartRequest {
    SystemInfo system;
    RunKey run;
    QList<Candidate> objects;  // the ticked objects, in list order
};

// One sheet of a run as the start keeps it.
struct RunSheet {
    qint64 考评表ID = 0;
    QString 考评对象编号;
    QString 考评对象;
    bool finished = false;
};

// A scorer row of a subjective item, joined to its item.
struct ScorerSetting {
    QString 项目编号;
    QString 项目名称;
    QString 标准描述;
    qint64 项目ID = 0;
    int 直接打分 = 0;
    int 等级分值 = 0;
    double 上评 = 0;
    double 下评 = 0;
    double 独评 = 0;
    QString 上评权重组成;
    QString 下评权重组成;
    QString 部门;      // 考评打分部门代号
    QString 岗位;      // 考评打分岗位代号
    QString 组别;
    QString 对象选择;
    QString 对象;      // region department list of a "C" row
    double 权重 = 0;
};

// The peer and self switches of an item.
struct PeerSelfSetting {
    int 有自评 = 0;
    int 有互评 = 0;
    double 本部门互评 = 0;
    double 互评 = 0;
    double 自评 = 0;
    QString 项目编号;
    QString 项目名称;
    QString 标准描述;
    qint64 项目ID = 0;
    int 直接打分 = 0;
    int 等级分值 = 0;
};

// A score row to be written (unless an equal one exists).
struct NewScoreRow {
    qint64 考评表ID = 0;    // the sheet item
    qint64 考评索引ID = 0;  // the sheet
    QString 部门编号;
    QString 岗位编号;
    QString 考评对象编号;
    QString 考评对象;
    qint64 项目ID = 0;
    QString 项目编号;
    QString 项目名称;
    QString 标准描述;
    int 直接打分 = 0;
    int 等级分值 = 0;
    double 权重 = 0;
    QString 组别;
    QString 对象选择;        // empty: Null
    double 组别权重 = 0;
    double 区域权重 = 0;
};

} // namespace evaluation::run

Q_DECLARE_METATYPE(evaluation::run::RunKey)
