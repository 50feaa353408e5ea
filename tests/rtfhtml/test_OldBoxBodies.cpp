// Bodies as the company's earlier rich-text box saved them (written by
// old_box_bodies.py beside this file), read through both of the client's
// readers: the page the converter makes must show every paragraph and cell
// text the editor's reader finds and nothing of the groups it skips, and a
// save in the editor must keep what both show.
#include "platform/bodies/RichTextFormat.h"
#include "platform/bodies/RtfReader.h"
#include "platform/bodies/RtfWriter.h"
#include "rtfhtml/RtfToHtml.h"
#include "support/Python.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The text of each block of a page (paragraph, cell) as Python's HTML parser
// reads it: entities decoded, the tags' own text left out.
QStringList pageBlocks(const QString& html)
{
    static const char* script = R"PY(
import sys, json
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.blocks = ['']
    def handle_starttag(self, tag, attrs):
        if tag in ('p', 'td', 'tr', 'table', 'div', 'br'):
            self.blocks.append('')
    def handle_endtag(self, tag):
        if tag in ('p', 'td', 'tr', 'table', 'div'):
            self.blocks.append('')
    def handle_data(self, data):
        self.blocks[-1] += data
r = Reader()
r.feed(sys.stdin.buffer.read().decode('utf-8'))
r.close()
sys.stdout.buffer.write(json.dumps([b for b in r.blocks if b.strip()], ensure_ascii=False).encode('utf-8'))
)PY";
    QProcess python;
    python.start(testing::python3(), {u"-c"_s, QString::fromUtf8(script)});
    if (!python.waitForStarted(30000))
        return {u"(python3 did not start)"_s};
    python.write(html.toUtf8());
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {u"(python3 failed) "_s + QString::fromUtf8(python.readAllStandardError())};
    QStringList blocks;
    for (const QJsonValue& v : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        blocks << v.toString();
    return blocks;
}

// Text compared between the editor and the page: a non-breaking space counts
// as a blank, and a tab as the page shows it.
QString comparable(QString text)
{
    text.replace(QChar(0x00A0), u' ');
    text.replace(u'\t', u"\u2003\u2003"_s);
    return text;
}

// The text of every paragraph and cell paragraph the editor holds, in order.
QStringList editorBlocks(const QTextDocument& doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

QList<QTextTable*> tablesOf(const QTextDocument& doc)
{
    QList<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables << t;
    return tables;
}

} // namespace

class TestOldBoxBodies : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QJsonObject manifest_;

    QString bodyNamed(const QString& name) const
    {
        QFile f(dir_.filePath(name + u".rtf"_s));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The page shows each text of `texts` within one of its blocks.
    static void requireShown(const QStringList& texts, const QStringList& blocks, const QString& what)
    {
        QStringList page;
        for (const QString& b : blocks)
            page << comparable(b);
        for (const QString& t : texts) {
            const QString want = comparable(t);
            if (want.trimmed().isEmpty())
                continue;
            const bool found = std::any_of(page.cbegin(), page.cend(), [&](const QString& b) { return b.contains(want); });
            QVERIFY2(found, qPrintable(what + u": «"_s + want + u"» not on the page: "_s + page.join(u" | "_s)));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Beside this file: a relative source path is relative to the build
        // folder, two levels above the test program's.
        const QString source = QDir(QCoreApplication::applicationDirPath() + u"/../.."_s)
                                   .filePath(QFileInfo(QString::fromUtf8(__FILE__)).path());
        const QString script = QDir(source).filePath(u"old_box_bodies.py"_s);
        QVERIFY2(QFileInfo::exists(script), qPrintable(script));
        QProcess python;
        python.start(testing::python3(), {script, dir_.path()});
        QVERIFY2(python.waitForFinished(60000) && python.exitCode() == 0, python.readAllStandardError().constData());
        QFile m(dir_.filePath(u"manifest.json"_s));
        QVERIFY(m.open(QIODevice::ReadOnly));
        manifest_ = QJsonDocument::fromJson(m.readAll()).object();
        QCOMPARE(manifest_.size(), 8);
    }

    void body_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : manifest_.keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    // Both readers, then a save in the editor read back by both.
    void body()
    {
        QFETCH(QString, name);
        const QString rtf = bodyNamed(name);
        QVERIFY(!rtf.isEmpty());
        const QJsonObject expected = manifest_.value(name).toObject();
        QStringList shown, hidden;
        for (const QJsonValue& v : expected.value(u"shown").toArray())
            shown << v.toString();
        for (const QJsonValue& v : expected.value(u"hidden").toArray())
            hidden << v.toString();

        QTextDocument doc;
        platform::readRtf(rtf, doc);
        const QStringList inEditor = editorBlocks(doc);
        requireShown(shown, inEditor, u"editor"_s);

        const QString page = rtfhtml::RtfToHtml(rtf);
        const QStringList blocks = pageBlocks(page);
        requireShown(inEditor, blocks, u"page"_s);
        requireShown(shown, blocks, u"page"_s);
        for (const QString& h : hidden) {
            QVERIFY2(!page.contains(h), qPrintable(h + u" shown: "_s + page));
            for (const QString& t : inEditor)
                QVERIFY2(!t.contains(h), qPrintable(h + u" in the editor: "_s + t));
        }

        // Saved by the editor: the same text for the editor and the page.
        const QString saved = platform::writeRtf(doc);
        QTextDocument again;
        platform::readRtf(saved, again);
        QCOMPARE(editorBlocks(again), inEditor);
        requireShown(inEditor, pageBlocks(rtfhtml::RtfToHtml(saved)), u"page of the saved body"_s);
        if (name != u"unicode_and_symbols")   // every character GBK holds is kept as GBK
            QVERIFY2(!saved.contains(QRegularExpression(u"\\\\u-?[0-9]"_s)), qPrintable(saved));

        // A table keeps its borders, or the lack of them, through the save.
        const QList<QTextTable*> tables = tablesOf(doc);
        if (name.endsWith(u"table")) {
            QCOMPARE(tables.size(), 1);
            const bool bordered = name == u"bordered_table";
            QCOMPARE(platform::richtext::hasRowBorders(tables[0]->format()), bordered);
            QCOMPARE(saved.contains(u"\\trbrdr"_s), bordered);
            QCOMPARE(saved.contains(u"\\clbrdr"_s), bordered);
            const QList<QTextTable*> read = tablesOf(again);
            QCOMPARE(read.size(), 1);
            QCOMPARE(platform::richtext::hasRowBorders(read[0]->format()), bordered);
        }
    }

    // The formatting of a field's result ends with the field.
    void fieldFormattingEndsWithTheField()
    {
        const QString page = rtfhtml::RtfToHtml(bodyNamed(u"hyperlink"_s));
        const QRegularExpression spanOf(u"<span style=\"([^\"]*)\">([^<]*)</span>"_s);
        QString result, after;
        for (const QRegularExpressionMatch& m : spanOf.globalMatch(page)) {
            if (m.captured(2) == u"公司网站")
                result = m.captured(1);
            if (m.captured(2) == u"后文照常")
                after = m.captured(1);
        }
        QVERIFY2(result.contains(u"text-decoration:underline;"_s) && result.contains(u"color:#0000FF;"_s),
                 qPrintable(page));
        QVERIFY2(!after.isEmpty() && !after.contains(u"underline"_s) && !after.contains(u"color:"_s), qPrintable(page));
    }
};

QTEST_MAIN(TestOldBoxBodies)
#include "support/Python.h"
#include "test_OldBoxBodies.moc"
