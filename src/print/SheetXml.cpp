#include "print/SheetXml.h"

#include "print/XmlPart.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace print {

namespace {

// The order of a worksheet's and a style sheet's children in the file format.
constexpr std::initializer_list<const char*> worksheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
    "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks",
    "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
    "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF",
    "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};
constexpr std::initializer_list<const char*> styleSheetOrder = {
    "numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs", "tableStyles",
    "colors", "extLst"};

constexpr int firstCustomFormat = 164;
constexpr int textFormat = 49;   // the built-in "@"

std::string serialized(pugi::xml_node node)
{
    struct Out : pugi::xml_writer {
        std::string text;
        void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } out;
    node.print(out, "", pugi::format_raw);
    return out.text;
}

int elementCount(pugi::xml_node parent)
{
    int n = 0;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            ++n;
    return n;
}

void setCount(pugi::xml_node collection)
{
    pugi::xml_attribute count = collection.attribute("count");
    if (!count)
        count = collection.append_attribute("count");
    count.set_value(elementCount(collection));
}

// The index of the child of `collection` written as `proto` is, appending
// a copy when there is none.
int findOrAppend(pugi::xml_node collection, pugi::xml_node proto)
{
    const std::string wanted = serialized(proto);
    int index = 0;
    for (pugi::xml_node c = collection.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (std::strcmp(c.name(), proto.name()) == 0 && serialized(c) == wanted)
            return index;
        ++index;
    }
    collection.append_copy(proto);
    setCount(collection);
    return index;
}

class StyleAppender {
public:
    explicit StyleAppender(XmlPart& part) : part_(part), root_(part.root()) {}

    int format(const SheetStyle& style);

private:
    pugi::xml_node collection(const char* local) { return part_.ensureChild(root_, local, styleSheetOrder); }
    pugi::xml_node proto(const char* local) { return scratch_.append_child(part_.name(local).c_str()); }
    int numberFormat(const QString& code);
    int font(double size);
    int border(bool thin);
    int noFill();

    XmlPart& part_;
    pugi::xml_node root_;
    pugi::xml_document scratch_;
};

int StyleAppender::numberFormat(const QString& code)
{
    if (code.isEmpty())
        return 0;
    if (code == u"@")
        return textFormat;
    pugi::xml_node formats = part_.child(root_, "numFmts");
    const std::string wanted = utf8(code);
    int next = firstCustomFormat;
    for (pugi::xml_node f = formats.first_child(); f; f = f.next_sibling()) {
        if (!part_.is(f, "numFmt"))
            continue;
        const int id = f.attribute("numFmtId").as_int();
        if (wanted == f.attribute("formatCode").value())
            return id;
        next = std::max(next, id + 1);
    }
    formats = collection("numFmts");
    pugi::xml_node f = formats.append_child(part_.name("numFmt").c_str());
    f.append_attribute("numFmtId").set_value(next);
    f.append_attribute("formatCode").set_value(wanted.c_str());
    setCount(formats);
    return next;
}

int StyleAppender::font(double size)
{
    pugi::xml_node f = proto("font");
    f.append_child(part_.name("sz").c_str()).append_attribute("val").set_value(size);
    f.append_child(part_.name("name").c_str()).append_attribute("val").set_value("宋体");
    f.append_child(part_.name("family").c_str()).append_attribute("val").set_value(3);
    f.append_child(part_.name("charset").c_str()).append_attribute("val").set_value(134);
    return findOrAppend(collection("fonts"), f);
}

int StyleAppender::border(bool thin)
{
    pugi::xml_node b = proto("border");
    for (const char* side : {"left", "right", "top", "bottom", "diagonal"}) {
        pugi::xml_node s = b.append_child(part_.name(side).c_str());
        if (thin && std::strcmp(side, "diagonal") != 0) {
            s.append_attribute("style").set_value("thin");
            s.append_child(part_.name("color").c_str()).append_attribute("indexed").set_value(64);
        }
    }
    return findOrAppend(collection("borders"), b);
}

int StyleAppender::noFill()
{
    pugi::xml_node fills = collection("fills");
    const bool empty = elementCount(fills) == 0;
    pugi::xml_node none = proto("fill");
    none.append_child(part_.name("patternFill").c_str()).append_attribute("patternType").set_value("none");
    const int at = findOrAppend(fills, none);
    if (empty) {
        // The file format reserves the second fill for this pattern.
        pugi::xml_node grey = proto("fill");
        grey.append_child(part_.name("patternFill").c_str()).append_attribute("patternType").set_value("gray125");
        findOrAppend(fills, grey);
    }
    return at;
}

int StyleAppender::format(const SheetStyle& style)
{
    const int numFmt = numberFormat(style.numberFormat);
    const int fontId = font(style.fontSize);
    const int fillId = noFill();
    const int borderId = border(style.thinBorder);
    pugi::xml_node styleXfs = collection("cellStyleXfs");
    if (elementCount(styleXfs) == 0) {
        pugi::xml_node normal = styleXfs.append_child(part_.name("xf").c_str());
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
            normal.append_attribute(a).set_value(0);
        setCount(styleXfs);
    }

    pugi::xml_node xf = proto("xf");
    xf.append_attribute("numFmtId").set_value(numFmt);
    xf.append_attribute("fontId").set_value(fontId);
    xf.append_attribute("fillId").set_value(fillId);
    xf.append_attribute("borderId").set_value(borderId);
    xf.append_attribute("xfId").set_value(0);
    xf.append_attribute("applyNumberFormat").set_value(1);
    xf.append_attribute("applyFont").set_value(1);
    xf.append_attribute("applyBorder").set_value(1);
    if (style.horizontal != Horizontal::General || style.vertical != Vertical::Bottom) {
        xf.append_attribute("applyAlignment").set_value(1);
        pugi::xml_node alignment = xf.append_child(part_.name("alignment").c_str());
        if (style.horizontal != Horizontal::General)
            alignment.append_attribute("horizontal").set_value(style.horizontal == Horizontal::Centre ? "center"
                                                                                                       : "right");
        if (style.vertical == Vertical::Centre)
            alignment.append_attribute("vertical").set_value("center");
    }
    return findOrAppend(collection("cellXfs"), xf);
}

// The width the file stores for a width the user sees, in characters of
// 7 pixels with 5 pixels of margin, in 256ths.
double storedWidth(double width)
{
    constexpr double digit = 7;
    constexpr double padding = 5;
    const double pixels = width < 1 ? std::floor(width * (digit + padding) + 0.5)
                                    : std::floor(width * digit + 0.5) + padding;
    return std::floor(pixels / digit * 256.0) / 256.0;
}

void setWidth(pugi::xml_node col, double width)
{
    auto set = [&](const char* name, auto value) {
        pugi::xml_attribute a = col.attribute(name);
        if (!a)
            a = col.append_attribute(name);
        a.set_value(value);
    };
    set("width", width > 0 ? storedWidth(width) : 0.0);
    set("customWidth", 1);
    col.remove_attribute("bestFit");
    if (width > 0)
        col.remove_attribute("hidden");
    else
        set("hidden", 1);
}

void setColumns(const XmlPart& part, pugi::xml_node root, const QList<SheetColumn>& columns)
{
    if (columns.isEmpty())
        return;
    std::map<int, double> wanted;   // by column number from 1
    for (const SheetColumn& c : columns)
        wanted[c.column + 1] = c.width;
    pugi::xml_node old = part.ensureChild(root, "cols", worksheetOrder);
    pugi::xml_node cols = root.insert_child_before(old.name(), old);

    struct Span {
        int first;
        int last;
        pugi::xml_node from;   // the entry it was cut from; none for a new one
    };
    std::vector<Span> spans;
    std::map<int, double> uncovered = wanted;
    for (pugi::xml_node c = old.first_child(); c; c = c.next_sibling()) {
        if (!part.is(c, "col"))
            continue;
        const int first = c.attribute("min").as_int();
        const int last = c.attribute("max").as_int();
        if (first < 1 || last < first)
            continue;
        int from = first;
        for (auto w = wanted.lower_bound(first); w != wanted.end() && w->first <= last; ++w) {
            if (w->first > from)
                spans.push_back({from, w->first - 1, c});
            spans.push_back({w->first, w->first, c});
            uncovered.erase(w->first);
            from = w->first + 1;
        }
        if (from <= last)
            spans.push_back({from, last, c});
    }
    for (const auto& [column, width] : uncovered)
        spans.push_back({column, column, {}});
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });

    for (const Span& p : spans) {
        pugi::xml_node col = p.from ? cols.append_copy(p.from) : cols.append_child(part.name("col").c_str());
        if (!p.from) {
            col.append_attribute("min");
            col.append_attribute("max");
        }
        col.attribute("min").set_value(p.first);
        col.attribute("max").set_value(p.last);
        if (const auto w = wanted.find(p.first); w != wanted.end() && p.first == p.last)
            setWidth(col, w->second);
    }
    root.remove_child(old);
}

// A row keeps what the user set on it when its cells go.
bool hasRowSettings(pugi::xml_node row)
{
    return isTrue(row.attribute("customHeight")) || isTrue(row.attribute("hidden"))
        || isTrue(row.attribute("customFormat")) || row.attribute("outlineLevel").as_int() > 0
        || isTrue(row.attribute("collapsed")) || isTrue(row.attribute("thickTop"))
        || isTrue(row.attribute("thickBot"));
}

void setAttribute(pugi::xml_node node, const char* name, const char* value)
{
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value);
}

// A text as a cell holds it: characters XML cannot carry, and texts that
// read like such an escape, written as "_xHHHH_".
std::string cellText(const QString& text)
{
    auto escapeLike = [&](qsizetype i) {
        if (i + 6 >= text.size() || text[i + 1] != u'x' || text[i + 6] != u'_')
            return false;
        for (qsizetype j = i + 2; j < i + 6; ++j)
            if (!std::isxdigit(static_cast<unsigned char>(text[j].toLatin1())))
                return false;
        return true;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF)
            out += u"_x"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0') + u'_';
        else if (c == u'_' && escapeLike(i))
            out += u"_x005F_"_s;
        else
            out += text[i];
    }
    return utf8(out);
}

// The rows of a sheet's data with settings of their own, emptied of their
// cells, by row number from 1; the other rows are removed.
std::map<int, pugi::xml_node> emptiedRows(const XmlPart& part, pugi::xml_node data)
{
    std::map<int, pugi::xml_node> rows;
    int previous = 0;
    for (pugi::xml_node n = data.first_child(), next; n; n = next) {
        next = n.next_sibling();
        const bool row = n.type() == pugi::node_element && part.is(n, "row");
        const int r = row && n.attribute("r") ? n.attribute("r").as_int() : previous + 1;
        previous = r;
        if (!row || !hasRowSettings(n) || rows.contains(r)) {
            data.remove_child(n);
            continue;
        }
        while (pugi::xml_node c = n.first_child())
            n.remove_child(c);
        n.remove_attribute("spans");
        rows[r] = n;
    }
    return rows;
}

// The merged areas: `merges` alone.
void setMerges(const XmlPart& part, pugi::xml_node root, const QList<CellRange>& merges)
{
    if (pugi::xml_node old = part.child(root, "mergeCells"))
        root.remove_child(old);
    if (merges.isEmpty())
        return;
    pugi::xml_node list = part.ensureChild(root, "mergeCells", worksheetOrder);
    for (const CellRange& m : merges) {
        const QString ref = columnLetters(m.firstColumn) + QString::number(m.firstRow + 1) + u':'
                          + columnLetters(m.lastColumn) + QString::number(m.lastRow + 1);
        list.append_child(part.name("mergeCell").c_str()).append_attribute("ref").set_value(utf8(ref).c_str());
    }
    setCount(list);
}

bool needsPreserve(const QString& text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
}

} // namespace

QList<int> appendStyles(XmlPart& styleSheet, const QList<SheetStyle>& styles)
{
    StyleAppender appender(styleSheet);
    QList<int> formats;
    formats.reserve(styles.size());
    for (const SheetStyle& s : styles)
        formats.append(appender.format(s));
    return formats;
}

QByteArray emptyStyleSheet()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"宋体\"/><family val=\"3\"/><charset val=\"134\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>");
}

bool isProtected(const XmlPart& sheet)
{
    const pugi::xml_node protection = sheet.child(sheet.root(), "sheetProtection");
    return protection && isTrue(protection.attribute("sheet"));
}

void replaceCells(XmlPart& part, const SheetContent& content, const QList<int>& formats)
{
    pugi::xml_node root = part.root();
    const std::string rowName = part.name("row");
    const std::string cellName = part.name("c");
    const std::string valueName = part.name("v");
    const std::string inlineName = part.name("is");
    const std::string textName = part.name("t");

    // Columns: widths first, the dimension after the cells.
    setColumns(part, root, content.columns);

    pugi::xml_node data = part.ensureChild(root, "sheetData", worksheetOrder);
    const std::map<int, pugi::xml_node> rows = emptiedRows(part, data);

    std::map<int, const SheetRow*> formattedRows;
    for (const SheetRow& r : content.rows)
        formattedRows[r.row + 1] = &r;
    std::vector<std::string> letters(static_cast<size_t>(maxSheetColumns));
    auto cellsOf = [&](qsizetype at) {
        const int row = content.cells[at].row;
        qsizetype end = at;
        while (end < content.cells.size() && content.cells[end].row == row)
            ++end;
        return end;
    };

    // Every row in order: the kept ones, the formatted ones and those with cells.
    std::set<int> order;
    for (const auto& r : rows)
        order.insert(r.first);
    for (const auto& r : formattedRows)
        order.insert(r.first);
    for (qsizetype at = 0; at < content.cells.size(); at = cellsOf(at))
        order.insert(content.cells[at].row + 1);

    qsizetype cell = 0;
    int lastRow = 0;
    int lastColumn = 0;
    char number[32];
    for (const int r : order) {
        const auto kept = rows.find(r);
        pugi::xml_node row = kept != rows.end() ? data.append_move(kept->second) : data.append_child(rowName.c_str());
        std::to_chars_result written = std::to_chars(number, number + sizeof number, r);
        *written.ptr = 0;
        setAttribute(row, "r", number);
        if (const auto f = formattedRows.find(r); f != formattedRows.end()) {
            const SheetRow& format = *f->second;
            setAttribute(row, "s", std::to_string(formats.value(format.style)).c_str());
            setAttribute(row, "customFormat", "1");
            if (format.height) {
                written = std::to_chars(number, number + sizeof number, *format.height);
                *written.ptr = 0;
                setAttribute(row, "ht", number);
                setAttribute(row, "customHeight", "1");
            }
        }
        if (cell >= content.cells.size() || content.cells[cell].row + 1 != r)
            continue;
        const qsizetype end = cellsOf(cell);
        const std::string rowNumber = std::to_string(r);
        for (; cell < end; ++cell) {
            const SheetCell& c = content.cells[cell];
            std::string& columnName = letters[size_t(c.column)];
            if (columnName.empty())
                columnName = utf8(columnLetters(c.column));
            pugi::xml_node x = row.append_child(cellName.c_str());
            x.append_attribute("r").set_value((columnName + rowNumber).c_str());
            x.append_attribute("s").set_value(formats.value(c.style));
            lastRow = std::max(lastRow, r);
            lastColumn = std::max(lastColumn, c.column);
            if (c.value.typeId() == QMetaType::Double && std::isfinite(c.value.toDouble())) {
                written = std::to_chars(number, number + sizeof number, c.value.toDouble());
                *written.ptr = 0;
                x.append_child(valueName.c_str()).append_child(pugi::node_pcdata).set_value(number);
            } else if (c.value.isValid()) {
                const QString value = c.value.toString();
                x.append_attribute("t").set_value("inlineStr");
                pugi::xml_node t = x.append_child(inlineName.c_str()).append_child(textName.c_str());
                if (needsPreserve(value))
                    t.append_attribute("xml:space").set_value("preserve");
                t.append_child(pugi::node_pcdata).set_value(cellText(value).c_str());
            }
        }
    }

    pugi::xml_node dimension = part.ensureChild(root, "dimension", worksheetOrder);
    const std::string corner = utf8(columnLetters(lastColumn)) + std::to_string(std::max(lastRow, 1));
    setAttribute(dimension, "ref", corner == "A1" ? "A1" : ("A1:" + corner).c_str());

    setMerges(part, root, content.merges);
}

} // namespace print
