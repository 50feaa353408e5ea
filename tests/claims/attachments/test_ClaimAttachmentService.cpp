#include "claims/attachments/ClaimAttachmentService.h"
#include "platform/core/AppError.h"
#include "platform/desktop/StoredFile.h"
#include "signoff/SignoffReadBack.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::Money;

class TestClaimAttachmentService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // 吴刚's new claims, one line with an invoice, its picture and a PDF
    QTemporaryDir files_;
    platform::Db& db() { return fixture_.db(); }
    ClaimAttachmentService service(AttachmentMode mode = AttachmentMode::Editable)
    {
        return ClaimAttachmentService(db(), fixture_.session().user, fixture_.clock(), mode);
    }
    QStringList readBack(const QString& sql, const QStringList& values = {})
    {
        return signoffReadBack(db(), sql, values);
    }
    qint64 lineOf(const QString& summary)
    {
        return db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = ?"_s, {summary}).toLongLong();
    }
    qint64 invoiceLine() { return lineOf(u"办公用品"_s); }
    qint64 invoiceRecord()
    {
        return db().scalar(u"SELECT ID FROM 报销附件 WHERE 票据编号 = 'FP20261201'"_s).toLongLong();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }
    // The figures as the window reads its boxes: by their leading numbers,
    // an empty count box as none.
    static std::optional<Money> countOf(const QString& text)
    {
        return text.isEmpty() ? std::nullopt : std::optional(leadingNumber(text.trimmed()));
    }
    static AttachmentInput input(const QString& amount = u"120.5"_s, const QString& count = u"1"_s)
    {
        return {u"发票"_s, leadingNumber(amount.trimmed()), countOf(count), u"NO1"_s, QString(), QString(), u"备注"_s};
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = u"0010"_s;
        fixture_.session().user.CurrentUserName = u"吴刚"_s;
    }

    // Empty boxes write Null (the count 0); a box of blanks an empty text.
    void values_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("written");
        QTest::newRow("kind empty") << u"kind"_s << QString() << QVariant();
        QTest::newRow("kind blanks") << u"kind"_s << u"  "_s << QVariant(QString());
        QTest::newRow("kind trimmed") << u"kind"_s << u" 收据 "_s << QVariant(u"收据"_s);
        QTest::newRow("count empty") << u"count"_s << QString() << QVariant(0);
        QTest::newRow("count 2") << u"count"_s << u"2"_s << QVariant(u"2.0000"_s);
        QTest::newRow("remark empty") << u"remark"_s << QString() << QVariant();
        QTest::newRow("remark blanks") << u"remark"_s << u" "_s << QVariant(QString());
        QTest::newRow("amount 12abc") << u"amount"_s << u"12abc"_s << QVariant(u"12.0000"_s);
    }
    void values()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QVariant, written);
        AttachmentInput in = input();
        const QHash<QString, int> index{{u"kind"_s, 0}, {u"amount"_s, 2}, {u"count"_s, 3}, {u"remark"_s, 6}};
        if (box == u"kind"_s) in.kind = text;
        if (box == u"count"_s) in.count = countOf(text);
        if (box == u"remark"_s) in.remark = text;
        if (box == u"amount"_s) in.amount = leadingNumber(text.trimmed());
        const QVariant v = attachmentValues(in).at(index.value(box));
        QCOMPARE(v.isNull(), written.isNull());
        if (!written.isNull())
            QCOMPARE(v.toString(), written.toString());
    }

    void zeroAmountRefused_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("empty") << QString();
        QTest::newRow("0") << u"0"_s;
        QTest::newRow("abc") << u"abc"_s;
    }
    void zeroAmountRefused()
    {
        QFETCH(QString, amount);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().insert(invoiceLine(), input(amount)));
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件"_s), QStringList{u"1"_s});
    }

    // A count typed is a whole number, read whole, or refused with the count
    // box's message.
    void billCounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("count");   // "-" none, "x" refused, "6" the overflow error
        QTest::newRow("empty") << QString() << u"-"_s;
        QTest::newRow("blanks") << u"  "_s << u"0"_s;
        QTest::newRow("whole") << u" 3 "_s << u"3"_s;
        QTest::newRow("thousands") << u"1,000"_s << u"1000"_s;
        QTest::newRow("point zero") << u"2.0"_s << u"2"_s;
        QTest::newRow("a fraction") << u"234.501"_s << u"x"_s;
        QTest::newRow("cents") << u"1,234.50"_s << u"x"_s;
        QTest::newRow("negative") << u"-3"_s << u"x"_s;
        QTest::newRow("leading number") << u"12张"_s << u"x"_s;
        QTest::newRow("past the range") << u"99999999999999999999"_s << u"6"_s;
        // Judged on the digits typed, however far past the point.
        QTest::newRow("a far fraction") << u"2500.00001"_s << u"x"_s;
        QTest::newRow("full-width") << u"２"_s << u"2"_s;
        QTest::newRow("full-width thousands") << u"１，０００"_s << u"1000"_s;
        QTest::newRow("full-width below 0") << u"－３"_s << u"x"_s;
    }
    void billCounts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, count);
        try {
            const std::optional<platform::Money> read = typedBillCount(typed);
            QVERIFY(count != u"x"_s);
            QCOMPARE(read ? plainNumberText(*read) : u"-"_s, count);
        } catch (const AttachmentBoxError& e) {
            QCOMPARE(count, u"x"_s);
            QCOMPARE(e.description(), u"请输入整数！"_s);
            QVERIFY(e.box() == AttachmentBox::Count);
        } catch (const platform::AppError& e) {
            QCOMPARE(QString::number(e.number()), count);   // the overflow error
        }
    }

    void insertsUpdatesAndDeletes()
    {
        ClaimAttachmentService s = service();
        const qint64 line = lineOf(u"打印耗材"_s);
        AttachmentInput in = input();
        in.kind = QString();
        in.count = countOf(QString());
        const AttachmentRecord added = s.insert(line, in);
        QCOMPARE(readBack(u"SELECT 报销单明细ID, 附件类型 IS NULL, 金额, 附件数量, 票据编号, CzyDH FROM 报销附件 WHERE ID = ?"_s,
                          {QString::number(added.id)}),
                 QStringList{u"%1|1|120.5|0|NO1|0010"_s.arg(line)});
        QCOMPARE(added.count, u"0"_s);
        in.kind = u"收据"_s;
        in.amount = leadingNumber(u"99"_s);
        const AttachmentRecord changed = s.update(line, added, in);
        QCOMPARE(changed.kind, u"收据"_s);
        QCOMPARE(readBack(u"SELECT 附件类型, 金额 FROM 报销附件 WHERE ID = ?"_s, {QString::number(added.id)}),
                 QStringList{u"收据|99"_s});
        s.remove(line, changed);
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件 WHERE ID = ?"_s, {QString::number(added.id)}),
                 QStringList{u"0"_s});
        // A record gone meanwhile: the update refuses, the delete deletes nothing.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.update(line, changed, in));
        s.remove(line, changed);
    }

    void deletingARecordDeletesItsFiles()
    {
        ClaimAttachmentService s = service();
        s.remove(invoiceLine(), *s.record(invoiceRecord()));
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件图片"_s), QStringList{u"0"_s});
    }

    // Every write is refused unless the claim is new and the user's.
    void writesRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("message");
        QTest::newRow("submitted") << u"UPDATE 报销单表 SET 报批日期 = '2026-12-06'"_s << u"0010"_s << false
                                   << attachmentTexts::claimNotNew;
        QTest::newRow("voided") << u"UPDATE 报销单表 SET 作废日期 = '2026-12-06'"_s << u"0010"_s << false
                                << attachmentTexts::claimNotNew;
        QTest::newRow("another user") << QString() << u"0005"_s << false << attachmentTexts::notWriter;
        QTest::newRow("read-only") << QString() << u"0010"_s << true << attachmentTexts::readOnly;
    }
    void writesRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, user);
        QFETCH(bool, readOnly);
        QFETCH(QString, message);
        if (!change.isEmpty())
            db().exec(change);
        fixture_.session().user.CurrentUserCode = user;
        ClaimAttachmentService s = service(readOnly ? AttachmentMode::ReadOnly : AttachmentMode::Editable);
        const qint64 line = invoiceLine();
        const qint64 record = invoiceRecord();
        const AttachmentRecord listed = *s.record(record);
        const qint64 file = db().scalar(u"SELECT MIN(ID) FROM 报销附件图片"_s).toLongLong();
        const QString pdf = writeFile(u"a.pdf"_s, "%PDF-1.1");
        const QList<std::function<void()>> writes{
            [&] { s.insert(line, input()); },
            [&] { s.update(line, listed, input()); },
            [&] { s.remove(line, listed); },
            [&] { s.addDocument(line, record, pdf); },
            [&] { s.addPicture(line, record, QImage(8, 8, QImage::Format_RGB32)); },
            [&] { s.removeFile(line, file); },
        };
        for (const auto& write : writes) {
            try {
                write();
                QFAIL("the write went through");
            } catch (const platform::RuleError& e) {
                QCOMPARE(e.description(), message);
            }
        }
        QCOMPARE(readBack(u"SELECT COUNT(*), MAX(金额) FROM 报销附件"_s), QStringList{u"1|480"_s});
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件图片"_s), QStringList{u"2"_s});
    }

private:
    // The stored picture of a scan of that size, read back past the client.
    QSize storedSizeOfScan(const QSize& size, qint64* id)
    {
        QImage scan(size, QImage::Format_RGB32);
        scan.fill(qRgb(10, 120, 200));
        const QString path = files_.filePath(u"scan.jpg"_s);
        if (!scan.save(path, "JPG"))
            qFatal("cannot write the scan");
        *id = service().addPicture(invoiceLine(), invoiceRecord(), path);
        const QStringList blob = readBack(u"SELECT hex(J图片) FROM 报销附件图片 WHERE ID = ?"_s, {QString::number(*id)});
        return QImage::fromData(QByteArray::fromHex(blob.value(0).toLatin1()), "JPG").size();
    }

private slots:
    // A scan that decodes to more than Qt's default 128 MB is still taken.
    void storesAPictureAndItsThumbnail_data()
    {
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("4096x2048") << QSize(4096, 2048) << QSize(1024, 512) << QSize(74, 37);
        QTest::newRow("7000x5000") << QSize(7000, 5000) << QSize(1000, 715) << QSize(72, 52);
    }
    void storesAPictureAndItsThumbnail()
    {
        QFETCH(QSize, scan);
        QFETCH(QSize, stored);
        QFETCH(QSize, thumbnail);
        qint64 id = 0;
        QCOMPARE(storedSizeOfScan(scan, &id), stored);
        QCOMPARE(readBack(u"SELECT 附件ID, 后缀, 图片 IS NULL FROM 报销附件图片 WHERE ID = ?"_s, {QString::number(id)}),
                 QStringList{u"%1|Jpg|1"_s.arg(invoiceRecord())});
        const QList<AttachmentFile> files = service().files(invoiceRecord());
        QCOMPARE(files.size(), 3);
        QVERIFY(files.last().isPicture());
        QCOMPARE(QImage::fromData(files.last().thumbnail).size(), thumbnail);
    }

    void unreadablePictureStoresNothing()
    {
        const QString path = writeFile(u"broken.jpg"_s, "not a picture");
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, service().addPicture(invoiceLine(), invoiceRecord(), path));
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件图片"_s), QStringList{u"2"_s});
    }

    // Any file type is kept byte for byte under the suffix of its name.
    void storesDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Docx") << u"合同.Docx"_s << u"Docx"_s;
        QTest::newRow("exe") << u"setup.exe"_s << u"exe"_s;
        QTest::newRow("no suffix") << u"README"_s << u"<null>"_s;
    }
    void storesDocuments()   // a name without a suffix stores Null
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        const QByteArray content("\x00\x01binary\xFFtail", 14);
        const qint64 id = service().addDocument(invoiceLine(), invoiceRecord(), writeFile(name, content));
        const QStringList row = readBack(u"SELECT 后缀, J图标 IS NULL, length(J图片) FROM 报销附件图片 WHERE ID = ?"_s,
                                         {QString::number(id)});
        QCOMPARE(row, QStringList{u"%1|1|14"_s.arg(suffix)});
        QCOMPARE(service().fileContent(id)->content, content);
        QVERIFY_THROWS_EXCEPTION(platform::RuleError,
                                 service().addDocument(invoiceLine(), invoiceRecord(), writeFile(u"empty.pdf"_s, {})));
    }

    void removesAFile()
    {
        const qint64 file = db().scalar(u"SELECT MIN(ID) FROM 报销附件图片"_s).toLongLong();
        service().removeFile(invoiceLine(), file);
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件图片"_s), QStringList{u"1"_s});
    }

    // Opening: a copy in the scratch folder for viewable types, the user's
    // choice of place for the rest; a suffix that is not letters and digits
    // is dropped.
    void opening_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("viewed");
        QTest::newRow("Jpg") << u"Jpg"_s << u"附件.Jpg"_s << true;
        QTest::newRow("pdf") << u"pdf"_s << u"附件.pdf"_s << true;
        QTest::newRow("exe") << u"exe"_s << u"附件.exe"_s << false;
        QTest::newRow("../") << u"/../../x.doc"_s << u"附件"_s << false;
    }
    void opening()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        QFETCH(bool, viewed);
        QCOMPARE(openingName(suffix), name);
        const auto outcome =
            platform::openStoredFile(nullptr, openingName(suffix), "content", fixture_.paths(), fixture_.shell(),
                                     fixture_.fileDialogs(), fixture_.messages());
        QCOMPARE(outcome == platform::StoredFileOutcome::Opened, viewed);
        if (viewed)
            QCOMPARE(fixture_.shell().opened.value(0), QDir(fixture_.paths().scratchFolder()).filePath(name));
        else
            QVERIFY(fixture_.shell().opened.isEmpty());
        fixture_.shell().clear();
        fixture_.fileDialogs().clear();
    }

    void countTotals()
    {
        QList<AttachmentRecord> records(3);
        records[0].count = u"2"_s;
        records[2].count = u"1"_s;
        QCOMPARE(countTotal(records), u"3"_s);
        records[1].count = u"0.5"_s;
        QCOMPARE(countTotal(records), u"3.5"_s);
        QCOMPARE(countTotal({}), u"0"_s);
    }
};

QTEST_GUILESS_MAIN(TestClaimAttachmentService)
#include "test_ClaimAttachmentService.moc"
