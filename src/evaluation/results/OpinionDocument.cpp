/*
 * Lays out assessment opinions as paragraphs and writes such paragraphs as a minimal .docx file.
 * opinionParagraphs makes the list; writeWordDocument renders it to XML, packs that part with
 * three constant parts into a zip archive in memory, and saves the bytes. The target path is not
 * touched until the whole package exists. Packing and saving failures end in cannotWrite, which
 * throws and does not return.
 */
#include "evaluation/results/OpinionDocument.h"

#include "platform/core/AppError.h"

#include <QSaveFile>
#include <QXmlStreamWriter>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace evaluation::results {

namespace {

// Names the type of each part. The Override is needed because the xml default alone would not mark
// the document part as a word-processing document, and its path must match the entry name in
// writeWordDocument.
const char* contentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(</Types>)";

// A reader finds the main document through this relationship; the target is relative to the
// package root.
const char* packageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

const char* documentRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"></Relationships>)";

// Child elements follow the order the format's schema prescribes: alignment before run properties,
// and font, bold, then sizes inside them. Keep that order when adding properties.
QByteArray documentXml(const QList<DocParagraph>& paragraphs)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.writeStartDocument(u"1.0"_s, true);
    x.writeStartElement(u"w:document"_s);
    // The element names carry the "w:" prefix literally, so the root must declare it or none of
    // them would resolve.
    x.writeNamespace(u"http://schemas.openxmlformats.org/wordprocessingml/2006/main"_s, u"w"_s);
    x.writeStartElement(u"w:body"_s);
    for (const DocParagraph& p : paragraphs) {
        x.writeStartElement(u"w:p"_s);
        x.writeStartElement(u"w:pPr"_s);
        if (p.centred) {
            x.writeEmptyElement(u"w:jc"_s);
            x.writeAttribute(u"w:val"_s, u"center"_s);
        }
        // These properties format the paragraph mark. They give an empty paragraph its height,
        // since no run is written for it.
        x.writeStartElement(u"w:rPr"_s);
        if (p.bold)
            x.writeEmptyElement(u"w:b"_s);
        x.writeEmptyElement(u"w:sz"_s);
        // Sizes are in half-points: a 10-point paragraph is written as 20, the 16-point heading as
        // 32.
        x.writeAttribute(u"w:val"_s, QString::number(p.points * 2));
        x.writeEndElement();   // rPr
        x.writeEndElement();   // pPr
        if (!p.text.isEmpty()) {
            x.writeStartElement(u"w:r"_s);
            x.writeStartElement(u"w:rPr"_s);
            x.writeEmptyElement(u"w:rFonts"_s);
            x.writeAttribute(u"w:eastAsia"_s, u"宋体"_s);
            if (p.bold)
                x.writeEmptyElement(u"w:b"_s);
            x.writeEmptyElement(u"w:sz"_s);
            x.writeAttribute(u"w:val"_s, QString::number(p.points * 2));
            x.writeEmptyElement(u"w:szCs"_s);
            x.writeAttribute(u"w:val"_s, QString::number(p.points * 2));
            x.writeEndElement();   // rPr
            // Line breaks inside an opinion stay inside its paragraph.
            const QStringList lines = QString(p.text).replace(u"\r\n"_s, u"\n"_s).split(u'\n');
            // A text of two lines gives two text elements with one break between them, inside the
            // same run.
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    x.writeEmptyElement(u"w:br"_s);
                x.writeStartElement(u"w:t"_s);
                // Without this attribute a reader may drop spaces at the ends of the line.
                x.writeAttribute(u"xml:space"_s, u"preserve"_s);
                x.writeCharacters(lines[i]);
                x.writeEndElement();
            }
            x.writeEndElement();   // r
        }
        x.writeEndElement();   // p
    }
    // Section properties must be the last child of the body. Page sizes are in twentieths of a
    // point, so 11906 is 595.3 points.
    x.writeStartElement(u"w:sectPr"_s);
    x.writeEmptyElement(u"w:pgSz"_s);
    x.writeAttribute(u"w:w"_s, u"11906"_s);
    x.writeAttribute(u"w:h"_s, u"16838"_s);
    x.writeEndElement();
    x.writeEndElement();   // body
    x.writeEndElement();   // document
    x.writeEndDocument();
    return out;
}

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw platform::AppError(platform::errnum::pathFileAccess, u"无法写入文件 %1：%2"_s.arg(path, why));
}

// The package built in memory.
QByteArray package(const QList<QPair<QByteArray, QByteArray>>& parts, const QString& path)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        cannotWrite(path, QString::fromUtf8(zip_error_strerror(&error)));
    // Closing the archive releases its hold on the source. The extra reference keeps the buffer
    // alive so the finished bytes can be read back afterwards.
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(buffer);
        cannotWrite(path, QString::fromUtf8(zip_error_strerror(&error)));
    }
    for (const auto& [name, bytes] : parts) {
        // The final 0 tells libzip not to free the data. It reads the bytes when the archive is
        // closed, so parts must outlive zip_close.
        zip_source_t* s = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!s || zip_file_add(zip, name.constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            // A source belongs to the archive once it has been added; after a failed add it is
            // still the caller's to free.
            if (s)
                zip_source_free(s);
            // The message is copied first, because discarding the archive frees it.
            const QString why = QString::fromUtf8(zip_strerror(zip));
            zip_discard(zip);
            zip_source_free(buffer);
            cannotWrite(path, why);
        }
    }
    if (zip_close(zip) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        zip_source_free(buffer);
        cannotWrite(path, why);
    }
    QByteArray bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(buffer) == 0) {
        if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
            bytes.resize(qsizetype(st.size));
            if (zip_source_read(buffer, bytes.data(), st.size) != zip_int64_t(st.size))
                bytes.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    // A packed archive has bytes, so an empty array means that opening, sizing or reading the
    // buffer failed.
    if (bytes.isEmpty())
        cannotWrite(path, u"文档打包失败"_s);
    return bytes;
}

} // namespace

QList<DocParagraph> opinionParagraphs(const QString& periodLine, const QList<OpinionBlock>& blocks)
{
    QList<DocParagraph> list{{u"考评意见"_s, 16, true, true}, {periodLine, 12, false, true}};
    // Each opinion adds four paragraphs to the two at the top, so three opinions give 14.
    for (const OpinionBlock& b : blocks) {
        list << DocParagraph{QString(), 10} << DocParagraph{b.system, 10} << DocParagraph{b.department, 10}
             << DocParagraph{u"意见："_s + b.opinion, 10};
    }
    return list;
}

void writeWordDocument(const QString& path, const QList<DocParagraph>& paragraphs)
{
    const QByteArray bytes = package({{"[Content_Types].xml", contentTypes},
                                      {"_rels/.rels", packageRels},
                                      {"word/_rels/document.xml.rels", documentRels},
                                      {"word/document.xml", documentXml(paragraphs)}},
                                     path);
    QSaveFile file(path);
    // The commit comes last in the chain, so a failed open or a short write skips it and the
    // temporary file does not replace the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        cannotWrite(path, file.errorString());
}

} // namespace evaluation::results
