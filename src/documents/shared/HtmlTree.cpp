/*
 * Turns markup into an editable node tree by way of Gumbo and back into markup, and offers the
 * helpers that search, copy and change the tree. Parsing first estimates the nesting depth, then
 * copies Gumbo's tree into nodes that own their strings, so nothing of Gumbo's output outlives the
 * call. Each node keeps its decoded content beside the source it was read from; the writer prefers
 * the source and falls back on the decoded content. Every change to content must therefore clear
 * the matching source, or the old markup would be written again, and the setters do this. Walks
 * over the tree use an explicit stack in place of recursion, so depth costs heap and not call
 * stack.
 */
#include "documents/shared/HtmlTree.h"

#include "platform/core/AppError.h"

#include <gumbo.h>

#include <QByteArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace documents::html {

namespace {

// Used both by the depth estimate and by the serializer: a name in this list is not counted as
// open, and an HTML element of that name is written without children or end tag.
const QStringList treeVoidElements = {
    u"area"_s, u"base"_s, u"basefont"_s, u"bgsound"_s, u"br"_s, u"col"_s, u"embed"_s, u"frame"_s, u"hr"_s,
    u"img"_s, u"input"_s, u"keygen"_s, u"link"_s, u"meta"_s, u"param"_s, u"source"_s, u"track"_s, u"wbr"_s,
};
// Decides which text is written unescaped. It differs from treeOpaqueContent below: textarea and
// title hold no tags either, but character references are decoded in them, so their text must be
// escaped again when written.
const QStringList treeRawTextElements = {
    u"script"_s, u"style"_s, u"xmp"_s, u"iframe"_s, u"noembed"_s, u"noframes"_s, u"plaintext"_s,
};
// Elements the parser closes by themselves when the next one starts (or that
// cannot hold their own kind): they do not deepen the page.
const QStringList treeSelfClosingByNext = {
    u"p"_s, u"li"_s, u"dt"_s, u"dd"_s, u"option"_s, u"optgroup"_s, u"tr"_s, u"td"_s, u"th"_s, u"thead"_s,
    u"tbody"_s, u"tfoot"_s, u"rb"_s, u"rt"_s, u"rtc"_s, u"rp"_s, u"colgroup"_s, u"caption"_s,
    u"html"_s, u"head"_s, u"body"_s,
};
// Elements whose content the parser does not read as tags.
const QStringList treeOpaqueContent = {
    u"script"_s, u"style"_s, u"xmp"_s, u"iframe"_s, u"noembed"_s, u"noframes"_s, u"textarea"_s, u"title"_s,
};

// ASCII letters only, as in HTML: "<3" or "< b" starts no tag and stays text.
bool isTagNameStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool endsTagName(QChar c) { return c.isSpace() || c == u'/' || c == u'>'; }

// A cheap upper bound of how deep the parser will nest the markup's elements:
// start tags that stay open, less the end tags that close them.
bool nestsTooDeep(QStringView s)
{
    // Lower-case names of the elements still open, outermost first; its size is the current depth.
    std::vector<QString> open;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (s[i] != u'<' || i + 1 >= n) {
            ++i;
            continue;
        }
        // Tags inside a comment do not count. A comment that is never closed ends the scan.
        if (s.mid(i, 4) == u"<!--") {
            const qsizetype close = s.indexOf(u"-->", i + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        const bool endTag = s[i + 1] == u'/';
        qsizetype k = i + (endTag ? 2 : 1);
        if (k >= n || !isTagNameStart(s[k])) {
            ++i;
            continue;
        }
        const qsizetype nameStart = k;
        while (k < n && !endsTagName(s[k]))
            ++k;
        const QString name = s.mid(nameStart, k - nameStart).toString().toLower();
        // The rest of the tag, with quoted attribute values skipped whole.
        QChar last;
        // A quote opens a value only right after "=" (blanks between are allowed), so the ">" in
        // <a title="x>y"> does not end the tag, while a stray quote elsewhere hides nothing. An
        // unclosed value runs to the end of the markup.
        while (k < n && s[k] != u'>') {
            if ((s[k] == u'"' || s[k] == u'\'') && last == u'=') {
                const qsizetype close = s.indexOf(s[k], k + 1);
                k = close < 0 ? n : close + 1;
                last = u'"';
                continue;
            }
            if (!s[k].isSpace())
                last = s[k];
            ++k;
        }
        const bool selfClosing = k < n && s[k - 1] == u'/';
        i = k + 1;
        if (endTag) {
            // An end tag closes the nearest open element of its name and everything opened inside
            // it: with div, b, i open, </b> leaves only div. One that matches nothing changes
            // nothing. std::next(it).base() is the forward iterator to the very element that `it`
            // names.
            const auto it = std::find(open.rbegin(), open.rend(), name);
            if (it != open.rend())
                open.erase(std::next(it).base(), open.end());
            continue;
        }
        if (treeOpaqueContent.contains(name)) {
            // The scan resumes at the "</" and not behind it, so the end tag goes through the
            // normal path; it finds no match there, because these elements are never pushed.
            const qsizetype close = s.indexOf(QString(u"</"_s + name), i, Qt::CaseInsensitive);
            i = close < 0 ? n : close;
            continue;
        }
        if (selfClosing || treeVoidElements.contains(name) || treeSelfClosingByNext.contains(name))
            continue;
        open.push_back(name);
        // Exactly maxNesting open elements still pass; the next one is refused, and the scan stops
        // at once.
        if (open.size() > std::size_t(maxNesting))
            return true;
    }
    return false;
}

// A piece is a pointer and a length into the UTF-8 buffer with no terminating zero, so the length
// must be passed along.
QString fromPiece(const GumboStringPiece& piece) { return QString::fromUtf8(piece.data, qsizetype(piece.length)); }

// The name in a tag as written ("<INPUT ..." gives "INPUT", "</TD>" gives "TD").
QString tagNameOf(const QString& tag)
{
    qsizetype k = tag.startsWith(u"</") ? 2 : 1;
    const qsizetype start = k;
    while (k < tag.size() && !endsTagName(tag[k]))
        ++k;
    return tag.mid(start, k - start);
}

// The length is tested before the bytes are read: an element the parser supplied itself has no tag
// text to look at.
bool isStartTagText(const GumboStringPiece& piece)
{
    return piece.length >= 2 && piece.data[0] == '<' && isTagNameStart(QChar::fromLatin1(piece.data[1]));
}

// The doctype is rebuilt from its parsed parts, so its keyword and quoting come out in one form
// whatever the source had. A system identifier without a public one needs the SYSTEM keyword;
// after a public one it simply follows in quotes.
QString doctypeText(const GumboDocument& d)
{
    QString text = u"<!DOCTYPE "_s + QString::fromUtf8(d.name);
    const QString publicId = QString::fromUtf8(d.public_identifier);
    const QString systemId = QString::fromUtf8(d.system_identifier);
    if (!publicId.isEmpty()) {
        text += u" PUBLIC \""_s + publicId + u'"';
        if (!systemId.isEmpty())
            text += u" \""_s + systemId + u'"';
    } else if (!systemId.isEmpty()) {
        text += u" SYSTEM \""_s + systemId + u'"';
    }
    return text + u'>';
}

Attribute convertAttribute(const GumboAttribute& a)
{
    Attribute out;
    out.name = QString::fromUtf8(a.name);
    out.spelling = a.original_name.length > 0 ? fromPiece(a.original_name) : out.name;
    out.value = QString::fromUtf8(a.value);
    if (a.original_name.length > 0) {
        // For an attribute without a value Gumbo gives the name's own position as the value's, so
        // the source is the name alone, as in CHECKED.
        if (a.original_value.data == a.original_name.data || a.original_value.length == 0) {
            out.source = out.spelling;
        } else if (a.original_value.data > a.original_name.data) {
            // The source runs from the start of the name to the end of the value, with the "=" and
            // any quotes between. For type=checkbox the value starts 5 bytes after the name and is
            // 8 long, which gives 13 bytes.
            out.source = QString::fromUtf8(a.original_name.data,
                                           qsizetype(a.original_value.data + a.original_value.length - a.original_name.data));
        }
    }
    return out;
}

// Converts the element alone; convertDocument attaches the children. Template nodes come through
// here too, since Gumbo stores them in the same element member.
std::unique_ptr<Node> convertElement(const GumboNode& g)
{
    const GumboElement& e = g.v.element;
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Element;
    node->foreign = e.tag_namespace != GUMBO_NAMESPACE_HTML;
    QString written;
    if (isStartTagText(e.original_tag)) {
        written = tagNameOf(fromPiece(e.original_tag));
        // The parser adds the attributes of a second <html> or <body> tag to
        // the first: those two are written from their attributes.
        if (e.tag != GUMBO_TAG_HTML && e.tag != GUMBO_TAG_BODY)
            node->source = fromPiece(e.original_tag);
    }
    // Gumbo has a normalized name only for tags it knows. For others, such as custom elements, the
    // name is taken from the tag as written.
    if (e.tag != GUMBO_TAG_UNKNOWN)
        node->name = QString::fromLatin1(gumbo_normalized_tagname(e.tag));
    else
        node->name = written.toLower();
    if (node->name.isEmpty())
        node->name = u"span"_s;   // an unknown element the parser made up; never in practice
    node->spelling = written.isEmpty() ? node->name : written;
    for (unsigned k = 0; k < e.attributes.length; ++k)
        node->attributes.append(convertAttribute(*static_cast<const GumboAttribute*>(e.attributes.data[k])));
    // The end tag is kept only if it really names this element. Otherwise endSource stays empty
    // and writeEndTag builds one from the spelling, so the element is still closed properly.
    if (!(g.parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG) && e.original_end_tag.length > 2
        && e.original_end_tag.data[0] == '<' && e.original_end_tag.data[1] == '/') {
        const QString end = fromPiece(e.original_end_tag);
        if (tagNameOf(end).compare(node->name, Qt::CaseInsensitive) == 0)
            node->endSource = end;
    }
    // Only an element without attributes may count as implied. If a later <body class="x"> gave
    // its attributes to a body the parser had supplied, leaving out the tags would lose them.
    node->implied = (g.parse_flags & GUMBO_INSERTION_IMPLIED) && node->attributes.isEmpty()
                    && (e.tag == GUMBO_TAG_HTML || e.tag == GUMBO_TAG_HEAD || e.tag == GUMBO_TAG_BODY
                        || e.tag == GUMBO_TAG_TBODY);
    return node;
}

// Comments, text, whitespace and CDATA all use Gumbo's text member; everything but a comment
// becomes a Text node.
std::unique_ptr<Node> convertLeaf(const GumboNode& g, const char* buffer)
{
    auto node = std::make_unique<Node>();
    node->kind = g.type == GUMBO_NODE_COMMENT ? NodeKind::Comment : NodeKind::Text;
    node->text = QString::fromUtf8(g.v.text.text);
    GumboStringPiece raw = g.v.text.original_text;
    // A run that starts with a CR LF is given from its LF on.
    if (raw.length > 0 && raw.data > buffer && raw.data[0] == '\n' && raw.data[-1] == '\r') {
        --raw.data;
        ++raw.length;
    }
    const QString source = fromPiece(raw);
    // A comment whose source is not a complete <...> is written from its text instead. CDATA keeps
    // no source either, so its content is written escaped, as ordinary text.
    if (g.type == GUMBO_NODE_COMMENT) {
        if (source.startsWith(u'<') && source.endsWith(u'>'))
            node->source = source;
    } else if (g.type != GUMBO_NODE_CDATA) {
        node->source = source;
    }
    return node;
}

// The parser's tree as our own, without recursion.
std::unique_ptr<Node> convertDocument(const GumboNode& document, const char* buffer)
{
    auto root = std::make_unique<Node>();
    root->kind = NodeKind::Document;
    // The doctype is not among Gumbo's child nodes but a set of fields on the document, so it is
    // added by hand, ahead of the other children.
    if (document.v.document.has_doctype) {
        auto doctype = std::make_unique<Node>();
        doctype->kind = NodeKind::Doctype;
        doctype->source = doctypeText(document.v.document);
        append(*root, std::move(doctype));
    }
    struct Pending {
        const GumboVector* children;
        Node* into;
    };
    // The order in which entries are taken does not matter for the result: each entry appends a
    // whole list of children in one go, so siblings keep their order.
    std::vector<Pending> work{{&document.v.document.children, root.get()}};
    while (!work.empty()) {
        const Pending p = work.back();
        work.pop_back();
        for (unsigned k = 0; k < p.children->length; ++k) {
            const GumboNode& child = *static_cast<const GumboNode*>(p.children->data[k]);
            if (child.type == GUMBO_NODE_ELEMENT || child.type == GUMBO_NODE_TEMPLATE) {
                Node* added = append(*p.into, convertElement(child));
                work.push_back({&child.v.element.children, added});
            } else if (child.type != GUMBO_NODE_DOCUMENT) {
                append(*p.into, convertLeaf(child, buffer));
            }
        }
    }
    return root;
}

// Writing.

void escapeInto(QString& out, QStringView text, bool inAttribute)
{
    // Reserves the least that can be needed; each escaped character makes the text longer than
    // this.
    out.reserve(out.size() + text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case 0x00A0: out += u"&nbsp;"; break;
        case u'"':
            if (inAttribute)
                out += u"&quot;";
            else
                out += c;
            break;
        default:
            // Control characters that a reader would drop or replace are
            // written as character references.
            if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f') || c.unicode() == 0x7F)
                out += u"&#x"_s + QString::number(c.unicode(), 16) + u';';
            else
                out += c;
        }
    }
}

bool isParentRawText(const Node& node)
{
    return node.parent && node.parent->kind == NodeKind::Element && isRawTextElement(node.parent->name);
}

// Text in a raw text element goes out unescaped, because a reader would not decode "&lt;" in a
// script. Elsewhere a source ending in "&" is not reused: followed by a text "lt;" it would be
// read back as "<".
void writeText(QString& out, const Node& node)
{
    if (isParentRawText(node)) {
        out += node.source.isEmpty() ? node.text : node.source;
        return;
    }
    // Text as written, when it holds no markup and cannot join what follows.
    if (!node.source.isEmpty() && !node.source.contains(u'<') && !node.source.endsWith(u'&'))
        out += node.source;
    else
        escapeInto(out, node.text, false);
}

// A non-empty node.source wins over the attribute list, so a changed attribute shows only once
// that source is cleared. The tag is then put together from the attributes, each of which may
// still have its own source.
void writeStartTag(QString& out, const Node& node)
{
    if (!node.source.isEmpty()) {
        out += node.source;
    } else {
        out += u'<';
        out += node.spelling;
        for (const Attribute& a : node.attributes) {
            out += u' ';
            if (!a.source.isEmpty()) {
                out += a.source;
            } else {
                out += a.spelling.isEmpty() ? a.name : a.spelling;
                out += u"=\"";
                escapeInto(out, a.value, true);
                out += u'"';
            }
        }
        out += node.slashedVoid ? u" />"_s : u">"_s;
    }
    // The parser drops one line break right after these start tags.
    if ((node.name == u"pre" || node.name == u"textarea" || node.name == u"listing") && !node.children.empty()) {
        // The extra break is the one the parser drops: a pre whose text is "\nx" is written with
        // two breaks, and reading it gives "\nx" again.
        const Node& first = *node.children.front();
        if (first.kind == NodeKind::Text && first.text.startsWith(u'\n'))
            out += u'\n';
    }
}

void writeEndTag(QString& out, const Node& node)
{
    if (!node.endSource.isEmpty()) {
        out += node.endSource;
        return;
    }
    // A self-closed SVG or MathML element (<path ... />) has no end tag.
    if (node.foreign && node.children.empty() && node.source.endsWith(u"/>"))
        return;
    out += u"</";
    out += node.spelling;
    out += u'>';
}

} // namespace

// The default destructor would call itself once per level and could exhaust the stack on a deep
// tree. Here each node's children are moved to a flat list before the node dies, so every nested
// destructor call finds no children left.
Node::~Node()
{
    std::vector<std::unique_ptr<Node>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<Node> n = std::move(pending.back());
        pending.pop_back();
        for (auto& c : n->children)
            pending.push_back(std::move(c));
        n->children.clear();
    }
}

// True means only "perhaps": the text "A" gives true for any markup with "&#" in it, be it "&#65;"
// or another reference. An empty text gives false.
bool mayHoldText(const QString& markup, const QString& text)
{
    return !text.isEmpty() && (markup.contains(text) || markup.contains(u"&#"));
}

// The pieces are views into `text`, which must outlive them unchanged. When several patterns match
// at the same place the lowest index wins, whatever the length: "abcab" cut by "b" and "bc" gives
// "a", "b", "ca", "b". List the longer pattern first if it should be found.
QList<TextPiece> splitAtAny(QStringView text, const QStringList& patterns)
{
    QList<TextPiece> pieces;
    // For each pattern, the position of its next match, or -1 when there is none ahead. A pattern
    // is searched again only when its match lies before `pos`, that is, when it was used or
    // covered by another match.
    std::vector<qsizetype> next(std::size_t(patterns.size()), -1);
    for (qsizetype k = 0; k < patterns.size(); ++k) {
        if (!patterns[k].isEmpty())
            next[std::size_t(k)] = text.indexOf(patterns[k]);
    }
    qsizetype pos = 0;
    for (;;) {
        qsizetype best = -1;
        qsizetype which = -1;
        for (qsizetype k = 0; k < patterns.size(); ++k) {
            qsizetype& at = next[std::size_t(k)];
            if (at >= 0 && at < pos)
                at = text.indexOf(patterns[k], pos);
            if (at >= 0 && (best < 0 || at < best)) {
                best = at;
                which = k;
            }
        }
        if (best < 0)
            break;
        if (best > pos)
            pieces.append({-1, text.mid(pos, best - pos)});
        pieces.append({which, text.mid(best, patterns[which].size())});
        pos = best + patterns[which].size();
    }
    if (pos < text.size())
        pieces.append({-1, text.mid(pos)});
    return pieces;
}

// Inserted text is not searched again, so replacing "a" by "b" and "b" by "a" swaps the two. A
// pattern without a replacement at its index is deleted from the text.
bool replaceEach(QString& text, const QStringList& patterns, const QStringList& replacements)
{
    const QList<TextPiece> pieces = splitAtAny(text, patterns);
    if (std::none_of(pieces.begin(), pieces.end(), [](const TextPiece& p) { return p.pattern >= 0; }))
        return false;
    // The result is built apart because the pieces still point into `text`; it may be assigned
    // only after the last piece is used.
    QString out;
    for (const TextPiece& p : pieces)
        out += p.pattern < 0 ? p.text.toString() : replacements.value(p.pattern);
    text = out;
    return true;
}

// This and isRawTextElement compare case-sensitively, so pass Node::name and not the spelling.
bool isVoidElement(QStringView name) { return treeVoidElements.contains(name); }

bool isRawTextElement(QStringView name) { return treeRawTextElements.contains(name); }

std::unique_ptr<Node> parse(const QString& markup)
{
    // Must come before the parser runs, since the check exists to spare the parser the deep
    // markup.
    if (nestsTooDeep(markup))
        throw platform::RuleError(texts::markupTooDeep);
    // Gumbo's pieces point into this array, so it must live until the conversion is done.
    const QByteArray utf8 = markup.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, utf8.constData(), utf8.size());
    std::unique_ptr<Node> root;
    // Gumbo's output is plain C memory that no destructor frees, so it must be released on the
    // failing path too, for instance when an allocation throws.
    try {
        root = convertDocument(*output->document, utf8.constData());
    } catch (...) {
        gumbo_destroy_output(&options, output);
        throw;
    }
    gumbo_destroy_output(&options, output);
    return root;
}

// Each element is visited twice: once for its start tag and once, as a closing step, for its end
// tag. For <b>x</b> the stack holds the closing step of b under the text x, so the text is written
// first.
QString serialize(const Node& node)
{
    QString out;
    struct Step {
        const Node* node;
        bool closing;
    };
    std::vector<Step> steps{{&node, false}};
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        const Node& n = *step.node;
        if (step.closing) {
            writeEndTag(out, n);
            continue;
        }
        switch (n.kind) {
        case NodeKind::Text:
            writeText(out, n);
            continue;
        case NodeKind::Comment:
            out += n.source.isEmpty() ? u"<!--"_s + n.text + u"-->"_s : n.source;
            continue;
        case NodeKind::Doctype:
            out += n.source;
            continue;
        case NodeKind::Element:
            // An implied element loses its tags but not its content: the switch is left and its
            // children are still pushed.
            if (!n.implied) {
                writeStartTag(out, n);
                // Only HTML elements end here; a foreign element gets its closing step whatever
                // its name, and writeEndTag decides whether a tag is needed.
                if (!n.foreign && isVoidElement(n.name))
                    continue;
                steps.push_back({&n, true});
            }
            break;
        case NodeKind::Document:
            break;
        }
        // Pushed in reverse so that the first child is on top and is written first.
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            steps.push_back({it->get(), false});
    }
    return out;
}

// The tag is given even for an implied element. For a pre, textarea or listing whose text starts
// with a line break, the result ends with the extra break from writeStartTag.
QString startTag(const Node& element)
{
    QString out;
    writeStartTag(out, element);
    return out;
}

// Characters without case do not matter: "H1" is upper case, "Input" is not, and a spelling
// without any letter gives false.
bool isUpperCase(const Node& element)
{
    bool letter = false;
    for (const QChar c : element.spelling) {
        if (c.isLower())
            return false;
        letter = letter || c.isUpper();
    }
    return letter;
}

// The new element has no source and no parent; its tag is written from the spelling and the
// attributes set later.
std::unique_ptr<Node> makeElement(const QString& name, bool upper)
{
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Element;
    node->name = name;
    node->spelling = upper ? name.toUpper() : name;
    return node;
}

// Takes plain content, not markup: the text "a<b" is written as "a&lt;b" outside raw text
// elements.
std::unique_ptr<Node> makeText(const QString& text)
{
    auto node = std::make_unique<Node>();
    node->kind = NodeKind::Text;
    node->text = text;
    return node;
}

std::unique_ptr<Node> clone(const Node& node)
{
    // Node cannot be copied, so the fields are listed one by one; a field added to Node must be
    // added here or clones will lose it. The sources are copied too, so an unchanged clone is
    // written just like the original.
    auto copyOne = [](const Node& from) {
        auto to = std::make_unique<Node>();
        to->kind = from.kind;
        to->name = from.name;
        to->spelling = from.spelling;
        to->attributes = from.attributes;
        to->text = from.text;
        to->source = from.source;
        to->endSource = from.endSource;
        to->implied = from.implied;
        to->slashedVoid = from.slashedVoid;
        to->foreign = from.foreign;
        return to;
    };
    std::unique_ptr<Node> top = copyOne(node);
    std::vector<std::pair<const Node*, Node*>> work{{&node, top.get()}};
    while (!work.empty()) {
        const auto [from, to] = work.back();
        work.pop_back();
        for (const auto& child : from->children) {
            Node* added = append(*to, copyOne(*child));
            work.emplace_back(child.get(), added);
        }
    }
    return top;
}

Node* append(Node& parent, std::unique_ptr<Node> child)
{
    return insert(parent, parent.children.size(), std::move(child));
}

// An index past the end appends. The child must not be null. The returned pointer stays valid when
// the vector grows, as the vector moves only the owning pointers and not the nodes.
Node* insert(Node& parent, std::size_t index, std::unique_ptr<Node> child)
{
    child->parent = &parent;
    Node* raw = child.get();
    parent.children.insert(parent.children.begin() + std::ptrdiff_t(std::min(index, parent.children.size())),
                           std::move(child));
    return raw;
}

// Unlike insert, this does not clamp: at() throws for an index out of range. The node taken out
// belongs to the caller and has its parent reset, so it does not point at a tree it has left.
std::unique_ptr<Node> replace(Node& parent, std::size_t index, std::unique_ptr<Node> child)
{
    child->parent = &parent;
    std::unique_ptr<Node> old = std::move(parent.children.at(index));
    parent.children[index] = std::move(child);
    old->parent = nullptr;
    return old;
}

// The node must have a parent. It is found by address in a linear search, and the index holds only
// until the parent's children change.
std::size_t indexInParent(const Node& node)
{
    const auto& siblings = node.parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &node; });
    return std::size_t(it - siblings.begin());
}

// The pointer leads into the element's attribute list, so do not keep it across adding or removing
// attributes.
const Attribute* attribute(const Node& element, QStringView name)
{
    for (const Attribute& a : element.attributes) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

// A missing attribute and one with an empty value both come out empty; use hasAttribute to tell
// them apart.
QString attributeValue(const Node& element, QStringView name)
{
    const Attribute* a = attribute(element, name);
    return a ? a->value : QString();
}

bool hasAttribute(const Node& element, QStringView name) { return attribute(element, name) != nullptr; }

void setAttribute(Node& element, const QString& name, const QString& value)
{
    for (Attribute& a : element.attributes) {
        if (a.name == name) {
            setAttributeValue(element, a, value);
            return;
        }
    }
    // The start tag's source must go, or the writer would repeat it without the new attribute.
    element.attributes.append({name, name, value, QString()});
    element.source.clear();
}

// Removes all attributes of the name, not just the first. If there was none, the source stays and
// the tag is still written as it stood.
void removeAttribute(Node& element, QStringView name)
{
    const auto removed = element.attributes.removeIf([&](const Attribute& a) { return a.name == name; });
    if (removed > 0)
        element.source.clear();
}

// The attribute must belong to this element. Only its own source and that of the tag are cleared:
// setting NAME to r2 in <INPUT type=checkbox NAME=r1> gives <INPUT type=checkbox NAME="r2">.
void setAttributeValue(Node& element, Attribute& attribute, const QString& value)
{
    attribute.value = value;
    attribute.source.clear();
    element.source.clear();
}

void setText(Node& textNode, const QString& text)
{
    textNode.text = text;
    textNode.source.clear();
}

// Comments add nothing, but the text inside script and style elements is included.
QString textContent(const Node& node)
{
    if (node.kind == NodeKind::Text)
        return node.text;
    QString out;
    std::vector<const Node*> work{&node};
    while (!work.empty()) {
        const Node* n = work.back();
        work.pop_back();
        if (n->kind == NodeKind::Text)
            out += n->text;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            work.push_back(it->get());
    }
    return out;
}

void forEachNode(Node& node, const std::function<void(Node&)>& visit)
{
    std::vector<Node*> work{&node};
    while (!work.empty()) {
        Node* n = work.back();
        work.pop_back();
        // The children are read after the visit, so those the visitor adds to this node are
        // visited too. Its siblings are already on the stack as bare pointers, which is why they
        // must not be removed meanwhile.
        visit(*n);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            work.push_back(it->get());
    }
}

// Matches are collected before the caller acts, so the tree may be changed while going through the
// list; pointers to nodes destroyed on the way become invalid. The root itself is included if it
// matches.
std::vector<Node*> elementsNamed(Node& root, QStringView name)
{
    std::vector<Node*> found;
    forEachNode(root, [&](Node& n) {
        if (n.kind == NodeKind::Element && !n.foreign && n.name == name)
            found.push_back(&n);
    });
    return found;
}

QList<StyleDeclaration> styleDeclarations(QStringView style)
{
    QList<StyleDeclaration> out;
    // Splits at the first colon only, so "background:url(a:b)" keeps its value whole. A part
    // without a colon or without a property name is dropped.
    auto take = [&](QStringView declaration) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            return;
        const QString property = declaration.left(colon).trimmed().toString().toLower();
        QStringView value = declaration.mid(colon + 1);
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
        if (!property.isEmpty())
            out.append({property, value.toString()});
    };
    QChar quote;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype k = 0; k < style.size(); ++k) {
        const QChar c = style[k];
        if (!quote.isNull()) {
            // Inside quotes a backslash hides the next character, so an escaped quote does not end
            // the string.
            if (c == u'\\')
                ++k;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // Stops at zero: a stray ")" would otherwise make the depth negative, and no later
            // semicolon would split.
            depth = std::max(0, depth - 1);
        } else if (c == u';' && depth == 0) {
            take(style.mid(start, k - start));
            start = k + 1;
        }
    }
    // The last declaration needs no semicolon. After a trailing one the rest holds no colon, and
    // `take` drops it.
    take(style.mid(start));
    return out;
}

} // namespace documents::html
