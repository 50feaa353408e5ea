/*
 * Works the attachment window of a contract with real files from a temporary folder: they are
 * uploaded, chosen in the grid, opened and deleted. Results are read from 合同附件 and from what the
 * fixture recorded of messages, file dialogs and shell calls. The fixture answers the dialogs, so
 * a test must queue its answers before the click that asks for them. open() names the contract by
 * a caption, and cleanup() closes the windows after a test; readForUpload() is also tested by
 * itself, without a window.
 */
#include "contracts/ContractAttachmentService.h"
#include "contracts/ContractWindows.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAttachmentWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    QTemporaryDir files_;

    template <typename T> T* child(QWidget* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    void click(QWidget* w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    QString file(const QString& name, const QByteArray& content)
    {
        // WriteOnly truncates, so a data row may reuse a name from the row before. The file is
        // closed when f goes out of scope, before the caller uses the path.
        QFile f(files_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }
    // Opens the window as an opener would, naming the contract in Label1.
    QWidget* open(const QString& caption)
    {
        platform::ChildWindow* w = fixture_.session().windows().instance(u"frm合同附件处理"_s, nullptr);
        child<QLabel>(w, u"Label1"_s)->setText(caption);
        // The caption must be set by now, since a bad one is reported while the window opens. A
        // window that doesn't appear gives null, which the tests check: QVERIFY returns without a
        // value and can't be used in a function that returns a pointer.
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        w->activateWindow();
        QTest::qWait(50);
        return w;
    }
    void clickRow(platform::FlexGrid* grid, int row)
    {
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the grid itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // Uploads a file chosen through "…", named and typed as given.
    void upload(QWidget* w, const QString& path, const QString& name, const QString& type)
    {
        // The answer has to wait before Command5 asks for a file. Name and type are set after it,
        // because choosing a file fills both boxes from the file name.
        fixture_.fileDialogs().answers = {path};
        click(w, u"Command5"_s);
        child<QLineEdit>(w, u"Text2"_s)->setText(name);
        child<QComboBox>(w, u"Combo1"_s)->setEditText(type);
        click(w, u"Command2"_s);
    }

private slots:
    void init()
    {
        fixture_.reset();
        // init() runs before every test and data row, but the window is registered just once per
        // session.
        if (!fixture_.session().windows().has(u"frm合同附件处理"_s))
            contracts::registerWindows(fixture_.session());
    }
    void cleanup() { fixture_.session().windows().closeAll(); }

    void readingInBlocks()
    {
        QList<int> values;
        int maximum = -1;
        // 5003 bytes are two full blocks of 2048 and a rest of 907, so the maximum is 3 and
        // progress goes 0, 1, 2, 3. The differing last bytes show that the rest is read in its
        // place.
        const QByteArray content = QByteArray(2 * 2048 + 904, 'x') + QByteArray("end");
        const QByteArray read = contracts::readForUpload(file(u"a.bin"_s, content), [&](int m, int v) {
            maximum = m;
            values.append(v);
        });
        QCOMPARE(read, content);
        QCOMPARE(maximum, 3);
        QCOMPARE(values, (QList<int>{0, 1, 2, 3}));
        values.clear();
        // 4096 bytes are exactly two blocks with no rest; here the reported steps are 0, 2, 3.
        contracts::readForUpload(file(u"b.bin"_s, QByteArray(4096, 'y')), [&](int, int v) { values.append(v); });
        QCOMPARE(values, (QList<int>{0, 2, 3}));
    }

    void aCaptionWithoutBlank()
    {
        // Without a blank there is no number to cut out of the caption. The window reports an
        // error but stays open, and an upload from it must store nothing.
        QWidget* w = open(u"Label1"_s);
        QVERIFY(w);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"无效的过程调用或参数"_s});
        upload(w, file(u"c.txt"_s, "hello world"), u"c"_s, u"txt"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 合同附件 NOT INDEXED"_s), QStringList{u"1"_s});   // the demo's
    }

    void aNumberPaddedWithBlanksIsCutAtTheFirst()
    {
        QWidget* w = open(u"HT2024-001   "_s);
        QVERIFY(w);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The caption row and one attachment: the number was cut to HT2024-001 and matched. Had
        // the trailing blanks been kept, the row would show that they don't matter to the lookup.
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 2), u"验收标准"_s);
        QCOMPARE(grid->colWidth(4), 0);
    }

    // "打开" and "删除" take the attachment last chosen, by click or key;
    // a type typed into the box is used but never added to its list.
    void theAttachmentChosenIsTheOneTaken_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("deleted");   // the 文件名 gone after "删除"; empty: none
        // Row 1 is 合同 and row 2 is 方案, in the order of upload. "click 2, up" thus ends on row 1,
        // and row 0 is the caption row, which chooses nothing.
        QTest::newRow("click") << u"click 2"_s << u"方案"_s;
        QTest::newRow("click, then Up") << u"click 2, up"_s << u"合同"_s;
        QTest::newRow("click, then Down") << u"click 1, down"_s << u"方案"_s;
        QTest::newRow("drag") << u"drag 1 2"_s << u"方案"_s;
        QTest::newRow("caption click") << u"click 0"_s << QString();
    }
    void theAttachmentChosenIsTheOneTaken()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, deleted);
        fixture_.db().exec(u"DELETE FROM 合同附件"_s);
        QWidget* w = open(u"HT2024-001 阳光花园电梯改造工程合同"_s);
        QVERIFY(w);
        auto* type = child<QComboBox>(w, u"Combo1"_s);
        const int types = type->count();
        upload(w, file(u"a.doc"_s, QByteArray(100, 'a')), u"合同"_s, u"doc"_s);
        upload(w, file(u"b.docx"_s, QByteArray(100, 'b')), u"方案"_s, u"docx"_s);
        type->setFocus();
        // The key goes to the line edit inside the editable combo box, where typing takes place.
        QTest::keyClick(type->lineEdit(), Qt::Key_Return);   // the typed "docx" stays out of the list
        QCOMPARE(type->count(), types);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 3);
        grid->setFocus();
        // "click 2, up" becomes the steps "click 2" and "up", and "drag 1 2" goes from row 1 to
        // row 2 within column 1. A step that is neither click, drag nor up counts as Down.
        for (const QString& step : gesture.split(u", "_s)) {
            const QStringList p = step.split(u' ');
            if (p[0] == u"click"_s)
                clickRow(grid, p[1].toInt());
            else if (p[0] == u"drag"_s)
                testing::drive::dragCells(grid, p[1].toInt(), 1, p[2].toInt(), 1);
            else
                QTest::keyClick(grid, p[0] == u"up"_s ? Qt::Key_Up : Qt::Key_Down);
        }
        // "打开" is enabled exactly when a row has been chosen.
        QCOMPARE(child<QPushButton>(w, u"Command1"_s)->isEnabled(), !deleted.isEmpty());
        // The two uploads left messages of their own. The Yes is queued for the question that
        // deleting asks.
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command3"_s);
        QStringList left{u"合同"_s, u"方案"_s};
        left.removeAll(deleted);
        QCOMPARE(fixture_.directly(u"SELECT 文件名 FROM 合同附件 ORDER BY ID"_s), left);
    }

    void uploadingAndOpening()
    {
        fixture_.db().exec(u"DELETE FROM 合同附件"_s);   // the demo's own attachment
        QWidget* w = open(u"HT2024-001 阳光花园电梯改造工程合同"_s);
        QVERIFY(w);
        const QString path = file(u"合同.副本.doc"_s, QByteArray(2 * 2048 + 904, 'd'));
        fixture_.fileDialogs().answers = {path};
        click(w, u"Command5"_s);
        // The name is cut at its first dot, not the last: 合同.副本.doc gives 合同 and 副本.doc.
        QCOMPARE(child<QLineEdit>(w, u"Text2"_s)->text(), u"合同"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentText(), u"副本.doc"_s);
        child<QComboBox>(w, u"Combo1"_s)->setEditText(u"doc"_s);
        click(w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"文件上传成功！"_s});
        // 5000 bytes are two blocks of 2048 and a rest of 904, three steps in all.
        QCOMPARE(child<QProgressBar>(w, u"ProgressBar1"_s)->value(), 3);
        QCOMPARE(fixture_.directly(u"SELECT 合同编号 || '|' || 文件名 || '|' || 文件类型 || '|' || length(附件) FROM 合同附件"_s),
                 QStringList{u"HT2024-001|合同|doc|5000"_s});

        // Two more: a path that climbs out of any folder, and a program.
        upload(w, file(u"x.bin"_s, "MZ-not-really-a-program"), u"..\\..\\Command"_s, u"Dll"_s);
        upload(w, file(u"y.bin"_s, "MZ-not-really-a-program"), u"setup"_s, u"exe"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);

        auto* openButton = child<QPushButton>(w, u"Command1"_s);
        QVERIFY(!openButton->isEnabled());
        clickRow(grid, 1);
        QVERIFY(openButton->isEnabled());
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        // The file is opened under the name and type stored with it, not under that of the file
        // uploaded.
        QVERIFY(fixture_.shell().opened.first().endsWith(u"/合同.doc"_s));

        for (int row : {2, 3}) {
            // Clearing drops earlier answers and the record of questions, so the count of 1 below
            // belongs to this row alone. The shell count stays at 1 from the document opened
            // before.
            fixture_.fileDialogs().clear();
            clickRow(grid, row);
            click(w, u"Command1"_s);   // no folder picked: nothing written, nothing run
            QCOMPARE(fixture_.shell().opened.size(), 1);
            QCOMPARE(fixture_.shell().started, QStringList());
            QCOMPARE(fixture_.fileDialogs().asked.size(), 1);
        }

        // Deleting the current row keeps "打开" enabled; it then opens the new current row under its own name.
        clickRow(grid, 1);
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command3"_s);
        QCOMPARE(grid->rows(), 3);
        // The rows are numbered anew: the former row 2 is now row 1.
        QCOMPARE(grid->textMatrix(1, 0), u"1"_s);
        QVERIFY(openButton->isEnabled());
        fixture_.fileDialogs().clear();
        click(w, u"Command1"_s);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        QCOMPARE(fixture_.fileDialogs().asked.size(), 1);   // the current row is now the Dll, saved not opened
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 合同附件 NOT INDEXED"_s), QStringList{u"2"_s});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAttachmentWindow)
#include "test_AttachmentWindow.moc"
