#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamReader>

#include <algorithm>

#include <zip.h>

// What the tests read of a written .xlsx file, with libzip and Qt's XML
// reader alone, so that nothing the client writes is checked only by the
// client's own code.
namespace testing {

using namespace Qt::StringLiterals;

// The parts of a package by name, in stored order.
struct ZipParts {
    QStringList names;
    QHash<QString, QByteArray> bytes;
    bool ok = false;
};

inline ZipParts readZip(const QString& path)
{
    ZipParts parts;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return parts;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(z, zip_uint64_t(i), 0) : nullptr;
        if (!f) {
            zip_discard(z);
            return parts;
        }
        QByteArray b(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, b.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) {
            zip_discard(z);
            return parts;
        }
        const QString name = QString::fromUtf8(st.name);
        parts.names.append(name);
        parts.bytes.insert(name, b);
    }
    zip_discard(z);
    parts.ok = true;
    return parts;
}

// An XML part as a list of entries, one for each element ("path"), each of
// its attributes ("path@{ns}name=value") and its text ("path#text"); the
// path names every element by namespace, local name and place among the
// siblings of that name, so entries compare however the file was written.
inline QStringList flattenXml(const QByteArray& xml)
{
    QStringList entries;
    QXmlStreamReader r(xml);
    QStringList path;
    QList<QHash<QString, int>> seen{{}};
    QList<QString> texts;
    QList<bool> hasChildren;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (!hasChildren.isEmpty())
                hasChildren.last() = true;
            const QString name = u'{' + r.namespaceUri().toString() + u'}' + r.name().toString();
            const int index = seen.last()[name]++;
            path.append(name + u'[' + QString::number(index) + u']');
            seen.append(QHash<QString, int>());
            texts.append(QString());
            hasChildren.append(false);
            const QString here = path.join(u'/');
            entries.append(here);
            for (const QXmlStreamAttribute& a : r.attributes())
                entries.append(here + u"@{"_s + a.namespaceUri().toString() + u'}' + a.name().toString() + u'='
                               + a.value().toString());
        } else if (r.isCharacters() && !texts.isEmpty()) {
            texts.last() += r.text();
        } else if (r.isEndElement()) {
            const QString text = texts.takeLast();
            if (!hasChildren.takeLast() || !text.trimmed().isEmpty())
                if (!text.isEmpty())
                    entries.append(path.join(u'/') + u"#"_s + text);
            path.removeLast();
            seen.removeLast();
        }
    }
    if (r.hasError())
        entries.append(u"!error "_s + r.errorString());
    return entries;
}

// The root's children as texts, each its name and sorted attributes: for
// parts whose children are a set (relationships, content types).
inline QStringList childrenOf(const QByteArray& xml)
{
    QStringList children;
    QXmlStreamReader r(xml);
    int depth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && ++depth == 2) {
            QStringList attributes;
            for (const QXmlStreamAttribute& a : r.attributes())
                attributes.append(a.name().toString() + u'=' + a.value().toString());
            attributes.sort();
            children.append(r.name().toString() + u' ' + attributes.join(u' '));
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return children;
}

// The entries of `a` that `b` lacks, counting repeats.
inline QStringList lacking(const QStringList& a, const QStringList& b)
{
    QHash<QString, int> have;
    for (const QString& e : b)
        ++have[e];
    QStringList out;
    for (const QString& e : a)
        if (have[e]-- <= 0)
            out.append(e);
    return out;
}

inline QString attribute(const QXmlStreamReader& r, QStringView name)
{
    for (const QXmlStreamAttribute& a : r.attributes())
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// "_xHHHH_" escapes of the file format decoded.
inline QString unescaped(const QString& t)
{
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'_' && i + 6 < t.size() && t[i + 1] == u'x' && t[i + 6] == u'_') {
            bool ok = false;
            const uint code = t.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += t[i];
    }
    return out;
}

struct ProbedCell {
    QVariant value;   // a double, a QString, or invalid
    QString formula;
    int style = 0;
};

struct ProbedStyle {
    QString numberFormat;   // the format text; "@" and "General" for the built-in 49 and 0
    double fontSize = 0;
    QString fontName;
    QString horizontal;
    QString vertical;
    QString leftBorder;
    QString bottomBorder;
};

struct ProbedColumn {
    double width = 0;
    bool hidden = false;
    int style = -1;
};

struct ProbedRow {
    double height = 0;
    bool customHeight = false;
    bool hidden = false;
    int style = -1;
};

struct ProbedSheet {
    bool found = false;
    QString state;
    QString part;
    QMap<QString, ProbedCell> cells;   // by address
    QStringList merges;
    QMap<int, ProbedColumn> columns;   // by column number from 1
    QMap<int, ProbedRow> rows;         // by row number from 1
    QString dimension;

    QVariant value(const QString& address) const { return cells.value(address).value; }
    bool has(const QString& address) const { return cells.contains(address); }
};

class XlsxProbe {
public:
    explicit XlsxProbe(const QString& path) : parts_(readZip(path)) { readWorkbook(); }

    bool ok() const { return parts_.ok && !sheets_.isEmpty(); }
    const ZipParts& parts() const { return parts_; }
    QStringList sheetNames() const
    {
        QStringList names;
        for (const auto& s : sheets_)
            names.append(s.first);
        return names;
    }

    ProbedSheet sheet(const QString& name) const
    {
        ProbedSheet s;
        for (const auto& [n, entry] : sheets_)
            if (n == name) {
                s.found = true;
                s.state = entry.first;
                s.part = entry.second;
            }
        if (!s.found)
            return s;
        QXmlStreamReader r(parts_.bytes.value(s.part));
        QString address;
        ProbedCell cell;
        QString type;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == u"c") {
                if (type == u"s")
                    cell.value = strings_.value(cell.value.toInt());
                else if (type != u"inlineStr" && type != u"str" && cell.value.isValid())
                    cell.value = cell.value.toString().toDouble();
                s.cells.insert(address, cell);
                continue;
            }
            if (!r.isStartElement())
                continue;
            const QStringView n = r.name();
            if (n == u"c") {
                address = attribute(r, u"r");
                type = attribute(r, u"t");
                cell = ProbedCell{};
                cell.style = attribute(r, u"s").toInt();
            } else if (n == u"v") {
                cell.value = r.readElementText();
            } else if (n == u"f") {
                cell.formula = r.readElementText();
            } else if (n == u"is") {
                cell.value = unescaped(inlineText(r));
            } else if (n == u"mergeCell") {
                s.merges.append(attribute(r, u"ref"));
            } else if (n == u"dimension") {
                s.dimension = attribute(r, u"ref");
            } else if (n == u"col") {
                ProbedColumn c;
                c.width = attribute(r, u"width").toDouble();
                c.hidden = isTrue(attribute(r, u"hidden"));
                c.style = attribute(r, u"style").isEmpty() ? -1 : attribute(r, u"style").toInt();
                for (int i = attribute(r, u"min").toInt(); i <= attribute(r, u"max").toInt(); ++i)
                    s.columns.insert(i, c);
            } else if (n == u"row") {
                ProbedRow row;
                row.height = attribute(r, u"ht").toDouble();
                row.customHeight = isTrue(attribute(r, u"customHeight"));
                row.hidden = isTrue(attribute(r, u"hidden"));
                row.style = isTrue(attribute(r, u"customFormat")) ? attribute(r, u"s").toInt() : -1;
                s.rows.insert(attribute(r, u"r").toInt(), row);
            }
        }
        return s;
    }

    const QString& workbookPart() const { return workbook_; }
    const QString& stylesPart() const { return styleSheet_; }

    ProbedStyle style(int xf) const { return xf >= 0 && xf < styles_.size() ? styles_[xf] : ProbedStyle{}; }
    qsizetype styleCount() const { return styles_.size(); }

private:
    static bool isTrue(const QString& v) { return v == u"1" || v == u"true"; }

    static QString inlineText(QXmlStreamReader& r)
    {
        QString text;
        int depth = 1;
        bool phonetic = false;
        while (depth > 0 && !r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                ++depth;
                if (r.name() == u"rPh")
                    phonetic = true;
                else if (r.name() == u"t" && !phonetic)
                    text += r.readElementText(), --depth;
            } else if (r.isEndElement()) {
                --depth;
                if (r.name() == u"rPh")
                    phonetic = false;
            }
        }
        return text;
    }

    static QString target(const QString& source, const QString& t)
    {
        if (t.startsWith(u'/'))
            return QDir::cleanPath(t.mid(1));
        return QDir::cleanPath(source.left(source.lastIndexOf(u'/') + 1) + t);
    }

    QHash<QString, QString> relationships(const QString& source) const
    {
        const qsizetype slash = source.lastIndexOf(u'/');
        const QString name = source.left(slash + 1) + u"_rels/"_s + source.mid(slash + 1) + u".rels"_s;
        QHash<QString, QString> byId;
        QXmlStreamReader r(parts_.bytes.value(name));
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship") {
                byId.insert(attribute(r, u"Id"), target(source, attribute(r, u"Target")));
                if (attribute(r, u"Type").endsWith(u"/officeDocument"))
                    byId.insert(u"officeDocument"_s, target(source, attribute(r, u"Target")));
                if (attribute(r, u"Type").endsWith(u"/styles"))
                    byId.insert(u"styles"_s, target(source, attribute(r, u"Target")));
                if (attribute(r, u"Type").endsWith(u"/sharedStrings"))
                    byId.insert(u"sharedStrings"_s, target(source, attribute(r, u"Target")));
            }
        return byId;
    }

    void readWorkbook()
    {
        if (!parts_.ok)
            return;
        workbook_ = relationships(QString()).value(u"officeDocument"_s);
        const QHash<QString, QString> rels = relationships(workbook_);
        styleSheet_ = rels.value(u"styles"_s);
        QXmlStreamReader r(parts_.bytes.value(workbook_));
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"sheet")
                sheets_.append({attribute(r, u"name"), {attribute(r, u"state"), rels.value(attribute(r, u"id"))}});
        readStrings(rels.value(u"sharedStrings"_s));
        readStyles(styleSheet_);
    }

    void readStrings(const QString& part)
    {
        QXmlStreamReader r(parts_.bytes.value(part));
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si")
                strings_.append(unescaped(inlineText(r)));
    }

    void readStyles(const QString& part)
    {
        QHash<int, QString> formats{{0, u"General"_s}, {49, u"@"_s}};
        QList<QPair<double, QString>> fonts;
        QList<QPair<QString, QString>> borders;   // left and bottom styles
        QXmlStreamReader r(parts_.bytes.value(part));
        QString in;
        QString side;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && (r.name() == u"fonts" || r.name() == u"borders" || r.name() == u"cellXfs"))
                in.clear();
            if (!r.isStartElement())
                continue;
            const QStringView n = r.name();
            if (n == u"numFmt")
                formats.insert(attribute(r, u"numFmtId").toInt(), attribute(r, u"formatCode"));
            else if (n == u"fonts" || n == u"borders" || n == u"cellXfs")
                in = n.toString();
            else if (in == u"fonts" && n == u"font")
                fonts.append({0, QString()});
            else if (in == u"fonts" && n == u"sz")
                fonts.last().first = attribute(r, u"val").toDouble();
            else if (in == u"fonts" && n == u"name")
                fonts.last().second = attribute(r, u"val");
            else if (in == u"borders" && n == u"border")
                borders.append({QString(), QString()});
            else if (in == u"borders" && n == u"left")
                borders.last().first = attribute(r, u"style");
            else if (in == u"borders" && n == u"bottom")
                borders.last().second = attribute(r, u"style");
            else if (in == u"cellXfs" && n == u"xf") {
                ProbedStyle s;
                s.numberFormat = formats.value(attribute(r, u"numFmtId").toInt(), attribute(r, u"numFmtId"));
                const auto font = fonts.value(attribute(r, u"fontId").toInt());
                s.fontSize = font.first;
                s.fontName = font.second;
                const auto border = borders.value(attribute(r, u"borderId").toInt());
                s.leftBorder = border.first;
                s.bottomBorder = border.second;
                styles_.append(s);
            } else if (in == u"cellXfs" && n == u"alignment" && !styles_.isEmpty()) {
                styles_.last().horizontal = attribute(r, u"horizontal");
                styles_.last().vertical = attribute(r, u"vertical");
            }
        }
    }

    ZipParts parts_;
    QString workbook_;
    QString styleSheet_;
    QList<QPair<QString, QPair<QString, QString>>> sheets_;   // name, (state, part)
    QStringList strings_;
    QList<ProbedStyle> styles_;
};

} // namespace testing
