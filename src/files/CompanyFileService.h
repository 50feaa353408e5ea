#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Db;
}

namespace shell {
class Session;
}

namespace files {

namespace texts {
inline const QString title = QStringLiteral("物业管理Olvex2008版");
inline const QString nothingToShow = QStringLiteral("没有可以显示的信息,请重新选择或新增项目!");
inline const QString nothingToEdit = QStringLiteral("没有可以编辑的信息,请重新选择或新增项目!");
inline const QString numberRequired = QStringLiteral("文件编号不能为空!");
inline const QString nameRequired = QStringLiteral("文件名称不能为空!");
inline const QString levelRequired = QStringLiteral("文件级别不能为空!");
inline const QString levelNotWhole = QStringLiteral("文件级别只能是整数!");
inline const QString levelNegative = QStringLiteral("文件级别不能小于0!");
inline const QString categoryRequired = QStringLiteral("文件类别不能为空!");
inline const QString pathRequired = QStringLiteral("无文件加载,文件路径不能为空!");
inline const QString numberTakenOnAdd = QStringLiteral("文件编号已经存在,不能新增!");
inline const QString numberTakenOnEdit = QStringLiteral("文件编号已经存在,不能修改!");
inline const QString added = QStringLiteral("新增成功!");
inline const QString edited = QStringLiteral("修改成功!");
inline const QString deleted = QStringLiteral("删除成功!");
inline const QString allCategories = QStringLiteral("全部");
inline const QString fileGone = QStringLiteral("该文件已不存在,请重新查询!");
inline const QString notDownloadable = QStringLiteral("该文件不允许下载!");
inline const QString notPdf = QStringLiteral("不允许下载的文件只能是PDF文件!");
inline const QString emptyFile = QStringLiteral("该文件没有内容,无法打开!");
inline const QString overwriteExisting = QStringLiteral("该文件已存在，要覆盖吗？");
inline const QString warningTitle = QStringLiteral("警告");
inline const QString downloaded = QStringLiteral("文件下载成功!");
inline const QString noServerTime = QStringLiteral("无法取得服务器时间,未保存!");
// "您的权限不能查看级别为 " + the level as typed + " 的文件!"
QString levelRefused(const QString& levelText);
}

// One row of a file list.
struct FileEntry {
    qint64 id = 0;
    QString number;      // 编号
    QString category;    // 文件类别
    QString name;        // 文件名称
    QString summary;     // 摘要
    QString keywords;    // 关键字
    int level = 0;       // 文件级别
    QString uploaderName;
    QDateTime uploaded;  // 上传日期
    bool downloadable = false;

    bool operator==(const FileEntry&) const = default;
};

// The search fields of a list window; an empty field (or "全部") adds nothing.
struct FileSearch {
    QString number;
    QString category;
    QString name;
    QString summary;
    QString level;       // as typed
    QString keywords;
};

// A stored file read for viewing or download.
struct StoredCompanyFile {
    qint64 id = 0;
    QString number;      // 编号
    QString category;    // 文件类别
    QString name;
    QString suffix;      // 附件后缀
    bool downloadable = false;
    qint64 size = 0;     // the stored file's length in bytes
    QByteArray bytes;    // empty when read only for its checks
    bool isPdf() const { return suffix == QStringLiteral("pdf"); }
};

// What the upload window saves.
struct FileInput {
    QString number;
    QString category;
    QString name;
    QString summary;
    QString level;       // as typed
    QString keywords;
    bool downloadable = false;
    QString path;        // a file to load; empty on an edit that keeps the stored file
};

// The company file library: listing up to the user's file level, the search,
// reading a file for the viewer or a download, and the upload window's writes.
// Every read of a file and every write checks the user's level again.
class CompanyFileService {
public:
    explicit CompanyFileService(shell::Session& session);

    // The highest FileLevel among the groups granted to the user's post; 1
    // without a post, a granted group or a level.
    int fileLevel();

    // Every file up to the user's level, newest first (stored bytes or not).
    QList<FileEntry> listAll();
    // The files matching the search fields; throws RuleError when the typed
    // level is above the user's.
    QList<FileEntry> search(const FileSearch& search);
    QStringList categories();

    // The file for the viewer: refused above the user's level.
    StoredCompanyFile readForViewing(qint64 id);
    // The file for a download: refused above the user's level or when it may
    // not be downloaded.
    StoredCompanyFile readForDownload(qint64 id);
    // The checks of readForDownload, made before the download window asks
    // where to save or a list opens the file; the bytes are left unread.
    StoredCompanyFile checkDownload(qint64 id);
    // The checks of readForViewing, the bytes left unread.
    StoredCompanyFile checkViewing(qint64 id);
    // The file checkDownload answered written to path, checked again: on the
    // embedded database read in pieces straight into the file, never whole
    // in memory.
    void download(const StoredCompanyFile& file, const QString& path);
    // Where a download goes: the path the user chose, with the stored kind
    // appended when it has no "." at all (and a kind is stored). The file's name is then made safe
    // as an attachment's is (platform::safeFileName): a kind stored with a
    // path in it, a device's name or an overlong name never leads the file
    // out of the chosen folder or away from a file.
    static QString downloadPath(const QString& chosen, const QString& suffix);

    // The upload window's checks, in their order (the first failing one throws).
    static void checkInput(const FileInput& input, bool adding);
    // Adding and editing store any level of 0 or more, the user's own or
    // above it (a file so filed is then not listed for him); an edit acts
    // only on a file of the user's level or below.
    qint64 add(const FileInput& input);
    // Edits or deletes the file as the list showed it (`listed`): one another
    // station changed since refuses (platform::changedByAnotherStation()), and
    // nothing is written.
    void update(const FileEntry& listed, const FileInput& input);
    void remove(const FileEntry& listed);

    // The kind of a file loaded from path: the text after its last ".", the
    // whole path when it has none.
    static QString suffixOf(const QString& path);
    // The numeric value of a level typed as a search condition: its leading
    // number, 0 when it has none; full-width digits read as digits.
    static int levelOf(const QString& text);
    // The level typed for a file to store: a whole number of 0 or more
    // written in digits (full-width ones, as a Chinese input method gives
    // them, read as digits), blanks around it left out; none for any other
    // text.
    static std::optional<int> typedLevel(const QString& text);

private:
    QList<FileEntry> entries(const QString& sql, const QVariantList& values);
    // The file's row under the update lock, still as the list showed it:
    // gone refuses with texts::fileGone, changed with
    // platform::changedByAnotherStation().
    void requireAsListed(const FileEntry& listed);
    StoredCompanyFile read(qint64 id, bool forDownload, bool withBytes);
    // Whether the file's bytes go in and out in pieces (the embedded database)
    // rather than as one bound value.
    bool piecewise() const;
    void openSource(QFile& file, const FileInput& input);
    QByteArray load(QFile& file);
    void fill(qint64 id, QFile& file, const FileInput& input);
    QDateTime serverNow();

    shell::Session& session_;
    platform::Db& db_;
};

} // namespace files
