#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

// One XML part of a workbook package, parsed to a tree and written back.
// Everything the part holds survives the trip: declarations, comments,
// processing instructions, namespace declarations in place, whitespace-only
// texts (a cell holding a blank) and characters given by reference.
namespace print {

struct XmlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class XmlPart {
public:
    // Throws XmlError when the bytes are no well-formed XML.
    explicit XmlPart(const QByteArray& bytes);

    QByteArray bytes() const;

    pugi::xml_node root() const { return document_.document_element(); }

    // The name of an element of the root's namespace, with the root's prefix
    // ("row", or "x:row" under a root named "x:worksheet").
    std::string name(const char* local) const { return prefix_ + local; }
    // The first child of `parent` of that local name in the root's namespace.
    pugi::xml_node child(pugi::xml_node parent, const char* local) const;
    bool is(pugi::xml_node node, const char* local) const;
    // The child, added when missing at its place in `order`: before the
    // first present child whose name comes later in that list.
    pugi::xml_node ensureChild(pugi::xml_node parent, const char* local,
                               std::initializer_list<const char*> order) const;

    // The prefix bound to `uri` where `node` stands ("" for the default
    // namespace); nullopt when none is.
    static std::optional<std::string> prefixOf(pugi::xml_node node, const char* uri);

private:
    pugi::xml_document document_;
    std::string prefix_;
};

// An attribute's value read as the file format's boolean ("1", "true").
bool isTrue(pugi::xml_attribute a);
// The local part of a qualified name.
const char* localName(const char* qualified);

inline QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace print
