/*
 * Reads and sets the change-tracking switch of a Word file held entirely in memory. Both package
 * operations open the bytes as a zip through WordPackageInMemory, find and parse the settings part
 * and test its trackRevisions element. withTrackedChanges goes on when the switch is off: it edits
 * the parsed settings, replaces the old part with them and reads the rewritten package back out of
 * the same memory source. Failures to open, read, parse or write the package end in the same
 * RuleError text.
 */
#include "documents/drafting/WordRevision.h"

#include "platform/core/AppError.h"
#include "print/XmlPart.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

constexpr const char* wordSettingsPart = "word/settings.xml";

// trackRevisions and the elements of the settings part that follow it, in
// the order the format gives them; the switch goes before the first of
// them that the part holds.
constexpr std::initializer_list<const char*> settingsOrder = {
    "trackRevisions", "doNotTrackMoves", "doNotTrackFormatting", "documentProtection", "autoFormatOverride",
    "styleLockTheme", "styleLockQFSet", "defaultTabStop", "autoHyphenation", "consecutiveHyphenLimit",
    "hyphenationZone", "doNotHyphenateCaps", "showEnvelope", "summaryLength", "clickAndTypeStyle",
    "defaultTableStyle", "evenAndOddHeaders", "bookFoldRevPrinting", "bookFoldPrinting", "bookFoldPrintingSheets",
    "drawingGridHorizontalSpacing", "drawingGridVerticalSpacing", "displayHorizontalDrawingGridEvery",
    "displayVerticalDrawingGridEvery", "doNotUseMarginsForDrawingGridOrigin", "drawingGridHorizontalOrigin",
    "drawingGridVerticalOrigin", "doNotShadeFormData", "noPunctuationKerning", "characterSpacingControl",
    "printTwoOnOne", "strictFirstAndLastChars", "noLineBreaksAfter", "noLineBreaksBefore", "savePreviewPicture",
    "doNotValidateAgainstSchema", "saveInvalidXml", "ignoreMixedContent", "alwaysShowPlaceholderText",
    "doNotDemarcateInvalidXml", "saveXmlDataOnly", "useXSLTWhenSaving", "saveThroughXslt", "showXMLTags",
    "alwaysMergeEmptyNamespace", "updateFields", "hdrShapeDefaults", "footnotePr", "endnotePr", "compat",
    "docVars", "rsids", "mathPr", "attachedSchema", "themeFontLang", "clrSchemeMapping",
    "doNotIncludeSubdocsInStats", "doNotAutoCompressPictures", "forceUpgrade", "captions", "readModeInkLockDown",
    "smartTagType", "schemaLibrary", "shapeDefaults", "doNotEmbedSmartTags", "decimalSymbol", "listSeparator"};

// A Word package opened in memory.
class WordPackageInMemory {
public:
    // Ends with both handles valid or throws after releasing what it took, because the destructor
    // does not run for an object whose constructor threw.
    explicit WordPackageInMemory(const QByteArray& bytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        // The source owns a copy of its own: libzip rewrites and frees its
        // buffers when the package is written back.
        void* copy = std::malloc(std::max<size_t>(size_t(bytes.size()), 1));
        // At least one byte is requested, so null here means memory ran out and not that the
        // package was empty.
        if (!copy)
            throw platform::RuleError(texts::notWordPackage);
        std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The 1 hands the copy to the source, which then frees it; if no source could be made, the
        // copy still belongs to this constructor.
        source_ = zip_source_buffer_create(copy, zip_uint64_t(bytes.size()), 1, &error);
        if (!source_)
            std::free(copy);
        if (source_)
            zip_ = zip_open_from_source(source_, ZIP_CHECKCONS, &error);
        zip_error_fini(&error);
        if (!zip_) {
            if (source_)
                zip_source_free(source_);
            throw platform::RuleError(texts::notWordPackage);
        }
        // The open package holds one reference to the source and drops it when closed or
        // discarded. This second one keeps the source readable after zip_close in replaced, and
        // the destructor gives it back.
        zip_source_keep(source_);
    }
    ~WordPackageInMemory()
    {
        // Null after a successful replaced; otherwise the package is dropped without writing
        // anything.
        if (zip_)
            zip_discard(zip_);
        zip_source_free(source_);
    }
    WordPackageInMemory(const WordPackageInMemory&) = delete;
    WordPackageInMemory& operator=(const WordPackageInMemory&) = delete;

    // Negative when the package has no such part. Case is ignored, so "Word/Settings.xml" is found
    // too.
    zip_int64_t locate(const char* part) const { return zip_name_locate(zip_, part, ZIP_FL_NOCASE); }

    QByteArray read(zip_int64_t index) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        // The unpacked size must be known and at most 64 MiB (67108864 bytes) before a buffer of
        // that size is allocated.
        if (zip_stat_index(zip_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > 64u * 1024 * 1024)
            throw platform::RuleError(texts::notWordPackage);
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* file = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        const zip_int64_t got = file ? zip_fread(file, bytes.data(), st.size) : -1;
        if (file)
            zip_fclose(file);
        // A short read would leave uninitialised bytes at the end of the result.
        if (got != zip_int64_t(st.size))
            throw platform::RuleError(texts::notWordPackage);
        return bytes;
    }

    // Replaces a part and returns the whole package as it then is.
    QByteArray replaced(zip_int64_t index, const QByteArray& content)
    {
        // The 0 leaves the content with the caller. libzip reads it during zip_close, so it must
        // stay alive and unchanged until then.
        zip_source_t* part = zip_source_buffer(zip_, content.constData(), zip_uint64_t(content.size()), 0);
        if (!part || zip_file_replace(zip_, zip_uint64_t(index), part, 0) != 0) {
            // A successful replace gives the part to the package; after a failed one it must be
            // freed here.
            if (part)
                zip_source_free(part);
            throw platform::RuleError(texts::notWordPackage);
        }
        zip_set_file_compression(zip_, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
        if (zip_close(zip_) != 0)
            throw platform::RuleError(texts::notWordPackage);
        // zip_close has freed the handle, so the destructor must not discard it. locate and read
        // need an open package and cannot be used after this.
        zip_ = nullptr;
        QByteArray out;
        if (zip_source_open(source_) != 0)
            throw platform::RuleError(texts::notWordPackage);
        char buffer[65536];
        zip_int64_t n = 0;
        while ((n = zip_source_read(source_, buffer, sizeof buffer)) > 0)
            out.append(buffer, qsizetype(n));
        zip_source_close(source_);
        // The loop ends with 0 at the end of the data and a negative count on an error, where the
        // bytes gathered so far are incomplete.
        if (n < 0)
            throw platform::RuleError(texts::notWordPackage);
        return out;
    }

private:
    zip_source_t* source_ = nullptr;
    zip_t* zip_ = nullptr;
};

bool trackingSwitchedOn(const print::XmlPart& settings)
{
    const pugi::xml_node node = settings.child(settings.root(), "trackRevisions");
    if (!node)
        return false;
    // A missing val counts as on, so the bare element is enough; an absent element counts as off.
    const pugi::xml_attribute val = node.attribute(settings.name("val").c_str());
    return !val || print::isTrue(val) || std::strcmp(val.value(), "on") == 0;
}

// The package's settings part and its place; none when it has none.
std::optional<print::XmlPart> settingsOf(const WordPackageInMemory& word, zip_int64_t& index)
{
    // Handed back to the caller because withTrackedChanges replaces the part at this same index.
    index = word.locate(wordSettingsPart);
    if (index < 0)
        return std::nullopt;
    try {
        return print::XmlPart(word.read(index));
    } catch (const print::XmlError&) {
        throw platform::RuleError(texts::notWordPackage);
    }
}

} // namespace

bool isWordPackage(const QString& extension)
{
    // Compared without a dot and in any case: "DOCX" matches, ".docx" does not.
    const QString e = extension.toLower();
    return e == u"docx"_s || e == u"docm"_s;
}

QByteArray withTrackedChanges(const QByteArray& package)
{
    WordPackageInMemory word(package);
    zip_int64_t index = -1;
    std::optional<print::XmlPart> settings = settingsOf(word, index);
    // The given bytes are returned as they are, so a package that already tracks changes is not
    // rewritten or recompressed.
    if (!settings || trackingSwitchedOn(*settings))
        return package;
    pugi::xml_node node = settings->ensureChild(settings->root(), "trackRevisions", settingsOrder);
    // The element may have been there with a val that switched it off; without val it reads as on,
    // by the rule in trackingSwitchedOn.
    node.remove_attribute(settings->name("val").c_str());
    return word.replaced(index, settings->bytes());
}

bool tracksChanges(const QByteArray& package)
{
    WordPackageInMemory word(package);
    zip_int64_t index = -1;
    const std::optional<print::XmlPart> settings = settingsOf(word, index);
    return settings && trackingSwitchedOn(*settings);
}

} // namespace documents
