/*
 * Works out which score rows one sheet item of a run needs. scoreRowsFor goes through the scorer
 * settings first and the peer and self settings second, takes those with the given item code, and
 * copies each that applies into rows carrying the sheet's keys and the scorer's department and
 * post. Object numbers are split at the space into department and post, and these parts decide who
 * scores whom. The rows are only returned to the caller, and a weight list that is too short ends
 * the work with a RuleError.
 */
#include "evaluation/run/ScorerRows.h"

#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"

using namespace Qt::StringLiterals;

namespace evaluation::run {

// The text must match exactly. With noType, scoreRowsFor builds no peer or self rows.
int systemTypeOf(const QString& typeText)
{
    if (typeText == u"针对部门考核"_s)
        return departments;
    if (typeText == u"针对岗位考核"_s)
        return posts;
    if (typeText == u"针对供方测评"_s)
        return suppliers;
    if (typeText == u"合同执行情况考评"_s)
        return contracts;
    return noType;
}

// These texts are compared for equality with a setting's 对象选择, so a changed letter or space here
// stops stored settings from matching.
QString choiceAll() { return u"A 全部对象"_s; }
QString choiceOwnDept() { return u"B 本部门对象"_s; }
QString choiceRegion() { return u"C 区域对象"_s; }

QString objectDepartment(const QString& objectNumber)
{
    return objectNumber.section(u' ', 0, 0);
}

// "D1 P2" gives "P2"; a number without a space gives an empty post.
QString objectPost(const QString& objectNumber)
{
    return objectNumber.section(u' ', 1, 1);
}

namespace {

// The share of an object choice in a weight list "A|B|C".
double choiceShare(const QString& composition, const QString& choice, const QString& itemCode)
{
    const QStringList parts = composition.split(u'|');
    // Any choice other than A or B takes the third place. With "0.5|0.3", choice B reads 0.3,
    // while choice C needs index 2 of a two-part list and throws.
    const int index = choice == choiceAll() ? 0 : choice == choiceOwnDept() ? 1 : 2;
    if (index >= parts.size())
        throw platform::RuleError(u"考评项目“%1”的对象选择权重“%2”缺少“%3”的权重"_s.arg(itemCode, composition,
                                                                                          choice));
    return platform::rt::val(parts[index]);
}

NewScoreRow base(const RunSheet& sheet, qint64 sheetItemId)
{
    NewScoreRow row;
    row.考评表ID = sheetItemId;
    row.考评索引ID = sheet.考评表ID;
    row.考评对象编号 = sheet.考评对象编号;
    row.考评对象 = sheet.考评对象;
    return row;
}

// 对象选择, 组别权重 and 区域权重 keep their defaults here; the caller sets those that its group uses.
NewScoreRow fromScorer(const ScorerSetting& s, const RunSheet& sheet, qint64 sheetItemId)
{
    NewScoreRow row = base(sheet, sheetItemId);
    row.部门编号 = s.部门;
    row.岗位编号 = s.岗位;
    row.项目ID = s.项目ID;
    row.项目编号 = s.项目编号;
    row.项目名称 = s.项目名称;
    row.标准描述 = s.标准描述;
    row.直接打分 = s.直接打分;
    row.等级分值 = s.等级分值;
    row.权重 = s.权重;
    row.组别 = s.组别;
    return row;
}

NewScoreRow fromPeerSelf(const PeerSelfSetting& p, const RunSheet& sheet, qint64 sheetItemId,
                         const QString& dept, const QString& post, bool peer)
{
    NewScoreRow row = base(sheet, sheetItemId);
    row.部门编号 = dept;
    row.岗位编号 = post;
    row.项目ID = p.项目ID;
    row.项目编号 = p.项目编号;
    row.项目名称 = p.项目名称;
    row.标准描述 = p.标准描述;
    row.直接打分 = p.直接打分;
    row.等级分值 = p.等级分值;
    row.组别 = peer ? u"互评"_s : u"自评"_s;
    row.权重 = peer ? p.互评 : p.自评;
    // The one peer or self weight serves as both item weight and group weight.
    row.组别权重 = row.权重;
    return row;
}

// Superior or subordinate rows of one scorer setting.
void superiorOrSubordinate(const ScorerContext& c, const ScorerSetting& s, const RunSheet& sheet,
                           qint64 sheetItemId, const QStringList& servingDepts, bool superior,
                           QList<NewScoreRow>& out)
{
    const QString dept = objectDepartment(sheet.考评对象编号);
    int count = 0;
    if (s.对象选择 == choiceAll()) {
        count = 1;
    } else if (s.对象选择 == choiceOwnDept()) {
        if (superior && (c.typeCode == suppliers || c.typeCode == contracts)) {
            // Every occurrence counts: serving departments D1, D2, D1 and a scorer from D1 give
            // count 2, hence two equal rows.
            for (const QString& serving : servingDepts)
                if (serving == s.部门)
                    ++count;
        } else if (s.部门 == dept) {
            count = 1;
        }
    } else if (s.对象选择 == choiceRegion()) {
        const QStringList regions = s.对象.split(u'|');
        // Only the part before the space of each region entry is compared, and the break keeps a
        // department listed twice from counting twice.
        for (const QString& region : regions)
            if (objectDepartment(region) == dept) {
                count = 1;
                break;
            }
    }
    // Leaving before choiceShare means a short weight list raises an error only for a setting that
    // applies to this sheet.
    if (count == 0)
        return;
    NewScoreRow row = fromScorer(s, sheet, sheetItemId);
    row.对象选择 = s.对象选择;
    row.组别权重 = superior ? s.上评 : s.下评;
    row.区域权重 = choiceShare(superior ? s.上评权重组成 : s.下评权重组成, s.对象选择, s.项目编号);
    for (int i = 0; i < count; ++i)
        out.append(row);
}

} // namespace

QList<NewScoreRow> scoreRowsFor(const ScorerContext& c, const RunSheet& sheet, qint64 sheetItemId,
                                const QString& itemCode, const QStringList& servingDepts)
{
    QList<NewScoreRow> out;
    for (const ScorerSetting& s : c.scorers) {
        if (s.项目编号 != itemCode)
            continue;
        // A 独评 setting has no object test, so it yields one row for every sheet, with 区域权重 left at
        // 0.
        if (s.组别 == u"独评"_s) {
            NewScoreRow row = fromScorer(s, sheet, sheetItemId);
            row.组别权重 = s.独评;
            out.append(row);
        } else if (s.组别 == u"上评"_s) {
            superiorOrSubordinate(c, s, sheet, sheetItemId, servingDepts, true, out);
        } else if (s.组别 == u"下评"_s) {
            superiorOrSubordinate(c, s, sheet, sheetItemId, servingDepts, false, out);
        }
    }

    const QString dept = objectDepartment(sheet.考评对象编号);
    const QString post = objectPost(sheet.考评对象编号);
    for (const PeerSelfSetting& p : c.peerSelf) {
        if (p.项目编号 != itemCode)
            continue;
        if (p.有互评 == 1) {
            if (c.typeCode == posts) {
                for (const RunSheet& other : c.sheets) {
                    const QString otherDept = objectDepartment(other.考评对象编号);
                    const QString otherPost = objectPost(other.考评对象编号);
                    // This also drops the sheet's own object, whose post equals itself.
                    if (otherPost == post)
                        continue;
                    // A nonzero 本部门互评 limits the peers to posts of the object's own department.
                    if (p.本部门互评 != 0 && otherDept != dept)
                        continue;
                    out.append(fromPeerSelf(p, sheet, sheetItemId, otherDept, otherPost, true));
                }
            } else if (c.typeCode == departments) {
                for (const RunSheet& other : c.sheets) {
                    if (other.考评对象编号 == sheet.考评对象编号)
                        continue;
                    const QString otherDept = objectDepartment(other.考评对象编号);
                    // A department missing from headPosts gives an empty post and therefore no
                    // peer row.
                    const QString head = c.headPosts.value(otherDept);
                    if (!head.isEmpty())
                        out.append(fromPeerSelf(p, sheet, sheetItemId, otherDept, head, true));
                }
            }
        }
        if (p.有自评 == 1) {
            // A department is self-scored by its head post, a post by itself; other system types
            // get no self row.
            if (c.typeCode == departments) {
                const QString head = c.headPosts.value(dept);
                if (!head.isEmpty())
                    out.append(fromPeerSelf(p, sheet, sheetItemId, dept, head, false));
            } else if (c.typeCode == posts) {
                out.append(fromPeerSelf(p, sheet, sheetItemId, dept, post, false));
            }
        }
    }
    return out;
}

} // namespace evaluation::run
