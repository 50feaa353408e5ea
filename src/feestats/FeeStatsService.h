#pragma once

#include "platform/core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace platform {
class Db;
}

namespace feestats {

namespace texts {
inline const QString chooseDepartment = QStringLiteral("请选择考核统计部门！");
inline const QString badYearMonth = QStringLiteral("年月非法");
inline const QString chooseFeeItem = QStringLiteral("请选择收费项目！");
inline const QString laterYears = QStringLiteral("以后年度");
inline const QString earlierYears = QStringLiteral("以前年度");
inline const QString total = QStringLiteral("合计");
}

struct Department {
    QString code;   // 职能部门编号
    QString name;   // 职能部门名称
};

struct FeeItem {
    QString code;   // DH
    QString name;   // XM
};

// One amount cell of a statistics grid: empty until something is summed into
// it; a sum over amounts that are all Null reads "0.00".
struct AmountCell {
    bool written = false;
    bool nullSum = false;
    platform::Money amount;

    void add(const platform::Money& m) { written = true; nullSum = false; amount += m; }
};

// "#.00": two decimals, no digit before the point when the whole part is 0
// (0.5 -> ".50", 0 -> ".00", -0.5 -> "-.50").
QString hashDotZeroZero(const platform::Money& m);

// A statistics year-month: exactly six digits, a month from 01 to 12.
bool isValidYearMonth(const QString& text);

// Receipts of the statistics year up to the statistics month, one row per fee
// item, split by charge month: before the year, January to the statistics
// month, the rest of the year, later years.
struct ReceiptRow {
    QString code;
    QString name;
    std::array<AmountCell, 4> parts;   // 以前年度, 年初至当前月, 当前次月至年末, 以后年度

    // The row's total of its parts as they are shown; its text is empty when
    // nothing was received.
    platform::Money total() const;
    QString totalText() const;
    QString partText(int i) const;
};

struct ReceiptTable {
    QList<ReceiptRow> rows;
    std::array<platform::Money, 5> totals;   // 合计, then the four parts

    QString totalText(int column) const { return hashDotZeroZero(totals[size_t(column)]); }
};

// Advance receipts: rows by receipt month (before the year, then months 01-12
// of the year), columns by charge month (months 01-12 of the year, then later
// years). Only charge months after the receipt month are counted.
struct AdvanceTable {
    static constexpr int monthColumns = 12;
    static constexpr int laterColumn = 12;
    static constexpr int columns = 13;   // without the row total
    static constexpr int rowCount = 13;  // 以前年度 and months 01-12

    std::array<std::array<AmountCell, columns>, rowCount> cells{};
    std::array<bool, rowCount> computed{};
    std::array<platform::Money, rowCount> rowTotals{};
    std::array<platform::Money, columns + 1> columnTotals{};   // months 1-12, 以后年度, 合计

    // The cell text: "" when empty, "0.00" for a Null sum, "#.00" otherwise.
    QString cellText(int row, int column) const;
    // The cell's amount as its text shows it, to the cent.
    platform::Money shown(int row, int column) const;
    // "" for a row that was not computed.
    QString rowTotalText(int row) const;
    QString columnTotalText(int column) const { return hashDotZeroZero(columnTotals[size_t(column)]); }
};

// The fee-collection statistics: read-only sums over the monthly bills of the
// households in the estates one department runs.
class FeeStatsService {
public:
    explicit FeeStatsService(platform::Db& db) : db_(db) {}

    QList<Department> departments();
    QList<FeeItem> feeItems();

    // items in the order they are listed; two items may share a name.
    ReceiptTable receipts(const QString& department, const QString& yearMonth, const QList<FeeItem>& items);
    AdvanceTable advances(const QString& department, const QString& yearMonth, const QStringList& feeCodes);

private:
    platform::Db& db_;
};

} // namespace feestats
