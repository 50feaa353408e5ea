#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {
class Transaction;
}
namespace shell {
class Session;
}

namespace evaluation::scorers {

// The scorer groups of an item, as stored in 组别.
namespace groups {
inline const QString 上评 = QStringLiteral("上评");
inline const QString 下评 = QStringLiteral("下评");
inline const QString 独评 = QStringLiteral("独评");
inline const QString 互评 = QStringLiteral("互评");
inline const QString 自评 = QStringLiteral("自评");
} // namespace groups

// The object choices of superior and subordinate scorers: stored with their
// letter, shown without it.
namespace choices {
inline const QString A = QStringLiteral("A 全部对象");
inline const QString B = QStringLiteral("B 本部门对象");
inline const QString C = QStringLiteral("C 区域对象");
inline const QString 全部对象 = QStringLiteral("全部对象");
inline const QString 本部门对象 = QStringLiteral("本部门对象");
inline const QString 区域对象 = QStringLiteral("区域对象");
// "全部对象" -> "A 全部对象" and so on; empty for any other text.
QString stored(const QString& shown);
// The stored choice without its letter (the text after its first blank).
QString shown(const QString& stored);
} // namespace choices

// The system types that have only superior and independent scorers.
bool isSupplierOrContract(const QString& typeText);

// The item's scorer columns as the set-up window shows them (Null weights
// read as 0, Null flags as not set).
struct GroupWeights {
    bool exists = false;      // the item has a row
    qint64 标识ID = 0;        // the item's evaluation system
    double 上评 = 0, 独评 = 0, 互评 = 0, 自评 = 0, 下评 = 0;
    bool 有互评 = false, 本部门互评 = false, 有自评 = false;
};

// A scorer row as its panel lists it (joined to its department and post).
struct ScorerRow {
    qint64 id = 0;
    QString 部门代号, 部门名称, 岗位代号, 岗位名称;
    QVariant 权重;             // Null when none was stored
    QString 对象选择;           // as stored ("A 全部对象"); empty when Null
    QString 对象;               // C rows: the region's department list
    std::optional<qint64> 对象组ID;
};

// What a panel saves for one scorer.
struct ScorerInput {
    QString 组别;
    QString 部门代号;
    QString 岗位代号;
    QString 对象选择;           // stored form; empty for independent scorers
    QString 权重;               // as typed
    std::optional<qint64> 对象组ID;   // C rows: the picked region
    QString 对象;               // C rows: the departments marked in the panel's grid
    QString 区域对象;           // C rows: the picked region's department list
};

// One row of a scorer list as the panel shows it, for the weight sums.
struct ListedScorer {
    QString 部门;      // department text (code, blank, name)
    QString 对象选择;  // shown form ("本部门对象")
    QString 权重;      // cell text
    QString 对象组ID;  // cell text; empty when none
};

struct Department {
    QString code;
    QString name;
    QString text() const { return code + u' ' + name; }
};

struct PostEntry {
    QString code;
    QString name;
    QString holder;
    // Code, blank, name and the holder between brackets.
    QString text() const { return code + u' ' + name + u'[' + holder + u']'; }
};

struct Region {
    qint64 对象ID = 0;
    int 流水号 = 0;
    QString 对象;
};

struct SystemEntry {
    qint64 标识ID = 0;
    QString 体系编号;
    QString 体系名称;
};

struct ItemEntry {
    qint64 项目ID = 0;
    QString 项目编号;
    QString 项目名称;
};

struct PeerSetting {
    bool 有互评 = false;
    double 互评 = 0;
    bool 本部门互评 = false;
};

struct SelfSetting {
    bool 有自评 = false;
    double 自评 = 0;
};

// Equal weights spread over the A scorers of a group.
struct EqualWeights {
    double each = 0;    // the part divided equally, to three decimals
    double total = 0;   // each times the number of scorers, to two decimals
};

// The scorers of one evaluation item: its scorer rows, regions, group
// weights and peer and self settings, and the copy of another item's
// set-up. Every write checks, in its transaction, that the item's system
// belongs to the user's post. Throws DbError and RuleError.
//
// A window's service keeps what the window read through it of an item's
// settings (groupWeights, peer, self, composition) and of its scorer rows
// (scorers). A write of those columns changes only what differs from that
// reading, and only while the row still holds it: the comparison is in the
// statement's WHERE, and a row another station changed or removed
// meanwhile refuses the save (platform::changedByAnotherStation()), nothing
// written. What a committed save stored becomes the new reading. A column
// the window never read is written as given.
class ScorerService {
public:
    explicit ScorerService(shell::Session& session);

    // Reading.
    GroupWeights groupWeights(qint64 item);
    int scorerCount(qint64 item, const QString& group);
    QList<ScorerRow> scorers(qint64 item, const QString& group);
    // The group's object-choice weights A, B and C as stored; nothing while
    // none is stored. Missing parts read as "0".
    std::optional<QStringList> composition(qint64 item, const QString& group);
    // The departments of the objects the item's system evaluates; none for a
    // contract-performance system.
    QList<Department> evaluatedDepartments(qint64 system, const QString& typeText);
    // Every post of a department with its holder.
    QList<PostEntry> posts(const QString& departmentCode);
    QList<Region> regions(qint64 item);
    QList<SystemEntry> systems();
    QList<ItemEntry> items(qint64 system);
    PeerSetting peer(qint64 item);
    SelfSetting self(qint64 item);

    // The group weights from the grid's weight cells, rows "上评", "独评",
    // "互评", "自评", "下评" (the first two only for supplier and
    // contract-performance systems). Every cell must hold a number.
    void saveGroupWeights(qint64 item, const QString& typeText, const QStringList& cells);

    // Saves a superior or subordinate scorer (a new one without editId) with
    // the group's object-choice weights, and for a C row gives every C row of
    // the group and region the region's department list; one transaction.
    // Returns the row's ID.
    qint64 saveScorer(qint64 item, const ScorerInput& input, std::optional<qint64> editId,
                      const QStringList& composition);
    // Saves an independent scorer and the group weights in one transaction.
    qint64 saveIndependent(qint64 item, const ScorerInput& input, std::optional<qint64> editId,
                           const QString& typeText, const QStringList& weightCells);
    // Deletes a scorer as its list read it; one another station changed
    // since refuses (platform::changedByAnotherStation()), one gone refuses
    // as gone.
    void deleteScorer(qint64 item, qint64 id);
    // Gives the listed rows of the item the same weight.
    void applyEqualWeights(qint64 item, const QList<qint64>& ids, double weight);

    // Peer and self settings; a group switched on needs a weight other than
    // 0: the peer weight's box takes figures only, and a text in it that is
    // no number is refused (typedWeight); the self weight is the leading
    // number of its text. Each returns the weight it stored, 0 for a group
    // switched off.
    double savePeer(qint64 item, bool on, const QString& weightText, bool ownDepartment, const QString& typeText);
    double saveSelf(qint64 item, bool on, const QString& weightText);

    // Regions. A new region takes the item's largest number plus one.
    Region addRegion(qint64 item, const QString& departments);
    // The region as the panel listed it gets the departments, while it still
    // holds the list the panel read; one another station changed meanwhile
    // refuses (platform::changedByAnotherStation()) and keeps its list.
    void updateRegion(qint64 item, const Region& listed, const QString& departments);
    // Deletes the region as listed, under the same condition.
    void deleteRegion(qint64 item, const Region& listed);
    // Gives every other item of the system copies of this item's regions;
    // returns the number of items changed. Refused when the item has none.
    int applyRegionsToAll(qint64 item);

    // The target takes the source's group weights, peer and self settings and
    // scorer rows; its regions stay. One transaction.
    void copyFrom(qint64 source, qint64 target);

    // Rules that need no database.
    // A weight text as a number: the whole trimmed text, nothing else.
    static std::optional<double> number(const QString& text);
    // The value of a box: its leading number, 0 when none.
    static double value(const QString& text);
    // A weight the user typed into a box: 0 for an empty box, else the
    // number it holds (number()); a text that is no number is refused.
    static double typedWeight(const QString& text);
    // Shortest decimal text of a number (70, 12.5, 33.333, 0.00001), never
    // with an exponent: the text reads back through number() as the very
    // value, so a stored weight shown in a box or cell saves unchanged.
    static QString plain(double number);
    // A sum or difference of weights, as plain() writes its first fifteen
    // significant digits: what the weights' binary forms add on is no part
    // of it (10.1 + 20.2 shows 30.3, not 30.299999999999997).
    static QString plainTotal(double number);
    // The weights already given to the department's B scorers ("本部门对象")
    // or to the region's C scorers (any other choice).
    static double 部门区域权重(const QList<ListedScorer>& rows, const QString& department, const QString& choice,
                               const QString& regionId);
    static double 全部对象权重(const QList<ListedScorer>& rows);
    // The new total of a group after a save: `current` is the weight text of
    // the edited row, nothing when adding.
    static double totalAfterSave(double others, const std::optional<QString>& current, const QString& weight);
    static EqualWeights equalWeights(double part, int count);
    // The exact sum of the weight texts' values.
    static double sum(const QStringList& weights);
    // "<item name> 第<n>区".
    static QString regionName(const QString& itemName, int serial);

private:
    using Columns = QHash<QString, QVariant>;
    using Values = QList<std::pair<QString, QVariant>>;
    // Begins a write: the item's system must be the user's post's.
    void requireOwnItem(qint64 item);
    // A region's guarded write changed `changed` rows: refused unless one,
    // as gone or as changed by another station.
    void requireRegionAsListed(const Region& listed, qint64 item, int changed);
    // Updates the columns of the item's row (考评项目) or of a scorer row by
    // its ID, guarded by the reading, when they change anything. Returns the
    // rows changed: 1, or 0 when nothing differs (`where` narrows the row).
    void updateItem(qint64 item, const Values& values);
    int updateScorer(qint64 id, const QString& where, const QVariantList& whereValues, const Values& values);
    int update(const QString& table, const QString& key, qint64 id, const QString& where,
               const QVariantList& whereValues, const Values& values, const Columns& read, Columns& written);
    // Commits a write and takes what it stored as the new reading.
    void commit(platform::Transaction& tx);
    std::optional<double> checkedWeight(const QString& text);
    QList<double> checkedGroupWeights(const QString& typeText, const QStringList& cells);
    void writeGroupWeights(qint64 item, const QString& typeText, const QList<double>& weights);
    qint64 writeScorer(qint64 item, const ScorerInput& input, std::optional<qint64> editId, double weight);

    shell::Session& session_;
    // What the window read, by 项目ID and by scorer row ID, and what the
    // write under way stored.
    QHash<qint64, Columns> itemRead_, scorerRead_;
    QHash<qint64, Columns> itemWritten_, scorerWritten_;
};

} // namespace evaluation::scorers
