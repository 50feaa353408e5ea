#pragma once

#include <QFont>
#include <QString>

#include <optional>

namespace documents {

// The font of the desk's opinion boxes as the font panel holds it: the size
// as typed or chosen (9, 10.5), bold and italic.
struct OpinionFont {
    QString name = QStringLiteral("宋体");
    QString size = QStringLiteral("9");
    bool bold = false;
    bool italic = false;

    QFont font() const;
    // "宋体 9号 常规体": name, size and one style word.
    QString description() const;
    bool operator==(const OpinionFont&) const = default;
};

// The reviewed-documents list's range: all, or the documents answered in
// the last `days` days.
struct ReviewRange {
    bool all = true;
    int days = 0;
    bool operator==(const ReviewRange&) const = default;
};

// The range as the range panel holds it and the range file keeps it: all,
// or "指定" with the day count as typed ("030" stays "030", an empty count
// stays empty).
struct RangeSetting {
    bool all = true;
    QString days;

    // The range the list is read with: all for "全部" and for an empty or
    // blank count; else the count, a whole number 0..3650 with blanks
    // around it allowed. Any other count throws RuleError (badDayCountText()).
    ReviewRange inForce() const;
    bool operator==(const RangeSetting&) const = default;
};

// The desk's two settings files, one line each, kept in the per-user program
// folder: the opinion font ("name|size|True|False") and the default range
// (the day count, or an empty line for all).
namespace deskSettings {

inline constexpr int maxDays = 3650;

QString fontFile(const QString& programFolder);
QString rangeFile(const QString& programFolder);

QString badDayCountText();

// nullopt when the file does not exist. A line that is no font throws
// RuleError (badFontFileText()).
std::optional<OpinionFont> readFont(const QString& path);
QString badFontFileText();
void writeFont(const QString& path, const OpinionFont& font);

// nullopt when the file does not exist; an empty or blank line is "all",
// any other line the day count as it stands there.
std::optional<RangeSetting> readRange(const QString& path);
// The day count as typed for "指定" (nothing checks it), an empty line for all.
void writeRange(const QString& path, const RangeSetting& range);

} // namespace deskSettings

} // namespace documents
