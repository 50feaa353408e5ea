#include "print/XmlPart.h"

#include <cstring>

namespace print {

namespace {

constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration
                                | pugi::parse_pi | pugi::parse_comments | pugi::parse_doctype;

// Line ends in the file reach the tree as line feeds, so a carriage return
// left in a text came from a character reference: it goes out as one again,
// where the library would write it bare and the next reader would take it
// for a line end. (Attribute values are escaped by the library itself.)
class Writer : public pugi::xml_writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}
    void write(const void* data, size_t size) override
    {
        const char* bytes = static_cast<const char*>(data);
        const char* end = bytes + size;
        while (bytes < end) {
            const char* cr = static_cast<const char*>(std::memchr(bytes, '\r', size_t(end - bytes)));
            const char* stop = cr ? cr : end;
            out_.append(bytes, stop - bytes);
            if (!cr)
                break;
            out_.append("&#13;");
            bytes = cr + 1;
        }
    }

private:
    QByteArray& out_;
};

} // namespace

XmlPart::XmlPart(const QByteArray& bytes)
{
    const pugi::xml_parse_result parsed = document_.load_buffer(bytes.constData(), size_t(bytes.size()), parseOptions);
    if (!parsed || !root())
        throw XmlError(parsed.description());
    // Written back as UTF-8 whatever it was read in.
    for (pugi::xml_node n = document_.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_declaration)
            if (pugi::xml_attribute encoding = n.attribute("encoding"))
                encoding.set_value("UTF-8");
    const char* name = root().name();
    const char* colon = std::strchr(name, ':');
    prefix_ = colon ? std::string(name, size_t(colon - name + 1)) : std::string();
}

QByteArray XmlPart::bytes() const
{
    QByteArray out;
    Writer writer(out);
    document_.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

const char* localName(const char* qualified)
{
    const char* colon = std::strchr(qualified, ':');
    return colon ? colon + 1 : qualified;
}

bool XmlPart::is(pugi::xml_node node, const char* local) const
{
    const char* n = node.name();
    return std::strncmp(n, prefix_.c_str(), prefix_.size()) == 0 && std::strcmp(n + prefix_.size(), local) == 0;
}

pugi::xml_node XmlPart::child(pugi::xml_node parent, const char* local) const
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && is(n, local))
            return n;
    return {};
}

pugi::xml_node XmlPart::ensureChild(pugi::xml_node parent, const char* local,
                                    std::initializer_list<const char*> order) const
{
    if (pugi::xml_node found = child(parent, local))
        return found;
    bool later = false;
    for (const char* o : order) {
        if (later)
            if (pugi::xml_node next = child(parent, o))
                return parent.insert_child_before(name(local).c_str(), next);
        if (std::strcmp(o, local) == 0)
            later = true;
    }
    return parent.append_child(name(local).c_str());
}

std::optional<std::string> XmlPart::prefixOf(pugi::xml_node node, const char* uri)
{
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (std::strcmp(a.value(), uri) == 0) {
                if (std::strncmp(a.name(), "xmlns:", 6) == 0)
                    return std::string(a.name() + 6);
                if (std::strcmp(a.name(), "xmlns") == 0)
                    return std::string();
            }
    return std::nullopt;
}

bool isTrue(pugi::xml_attribute a)
{
    const char* v = a.value();
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

} // namespace print
