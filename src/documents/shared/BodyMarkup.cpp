/*
 * Fills, restores, freezes, lists and stamps the markup of an HTML body, and keeps no state
 * between calls. The functions share one route: parse the body into a node tree, find or change
 * nodes, and serialize only if there was something to change, so that an untouched body is
 * returned as the given string. Filling placeholders and swapping the number both run through
 * substituteInBody, while restorePlaceholders does its own stricter matching on whole element
 * texts. Picture names and seal numbers rest on the same path check, isPlainPathText, applied
 * before a name is turned into a file path or written into the body.
 */
#include "documents/shared/BodyMarkup.h"

#include "documents/shared/HtmlTree.h"
#include "platform/core/AppError.h"
#include "platform/desktop/StoredFile.h"

#include <QDir>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace documents {

using html::Node;
using html::NodeKind;

namespace {

using Substitutions = QList<std::pair<QString, QString>>;

// Tells text that is the content of a raw-text element from text the reader sees. Substitution
// leaves such text alone, whereas stampSeal looks for it on purpose, to find style sheets.
bool isInRawText(const Node& node)
{
    return node.parent && node.parent->kind == NodeKind::Element && html::isRawTextElement(node.parent->name);
}

// Substitutes in every text and attribute value of the body; the body as
// given when nothing matched.
QString substituteInBody(const QString& body, const Substitutions& subs)
{
    // The two lists run in parallel: entry k of one belongs to entry k of the other. They go to
    // replaceEach in a single call, not pattern by pattern, so a title that happens to contain
    // "《拟稿人》" is not filled a second time.
    QStringList patterns;
    QStringList replacements;
    for (const auto& [pattern, replacement] : subs) {
        patterns.append(pattern);
        replacements.append(replacement);
    }
    // A quick test on the raw markup that spares the parsing. It only says that a match is
    // possible; whether the body really changed is decided later by the changed flag.
    const bool mayMatch =
        std::any_of(subs.begin(), subs.end(), [&](const auto& s) { return html::mayHoldText(body, s.first); });
    if (!mayMatch)
        return body;
    const auto root = html::parse(body);
    bool changed = false;
    html::forEachNode(*root, [&](Node& n) {
        if (n.kind == NodeKind::Text && !isInRawText(n)) {
            QString text = n.text;
            if (html::replaceEach(text, patterns, replacements)) {
                html::setText(n, text);
                changed = true;
            }
        } else if (n.kind == NodeKind::Element) {
            // Each value is tried on a copy and written back only after a replacement, so
            // attributes without a match are not touched.
            for (html::Attribute& a : n.attributes) {
                QString value = a.value;
                if (html::replaceEach(value, patterns, replacements)) {
                    html::setAttributeValue(n, a, value);
                    changed = true;
                }
            }
        }
    });
    return changed ? html::serialize(*root) : body;
}

// The text of an element that holds nothing else, as ">value</" finds it: a
// text that is the last thing in an element written with its tags.
bool isWholeElementText(const Node& n)
{
    // Only the last place counts, so earlier siblings are allowed: in <TD><B>x</B>value</TD> the
    // text "value" qualifies, in <TD>value<BR></TD> it does not.
    return n.kind == NodeKind::Text && n.parent && n.parent->kind == NodeKind::Element && !n.parent->implied
           && !html::isRawTextElement(n.parent->name) && n.parent->children.back().get() == &n;
}

// HTML collapses runs of ordinary blanks; this character keeps the spacing typed in a multi-line
// box.
const QString markupNbsp = QString(QChar(0x00A0));

std::unique_ptr<Node> frozenInput(const Node& input)
{
    auto span = html::makeElement(u"span"_s, html::isUpperCase(input));
    if (const html::Attribute* style = html::attribute(input, u"style"))
        span->attributes.append(*style);
    // A field with an empty value leaves an empty SPAN, which still carries the style.
    if (const QString value = html::attributeValue(input, u"value"); !value.isEmpty())
        html::append(*span, html::makeText(value));
    return span;
}

// A multi-line box's style, rebuilt: a fixed padding and full width, and the
// box's own font family, size and colour.
QString frozenTextareaStyle(const QString& style)
{
    const QList<html::StyleDeclaration> declarations = html::styleDeclarations(style);
    auto valueOf = [&](QStringView property) {
        for (const auto& d : declarations) {
            if (d.property == property)
                return d.value;
        }
        return QString();
    };
    QString out = u"PADDING-BOTTOM: 1.5mm; PADDING-TOP: 1.5mm; BORDER-RIGHT-WIDTH: 0px; PADDING-LEFT: 1.5mm; "
                  "PADDING-RIGHT: 1.5mm; WIDTH: 100%;"_s;
    const std::pair<QString, QString> kept[] = {
        {u"font-family"_s, u" FONT-FAMILY:"_s}, {u"font-size"_s, u" FONT-SIZE:"_s}, {u"color"_s, u" COLOR:"_s}};
    // Everything not named here is dropped, and blank values are skipped. For
    // "color:red;height:90px" the result is the fixed part followed by " COLOR:red;", without the
    // height.
    for (const auto& [property, written] : kept) {
        if (const QString value = valueOf(property); !value.trimmed().isEmpty())
            out += written + value + u';';
    }
    return out;
}

std::unique_ptr<Node> frozenTextarea(const Node& box)
{
    auto p = html::makeElement(u"p"_s, html::isUpperCase(box));
    // A box without a style attribute gets a P without one, so the fixed padding and width are not
    // added either.
    if (const html::Attribute* style = html::attribute(box, u"style")) {
        html::Attribute rebuilt = *style;
        rebuilt.value = frozenTextareaStyle(style->value);
        // The attribute was copied from the box, so its source still belongs to the old style. It
        // has to be cleared because the value is assigned directly here and not through
        // setAttributeValue.
        rebuilt.source.clear();
        p->attributes.append(rebuilt);
    }
    QString content = html::textContent(box);
    // The pairs must go first: if single "\r" were replaced before them, each "\r\n" would become
    // two line ends and show an extra empty line.
    content.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    if (content.isEmpty())
        return p;
    // An empty line yields only its break: "a\n\nb" becomes a, break, break, b, break.
    for (const QString& line : content.split(u'\n')) {
        if (!line.isEmpty())
            html::append(*p, html::makeText(QString(line).replace(u' ', markupNbsp)));
        html::append(*p, html::makeElement(u"br"_s))->slashedVoid = true;
    }
    return p;
}

const Node* chosenOption(const Node& list)
{
    const Node* chosen = nullptr;
    // The cast is needed because forEachNode takes a non-const node; the callback only reads. The
    // walk continues after a hit, so the test on chosen is what keeps the first selected option.
    html::forEachNode(const_cast<Node&>(list), [&](Node& n) {
        if (!chosen && n.kind == NodeKind::Element && n.name == u"option" && html::hasAttribute(n, u"selected"))
            chosen = &n;
    });
    return chosen;
}

std::unique_ptr<Node> frozenSelect(const Node& list)
{
    auto span = html::makeElement(u"span"_s, html::isUpperCase(list));
    span->attributes = list.attributes;
    if (const Node* option = chosenOption(list)) {
        if (const QString text = html::textContent(*option); !text.isEmpty())
            html::append(*span, html::makeText(text));
    }
    return span;
}

// The old element must have a parent. Treat the reference to it as dead after the call, since its
// place in the tree has been taken.
void replaceElement(Node& old, std::unique_ptr<Node> with)
{
    Node& parent = *old.parent;
    html::replace(parent, html::indexInParent(old), std::move(with));
}

// Checks the characters first, then each step between separators. "fileimg/12.for" passes as the
// steps "fileimg" and "12.for"; "/a" and "a//b" fail on an empty step, "C:\a" on the colon.
bool isPlainPathText(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u":*?\"<>|").contains(c))
            return false;
    }
    qsizetype start = 0;
    // Runs one past the last character so that the final step is checked as well; a trailing
    // separator therefore gives an empty step and is refused.
    for (qsizetype k = 0; k <= name.size(); ++k) {
        if (k < name.size() && name[k] != u'/' && name[k] != u'\\')
            continue;
        const QStringView step = name.mid(start, k - start);
        // The empty test must stay first, because front() and back() need at least one character.
        if (step.isEmpty() || step == u"." || step == u".." || step.front().isSpace() || step.back().isSpace()
            || step.back() == u'.' || platform::isDeviceName(step))
            return false;
        start = k + 1;
    }
    return true;
}

// Stricter than the path check, because the number is also written into a style: quotes, brackets
// and semicolons could end the value around it, and a separator would add a folder step. The
// number is then judged as part of the whole picture name.
bool isPlainSealNumber(const QString& number)
{
    if (number.isEmpty())
        return false;
    for (const QChar c : number) {
        if (c.isSpace() || QStringView(u"/\\'\"();").contains(c))
            return false;
    }
    return isPlainPictureName(u"fileimg/"_s + number + u".for"_s);
}

} // namespace

const QStringList& bodyPlaceholders()
{
    // fillPlaceholders pairs this list with its values by position, so an entry added or moved
    // here must be added or moved there too.
    static const QStringList list = {
        u"《标题》"_s, u"《拟稿人》"_s, u"《拟稿日期》"_s, u"《发送日期》"_s, u"《拟稿人Eng》"_s,
        u"《拟稿部门》"_s, u"《拟稿岗位》"_s, u"《到期日期》"_s, u"《紧急程度》"_s, u"《附件数量》"_s,
        u"《审批部门》"_s, u"《审批岗位》"_s, u"《审批人》"_s, u"《审批人Eng》"_s,
    };
    return list;
}

QString fillPlaceholders(const QString& body, const BodyPlaceholderValues& v)
{
    // Same order and same length as bodyPlaceholders(); a surplus value would index past the end
    // of that list.
    const QStringList values = {v.标题, v.拟稿人, v.拟稿日期, v.发送日期, v.拟稿人Eng, v.拟稿部门, v.拟稿岗位,
                                v.到期日期, v.紧急程度, v.附件数量, v.审批部门, v.审批岗位, v.审批人, v.审批人Eng};
    Substitutions subs;
    for (qsizetype k = 0; k < values.size(); ++k)
        subs.append({bodyPlaceholders()[k], values[k]});
    return substituteInBody(body, subs);
}

QString fillNumber(const QString& body, const QString& number)
{
    return substituteInBody(body, {{numberPlaceholder, number}});
}

// Looser than restorePlaceholders: the number is also replaced in attribute values and where it is
// only part of an element's text.
QString numberToPlaceholder(const QString& body, const QString& number)
{
    return substituteInBody(body, {{number, numberPlaceholder}});
}

QString restorePlaceholders(const QString& body, const BodyRestoreValues& v)
{
    // The order decides who wins when two values are equal, see the loop below.
    Substitutions order = {{v.标题, u"《标题》"_s}, {v.拟稿人, u"《拟稿人》"_s}};
    for (const QString& date : v.拟稿日期)
        order.append({date, u"《拟稿日期》"_s});
    order.append({{v.发送日期, u"《发送日期》"_s}, {v.拟稿人Eng, u"《拟稿人Eng》"_s}, {v.拟稿部门, u"《拟稿部门》"_s},
                  {v.拟稿岗位, u"《拟稿岗位》"_s}, {v.到期日期, u"《到期日期》"_s}, {v.紧急程度, u"《紧急程度》"_s}});
    // The label is part of the search text because a bare "2" could be the whole text of an
    // unrelated cell. The empty test is needed here, since with the label in front the entry would
    // survive the removal of empty values below.
    if (!v.附件数量.isEmpty())
        order.append({u"附件数量："_s + v.附件数量, u"附件数量：《附件数量》"_s});
    order.append({{v.审批部门, u"《审批部门》"_s}, {v.审批岗位, u"《审批岗位》"_s}, {v.审批人, u"《审批人》"_s},
                  {v.审批人Eng, u"《审批人Eng》"_s}});
    order.removeIf([](const auto& s) { return s.first.isEmpty(); });
    if (order.isEmpty())
        return body;

    const auto root = html::parse(body);
    // Collected once for all values; setText changes a node's text but leaves the node in place,
    // so the pointers stay valid.
    std::vector<Node*> texts;
    html::forEachNode(*root, [&](Node& n) {
        if (isWholeElementText(n))
            texts.push_back(&n);
    });
    bool changed = false;
    // The first matching value claims a text, which then reads as a placeholder. If drafter and
    // approver are both "Li", each element reading "Li" becomes "《拟稿人》".
    for (const auto& [value, placeholder] : order) {
        for (Node* n : texts) {
            if (n->text == value) {
                html::setText(*n, placeholder);
                changed = true;
            }
        }
    }
    return changed ? html::serialize(*root) : body;
}

namespace {

// Check boxes and radio buttons keep their element, and with it the choice
// the filled form holds: frozen into text, a radio group would show every
// option and lose which one was chosen.
bool staysLive(const Node& input)
{
    // The type is compared without regard to case or surrounding blanks; an INPUT with no type is
    // frozen like a text field.
    const QString type = html::attributeValue(input, u"type").trimmed();
    return type.compare(u"checkbox", Qt::CaseInsensitive) == 0 || type.compare(u"radio", Qt::CaseInsensitive) == 0;
}

} // namespace

QString freezeFields(const QString& body)
{
    const auto root = html::parse(body);
    // Fields are gathered before any is replaced, so the tree does not change while it is being
    // walked.
    std::vector<Node*> fields;
    html::forEachNode(*root, [&](Node& n) {
        if (n.kind != NodeKind::Element || n.foreign)
            return;
        if ((n.name == u"input" && !staysLive(n)) || n.name == u"textarea" || n.name == u"select")
            fields.push_back(&n);
    });
    // The last first: a field inside another (a list holding a template) goes
    // before the one that holds it.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        // Going forwards, replacing an outer field would take the inner one out of the tree while
        // its pointer still waits in the list.
        Node& field = **it;
        replaceElement(field, field.name == u"input"      ? frozenInput(field)
                              : field.name == u"textarea" ? frozenTextarea(field)
                                                          : frozenSelect(field));
    }
    return fields.empty() ? body : html::serialize(*root);
}

QList<RowTemplate> insertableRows(const QString& body)
{
    QList<RowTemplate> rows;
    const auto root = html::parse(body);
    for (Node* tr : html::elementsNamed(*root, u"tr")) {
        const html::Attribute* name = html::attribute(*tr, u"name");
        if (!name)
            continue;
        const auto copy = html::clone(*tr);
        // Without the name, inserted copies are not found by insertRow, which keeps aiming at the
        // original named row. The name is removed from a clone, before the markup is taken.
        html::removeAttribute(*copy, u"name");
        rows.append({name->value, html::serialize(*copy)});
    }
    return rows;
}

std::optional<QString> insertRow(const QString& body, const RowTemplate& row)
{
    const auto root = html::parse(body);
    Node* target = nullptr;
    for (Node* tr : html::elementsNamed(*root, u"tr")) {
        const html::Attribute* name = html::attribute(*tr, u"name");
        if (name && name->value == row.name) {
            target = tr;
            break;
        }
    }
    if (!target)
        return std::nullopt;
    // A TR belongs inside a table, so the stored row is wrapped in one before it is parsed.
    const auto holder = html::parse(u"<table>"_s + row.markup + u"</table>"_s);
    const std::vector<Node*> parsed = html::elementsNamed(*holder, u"tr");
    if (parsed.empty())
        return std::nullopt;
    // A clone goes in because the parsed row is still owned by holder.
    html::insert(*target->parent, html::indexInParent(*target), html::clone(*parsed.front()));
    return html::serialize(*root);
}

// An IMG without a src appears in neither list; one with an empty src is refused, as an empty name
// is not plain.
BodyPictures bodyPictures(const QString& body)
{
    BodyPictures pictures;
    const auto root = html::parse(body);
    for (const Node* img : html::elementsNamed(*root, u"img")) {
        const html::Attribute* src = html::attribute(*img, u"src");
        if (!src)
            continue;
        (isPlainPictureName(src->value) ? pictures.names : pictures.refused).append(src->value);
    }
    return pictures;
}

// Both the written and the decoded name must pass. "a%2F..%2Fb" looks like one harmless step as
// written, but decodes to "a/../b" and is refused.
bool isPlainPictureName(const QString& name)
{
    if (!isPlainPathText(name))
        return false;
    // The page's reader undoes %-escapes: the name it reads must be plain too.
    return !name.contains(u'%') || isPlainPathText(QUrl::fromPercentEncoding(name.toUtf8()));
}

std::optional<QString> picturePath(const QString& pageFolder, const QString& name)
{
    if (!isPlainPictureName(name))
        return std::nullopt;
    // Backslashes are turned into slashes so that both separators split folders on every platform.
    // The check above has to come first, as cleanPath would resolve a ".." step instead of
    // refusing it.
    return QDir::cleanPath(QDir(pageFolder).filePath(QString(name).replace(u'\\', u'/')));
}

// The number is judged only after a place for the seal has been found, so a body without one comes
// back unchanged whatever the number is. sealStampRefusal relies on this order.
SealStamp stampSeal(const QString& body, const QString& sealNumber)
{
    if (!html::mayHoldText(body, sealElementId) || !html::mayHoldText(body, sealPlaceholder))
        return {body, QString()};
    const auto root = html::parse(body);
    // The element only has to exist somewhere in the body; the placeholder may sit in another
    // element's attribute or in a style sheet.
    bool hasElement = false;
    html::forEachNode(*root, [&](Node& n) {
        hasElement = hasElement || (n.kind == NodeKind::Element && html::attributeValue(n, u"id") == sealElementId);
    });
    if (!hasElement)
        return {body, QString()};

    // The first place that names the seal picture: an attribute (the element's
    // style) or a style sheet, in page order.
    Node* holder = nullptr;
    // Stays null when the holder is a style sheet's text; the code below uses that to choose
    // between attribute and text.
    html::Attribute* attribute = nullptr;
    html::forEachNode(*root, [&](Node& n) {
        if (holder)
            return;
        if (n.kind == NodeKind::Element) {
            for (html::Attribute& a : n.attributes) {
                if (a.value.contains(sealPlaceholder)) {
                    holder = &n;
                    attribute = &a;
                    return;
                }
            }
        } else if (n.kind == NodeKind::Text && isInRawText(n) && n.parent->name == u"style"
                   && n.text.contains(sealPlaceholder)) {
            holder = &n;
        }
    });
    // Reached when the placeholder occurs only where it names no picture, for example in visible
    // text.
    if (!holder)
        return {body, QString()};
    if (!isPlainSealNumber(sealNumber))
        throw platform::RuleError(texts::sealNumberNotFileName.arg(sealNumber));

    const QString picture = u"fileimg/"_s + sealNumber + u".for"_s;
    QString text = attribute ? attribute->value : holder->text;
    // Replaces one occurrence only, the first in the holder found above.
    text.replace(text.indexOf(sealPlaceholder), sealPlaceholder.size(), picture);
    if (attribute)
        html::setAttributeValue(*holder, *attribute, text);
    else
        html::setText(*holder, text);
    // The markup gets a slash and the stored name a backslash: for number 7, "fileimg/7.for" and
    // "fileimg\7.for". picturePath maps both to the same file.
    return {html::serialize(*root), u"fileimg\\"_s + sealNumber + u".for"_s};
}

// Makes a trial stamping with "0", which passes the number check and so cannot raise the refusal
// itself, and discards the resulting body. A caller can thus ask beforehand instead of catching
// the error from stampSeal.
std::optional<QString> sealStampRefusal(const QString& body, const QString& sealNumber)
{
    // A plain stand-in number shows whether the body has a place for the seal.
    if (isPlainSealNumber(sealNumber) || stampSeal(body, u"0"_s).imageName.isEmpty())
        return std::nullopt;
    return texts::sealNumberNotFileName.arg(sealNumber);
}

} // namespace documents
