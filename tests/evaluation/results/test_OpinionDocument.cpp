/*
 * Each case writes opinion paragraphs to a Word file, has a Python script unpack it and flatten
 * every body paragraph to one string, and compares the strings in document order. Together the
 * cases cover filled blocks, one empty block, and targets that cannot be written, which must raise
 * AppError and leave no file behind. The first two cases share the class's temporary folder under
 * different file names, so they don't depend on their order.
 */
#include "evaluation/results/OpinionDocument.h"
#include "platform/core/AppError.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace evaluation::results;

// The opinions document read back with python's zip and XML readers:
// paragraph texts with their sizes, bold and alignment.
class TestOpinionDocument : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Gives one entry per paragraph as text|size, then b for bold and c for centred: "32bc" is
    // size value 32, in half-points so 16 pt, bold and centred.
    static QStringList readBack(const QString& path)
    {
        // Size and bold come from the paragraph mark's properties, not from the runs; a paragraph
        // without a size there makes the script fail. A line break inside a paragraph reads as
        // "/", which tells it from a new paragraph.
        const QString script = uR"(
import sys, zipfile, xml.etree.ElementTree as ET
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
assert '[Content_Types].xml' in z.namelist() and '_rels/.rels' in z.namelist()
body = ET.fromstring(z.read('word/document.xml')).find(W + 'body')
for p in body.findall(W + 'p'):
    text = ''
    for r in p.iter():
        if r.tag == W + 't': text += r.text or ''
        if r.tag == W + 'br': text += '/'
    sz = p.find(W + 'pPr/' + W + 'rPr/' + W + 'sz').get(W + 'val')
    b = 'b' if p.find(W + 'pPr/' + W + 'rPr/' + W + 'b') is not None else ''
    jc = p.find(W + 'pPr/' + W + 'jc')
    c = 'c' if jc is not None and jc.get(W + 'val') == 'center' else ''
    sys.stdout.buffer.write(('%s|%s%s%s\n' % (text, sz, b, c)).encode('utf-8'))
)"_s;
        QProcess p;
        p.start(testing::python3(), {u"-c"_s, script, path});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            qFatal("read back failed: %s", p.readAllStandardError().constData());
        // Skipping empty parts drops only the piece after the last newline, since an empty
        // paragraph still reads "|20".
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private slots:
    void blocksInOrder()
    {
        const QString path = dir_.filePath(u"意见.docx"_s);
        writeWordDocument(path, opinionParagraphs(u"2026-10-01 至 2026-12-31"_s,
                                                  {{u"管理处季度考核"_s, u"总公司"_s, u"第一行\r\n第二行 <&>"_s},
                                                   {u"客服岗位月度考核"_s, u"财务部"_s, QString()}}));
        // Two heading paragraphs and four per block, the first of them blank: 2 + 2 × 4 = 10. The
        // CR LF pair must give a single break.
        QCOMPARE(readBack(path), (QStringList{
                                     u"考评意见|32bc"_s,
                                     u"2026-10-01 至 2026-12-31|24c"_s,
                                     u"|20"_s,
                                     u"管理处季度考核|20"_s,
                                     u"总公司|20"_s,
                                     u"意见：第一行/第二行 <&>|20"_s,
                                     u"|20"_s,
                                     u"客服岗位月度考核|20"_s,
                                     u"财务部|20"_s,
                                     u"意见：|20"_s,
                                 }));
    }

    // The grid's one empty row before any query.
    void emptyGridExport()
    {
        const QString path = dir_.filePath(u"空.docx"_s);
        writeWordDocument(path, opinionParagraphs(u" 至 "_s, {{}}));
        QCOMPARE(readBack(path), (QStringList{u"考评意见|32bc"_s, u" 至 |24c"_s, u"|20"_s, u"|20"_s, u"|20"_s,
                                              u"意见：|20"_s}));
    }

    void failureWritesNothing()
    {
        // Hides the member of the same name, so the file listing below sees nothing the other
        // tests wrote.
        QTemporaryDir dir_;
        // A folder in the way, and a folder that does not exist.
        QVERIFY(QDir(dir_.path()).mkdir(u"taken.docx"_s));
        QVERIFY_THROWS_EXCEPTION(platform::AppError,
                                 writeWordDocument(dir_.filePath(u"taken.docx"_s), opinionParagraphs(u"x"_s, {})));
        QVERIFY(QFileInfo(dir_.filePath(u"taken.docx"_s)).isDir());
        QVERIFY_THROWS_EXCEPTION(platform::AppError,
                                 writeWordDocument(dir_.filePath(u"missing/x.docx"_s), opinionParagraphs(u"x"_s, {})));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), QStringList());
        // An existing file is replaced whole.
        const QString path = dir_.filePath(u"old.docx"_s);
        {
            // The inner scope closes the file before it is replaced.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        writeWordDocument(path, opinionParagraphs(u"p"_s, {}));
        // Without blocks only the title and the period remain; leftover "old" bytes would not open
        // as a zip.
        QCOMPARE(readBack(path).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestOpinionDocument)
#include "support/Python.h"
#include "test_OpinionDocument.moc"
