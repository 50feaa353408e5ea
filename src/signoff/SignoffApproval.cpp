// The approval side of SignoffService: the work lists at the user's post,
// the sheet, answering a step and adding steps in front of a main step.

#include "signoff/SignoffService.h"

#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/Transaction.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

// The sheet's type and the route category it travels by.
struct ApprovalCategory {
    // Compared with 签报情况表.签报类型 as it is stored.
    const char16_t* type;
    // Looked up as 签报流程.签报类别 when the next step is sought.
    const char16_t* category;
};
const ApprovalCategory approvalCategories[] = {
    {u"减免签报", u"减免签报"},
    {u"收费标准调整", u"收费标准调整签报"},
    {u"更名签报", u"更名签报"},
};

} // namespace

// Joins route position, added flag and order with commas: an added step at position 3 with 顺序 4
// gives "3,1,4", the main step behind it with 顺序 5 gives "3,0,5".
QString WorkStep::tag() const
{
    return QString::number(position) + (added ? u",1,"_s : u",0,"_s) + QString::number(order);
}

// Only 收费标准调整 travels under a category that differs from its own name. A type outside the table
// gives an empty string, which answerStep takes as not routed.
QString routeCategory(const QString& signoffType)
{
    for (const ApprovalCategory& c : approvalCategories)
        if (signoffType == QStringView(c.type))
            return QString::fromUtf16(c.category);
    return {};
}

// The type can be empty: answerStep passes an empty one when no sign-off has the number.
QString texts::typeNotRouted(const QString& type)
{
    return u"“%1”类型的签报没有审批流程，不能在这里审批。"_s.arg(type);
}

// The text holds two placeholders, both for tomorrow's date. A query that uses it must bind
// validRouteValues at the same place among its values. With today the 10th, a route begun at any
// hour of the 10th counts, while one whose 终止日期 is the 10th does not.
QString SignoffService::validRoutes()
{
    // Valid on the whole of today: begun before tomorrow, not ended before
    // tomorrow. A route without a first day counts from the start.
    return u"(签报流程.设置日期 IS NULL OR 签报流程.设置日期 < ?)"
           " AND (签报流程.终止日期 IS NULL OR 签报流程.终止日期 >= ?)"_s;
}

// One value for each placeholder of validRoutes, in the same order.
QVariantList SignoffService::validRouteValues() const
{
    const QDate tomorrow = clock_.today().addDays(1);
    return {tomorrow, tomorrow};
}

// A step belongs to a post, not a person, so whoever holds the current post sees the same list. A
// step's 日期 is Null until it is answered, and that alone separates the waiting list from the
// answered one.
QList<WorkStep> SignoffService::workSteps(bool answered)
{
    QList<WorkStep> result;
    // The inner joins drop a step whose sign-off or estate row does not exist.
    for (const platform::Row& r : db_.query(
             u"SELECT 签报流转情况表.ID, 签报流转情况表.签报文号, 签报流转情况表.流程序, 签报流转情况表.附加流程,"
             " 签报流转情况表.顺序, 签报情况表.管理处, 签报情况表.签报标题, 签报情况表.签报类型, 设置管理处.GYD_Name"
             " FROM 签报流转情况表 INNER JOIN 签报情况表 ON 签报流转情况表.签报文号 = 签报情况表.文号字"
             " INNER JOIN 设置管理处 ON 签报情况表.管理处 = 设置管理处.GYD_DH"
             " WHERE 签报流转情况表.日期 IS "_s
                 + (answered ? u"NOT NULL"_s : u"NULL"_s)
                 + u" AND 签报流转情况表.岗位编号 = ?"
                   " ORDER BY 签报情况表.管理处, 签报情况表.签报类型, 签报流转情况表.签报文号, 签报流转情况表.ID"_s,
             {user_.CurrentPostCode})) {
        WorkStep s;
        s.id = r.integer(u"ID"_s);
        s.number = r.text(u"签报文号"_s);
        s.estateCode = r.text(u"管理处"_s);
        s.estateName = r.text(u"GYD_Name"_s);
        s.type = r.text(u"签报类型"_s);
        s.title = r.text(u"签报标题"_s);
        s.position = int(r.integer(u"流程序"_s));
        s.added = r.flag(u"附加流程"_s);
        s.order = int(r.integer(u"顺序"_s));
        result.append(s);
    }
    return result;
}

std::optional<StepRow> SignoffService::stepRow(qint64 stepId)
{
    const auto r = db_.first(u"SELECT ID, 签报文号, 岗位编号, 流程序, 附加流程, 顺序, 日期 FROM 签报流转情况表"
                             " WHERE ID = ?"_s,
                             {stepId});
    if (!r)
        return std::nullopt;
    // The values fill StepRow by position, so they must keep the order of its fields. The last one
    // tells whether the step has been answered.
    return StepRow{r->integer(u"ID"_s),          r->text(u"签报文号"_s),       r->text(u"岗位编号"_s),
                   int(r->integer(u"流程序"_s)), r->flag(u"附加流程"_s),       int(r->integer(u"顺序"_s)),
                   !r->isNull(u"日期"_s)};
}

std::optional<ApprovalSheet> SignoffService::approvalSheet(const QString& number)
{
    // The outer join keeps sign-offs without a fee item, such as renames; their item name is then
    // Null.
    const auto r = db_.first(
        u"SELECT 签报情况表.文号字, 签报情况表.签报标题, 签报情况表.签报类型, 签报情况表.类型详细, 签报情况表.部门编号,"
        " 签报情况表.签报事由, 签报情况表.拟稿人, 签报情况表.拟稿日期, 签报情况表.提交日期, 签报情况表.调整日期,"
        " 签报情况表.计算方式, 签报情况表.收费项目, 签报情况表.精度, 签报情况表.签报性质, SETUPSFXM.XM"
        " FROM 签报情况表 LEFT OUTER JOIN SETUPSFXM ON 签报情况表.收费项目 = SETUPSFXM.DH WHERE 文号字 = ?"_s,
        {number});
    if (!r)
        return std::nullopt;
    ApprovalSheet s;
    s.number = r->text(u"文号字"_s);
    s.title = r->text(u"签报标题"_s);
    s.type = r->text(u"签报类型"_s);
    s.typeDetail = r->text(u"类型详细"_s);
    s.departmentCategory = r->text(u"部门编号"_s);
    s.reason = r->text(u"签报事由"_s);
    s.drafter = r->text(u"拟稿人"_s);
    s.drafted = r->date(u"拟稿日期"_s);
    s.submitted = r->date(u"提交日期"_s);
    s.adjustDate = r->date(u"调整日期"_s);
    s.method = r->text(u"计算方式"_s);
    s.feeItemCode = r->text(u"收费项目"_s);
    s.feeItemName = r->text(u"XM"_s);
    s.precision = r->text(u"精度"_s);
    s.nature = r->text(u"签报性质"_s);
    // The lowest ID wins if a number has several waiver rows, the same row applyWaiver takes, so
    // the approver sees the values that will be applied.
    if (const auto w = db_.first(u"SELECT 项目代号, 项目名称, 标准金额, OLD应收金额, 应收金额, 减免方式, 减免开始日期,"
                                 " 减免结束日期, 减免金额, 减免日期 FROM 签报减免信息 WHERE 文号 = ? ORDER BY ID"_s,
                                 {number})) {
        s.hasWaiverRow = true;
        s.waiverItem = w->text(u"项目代号"_s) + u' ' + w->text(u"项目名称"_s);
        s.waiverDate = w->date(u"减免日期"_s);
        s.waiverFrom = w->date(u"减免开始日期"_s);
        s.waiverTo = w->date(u"减免结束日期"_s);
        // The amounts stay variants so that a Null can be shown as blank instead of as zero.
        s.standard = w->value(u"标准金额"_s);
        s.oldDue = w->value(u"OLD应收金额"_s);
        s.due = w->value(u"应收金额"_s);
        s.waived = w->value(u"减免金额"_s);
        s.waiverMethod = w->text(u"减免方式"_s);
    }
    if (const auto n = db_.first(u"SELECT 原业户姓名, 现业户姓名, 更改日期 FROM 签报更名信息 WHERE 文号 = ? ORDER BY ID"_s,
                                 {number})) {
        s.hasRenameRow = true;
        s.formerName = n->text(u"原业户姓名"_s);
        s.newName = n->text(u"现业户姓名"_s);
        s.changeDate = n->date(u"更改日期"_s);
    }
    s.attachments = attachments(number);
    return s;
}

// Added steps share the 流程序 of the main step they stand in front of, so counting by number and
// position finds just the ones that hold up that step.
int SignoffService::pendingAddedSteps(const QString& number, int position)
{
    return int(db_.scalar(u"SELECT COUNT(ID) FROM 签报流转情况表 WHERE 附加流程 = 1 AND 流程序 = ? AND 日期 IS NULL"
                          " AND 签报文号 = ?"_s,
                          {position, number})
                   .toLongLong());
}

QList<FeeAdjustmentLine> SignoffService::feeAdjustmentLines(const QString& number)
{
    QList<FeeAdjustmentLine> result;
    // Sorting by length before text puts building 2 ahead of building 10. The join to 业主表 is by
    // room alone, so a room with two owner rows gives two lines with the same line ID, one for
    // each name.
    for (const platform::Row& r : db_.query(
             u"SELECT 楼表.地址1, 楼表.字1, 楼表.地址2, 楼表.字2, 楼表.地址3, 楼表.字3, 楼表.地址4, 楼表.字4,"
             " 室表.S_ID, 室表.室, 室表.字, 业主表.姓名, 日常收费标准调整签报明细.分等标准, 日常收费标准调整签报明细.单价,"
             " 日常收费标准调整签报明细.原金额, 日常收费标准调整签报明细.新金额, 日常收费标准调整签报明细.差额,"
             " 日常收费标准调整签报明细.ID"
             " FROM 楼表 LEFT JOIN 室表 ON 楼表.L_ID = 室表.L_ID"
             " INNER JOIN 日常收费标准调整签报明细 ON 室表.S_ID = 日常收费标准调整签报明细.S_ID"
             " LEFT JOIN 业主表 ON 室表.S_ID = 业主表.S_ID"
             " WHERE 日常收费标准调整签报明细.签报编号 = ?"
             " ORDER BY LEN(地址1), 地址1, LEN(地址2), 地址2, LEN(地址3), 地址3, LEN(地址4), 地址4, LEN(室), 室,"
             " 日常收费标准调整签报明细.ID, 业主表.ZH_ID"_s,
             {number})) {
        FeeAdjustmentLine l;
        // Four pairs of number and word make up the building's address, then the room's pair
        // follows, and the owner's name in square brackets where there is one.
        for (int part = 1; part <= 4; ++part)
            l.address += r.text(u"地址%1"_s.arg(part)) + r.text(u"字%1"_s.arg(part));
        l.address += r.text(u"室"_s) + r.text(u"字"_s);
        if (!r.isNull(u"姓名"_s))
            l.address += u'[' + r.text(u"姓名"_s) + u']';
        l.oldAmount = r.value(u"原金额"_s);
        l.newAmount = r.value(u"新金额"_s);
        l.difference = r.value(u"差额"_s);
        l.unitPrice = r.isNull(u"单价"_s) ? QString() : platform::Money::fromValue(r.value(u"单价"_s)).toPlainText();
        l.grade = r.text(u"分等标准"_s);
        l.roomId = r.integer(u"S_ID"_s);
        l.id = r.integer(u"ID"_s);
        result.append(l);
    }
    return result;
}

// Records one answer and moves the sign-off on, all in one transaction. An added step's answer
// changes only its own row; a main step's refusal decides the sign-off; a main step's consent
// either creates the next main step or, at the end of the route, approves the sign-off. Each
// refusal by RuleError leaves before the commit.
void SignoffService::answerStep(const QString& number, qint64 stepId, bool agree, const QString& opinion)
{
    // Consent may come without an opinion, a refusal may not.
    if (!agree && opinion.isEmpty())
        throw platform::RuleError(texts::opinionNeeded);
    platform::Transaction tx(db_);
    const QDate today = clock_.today();
    const auto sheet = db_.first(u"SELECT 签报类型, 部门编号 FROM 签报情况表 WHERE 文号字 = ?"_s, {number});
    const QString type = sheet ? sheet->text(u"签报类型"_s) : QString();
    const QString category = routeCategory(type);
    if (category.isEmpty())
        throw platform::RuleError(texts::typeNotRouted(type));
    // A main step answers neither way while steps added in front of it
    // still wait.
    const auto step = stepRow(stepId);
    if (!step)
        throw platform::RuleError(texts::stepNotWaiting);
    if (!step->added && pendingAddedSteps(number, step->position) > 0)
        throw platform::RuleError(texts::addedStepsWaiting);
    // The answer: only a step still waiting at the user's post, on a
    // sign-off not yet decided, takes it, so of two approvers at one post
    // only the first one answers.
    if (db_.exec(u"UPDATE 签报流转情况表 SET 意见 = ?, 日期 = ?, 同意 = ?, 审批人 = ? WHERE ID = ? AND 签报文号 = ?"
                 " AND 日期 IS NULL AND 岗位编号 = ?"
                 " AND EXISTS (SELECT 文号字 FROM 签报情况表 WHERE 文号字 = ? AND 审批日期 IS NULL)"_s,
                 {opinion, today, agree, user_.CurrentUserName, stepId, number, user_.CurrentPostCode, number})
        != 1)
        throw platform::RuleError(texts::stepNotWaiting);
    // An added step has no final say, even when it refuses. The main step behind it already has
    // its row, so there is nothing to create.
    if (step->added) {
        tx.commit();
        return;
    }
    // With 审批日期 set, no further step of this sign-off can be answered, and 同意修改 = 0 keeps
    // finishApproved from accepting it.
    if (!agree) {
        db_.exec(u"UPDATE 签报情况表 SET 审批日期 = ?, 同意修改 = 0 WHERE 文号字 = ?"_s, {today, number});
        tx.commit();
        return;
    }
    const QString departmentCategory = sheet->text(u"部门编号"_s);
    // Must come before the search for the next step: without a valid route that search finds
    // nothing too, and the sign-off would pass as approved at its last step.
    if (db_.scalar(u"SELECT COUNT(*) FROM 签报流程 WHERE 签报类别 = ? AND 部门类别 = ? AND "_s + validRoutes(),
                   QVariantList{category, departmentCategory} + validRouteValues())
            .toLongLong()
        == 0)
        throw platform::RuleError(texts::noValidRoute);
    // The next main step lies above the step's route position, not above
    // its own 顺序, which rose when steps were added in front of it.
    const auto next = db_.first(
        u"SELECT "_s + db_.dialect().top(1)
            + u"签报流程设置.部门编号, 签报流程设置.岗位编号, 签报流程设置.顺序"
              " FROM 签报流程 INNER JOIN 签报流程设置 ON 签报流程.流程代号 = 签报流程设置.流程代号"
              " WHERE 签报流程.签报类别 = ? AND 签报流程.部门类别 = ? AND "_s
            + validRoutes()
            + u" AND 签报流程设置.顺序 > ? ORDER BY 签报流程设置.顺序"_s + db_.dialect().limit(1),
        QVariantList{category, departmentCategory} + validRouteValues() + QVariantList{step->position});
    // Take a step at position 3 whose 顺序 rose to 5 when two steps were added: the search above 3
    // still finds the route's step 4, while one above 5 would pass over it. No row means the route
    // ends here, so this consent is the final one.
    if (next) {
        const QVariant order = next->value(u"顺序"_s);
        // A new main step starts with 顺序 and 流程序 equal. Only 顺序 rises later, when steps are added
        // in front of it.
        db_.exec(u"INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序, 附加流程)"
                 " VALUES (?, ?, ?, ?, ?, 0)"_s,
                 {number, next->text(u"部门编号"_s), next->text(u"岗位编号"_s), order, order});
    } else {
        db_.exec(u"UPDATE 签报情况表 SET 审批日期 = ?, 同意修改 = 1 WHERE 文号字 = ?"_s, {today, number});
    }
    tx.commit();
}

// Takes the added steps of one main step, answered and waiting alike, since all of them carry its
// 流程序.
QList<AddedStep> SignoffService::addedSteps(const QString& number, int position)
{
    QList<AddedStep> result;
    for (const platform::Row& r : stepsWithPosts(u"签报流转情况表.签报文号 = ? AND 签报流转情况表.附加流程 = 1"
                                                 " AND 签报流转情况表.流程序 = ?"_s,
                                                 {number, position})) {
        AddedStep s;
        s.id = r.integer(u"ID"_s);
        s.departmentCode = r.text(u"部门编号"_s);
        s.departmentName = r.text(u"职能部门名称"_s);
        s.postCode = r.text(u"岗位编号"_s);
        s.postName = r.text(u"岗位名称"_s);
        s.person = stepPerson(r);
        s.answered = !r.isNull(u"日期"_s);
        result.append(s);
    }
    return result;
}

QList<DepartmentPost> SignoffService::departmentPosts(const QString& departmentCode)
{
    // Every post of the department, ended ones included.
    QList<DepartmentPost> result;
    // The outer join keeps posts nobody holds; their name is Null.
    for (const platform::Row& r :
         db_.query(u"SELECT 岗位信息new.岗位代号, 岗位信息new.岗位名称, 员工档案.姓名 FROM 岗位信息new"
                   " LEFT OUTER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                   " WHERE 岗位信息new.职能部门代号 = ? ORDER BY 岗位信息new.岗位代号"_s,
                   {departmentCode}))
        result.append({r.text(u"岗位代号"_s), r.text(u"岗位名称"_s), r.text(u"姓名"_s)});
    return result;
}

// Puts the new steps directly in front of the adder's main step. With the adder at 顺序 3 and two
// new steps, the adder moves to 5 and the new ones take 3 and 4, while all three keep 流程序 3. That
// shared value is what makes answerStep hold the adder back until both are answered.
SavedAddedSteps SignoffService::addSteps(const QString& number, qint64 adderId, const QList<NewStep>& steps)
{
    platform::Transaction tx(db_);
    // The adder's own main step, still waiting at the user's post, makes
    // room in front of itself first.
    if (db_.exec(u"UPDATE 签报流转情况表 SET 顺序 = 顺序 + ? WHERE ID = ? AND 签报文号 = ? AND 日期 IS NULL"
                 " AND 岗位编号 = ? AND (附加流程 IS NULL OR 附加流程 = 0)"_s,
                 {int(steps.size()), adderId, number, user_.CurrentPostCode})
        != 1)
        throw platform::RuleError(texts::stepNotWaiting);
    // Read after the UPDATE, so it holds the raised 顺序. The row surely exists, as the UPDATE has
    // just matched it in this transaction.
    const auto adder = stepRow(adderId);
    SavedAddedSteps saved;
    // The caller gets the adder's new 顺序 and the new IDs in the order of the given steps.
    saved.order = adder->order;
    // Back to the adder's 顺序 before the rise, the first free place.
    int order = adder->order - int(steps.size());
    for (const NewStep& s : steps)
        saved.ids.append(db_.insert(u"INSERT INTO 签报流转情况表 (签报文号, 部门编号, 岗位编号, 顺序, 流程序, 附加流程)"
                                    " VALUES (?, ?, ?, ?, ?, 1)"_s,
                                    {number, s.departmentCode, s.postCode, order++, adder->position}, u"ID"_s));
    tx.commit();
    return saved;
}

} // namespace signoff
