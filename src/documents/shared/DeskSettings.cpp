/*
 * Reads and writes the desk's two one-line settings files and turns what they hold into values the
 * program can use. Reading takes the first field of the first line through firstSettingsField();
 * writing replaces the whole file through writeSettingsLine(). A font is checked as it is read,
 * whereas a day count is kept as typed and checked only when inForce() is asked.
 */
#include "documents/shared/DeskSettings.h"

#include "platform/core/AppError.h"
#include "platform/core/GbkCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace documents {

QFont OpinionFont::font() const
{
    QFont f(name);
    bool ok = false;
    const double points = size.trimmed().toDouble(&ok);
    // A size that is no number or not above zero leaves QFont's default size standing.
    if (ok && points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QString OpinionFont::description() const
{
    QString style = u"常规体"_s;
    if (bold && italic)
        style = u"粗斜体"_s;
    else if (bold)
        style = u"粗体"_s;
    else if (italic)
        style = u"斜体"_s;
    return name + u" "_s + size + u"号 "_s + style;
}

namespace deskSettings {

namespace {

int dayCount(const QString& text)
{
    // Four digits at most keep toInt() from overflowing; the limit is tested after that. "030"
    // gives 30, "3651" fits the pattern but is over maxDays, "-1" and "1.5" fail the pattern.
    static const QRegularExpression digits(u"^[0-9]{1,4}$"_s);
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch() || t.toInt() > maxDays)
        throw platform::RuleError(badDayCountText());
    return t.toInt();
}

// The first line of a settings file as one field: leading blanks skipped,
// cut at the end of the line or at a comma. Our files are UTF-8; a file
// written in the system code page of a Chinese Windows is GBK.
QString firstSettingsField(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::AppError(platform::errnum::generic, u"不能读取文件 "_s + path + u"："_s + f.errorString());
    const QByteArray bytes = f.readAll();
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    // Decoding happens as the result becomes a QString, so hasError() has a meaning only after
    // this line.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = platform::fromGbk(bytes);
    // For example, a first line of "  30 ,x" gives "30 ": blanks at the end stay for the caller to
    // trim.
    qsizetype end = text.indexOf(u'\n');
    QString line = end < 0 ? text : text.left(end);
    line.remove(u'\r');
    qsizetype start = 0;
    while (start < line.size() && (line.at(start) == u' ' || line.at(start) == u'\t'))
        ++start;
    line = line.mid(start);
    if (const qsizetype comma = line.indexOf(u','); comma >= 0)
        line.truncate(comma);
    return line;
}

void writeSettingsLine(const QString& path, const QString& line)
{
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed write
    // leaves the earlier settings as they were.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write((line + u"\r\n"_s).toUtf8()) < 0 || !f.commit())
        throw platform::AppError(platform::errnum::generic, u"不能写入文件 "_s + path + u"："_s + f.errorString());
}

} // namespace

QString fontFile(const QString& programFolder)
{
    return QDir(programFolder).filePath(u"Quenlor字体.ini"_s);
}

QString rangeFile(const QString& programFolder)
{
    return QDir(programFolder).filePath(u"DateTime.Ini"_s);
}

QString badDayCountText()
{
    return u"审阅日期列表范围的天数须是 0 到 %1 之间的整数"_s.arg(maxDays);
}

QString badFontFileText()
{
    return u"审阅意见字体的设置无法识别，仍用默认字体"_s;
}

std::optional<OpinionFont> readFont(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    const QStringList fields = firstSettingsField(path).split(u'|');
    bool sizeOk = false;
    // Four fields are needed and further ones are ignored; the count is tested first because at()
    // must not go past the end.
    if (fields.size() < 4 || fields.at(0).trimmed().isEmpty())
        throw platform::RuleError(badFontFileText());
    const double points = fields.at(1).trimmed().toDouble(&sizeOk);
    if (!sizeOk || points <= 0)
        throw platform::RuleError(badFontFileText());
    OpinionFont font;
    font.name = fields.at(0);
    font.size = fields.at(1).trimmed();
    font.bold = fields.at(2) == u"True"_s;
    font.italic = fields.at(3) == u"True"_s;
    return font;
}

void writeFont(const QString& path, const OpinionFont& font)
{
    writeSettingsLine(path, font.name + u"|"_s + font.size + u"|"_s + (font.bold ? u"True"_s : u"False"_s) + u"|"_s
                        + (font.italic ? u"True"_s : u"False"_s));
}

std::optional<RangeSetting> readRange(const QString& path)
{
    if (!QFile::exists(path))
        return std::nullopt;
    const QString line = firstSettingsField(path);
    if (line.trimmed().isEmpty())
        return RangeSetting{};
    // The count is not checked here: "abc" is handed on as it stands and throws in inForce().
    return RangeSetting{false, line};
}

void writeRange(const QString& path, const RangeSetting& range)
{
    // An empty line reads back as all, so a chosen range with an empty count also returns as all.
    writeSettingsLine(path, range.all ? QString() : range.days);
}

} // namespace deskSettings

ReviewRange RangeSetting::inForce() const
{
    if (all || days.trimmed().isEmpty())
        return {};
    return {false, deskSettings::dayCount(days)};
}

} // namespace documents
