/*
 * Stores a department's cost allocation sheets and turns a finished one into an expense claim.
 * Free functions at the top parse typed figures, compute share amounts and compose texts. A sheet
 * travels from load() as a StoredSheet to the window and back through save(), which checks the
 * draft and writes it only where the database still holds what was read. submit() then works from
 * the stored rows alone, so a draft has to be saved first. Multi-step writes run in one
 * transaction that takes effect at commit, and leaving early undoes them. Queries for the approval
 * trail, claimants and cards close the file.
 */
#include "claims/allocation/AllocationService.h"

#include "claims/shared/ClaimRowValues.h"
#include "platform/db/AsRead.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/db/Db.h"
#include "platform/db/DuplicateKey.h"
#include "platform/db/Transaction.h"
#include "common/ClaimSettlement.h"
#include "shell/Session.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using platform::Money;
using platform::RuleError;

namespace claims {

namespace {

// The department code of a share row: its text up to the first blank.
QString allocationDeptCode(const QString& department)
{
    // load() joins code and name with one blank, so "0102 Sales" gives "0102", and "0102 " (a
    // department whose name was not found) gives "0102" as well. Text with no blank is taken whole
    // as the code.
    const qsizetype blank = department.indexOf(u' ');
    return blank < 0 ? department : department.left(blank);
}

// Year 2024, department 0102 and serial 42 give "2024-0102-000042". The padding only widens: a
// serial of seven digits is kept whole and makes a longer number, so nothing may rely on a fixed
// length.
QString allocationNumber(int year, const QString& dept, qint64 serial)
{
    return QString::number(year) + u"-"_s + dept + u"-"_s + QString::number(serial).rightJustified(6, u'0');
}

} // namespace

QString allocation::noHeadPost(const QString& deptName)
{
    return u"未设置"_s + deptName + u"的审批岗位，请核对\r\n\r\n目前你不能提交审批"_s;
}

// Composes one list entry from a summary whose image code has been set by list(). The code decides
// which of the three dates is shown, so a date that does not belong to the sheet's present stage
// stays out of the text.
QString sheetListText(const SheetSummary& s)
{
    QString mark;
    switch (s.image) {
    case 5: mark = u"【已作废】 作废日期："_s + platform::rt::format(s.voidedAt, platform::rt::forms::generalDate); break;
    case 1: mark = u"【未提交】"_s; break;
    case 2: mark = u"【审批中】 提交日期："_s + platform::rt::format(s.submittedAt, platform::rt::forms::generalDate); break;
    case 3: mark = u"【审批通过】 审批日期："_s + platform::rt::format(s.decidedAt, platform::rt::forms::generalDate); break;
    // Takes code 4, decided but not approved, and any other value too; a new code needs its own
    // case above or it reads as refused.
    default: mark = u"【审批未通过】 审批日期："_s + platform::rt::format(s.decidedAt, platform::rt::forms::generalDate); break;
    }
    return u"**"_s + (s.item.isEmpty() ? u" "_s : s.item) + u"**       \t分摊日期："_s
        + platform::rt::format(s.date, platform::rt::forms::generalDate) + u"\t      分摊金额："_s + s.amount.toText()
        + u"\t         "_s + mark;
}

// By percentage, 1000.00 yuan at 12.5 is 10,000,000 × 125,000 units; divided by 100,000,000 that
// is 12,500 cents, or 125.00 yuan. Otherwise share is a quantity: 3 at a unit price of 2.50 is
// 30,000 × 25,000 / 1,000,000 = 750 cents, or 7.50 yuan. The amount is ignored in the second case
// and the unit price in the first.
Money shareAmount(bool byPercentage, Money amount, Money unitPrice, Money share)
{
    // Ten-thousandths squared: 1e8 per yuan; to cents take 1e6, and a
    // percentage a further 100. A product past the range is the overflow
    // error, never a wrapped figure.
    const qint64 cents = byPercentage ? Money::mulDivUnits(amount.units(), share.units(), 100000000)
                                      : Money::mulDivUnits(unitPrice.units(), share.units(), 1000000);
    // A cent is 100 ten-thousandths, so the whole cents are scaled back up to Money's units. The
    // result therefore has no digits below the cent, which lets shares add up exactly to a sheet
    // amount given in cents.
    return Money::fromUnits(cents) * 100;
}

// Quantity times unit price is the same sum as a share by quantity, so it goes through the same
// function and is brought to cents in the same way.
Money productAmount(Money quantity, Money unitPrice)
{
    return shareAmount(false, {}, unitPrice, quantity);
}

// Blank input is no figure rather than zero: it comes back as nullopt, and writeSheet() passes
// that on through amountValueOrNull. Text that is not a number throws SheetFieldError carrying the
// field, so the caller can tell which input was refused.
std::optional<Money> typedSheetNumber(const QString& text, SheetField field)
{
    const QString t = platform::rt::trimBlanks(platform::rt::asciiDigits(text));
    if (t.isEmpty())
        return std::nullopt;
    if (!platform::rt::isNumeric(t))
        throw SheetFieldError(allocation::notNumber, field);
    return platform::typedAmount(t);
}

// Unlike typedSheetNumber(), this has no blank or number test of its own; what happens to such
// text is left to typedAmount().
Money typedSheetFactor(const QString& text)
{
    return platform::typedAmount(platform::rt::asciiDigits(text));
}

// Returns the reason a day is refused, or an empty string when it may be used. With today in March
// 2025, any day of 2026 is not yet open, 2023 is closed, November 2024 is refused and December
// 2024 passes. Later days of 2025 pass too, as only the year is compared. An invalid QDate has
// year 0 and so gets the closed-budget text.
QString sheetDateRefusal(const QDate& day, const QDate& today)
{
    if (day.year() > today.year())
        return QString::number(day.year()) + u"预算还没有开始执行"_s;
    if (today.year() - day.year() > 1)
        return QString::number(day.year()) + u"年度预算已经关闭"_s;
    if (day.year() == today.year() - 1 && day.month() != 12)
        return u"跨年度报销只能选择12月份"_s;
    return {};
}

AllocationService::AllocationService(platform::Db& db, const shell::CurrentUser& user, const platform::Clock& clock)
    : db_(db), user_(user), clock_(clock)
{
}

// ---------------------------------------------------------------- list and load

QList<SheetSummary> AllocationService::list(bool all)
{
    QString sql = u"SELECT 分摊单编号, 项目, 分摊日期, 金额, 提交日期, 作废日期, 通过日期, 是否通过, 报销单ID"
                  " FROM 分摊单表 WHERE 分摊部门 = ?"_s;
    // The short list keeps sheets still being worked on or under approval; the full list also
    // brings voided and decided ones. Both stay within the user's current department.
    if (!all)
        sql += u" AND (状态 = '未提交' OR 状态 = '审核中') AND 作废日期 IS NULL"_s;
    sql += u" ORDER BY 分摊日期, 分摊单编号"_s;
    QList<SheetSummary> out;
    for (const platform::Row& r : db_.query(sql, {user_.CurrentDeptCode})) {
        SheetSummary s;
        s.number = r.text(u"分摊单编号"_s);
        s.item = r.text(u"项目"_s);
        s.date = r.dateTime(u"分摊日期"_s);
        s.amount = Money::fromValue(r.value(u"金额"_s));
        s.submittedAt = r.dateTime(u"提交日期"_s);
        s.voidedAt = r.dateTime(u"作废日期"_s);
        s.decidedAt = r.dateTime(u"通过日期"_s);
        s.approved = r.integer(u"是否通过"_s) != 0;
        s.claimId = r.integer(u"报销单ID"_s);
        // The order of the tests matters. A voided sheet shows as voided whatever other dates it
        // has, and the approval flag is consulted only once a decision date exists; without that,
        // an undecided sheet would show as refused.
        s.image = s.voidedAt.isValid()       ? 5
                  : !s.submittedAt.isValid() ? 1
                  : !s.decidedAt.isValid()   ? 2
                  : s.approved               ? 3
                                             : 4;
        out << s;
    }
    return out;
}

// Gives nullopt for an unknown number and for a sheet of another department alike. Quantity, unit
// price and bill count are kept twice: as text in the draft for display and editing, and as values
// beside it, which writeSheet() compares with the database. The left join keeps a sheet whose
// account code has no entry in the account table.
std::optional<StoredSheet> AllocationService::load(const QString& number)
{
    const auto r = db_.first(u"SELECT 分摊单表.*, 财务科目.科目名称 FROM 分摊单表"
                             " LEFT JOIN 财务科目 ON 分摊单表.对应科目 = 财务科目.科目代号"
                             " WHERE 分摊单编号 = ? AND 分摊部门 = ?"_s,
                             {number, user_.CurrentDeptCode});
    if (!r)
        return std::nullopt;
    StoredSheet out;
    SheetDraft& d = out.sheet;
    auto plain = [&](const QString& column) { return platform::rt::format(r->value(column)); };
    d.number = r->text(u"分摊单编号"_s);
    d.date = r->date(u"分摊日期"_s);
    // Something is stored but does not read as a date. Its raw text is kept so that a later save
    // can write it back and compare against it, rather than replacing it with an empty date.
    if (!d.date.isValid() && !r->isNull(u"分摊日期"_s))
        out.dateUnread = r->value(u"分摊日期"_s).toString();
    d.mode = r->text(u"分摊方式"_s);
    d.budgetType = r->text(u"分摊类型"_s);
    d.category = r->text(u"分摊费用类别"_s);
    d.payment = r->text(u"付款方式"_s);
    d.cardBank = r->text(u"发卡银行"_s);
    d.cardKind = r->text(u"银行卡种类"_s);
    d.cardNo = r->text(u"银行卡号"_s);
    d.payeeUnit = r->text(u"对方单位名称"_s);
    d.payeeBank = r->text(u"对方银行"_s);
    d.payeeAccount = r->text(u"对方帐号"_s);
    d.preparer = r->text(u"制单人"_s);
    d.claimant = r->text(u"报销人"_s);
    d.account = r->text(u"对应科目"_s);
    d.attachmentType = r->text(u"附件类型"_s);
    d.item = r->text(u"项目"_s);
    d.issuer = r->text(u"出票单位"_s);
    d.signoff = r->text(u"签报号"_s);
    d.model = r->text(u"规格型号"_s);
    d.product = r->text(u"品名"_s);
    d.quantity = plain(u"数量"_s);
    d.unitPrice = plain(u"单价"_s);
    d.billNumbers = r->text(u"票据编号"_s);
    d.billCount = plain(u"票据数量"_s);
    // A NULL amount leaves the optional empty, which check() answers by asking for an amount; a
    // stored zero counts as entered.
    if (!r->isNull(u"金额"_s))
        d.amount = Money::fromValue(r->value(u"金额"_s));
    d.note = r->text(u"分摊说明"_s);
    if (!r->isNull(u"数量"_s))
        out.quantity = Money::fromValue(r->value(u"数量"_s));
    if (!r->isNull(u"单价"_s))
        out.unitPrice = Money::fromValue(r->value(u"单价"_s));
    if (!r->isNull(u"票据数量"_s))
        out.billCount = r->integer(u"票据数量"_s);
    out.accountName = r->text(u"科目名称"_s);
    out.state = r->text(u"状态"_s);
    out.claimId = r->integer(u"报销单ID"_s);
    out.submittedAt = r->dateTime(u"提交日期"_s);
    out.voidedAt = r->dateTime(u"作废日期"_s);
    // Shares of departments that have ended load too, with an empty name.
    for (const platform::Row& s : db_.query(
             u"SELECT 分摊单明细表.ID, 分摊单明细表.部门编号, 分摊单明细表.分摊比例, 分摊单明细表.分摊金额,"
             " 分摊单明细表.报销单编号, 职能部门new.职能部门名称 FROM 分摊单明细表"
             " LEFT JOIN 职能部门new ON 分摊单明细表.部门编号 = 职能部门new.职能部门编号"
             " WHERE 分摊单编号 = ? ORDER BY 分摊单明细表.ID"_s,
             {number})) {
        ShareDraft share;
        share.id = s.integer(u"ID"_s);
        // The blank is the separator allocationDeptCode() cuts at when the share is written or
        // compared, so it has to stay even when the name is empty.
        share.department = s.text(u"部门编号"_s) + u" "_s + s.text(u"职能部门名称"_s);
        if (!s.isNull(u"分摊比例"_s))
            share.share = Money::fromValue(s.value(u"分摊比例"_s));
        share.amount = Money::fromValue(s.value(u"分摊金额"_s));
        share.claimNumber = s.text(u"报销单编号"_s);
        d.shares << share;
    }
    return out;
}

// ---------------------------------------------------------------- save

SheetFigures typedFigures(const SheetDraft& sheet)
{
    // Quantity is parsed first, so when both inputs are wrong the exception names the quantity.
    // The result is what save() expects beside the draft.
    SheetFigures f;
    f.quantity = typedSheetNumber(sheet.quantity, SheetField::Quantity);
    f.unitPrice = typedSheetNumber(sheet.unitPrice, SheetField::UnitPrice);
    return f;
}

// Returns the first failure found, with the field it concerns where there is one; an empty text
// means the draft passed. The order of the tests is thus the order in which a user is told of
// several gaps. Quantity and unit price are not looked at here, since typedFigures() refuses
// those.
SheetCheck AllocationService::check(const SheetDraft& d)
{
    using platform::rt::isNumeric;
    using platform::rt::isPlainNumber;
    using platform::rt::trimBlanks;
    const bool cash = d.payment == allocation::cash;
    const bool bank = d.payment == allocation::bank;
    const bool documents = cash || bank;
    if (trimBlanks(d.mode).isEmpty())
        return {u"请选择分摊方式！"_s, SheetField::Mode};
    if (trimBlanks(d.account).isEmpty())
        return {u"请选择对应科目！"_s};
    if (trimBlanks(d.item).isEmpty())
        return {u"请输入项目名称！"_s};
    // Figures read as typed, full-width digits as digits.
    const QString billCount = trimBlanks(platform::rt::asciiDigits(d.billCount));
    if (documents) {
        const bool invoice = d.attachmentIndex < 2;   // 发票, 收据, or typed
        if (d.attachmentType.isEmpty())
            return {u"请输入附件类型！"_s, SheetField::AttachmentType};
        if (trimBlanks(d.billNumbers).isEmpty() && invoice)
            return {u"请输入票据编号！"_s, SheetField::BillNumbers};
        if (trimBlanks(d.billCount).isEmpty() && invoice)
            return {u"请输入票据数量！"_s, SheetField::BillCount};
        // This test does not depend on the attachment type, so in cash and bank mode it applies to
        // other attachments as well. Any decimal point is refused, even in "3.0".
        if (!isNumeric(billCount) || billCount.contains(u'.'))
            return {u"请输入整数！"_s, SheetField::BillCount};
    }
    // 票据数量 is stored as its number reads, whole: in any payment mode a
    // count with a thousands comma ("1,000" would be kept as 1), one with a
    // fraction or one past the 32-bit column is no count.
    if (!billCount.isEmpty()) {
        if (!isPlainNumber(billCount))
            return {u"请输入整数！"_s, SheetField::BillCount};
        const double count = platform::rt::val(billCount);
        // The range test is written as a negated "inside" so that a NaN, which fails every
        // comparison, is refused too. 2147483647 passes and 2147483648 does not.
        if (!(count >= std::numeric_limits<qint32>::min() && count <= std::numeric_limits<qint32>::max())
            || count != std::trunc(count))
            return {u"请输入整数！"_s, SheetField::BillCount};
    }
    if (!d.amount)
        return {u"请输入金额！"_s, SheetField::Amount};
    if (!d.amountIsNumber)
        return {allocation::notNumber, SheetField::Amount};
    if (trimBlanks(d.note).isEmpty())
        return {u"请输入分摊说明！"_s, SheetField::Note};
    // The total of the shares as the grid holds them now.
    Money total;
    // Money adds whole units, so the comparison below is exact and needs no tolerance: 33.33 +
    // 33.33 + 33.34 matches 100.00, while three times 33.33 gives 99.99 and is refused. A sheet
    // with no shares and an amount of zero passes here; submit() is where missing shares are
    // turned down.
    for (const ShareDraft& share : d.shares)
        total += share.amount;
    if (total != *d.amount)
        return {allocation::totalDiffers, SheetField::None, true};
    if (bank) {
        if (trimBlanks(d.payeeUnit).isEmpty())
            return {u"请输入对方单位！"_s, SheetField::PayeeUnit};
        if (trimBlanks(d.payeeBank).isEmpty())
            return {u"请输入开户银行！"_s, SheetField::PayeeBank};
        if (trimBlanks(d.payeeAccount).isEmpty())
            return {u"请输入银行帐号！"_s, SheetField::PayeeAccount};
    }
    return {};
}

// Unlike check(), this yields a question and not a refusal. An empty text means there is nothing
// to ask, as for any payment other than cash. save() does not call it, so asking beforehand is up
// to the caller.
QString AllocationService::cardQuestion(const SheetDraft& d)
{
    if (d.payment != allocation::cash)
        return {};
    if (d.cardBank.isEmpty())
        return u"未设置报销人的银行卡\r\n确认不用银行卡报销？"_s;
    if (d.cardNo.isEmpty())
        return u"未设置报销人的银行卡帐号\r\n确认不用银行卡报销？"_s;
    return {};
}

// Runs check() itself, so a draft that fails never reaches the database. An empty number means a
// new sheet, for which read is not used. For an existing number, read must be the StoredSheet of
// that same sheet, or the save is refused. The figures are taken as given and are not compared
// with the draft's text.
SavedSheet AllocationService::save(const SheetDraft& sheet, const SheetFigures& figures, const StoredSheet* read)
{
    const SheetCheck failed = check(sheet);
    if (!failed.text.isEmpty())
        throw RuleError(failed.text);
    if (!sheet.number.isEmpty())
        return writeSheet(sheet, figures, read);
    // A new sheet's number is taken under the serial's lock; the key is the
    // last guard: should another station have stored the same number in
    // between, the whole save runs again with a fresh number. Any other
    // failure (another station's lock, a refused value) is told at once: a
    // second attempt would only wait for it again. Inside a caller's
    // transaction nothing is run again, the caller's work being undone.
    for (int attempt = 1;; ++attempt) {
        try {
            return writeSheet(sheet, figures, nullptr);
        } catch (const platform::DbError& e) {
            // Three attempts in all: a duplicate key on the first or second goes round again, on
            // the third it is passed on. Each attempt opens its own transaction in writeSheet(),
            // so a failed one leaves nothing behind for the next.
            if (attempt >= 3 || !platform::isDuplicateKey(e) || db_.inTransaction())
                throw;
        }
    }
}

// Inserts or updates the sheet row, writes the shares anew and reads the result back, all in one
// transaction. A refusal is thrown as RuleError before the commit, so a sheet is never left with
// its new header and its old shares.
SavedSheet AllocationService::writeSheet(const SheetDraft& d, const SheetFigures& figures, const StoredSheet* read)
{
    const bool fresh = d.number.isEmpty();
    using platform::rt::trimBlanks;
    platform::Transaction tx(db_);
    // Taken once, so the sheet and its shares carry the same time stamp.
    const QDateTime now = claimStampNow(clock_);
    SavedSheet saved;
    // A stored date the window could not show (the window takes no other
    // day but one chosen on its calendar): it stays as it is stored.
    const bool readHere = read && read->sheet.number == d.number;
    const QVariant date = !d.date.isValid() && readHere && read->dateUnread
                              ? QVariant(*read->dateUnread) : QVariant(d.date);
    // These 30 values are bound by position and must follow the order of the column list below,
    // for the insert as well as the update. A column added to one needs its value at the same
    // place in the other, and one more placeholder in the insert. The state is written as new each
    // time, which fits because only sheets not yet submitted can be updated.
    const QVariantList common{
        d.mode, claimTextOrNull(d.budgetType), d.category, d.payment,
        claimTextOrNull(d.cardBank), claimTextOrNull(d.cardKind), claimTextOrNull(d.cardNo),
        claimTextOrNull(trimBlanks(d.payeeUnit)), claimTextOrNull(trimBlanks(d.payeeBank)),
        claimTextOrNull(trimBlanks(d.payeeAccount)), user_.CurrentDeptCode, d.preparer, d.claimant, d.account,
        d.attachmentType, claimTextOrNull(trimBlanks(d.item)), claimTextOrNull(trimBlanks(d.issuer)),
        claimTextOrNull(trimBlanks(d.signoff)), claimTextOrNull(trimBlanks(d.model)),
        claimTextOrNull(trimBlanks(d.product)), platform::amountValueOrNull(figures.quantity),
        platform::amountValueOrNull(figures.unitPrice), trimBlanks(d.billNumbers),
        trimBlanks(d.billCount).isEmpty() ? QVariant()
                                           : QVariant(qint64(platform::rt::val(platform::rt::asciiDigits(d.billCount)))),
        d.amount.value_or(Money()).toValue(), allocation::stateNew, trimBlanks(d.note),
        user_.CurrentUserCode, now, date};
    const QString columns =
        u"分摊方式, 分摊类型, 分摊费用类别, 付款方式, 发卡银行, 银行卡种类, 银行卡号, 对方单位名称, 对方银行, 对方帐号,"
        " 分摊部门, 制单人, 报销人, 对应科目, 附件类型, 项目, 出票单位, 签报号, 规格型号, 品名, 数量, 单价, 票据编号,"
        " 票据数量, 金额, 状态, 分摊说明, CzyDH, updatedate, 分摊日期"_s;
    if (fresh) {
        const int year = clock_.today().year();
        // The maximum runs over the whole table, not per year or department, so the serial does
        // not restart in January. In an empty table MAX is NULL, which converts to 0 and makes the
        // first serial 1.
        qint64 serial =
            db_.scalar(u"SELECT MAX(流水号) AS 流水号 FROM 分摊单表"_s + db_.dialect().lockForUpdate()).toLongLong() + 1;
        // The composed number can be taken even though the serial is above the largest stored one,
        // for instance when a row's number and serial do not agree. Serials are then skipped until
        // the number is free.
        while (db_.first(u"SELECT 分摊单编号 FROM 分摊单表 WHERE 分摊单编号 = ?"_s,
                         {allocationNumber(year, user_.CurrentDeptCode, serial)}))
            ++serial;
        saved.number = allocationNumber(year, user_.CurrentDeptCode, serial);
        QVariantList values{saved.number, serial};
        values << common;
        db_.exec(u"INSERT INTO 分摊单表 (分摊单编号, 流水号, "_s + columns
                     + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?)"_s,
                 values);
    } else {
        saved.number = d.number;
        QString set = columns;
        // Turns the column list into assignments: "a, b" becomes "a = ?, b", and the " = ?" for
        // the last column is added where the statement is built. This relies on every separator
        // being a comma and one blank, also where the string literals join.
        set.replace(u", "_s, u" = ?, "_s);
        const QString editable = u" WHERE 分摊单编号 = ? AND 分摊部门 = ? AND 提交日期 IS NULL AND 作废日期 IS NULL"_s;
        const QVariantList own{d.number, user_.CurrentDeptCode};
        // Every column the save writes over must still hold what the window
        // read there; what it does not know it does not write over.
        int written = 0;
        // Without a matching snapshot no update is tried; written stays 0 and the save ends in the
        // refusal below.
        if (readHere) {
            const SheetDraft& r = read->sheet;
            platform::AsRead still;
            still.text(u"分摊方式"_s, r.mode)
                .text(u"分摊类型"_s, r.budgetType)
                .text(u"分摊费用类别"_s, r.category)
                .text(u"付款方式"_s, r.payment)
                .text(u"发卡银行"_s, r.cardBank)
                .text(u"银行卡种类"_s, r.cardKind)
                .text(u"银行卡号"_s, r.cardNo)
                .text(u"对方单位名称"_s, r.payeeUnit)
                .text(u"对方银行"_s, r.payeeBank)
                .text(u"对方帐号"_s, r.payeeAccount)
                .text(u"制单人"_s, r.preparer)
                .text(u"报销人"_s, r.claimant)
                .text(u"对应科目"_s, r.account)
                .text(u"附件类型"_s, r.attachmentType)
                .text(u"项目"_s, r.item)
                .text(u"出票单位"_s, r.issuer)
                .text(u"签报号"_s, r.signoff)
                .text(u"规格型号"_s, r.model)
                .text(u"品名"_s, r.product)
                .amount(u"数量"_s, read->quantity)
                .amount(u"单价"_s, read->unitPrice)
                .text(u"票据编号"_s, r.billNumbers)
                .integer(u"票据数量"_s, read->billCount)
                .amount(u"金额"_s, r.amount)
                .text(u"状态"_s, read->state)
                .text(u"分摊说明"_s, r.note)
                .day(u"分摊日期"_s, r.date, db_.dialect(), read->dateUnread);
            // Values are bound in the order of the statement's parts: the assignments, then number
            // and department, then the comparisons with what was read.
            written = db_.exec(u"UPDATE 分摊单表 SET "_s + set + u" = ?"_s + editable + still.sql(),
                               QVariantList(common) + own + still.values());
        }
        if (written != 1) {
            // Not written: the sheet is no longer open to saving here, or
            // another station changed it since the window read it.
            const bool open = db_.scalar(u"SELECT COUNT(*) FROM 分摊单表"_s + editable, own).toLongLong() == 1;
            throw RuleError(open ? platform::changedByAnotherStation() : allocation::notEditable);
        }
        // Reached only when the update hit its one row, which requires readHere, so read is not
        // null here.
        replaceShares(saved.number, read);
    }
    // Rows go in as the grid lists them, so shareIds at position i is the new ID of share i. IDs
    // from before the save are no longer valid, as existing rows were deleted and not updated.
    for (qsizetype i = 0; i < d.shares.size(); ++i)
        saved.shareIds << db_.insert(
            u"INSERT INTO 分摊单明细表 (分摊单编号, 部门编号, 分摊比例, 分摊金额, CzyDH, updatedate)"
            " VALUES (?, ?, ?, ?, ?, ?)"_s,
            {saved.number, allocationDeptCode(d.shares.at(i).department),
             platform::amountValueOrNull(d.shares.at(i).share), d.shares.at(i).amount.toValue(),
             user_.CurrentUserCode, now},
            u"ID"_s);
    // What the window now holds as read: the sheet as this save left it.
    if (auto stored = load(saved.number))
        saved.stored = std::move(*stored);
    tx.commit();
    return saved;
}

// The share rows of a stored sheet go before the grid's rows are written
// again: each row the window read, only while it still holds what was read;
// a row of the sheet that is left then was added by another station since.
void AllocationService::replaceShares(const QString& number, const StoredSheet* read)
{
    // Precondition: read is the snapshot of this sheet, and the caller has a transaction open,
    // because a mismatch may turn up after some rows are already deleted.
    for (const ShareDraft& share : read->sheet.shares) {
        platform::AsRead still;
        // The snapshot holds code and name together while the column holds the code alone, so the
        // text is cut before comparing.
        still.text(u"部门编号"_s, allocationDeptCode(share.department))
            .amount(u"分摊比例"_s, share.share)
            .amountOrZero(u"分摊金额"_s, share.amount)
            .text(u"报销单编号"_s, share.claimNumber);
        if (db_.exec(u"DELETE FROM 分摊单明细表 WHERE ID = ? AND 分摊单编号 = ?"_s + still.sql(),
                     QVariantList{share.id, number} + still.values())
            != 1)
            throw RuleError(platform::changedByAnotherStation());
    }
    // This delete doubles as the test for added rows. If it removes anything the exception
    // follows, and the rollback brings those rows back.
    if (db_.exec(u"DELETE FROM 分摊单明细表 WHERE 分摊单编号 = ?"_s, {number}) != 0)
        throw RuleError(platform::changedByAnotherStation());
}

// Test and change are one statement, so a submission by another station cannot fall between them.
// False means nothing was changed: the number is unknown, belongs to another department, or the
// sheet is already submitted or voided. The row and its shares remain, marked by the void date.
bool AllocationService::voidSheet(const QString& number)
{
    return db_.exec(u"UPDATE 分摊单表 SET 作废日期 = ? WHERE 分摊单编号 = ? AND 分摊部门 = ? AND 状态 = ?"
                    " AND 提交日期 IS NULL AND 作废日期 IS NULL"_s,
                    {claimStampNow(clock_), number, user_.CurrentDeptCode, allocation::stateNew})
           == 1;
}

// ---------------------------------------------------------------- submit

SheetSubmission AllocationService::submit(const QString& number)
{
    // Refusals come back as a kind, not as exceptions. Each return before the commit drops the
    // transaction and with it any claim rows written so far. Callers must go by the kind: after a
    // refusal by the approval route, claimId and claimNumber are already filled but name rows that
    // were rolled back.
    SheetSubmission out;
    if (number.isEmpty()) {
        out.kind = SheetSubmission::NoSheet;
        return out;
    }
    platform::Transaction tx(db_);
    // The row is read with the dialect's lock so that the state tested here still holds when it is
    // updated at the end.
    const auto sheet = db_.first(u"SELECT * FROM 分摊单表"_s + db_.dialect().lockForUpdate()
                                     + u" WHERE 分摊单编号 = ? AND 分摊部门 = ?"_s,
                                 {number, user_.CurrentDeptCode});
    if (!sheet) {
        out.kind = SheetSubmission::NoSheet;
        return out;
    }
    if (sheet->text(u"状态"_s) != allocation::stateNew || !sheet->isNull(u"提交日期"_s)
        || !sheet->isNull(u"作废日期"_s)) {
        out.kind = SheetSubmission::NotSubmittable;
        return out;
    }
    const platform::Rows shares =
        db_.query(u"SELECT 分摊金额 FROM 分摊单明细表 WHERE 分摊单编号 = ? ORDER BY ID"_s, {number});
    // Tested apart from the sum, because a sheet with an amount of zero and no shares would
    // otherwise count as balanced.
    if (shares.isEmpty()) {
        out.kind = SheetSubmission::NoShares;
        return out;
    }
    // Summed again from the stored rows, since check() saw only the draft held by the window at
    // the time of saving.
    Money total;
    for (const platform::Row& s : shares)
        total += Money::fromValue(s.value(u"分摊金额"_s));
    const Money amount = Money::fromValue(sheet->value(u"金额"_s));
    if (total != amount) {
        out.kind = SheetSubmission::SumDiffers;
        return out;
    }

    const QDateTime now = claimStampNow(clock_);
    const QDate sheetDate = sheet->date(u"分摊日期"_s);
    // A sheet dated 20 December 2024 and submitted on 8 January 2025 is a cross-year one: its
    // claim is dated 20 December 2024, while the claim number still takes the year 2025. A date
    // that cannot be read counts as not crossing, and the claim gets today's date.
    const bool crossYear = sheetDate.isValid() && sheetDate.year() < clock_.today().year();
    const QString payment = sheet->text(u"付款方式"_s);
    const bool cash = payment == allocation::cash;
    const bool bank = payment == allocation::bank;
    // Card details go into the claim only for cash and payee details only for bank payment; the
    // other group becomes NULL, even if the sheet still holds values from an earlier choice of
    // payment.
    auto cashOnly = [&](const QString& column) { return cash ? sheet->value(column) : QVariant(); };
    auto bankOnly = [&](const QString& column) { return bank ? sheet->value(column) : QVariant(); };

    const QString year = QString::number(clock_.today().year());
    const QString dept = user_.CurrentDeptCode;
    // The search for a free number starts just above the largest claim serial, the same approach
    // writeSheet() takes for sheet numbers.
    const qint64 serial = common::firstFreeClaimSerial(db_, year, dept, common::largestClaimSerial(db_) + 1);
    out.claimNumber = common::composeClaimNumber(year, dept, serial);
    out.claimId = db_.insert(
        u"INSERT INTO 报销单表 (报销单编号, 部门类别编号, 部门代号, 流水号, 报销费用类别, 报销类型, 报销日期, 付款方式,"
        " 发卡银行, 银行卡种类, 银行卡号, 对方单位名称, 对方帐号, 对方银行, 制单人, 报销人, 备注, 报销单类型, 出纳退回,"
        " CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"_s,
        {out.claimNumber, user_.CurrentDeptCategoryCode, dept, serial, sheet->value(u"分摊费用类别"_s),
         sheet->value(u"分摊类型"_s), crossYear ? sheetDate : clock_.today(), claimTextOrNull(payment),
         cashOnly(u"发卡银行"_s), cashOnly(u"银行卡种类"_s), cashOnly(u"银行卡号"_s), bankOnly(u"对方单位名称"_s),
         bankOnly(u"对方帐号"_s), bankOnly(u"对方银行"_s), sheet->value(u"制单人"_s), sheet->value(u"报销人"_s),
         u"费用分摊"_s, common::claimtypes::allocation, user_.CurrentUserCode, now},
        u"报销单ID"_s);
    // The whole allocation becomes a single claim line for the full amount. Its ID is needed next,
    // as the attachment record hangs on the line and not on the claim.
    const qint64 line = db_.insert(
        u"INSERT INTO 报销单明细 (报销单ID, 摘要, 科目代号, 金额, CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?)"_s,
        {out.claimId, u"费用分摊(详细见附件)"_s, sheet->value(u"对应科目"_s), amount.toValue(), user_.CurrentUserCode,
         now},
        u"ID"_s);
    db_.exec(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 项目, 品名, 型号, 签报号, 数量, 附件数量, 单价, 金额,"
             " 票据编号, 出票单位, CzyDH, updatedate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {line, sheet->value(u"附件类型"_s), sheet->value(u"项目"_s), sheet->value(u"品名"_s),
              sheet->value(u"规格型号"_s), sheet->value(u"签报号"_s), sheet->value(u"数量"_s),
              sheet->value(u"票据数量"_s), sheet->value(u"单价"_s), amount.toValue(),
              claimTextOrNull(sheet->text(u"票据编号"_s)), sheet->value(u"出票单位"_s), user_.CurrentUserCode,
              now});

    RouteRequest route;
    route.claimId = out.claimId;
    route.deptCode = dept;
    route.deptCategory = user_.CurrentDeptCategoryCode;
    route.expenseCategory = sheet->text(u"分摊费用类别"_s);
    route.total = total;
    route.crossYear = crossYear;
    route.serverDate = clock_.today();
    route.now = now;
    route.writer = user_.CurrentUserCode;
    // The claim must already be inserted at this point, since the route is built for its ID. Any
    // refusal returns without commit, which removes claim, line and attachment together.
    switch (submitRoute(db_, route)) {
    case RouteRefusal::None: break;
    case RouteRefusal::NoRule: out.kind = SheetSubmission::NoRule; return out;
    case RouteRefusal::NoHeadPost: out.kind = SheetSubmission::NoHeadPost; return out;
    case RouteRefusal::RuleWithoutSteps: out.kind = SheetSubmission::RuleWithoutSteps; return out;
    case RouteRefusal::NotNew: out.kind = SheetSubmission::NotSubmittable; return out;
    }

    // For a cross-year sheet the submission is recorded at midnight of the sheet's own date, so it
    // falls in the old year: 20 December 2024, 00:00 in the example above.
    out.submittedAt = crossYear ? QDateTime(sheetDate, QTime(0, 0)) : now;
    // The conditions repeat the test made at the start, so the sheet is linked to the claim only
    // if it is still new, unsubmitted and not voided.
    if (db_.exec(u"UPDATE 分摊单表 SET 报销单ID = ?, 状态 = ?, 提交日期 = ? WHERE 分摊单编号 = ? AND 状态 = ?"
                 " AND 提交日期 IS NULL AND 作废日期 IS NULL"_s,
                 {out.claimId, allocation::stateInApproval, out.submittedAt, number, allocation::stateNew})
        != 1) {
        // A new object is returned so that the number and ID of the undone claim do not go out
        // with the refusal.
        SheetSubmission refused;
        refused.kind = SheetSubmission::NotSubmittable;
        return refused;   // rolled back: no claim without its sheet
    }
    tx.commit();
    return out;
}

// ---------------------------------------------------------------- trail

QList<TrailStep> AllocationService::trail(qint64 claimId)
{
    // Steps come in the order of the approval sequence, with the ID settling ties. A claim ID of 0
    // gives an empty trail without a query.
    QList<TrailStep> out;
    if (claimId == 0)
        return out;
    for (const platform::Row& r :
         db_.query(u"SELECT 报销单审批.部门代号, 报销单审批.岗位代号, 报销单审批.审批日期, 报销单审批.审批意见,"
                   " 报销单审批.同意, 职能部门new.职能部门名称 FROM 报销单审批"
                   " LEFT JOIN 职能部门new ON 报销单审批.部门代号 = 职能部门new.职能部门编号"
                   " WHERE 报销单ID = ? ORDER BY 报销单审批.审批环节序号, 报销单审批.ID"_s,
                   {claimId})) {
        TrailStep step;
        step.department = r.text(u"职能部门名称"_s);
        step.answeredAt = r.dateTime(u"审批日期"_s);
        // The name is that of whoever held the post on the day of the answer, so later staff
        // changes do not alter past steps. A step not yet answered has no valid date and shows the
        // present holder.
        step.approver = postHolder(r.text(u"岗位代号"_s), step.answeredAt.date());
        step.opinion = r.text(u"审批意见"_s);
        // The agreement flag alone cannot tell a refusal from a step still waiting; the answer
        // date does. No agreement with a date gives the cross, without one the mark stays empty.
        step.mark = r.integer(u"同意"_s) != 0 ? u"√"_s : step.answeredAt.isValid() ? u"×"_s : QString();
        out << step;
    }
    return out;
}

// An invalid day asks for the present holder, found by an assignment with no end date. For a real
// day both ends count: if one person leaves on 30 June and the next starts on 30 June, both match
// that day, and the ordering puts the one who began earlier first.
QString AllocationService::postHolder(const QString& postCode, const QDate& day)
{
    if (!day.isValid())
        return db_.scalar(u"SELECT 员工档案.姓名 FROM 岗位员工new INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
                          " WHERE 岗位员工new.岗位代号 = ? AND 离岗日期 IS NULL ORDER BY 入岗日期"_s,
                          {postCode})
            .toString();
    // The assignments begun by that day and not ended before it, the
    // earliest begun first.
    return db_.scalar(u"SELECT 员工档案.姓名 FROM 岗位员工new INNER JOIN 员工档案 ON 岗位员工new.员工代号 = 员工档案.工号"
                      " WHERE 岗位员工new.岗位代号 = ? AND 入岗日期 <= ? AND (离岗日期 IS NULL OR 离岗日期 >= ?)"
                      " ORDER BY 入岗日期"_s,
                      {postCode, day, day})
        .toString();
}

// ---------------------------------------------------------------- claimants and card

QList<AllocationClaimant> AllocationService::claimants()
{
    QList<AllocationClaimant> out;
    // Shared by both queries, which must therefore return the same four column names. The entry
    // reads name[department-post] and carries the staff number. Nothing is merged, so a person
    // with several posts, or found by both queries, is listed more than once.
    auto add = [&](const platform::Rows& rows) {
        for (const platform::Row& r : rows)
            out << AllocationClaimant{r.text(u"姓名"_s) + u"["_s + r.text(u"职能部门名称"_s) + u"-"_s
                                          + r.text(u"岗位名称"_s) + u"]"_s,
                                      r.text(u"工号"_s)};
    };
    // The posts of the user's department, once for each of its posts the user
    // holds; then those of the departments assigned to the user's post.
    add(db_.query(u"SELECT 岗位信息new.岗位名称, 职能部门new.职能部门名称, 员工档案.姓名, 员工档案.工号"
                  " FROM 岗位信息new INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
                  " INNER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                  " INNER JOIN 岗位信息new AS 岗位信息new_1 ON 职能部门new.职能部门编号 = 岗位信息new_1.职能部门代号"
                  " WHERE 岗位信息new_1.工号 = ? AND 岗位信息new.职能部门代号 = ?"
                  " ORDER BY 岗位信息new.岗位代号, 岗位信息new_1.岗位代号"_s,
                  {user_.CurrentUserCode, user_.CurrentDeptCode}));
    // Depends on the user's current post, not on the staff number, so the extra departments change
    // when the user works under another post.
    add(db_.query(u"SELECT 岗位信息new.岗位名称, 职能部门new.职能部门名称, 员工档案.姓名, 员工档案.工号"
                  " FROM 岗位信息new INNER JOIN 职能部门new ON 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
                  " INNER JOIN 员工档案 ON 岗位信息new.工号 = 员工档案.工号"
                  " INNER JOIN 报销部门设置 ON 岗位信息new.职能部门代号 = 报销部门设置.部门编号"
                  " WHERE 报销部门设置.岗位编号 = ? ORDER BY 报销部门设置.部门编号, 岗位信息new.岗位代号"_s,
                  {user_.CurrentPostCode}));
    return out;
}

// Staff without a stored card get three empty texts; a cash draft filled with these makes
// cardQuestion() ask about the missing bank card.
ClaimantCard AllocationService::card(const QString& staffNo)
{
    const auto r = db_.first(u"SELECT 银行, 卡名, 卡号 FROM 银行卡设置 WHERE 员工编号 = ?"_s, {staffNo});
    if (!r)
        return {};
    return {r->text(u"银行"_s), r->text(u"卡名"_s), r->text(u"卡号"_s)};
}

QStringList AllocationService::categories()
{
    QStringList out;
    for (const platform::Row& r : db_.query(u"SELECT 类别 FROM 科目类别 ORDER BY 类别"_s))
        out << r.text(u"类别"_s);
    return out;
}

} // namespace claims
