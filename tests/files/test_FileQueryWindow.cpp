#include "files/CompanyFileService.h"
#include "files/Frm公司文件查询.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::drive::clickCell;

// The query window driven as a user does, under the client's own
// application object: searching, the level refusal, choosing rows, opening
// and downloading.
class TestFileQueryWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    QTemporaryDir out_;

    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    void at(const QString& code, const QString& post)
    {
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = code;
        fixture_.session().user.CurrentPostCode = post;
    }

    // The window shown and active, every file listed and the first chosen
    // by a click; its list, or null where the window was not shown.
    static platform::FlexGrid* firstFileChosen(files::Frm公司文件查询& w)
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        testing::drive::makeActive(&w);
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"comLook"_s), Qt::LeftButton);
        clickCell(grid, 1, 1);
        return grid;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.fileDialogs().clear();
    }

    void searchListsWithinTheLevelAndRefusesAHigherOne()
    {
        at(u"0002"_s, u"GW002"_s);
        files::Frm公司文件查询 w(fixture_.session());
        w.show();
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(child<QComboBox>(&w, u"Combo1"_s)->currentText(), u"全部"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"comLook"_s), Qt::LeftButton);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(1, 1), u"WJ2026-002"_s);
        QCOMPARE(grid->textMatrix(1, 7), u"张伟"_s);
        QCOMPARE(grid->textMatrix(1, 9), u"√"_s);
        QCOMPARE(grid->textMatrix(2, 9), u"×"_s);
        QTest::keyClicks(child<QLineEdit>(&w, u"txtJB"_s), u"3"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"comLook"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"您的权限不能查看级别为 3 的文件!"_s});
        QCOMPARE(grid->rows(), 2);
        QVERIFY(grid->textMatrix(1, 1).isEmpty());
    }

    // The status bar has its panels: 部门 and 登录岗位 with the empty panels
    // after them, the progress texts in panel 5, the date and the time.
    void theStatusBarHasItsPanels()
    {
        at(u"0002"_s, u"GW002"_s);
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
        files::Frm公司文件查询 w(fixture_.session());
        w.show();
        QWidget* bar = child<QWidget>(&w, u"StatusBar1"_s);
        QCOMPARE(child<QLabel>(bar, u"StatusBar1(1)"_s)->text(), u"部门"_s);
        QVERIFY(child<QLabel>(bar, u"StatusBar1(2)"_s)->text().isEmpty());
        QCOMPARE(child<QLabel>(bar, u"StatusBar1(3)"_s)->text(), u"登录岗位"_s);
        QVERIFY(child<QLabel>(bar, u"StatusBar1(4)"_s)->text().isEmpty());
        QVERIFY(child<QLabel>(bar, u"StatusBar1(9)"_s)->text().contains(u"13"_s));
        QVERIFY(child<QLabel>(bar, u"StatusBar1(10)"_s)->text().contains(u"10:05"_s));
        QTest::mouseClick(child<QPushButton>(&w, u"comLook"_s), Qt::LeftButton);
        QCOMPARE(child<QLabel>(bar, u"StatusBar1(5)"_s)->text(), u"统计完成,请查阅!"_s);
    }

    // Two quick Enters on a file's row open it once: one copy written and
    // handed to the desktop once. Enter on the row a while later opens it
    // again.
    void twoQuickEntersOpenTheFileOnce()
    {
        at(u"0002"_s, u"GW002"_s);
        const QDateTime start(QDate(2026, 12, 13), QTime(10, 5));
        fixture_.clock().fix(start);
        files::Frm公司文件查询 w(fixture_.session());
        auto* grid = firstFileChosen(w);
        QVERIFY(grid);
        QCOMPARE(grid->textMatrix(1, 9), u"√"_s);
        fixture_.shell().clear();
        const QStringList before = QDir(fixture_.paths().scratchFolder()).entryList(QDir::Files);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        const QStringList written = QDir(fixture_.paths().scratchFolder()).entryList(QDir::Files);
        QCOMPARE(written.size(), before.size() + 1);
        QVERIFY2(!fixture_.shell().opened.at(0).contains(u"(2)"_s), qPrintable(fixture_.shell().opened.at(0)));
        QVERIFY(fixture_.messages().shown.isEmpty());

        fixture_.clock().fix(start.addSecs(10));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(fixture_.shell().opened.size(), 2);
    }

    // A file the desktop has no program for: Enter on its row writes it,
    // and the user is told where it was written and that nothing opened it.
    void aFileNoProgramOpensIsSaid()
    {
        at(u"0002"_s, u"GW002"_s);
        files::Frm公司文件查询 w(fixture_.session());
        auto* grid = firstFileChosen(w);
        QVERIFY(grid);
        fixture_.shell().clear();
        fixture_.shell().succeed = false;
        const QStringList before = QDir(fixture_.paths().scratchFolder()).entryList(QDir::Files);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(fixture_.shell().opened.size(), 1);
        const QString path = fixture_.shell().opened.at(0);
        QVERIFY(QFile::exists(path));
        QCOMPARE(QDir(fixture_.paths().scratchFolder()).entryList(QDir::Files).size(), before.size() + 1);
        QCOMPARE(fixture_.messages().shown.size(), 1);
        const platform::Message& said = fixture_.messages().shown.at(0);
        QVERIFY2(said.text.contains(QDir::toNativeSeparators(path)), qPrintable(said.text));
        QVERIFY2(said.text.contains(u"没有能打开"_s), qPrintable(said.text));
        QCOMPARE(said.icon, platform::Icon::Exclamation);
        fixture_.shell().succeed = true;
    }

    void downloadFollowsTheRowAndIsCheckedAtTheRead()
    {
        // A stored file of many pieces, none alike, so that a piece lost,
        // doubled or out of order shows in the copy.
        QByteArray stored = QByteArrayLiteral("PK\x03\x04");
        for (int i = 0; stored.size() < 300001; ++i)
            stored.append(QByteArray::number(i * 7919) + ',');
        fixture_.db().exec(u"UPDATE 公司文件信息 SET 文件 = ? WHERE 编号 = 'WJ2026-002'"_s, {stored});
        const QByteArray expected = QByteArray::fromHex(
            fixture_.directly(u"SELECT hex(文件) FROM 公司文件信息 WHERE 编号 = 'WJ2026-002' COLLATE BINARY"_s).value(0).toLatin1());
        QCOMPARE(expected.size(), stored.size());
        at(u"0002"_s, u"GW002"_s);
        files::Frm公司文件查询 w(fixture_.session());
        w.show();
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        auto* download = child<QPushButton>(&w, u"comDownLoad"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"comLook"_s), Qt::LeftButton);
        QVERIFY(!download->isEnabled());
        clickCell(grid, 2, 1);
        QVERIFY(!download->isEnabled());
        clickCell(grid, 1, 1);
        QVERIFY(download->isEnabled());
        fixture_.fileDialogs().answers << out_.filePath(u"合同"_s);
        QTest::mouseClick(download, Qt::LeftButton);
        QFile saved(out_.filePath(u"合同.docx"_s));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll() == expected);   // the stored bytes, every one
        // A move with the arrow keys chooses the other row: the button follows it.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->row(), 2);
        QVERIFY(!download->isEnabled());
    }

    // 下载 follows the row the user chose last, whichever way: a click on a
    // data cell or on the row number, a drag, an arrow key, Tab into the
    // list just filled (its first row); a press on the caption row chooses
    // nothing. Row 1 may be downloaded, row 2 may not.
    void downloadTakesTheChosenRow_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("data cell") << u"cell"_s << true;
        QTest::newRow("row number") << u"fixed"_s << true;
        QTest::newRow("drag onto row 1") << u"drag"_s << true;
        QTest::newRow("arrow up onto row 1") << u"up"_s << true;
        QTest::newRow("arrow down off row 1") << u"down"_s << false;
        QTest::newRow("caption press") << u"caption"_s << true;
        QTest::newRow("Tab into the list") << u"tab"_s << true;
        QTest::newRow("Shift+Tab into the list") << u"back"_s << true;
    }
    void downloadTakesTheChosenRow()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, enabled);
        at(u"0002"_s, u"GW002"_s);
        files::Frm公司文件查询 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        auto* download = child<QPushButton>(&w, u"comDownLoad"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"comLook"_s), Qt::LeftButton);
        QCOMPARE(grid->textMatrix(1, 9), u"√"_s);
        if (gesture == u"cell"_s) {
            testing::drive::clickCell(grid, 2, 3);
            testing::drive::clickCell(grid, 1, 3);
        } else if (gesture == u"fixed"_s) {
            testing::drive::clickCell(grid, 2, 3);
            testing::drive::clickCell(grid, 1, 0);
        } else if (gesture == u"drag"_s) {
            testing::drive::dragCells(grid, 2, 3, 1, 3);
        } else if (gesture == u"up"_s) {
            testing::drive::clickCell(grid, 2, 3);
            testing::drive::key(grid, Qt::Key_Up);
        } else if (gesture == u"down"_s) {
            testing::drive::clickCell(grid, 1, 3);
            testing::drive::key(grid, Qt::Key_Down);
        } else if (gesture == u"caption"_s) {
            testing::drive::clickCell(grid, 1, 3);
            testing::drive::clickCell(grid, 0, 3);
        } else if (gesture == u"tab"_s || gesture == u"back"_s) {
            // Into the list just filled, its caption row current.
            testing::drive::makeActive(&w);
            testing::drive::tabInto(grid, gesture == u"back"_s);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            QCOMPARE(grid->row(), 1);
        }
        QCOMPARE(download->isEnabled(), enabled);
        QVERIFY(fixture_.messages().texts().isEmpty());
        if (!enabled)
            return;
        fixture_.fileDialogs().answers << out_.filePath(gesture);
        QTest::mouseClick(download, Qt::LeftButton);
        QFile saved(out_.filePath(gesture + u".docx"_s));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray::fromHex("504B0304140000000000"));
        QCOMPARE(fixture_.messages().texts(), QStringList{u"文件下载成功!"_s});
    }

    // A file already at the target is replaced only when the user says Yes to
    // the window's own question; No leaves it untouched and says nothing more.
    void downloadAsksBeforeReplacingAFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void downloadAsksBeforeReplacingAFile()
    {
        QFETCH(bool, replace);
        at(u"0002"_s, u"GW002"_s);
        const QString target = out_.filePath(u"已有.docx"_s);
        {
            QFile existing(target);
            QVERIFY(existing.open(QIODevice::WriteOnly));
            existing.write("old");
        }
        files::Frm公司文件查询 w(fixture_.session());
        w.show();
        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QTest::mouseClick(child<QPushButton>(&w, u"comLook"_s), Qt::LeftButton);
        clickCell(grid, 1, 1);
        fixture_.fileDialogs().answers << out_.filePath(u"已有"_s);
        fixture_.messages().answers << (replace ? platform::Answer::Yes : platform::Answer::No);
        QTest::mouseClick(child<QPushButton>(&w, u"comDownLoad"_s), Qt::LeftButton);

        const auto& shown = fixture_.messages().shown;
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().text, u"该文件已存在，要覆盖吗？"_s);
        QCOMPARE(shown.first().title, u"警告"_s);
        QCOMPARE(shown.first().buttons, platform::Buttons::YesNo);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        if (replace) {
            QCOMPARE(saved.readAll(), QByteArray::fromHex("504B0304140000000000"));
            QCOMPARE(fixture_.messages().texts(),
                     (QStringList{u"该文件已存在，要覆盖吗？"_s, u"文件下载成功!"_s}));
            QCOMPARE(shown.last().title, u"物业管理Olvex2008版"_s);
        } else {
            QCOMPARE(saved.readAll(), QByteArray("old"));
            QCOMPARE(fixture_.messages().shown.size(), 1);
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFileQueryWindow)
#include "test_FileQueryWindow.moc"
