/*
 * Loads an .xlsx workbook into a Workbook value and writes such a value out as a new .xlsx.
 * Reading follows the zip package's relationships from its root to the workbook part, then loads
 * theme, shared strings and styles before the sheets, because colours and cells refer to them by
 * index. Relationship types outside a short accepted list end the read with a RuleError. Writing
 * drives libxlsxwriter to build the workbook in a temporary folder, and the finished bytes then
 * replace the target in one step.
 */
#include "print/WorkbookFile.h"

#include "platform/AppError.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <xlsxwriter.h>
#include <zip.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace print {

namespace {

// --- texts --------------------------------------------------------------

QString fileLabel(const QString& path)
{
    return QFileInfo(path).fileName();
}

// Being noreturn, this and the three functions below can stand as plain guards: code after the
// guarded condition may rely on it having been ruled out.
[[noreturn]] void unreadable(const QString& path)
{
    throw platform::RuleError(
        u"“%1”不是本程序能读取的Excel工作簿（.xlsx），文件未作任何改动。"_s.arg(fileLabel(path)));
}

// Raised when a sheet is not an ordinary worksheet, or when it has relationships other than
// hyperlinks and printer settings.
[[noreturn]] void cannotKeepSheet(const QString& path, const QString& sheet)
{
    throw platform::RuleError(
        u"“%1”的工作表“%2”含有图片、图表、批注、表格等本程序不能保留的内容，为免丢失，文件未作任何改动。"_s
            .arg(fileLabel(path), sheet));
}

[[noreturn]] void cannotKeepWorkbook(const QString& path)
{
    throw platform::RuleError(
        u"“%1”含有宏、数据透视表、外部链接等本程序不能保留的内容，为免丢失，文件未作任何改动。"_s.arg(
            fileLabel(path)));
}

// The path given here is the final target, even when the step that failed was working on the
// scratch file.
[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw platform::RuleError(u"不能写入“%1”：%2"_s.arg(QDir::toNativeSeparators(path), why));
}

// --- the zip package ----------------------------------------------------

class Package {
public:
    // Reads the whole file into memory and opens the archive over that buffer, so the file itself
    // is closed again when the constructor ends. If it throws, the destructor does not run, but
    // zip_ is still null at each throw and nothing is left open.
    explicit Package(const QString& path) : path_(path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw platform::RuleError(
                u"不能读取“%1”：%2，文件未作任何改动。"_s.arg(fileLabel(path), f.errorString()));
        data_ = f.readAll();
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to free the buffer. It stays owned by data_, which therefore must
        // not change while zip_ is open.
        zip_source_t* source = zip_source_buffer_create(data_.constData(), zip_uint64_t(data_.size()), 0, &error);
        if (source)
            zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        // The archive takes over the source only when opening succeeds; after a failure it still
        // has to be freed here.
        if (source && !zip_)
            zip_source_free(source);
        zip_error_fini(&error);
        if (!zip_)
            unreadable(path);
    }
    ~Package()
    {
        // Discarding closes the archive without trying to write it. Members are destroyed after
        // this body, so data_ is still there while libzip lets go of it.
        if (zip_)
            zip_discard(zip_);
    }
    // A copy would hold the same zip_ and discard it a second time.
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // Part names are given without a leading slash, as resolvedTarget returns them.
    bool has(const QString& part) const { return zip_name_locate(zip_, part.toUtf8().constData(), 0) >= 0; }

    // Returns the whole unpacked part. A missing part counts as an unreadable workbook, so callers
    // for whom a part is optional ask has() first.
    QByteArray read(const QString& part) const
    {
        const zip_int64_t index = zip_name_locate(zip_, part.toUtf8().constData(), 0);
        if (index < 0)
            unreadable(path_);
        zip_stat_t st;
        zip_stat_init(&st);
        // The size has to be known beforehand, since the buffer is allocated from it and filled in
        // a single read. Parts above 2147483647 bytes are refused.
        if (zip_stat_index(zip_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > zip_uint64_t(std::numeric_limits<int>::max()))
            unreadable(path_);
        zip_file_t* file = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        if (!file)
            unreadable(path_);
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        // Catches both a short read and the -1 that libzip returns on an error, so the
        // uninitialized buffer is handed out only when it has been filled completely.
        if (got != zip_int64_t(st.size))
            unreadable(path_);
        return bytes;
    }

private:
    QString path_;
    QByteArray data_;   // the archive reads from this buffer
    zip_t* zip_ = nullptr;
};

// --- relationships --------------------------------------------------------

struct Relationship {
    // The key by which sheet and hyperlink elements point to this entry.
    QString id;
    QString type;     // the last segment of the type URI: "worksheet", "styles"...
    QString target;   // the part's name in the package, or the external target
    bool external = false;
};

// For "xl/workbook.xml" the result is "xl/_rels/workbook.xml.rels". Without a slash lastIndexOf
// gives -1, so the folder is empty: "a.xml" becomes "_rels/a.xml.rels".
QString relationshipsPart(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
}

// Turns a target into a package name without a leading slash. A relative one starts from the
// folder of the part that names it: "worksheets/sheet1.xml" in "xl/workbook.xml" gives
// "xl/worksheets/sheet1.xml". "/xl/styles.xml" starts from the root, and cleanPath folds any "..".
QString resolvedTarget(const QString& part, const QString& target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    const qsizetype slash = part.lastIndexOf(u'/');
    return QDir::cleanPath(part.left(slash + 1) + target);
}

// The attribute of that local name whatever its namespace ("r:id").
QString attribute(const QXmlStreamAttributes& attributes, QStringView name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value().toString();
    // A missing attribute gives the same empty result as one with an empty value, so callers test
    // isEmpty().
    return {};
}
QString attribute(const QXmlStreamReader& xml, QStringView name)
{
    return attribute(xml.attributes(), name);
}

// The fallback counts only when the attribute is missing. Present with any text but "1" or "true"
// it is false, even if absent is true.
bool flag(const QXmlStreamAttributes& attributes, QStringView name, bool absent = false)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value() == u"1" || a.value() == u"true";
    return absent;
}
bool flag(const QXmlStreamReader& xml, QStringView name, bool absent = false)
{
    return flag(xml.attributes(), name, absent);
}

// An element like <b/> or <b val="0"/>.
bool elementFlag(const QXmlStreamReader& xml)
{
    // The default is the reverse of flag(): the element's mere presence means on, and only an
    // explicit "0" or "false" turns it off.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == u"val")
            return !(a.value() == u"0" || a.value() == u"false");
    return true;
}

// The fallback also stands in for text that is not an int or does not fit one, so a caller passing
// -1 can treat missing and malformed alike.
int intAttribute(const QXmlStreamAttributes& attributes, QStringView name, int absent = 0)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name) {
            bool ok = false;
            const int v = a.value().toInt(&ok);
            return ok ? v : absent;
        }
    return absent;
}
int intAttribute(const QXmlStreamReader& xml, QStringView name, int absent = 0)
{
    return intAttribute(xml.attributes(), name, absent);
}

// Missing, malformed and infinite or NaN values all come back as nullopt.
std::optional<double> doubleAttribute(const QXmlStreamAttributes& attributes, QStringView name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name) {
            bool ok = false;
            const double v = a.value().toDouble(&ok);
            if (ok && std::isfinite(v))
                return v;
        }
    return std::nullopt;
}
std::optional<double> doubleAttribute(const QXmlStreamReader& xml, QStringView name)
{
    return doubleAttribute(xml.attributes(), name);
}

// Texts of the file format escape characters that XML cannot carry as
// "_xHHHH_".
QString unescaped(const QString& text)
{
    if (!text.contains(u"_x"))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // In "a_x000D_b" the match is at i = 1: the digits are at 3 to 6 and the closing
        // underscore at i + 6 = 7. The length test makes sure that this last index exists.
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                // Lands on the closing underscore, and the loop's own step moves past it. Decoded
                // characters are not scanned again, so "_x005F_x000D_" becomes the literal text
                // "_x000D_" and not a carriage return.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Gathers one workbook. read() fills strings_, theme_ and palette_ first, and the sheet and cell
// methods look things up in them. It then moves book_ out, so an object serves a single read.
class Reader {
public:
    Reader(const QString& path, const QString& replaced) : path_(path), replaced_(replaced), package_(path) {}

    Workbook read();

private:
    QList<Relationship> relationships(const QString& part) const;
    void readTheme(const QString& part);
    void readStrings(const QString& part);
    void readStyles(const QString& part);
    Color color(const QXmlStreamReader& xml) const;
    void readSheet(const QString& part, Worksheet& sheet, const QList<Relationship>& rels);
    // column goes in as the last column read in this row and comes out as this cell's. shared
    // collects the master cells of shared formulas across the whole sheet.
    void readCell(QXmlStreamReader& xml, Worksheet& sheet, int row, int& column, QHash<int, Cell>& shared);
    // The parse loops stop at the end of the document and on an XML error alike; this call after a
    // loop tells the two apart.
    void check(const QXmlStreamReader& xml) const
    {
        if (xml.hasError())
            unreadable(path_);
    }

    QString path_;
    // Name of the sheet whose content is not read; empty means that every sheet is read.
    QString replaced_;
    Package package_;
    Workbook book_;
    // Cells of type "s" index into this list, so it keeps the order of the file.
    QStringList strings_;
    // Holds colours in the numbering that cells use, after readTheme has swapped the first pairs.
    QList<quint32> theme_;
    // The workbook's own palette. Where it has an entry, that entry takes precedence over the
    // standard one.
    QList<quint32> palette_;
};

// Used for indexed colours that palette_ does not cover. The bound of 64 in color() has to match
// the length of this table.
const quint32 standardPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

QList<Relationship> Reader::relationships(const QString& part) const
{
    const QString relsPart = relationshipsPart(part);
    QList<Relationship> rels;
    // A part without a relationships file simply has no relationships; that is not an error.
    if (!package_.has(relsPart))
        return rels;
    QXmlStreamReader xml(package_.read(relsPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            Relationship r;
            r.id = attribute(xml, u"Id");
            const QString type = attribute(xml, u"Type");
            // Keeps what follows the last slash, so types compare by their final word whatever URI
            // prefix the workbook uses. Without a slash the whole text stays.
            r.type = type.mid(type.lastIndexOf(u'/') + 1);
            r.external = attribute(xml, u"TargetMode") == u"External";
            const QString target = attribute(xml, u"Target");
            // An external target is an address outside the package and is kept as written;
            // resolving it like a part name would damage it.
            r.target = r.external ? target : resolvedTarget(part, target);
            rels.append(r);
        }
    }
    check(xml);
    return rels;
}

// Produces the complete workbook or throws. The order matters: the relationships give the part
// names, the theme must precede the styles because color() looks into it, and strings and styles
// must precede the sheets because readCell checks its indexes against them.
Workbook Reader::read()
{
    QString workbookPart;
    // The package's own relationships name the workbook part.
    {
        if (!package_.has(u"_rels/.rels"_s))
            unreadable(path_);
        QXmlStreamReader xml(package_.read(u"_rels/.rels"_s));
        while (!xml.atEnd()) {
            xml.readNext();
            // The main part is found through its relationship type, not by a fixed name. With an
            // empty source part the target resolves from the package root, so "xl/workbook.xml"
            // and "/xl/workbook.xml" give the same name.
            if (xml.isStartElement() && xml.name() == u"Relationship"
                && attribute(xml, u"Type").endsWith(u"/officeDocument"))
                workbookPart = resolvedTarget(QString(), attribute(xml, u"Target"));
        }
        check(xml);
    }
    if (workbookPart.isEmpty() || !package_.has(workbookPart))
        unreadable(path_);

    const QList<Relationship> rels = relationships(workbookPart);
    // Gives the first internal target of that type, or an empty string, which the code below takes
    // as "the workbook has no such part".
    auto target = [&](const QString& type) {
        for (const Relationship& r : rels)
            if (r.type == type && !r.external)
                return r.target;
        return QString();
    };
    // The sheet types other than worksheet pass here so that the loop over the sheets can refuse
    // them by name, or pass over their content when they are the sheet being replaced.
    static const QStringList kept{u"worksheet"_s, u"chartsheet"_s, u"dialogsheet"_s, u"xlMacrosheet"_s,
                                  u"xlIntlMacrosheet"_s, u"sharedStrings"_s, u"styles"_s, u"theme"_s,
                                  u"calcChain"_s, u"customXml"_s};
    // This is a list of what is accepted, so a relationship type that nobody thought of refuses
    // the workbook instead of being dropped unnoticed.
    for (const Relationship& r : rels)
        if (!kept.contains(r.type))
            cannotKeepWorkbook(path_);

    if (const QString theme = target(u"theme"_s); !theme.isEmpty() && package_.has(theme))
        readTheme(theme);
    if (const QString strings = target(u"sharedStrings"_s); !strings.isEmpty())
        readStrings(strings);
    if (const QString styles = target(u"styles"_s); !styles.isEmpty())
        readStyles(styles);

    struct SheetEntry {
        QString name;
        QString rel;
        QString state;
    };
    QList<SheetEntry> entries;
    QXmlStreamReader xml(package_.read(workbookPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Date serials in such a workbook count from 1904. Writer passes no date system on, so the
        // same numbers would come out as dates about four years earlier.
        if (xml.name() == u"workbookPr" && flag(xml, u"date1904"))
            throw platform::RuleError(
                u"“%1”使用1904日期系统，本程序不能保留其中的日期，文件未作任何改动。"_s.arg(fileLabel(path_)));
        // attribute() compares local names, so "id" finds r:id and is not confused with sheetId.
        if (xml.name() == u"sheet")
            entries.append({attribute(xml, u"name"), attribute(xml, u"id"), attribute(xml, u"state")});
        if (xml.name() == u"definedName") {
            DefinedName n;
            n.name = attribute(xml, u"name");
            // A zero-based position in the order of the sheets; -1 marks a name that holds for the
            // whole workbook.
            n.sheet = intAttribute(xml, u"localSheetId", -1);
            // Has to come after the attributes are read, because readElementText moves the reader
            // on to the end of the element.
            n.formula = xml.readElementText();
            // The prefix is reserved for Excel's built-in names; these are left out of
            // book_.names.
            if (!n.name.startsWith(u"_xlnm."_s, Qt::CaseInsensitive))
                book_.names.append(n);
        }
    }
    check(xml);
    if (entries.isEmpty())
        unreadable(path_);

    // Each entry yields a Worksheet, including the replaced one, so positions in book_.sheets keep
    // matching the localSheetId of the defined names.
    for (const SheetEntry& e : entries) {
        Worksheet sheet;
        sheet.name = e.name;
        // Both "hidden" and "veryHidden" end up as hidden.
        sheet.hidden = !e.state.isEmpty() && e.state != u"visible";
        // The replaced sheet keeps its name, place and hidden state but stays empty. As its part
        // is not opened, pictures or charts in it do not cause a refusal. Case is ignored, as
        // Excel does for sheet names.
        const bool isReplaced = !replaced_.isEmpty() && e.name.compare(replaced_, Qt::CaseInsensitive) == 0;
        if (!isReplaced) {
            const auto r = std::find_if(rels.begin(), rels.end(), [&](const Relationship& x) { return x.id == e.rel; });
            if (r == rels.end() || r->external || !package_.has(r->target))
                unreadable(path_);
            if (r->type != u"worksheet")
                cannotKeepSheet(path_, e.name);
            const QList<Relationship> sheetRels = relationships(r->target);
            // Drawings, comments and tables hang on a sheet as relationships, so they can be
            // detected here without parsing the sheet. Hyperlinks are allowed because readSheet
            // resolves them through this same list.
            for (const Relationship& sr : sheetRels)
                if (sr.type != u"hyperlink" && sr.type != u"printerSettings")
                    cannotKeepSheet(path_, e.name);
            readSheet(r->target, sheet, sheetRels);
        }
        book_.sheets.append(sheet);
    }
    // A member is not moved implicitly on return; without std::move the whole workbook would be
    // copied.
    return std::move(book_);
}

// Fills theme_ with the scheme's colours by position. It stops at the end of clrScheme, so colours
// used further down in the theme are not taken for scheme entries.
void Reader::readTheme(const QString& part)
{
    // The colour scheme in file order: dk1, lt1, dk2, lt2, accent1..6, hlink, folHlink.
    QList<quint32> scheme;
    QXmlStreamReader xml(package_.read(part));
    bool inScheme = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"clrScheme")
            inScheme = true;
        else if (xml.isEndElement() && xml.name() == u"clrScheme")
            break;
        else if (inScheme && xml.isStartElement() && (xml.name() == u"srgbClr" || xml.name() == u"sysClr")) {
            // For a system colour, val is a name such as "windowText"; the actual RGB value is in
            // lastClr.
            const QString value = xml.name() == u"srgbClr" ? attribute(xml, u"val") : attribute(xml, u"lastClr");
            scheme.append(value.toUInt(nullptr, 16) & 0xFFFFFF);
        }
    }
    if (scheme.size() >= 4) {
        // Cells number the first four the other way round: light 1, dark 1, light 2, dark 2.
        std::swap(scheme[0], scheme[1]);
        std::swap(scheme[2], scheme[3]);
    }
    theme_ = scheme;
}

// Appends one text for each si element, empty ones included, because cells refer to strings by
// position and a skipped item would shift all those after it. The runs of a rich text are joined
// into one plain string.
void Reader::readStrings(const QString& part)
{
    QXmlStreamReader xml(package_.read(part));
    QString current;
    int phonetic = 0;
    bool inItem = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"si") {
                inItem = true;
                current.clear();
            } else if (xml.name() == u"rPh") {
                ++phonetic;
            } else if (xml.name() == u"t" && inItem && phonetic == 0) {
                current += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"si") {
                strings_.append(unescaped(current));
                inItem = false;
            } else if (xml.name() == u"rPh") {
                --phonetic;
            }
        }
    }
    check(xml);
}

// Resolves a colour element to 0xRRGGBB, trying rgb, then indexed, then theme, and applying the
// tint last. nullopt means automatic, and the writer then sets no colour. Needs theme_ and
// palette_ to be loaded already.
Color Reader::color(const QXmlStreamReader& xml) const
{
    std::optional<quint32> rgb;
    const QString argb = attribute(xml, u"rgb");
    if (!argb.isEmpty()) {
        // The value is written as ARGB; taking the last six digits drops the alpha, so "FF336699"
        // gives 336699.
        rgb = argb.right(6).toUInt(nullptr, 16);
    } else if (const int indexed = intAttribute(xml, u"indexed", -1); indexed >= 0) {
        if (indexed < palette_.size())
            rgb = palette_[indexed];
        else if (indexed < 64)
            rgb = standardPalette[indexed];
        // 64 and 65 are the system's foreground and background: automatic.
    } else if (const int theme = intAttribute(xml, u"theme", -1); theme >= 0 && theme < theme_.size()) {
        rgb = theme_[theme];
    }
    if (!rgb)
        return std::nullopt;
    if (const auto tint = doubleAttribute(xml, u"tint"); tint && *tint != 0) {
        QColor c = QColor::fromRgb(QRgb(*rgb));
        float h, s, l, a;
        c.getHslF(&h, &s, &l, &a);
        // A negative tint darkens towards black, a positive one lightens towards white. With a
        // lightness of 0.4, a tint of -0.25 gives 0.4 * 0.75 = 0.3, and a tint of 0.5 gives 0.4 *
        // 0.5 + 0.5 = 0.7.
        l = *tint < 0 ? l * float(1 + *tint) : l * float(1 - *tint) + float(*tint);
        c = QColor::fromHslF(h, s, std::clamp(l, 0.0f, 1.0f), a);
        // rgb() sets the alpha byte to FF; the mask removes it so that the value compares equal to
        // untinted colours.
        rgb = c.rgb() & 0xFFFFFF;
    }
    return rgb;
}

// Turns a keyword into its place in the list. The lists follow the numbering of the library's
// constants, and makeFormat passes the numbers straight on except for vertical alignment, so their
// order must not change. "center" among the horizontal names gives 2.
int namedIndex(QStringView name, std::initializer_list<QStringView> names, int absent = 0)
{
    int i = 0;
    for (QStringView n : names) {
        if (n == name)
            return i;
        ++i;
    }
    return absent;
}

// Collects fonts, fills and borders by position and combines them into one CellStyle per xf of
// cellXfs. This works in a single pass since the format puts those lists ahead of cellXfs. The
// index of a style in the result is what cells carry in their s attribute.
void Reader::readStyles(const QString& part)
{
    const QByteArray bytes = package_.read(part);
    // The custom palette comes first in meaning, last in the file.
    {
        // A separate pass over the same bytes, because color() resolves indexed colours at once
        // and would otherwise see an empty palette_ while reading the fonts.
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"rgbColor")
                palette_.append(attribute(xml, u"rgb").right(6).toUInt(nullptr, 16));
        }
    }

    QHash<int, QString> formats;
    QList<FontStyle> fonts;
    struct Fill {
        int pattern = 0;
        Color fg, bg;
    };
    QList<Fill> fills;
    struct Borders {
        BorderSide left, right, top, bottom, diagonal;
        int diagonalType = 0;
    };
    QList<Borders> borders;
    QList<CellStyle> styles;

    // Tells which list the reader is in. Elements such as font, fill and xf also occur inside
    // cellStyleXfs and dxfs; while in is Other they are ignored, so they cannot shift the
    // positions that cellXfs refers to.
    enum class In { Nothing, Fonts, Fills, Borders, CellXfs, Other } in = In::Nothing;
    // The border side whose color element may follow. It points into the last entry of borders.
    BorderSide* side = nullptr;
    bool inColors = false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            const QStringView n = xml.name();
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs"
                || n == u"dxfs")
                in = In::Nothing;
            else if (n == u"colors")
                inColors = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringView n = xml.name();
        if (n == u"numFmt") {
            formats.insert(intAttribute(xml, u"numFmtId"), attribute(xml, u"formatCode"));
        } else if (n == u"fonts") {
            in = In::Fonts;
        } else if (n == u"fills") {
            in = In::Fills;
        } else if (n == u"borders") {
            in = In::Borders;
        } else if (n == u"cellXfs") {
            in = In::CellXfs;
        } else if (n == u"cellStyleXfs" || n == u"dxfs") {
            in = In::Other;
        } else if (n == u"colors") {
            inColors = true;
        } else if (in == In::Fonts) {
            if (n == u"font") {
                // Each font element adds an entry, even an empty one, as fontId is its position.
                fonts.append(FontStyle{});
                continue;
            }
            if (fonts.isEmpty())
                continue;
            FontStyle& f = fonts.last();
            if (n == u"b")
                f.bold = elementFlag(xml);
            else if (n == u"i")
                f.italic = elementFlag(xml);
            else if (n == u"strike")
                f.strikeout = elementFlag(xml);
            else if (n == u"u")
                f.underline = namedIndex(attribute(xml, u"val"),
                                         {u"none", u"single", u"double", u"singleAccounting", u"doubleAccounting"},
                                         1);
            else if (n == u"vertAlign")
                f.script = namedIndex(attribute(xml, u"val"), {u"baseline", u"superscript", u"subscript"});
            else if (n == u"sz")
                f.size = doubleAttribute(xml, u"val").value_or(11);
            else if (n == u"name" || n == u"rFont")
                f.name = attribute(xml, u"val");
            else if (n == u"color" && !inColors)
                f.color = color(xml);
        } else if (in == In::Fills) {
            if (n == u"fill") {
                fills.append(Fill{});
                continue;
            }
            if (fills.isEmpty())
                continue;
            if (n == u"patternFill")
                fills.last().pattern = namedIndex(
                    attribute(xml, u"patternType"),
                    {u"none", u"solid", u"mediumGray", u"darkGray", u"lightGray", u"darkHorizontal", u"darkVertical",
                     u"darkDown", u"darkUp", u"darkGrid", u"darkTrellis", u"lightHorizontal", u"lightVertical",
                     u"lightDown", u"lightUp", u"lightGrid", u"lightTrellis", u"gray125", u"gray0625"});
            else if (n == u"fgColor")
                fills.last().fg = color(xml);
            else if (n == u"bgColor")
                fills.last().bg = color(xml);
        } else if (in == In::Borders) {
            if (n == u"border") {
                borders.append(Borders{});
                const bool up = flag(xml, u"diagonalUp");
                const bool down = flag(xml, u"diagonalDown");
                // Gives 1 for up, 2 for down and 3 for both, as the library numbers them.
                borders.last().diagonalType = (up ? 1 : 0) + (down ? 2 : 0);
                // Appending may have moved the list's storage, so a pointer to a side of the
                // previous border must not survive this point.
                side = nullptr;
                continue;
            }
            if (borders.isEmpty())
                continue;
            Borders& b = borders.last();
            if (n == u"left" || n == u"start" || n == u"right" || n == u"end" || n == u"top" || n == u"bottom"
                || n == u"diagonal") {
                // start and end are other names for left and right.
                side = n == u"left" || n == u"start" ? &b.left
                     : n == u"right" || n == u"end" ? &b.right
                     : n == u"top"                  ? &b.top
                     : n == u"bottom"               ? &b.bottom
                                                    : &b.diagonal;
                side->style = namedIndex(attribute(xml, u"style"),
                                         {u"none", u"thin", u"medium", u"dashed", u"dotted", u"thick", u"double",
                                          u"hair", u"mediumDashed", u"dashDot", u"mediumDashDot", u"dashDotDot",
                                          u"mediumDashDotDot", u"slantDashDot"});
            } else if (n == u"color" && side) {
                side->color = color(xml);
            }
        } else if (in == In::CellXfs) {
            if (n == u"xf") {
                CellStyle s;
                const int format = intAttribute(xml, u"numFmtId");
                // A code defined in the workbook takes precedence; an id without one refers to a
                // built-in format and is kept as a number.
                if (formats.contains(format))
                    s.numberFormat = formats.value(format);
                else
                    s.builtInFormat = format;
                // An index outside the list leaves the default in place. The same holds for fills
                // and borders below.
                if (const int font = intAttribute(xml, u"fontId"); font >= 0 && font < fonts.size())
                    s.font = fonts[font];
                if (const int fill = intAttribute(xml, u"fillId"); fill >= 0 && fill < fills.size()) {
                    s.pattern = fills[fill].pattern;
                    s.patternColor = fills[fill].fg;
                    s.backgroundColor = fills[fill].bg;
                }
                if (const int border = intAttribute(xml, u"borderId"); border >= 0 && border < borders.size()) {
                    const Borders& b = borders[border];
                    s.left = b.left;
                    s.right = b.right;
                    s.top = b.top;
                    s.bottom = b.bottom;
                    s.diagonal = b.diagonal;
                    // A direction without a line style draws nothing, so it is cleared.
                    s.diagonalType = b.diagonal.style ? b.diagonalType : 0;
                }
                styles.append(s);
            } else if (n == u"alignment" && !styles.isEmpty()) {
                CellStyle& s = styles.last();
                s.horizontal = namedIndex(attribute(xml, u"horizontal"),
                                          {u"general", u"left", u"center", u"right", u"fill", u"justify",
                                           u"centerContinuous", u"distributed"});
                s.vertical = namedIndex(attribute(xml, u"vertical"),
                                        {u"bottom", u"top", u"center", u"justify", u"distributed"});
                s.wrap = flag(xml, u"wrapText");
                s.shrink = flag(xml, u"shrinkToFit");
                s.indent = intAttribute(xml, u"indent");
                const int rotation = intAttribute(xml, u"textRotation");
                // The file stores 0 to 90 as upward angles, 91 to 180 as 90 plus the downward
                // angle, and 255 for stacked letters. The library wants negative angles for
                // downward and 270 for stacked: 135 becomes -45 and 255 becomes 270.
                s.rotation = rotation == 255 ? 270 : rotation > 90 ? 90 - rotation : rotation;
            } else if (n == u"protection" && !styles.isEmpty()) {
                // Cells are locked unless the style says otherwise, so a missing attribute means
                // true.
                styles.last().locked = flag(xml, u"locked", true);
                styles.last().hidden = flag(xml, u"hidden");
            }
        }
    }
    check(xml);
    if (!styles.isEmpty())
        book_.styles = styles;
}

// Converts an ISO date to Excel's day count from 1899-12-30: 2024-01-01 at noon gives 45292.5.
// Text that is neither a date nor a date with time gives 0.
double isoDateSerial(const QString& text)
{
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime(QDate::fromString(text, Qt::ISODate), QTime(0, 0));
    if (!t.isValid())
        return 0;
    // With both ends in UTC each day has 86400000 ms; in local time a change to daylight saving
    // would shift the fraction.
    t.setTimeSpec(Qt::UTC);
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return double(epoch.msecsTo(t)) / 86400000.0;
}

// Walks the sheet once and reacts to elements by name, whatever their parent. readCell consumes a
// cell with all its children, so this loop does not meet them.
void Reader::readSheet(const QString& part, Worksheet& sheet, const QList<Relationship>& rels)
{
    QXmlStreamReader xml(package_.read(part));
    QHash<int, Cell> shared;   // the top-left cells of shared formulas, by their number
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView n = xml.name();
        if (n == u"c") {
            readCell(xml, sheet, row, column, shared);
        } else if (n == u"row") {
            const QXmlStreamAttributes a = xml.attributes();
            const int r = intAttribute(a, u"r", 0);
            // Row numbers are optional: r="5" gives 4, and a following row without r gives 5.
            // Starting at -1 makes a first unnumbered row 0.
            row = r > 0 ? r - 1 : row + 1;
            column = -1;
            if (row >= maxSheetRows)
                unreadable(path_);
            RowFormat f;
            f.row = row;
            // Without customHeight the stored height is just the result of automatic sizing and is
            // not kept.
            if (flag(a, u"customHeight"))
                f.height = doubleAttribute(a, u"ht");
            f.hidden = flag(a, u"hidden");
            // The style of a row applies only when customFormat is set.
            if (flag(a, u"customFormat"))
                f.style = intAttribute(a, u"s", -1);
            f.level = intAttribute(a, u"outlineLevel");
            // Rows with nothing of their own are left out; their cells are stored separately
            // anyway.
            if (f.height || f.hidden || f.style >= 0 || f.level)
                sheet.rows.append(f);
        } else if (n == u"col") {
            ColumnRange c;
            // min and max are one-based and inclusive: 2 to 4 becomes 1 to 3.
            c.first = intAttribute(xml, u"min", 1) - 1;
            c.last = qMin(intAttribute(xml, u"max", 1), maxSheetColumns) - 1;
            if (c.first < 0 || c.last < c.first)
                continue;
            if (const auto stored = doubleAttribute(xml, u"width"); stored && flag(xml, u"customWidth", true)) {
                // Back from the stored width to the one the user sees.
                const double pixels = std::round(*stored * 7);
                c.width = pixels <= 12 ? pixels / 12.0 : (pixels - 5) / 7.0;
            }
            c.hidden = flag(xml, u"hidden");
            c.style = intAttribute(xml, u"style", -1);
            c.level = intAttribute(xml, u"outlineLevel");
            sheet.columns.append(c);
        } else if (n == u"sheetFormatPr") {
            sheet.defaultRowHeight = doubleAttribute(xml, u"defaultRowHeight");
        } else if (n == u"pane") {
            const QString state = attribute(xml, u"state");
            // Only in a frozen pane are xSplit and ySplit counts of columns and rows; in a plain
            // split they are distances.
            if (state == u"frozen" || state == u"frozenSplit") {
                sheet.frozenColumns = intAttribute(xml, u"xSplit");
                sheet.frozenRows = intAttribute(xml, u"ySplit");
            }
        } else if (n == u"tabColor") {
            sheet.tabColor = color(xml);
        } else if (n == u"mergeCell") {
            const QString ref = attribute(xml, u"ref");
            const qsizetype colon = ref.indexOf(u':');
            const auto first = cellPosition(QStringView(ref).left(colon));
            const auto last = colon < 0 ? first : cellPosition(QStringView(ref).mid(colon + 1));
            // A merge of a single cell is dropped, because the library rejects it and the later
            // write would fail.
            if (first && last && !(*first == *last))
                sheet.merges.append({first->row, first->column, last->row, last->column});
        } else if (n == u"hyperlink") {
            const QString ref = attribute(xml, u"ref");
            // A link over a range is attached to its first cell. Without a colon, left(-1) returns
            // the whole reference.
            const auto at = cellPosition(QStringView(ref).left(ref.indexOf(u':')));
            if (!at)
                continue;
            Hyperlink link;
            link.row = at->row;
            link.column = at->column;
            link.tooltip = attribute(xml, u"tooltip");
            const QString location = attribute(xml, u"location");
            const QString id = attribute(xml, u"id");
            if (!id.isEmpty()) {
                const auto r = std::find_if(rels.begin(), rels.end(), [&](const Relationship& x) { return x.id == id; });
                if (r == rels.end())
                    continue;
                QString target = r->target;
                // The prefixes tell the library what kind of link it gets: web and mail addresses
                // go as they are, other targets count as files. "Book2.xlsx" with the location
                // "Sheet1!A1" becomes "external:Book2.xlsx#Sheet1!A1".
                if (!target.contains(u"://") && !target.startsWith(u"mailto:"))
                    target.prepend(u"external:"_s);
                link.target = location.isEmpty() ? target : target + u"#"_s + location;
            } else if (!location.isEmpty()) {
                link.target = u"internal:"_s + location;
            }
            if (!link.target.isEmpty())
                sheet.hyperlinks.append(link);
        }
    }
    check(xml);
}

// Reads one c element up to its end tag and appends the cell, even without a value, as it may
// carry a style. The attributes are taken first, since the reader leaves the start tag in the
// loop. The type attribute is applied last, once the value text is known.
void Reader::readCell(QXmlStreamReader& xml, Worksheet& sheet, int row, int& column, QHash<int, Cell>& shared)
{
    Cell cell;
    const QXmlStreamAttributes a = xml.attributes();
    const QString ref = attribute(a, u"r");
    if (!ref.isEmpty()) {
        const auto at = cellPosition(ref);
        if (!at)
            unreadable(path_);
        cell.row = at->row;
        cell.column = at->column;
    } else {
        // A cell without a reference follows the previous one in its row; after column 2 it gets
        // column 3.
        cell.row = qMax(row, 0);
        cell.column = column + 1;
    }
    if (cell.column >= maxSheetColumns)
        unreadable(path_);
    column = cell.column;
    cell.style = intAttribute(a, u"s");
    // An unknown style index falls back to the first style, so the index can be used on
    // book_.styles.
    if (cell.style < 0 || cell.style >= book_.styles.size())
        cell.style = 0;
    const QString type = attribute(a, u"t");
    QString value;
    bool hasValue = false;
    QString inlineText;
    while (xml.readNextStartElement()) {
        const QStringView n = xml.name();
        if (n == u"v") {
            value = xml.readElementText();
            hasValue = true;
        } else if (n == u"f") {
            const QString kind = attribute(xml, u"t");
            const QString fref = attribute(xml, u"ref");
            const int index = intAttribute(xml, u"si", -1);
            const QString text = xml.readElementText();
            // Only the first cell of a shared formula carries the text; the others have just its
            // number. Their formula is the master's, shifted by the distance between the cells:
            // for a master in B2 and a cell in B5 that is 3 rows and 0 columns.
            if (kind == u"shared" && index >= 0) {
                if (!text.isEmpty()) {
                    cell.formula = text;
                    shared.insert(index, cell);
                } else if (const auto master = shared.constFind(index); master != shared.cend()) {
                    cell.formula = shiftFormula(master->formula, cell.row - master->row, cell.column - master->column);
                }
            } else if (kind == u"array") {
                cell.formula = text;
                // Without a range of its own the array formula covers just this cell.
                cell.arrayRange = fref.isEmpty() ? ref : fref;
            } else if (kind != u"dataTable") {
                cell.formula = text;
            }
        } else if (n == u"is") {
            // The text sits either directly in t or in t elements inside runs. Each branch has to
            // consume its child completely, or the nested loops would lose track of the level they
            // are on.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    inlineText += xml.readElementText();
                else if (xml.name() == u"r")
                    while (xml.readNextStartElement())
                        if (xml.name() == u"t")
                            inlineText += xml.readElementText();
                        else
                            xml.skipCurrentElement();
                else
                    xml.skipCurrentElement();
            }
            hasValue = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    // Without a value the QVariant stays invalid, which the writer treats as an empty cell.
    if (hasValue) {
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= strings_.size())
                unreadable(path_);
            cell.value = strings_[index];
        } else if (type == u"inlineStr") {
            cell.value = unescaped(inlineText);
        } else if (type == u"str" || type == u"e") {
            // Error results such as "#N/A" are kept as text.
            cell.value = unescaped(value);
        } else if (type == u"b") {
            cell.value = value.trimmed() == u"1" || value.trimmed() == u"true";
        } else if (type == u"d") {
            cell.value = isoDateSerial(value);
        } else {
            // Plain numbers, the case when no type is given. Text that is not a finite number,
            // including an empty v, makes the workbook unreadable instead of turning into 0.
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok || !std::isfinite(number))
                unreadable(path_);
            cell.value = number;
        }
    }
    sheet.cells.append(std::move(cell));
}

// --- writing --------------------------------------------------------------

lxw_color_t lxwColor(quint32 rgb)
{
    // The library takes 0 to mean that no colour is set, and has a separate constant for real
    // black.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// Builds a library format from a style, setting little beyond what differs from the defaults. The
// format belongs to the workbook and is freed when that is closed, so nobody else may free it.
lxw_format* makeFormat(lxw_workbook* wb, const CellStyle& s)
{
    lxw_format* f = workbook_add_format(wb);
    if (!s.numberFormat.isEmpty())
        format_set_num_format(f, s.numberFormat.toUtf8().constData());
    else if (s.builtInFormat > 0 && s.builtInFormat < 256)
        format_set_num_format_index(f, uint8_t(s.builtInFormat));
    const FontStyle& font = s.font;
    format_set_font_name(f, font.name.toUtf8().constData());
    format_set_font_size(f, font.size);
    if (font.bold)
        format_set_bold(f);
    if (font.italic)
        format_set_italic(f);
    if (font.underline)
        format_set_underline(f, uint8_t(font.underline));
    if (font.strikeout)
        format_set_font_strikeout(f);
    if (font.script)
        format_set_font_script(f, uint8_t(font.script));
    if (font.color)
        format_set_font_color(f, lxwColor(*font.color));
    if (s.pattern) {
        format_set_pattern(f, uint8_t(s.pattern));
        // The library writes a solid fill's colour from the background colour.
        if (s.pattern == 1) {
            if (s.patternColor)
                format_set_bg_color(f, lxwColor(*s.patternColor));
        } else {
            if (s.patternColor)
                format_set_fg_color(f, lxwColor(*s.patternColor));
            if (s.backgroundColor)
                format_set_bg_color(f, lxwColor(*s.backgroundColor));
        }
    }
    // Without a line style the colour is skipped too, since there is no line to colour.
    auto side = [&](const BorderSide& b, void (*style)(lxw_format*, uint8_t), void (*color)(lxw_format*, lxw_color_t)) {
        if (!b.style)
            return;
        style(f, uint8_t(b.style));
        if (b.color)
            color(f, lxwColor(*b.color));
    };
    side(s.left, format_set_left, format_set_left_color);
    side(s.right, format_set_right, format_set_right_color);
    side(s.top, format_set_top, format_set_top_color);
    side(s.bottom, format_set_bottom, format_set_bottom_color);
    if (s.diagonalType && s.diagonal.style) {
        format_set_diag_type(f, uint8_t(s.diagonalType));
        format_set_diag_border(f, uint8_t(s.diagonal.style));
        if (s.diagonal.color)
            format_set_diag_color(f, lxwColor(*s.diagonal.color));
    }
    if (s.horizontal)
        format_set_align(f, uint8_t(s.horizontal));
    // Maps the order of readStyles to the library's constants, which share one setter with the
    // horizontal ones and so are numbered differently. Entry 0, bottom, is the default and is not
    // sent.
    static const uint8_t vertical[] = {0, LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
                                       LXW_ALIGN_VERTICAL_JUSTIFY, LXW_ALIGN_VERTICAL_DISTRIBUTED};
    if (s.vertical > 0 && s.vertical < 5)
        format_set_align(f, vertical[s.vertical]);
    if (s.wrap)
        format_set_text_wrap(f);
    if (s.shrink)
        format_set_shrink(f);
    if (s.indent)
        format_set_indent(f, uint8_t(s.indent));
    if (s.rotation)
        format_set_rotation(f, int16_t(s.rotation));
    // The library's formats start out locked, so only the opposite needs setting.
    if (!s.locked)
        format_set_unlocked(f);
    if (s.hidden)
        format_set_hidden(f);
    return f;
}

// Writes one Workbook through the library. It keeps a reference to the book, which must outlive
// it. path_ serves for messages only, as the output goes to the file passed to write().
class Writer {
public:
    Writer(const Workbook& book, const QString& path) : book_(book), path_(path), formats_(book.styles.size(), nullptr)
    {
    }

    void write(const QString& file, int activeSheet);

private:
    // Creates formats on first use and keeps one per style, so cells with the same style share it.
    // Returns null for an index out of range, such as the -1 of rows and columns without a style,
    // and for a default style; the library then applies its own default.
    lxw_format* format(int style)
    {
        if (style < 0 || style >= book_.styles.size())
            return nullptr;
        if (!formats_[style] && !(book_.styles[style] == CellStyle{}))
            formats_[style] = makeFormat(wb_, book_.styles[style]);
        return formats_[style];
    }
    void writeSheet(const Worksheet& sheet, lxw_worksheet* ws);
    // Turns a library error into an exception; each result that could mean lost content goes
    // through here.
    void ok(lxw_error e, const QString& sheet) const
    {
        if (e != LXW_NO_ERROR)
            cannotWrite(path_, u"工作表“%1”：%2"_s.arg(sheet, QString::fromUtf8(lxw_strerror(e))));
    }

    const Workbook& book_;
    QString path_;
    lxw_workbook* wb_ = nullptr;
    QList<lxw_format*> formats_;
};

// Adds the sheets first, fills them next, and defines names after that, as a local name refers to
// its sheet. The library writes the file itself on closing.
void Writer::write(const QString& file, int activeSheet)
{
    lxw_workbook_options options{};
    wb_ = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    if (!wb_)
        cannotWrite(path_, u"不能创建临时文件"_s);
    struct Closer {
        // A reference to wb_ itself, so setting wb_ to null further down disarms this guard.
        lxw_workbook*& wb;
        ~Closer()
        {
            if (wb) {
                // Closing is the only way to free a workbook; its file is a scratch file.
                workbook_close(wb);
            }
        }
    } closer{wb_};

    QList<lxw_worksheet*> sheets;
    for (const Worksheet& sheet : book_.sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb_, sheet.name.toUtf8().constData());
        if (!ws)
            cannotWrite(path_, u"工作表名称“%1”无效"_s.arg(sheet.name));
        sheets.append(ws);
    }
    for (qsizetype i = 0; i < sheets.size(); ++i)
        writeSheet(book_.sheets[i], sheets[i]);
    if (activeSheet >= 0 && activeSheet < sheets.size())
        worksheet_activate(sheets[activeSheet]);
    // The sheet that is shown on opening has to stay visible, even if it was hidden before.
    for (qsizetype i = 0; i < sheets.size(); ++i)
        if (book_.sheets[i].hidden && i != activeSheet)
            worksheet_hide(sheets[i]);
    for (const DefinedName& n : book_.names) {
        QString name = n.name;
        // The library expects a sheet's local name with the sheet in front, such as "Data!Total".
        if (n.sheet >= 0 && n.sheet < book_.sheets.size())
            name = book_.sheets[n.sheet].name + u"!"_s + name;
        // The file stores the formula without the equals sign that is added here.
        ok(workbook_define_name(wb_, name.toUtf8().constData(), (u"="_s + n.formula).toUtf8().constData()),
           n.name);
    }
    lxw_workbook* wb = wb_;
    // workbook_close frees the workbook even when it fails, so the guard must be disarmed before
    // the call, or an exception below would close it twice.
    wb_ = nullptr;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR)
        cannotWrite(path_, QString::fromUtf8(lxw_strerror(e)));
}

// Writes formats of columns and rows, merges, cells and then links. Links come last because
// writing one also sets the text and format of its cell.
void Writer::writeSheet(const Worksheet& sheet, lxw_worksheet* ws)
{
    const QString& name = sheet.name;
    if (sheet.defaultRowHeight && *sheet.defaultRowHeight != LXW_DEF_ROW_HEIGHT)
        worksheet_set_default_row(ws, *sheet.defaultRowHeight, LXW_FALSE);
    // A row listed only for its style, level or hidden state still needs a height, and gets the
    // sheet's default.
    const double rowHeight = sheet.defaultRowHeight.value_or(LXW_DEF_ROW_HEIGHT);
    for (const ColumnRange& c : sheet.columns) {
        // Outline levels go from 0 to 7; the last field, collapsed, stays off.
        lxw_row_col_options o{uint8_t(c.hidden), uint8_t(qBound(0, c.level, 7)), 0};
        ok(worksheet_set_column_opt(ws, lxw_col_t(c.first), lxw_col_t(c.last), c.width.value_or(LXW_DEF_COL_WIDTH),
                                    format(c.style), &o),
           name);
    }
    for (const RowFormat& r : sheet.rows) {
        lxw_row_col_options o{uint8_t(r.hidden), uint8_t(qBound(0, r.level, 7)), 0};
        ok(worksheet_set_row_opt(ws, lxw_row_t(r.row), r.height.value_or(rowHeight), format(r.style), &o), name);
    }
    // The empty text and null format leave content and style to the cell loop below.
    for (const CellRange& m : sheet.merges)
        ok(worksheet_merge_range(ws, lxw_row_t(m.firstRow), lxw_col_t(m.firstColumn), lxw_row_t(m.lastRow),
                                 lxw_col_t(m.lastColumn), "", nullptr),
           name);

    QHash<qint64, qsizetype> linked;   // cells under a hyperlink
    // Row times column limit plus column gives each cell its own key. 64 bits are needed: Excel's
    // 1,048,576 rows of 16,384 columns make 2^34 cells. The -1 stays until the loop below finds a
    // cell there.
    for (const Hyperlink& h : sheet.hyperlinks)
        linked.insert(qint64(h.row) * maxSheetColumns + h.column, -1);

    for (qsizetype i = 0; i < sheet.cells.size(); ++i) {
        const Cell& c = sheet.cells[i];
        const auto row = lxw_row_t(c.row);
        const auto col = lxw_col_t(c.column);
        lxw_format* f = format(c.style);
        if (!linked.isEmpty())
            if (auto it = linked.find(qint64(c.row) * maxSheetColumns + c.column); it != linked.end())
                *it = i;
        const QVariant& v = c.value;
        const auto type = v.typeId();
        if (!c.formula.isEmpty()) {
            const QByteArray formula = c.formula.toUtf8();
            // The last result is stored along with the formula, so it shows without recalculation.
            // A boolean becomes 1 or 0.
            const double number = type == QMetaType::Double ? v.toDouble() : type == QMetaType::Bool ? v.toBool() : 0;
            if (!c.arrayRange.isEmpty()) {
                const qsizetype colon = c.arrayRange.indexOf(u':');
                const auto first = cellPosition(QStringView(c.arrayRange).left(colon));
                const auto last = colon < 0 ? first : cellPosition(QStringView(c.arrayRange).mid(colon + 1));
                if (first && last) {
                    ok(worksheet_write_array_formula_num(ws, lxw_row_t(first->row), lxw_col_t(first->column),
                                                         lxw_row_t(last->row), lxw_col_t(last->column),
                                                         ("{=" + formula + "}").constData(), f, number),
                       name);
                    // A range that cannot be parsed does not get here and falls through to an
                    // ordinary formula in the cell.
                    continue;
                }
            }
            if (type == QMetaType::QString)
                ok(worksheet_write_formula_str(ws, row, col, formula.constData(), f, v.toString().toUtf8().constData()),
                   name);
            else
                ok(worksheet_write_formula_num(ws, row, col, formula.constData(), f, number), name);
        } else if (type == QMetaType::Double) {
            ok(worksheet_write_number(ws, row, col, v.toDouble(), f), name);
        } else if (type == QMetaType::QString) {
            ok(worksheet_write_string(ws, row, col, v.toString().toUtf8().constData(), f), name);
        } else if (type == QMetaType::Bool) {
            ok(worksheet_write_boolean(ws, row, col, v.toBool(), f), name);
        } else if (f) {
            ok(worksheet_write_blank(ws, row, col, f), name);
        }
    }

    for (const Hyperlink& h : sheet.hyperlinks) {
        const qsizetype at = linked.value(qint64(h.row) * maxSheetColumns + h.column, -1);
        const Cell* cell = at >= 0 ? &sheet.cells[at] : nullptr;
        const QByteArray text = cell && cell->value.isValid() ? cell->value.toString().toUtf8() : QByteArray();
        // The cell's own text and style are passed back in; with null the library would show the
        // address as text and use its own link style.
        ok(worksheet_write_url_opt(ws, lxw_row_t(h.row), lxw_col_t(h.column), h.target.toUtf8().constData(),
                                   cell ? format(cell->style) : nullptr, text.isEmpty() ? nullptr : text.constData(),
                                   h.tooltip.isEmpty() ? nullptr : h.tooltip.toUtf8().constData()),
           name);
    }
    if (sheet.frozenRows > 0 || sheet.frozenColumns > 0)
        worksheet_freeze_panes(ws, lxw_row_t(qMax(sheet.frozenRows, 0)), lxw_col_t(qMax(sheet.frozenColumns, 0)));
    if (sheet.tabColor)
        worksheet_set_tab_color(ws, lxwColor(*sheet.tabColor));
}

} // namespace

// Only reads the file at path and throws a RuleError if it cannot be taken over. An empty replaced
// reads every sheet in full.
Workbook readWorkbook(const QString& path, const QString& replaced)
{
    return Reader(path, replaced).read();
}

// Builds the workbook completely before touching the target, so an error while building leaves an
// existing file as it was. path appears in the messages even while the scratch file is being
// written.
void writeWorkbook(const Workbook& book, const QString& path, int activeSheet)
{
    // The folder and what is in it are deleted when this object goes out of scope, also after an
    // exception.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        cannotWrite(path, u"不能创建临时文件夹"_s);
    const QString built = scratch.filePath(u"book.xlsx"_s);
    Writer(book, path).write(built, activeSheet);

    QFile in(built);
    if (!in.open(QIODevice::ReadOnly))
        cannotWrite(path, in.errorString());
    // QSaveFile writes to a temporary file and puts it in place of the target on commit(). Leaving
    // the function before that discards the new data and keeps the old file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        cannotWrite(path, out.errorString());
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != bytes.size() || !out.commit())
        cannotWrite(path, out.errorString());
}

} // namespace print
