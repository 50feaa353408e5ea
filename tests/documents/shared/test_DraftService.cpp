/*
 * Tests the service that prepares documents for drafting: the tree of names offered, the lookup
 * lists, the body templates, the pages written to the HTMLTemplate folder and the pictures stored
 * with a document. Each test starts from a reset demo database and adjusts a few rows before
 * calling the service. Titles, numbers and picture names come from the database or from a document
 * body and end up as file paths, so many cases check that a page or picture stays inside its
 * folder. Refused and missing names come back in lists beside the result and do not abort the
 * whole operation.
 */
#include "documents/shared/DraftService.h"
#include "platform/core/AppError.h"
#include "support/TestDb.h"
#include "documents/ReadBack.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::DraftService;

namespace {

// Flattens the tree to one line so that order, grouping and labels are compared together. A type
// with two names becomes "行政公文[请示报告(多级),工作联系单(单级)]", and the custom entry, if offered, comes last.
QString treeText(const documents::DocumentNameTree& tree)
{
    QStringList out;
    for (const auto& type : tree.types) {
        QStringList names;
        for (const auto& n : type.names)
            names << n.text;
        out << type.text + u'[' + names.join(u',') + u']';
    }
    if (tree.customOffered)
        out << u"自定义[自定义文件]"_s;
    return out.join(u' ');
}

// A file that is missing or can't be opened gives an empty array, so the comparison that follows
// fails without needing a check of its own.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The database and the folders behind db_ are shared by all tests in the class; init resets them
// before every test and every data row.
class TestDraftService : public QObject {
    Q_OBJECT
    testing::TestDb db_;
    DraftService service() { return DraftService(db_.db(), db_.paths()); }

private slots:
    void init() { db_.reset(); }

    void documentNames_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("ruleForWX01");
        QTest::addColumn<QString>("custom");   // SystemSetup value; "-" no row
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QStringList>("skipped");
        // Department 0104 also sees 维修通知, which belongs to it alone. The name needs a numbering
        // rule, inserted for this row.
        QTest::newRow("department-only name listed")
            << u"0104"_s << true << u"是"_s
            << u"行政公文[请示报告(多级),工作联系单(单级)] 会议文件[会议纪要(多级),维修通知(单级)] 自定义[自定义文件]"_s
            << QStringList{};
        // The rule exists here too, but the name belongs to another department, so it is absent
        // from the tree and not reported as skipped either. Without a setup row the custom entry
        // is still offered.
        QTest::newRow("other department")
            << u"0101"_s << true << u"-"_s
            << u"行政公文[请示报告(多级),工作联系单(单级)] 会议文件[会议纪要(多级)] 自定义[自定义文件]"_s
            << QStringList{};
        // A name the department may use but that has no numbering rule is left out of the tree and
        // reported in skipped. The value 否 is what withholds the custom entry.
        QTest::newRow("name without numbering rule skipped")
            << u"0104"_s << false << u"否"_s
            << u"行政公文[请示报告(多级),工作联系单(单级)] 会议文件[会议纪要(多级)]"_s
            << QStringList{u"维修通知(单级)"_s};
    }
    void documentNames()
    {
        QFETCH(QString, dept);
        QFETCH(bool, ruleForWX01);
        QFETCH(QString, custom);
        QFETCH(QString, tree);
        QFETCH(QStringList, skipped);
        if (ruleForWX01)
            db_.db().exec(u"INSERT INTO 编码规则 (编号, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数) "
                          "VALUES ('WX01', '修', 0, 1, 0, 2)"_s);
        // "-" stands for a missing setup row, which is a different case from a row holding 否.
        if (custom == u"-"_s)
            db_.db().exec(u"DELETE FROM SystemSetup WHERE Code = '自定义文件'"_s);
        else
            db_.db().exec(u"UPDATE SystemSetup SET Value = ? WHERE Code = '自定义文件'"_s, {custom});
        const auto t = service().documentNames(dept);
        QCOMPARE(treeText(t), tree);
        QCOMPARE(t.skipped, skipped);
    }

    void nameRecords()
    {
        db_.db().exec(u"UPDATE XZ文件名称 SET 流程类型 = NULL WHERE 文件编号 = 'JY01'"_s);
        // The tree is kept in a variable because qs and lx below are references into it.
        const auto t = service().documentNames(u"0104"_s);
        const auto& qs = t.types.at(0).names.at(0);
        // The key is the id followed by a blank and CK, so id 7 would give "7 CK".
        QCOMPARE(qs.key, u"%1 CK"_s.arg(qs.id));
        QCOMPARE(qs.record.文件编号, u"QS01"_s);
        QCOMPARE(qs.record.文头, u"请"_s);
        QCOMPARE(qs.record.流水号位数, 4);
        QVERIFY(qs.record.审批文件 && qs.record.是否部门简称 && qs.record.是否含月);
        const auto& lx = t.types.at(0).names.at(1);
        // A serial length of 0 in the rule is replaced by 6.
        QCOMPARE(lx.record.流水号位数, 6);   // 0 in the rule
        QVERIFY(!lx.record.是否含月);
        QCOMPARE(lx.record.流程类型, u"单级"_s);
        // The process type was set to NULL above. The name stays in the tree and simply shows
        // empty brackets.
        QCOMPARE(t.types.at(1).names.at(0).text, u"会议纪要()"_s);
        QCOMPARE(t.types.at(1).tag, u"02"_s);
        // The record for a custom document is built without the database, with fixed values and
        // the same serial length of 6.
        const auto c = documents::customNameRecord();
        QCOMPARE(c.文头, u"(自)"_s);
        QCOMPARE(c.文件编号, u"自定义文件"_s);
        QCOMPARE(c.流水号位数, 6);
    }

    void lists()
    {
        // 4 - 序 turns 1, 2, 3 into 3, 2, 1 and so reverses the list. The expected order then shows
        // that 序 decides it, not the order of insertion.
        db_.db().exec(u"UPDATE XZ紧急程度 SET 序 = 4 - 序"_s);
        QCOMPARE(service().urgencyLevels(), (QStringList{u"特急"_s, u"急"_s, u"普通"_s}));
        const auto depts = service().departments(u"0002"_s);
        QVERIFY(!depts.isEmpty());
        QCOMPARE(depts.at(0).职能部门编号, u"0101"_s);
        QCOMPARE(depts.at(0).简称, u"总办"_s);
        QCOMPARE(service().posts(u"0002"_s, u"0101"_s).at(0).岗位代号, u"GW002"_s);
        // The employee exists but holds no post in this department, so the list is empty.
        QVERIFY(service().posts(u"0002"_s, u"0104"_s).isEmpty());
        QStringList seals;
        for (const auto& s : service().seals())
            seals << s.名称;
        // Sorted before comparing, so the test doesn't depend on the order in which the seals are
        // returned.
        seals.sort();
        QCOMPARE(seals, (QStringList{u"公司公章"_s, u"财务专用章"_s}));
        QCOMPARE(service().englishName(u"0002"_s), u"Wang Fang"_s);
        // An unknown employee gives an empty name, not an error.
        QCOMPARE(service().englishName(u"9999"_s), QString());
    }

    void templates()
    {
        const auto nameId = [this](const QString& code) {
            return db_.db().scalar(u"SELECT ID FROM XZ文件名称 WHERE 文件编号 = ?"_s, {code}).toLongLong();
        };
        const auto rtf = service().bodyTemplate(nameId(u"QS01"_s));
        QVERIFY(rtf && !rtf->isHtml());
        QVERIFY(rtf->模板内容.contains(u"\\trowd"_s));
        // A name without a template of its own gives an empty result, which callers must check
        // before using it.
        QVERIFY(!service().bodyTemplate(nameId(u"JY01"_s)));
        const auto html = service().bodyTemplate(nameId(u"LX01"_s));
        QVERIFY(html && html->isHtml());
        // Writes the page and also the pictures stored for the template; the logo checked below
        // arrives in the folder through this call.
        const auto written = service().writeTemplate(*html);
        QVERIFY(written.refused.isEmpty());
        QVERIFY(written.pageFile.startsWith(db_.paths().folder(u"HTMLTemplate"_s)));
        QVERIFY(QString::fromUtf8(fileBytes(written.pageFile)).contains(u"<TR NAME=\"明细行\">"_s));
        QVERIFY(fileBytes(db_.paths().folder(u"HTMLTemplate"_s) + u"/fileimg/lxd-logo.svg"_s).startsWith("<svg"));
        // A lower-case type is rich text.
        QVERIFY(!(documents::BodyTemplate{1, {}, u"html"_s, {}}).isHtml());
    }

    void sameTitleKeepsBothPages()
    {
        DraftService s = service();
        // Two templates share a title and differ only in their id. Both pages are read after the
        // second write, so overwriting the first would be noticed.
        const auto a = s.writeTemplate({101, u"表.html"_s, u"HTML"_s, u"<P>A</P>"_s});
        const auto b = s.writeTemplate({102, u"表.html"_s, u"HTML"_s, u"<P>B</P>"_s});
        QVERIFY(a.pageFile != b.pageFile);
        QVERIFY(fileBytes(a.pageFile).contains("<P>A</P>"));
        QVERIFY(fileBytes(b.pageFile).contains("<P>B</P>"));
    }

    void pictureNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");   // the file under HTMLTemplate; empty: refused
        QTest::newRow("relative") << u"a.png"_s << u"a.png"_s;
        QTest::newRow("nested") << u"fileimg/sub/b.png"_s << u"fileimg/sub/b.png"_s;
        // Backslashes separate folders just as "/" does, so the picture lands in fileimg and not
        // in a file with a backslash in its name.
        QTest::newRow("backslashes") << u"fileimg\\c.png"_s << u"fileimg/c.png"_s;
        QTest::newRow("parent step") << u"../escape.png"_s << QString();
        // The first ".." leads back to HTMLTemplate and the second leaves it, so a check of only
        // the start of the name would miss this.
        QTest::newRow("nested parent step") << u"fileimg\\..\\..\\escape.png"_s << QString();
        QTest::newRow("absolute") << u"/tmp/escape.png"_s << QString();
        QTest::newRow("drive letter") << u"C:\\escape.png"_s << QString();
        QTest::newRow("network") << u"\\\\server\\share\\escape.png"_s << QString();
    }
    void pictureNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, written);
        // 777 ties the picture to the template written below, which carries the same id; the
        // picture is found through it, not through the page, whose body has no image.
        db_.db().exec(u"INSERT INTO XZ文件模板图片 (TemplatID, ImageName, Image) VALUES (777, ?, ?)"_s,
                      {name, QByteArray("PICTURE-BYTES")});
        const auto out = service().writeTemplate({777, u"t.html"_s, u"HTML"_s, u"<P></P>"_s});
        const QString folder = db_.paths().folder(u"HTMLTemplate"_s);
        if (written.isEmpty()) {
            QCOMPARE(out.refused, QStringList{name});
            // Being listed as refused is not enough: the test also looks for a stray file where a
            // parent step or the absolute name could have put it.
            QVERIFY(!QFile::exists(db_.paths().programFolder() + u"/escape.png"_s));
            QVERIFY(!QFile::exists(u"/tmp/escape.png"_s));
        } else {
            QVERIFY(out.refused.isEmpty());
            QCOMPARE(fileBytes(folder + u'/' + written), QByteArray("PICTURE-BYTES"));
        }
    }

    void titleOutsideFolderRefused()
    {
        const auto out = service().writeTemplate({55, u"..\\..\\x.html"_s, u"HTML"_s, u"<P></P>"_s});
        // Only the title is refused. The page is still written, under a name made from the
        // template's id: 55 gives T55.html.
        QCOMPARE(out.refused, QStringList{u"..\\..\\x.html"_s});
        QCOMPARE(QFileInfo(out.pageFile).fileName(), u"T55.html"_s);
        QCOMPARE(QFileInfo(out.pageFile).absolutePath(), QFileInfo(db_.paths().folder(u"HTMLTemplate"_s)).absoluteFilePath());
    }

    // A draft's page is named after its number, which the database holds:
    // whatever the number, the page is a file directly in the folder.
    void draftPageStaysInTheFolder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << u"总办202412-0005"_s << u"草稿总办202412-0005.Html"_s;
        // Each backslash becomes an underscore while the dots stay: "\..\..\escape" turns into
        // "_.._.._escape". With no separator left, the dots can't climb out of the folder.
        QTest::newRow("backward steps") << u"\\..\\..\\escape"_s << u"草稿_.._.._escape.Html"_s;
        QTest::newRow("forward steps") << u"/../../escape"_s << u"草稿_.._.._escape.Html"_s;
        // The colon and the backslash are replaced one by one, hence the two underscores in
        // "C__escape".
        QTest::newRow("drive") << u"C:\\escape"_s << u"草稿C__escape.Html"_s;
        QTest::newRow("long") << QString(300, u'号') << u"草稿"_s + QString(300, u'号') + u".Html"_s;
    }
    void draftPageStaysInTheFolder()
    {
        QFETCH(QString, number);
        QFETCH(QString, fileName);
        const QString page = service().writeDraftPage(number, u"<P>正文</P>"_s);
        const QString folder = QFileInfo(db_.paths().folder(u"HTMLTemplate"_s)).absoluteFilePath();
        QCOMPARE(QFileInfo(page).absolutePath(), folder);
        QVERIFY(fileBytes(page).contains("<P>"));
        // For the 300-character number only the beginning of the name is compared, and its
        // fileName column goes unused. Common file systems limit a name to 255 units, so the full
        // name could not be relied on.
        if (number.size() < 100)
            QCOMPARE(QFileInfo(page).fileName(), fileName);
        else
            QVERIFY(QFileInfo(page).fileName().startsWith(u"草稿号号"_s));
        QVERIFY(!QFile::exists(db_.paths().programFolder() + u"/escape.Html"_s));
        QVERIFY(!QFile::exists(QFileInfo(folder).absolutePath() + u"/_escape.Html"_s));
    }

    void openTags_data()
    {
        // Mode -1 marks a tag that must be refused. The mode travels as an int so that the enum
        // need not be registered as a meta type.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("id");
        QTest::newRow("draft") << u"草稿|12"_s << int(documents::OpenMode::Draft) << qint64(12);
        QTest::newRow("linked") << u"关联起草|3"_s << int(documents::OpenMode::Linked) << qint64(3);
        QTest::newRow("redraft") << u"重新拟稿|4"_s << int(documents::OpenMode::Redraft) << qint64(4);
        QTest::newRow("forward") << u"转发文件|5"_s << int(documents::OpenMode::Forward) << qint64(5);
        // An unknown word before the bar is not an error: it gives Other, and the id is still
        // read.
        QTest::newRow("other word") << u"别的|6"_s << int(documents::OpenMode::Other) << qint64(6);
        QTest::newRow("no bar") << u"草稿"_s << -1 << qint64(0);
        // The whole part after the bar has to be a number. It is refused outright and not cut down
        // to its leading 1.
        QTest::newRow("id not a number") << u"草稿|1 OR 1=1"_s << -1 << qint64(0);
    }
    void openTags()
    {
        QFETCH(QString, tag);
        QFETCH(int, mode);
        QFETCH(qint64, id);
        if (mode < 0) {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, documents::parseDraftOpenTag(tag));
            return;
        }
        const auto t = documents::parseDraftOpenTag(tag);
        QCOMPARE(int(t.mode), mode);
        QCOMPARE(t.id, id);
        // Other doesn't keep the word it came from, so that tag can't be rebuilt. The remaining
        // modes must survive the round trip unchanged.
        if (t.mode != documents::OpenMode::Other)
            QCOMPARE(documents::draftOpenTag(t.mode, t.id), tag);
    }

    void restoreBody()
    {
        // Sent by 杨磊 (0006, GW006 阳光花园管理处) to GW005 (陈静, 工程部).
        const qint64 id = db_.db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件类型, 文件标题, 模板类型, 文件内容, 文件修改内容, 部门, 岗位, 拟稿人, "
            "拟稿日期, 发送日期, 紧急程度, 收件岗位, 是否发送) VALUES ('阳光2025-07', 'LX01', '外墙', 'HTML', 'frozen', ?, "
            "'0105', 'GW006', '0006', '2025-03-17', '2025-03-18 09:00:00', '急', 'GW005', 1)"_s,
            {u"<P>阳光2025-07</P><TABLE><TR><TD>外墙</TD><TD>杨磊</TD><TD>阳光花园管理处</TD><TD>急</TD>"
             "<TD>2025-03-18 09:00:00</TD><TD>陈静</TD><TD>Chen Jing</TD><TD>工程部</TD></TR></TABLE>"_s},
            u"UniqueID"_s);
        const auto d = service().storedDraft(id);
        QVERIFY(d && !d->isRichText() && d->has修改内容);
        const QString body = service().restoreBody(*d);
        // Sent values must turn back into placeholders so that the body can be filled again, for
        // example 外墙 into 《标题》 and 陈静 into 《审批人》. All nine are checked, and the message prints the
        // body if one is absent.
        for (const QString& p : {u"《编号自动生成》"_s, u"《标题》"_s, u"《拟稿人》"_s, u"《拟稿部门》"_s, u"《紧急程度》"_s,
                                 u"《发送日期》"_s, u"《审批人》"_s, u"《审批人Eng》"_s, u"《审批部门》"_s})
            QVERIFY2(body.contains(p), qPrintable(p + u" in "_s + body));
        QVERIFY(!service().storedDraft(id + 1000));
    }
    void bodyPictures()
    {
        const QString folder = db_.paths().folder(u"HTMLTemplate"_s);
        QDir().mkpath(folder + u"/fileimg"_s);
        for (const QString& name : {u"a.jpg"_s, u"b.jpg"_s}) {
            QFile f(folder + u"/fileimg/"_s + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name.toLatin1() + "-bytes");
        }
        // A row left from an earlier save. The body no longer mentions old.jpg, so saving has to
        // remove the row.
        db_.db().exec(u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (9, 'old.jpg', NULL)"_s);
        const QString body = u"<P><IMG src=\"fileimg/a.jpg\"><IMG src=\"fileimg/b.jpg\"><IMG src=\"../../x.jpg\">"
                             "<IMG src=\"fileimg/gone.jpg\"></P>"_s;
        const auto saved = service().saveBodyPictures(9, body);
        // a.jpg, b.jpg and gone.jpg make three. A missing file still gets a row, without bytes,
        // whereas the name leading out of the folder gets none.
        QCOMPARE(saved.stored, 3);
        QCOMPARE(saved.refused, QStringList{u"../../x.jpg"_s});
        QCOMPARE(saved.missing, QStringList{u"fileimg/gone.jpg"_s});
        // Ordering by ID shows that the rows were added in the order of the images in the body.
        const QString sql = u"SELECT FileID, ImageName, Image FROM XZ文件记录图片 WHERE FileID = ? ORDER BY ID"_s;
        QCOMPARE(testsupport::readBack(db_.db(), sql, {9}),
                 (QStringList{u"9|fileimg/a.jpg|a.jpg-bytes"_s, u"9|fileimg/b.jpg|b.jpg-bytes"_s, u"9|fileimg/gone.jpg|"_s}));
        // Forwarding copies them; saving the forwarding draft again does not add them twice.
        QCOMPARE(service().copyForwardedPictures(12, 9), 3);
        // The count is again 3 although no row is added. The check below on document 12 would see
        // 6 rows if the copies had piled up.
        QCOMPARE(service().copyForwardedPictures(12, 9), 3);
        QCOMPARE(testsupport::readBack(db_.db(), sql, {12}).size(), 3);
        // Document 99 has no pictures, so there is nothing to copy and the result is 0.
        QCOMPARE(service().copyForwardedPictures(13, 99), 0);
    }
    // A picture whose file is gone keeps the bytes stored before under its
    // name: the document's own, else those of the document it was re-drafted
    // from; with neither its row has no bytes and it is listed as missing.
    void goneFileKeepsItsStoredBytes_data()
    {
        QTest::addColumn<QString>("own");        // stored for the document before; empty: none
        QTest::addColumn<QString>("source");     // stored for the re-drafted document; empty: none
        QTest::addColumn<QString>("kept");
        QTest::newRow("its own") << u"own-bytes"_s << QString() << u"own-bytes"_s;
        QTest::newRow("its own first") << u"own-bytes"_s << u"source-bytes"_s << u"own-bytes"_s;
        QTest::newRow("the re-drafted one's") << QString() << u"source-bytes"_s << u"source-bytes"_s;
        QTest::newRow("none") << QString() << QString() << QString();
    }
    void goneFileKeepsItsStoredBytes()
    {
        QFETCH(QString, own);
        QFETCH(QString, source);
        QFETCH(QString, kept);
        const QString name = u"fileimg/gone.png"_s;
        const QString insert = u"INSERT INTO XZ文件记录图片 (FileID, ImageName, Image) VALUES (?, ?, ?)"_s;
        // This picture is not in the body saved below, so its row must vanish; stored bytes are
        // kept only for names still in use.
        db_.db().exec(insert, {9, u"fileimg/dropped.png"_s, QByteArray("dropped-bytes")});
        // An empty own value still inserts a row, with NULL bytes. Such a row must not stop the
        // search, or the re-drafted document's picture would never be reached.
        db_.db().exec(insert, {9, name, own.isEmpty() ? QVariant() : QVariant(own.toLatin1())});
        if (!source.isEmpty())
            db_.db().exec(insert, {12, name, source.toLatin1()});
        // The last argument names the re-drafted document, 12, whose pictures serve as the second
        // choice. No file is created in the folder, so any bytes kept come from the database.
        const auto saved = service().saveBodyPictures(9, u"<P><IMG src=\"fileimg/gone.png\"></P>"_s, 12);
        QCOMPARE(saved.stored, 1);
        // A picture counts as missing only if no bytes were found anywhere. With "own-bytes" kept
        // the list stays empty, although the file itself is gone.
        QCOMPARE(saved.missing, kept.isEmpty() ? QStringList{name} : QStringList{});
        QCOMPARE(testsupport::readBack(db_.db(), u"SELECT ImageName, Image FROM XZ文件记录图片 WHERE FileID = ? ORDER BY ID"_s,
                                       {9}),
                 QStringList{name + u'|' + kept});
    }
};

QTEST_GUILESS_MAIN(TestDraftService)
#include "test_DraftService.moc"
