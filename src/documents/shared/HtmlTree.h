#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// A small editable tree of an HTML page or of a document body's markup, read
// by an HTML5 parser, and the writer that turns it back into markup.
//
// Bodies come in two spellings: the old upper-case markup stored in the
// database (<INPUT type=checkbox CHECKED>, unquoted attribute values) and the
// lower-case markup of the new body view. The tree reads both alike: element
// and attribute names are compared in lower case, attribute values and text
// are decoded. Writing keeps what was not changed as it was written: a start
// tag, end tag, attribute, text run or comment that the transforms left alone
// is written out as it stood in the source, so a body passes through with
// its spelling, quoting and entities intact. What is changed or made anew is
// written in the standard form: attribute values in double quotes, and
// &, <, > (and " in attributes) and the non-breaking space escaped.
namespace documents::html {

enum class NodeKind { Document, Doctype, Element, Text, Comment };

struct Attribute {
    QString name;       // lower case
    QString spelling;   // the name as written
    QString value;      // decoded
    QString source;     // as written ("NAME=\"r1\"", "type=checkbox", "CHECKED"); empty once changed
};

struct Node {
    NodeKind kind = NodeKind::Element;
    QString name;           // element: lower-case name
    QString spelling;       // element: the name as written, or as chosen for a new element
    QList<Attribute> attributes;
    QString text;           // text and comment: the content, decoded
    QString source;         // start tag, text run, comment or doctype as written; empty once changed
    QString endSource;      // end tag as written
    bool implied = false;   // html, head, body or tbody supplied by the parser: written without tags
    bool slashedVoid = false;   // a void element written "<br />"
    bool foreign = false;       // an SVG or MathML element
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();   // takes deep trees apart without recursion
};

// Parses a page or a body's markup (a body has no html, head or body tags of
// its own; the parser supplies them and the writer leaves them out again).
// Any text gives a tree, but markup whose elements nest deeper than
// maxNesting is refused with a RuleError (texts::markupTooDeep): the parser's
// time grows with the square of the depth, and no page the body view shows
// nests that deep.
std::unique_ptr<Node> parse(const QString& markup);
inline constexpr int maxNesting = 2000;

// The markup of a node: a document's whole text, or one element with its
// content.
QString serialize(const Node& node);
// An element's start tag alone.
QString startTag(const Node& element);

// Whether markup may hold the text once it is read: it holds it as written,
// or it holds character references (&#...;) that may spell it. A cheap test
// before parsing.
bool mayHoldText(const QString& markup, const QString& text);

// A text cut at every occurrence of any of the patterns, left to right (the
// earliest first; what a piece covers is not searched again): runs of plain
// text (pattern -1) and the patterns found (their index). Empty patterns are
// never found; a text without any gives one plain piece, or none when empty.
struct TextPiece {
    qsizetype pattern;
    QStringView text;
};
QList<TextPiece> splitAtAny(QStringView text, const QStringList& patterns);

// Replaces every occurrence of the patterns by the replacement of the same
// index, in one pass as splitAtAny cuts the text. False, and the text left
// alone, when none was found.
bool replaceEach(QString& text, const QStringList& patterns, const QStringList& replacements);

// Elements that have no content and no end tag (br, img, input, ...).
bool isVoidElement(QStringView name);
// Elements whose text is not markup (script, style, ...).
bool isRawTextElement(QStringView name);

// Whether an element was written in capitals (<INPUT>): new elements made in
// its place are spelled the same way.
bool isUpperCase(const Node& element);

// New nodes. An element's name is given in lower case; `upper` spells it in
// capitals.
std::unique_ptr<Node> makeElement(const QString& name, bool upper = false);
std::unique_ptr<Node> makeText(const QString& text);
// A deep copy, detached from any parent.
std::unique_ptr<Node> clone(const Node& node);

// Children. `append` and `insert` return the node now in the tree; `replace`
// returns the node taken out.
Node* append(Node& parent, std::unique_ptr<Node> child);
Node* insert(Node& parent, std::size_t index, std::unique_ptr<Node> child);
std::unique_ptr<Node> replace(Node& parent, std::size_t index, std::unique_ptr<Node> child);
std::size_t indexInParent(const Node& node);

// Attributes by lower-case name; the first of the name counts.
const Attribute* attribute(const Node& element, QStringView name);
QString attributeValue(const Node& element, QStringView name);
bool hasAttribute(const Node& element, QStringView name);
void setAttribute(Node& element, const QString& name, const QString& value);
void removeAttribute(Node& element, QStringView name);
// Marks an attribute (and its element's start tag) as changed.
void setAttributeValue(Node& element, Attribute& attribute, const QString& value);

// Replaces a text node's content.
void setText(Node& textNode, const QString& text);

// The text of a node and everything in it, as the reader sees it.
QString textContent(const Node& node);

// Calls `visit` for the node and every node in it, in document order. The
// visitor may change the node it is given but not its parent's children.
void forEachNode(Node& node, const std::function<void(Node&)>& visit);
// Every HTML element of the name (lower case), in document order; SVG and
// MathML elements of the same name are not among them.
std::vector<Node*> elementsNamed(Node& root, QStringView name);

// The declarations of a style attribute: property (lower case) and value as
// written (blanks after the colon kept, trailing blanks dropped). Semicolons
// inside quotes or parentheses do not split.
struct StyleDeclaration {
    QString property;
    QString value;
};
QList<StyleDeclaration> styleDeclarations(QStringView style);

namespace texts {
inline const QString markupTooDeep = QStringLiteral("正文的网页标记嵌套过深，无法处理。");
}

} // namespace documents::html
