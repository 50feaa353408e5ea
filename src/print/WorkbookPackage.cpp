#include "print/WorkbookPackage.h"

#include "platform/core/AppError.h"
#include "print/SheetXml.h"
#include "print/XmlPart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <xlsxwriter.h>
#include <zip.h>

#include <cstring>
#include <list>
#include <optional>

using namespace Qt::StringLiterals;

namespace print {

namespace {

constexpr const char* mainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* relationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const QString relationshipType = u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"_s;
const QString worksheetContentType = u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"_s;
const QString stylesContentType = u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"_s;

// --- texts --------------------------------------------------------------

QString fileLabel(const QString& path)
{
    return QFileInfo(path).fileName();
}

[[noreturn]] void refuse(const QString& why)
{
    throw platform::RuleError(why + u"文件未作任何改动。"_s);
}

[[noreturn]] void unreadable(const QString& path)
{
    refuse(u"“%1”不是本程序能读取的Excel工作簿（.xlsx），"_s.arg(fileLabel(path)));
}

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw platform::RuleError(u"不能写入“%1”：%2"_s.arg(QDir::toNativeSeparators(path), why));
}

// --- the zip package ----------------------------------------------------

// The package opened from its bytes for editing, in a scratch copy. Entries
// left alone keep their stored bytes; replaced and added ones are
// compressed anew.
class Package {
public:
    Package(const QByteArray& bytes, const QString& path) : path_(path)
    {
        if (!scratch_.isValid())
            cannotWrite(path_, u"不能创建临时文件夹"_s);
        copy_ = scratch_.filePath(u"book.xlsx"_s);
        QFile f(copy_);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
            cannotWrite(path_, f.errorString());
        f.close();
        int error = 0;
        zip_ = zip_open(QFile::encodeName(copy_).constData(), 0, &error);
        if (!zip_)
            unreadable(path_);
    }
    ~Package()
    {
        if (zip_)
            zip_discard(zip_);
    }
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // A part's name as stored, found whatever its letter case; empty when
    // there is none.
    QString find(const QString& part) const
    {
        const zip_int64_t index = zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        return index < 0 ? QString() : QString::fromUtf8(zip_get_name(zip_, zip_uint64_t(index), ZIP_FL_ENC_GUESS));
    }
    bool has(const QString& part) const { return !find(part).isEmpty(); }

    QByteArray read(const QString& part) const
    {
        const zip_int64_t index = zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        zip_stat_t st;
        zip_stat_init(&st);
        if (index < 0 || zip_stat_index(zip_, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > zip_uint64_t(std::numeric_limits<int>::max()))
            unreadable(path_);
        zip_file_t* file = zip_fopen_index(zip_, zip_uint64_t(index), 0);
        if (!file)
            unreadable(path_);
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        if (got != zip_int64_t(st.size))
            unreadable(path_);
        return bytes;
    }

    // Replaces the part of that name, or adds it. A replaced part goes in
    // anew, after the others: only a part new to the library takes zlib's
    // usual compression level, where its own default, the strongest, is
    // several times slower on a large sheet for a few per cent.
    void write(const QString& part, const QByteArray& bytes)
    {
        const QString stored = find(part);
        remove(part);
        const QByteArray& kept = written_.emplace_back(bytes);   // read when the package is closed
        zip_source_t* s = zip_source_buffer(zip_, kept.constData(), zip_uint64_t(kept.size()), 0);
        const QByteArray name = (stored.isEmpty() ? part : stored).toUtf8();
        const zip_int64_t index = s ? zip_file_add(zip_, name.constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(s);
            cannotWrite(path_, QString::fromUtf8(zip_strerror(zip_)));
        }
        if (zip_set_file_compression(zip_, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0)
            cannotWrite(path_, QString::fromUtf8(zip_strerror(zip_)));
    }

    void remove(const QString& part)
    {
        const zip_int64_t index = zip_name_locate(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
        if (index >= 0 && zip_delete(zip_, zip_uint64_t(index)) != 0)
            cannotWrite(path_, QString::fromUtf8(zip_strerror(zip_)));
    }

    // The edited package's bytes.
    QByteArray close()
    {
        if (zip_close(zip_) != 0)
            cannotWrite(path_, QString::fromUtf8(zip_strerror(zip_)));
        zip_ = nullptr;
        QFile f(copy_);
        if (!f.open(QIODevice::ReadOnly))
            cannotWrite(path_, f.errorString());
        return f.readAll();
    }

private:
    QString path_;
    QTemporaryDir scratch_;
    QString copy_;
    zip_t* zip_ = nullptr;
    std::list<QByteArray> written_;
};

// --- part names -----------------------------------------------------------

QString relationshipsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
}

// The part a relationship of `source` points to, as a name in the package.
QString resolvedTarget(const QString& source, const QString& target)
{
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    if (decoded.startsWith(u'/'))
        return QDir::cleanPath(decoded.mid(1));
    const qsizetype slash = source.lastIndexOf(u'/');
    return QDir::cleanPath(source.left(slash + 1) + decoded);
}

// The workbook's relationships part, or a package-level one.
class Relationships {
public:
    Relationships(const Package& package, const QString& source, const QString& path)
        : source_(source), name_(relationshipsPartOf(source))
    {
        if (!package.has(name_))
            return;
        try {
            xml_.emplace(package.read(name_));
        } catch (const XmlError&) {
            unreadable(path);
        }
    }

    // The first relationship of that type ("worksheet", "styles"...).
    pugi::xml_node ofType(const QString& type) const
    {
        if (xml_)
            for (pugi::xml_node r = xml_->root().first_child(); r; r = r.next_sibling())
                if (isType(r, type))
                    return r;
        return {};
    }
    pugi::xml_node withId(const QString& id) const
    {
        if (xml_)
            for (pugi::xml_node r = xml_->root().first_child(); r; r = r.next_sibling())
                if (xml_->is(r, "Relationship") && text(r.attribute("Id").value()) == id)
                    return r;
        return {};
    }
    bool isType(pugi::xml_node r, const QString& type) const
    {
        const QString t = text(r.attribute("Type").value());
        return xml_->is(r, "Relationship") && t.endsWith(u'/' + type);
    }
    QString target(pugi::xml_node r) const
    {
        return text(r.attribute("TargetMode").value()) == u"External"
                 ? QString()
                 : resolvedTarget(source_, text(r.attribute("Target").value()));
    }

    // Adds a relationship to a part in the source's folder or below it; answers its id.
    QString add(const QString& type, const QString& part)
    {
        if (!xml_)
            xml_.emplace(QByteArrayLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>"));
        int n = 1;
        while (withId(u"rId%1"_s.arg(n)))
            ++n;
        const QString id = u"rId%1"_s.arg(n);
        const qsizetype slash = source_.lastIndexOf(u'/');
        pugi::xml_node r = xml_->root().append_child(xml_->name("Relationship").c_str());
        r.append_attribute("Id").set_value(utf8(id).c_str());
        r.append_attribute("Type").set_value(utf8(relationshipType + type).c_str());
        r.append_attribute("Target").set_value(utf8(part.mid(slash + 1)).c_str());
        changed_ = true;
        return id;
    }
    void remove(pugi::xml_node r)
    {
        xml_->root().remove_child(r);
        changed_ = true;
    }

    void save(Package& package) const
    {
        if (changed_)
            package.write(name_, xml_->bytes());
    }

private:
    QString source_;
    QString name_;
    std::optional<XmlPart> xml_;
    bool changed_ = false;
};

// --- one export -----------------------------------------------------------

const QByteArray newSheetPart = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<dimension ref=\"A1\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
    "<sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "</worksheet>");

class Editor {
public:
    Editor(const QByteArray& bytes, const QString& path)
        : path_(path),
          package_(bytes, path),
          workbookName_(workbookPart()),
          types_(part(u"[Content_Types].xml"_s)),
          rels_(package_, workbookName_, path),
          workbook_(part(workbookName_))
    {
    }

    QByteArray write(const SheetContent& sheet);

private:
    XmlPart part(const QString& name) const
    {
        if (!package_.has(name))
            unreadable(path_);
        try {
            return XmlPart(package_.read(name));
        } catch (const XmlError&) {
            unreadable(path_);
        }
    }
    QString workbookPart() const;
    QString folder() const { return workbookName_.left(workbookName_.lastIndexOf(u'/') + 1); }
    void checkWorkbook();
    pugi::xml_node sheetEntry(const QString& name) const;
    QString existingSheet(pugi::xml_node entry, const QString& name);
    QString addSheet(const QString& name);
    QString styleSheet();
    pugi::xml_node override(const QString& part) const;
    void addOverride(const QString& part, const QString& type);

    QString path_;
    Package package_;
    QString workbookName_;
    XmlPart types_;
    Relationships rels_;
    XmlPart workbook_;
    bool typesChanged_ = false;
    bool workbookChanged_ = false;
};

QString Editor::workbookPart() const
{
    const Relationships package(package_, QString(), path_);
    const pugi::xml_node r = package.ofType(u"officeDocument"_s);
    const QString part = r ? package.target(r) : QString();
    if (part.isEmpty() || !package_.has(part))
        unreadable(path_);
    return package_.find(part);
}

pugi::xml_node Editor::override(const QString& part) const
{
    for (pugi::xml_node o = types_.root().first_child(); o; o = o.next_sibling())
        if (types_.is(o, "Override")
            && text(o.attribute("PartName").value()).compare(u'/' + part, Qt::CaseInsensitive) == 0)
            return o;
    return {};
}

void Editor::addOverride(const QString& part, const QString& type)
{
    pugi::xml_node o = types_.root().append_child(types_.name("Override").c_str());
    o.append_attribute("PartName").set_value(utf8(u'/' + part).c_str());
    o.append_attribute("ContentType").set_value(utf8(type).c_str());
    typesChanged_ = true;
}

void Editor::checkWorkbook()
{
    // Another format under the same name, or strict Office Open XML, is no
    // workbook this export can write into.
    const std::optional<std::string> main = XmlPart::prefixOf(workbook_.root(), mainNamespace);
    if (!main || std::strcmp(workbook_.root().name(), (main->empty() ? "workbook" : *main + ":workbook").c_str()) != 0)
        unreadable(path_);
    if (text(override(workbookName_).attribute("ContentType").value()).contains(u"macroEnabled"_s, Qt::CaseInsensitive)
        || rels_.ofType(u"vbaProject"_s))
        refuse(u"“%1”是含有宏的工作簿，本程序不能写入，"_s.arg(fileLabel(path_)));
    if (isTrue(workbook_.child(workbook_.root(), "workbookPr").attribute("date1904")))
        refuse(u"“%1”使用1904日期系统，本程序不能写入这种工作簿，"_s.arg(fileLabel(path_)));
    if (!workbook_.child(workbook_.root(), "sheets"))
        unreadable(path_);
}

pugi::xml_node Editor::sheetEntry(const QString& name) const
{
    pugi::xml_node found;
    const pugi::xml_node sheets = workbook_.child(workbook_.root(), "sheets");
    for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling()) {
        if (!workbook_.is(s, "sheet"))
            continue;
        const QString existing = text(s.attribute("name").value());
        if (existing == name)
            found = s;
        else if (existing.compare(name, Qt::CaseInsensitive) == 0)
            refuse(u"工作簿“%1”中已有工作表“%2”，与“%3”只差字母大小写，Excel不能同时容纳这两个名称；请改用“%2”或换一个名称，"_s
                       .arg(fileLabel(path_), existing, name));
    }
    return found;
}

QString Editor::existingSheet(pugi::xml_node entry, const QString& name)
{
    QString id;
    for (pugi::xml_attribute a = entry.first_attribute(); a; a = a.next_attribute())
        if (std::strchr(a.name(), ':') && std::strcmp(localName(a.name()), "id") == 0)
            id = text(a.value());
    const pugi::xml_node r = rels_.withId(id);
    const QString target = r ? rels_.target(r) : QString();
    if (target.isEmpty() || !package_.has(target))
        unreadable(path_);
    if (!rels_.isType(r, u"worksheet"_s))
        refuse(u"“%1”中的“%2”是图表或宏表，不是普通工作表，不能写入表格，"_s.arg(fileLabel(path_), name));
    const QString sheetName = package_.find(target);
    const Relationships own(package_, sheetName, path_);
    if (own.ofType(u"table"_s) || own.ofType(u"pivotTable"_s))
        refuse(u"工作表“%1”中有表格或数据透视表，写入会破坏它们，"_s.arg(name));
    // The export shows the sheet.
    if (entry.attribute("state") && std::strcmp(entry.attribute("state").value(), "visible") != 0) {
        entry.remove_attribute("state");
        workbookChanged_ = true;
    }
    return sheetName;
}

QString Editor::addSheet(const QString& name)
{
    if (isTrue(workbook_.child(workbook_.root(), "workbookProtection").attribute("lockStructure")))
        refuse(u"工作簿“%1”的结构受保护，不能添加工作表“%2”，"_s.arg(fileLabel(path_), name));
    QString sheetName;
    for (int n = 1; sheetName.isEmpty() || package_.has(sheetName); ++n)
        sheetName = folder() + u"worksheets/sheet%1.xml"_s.arg(n);
    const QString id = rels_.add(u"worksheet"_s, sheetName);
    addOverride(sheetName, worksheetContentType);

    pugi::xml_node sheets = workbook_.child(workbook_.root(), "sheets");
    int sheetId = 0;
    for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling())
        if (workbook_.is(s, "sheet"))
            sheetId = std::max(sheetId, s.attribute("sheetId").as_int());
    pugi::xml_node entry = sheets.append_child(workbook_.name("sheet").c_str());
    entry.append_attribute("name").set_value(utf8(name).c_str());
    entry.append_attribute("sheetId").set_value(sheetId + 1);
    const std::optional<std::string> bound = XmlPart::prefixOf(sheets, relationshipNamespace);
    const bool declared = bound && !bound->empty();
    if (!declared)
        entry.append_attribute("xmlns:r").set_value(relationshipNamespace);
    entry.append_attribute(declared ? (*bound + ":id").c_str() : "r:id").set_value(utf8(id).c_str());
    workbookChanged_ = true;
    return sheetName;
}

QString Editor::styleSheet()
{
    if (const pugi::xml_node r = rels_.ofType(u"styles"_s); r && package_.has(rels_.target(r)))
        return package_.find(rels_.target(r));
    const QString name = folder() + u"styles.xml"_s;
    if (package_.has(name))
        unreadable(path_);
    rels_.add(u"styles"_s, name);
    addOverride(name, stylesContentType);
    return name;
}

QByteArray Editor::write(const SheetContent& sheet)
{
    checkWorkbook();
    pugi::xml_node entry = sheetEntry(sheet.name);
    const QString sheetName = entry ? existingSheet(entry, sheet.name) : addSheet(sheet.name);
    XmlPart sheetPart = entry ? part(sheetName) : XmlPart(newSheetPart);
    if (isProtected(sheetPart))
        refuse(u"工作表“%1”受保护，请先在Excel中撤销工作表保护，"_s.arg(sheet.name));

    // The export shows the workbook's window.
    pugi::xml_node view = workbook_.child(workbook_.child(workbook_.root(), "bookViews"), "workbookView");
    if (std::strcmp(view.attribute("visibility").value(), "hidden") == 0) {
        view.remove_attribute("visibility");
        workbookChanged_ = true;
    }

    const QString stylesName = styleSheet();
    XmlPart styles = package_.has(stylesName) ? part(stylesName) : XmlPart(emptyStyleSheet());
    replaceCells(sheetPart, sheet, appendStyles(styles, sheet.styles));

    // The calculation chain may name formula cells that are gone.
    if (const pugi::xml_node r = rels_.ofType(u"calcChain"_s)) {
        const QString chain = rels_.target(r);
        package_.remove(chain);
        if (const pugi::xml_node o = override(chain)) {
            types_.root().remove_child(o);
            typesChanged_ = true;
        }
        rels_.remove(r);
    }

    package_.write(sheetName, sheetPart.bytes());
    package_.write(stylesName, styles.bytes());
    if (workbookChanged_)
        package_.write(workbookName_, workbook_.bytes());
    rels_.save(package_);
    if (typesChanged_)
        package_.write(u"[Content_Types].xml"_s, types_.bytes());
    return package_.close();
}

// A new workbook of one empty sheet of that name.
QByteArray newWorkbook(const QString& path, const QString& sheetName)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        cannotWrite(path, u"不能创建临时文件夹"_s);
    const QByteArray file = QFile::encodeName(scratch.filePath(u"new.xlsx"_s));
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        cannotWrite(path, u"不能创建临时文件"_s);
    const bool added = workbook_add_worksheet(wb, sheetName.toUtf8().constData()) != nullptr;
    const lxw_error closed = workbook_close(wb);
    if (!added || closed != LXW_NO_ERROR)
        cannotWrite(path, added ? QString::fromUtf8(lxw_strerror(closed)) : u"工作表名称“%1”无效"_s.arg(sheetName));
    QFile in(QString::fromLocal8Bit(file));
    if (!in.open(QIODevice::ReadOnly))
        cannotWrite(path, in.errorString());
    return in.readAll();
}

} // namespace

void writeSheet(const QString& path, const SheetContent& sheet)
{
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            refuse(u"不能读取“%1”：%2，"_s.arg(fileLabel(path), f.errorString()));
        bytes = f.readAll();
    } else {
        bytes = newWorkbook(path, sheet.name);
    }
    const QByteArray written = Editor(bytes, path).write(sheet);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        cannotWrite(path, out.errorString());
    if (out.write(written) != written.size() || !out.commit())
        cannotWrite(path, out.errorString());
}

} // namespace print
