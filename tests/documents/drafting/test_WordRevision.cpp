/*
 * Tests the functions that detect and switch on change tracking in a Word package, and the one
 * that tells package extensions from others. The input zips are built, and the switched-on results
 * read back, by scripts in a Python child process, so the zip code under test is not checked
 * against itself. Where a slot has a partner ending in _data, Qt Test runs it once per row of that
 * table.
 */
#include "documents/drafting/WordRevision.h"
#include "platform/core/AppError.h"
#include "support/Python.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Python's zipfile, not ours: builds a package from parts, or lists a
// package's parts with their texts ("name=text" per part).
QByteArray runPython(const QString& script, const QByteArray& input)
{
    // Failures here end the whole test program through qFatal, because QVERIFY expands to a bare
    // return and can't be used in a function that returns a value.
    QProcess python;
    python.start(testing::python3(), {u"-c"_s, script});
    if (!python.waitForStarted(30000))
        qFatal("python3 did not start");
    python.write(input);
    // Both scripts read stdin to its end, so without this close they would block until the 60
    // second wait ran out.
    python.closeWriteChannel();
    // An uncaught Python exception gives a non-zero exit code, so a failed assert in a script is
    // caught here too.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        qFatal("python3 failed: %s", python.readAllStandardError().constData());
    return python.readAllStandardOutput();
}

// Empty settings leave word/settings.xml out of the zip altogether, since an empty bytes object
// counts as false in Python.
QByteArray buildPackage(const QString& settings)
{
    const QString script = uR"PY(
import sys, io, zipfile
settings = sys.stdin.buffer.read()
out = io.BytesIO()
with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    z.writestr('word/document.xml', '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>正文</w:t></w:r></w:p></w:body></w:document>')
    if settings:
        z.writestr('word/settings.xml', settings)
sys.stdout.buffer.write(out.getvalue())
)PY"_s;
    return runPython(script, settings.toUtf8());
}

// The children of w:settings by local name, and whether document.xml came through.
QStringList readPackage(const QByteArray& package)
{
    // testzip returns None only if every entry's checksum matches. A value is appended only where
    // w:val exists: a tab stop of 420 reads "w:defaultTabStop=420", while a zoom with only
    // w:percent reads "w:zoom".
    const QString script = uR"PY(
import sys, io, zipfile
import xml.etree.ElementTree as ET
W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'
z = zipfile.ZipFile(io.BytesIO(sys.stdin.buffer.read()))
assert z.testzip() is None
out = []
if 'word/settings.xml' in z.namelist():
    root = ET.fromstring(z.read('word/settings.xml'))
    for child in root:
        name = child.tag.replace(W, 'w:')
        val = child.get(W + 'val')
        out.append(name + ('=' + val if val is not None else ''))
doc = z.read('word/document.xml').decode('utf-8')
out.append('document:' + ('ok' if '正文' in doc else 'lost'))
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)PY"_s;
    return QString::fromUtf8(runPython(script, package)).split(u'\n');
}

// The row fragments use the w: prefix, so the root must declare it or the XML would not parse.
const QString wordNs = u"xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""_s;

} // namespace

class TestWordRevision : public QObject {
    Q_OBJECT
private slots:
    // The switch lands in the settings part at its place in the format's
    // order, read back with Python's zip and XML readers.
    void switchOn_data()
    {
        QTest::addColumn<QString>("children");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("between zoom and defaultTabStop")
            << u"<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"420\"/><w:compat/>"_s
            << QStringList{u"w:zoom"_s, u"w:trackRevisions"_s, u"w:defaultTabStop=420"_s, u"w:compat"_s, u"document:ok"_s};
        // An element with w:val "false" counts as off. Afterwards there must be a single
        // w:trackRevisions without a value, not a second one beside it.
        QTest::newRow("switched off before") << u"<w:trackRevisions w:val=\"false\"/><w:compat/>"_s
                                             << QStringList{u"w:trackRevisions"_s, u"w:compat"_s, u"document:ok"_s};
        QTest::newRow("no children") << QString()
                                     << QStringList{u"w:trackRevisions"_s, u"document:ok"_s};
    }
    void switchOn()
    {
        QFETCH(QString, children);
        QFETCH(QStringList, after);
        const QByteArray package = buildPackage(u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                                "<w:settings "_s + wordNs + u">"_s + children + u"</w:settings>"_s);
        // Guards the starting state: if tracking already read as on, the later checks would prove
        // little.
        QVERIFY(!documents::tracksChanges(package));
        const QByteArray tracked = documents::withTrackedChanges(package);
        QCOMPARE(readPackage(tracked), after);
        QVERIFY(documents::tracksChanges(tracked));
        QCOMPARE(documents::withTrackedChanges(tracked), tracked);   // already on: unchanged
    }

    void packageWithoutSettingsUnchanged()
    {
        // A null QString becomes empty bytes, so the package has no settings part. It must come
        // back byte for byte, with no such part added.
        const QByteArray package = buildPackage(QString());
        QCOMPARE(documents::withTrackedChanges(package), package);
    }

    void notAPackage()
    {
        // Input that is no zip must throw, unlike a valid package without settings, which is
        // returned as it was.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, documents::withTrackedChanges(QByteArray("\xD0\xCF\x11\xE0 old doc")));
    }

    void whichExtensions_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("package");
        QTest::newRow("docx") << u"docx"_s << true;
        // Pairs with the row above to pin down that letter case doesn't matter.
        QTest::newRow("DOCX") << u"DOCX"_s << true;
        QTest::newRow("docm") << u"docm"_s << true;
        QTest::newRow("doc opens as it is") << u"doc"_s << false;
        QTest::newRow("xls") << u"xls"_s << false;
    }
    void whichExtensions()
    {
        QFETCH(QString, extension);
        QFETCH(bool, package);
        QCOMPARE(documents::isWordPackage(extension), package);
    }
};

QTEST_GUILESS_MAIN(TestWordRevision)
#include "test_WordRevision.moc"
