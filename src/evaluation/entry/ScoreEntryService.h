#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {
class AsRead;
}
namespace shell {
class Session;
}

namespace evaluation::entry {

// One open sheet on which one of the user's posts scores.
struct ScoreSheet {
    qint64 sheetId = 0;          // 考评表索引.考评表ID
    QString 考评表名称;
    QString 考评对象;
    QString 考评对象编号;
    QDate 考评起始日期;
    QDate 考评终止日期;
};

// A score row as the window read it: a save writes the row again only
// while it still holds these values.
struct ScoreRead {
    QVariant 等级;
    QVariant 分值;
    QVariant 打分说明;
};

// The opinion row a save writes, as the window read it: the row of the post
// chosen at login, or else the first of the user's other posts; none while
// the sheet has no opinion of the user's posts.
struct OpinionRead {
    bool stored = false;
    QVariant 部门编号;
    QVariant 岗位编号;
    QVariant 考评意见;
};

// One item line of a sheet as the post chosen at login scores it.
struct ScoreItem {
    qint64 lineId = 0;           // 考评表.ID
    qint64 项目ID = 0;
    QString 项目编号;
    QString 项目名称;
    QString 标准描述;
    QString 小结;
    QString 满分值;
    QString 分值;                // as stored, empty when Null
    std::optional<double> score; // 分值 as stored, exactly; nullopt when Null
    QString 等级;
    QString 打分说明;
    bool graded = false;         // shown in the grade grid (grade or band)
    QString legend;              // grade grid only: "等级%分值" lines
    ScoreRead read;
};

struct LoadedSheet {
    QList<ScoreItem> items;
    QString opinion;
    OpinionRead opinionRead;
};

// One grid row that carries an entry (grade or score), as the save takes it.
struct GradeEntry {
    qint64 lineId = 0;
    QString grade;               // the grade picked
    QString score;               // the grade's score, text; empty = Null
    QString note;                // explanation
    ScoreRead read;              // the row as listed; a new row's, unscored, by default
};
struct ScoreEntry {
    qint64 lineId = 0;
    // The score the cell holds: one typed as the editor read it, a listed
    // one exactly as stored; nothing stores nothing.
    std::optional<double> score;
    QString note;
    ScoreRead read;              // the row as listed; a new row's, unscored, by default
    bool edited = false;         // the user typed the score
};

struct ScoreSave {
    qint64 sheetId = 0;          // 0: no sheet chosen, nothing is stored
    QList<GradeEntry> grades;
    QList<ScoreEntry> scores;
    QString opinion;             // empty stores Null
    OpinionRead opinionRead;     // the opinion row as listed
};

// What a save left in the rows it wrote, for the window's next save: each
// entry's row as the save took it, in the order given, and the opinion row.
struct SavedScores {
    QList<ScoreRead> grades;
    QList<ScoreRead> scores;
    OpinionRead opinion;
};

// What the score editor says about a typed score.
enum class ScoreCheck { Ok, NotNumeric, AboveFullMark };

// The scorers' sheets, their items and the save of scores, grades,
// explanations and the sheet opinion with the weighted item score.
class ScoreEntryService {
public:
    explicit ScoreEntryService(shell::Session& session);

    // Every post whose holder is the user, whatever its dates.
    QStringList myPosts();
    // The open sheets on which one of these posts has a score row.
    QList<ScoreSheet> sheets(const QStringList& posts);
    // The sheet's items and opinion for the post chosen at login, and the
    // opinion row a save of the user's posts writes.
    LoadedSheet load(qint64 sheetId, const QStringList& posts = {});
    // The standards legend of an item: "等级%分值" (graded) or
    // "小于 - 大于等于%分值" (banded) lines joined by CR LF.
    QString legend(qint64 itemId, bool graded);

    static ScoreCheck checkScore(const QString& typed, const QString& fullMark);
    // The score a text checkScore passed stands for, full-width digits as
    // digits.
    static double typedScore(const QString& typed);

    // Stores in one transaction what the entries change: the user's score
    // rows of each line whose grade, score or explanation differs from its
    // row as listed (or whose score was typed), the line's weighted score,
    // and the opinion when it differs from the one listed. A zero score
    // without an explanation, a sheet already finished, or a line the
    // user's posts do not score is refused (RuleError) and nothing is
    // written; so is a save that finds a row it writes no longer as listed
    // (platform::changedByAnotherStation()).
    SavedScores save(const ScoreSave& save, const QStringList& posts);

    // The weighted item score of one line from its scored rows.
    double itemScore(qint64 lineId);

private:
    void recompute(qint64 lineId);
    // One entry's score rows: the row of the post chosen at login while it
    // is as listed, then the same values to the rows of the user's other posts.
    void writeRows(qint64 sheetId, qint64 lineId, const QString& set, const QVariantList& setValues,
                   const platform::AsRead& asRead, const QStringList& posts);
    void writeOpinion(const ScoreSave& save, const QStringList& posts, SavedScores& saved);

    shell::Session& s_;
};

namespace texts {
QString notNumeric();        // "请输入数字！"
QString aboveFullMark();     // "您输入的分值不能大于满分值！"
QString zeroNeedsNote();     // "输入0分必须输入说明"
QString sheetFinished();
QString notYourRows();
} // namespace texts

} // namespace evaluation::entry
