#pragma once

#include "evaluation/setup/EvaluationOpenTags.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace shell {
class Session;
}

namespace evaluation::setup {

// One entry of the system list: 体系编号 + " " + 体系名称, keyed by 标识ID.
struct SystemEntry {
    qint64 id = 0;
    QString number;
    QString name;
    QString type;
    SystemType typeCode = SystemType::Unknown;
    QString text() const { return number + u' ' + name; }
};

// The header row of a system as the header window shows and writes it.
struct SystemHeader {
    qint64 id = 0;              // 0 for a system not yet saved
    QString number;             // 体系编号
    QString name;               // 体系名称
    QString type;               // 类型
    QDate startDate;            // 启用日期; invalid when Null
    QString period;             // 考评周期要求 ("" for Null)
    QString remark;             // 备注 ("" for Null)
    std::optional<QString> categories;   // 被考核岗位类别代号
    QString deptCode;           // 考评负责部门代号
    QString postCode;           // 考评岗位代号
};

// Why a header cannot be saved; the message and the box to focus.
enum class HeaderProblem { None, NoNumber, NoName };
HeaderProblem headerProblem(const SystemHeader& header);
QString headerProblemText(HeaderProblem problem);

// The scoring mode of an item, by the editor's three options.
enum class ScoringMode { Band /* 分值分 */, Grade /* 等级分 */, Direct /* 直接打分 */ };
// The option caption of a mode and the mode of the two stored flags.
QString scoringModeCaption(ScoringMode mode);
ScoringMode scoringModeOf(bool direct, bool grade);
struct ScoringFlags {
    int direct = 0;   // 直接打分
    int grade = 0;    // 等级分值
};
ScoringFlags scoringFlags(ScoringMode mode);

// One item of a system as the item grid shows it.
struct Item {
    qint64 id = 0;                // 项目ID
    QString number;               // 项目编号
    QString name;                 // 项目名称
    QString dataType;             // 数据类型
    QString dataCode;             // 数据名称代号
    QString description;          // 标准描述
    QString weight;               // 权重, as text
    QString remark;               // 备注
    bool direct = false;          // 直接打分
    bool grade = false;           // 等级分值 (and not 直接打分)
    std::optional<QString> fullMark;   // 满分值
    bool summary = false;         // 有小结
    ScoringMode mode() const { return scoringModeOf(direct, grade); }
    bool operator==(const Item&) const = default;
};

// What the item editor holds when "保存考评项目" is pressed.
struct ItemEditor {
    QString number;               // Text1(0)
    QString name;                 // Text1(1)
    QString description;          // Text1(2)
    QString weight;               // Text1(3)
    QString remark;               // Text1(4)
    QString directFullMark;       // Text1(5)
    QString dataType;             // Combo1 text
    QString dataCode;             // Combo2 text
    ScoringMode mode = ScoringMode::Band;
    int fullMarkEntries = 0;      // entries of Combo3
    std::optional<QString> chosenFullMark;   // the chosen entry of Combo3
    bool summary = false;         // Check1
};

// The first check an editor fails, in the order the save tests them.
enum class ItemProblem {
    None,
    NoNumber, NoName, NoDescription, NoWeight,   // "请输入完整！"
    NoDataType,                                  // "请选择数据类型！" at the data-type box
    NoDataCode,                                  // the same text at the objective-data box
    DirectFullMarkNotNumber,                     // "请输入满分值"
    FullMarkNotChosen,                           // "请选择满分值"
    WeightNotNumber,                             // a pasted weight that is no number
};
ItemProblem itemProblem(const ItemEditor& editor);
QString itemProblemText(ItemProblem problem);

// The values an item is written with, from the editor. `forInsert` keeps
// the description as typed; an update trims it.
struct ItemValues {
    QString number, name, dataType, dataCode, description, remark;
    double weight = 0;
    int direct = 0, grade = 0;
    std::optional<QString> fullMark;
    int summary = 0;
};
ItemValues itemValues(const ItemEditor& editor, bool forInsert);

// The two totals beside the item grid.
struct ItemTotals {
    float weights = 0;        // 权重合计, single precision as the runtime sums it
    double fullMarks = 0;     // 满分数据合计
    // Their texts: the shortest decimal text of the single-precision sum (up
    // to 7 significant digits) and of the double sum (up to 15).
    QString weightsText() const;
    QString fullMarksText() const;
};

// The rows of an item grid's description cell: the number of text lines a
// description takes in a column `columnWidth` wide (twips), by a text
// measure in twips, and whether the row keeps its height (one line that
// fits). The row height is then [h × lines].
struct DescriptionLines {
    bool keepHeight = false;
    qint64 lines = 0;
};
DescriptionLines descriptionLines(const QString& description, int columnWidth,
                                  const std::function<double(const QString&)>& textWidth);
// The row height for a description, or nullopt when the row keeps its height.
std::optional<int> descriptionRowHeight(const QString& description, int columnWidth, double charHeight,
                                        const std::function<double(const QString&)>& textWidth);

// The evaluation systems, their headers and their items, for the evaluation
// system window and its header window. Writes check, in the statement that
// writes, that the system belongs to the user's current post. Throws
// DbError and RuleError.
class SetupService {
public:
    explicit SetupService(shell::Session& session);

    // The systems in force whose responsible post is the user's post, by
    // 标识ID; none for a user without a post.
    QList<SystemEntry> systems();
    // The header of one system; throws RuleError when there is none.
    SystemHeader system(qint64 id);
    // Inserts a new system for the user's department and post; returns its id.
    qint64 createSystem(const SystemHeader& header);
    // Writes the header fields of a saved system back, over the header as
    // the window read it (`read`): a header another station changed since
    // refuses (platform::changedByAnotherStation()) and nothing is written.
    void updateSystem(const SystemHeader& header, const SystemHeader& read);
    // Voids a system of the user's post.
    void voidSystem(qint64 id);
    // 被考核岗位类别代号 of the one system shown: the codes joined by ",",
    // Null when there are none.
    void setEmployeeCategories(qint64 systemId, const QStringList& codes);
    static std::optional<QString> joinedCategories(const QStringList& codes);

    // "00 无", then the objective data items of the system type (all of
    // them for an unknown type) by number.
    QStringList objectiveData(const QString& systemType);

    QList<Item> items(qint64 systemId);
    // The 分值 of a grade among an item's standards; 0 when there is none.
    double gradeScore(qint64 itemId, const QString& grade);
    // The entries of the full-mark list: the standards' 等级 or 分值.
    QStringList fullMarkEntries(qint64 itemId, bool grades);
    ItemTotals totals(const QList<Item>& items);

    // Adds an item to a system of the user's post; returns it as stored.
    Item addItem(qint64 systemId, const ItemEditor& editor);
    // Changes or deletes an item of a system of the user's post as the list
    // showed it (`listed`); an item another station changed since refuses
    // (platform::changedByAnotherStation()) and nothing is written. The
    // change returns the item as stored.
    Item updateItem(const Item& listed, const ItemEditor& editor);
    void deleteItem(const Item& listed);

private:
    Item readItem(qint64 itemId);
    // The item under the row lock, still as listed: gone refuses with
    // setupNoSuchItem, changed with platform::changedByAnotherStation().
    void requireItemAsListed(const Item& listed);
    void requirePost();
    shell::Session& session_;
};

} // namespace evaluation::setup
