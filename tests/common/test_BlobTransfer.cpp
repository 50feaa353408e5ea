/*
 * Checks the copying of files into database fields and byte arrays and back again. One pair of
 * functions, FileToBlob() and BlobToFile(), takes the session and reports file errors in a message
 * box; the other, FileToBytes() and BytesToFile(), throws them to the caller. The tests send
 * content through a real table with store() and stored(), compare it byte for byte, and look at
 * what becomes of the target when the source is null, empty, too short or unreadable. Files live
 * in one temporary folder that init() clears of files before every test.
 */
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "common/BlobTransfer.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestBlobTransfer : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    shell::Session& session() { return fixture_.session(); }
    platform::Db& db() { return fixture_.db(); }
    QTemporaryDir files_;

    // A stored file's row, as an attachment table keeps it.
    void createAttachmentTable()
    {
        try {
            db().exec(u"DELETE FROM 测试附件"_s);
        } catch (const platform::DbError&) {
            db().exec(db().dialect().ddl(
                u"CREATE TABLE 测试附件 (ID INT IDENTITY(1,1) PRIMARY KEY, 内容 IMAGE NULL)"_s));
        }
    }
    qint64 store(const QVariant& content)
    {
        return db().insert(u"INSERT INTO 测试附件 (内容) VALUES (?)"_s, {content}, u"ID"_s);
    }
    QVariant stored(qint64 id)
    {
        // The row must exist, because the result of first() is used without a test; pass an ID
        // that store() returned.
        return db().first(u"SELECT 内容 FROM 测试附件 WHERE ID = ?"_s, {id})->value(u"内容"_s);
    }

    QString path(const QString& name) const { return files_.filePath(name); }
    static QByteArray pattern(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // The first term alone would repeat every 256 bytes, as 31 * 256 is a multiple of 256.
        // Adding i / 256 shifts each stretch by one: byte 0 is 7 and byte 256 is 8, so a block
        // copied twice or swapped with its neighbour shows up.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 31 + i / 256 + 7) & 0xFF);   // no two blocks alike
        return bytes;
    }
    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        // A failed check returns from this helper and not from the calling test, which runs on but
        // is recorded as failed.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(content), content.size());
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so tests that expect no file ask
        // QFile::exists() instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(files_.isValid()); }
    void init()
    {
        fixture_.reset();
        createAttachmentTable();
        // Folders are not listed here and stay between tests; mkpath() also succeeds on a folder
        // that exists already.
        for (const QString& name : QDir(files_.path()).entryList(QDir::Files))
            QFile::remove(path(name));
    }

    void storedFileComesBackWhole_data()
    {
        QTest::addColumn<int>("size");
        // 1, 5 and 7 lie below the 8 bytes that BlobToFile() asks for, and 8 is the first size it
        // writes. The next sizes sit on either side of 2048 and at twice that; 70001 is 34 times
        // 2048 with 369 bytes left over.
        for (int size : {1, 5, 7, 8, 2047, 2048, 2049, 4096, 70001})
            QTest::addRow("%d bytes", size) << size;
    }
    void storedFileComesBackWhole()
    {
        QFETCH(int, size);
        const QByteArray content = pattern(size);
        writeFile(path(u"in.bin"_s), content);
        QVariant field;
        QVERIFY(common::FileToBlob(session(), field, path(u"in.bin"_s)));
        const QVariant value = stored(store(field));

        QByteArray bytes;
        // BlobToBytes() has no lower limit, so even one byte has to come back here, while
        // BlobToFile() refuses the same value.
        QVERIFY(common::BlobToBytes(value, bytes));
        QCOMPARE(bytes, content);
        if (size < 8) {
            // So short a value holds no file: nothing is written.
            QVERIFY(!common::BlobToFile(session(), value, path(u"out.bin"_s)));
            QVERIFY(!QFile::exists(path(u"out.bin"_s)));
        } else {
            QVERIFY(common::BlobToFile(session(), value, path(u"out.bin"_s)));
            QCOMPARE(readFile(path(u"out.bin"_s)), content);
        }

        QByteArray fromFile;
        QVERIFY(common::FileToBytes(fromFile, path(u"in.bin"_s)));
        QCOMPARE(fromFile, content);
        QVERIFY(common::BytesToFile(fromFile, path(u"copy.bin"_s)));
        QCOMPARE(readFile(path(u"copy.bin"_s)), content);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void nullFieldGivesNothing()
    {
        // A typed null is stored as NULL. Unlike the empty value in the next test, it is refused
        // by a plain false, with no exception and with the byte array left as it was.
        const QVariant value = stored(store(QVariant(QMetaType::fromType<QByteArray>())));
        QByteArray bytes = "kept";
        QVERIFY(!common::BlobToBytes(value, bytes));
        QCOMPARE(bytes, "kept"_ba);
        QVERIFY(!common::BlobToFile(session(), value, path(u"out.bin"_s)));
        QVERIFY(!QFile::exists(path(u"out.bin"_s)));
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void emptyValueIsNoContent()
    {
        // An empty byte array that is not null. BlobToBytes() throws for it, while BlobToFile()
        // just answers false.
        const QVariant empty = QByteArray("");
        QByteArray bytes = "kept";
        try {
            common::BlobToBytes(empty, bytes);
            QFAIL("an empty value was read");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), 9);
        }
        QCOMPARE(bytes, "kept"_ba);
        QVERIFY(!common::BlobToFile(session(), empty, path(u"out.bin"_s)));
        QVERIFY(!QFile::exists(path(u"out.bin"_s)));
    }

    void aShortValueLeavesAnExistingFileAlone()
    {
        writeFile(path(u"out.bin"_s), "earlier content"_ba);
        // Seven bytes are one too few. The length has to be checked before the file is opened for
        // writing, or the earlier content would already be cut off.
        QVERIFY(!common::BlobToFile(session(), QVariant("1234567"_ba), path(u"out.bin"_s)));
        QCOMPARE(readFile(path(u"out.bin"_s)), "earlier content"_ba);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void emptyFileLeavesTheTargetAsItWas()
    {
        writeFile(path(u"empty.bin"_s), {});
        // An empty file counts as success yet assigns nothing, so the return value does not tell a
        // caller that the old content is still in the target. Whoever reuses a variable has to
        // clear it first.
        QVariant field = "previous"_ba;
        QVERIFY(common::FileToBlob(session(), field, path(u"empty.bin"_s)));
        QCOMPARE(field, QVariant("previous"_ba));
        QVariant fresh;
        QVERIFY(common::FileToBlob(session(), fresh, path(u"empty.bin"_s)));
        QVERIFY(fresh.isNull());
        QByteArray bytes = "kept";
        QVERIFY(common::FileToBytes(bytes, path(u"empty.bin"_s)));
        QCOMPARE(bytes, "kept"_ba);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void emptyArrayWritesNoFile()
    {
        QVERIFY(common::IsArrayEmpty(QByteArray()));
        QVERIFY(!common::IsArrayEmpty("x"_ba));
        QVERIFY(!common::BytesToFile(QByteArray(), path(u"out.bin"_s)));
        QVERIFY(!QFile::exists(path(u"out.bin"_s)));
    }

    void writingReplacesAnExistingFile_data()
    {
        QTest::addColumn<bool>("fromField");
        QTest::newRow("BlobToFile") << true;
        QTest::newRow("BytesToFile") << false;
    }
    void writingReplacesAnExistingFile()
    {
        QFETCH(bool, fromField);
        writeFile(path(u"out.bin"_s), pattern(5000));
        // Ten bytes over 5000: if the file were not truncated on opening, 4990 old bytes would
        // remain behind the new ones.
        const QByteArray shorter = "0123456789"_ba;
        if (fromField)
            QVERIFY(common::BlobToFile(session(), QVariant(shorter), path(u"out.bin"_s)));
        else
            QVERIFY(common::BytesToFile(shorter, path(u"out.bin"_s)));
        QCOMPARE(readFile(path(u"out.bin"_s)), shorter);
    }

    void boxedFailures_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        // The direction decides title and icon, and the cause decides the text: storing gives an
        // information box, fetching a critical one.
        const int info = int(platform::Icon::Information);
        const int stop = int(platform::Icon::Critical);
        QTest::newRow("store a missing file") << true << u"missing.bin"_s << u"文件未找到"_s
                                              << u"写图像数据出错!"_s << info;
        QTest::newRow("store a folder") << true << u"folder"_s << u"路径/文件访问错误"_s
                                        << u"写图像数据出错!"_s << info;
        QTest::newRow("fetch into a missing folder") << false << u"nowhere/out.bin"_s << u"路径未找到"_s
                                                     << u"下载文件出错!"_s << stop;
        QTest::newRow("fetch onto a folder") << false << u"folder"_s << u"路径/文件访问错误"_s
                                             << u"下载文件出错!"_s << stop;
    }
    void boxedFailures()
    {
        QFETCH(bool, reading);
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QVERIFY(QDir(files_.path()).mkpath(u"folder"_s));
        // "previous" is exactly 8 bytes, long enough for BlobToFile() to go on to the file. A
        // shorter value would be refused without a message and the box would never be tested.
        QVariant field = "previous"_ba;
        if (reading) {
            QVERIFY(!common::FileToBlob(session(), field, path(file)));
            QCOMPARE(field, QVariant("previous"_ba));
        } else {
            QVERIFY(!common::BlobToFile(session(), field, path(file)));
        }
        const auto& shown = fixture_.messages().shown;
        // One failure must give exactly one box, even though the functions also return false.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, text);
        QCOMPARE(shown[0].title, title);
        QCOMPARE(int(shown[0].icon), icon);
        QCOMPARE(shown[0].buttons, platform::Buttons::Ok);
    }

    void unboxedFailuresReachTheCaller_data()
    {
        QTest::addColumn<bool>("reading");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("number");
        QTest::newRow("read a missing file") << true << u"missing.bin"_s << 53;
        QTest::newRow("write into a missing folder") << false << u"nowhere/out.bin"_s << 76;
        QTest::newRow("write onto a folder") << false << u"folder"_s << 75;
    }
    void unboxedFailuresReachTheCaller()
    {
        QFETCH(bool, reading);
        QFETCH(QString, file);
        QFETCH(int, number);
        QVERIFY(QDir(files_.path()).mkpath(u"folder"_s));
        // The content must not be empty: BytesToFile() answers false for an empty array, and no
        // error would be raised.
        QByteArray bytes = "kept";
        try {
            if (reading)
                common::FileToBytes(bytes, path(file));
            else
                common::BytesToFile(bytes, path(file));
            // Reached when the call returns normally, whatever its result; these failures have to
            // arrive as exceptions.
            QFAIL("no error");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), number);
        }
        QCOMPARE(bytes, "kept"_ba);
        QVERIFY(fixture_.messages().shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBlobTransfer)
#include "test_BlobTransfer.moc"
