#pragma once

#include "platform/core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

namespace contracts {

// One generated instalment: the date text and the amount, shown "0.00" in
// both the amount and the open-amount cells.
struct GeneratedRow {
    QString date;
    platform::Money amount;
    QString amountText() const { return amount.toText(); }
};

// Equal amounts over a date range.
struct EqualAmountsInput {
    platform::Money total;
    QString countText;        // number of instalments as typed
    int digits = 0;           // 0 whole yuan, 1 tenths, 2 hundredths
    QString dayText;          // day of the month as typed; 0 or above 28: steps in days
    QDate start;
    QDate end;
    bool lastTakesRest = false;   // else the first instalment takes it
    bool afterWork = false;       // the first instalment one step after the start
};

// The most instalments one generation puts into the plan grid: a monthly plan
// of over 800 years. A count beyond it is refused with its box's message
// before any row is made.
inline constexpr qint64 maxGeneratedRows = 10000;

// Every generator throws RuleError with the message the user sees when its
// inputs do not make a plan.
QList<GeneratedRow> equalAmounts(const EqualAmountsInput& in);

// Ratios with dates: "30[20090108]/40[20090408]/30[20091218]". The last
// instalment takes what the ratios and the rounding leave.
QList<GeneratedRow> ratioPlan(const QString& ratioText, platform::Money total);

// One instalment per chosen control node, by the ratios "20/70/10".
QList<GeneratedRow> nodePlan(const QList<QDate>& nodeDates, const QString& ratioText, platform::Money total);

// One instalment per period of `months` from the start while not after the end.
QList<GeneratedRow> periodPlan(const QDate& start, const QDate& end, int months, platform::Money total);

// A fixed amount per period of `months`, `countText` times, from `first`.
QList<GeneratedRow> longTermPlan(const QDate& first, const QString& countText, platform::Money amount, int months);

namespace generatorTexts {
inline const QString wholeCount = QStringLiteral("请输入整数！");
inline const QString positiveCount = QStringLiteral("计划次数必须大于0！");
inline const QString badRange = QStringLiteral("起始日期或终止日期非法，请输入正确的日期值");
inline const QString startAfterEnd = QStringLiteral("起始日期晚于终止日期，无法生成计划");
inline const QString ratioDates = QStringLiteral("请输入比例和日期");
inline const QString bracketsMismatch = QStringLiteral("“[”和“]”不匹配");
inline const QString slashesMismatch = QStringLiteral("分割符“/”数量不匹配");
inline const QString ratioNotNumber = QStringLiteral("比例“%1”不是数字，请核对");
inline const QString ratioDateInvalid = QStringLiteral("日期“%1”不是有效的日期（应为8位数字，如20090108），请核对");
inline const QString chooseNodes = QStringLiteral("请选择控制节点（至少选一个）");
inline const QString nodeRatios = QStringLiteral("请输入收/付款比例");
inline const QString nodeRatiosMismatch = QStringLiteral("输入的支付比例与选择的节点数量不匹配，请核对");
inline const QString amountEach = QStringLiteral("请输入计划每次金额");
inline const QString countNeeded = QStringLiteral("请输入计划次数");
}

// A refusal of 生成计划 that the window places by its kind, never by its
// words: the count box of the equal-amount method, the count box of the
// long-term method, or the bare box whatever the method.
class GeneratorRefusal : public platform::RuleError {
public:
    enum class Kind { WholeCount, CountNeeded, Plain };
    GeneratorRefusal(Kind kind, const QString& text) : platform::RuleError(text), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The long-term method's refusal of a missing amount each time: a kind of
// its own, so that the window puts the focus into that amount's box
// without reading the text.
class AmountEachError : public platform::RuleError {
public:
    AmountEachError() : platform::RuleError(generatorTexts::amountEach) {}
};

} // namespace contracts
