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

// The desk's two settings files, one line each, kept in the per-user program
// folder: the opinion font ("name|size|True|False") and the default range
// (the day count, or an empty line for all).
namespace deskSettings {

inline constexpr int maxDays = 3650;

QString fontFile(const QString& programFolder);
QString rangeFile(const QString& programFolder);

// The day count typed for a range: a whole number 0..3650, blanks around it
// allowed. Anything else throws RuleError (badDayCountText()).
int dayCount(const QString& text);
QString badDayCountText();

// nullopt when the file does not exist. A line that is no font throws
// RuleError (badFontFileText()).
std::optional<OpinionFont> readFont(const QString& path);
QString badFontFileText();
void writeFont(const QString& path, const OpinionFont& font);

// nullopt when the file does not exist; an empty or blank line is "all". A
// day count outside the rule throws RuleError.
std::optional<ReviewRange> readRange(const QString& path);
void writeRange(const QString& path, const ReviewRange& range);

} // namespace deskSettings

} // namespace documents
