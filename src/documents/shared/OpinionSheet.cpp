/*
 * Builds the printed opinion pages by parsing HTML into a node tree, editing or adding nodes and
 * serialising them. The built page is only measured: the tree gives the widest div, and the table
 * goes after the untouched body string. The template page is edited in its tree: attributes are
 * filled during the walk, text nodes afterwards. The list of placeholders and the list of values
 * run in parallel, so a placeholder's position selects its value.
 */
#include "documents/shared/OpinionSheet.h"

#include "documents/shared/HtmlTree.h"

#include <QRegularExpression>

#include <cmath>

using namespace Qt::StringLiterals;

namespace documents {

using html::Node;
using html::NodeKind;

namespace {

const QString opinionSeparator = QString(37, QChar(0x2014));
const QString opinionBlockPlaceholder = u"《审阅意见》"_s;

// "\r\n" stands first in the pattern so that the pair counts as one break, not two. An empty cell
// gives one empty line, never an empty list.
QStringList cellLines(const QString& cell)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    return cell.split(lineBreak);
}

// A width declaration in centimetres: "21cm" gives 21, "18.5cm" 18, "607px"
// 16 (at 96 pixels to the inch); no number, or a unit of no fixed size, 0.
int centimetres(QStringView value)
{
    // The number is read as the longest run of digits and dots at the front, so "-5cm" has no
    // number and gives 0, as does "100%" through its unit.
    value = value.trimmed();
    qsizetype k = 0;
    while (k < value.size() && (value[k].isDigit() || value[k] == u'.'))
        ++k;
    bool ok = false;
    const double number = value.left(k).toDouble(&ok);
    if (!ok)
        return 0;
    const QString unit = value.mid(k).trimmed().toString().toLower();
    double cm = 0;
    if (unit == u"cm")
        cm = number;
    else if (unit == u"mm")
        cm = number / 10;
    else if (unit == u"in")
        cm = number * 2.54;
    else if (unit == u"pt")
        cm = number * 2.54 / 72;
    else if (unit == u"pc")
        cm = number * 2.54 / 6;
    else if (unit == u"px" || unit.isEmpty())
        cm = number * 2.54 / 96;
    // Fractions are dropped, not rounded: "595pt" is 595 * 2.54 / 72 = 20.99 and gives 20.
    return int(std::floor(cm));
}

// The first declaration named exactly "width" decides; one such as "max-width" does not count. 0
// stands for no usable width.
int divWidth(const Node& div)
{
    for (const auto& d : html::styleDeclarations(html::attributeValue(div, u"style"))) {
        if (d.property == u"width")
            return centimetres(d.value);
    }
    return 0;
}

// The result points into the tree under `root`, so the tree must outlive it. A null result goes
// with width 0, since a div of width 0 never beats the starting value.
const Node* widestDivNode(Node& root, int& width)
{
    const Node* widest = nullptr;
    width = 0;
    for (const Node* div : html::elementsNamed(root, u"div")) {
        if (const int w = divWidth(*div); w > width) {
            width = w;
            widest = div;
        }
    }
    return widest;
}

// One cell of the opinion table: its lines in a padded paragraph.
std::unique_ptr<Node> opinionCell(const QString& width, const QString& text)
{
    auto td = html::makeElement(u"td"_s);
    html::setAttribute(*td, u"style"_s,
                       u"border-width: 1px; width:"_s + width + u"; border-right-style: solid;border-bottom-style: solid;"_s);
    Node* p = html::append(*td, html::makeElement(u"p"_s));
    html::setAttribute(*p, u"style"_s, u"padding: 5px 5px 0px 5px;"_s);
    const QStringList lines = cellLines(text);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        // The break comes before each line but the first, and an empty line adds no text node.
        // "a\n\nb" therefore gives a, two breaks, b, and the blank line survives.
        if (k > 0)
            html::append(*p, html::makeElement(u"br"_s))->slashedVoid = true;
        if (!lines[k].isEmpty())
            html::append(*p, html::makeText(lines[k]));
    }
    return td;
}

std::unique_ptr<Node> upperBreak() { return html::makeElement(u"br"_s, true); }

// The opinion block of the template page, as nodes and as plain text (for a
// placeholder inside an attribute).
std::vector<std::unique_ptr<Node>> opinionBlock(const QList<OpinionRow>& rows, bool identityLines, QString& plain)
{
    // `text` and `lineBreak` add to the nodes and to `plain` together, which keeps the two forms
    // in step. `plain` is appended to, so the caller passes it in empty. Two opinions A and B
    // without identity lines give "\nA\n\n", the dashes, then "\nB\n\n"; no rows give a single
    // break.
    std::vector<std::unique_ptr<Node>> nodes;
    auto text = [&](const QString& t) {
        // Empty text makes no node, but the break after it is still written, so an empty opinion
        // keeps its line.
        if (!t.isEmpty())
            nodes.push_back(html::makeText(t));
        plain += t;
    };
    auto lineBreak = [&] {
        nodes.push_back(upperBreak());
        plain += u'\n';
    };
    lineBreak();
    for (qsizetype k = 0; k < rows.size(); ++k) {
        text(rows[k].opinion);
        lineBreak();
        if (identityLines) {
            text(rows[k].identity);
            lineBreak();
        }
        lineBreak();
        if (k + 1 < rows.size()) {
            text(opinionSeparator);
            lineBreak();
        }
    }
    return nodes;
}

} // namespace

QList<OpinionRow> ownOpinions(const QList<OpinionRow>& rows, const QString& userName)
{
    QList<OpinionRow> own;
    for (const OpinionRow& row : rows) {
        // The comparison is exact and takes what follows the last blank. An identity without a
        // blank is compared whole, and one that ends in a blank matches only an empty user name.
        if (row.identity.section(u' ', -1) == userName)
            own.append(row);
    }
    return own;
}

WidestDiv widestDiv(const QString& body)
{
    const auto root = html::parse(body);
    int width = 0;
    const Node* div = widestDivNode(*root, width);
    // The opening tag is copied out as a string here because `div` dies with `root` on return.
    return div ? WidestDiv{width, html::startTag(*div)} : WidestDiv{};
}

QString opinionPage(const QString& body, const QList<OpinionRow>& rows)
{
    const auto root = html::parse(body);
    int width = 0;
    std::unique_ptr<Node> box;
    if (const Node* widest = widestDivNode(*root, width)) {
        // Cloning and then dropping the children keeps the div's own attributes, so the table sits
        // in a box styled like the body's.
        box = html::clone(*widest);
        box->children.clear();
    } else {
        // 19 is the sum of the two columns, 8 and 11, and has to agree with the width written into
        // the style below.
        width = 19;
        box = html::makeElement(u"div"_s);
        html::setAttribute(*box, u"style"_s, u"margin-right: auto; margin-left: auto; width:19cm;"_s);
    }
    html::append(*box, html::makeText(u"\r\n"_s));
    Node* table = html::append(*box, html::makeElement(u"table"_s));
    html::setAttribute(*table, u"cellspacing"_s, u"0"_s);
    html::setAttribute(*table, u"cellpadding"_s, u"0"_s);
    html::setAttribute(*table, u"style"_s,
                       u"border-width: 1px; width:"_s + QString::number(width)
                           + u"cm;border-top-style: solid; border-left-style: solid; border-color:#000000"_s);
    html::setAttribute(*table, u"align"_s, u"left"_s);
    html::append(*table, html::makeText(u"\r\n"_s));
    for (const OpinionRow& row : rows) {
        Node* tr = html::append(*table, html::makeElement(u"tr"_s));
        html::append(*tr, opinionCell(u"8cm"_s, row.identity));
        html::append(*tr, opinionCell(u"11cm"_s, row.opinion));
    }
    // The given string is returned in front of the box, not the parsed tree, so parsing cannot
    // alter the body's markup.
    return body + html::serialize(*box);
}

QString opinionResult(const OpinionOutcome& o)
{
    if (!o.ended)
        return u"未结束"_s;
    // An empty optional equals neither true nor false. A Null in any of these three fields
    // therefore leads to "结束", while a Null 是否同意 fails the test for true and gives "不同意".
    if (o.审批文件 == true && o.是否通知 == false && o.是否公告 == false)
        return o.是否同意 == true ? u"同意"_s : u"不同意"_s;
    return u"结束"_s;
}

const QStringList& opinionTemplatePlaceholders()
{
    // The order is bound to `values` in opinionTemplatePage; a placeholder added or moved here
    // needs the same change there.
    static const QStringList list = {u"《文件标题》"_s, u"《文件编号》"_s, u"《部门》"_s,   u"《提交日期》"_s,
                                     u"《发文人》"_s,   u"《结束时间》"_s, u"《结果》"_s, opinionBlockPlaceholder};
    return list;
}

QString opinionTemplatePage(const QString& pageTemplate, const OpinionParticulars& particulars,
                            const QList<OpinionRow>& rows, bool identityLines)
{
    const QStringList& names = opinionTemplatePlaceholders();
    // A page that can hold none of the placeholders is returned as it came, without being parsed.
    if (std::none_of(names.begin(), names.end(), [&](const QString& n) { return html::mayHoldText(pageTemplate, n); }))
        return pageTemplate;
    QString blockText;
    const std::vector<std::unique_ptr<Node>> block = opinionBlock(rows, identityLines, blockText);
    // In the order of the placeholders; an attribute takes the block as text.
    const QStringList values = {particulars.文件标题, particulars.文件编号, particulars.部门,   particulars.提交日期,
                                particulars.发文人,   particulars.结束时间, particulars.结果, blockText};

    const auto root = html::parse(pageTemplate);
    std::vector<Node*> texts;
    bool changed = false;
    // Text nodes are only collected here, because replacing them would change the child lists
    // during the walk. Attribute values can be set at once, as that leaves the tree's shape alone.
    // Text directly inside a raw-text element is passed over, since escaped characters would not
    // be decoded there.
    html::forEachNode(*root, [&](Node& n) {
        if (n.kind == NodeKind::Text && !(n.parent && n.parent->kind == NodeKind::Element
                                          && html::isRawTextElement(n.parent->name))) {
            texts.push_back(&n);
        } else if (n.kind == NodeKind::Element) {
            for (html::Attribute& a : n.attributes) {
                QString value = a.value;
                if (html::replaceEach(value, names, values)) {
                    html::setAttributeValue(n, a, value);
                    changed = true;
                }
            }
        }
    });
    for (Node* n : texts) {
        // Only the template's own text is split. A filled-in opinion that happens to contain
        // "《部门》" is not searched again and shows as typed.
        const QList<html::TextPiece> found = html::splitAtAny(n->text, names);
        if (std::none_of(found.begin(), found.end(), [](const html::TextPiece& p) { return p.pattern >= 0; }))
            continue;
        std::vector<std::unique_ptr<Node>> pieces;
        for (const html::TextPiece& p : found) {
            if (p.pattern < 0) {
                pieces.push_back(html::makeText(p.text.toString()));
            } else if (names[p.pattern] != opinionBlockPlaceholder) {
                if (!values[p.pattern].isEmpty())
                    pieces.push_back(html::makeText(values[p.pattern]));
            } else {
                // The block is cloned for each occurrence, because a node has one owner and the
                // template may name the placeholder more than once.
                for (const auto& b : block)
                    pieces.push_back(html::clone(*b));
            }
        }
        // Parent and index are taken before the replacement, and `n` is not used after it.
        Node& parent = *n->parent;
        std::size_t index = html::indexInParent(*n);
        // No pieces remain when the text was nothing but placeholders with empty values; the node
        // is then removed.
        if (pieces.empty()) {
            parent.children.erase(parent.children.begin() + std::ptrdiff_t(index));
        } else {
            // The first piece takes the old node's place and the others follow it in order: three
            // pieces at index 4 end up at 4, 5 and 6.
            html::replace(parent, index, std::move(pieces.front()));
            for (std::size_t k = 1; k < pieces.size(); ++k)
                html::insert(parent, ++index, std::move(pieces[k]));
        }
        changed = true;
    }
    // Without a replacement the original string is returned, which spares it the round trip
    // through the parser.
    return changed ? html::serialize(*root) : pageTemplate;
}

} // namespace documents
