/*
 * Exercises the company file service against a test database that is put back to its starting rows
 * before each test and each data row. A test usually picks the current user by employee and post
 * code, builds a service on the fixture's session, calls it, and compares either the returned
 * values or the table itself. Refusals are compared as message texts, with an empty text standing
 * for success. Stored rows are often read back by plain SQL past the service, so a fault in its
 * writing cannot be hidden by the same fault in its reading. The user has to be set before the
 * service is built and used, since the level that decides what may be listed, read or changed
 * follows from the post.
 */
#include "files/CompanyFileService.h"
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "support/TestDb.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace files;

// The company file library: the user's file level, the search, the checks
// made where a file is read and where the upload window writes.
class TestCompanyFileService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // Shared by the whole run and not emptied by init(), so files of earlier tests and data rows
    // stay in it. A test that cares about the folder's contents has to compare with a listing
    // taken beforehand.
    QTemporaryDir dir_;
    platform::Db& db() { return fixture_.db(); }

    // Switches the session to another user in place. The level tested later follows from the post;
    // the employee code is what ends up as the uploader of an added file.
    void at(const QString& code, const QString& post)
    {
        auto& u = fixture_.session().user;
        // Clears the whole user first, so nothing set for a previous user survives into this one.
        u = {};
        u.CurrentUserCode = code;
        u.CurrentPostCode = post;
    }
    // Looks the key up by file number, so tests need not rely on fixed IDs. It is only meaningful
    // for a number that is in the table.
    qint64 idOf(const QString& number)
    {
        return db().scalar(u"SELECT ID FROM 公司文件信息 WHERE 编号 = ?"_s, {number}).toLongLong();
    }
    // The file as the upload window lists it; one the user's level does not
    // list, by its key alone.
    static FileEntry listed(CompanyFileService& s, qint64 id)
    {
        for (const FileEntry& e : s.listAll())
            if (e.id == id)
                return e;
        // Only the key is filled in. A refusal that names the row's level, such as 3 for
        // WJ2026-003, therefore cannot have taken it from this entry; the service has to consult
        // the stored row.
        FileEntry unlisted;
        unlisted.id = id;
        return unlisted;
    }
    // Writes a source file and returns its full path. Opening for writing only truncates, so
    // reusing a name replaces the earlier content; the file is closed when f goes out of scope,
    // before the caller uses the path.
    QString fileAt(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray noise(qint64 size, quint32 seed)
    {
        // Bytes that do not repeat in short runs, so a piece put at the
        // wrong place shows.
        QByteArray bytes(size, Qt::Uninitialized);
        // A xorshift generator: the same seed gives the same bytes, so a failure can be repeated.
        // The seed must not be 0, because shifting and xoring zero yields zero for ever and the
        // bytes would all be equal.
        quint32 x = seed;
        for (char& c : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // Keeps only the low 8 bits of the 32-bit state.
            c = char(x);
        }
        return bytes;
    }
    // The stored file as the raw database holds it, in hex.
    QString storedHex(qint64 id)
    {
        // typeof is part of the result because hex() alone gives the same digits for text and for
        // a blob; the expected value starts with "blob|", so bytes stored as text would fail.
        const QStringList rows = fixture_.directly(u"SELECT typeof(文件) || '|' || hex(文件) FROM 公司文件信息 WHERE ID = "_s
                                                   + QString::number(id));
        // An empty result means the key matched no row, which cannot be mistaken for an empty
        // blob, since that gives "blob|".
        return rows.size() == 1 ? rows.first() : QString();
    }
    // Runs the action and turns an AppError into its description. An empty string means that
    // nothing was thrown; exceptions of other types pass through and fail the test.
    static QString refusal(const std::function<void()>& act)
    {
        try {
            act();
        } catch (const platform::AppError& e) {
            return e.description();
        }
        return QString();
    }
    // A complete input of level 1 that passes the required-field checks, so a test changes just
    // the field it is about. The summary stays unset, and an empty path is meaningful: an edit
    // then keeps the stored file.
    FileInput input(const QString& number, const QString& path, bool downloadable = true)
    {
        FileInput in;
        in.number = number;
        in.category = u"通知"_s;
        in.name = u"停水通知"_s;
        in.level = u"1"_s;
        in.downloadable = downloadable;
        in.path = path;
        return in;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so the three
    // starting files are there whatever an earlier test added, changed or removed.
    void init() { fixture_.reset(); }

    void fileLevel_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("level");
        QTest::newRow("leader") << u"GW001"_s << 3;
        QTest::newRow("head") << u"GW002"_s << 2;
        // A post may be granted several groups; the highest level among them is the one expected,
        // not the first or the last found.
        QTest::newRow("highest granted group counts") << u"GW008"_s << 2;
        // The row for this post is inserted by the test with 授权 0, so the mere presence of a grant
        // row must not count.
        QTest::newRow("no grant") << u"GW011"_s << 1;
        QTest::newRow("no post") << QString() << 1;
        QTest::newRow("group without a level") << u"GW099"_s << 1;
    }
    void fileLevel()
    {
        QFETCH(QString, post);
        QFETCH(int, level);
        // A group whose level is NULL. Although post GW099 is granted it, the result must fall
        // back to 1, the same level as with no grant at all.
        db().exec(u"INSERT INTO [Group] (GroupID, FileLevel) VALUES ('G99', NULL)"_s);
        db().exec(u"INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('G99', 'GW099', 1)"_s);
        db().exec(u"INSERT INTO 岗位权限设置 (组代号, 岗位代号, 授权) VALUES ('G01', 'GW011', 0)"_s);
        at(u"0000"_s, post);
        QCOMPARE(CompanyFileService(fixture_.session()).fileLevel(), level);
    }

    void search_data()
    {
        QTest::addColumn<FileSearch>("search");
        QTest::addColumn<QStringList>("numbers");
        // Builds a search with a single field set, so each row shows the effect of that field
        // alone.
        const auto s = [](auto set) { FileSearch f; set(f); return f; };
        // 全部 stands for no category filter rather than a category of that name. The user has level
        // 2, so WJ2026-003 of level 3 is missing, and the order is by descending number.
        QTest::newRow("nothing typed, 全部") << s([](FileSearch& f) { f.category = u"全部"_s; })
                                            << QStringList{u"WJ2026-002"_s, u"WJ2026-001"_s};
        QTest::newRow("number") << s([](FileSearch& f) { f.number = u"002"_s; }) << QStringList{u"WJ2026-002"_s};
        QTest::newRow("category contains") << s([](FileSearch& f) { f.category = u"合同"_s; })
                                           << QStringList{u"WJ2026-002"_s};
        QTest::newRow("name looked for in summary too") << s([](FileSearch& f) { f.name = u"考核"_s; })
                                                        << QStringList{u"WJ2026-001"_s};
        QTest::newRow("summary alone") << s([](FileSearch& f) { f.summary = u"外包"_s; })
                                       << QStringList{u"WJ2026-002"_s};
        QTest::newRow("level") << s([](FileSearch& f) { f.level = u"1"_s; }) << QStringList{u"WJ2026-001"_s};
        // Level text without a number finds nothing; dropping the filter instead would list both
        // visible files.
        QTest::newRow("level without number") << s([](FileSearch& f) { f.level = u"级"_s; }) << QStringList{};
        QTest::newRow("keywords") << s([](FileSearch& f) { f.keywords = u"保洁"_s; })
                                  << QStringList{u"WJ2026-002"_s};
        // As a LIKE wildcard this would match both visible files, so an empty result shows that it
        // was taken as a plain character.
        QTest::newRow("percent is literal") << s([](FileSearch& f) { f.number = u"%"_s; }) << QStringList{};
        // Read as a wildcard, the underscore would match the hyphen of WJ2026-001 and WJ2026-002.
        QTest::newRow("underscore is literal") << s([](FileSearch& f) { f.number = u"WJ2026_"_s; })
                                               << QStringList{};
        QTest::newRow("bracket is literal") << s([](FileSearch& f) { f.name = u"[物]"_s; }) << QStringList{};
        // A quote has to reach the database as data; spliced into the statement it would end the
        // string literal early and raise an SQL error.
        QTest::newRow("quote is text") << s([](FileSearch& f) { f.keywords = u"'"_s; }) << QStringList{};
    }
    void search()
    {
        QFETCH(FileSearch, search);
        QFETCH(QStringList, numbers);
        at(u"0002"_s, u"GW002"_s);
        QStringList found;
        for (const auto& e : CompanyFileService(fixture_.session()).search(search))
            found << e.number;
        QCOMPARE(found, numbers);
    }

    // The counterpart of the rows that expect no match: when the special characters really occur
    // in a number, they must be found. The text _1%[x is a plain substring of A_1%[x], so escaping
    // that altered the characters would lose the row.
    void searchFindsWildcardCharactersLiterally()
    {
        at(u"0001"_s, u"GW001"_s);
        db().exec(u"INSERT INTO 公司文件信息 (编号, 文件类别, 文件名称, 文件级别, 文件) VALUES ('A_1%[x]', '通知', 'n', 1, X'01')"_s);
        FileSearch s;
        s.number = u"_1%[x"_s;
        const auto rows = CompanyFileService(fixture_.session()).search(s);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().number, u"A_1%[x]"_s);
    }

    // Asking outright for a level above one's own is answered with a refusal, not with an empty
    // list: level 2 here, level 3 requested.
    void searchRefusesLevelAboveTheUsers()
    {
        at(u"0002"_s, u"GW002"_s);
        FileSearch s;
        s.level = u"3"_s;
        QCOMPARE(refusal([&] { CompanyFileService(fixture_.session()).search(s); }),
                 u"您的权限不能查看级别为 3 的文件!"_s);
    }

    void listRowsCarryTheUploaderAndMark()
    {
        at(u"0001"_s, u"GW001"_s);
        const auto rows = CompanyFileService(fixture_.session()).listAll();
        // The post has level 3, so all three starting files are listed, highest number first:
        // first() is WJ2026-003 and last() is WJ2026-001.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.first().number, u"WJ2026-003"_s);
        QCOMPARE(rows.first().uploaderName, u"张伟"_s);
        QVERIFY(rows.first().downloadable);
        QVERIFY(!rows.last().downloadable);
        QCOMPARE(CompanyFileService(fixture_.session()).categories().size(), 3);
    }

    void readChecks_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("download");
        QTest::addColumn<QString>("refused");
        // The post has level 1 and the file is level 1, so equal levels are enough to view.
        QTest::newRow("view within level") << u"GW009"_s << u"WJ2026-001"_s << false << QString();
        QTest::newRow("view above level") << u"GW009"_s << u"WJ2026-002"_s << false
                                          << u"您的权限不能查看级别为 2 的文件!"_s;
        // The level would allow it, but the file is not marked downloadable. The mark restricts
        // downloading only: the first row views the same file with a lower level.
        QTest::newRow("download not allowed") << u"GW002"_s << u"WJ2026-001"_s << true << texts::notDownloadable;
        QTest::newRow("download allowed") << u"GW002"_s << u"WJ2026-002"_s << true << QString();
        QTest::newRow("download above level") << u"GW002"_s << u"WJ2026-003"_s << true
                                              << u"您的权限不能查看级别为 3 的文件!"_s;
    }
    void readChecks()
    {
        QFETCH(QString, post);
        QFETCH(QString, number);
        QFETCH(bool, download);
        QFETCH(QString, refused);
        at(u"0000"_s, post);
        CompanyFileService s(fixture_.session());
        const qint64 id = idOf(number);
        StoredCompanyFile f;
        // An empty expected text asserts that the read went through. The result is assigned inside
        // the lambda so that its bytes can be checked afterwards.
        QCOMPARE(refusal([&] { f = download ? s.readForDownload(id) : s.readForViewing(id); }), refused);
        if (refused.isEmpty())
            QVERIFY(!f.bytes.isEmpty());
    }

    void largeFilesGoInAndOutWhole_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("one byte") << qint64(1);
        // Sizes are chosen around a piece of 1 << 20 = 1048576 bytes: far below it, exactly on it,
        // and three pieces plus a rest of 12345, where an error at a boundary or in the last part
        // would show.
        QTest::newRow("one piece exactly") << qint64(1 << 20);
        QTest::newRow("a few pieces and a part") << qint64(3 * (1 << 20) + 12345);
    }

    void largeFilesGoInAndOutWhole()
    {
        QFETCH(qint64, size);
        at(u"0002"_s, u"GW002"_s);
        CompanyFileService s(fixture_.session());
        // Taken before the first transfer, to be compared once adding, updating, reading and
        // downloading are done.
        const QVariant usualCache = db().scalar(u"PRAGMA cache_size"_s);
        const QByteArray first = noise(size, 2463534242u);
        const qint64 id = s.add(input(u"WJ-BIG"_s, fileAt(u"大文件.pdf"_s, first)));
        QCOMPARE(storedHex(id), u"blob|"_s + QString::fromLatin1(first.toHex().toUpper()));
        QCOMPARE(fixture_.directly(u"SELECT 编号 || '|' || 附件后缀 || '|' || 上传人工号 FROM 公司文件信息 WHERE ID = "_s
                                   + QString::number(id)),
                 QStringList{u"WJ-BIG|pdf|0002"_s});

        // An edit with a new file of another length replaces the bytes whole.
        const QByteArray second = noise(size + 777, 88675123u);
        s.update(listed(s, id), input(u"WJ-BIG"_s, fileAt(u"新版.pdf"_s, second)));
        QCOMPARE(storedHex(id), u"blob|"_s + QString::fromLatin1(second.toHex().toUpper()));

        QCOMPARE(s.readForDownload(id).bytes, second);
        QCOMPARE(s.readForViewing(id).bytes, second);
        // Downloading takes two steps: checkDownload applies the rules and reports the size, and
        // its result is then handed to download, which writes the target.
        const StoredCompanyFile checked = s.checkDownload(id);
        QCOMPARE(checked.size, second.size());
        const QString target = dir_.filePath(u"下载.pdf"_s);
        fileAt(u"下载.pdf"_s, QByteArray(second.size() * 2, 'x'));   // a longer file there is replaced
        s.download(checked, target);
        QFile out(target);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), second);
        // The small cache the transfers keep is theirs alone.
        QCOMPARE(db().scalar(u"PRAGMA cache_size"_s), usualCache);
    }

    // A download that fails half-way (here the disk takes no more than
    // 64 KB of any file) leaves the file already there whole, and nothing
    // else behind in the folder.
    void failedDownloadLeavesTheEarlierFile()
    {
        at(u"0002"_s, u"GW002"_s);
        CompanyFileService s(fixture_.session());
        // 512 KB is well over the 64 KB limit set below, so the write must break off part of the
        // way through.
        const qint64 id = s.add(input(u"WJ-BIG"_s, fileAt(u"大文件.pdf"_s, noise(512 * 1024, 2463534242u))));
        const QString target = fileAt(u"已有.pdf"_s, QByteArray("the earlier file"));
        const StoredCompanyFile checked = s.checkDownload(id);
        // Hidden files are included so that a temporary file with a leading dot would be noticed
        // too, and sorting by name makes the two listings comparable. It is taken after the source
        // and target files are created.
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        {
            rlimit usual{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &usual), 0);
            // Going over the file size limit raises SIGXFSZ, which ends the process by default.
            // With the signal ignored, the write fails with an error instead, and that is what the
            // service has to handle.
            const auto usualSignal = std::signal(SIGXFSZ, SIG_IGN);
            // Limit and signal handler belong to the whole process. The guard restores them on
            // every way out of the block, including the early returns of QCOMPARE and QFAIL, so
            // later tests can write large files again.
            const auto restore = qScopeGuard([&] {
                setrlimit(RLIMIT_FSIZE, &usual);
                std::signal(SIGXFSZ, usualSignal);
            });
            // Copied so that the hard limit stays as it was; only the soft limit is lowered, and
            // an unprivileged process may raise that back up to the hard one.
            rlimit small = usual;
            small.rlim_cur = 64 * 1024;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            try {
                s.download(checked, target);
                QFAIL("the download was reported written");
            } catch (const platform::RuleError& e) {
                QCOMPARE(e.number(), platform::errnum::pathFileAccess);
            }
        }
        QFile out(target);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("the earlier file"));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
    }

    // The kind stored with a file is appended to a chosen path without one,
    // made safe as an attachment's name: it never leads out of the folder.
    void downloadPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("path");
        QTest::newRow("kind appended") << u"/home/u/合同"_s << u"pdf"_s << u"/home/u/合同.pdf"_s;
        // The chosen name already has an ending, so the stored kind is not added, even though doc
        // and pdf differ.
        QTest::newRow("name with a dot kept") << u"/home/u/合同.doc"_s << u"pdf"_s << u"/home/u/合同.doc"_s;
        // Only the last part of the kind survives: the separators and the steps upwards are
        // dropped and the file stays in /home/u.
        QTest::newRow("backward steps in the kind") << u"/home/u/合同"_s << u"\\..\\..\\evil"_s
                                                   << u"/home/u/合同.evil"_s;
        QTest::newRow("forward steps in the kind") << u"/home/u/合同"_s << u"/../../evil"_s << u"/home/u/合同.evil"_s;
        // CON is a reserved device name on Windows, with or without an ending, so an underscore is
        // put in front of it.
        QTest::newRow("device chosen") << u"/home/u/CON"_s << u"txt"_s << u"/home/u/_CON.txt"_s;
        QTest::newRow("no kind stored") << u"/home/u/合同"_s << QString() << u"/home/u/合同"_s;
    }
    void downloadPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, suffix);
        QFETCH(QString, path);
        QCOMPARE(CompanyFileService::downloadPath(chosen, suffix), path);
    }

    void emptyFileIsNotOpened()
    {
        at(u"0001"_s, u"GW001"_s);
        // X'' is a blob of length zero, which is a different value from NULL. The user has level
        // 3, so the level check cannot be what refuses the read.
        db().exec(u"UPDATE 公司文件信息 SET 文件 = X'' WHERE 编号 = 'WJ2026-003'"_s);
        QCOMPARE(refusal([&] { CompanyFileService(fixture_.session()).readForDownload(idOf(u"WJ2026-003"_s)); }),
                 texts::emptyFile);
    }

    void emptyOrMissingFileIsRefusedByEveryRead_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << u"X''"_s;
        QTest::newRow("NULL") << u"NULL"_s;
    }

    void emptyOrMissingFileIsRefusedByEveryRead()
    {
        QFETCH(QString, value);
        at(u"0001"_s, u"GW001"_s);
        // The value is joined in as SQL text on purpose: bound as a parameter, X'' and NULL would
        // be stored as those characters and the file would be neither empty nor missing.
        db().exec(u"UPDATE 公司文件信息 SET 文件 = "_s + value + u" WHERE 编号 = 'WJ2026-003'"_s);
        const qint64 id = idOf(u"WJ2026-003"_s);
        CompanyFileService s(fixture_.session());
        QCOMPARE(refusal([&] { s.readForDownload(id); }), texts::emptyFile);
        QCOMPARE(refusal([&] { s.readForViewing(id); }), texts::emptyFile);
        QCOMPARE(refusal([&] { s.checkDownload(id); }), texts::emptyFile);
    }

    void inputChecksInOrder_data()
    {
        QTest::addColumn<FileInput>("in");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("message");
        // Complete except for the path, so that the path rule is the only one left that can refuse
        // it.
        FileInput all;
        all.number = u"N"_s;
        all.name = u"名"_s;
        all.level = u"1"_s;
        all.category = u"类"_s;
        FileInput empty;
        QTest::newRow("number first") << empty << true << texts::numberRequired;
        // Filled one field at a time, and each row copies the state reached so far. Every message
        // therefore shows that the earlier checks pass and which one comes next: number, name,
        // level, category, then path.
        FileInput a = empty;
        a.number = u"N"_s;
        QTest::newRow("then name") << a << true << texts::nameRequired;
        a.name = u"名"_s;
        QTest::newRow("then level") << a << true << texts::levelRequired;
        a.level = u"1"_s;
        QTest::newRow("then category") << a << true << texts::categoryRequired;
        QTest::newRow("adding needs a path") << all << true << texts::pathRequired;
        QTest::newRow("editing needs none") << all << false << QString();
    }
    void inputChecksInOrder()
    {
        QFETCH(FileInput, in);
        QFETCH(bool, adding);
        QFETCH(QString, message);
        QCOMPARE(refusal([&] { CompanyFileService::checkInput(in, adding); }), message);
    }

    void addWritesTheRow()
    {
        at(u"0002"_s, u"GW002"_s);
        CompanyFileService s(fixture_.session());
        // Only the part after the last dot counts as the kind: a.b.txt gives txt, not b.txt.
        const qint64 id = s.add(input(u"WJ-9"_s, fileAt(u"a.b.txt"_s, "hello")));
        // ifnull is needed because joining with NULL in SQLite makes the whole string NULL. It
        // also shows that a summary left unset is stored as NULL and not as empty text. 68656C6C6F
        // is "hello" in hex.
        QCOMPARE(fixture_.directly(u"SELECT 编号 || '|' || 附件后缀 || '|' || 上传人工号 || '|' || 文件下载 || '|' || "
                                   u"ifnull(摘要, 'NULL') || '|' || hex(文件) FROM 公司文件信息 WHERE ID = "_s
                                   + QString::number(id)),
                 QStringList{u"WJ-9|txt|0002|1|NULL|68656C6C6F"_s});
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("downloadable");
        QTest::addColumn<QString>("message");
        // The file is marked downloadable, so its txt kind is acceptable and the taken number is
        // the only reason to refuse.
        QTest::newRow("number taken") << u"WJ2026-001"_s << u"1"_s << true << texts::numberTakenOnAdd;
        QTest::newRow("not downloadable needs a PDF") << u"WJ-9"_s << u"1"_s << false << texts::notPdf;
    }
    void addRefusals()
    {
        QFETCH(QString, number);
        QFETCH(QString, level);
        QFETCH(bool, downloadable);
        QFETCH(QString, message);
        at(u"0002"_s, u"GW002"_s);
        FileInput in = input(number, fileAt(u"x.txt"_s, "x"), downloadable);
        in.level = level;
        const QVariant usualCache = db().scalar(u"PRAGMA cache_size"_s);
        QCOMPARE(refusal([&] { CompanyFileService(fixture_.session()).add(in); }), message);
        // Still the three starting rows, so a refused add leaves no row behind. NOT INDEXED makes
        // SQLite count the table itself and not one of its indexes.
        QCOMPARE(fixture_.directly(u"SELECT count(*) FROM 公司文件信息 NOT INDEXED"_s), QStringList{u"3"_s});
        // The cache setting must also be back to its usual value when add ends in a refusal, not
        // only after a successful transfer.
        QCOMPARE(db().scalar(u"PRAGMA cache_size"_s), usualCache);
    }

    // A clerk of level 2 files a document for level 3 and above, as new or
    // by an edit: it is stored, and his list no longer shows it.
    void aLevelAboveTheUsersIsStoredNotListed_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new") << true;
        QTest::newRow("edit") << false;
    }
    void aLevelAboveTheUsersIsStoredNotListed()
    {
        QFETCH(bool, adding);
        at(u"0002"_s, u"GW002"_s);
        CompanyFileService s(fixture_.session());
        // The edit passes no path and so keeps its stored file. Both ways end with number WJ-9 and
        // level 3, which lets one query check them.
        FileInput in = input(u"WJ-9"_s, adding ? fileAt(u"x.txt"_s, "x") : QString());
        in.level = u"3"_s;
        const qint64 id = adding ? s.add(in) : idOf(u"WJ2026-002"_s);
        if (!adding)
            s.update(listed(s, id), in);
        QCOMPARE(fixture_.directly(u"SELECT 编号 || '|' || 文件级别 FROM 公司文件信息 WHERE ID = "_s + QString::number(id)),
                 QStringList{u"WJ-9|3"_s});
        for (const auto& row : s.listAll())
            QVERIFY(row.number != u"WJ-9"_s);
    }

    // Changes the number and lowers the level from 2 to 1 without naming a file. The kind stays
    // docx, and the uploader stays 0001 although 0002 makes the edit: an edit does not take over
    // the file.
    void editKeepsTheStoredFileWithoutAPath()
    {
        at(u"0002"_s, u"GW002"_s);
        const qint64 id = idOf(u"WJ2026-002"_s);
        FileInput in = input(u"WJ2026-002B"_s, QString());
        CompanyFileService s(fixture_.session());
        s.update(listed(s, id), in);
        QCOMPARE(fixture_.directly(u"SELECT 编号 || '|' || 附件后缀 || '|' || 上传人工号 || '|' || 文件级别 FROM 公司文件信息 "
                                   u"WHERE ID = "_s + QString::number(id)),
                 QStringList{u"WJ2026-002B|docx|0001|1"_s});
    }

    // The level that counts for a change is the one already stored. Level 3 refuses both edit and
    // removal, even though the edit's input asks for level 1.
    void writesRefusedAboveTheUsersLevel()
    {
        at(u"0002"_s, u"GW002"_s);
        CompanyFileService s(fixture_.session());
        const qint64 id = idOf(u"WJ2026-003"_s);
        const QString refused = u"您的权限不能查看级别为 3 的文件!"_s;
        QCOMPARE(refusal([&] { s.update(listed(s, id), input(u"WJ2026-003"_s, QString())); }), refused);
        QCOMPARE(refusal([&] { s.remove(listed(s, id)); }), refused);
        // The user may edit WJ2026-002, but the new number belongs to another row. This has to run
        // before WJ2026-001 is removed below, or the number would be free.
        QCOMPARE(refusal([&] { s.update(listed(s, idOf(u"WJ2026-002"_s)), input(u"WJ2026-001"_s, QString())); }),
                 texts::numberTakenOnEdit);
        s.remove(listed(s, idOf(u"WJ2026-001"_s)));
        // Only WJ2026-001 is gone, which also proves that the refused edit, removal and
        // renumbering above changed no number and deleted nothing.
        QCOMPARE(fixture_.directly(u"SELECT 编号 FROM 公司文件信息 NOT INDEXED ORDER BY 编号 COLLATE BINARY"_s),
                 (QStringList{u"WJ2026-002"_s, u"WJ2026-003"_s}));
        // No row has this key, so listed() returns an entry with the key alone, as if the file had
        // been deleted after it was listed.
        QCOMPARE(refusal([&] { s.remove(listed(s, 12345)); }), texts::fileGone);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is declared in a source file instead of a header.
QTEST_GUILESS_MAIN(TestCompanyFileService)
#include "test_CompanyFileService.moc"
