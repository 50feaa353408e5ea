#include "platform/grid/FlexGrid.h"
#include "print/XlsxProbe.h"
#include "print/frmToExcel.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A report grid: the captions in row 0 (and row 1 with two fixed rows), then
// data rows.
std::unique_ptr<platform::FlexGrid> reportGrid(const QStringList& captions, int fixedRows = 1,
                                               const QStringList& second = {}, int dataRows = 2)
{
    // Columns and rows are set before texts are filled in, so that each cell exists when it is
    // written. A second caption line needs fixedRows of at least 2: with 1, the data loop would
    // start at row 1 and write over it.
    auto g = std::make_unique<platform::FlexGrid>();
    g->setCols(int(captions.size()));
    g->setRows(fixedRows + dataRows);
    g->setFixedRows(fixedRows);
    g->setFixedCols(0);
    for (int j = 0; j < captions.size(); ++j) {
        g->setTextMatrix(0, j, captions[j]);
        if (j < second.size())
            g->setTextMatrix(1, j, second[j]);
        // Each column is 100 wider than the one before, which lets a test recognise a column in
        // the workbook by its width: column 2 has 1200 and comes out as 12 characters.
        g->setColWidth(j, 1000 + 100 * j);
        // The text names its own place in the grid, so "2-2" found in the workbook is known to
        // come from row 2, column 2.
        for (int i = fixedRows; i < fixedRows + dataRows; ++i)
            g->setTextMatrix(i, j, u"%1-%2"_s.arg(i).arg(j));
    }
    return g;
}

} // namespace

// Each test builds its own window on the shared fixture. The helpers find controls by object name,
// so renaming a control in the window breaks them.
class TestFrmToExcel : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};

    static platform::FlexGrid* chooser(print::frmToExcel& w) { return w.findChild<platform::FlexGrid*>(u"Grid1"_s); }
    // The user double-clicks a column's mark away.
    static void unmark(print::frmToExcel& w, int col)
    {
        // The click is aimed at a place on the screen, so the window must be showing first. Tests
        // that call this therefore go on with a visible window. A failed QVERIFY leaves only this
        // helper, not the test that called it.
        if (!w.isVisible()) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        }
        testing::drive::clickIndex(chooser(w), chooser(w)->model()->index(1, col), true);
    }
    // Box 0 holds the path, 1 the title and 2 the sheet name.
    static QLineEdit* box(print::frmToExcel& w, int i) { return w.findChild<QLineEdit*>(u"Text1(%1)"_s.arg(i)); }
    static QStringList marks(print::frmToExcel& w)
    {
        // One text per column from row 1: "√" when the column is to be exported, empty when it
        // isn't.
        QStringList m;
        for (int j = 0; j < chooser(w)->cols(); ++j)
            m.append(chooser(w)->textMatrix(1, j));
        return m;
    }
    static QStringList captions(print::frmToExcel& w)
    {
        QStringList c;
        for (int j = 0; j < chooser(w)->cols(); ++j)
            c.append(chooser(w)->textMatrix(0, j));
        return c;
    }
    QString folder() { return fixture_.paths().programFolder(); }

private slots:
    void init()
    {
        // Runs before each test function and each of its data rows. Several tests count messages
        // or dialog requests from zero and depend on this reset.
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    void controls()
    {
        print::frmToExcel w(fixture_.session());
        QCOMPARE(w.objectName(), u"frmToExcel"_s);
        QCOMPARE(w.findChild<QLabel*>(u"Label1(0)"_s)->text(), u"Excel文件路径和名称"_s);
        QCOMPARE(w.findChild<QLabel*>(u"Label1(1)"_s)->text(), u"文档标题"_s);
        QCOMPARE(w.findChild<QLabel*>(u"Label1(2)"_s)->text(), u"工作表名称"_s);
        QVERIFY(w.findChild<QCheckBox*>(u"Check1"_s)->isChecked());
        QCOMPARE(w.findChild<QCheckBox*>(u"Check1"_s)->text(), u"输出时启动Microsoft Excel程序"_s);
        QCOMPARE(w.findChild<QPushButton*>(u"Command2"_s)->text(), u"确定"_s);
        QCOMPARE(w.findChild<QPushButton*>(u"Command3"_s)->text(), u"退出"_s);
        QVERIFY(w.findChild<QToolButton*>(u"Command1"_s));
        // The label in the status bar is looked up without a name, so the first QLabel found there
        // has to be the one with the hint.
        QCOMPARE(w.findChild<QStatusBar*>(u"StatusBar1"_s)->findChild<QLabel*>()->text(),
                 u"提示: 打“√”表示要输出的列，双击可取消选择。"_s);
        // The caption row and the mark row are there before Config has been called.
        QCOMPARE(chooser(w)->rows(), 2);
        QCOMPARE(chooser(w)->fixedRows(), 1);
    }

    void config_data()
    {
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("marks");
        const QString m = u"√"_s;
        QTest::newRow("captions everywhere") << QStringList{u"编号"_s, u"姓名"_s} << 1 << QStringList{}
                                             << QStringList{u"编号"_s, u"姓名"_s} << QStringList{m, m};
        // A column without a caption gets no mark, so it isn't exported unless the user marks it.
        QTest::newRow("empty caption")
            << QStringList{u"编号"_s, QString(), u"得分"_s} << 1 << QStringList{}
            << QStringList{u"编号"_s, QString(), u"得分"_s} << QStringList{m, QString(), m};
        // The four columns cover how two captions join. "A" over "B" gives "A(B)". "A " over " A"
        // counts as equal once blanks are trimmed, so the upper text is kept alone, with its
        // blank. "A" over nothing still gets brackets, "A()", and nothing over "B" gives "(B)",
        // which is enough for a mark.
        QTest::newRow("two caption rows")
            << QStringList{u"A"_s, u"A "_s, u"A"_s, QString()} << 2 << QStringList{u"B"_s, u" A"_s, QString(), u"B"_s}
            << QStringList{u"A(B)"_s, u"A "_s, u"A()"_s, u"(B)"_s} << QStringList{m, m, m, m};
        // The second line is used with exactly two fixed rows. With three, the "B" under the empty
        // caption is ignored and that column stays unmarked.
        QTest::newRow("three fixed rows: row 0 only")
            << QStringList{u"A"_s, QString()} << 3 << QStringList{u"B"_s, u"B"_s}
            << QStringList{u"A"_s, QString()} << QStringList{m, QString()};
    }
    void config()
    {
        QFETCH(QStringList, top);
        QFETCH(int, fixedRows);
        QFETCH(QStringList, second);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, marks);
        auto grid = reportGrid(top, fixedRows, second);
        print::frmToExcel w(fixture_.session());
        // Typed in before Config, to show that Config fills in the title and the sheet name but
        // leaves the path alone.
        box(w, 0)->setText(u"/kept/path.xlsx"_s);
        w.Config(*grid, u"排序表"_s, u"考评排序表"_s);
        // The class name is needed because the fetched variables captions and marks hide the
        // helpers of the same names.
        QCOMPARE(TestFrmToExcel::captions(w), captions);
        QCOMPARE(TestFrmToExcel::marks(w), marks);
        // A column without a caption is given width 0 in the chooser, so the user doesn't see it.
        for (int j = 0; j < top.size(); ++j)
            QCOMPARE(chooser(w)->colWidth(j) == 0, captions[j].isEmpty());
        QCOMPARE(box(w, 0)->text(), u"/kept/path.xlsx"_s);
        QCOMPARE(box(w, 1)->text(), u"考评排序表"_s);
        QCOMPARE(box(w, 2)->text(), u"排序表"_s);
        QCOMPARE(w.Grid.data(), grid.get());
    }

    void configAgainMarksEverythingAgain()
    {
        auto first = reportGrid({u"a"_s, u"b"_s});
        auto second = reportGrid({u"x"_s, u"y"_s, u"z"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*first, u"表一"_s, u"标题一"_s);
        // Takes away a mark so that the second Config has something to undo. The new grid also has
        // one column more, so marks left over from the first would show up either way.
        unmark(w, 1);
        box(w, 0)->setText(u"/p.xlsx"_s);
        w.Config(*second, u"表二"_s, u"标题二"_s);
        QCOMPARE(captions(w), (QStringList{u"x"_s, u"y"_s, u"z"_s}));
        QCOMPARE(marks(w), QStringList(3, u"√"_s));
        QCOMPARE(box(w, 0)->text(), u"/p.xlsx"_s);
        QCOMPARE(box(w, 2)->text(), u"表二"_s);
        QCOMPARE(w.Grid.data(), second.get());
    }

    void clicksMarkAndDoubleClicksUnmark()
    {
        auto grid = reportGrid({u"a"_s, u"b"_s, u"c"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        w.show();
        platform::FlexGrid* g = chooser(w);
        // Gives a position within the viewport, which is why the events go to the viewport and not
        // to the grid. It is worked out anew on each call, so a change in layout between clicks
        // does no harm.
        const auto cell = [g](int col) { return g->visualRect(g->model()->index(1, col)).center(); };
        // The single click leaves a marked column marked; it is the double click that clears it.
        // The click further down sets the mark again, so a click never works as a switch.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(1));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell(1));
        QCOMPARE(marks(w), (QStringList{u"√"_s, QString(), u"√"_s}));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(1));
        QCOMPARE(g->textMatrix(1, 1), u"√"_s);
        QCOMPARE(g->colAlignment(1), 4);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(2));   // marked before: stays marked
        QCOMPARE(marks(w), QStringList(3, u"√"_s));
    }

    // A click on a column's caption marks that column, and only that one.
    void captionClickMarksItsColumn()
    {
        auto grid = reportGrid({u"a"_s, u"b"_s, u"c"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        platform::FlexGrid* g = chooser(w);
        const auto at = [g](int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); };
        // Starting from no marks at all is what makes the check below telling: a wrong column
        // marked by the caption click would otherwise look like one that was marked before.
        for (int col : {0, 1, 2}) {   // all unmarked first
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at(1, col));
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at(1, col));
        }
        QCOMPARE(marks(w), QStringList(3, QString()));
        // The click lands in row 0, but the mark has to appear in row 1 of the same column.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at(0, 2));
        QCOMPARE(marks(w), (QStringList{QString(), QString(), u"√"_s}));
        QCOMPARE(g->colAlignment(2), 4);
    }

    void fileDialog_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("path");
        // The chosen path is shown with the platform's separators. An empty answer stands for a
        // cancelled dialog and leaves the earlier path in the box.
        QTest::newRow("chosen") << u"/home/u/报表.xlsx"_s << QDir::toNativeSeparators(u"/home/u/报表.xlsx"_s);
        QTest::newRow("cancelled") << QString() << u"/before.xlsx"_s;
    }
    void fileDialog()
    {
        QFETCH(QString, answer);
        QFETCH(QString, path);
        print::frmToExcel w(fixture_.session());
        box(w, 0)->setText(u"/before.xlsx"_s);
        // Set before the click, because the button asks for its answer while it is being handled.
        // The request is recorded and examined below.
        fixture_.fileDialogs().answers = {answer};
        w.findChild<QToolButton*>(u"Command1"_s)->click();
        QCOMPARE(box(w, 0)->text(), path);
        QCOMPARE(fixture_.fileDialogs().asked.size(), 1);
        const platform::FileDialogRequest& asked = fixture_.fileDialogs().asked[0];
        QCOMPARE(asked.purpose, platform::FileDialogRequest::Purpose::Save);
        QCOMPARE(asked.folder, folder());
        // The filter is compared with the spelling the window really uses, so a change there has
        // to be made here too.
        QVERIFY(asked.filter.startsWith(u"Excel Flie (*.xlsx)"_s));
        QCOMPARE(asked.defaultSuffix, u"xlsx"_s);
    }

    // A failing file dialog says so in the usual box; the path stays.
    void fileDialogFailure()
    {
        print::frmToExcel w(fixture_.session());
        box(w, 0)->setText(u"/before.xlsx"_s);
        // The number is shown in front of the text with a blank between, as in "32755 不能打开文件对话框".
        fixture_.fileDialogs().failure = platform::RuleError(u"不能打开文件对话框"_s, 32755);
        w.findChild<QToolButton*>(u"Command1"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"32755 不能打开文件对话框"_s});
        QCOMPARE(fixture_.messages().shown[0].icon, platform::Icon::Information);
        QCOMPARE(fixture_.messages().shown[0].title, platform::programFileTitle());
        QCOMPARE(box(w, 0)->text(), u"/before.xlsx"_s);
    }

    void missingTitleOrSheet_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("no title") << QString() << u"表"_s;
        QTest::newRow("no sheet name") << u"标题"_s << QString();
    }
    void missingTitleOrSheet()
    {
        QFETCH(QString, title);
        QFETCH(QString, sheet);
        auto grid = reportGrid({u"a"_s});
        print::frmToExcel w(fixture_.session());
        // Config takes the sheet name before the title, the other way round from the data columns.
        w.Config(*grid, sheet, title);
        // With a path filled in, the empty title or sheet name is the one thing left that can stop
        // the export.
        box(w, 0)->setText(folder() + u"/out.xlsx"_s);
        w.show();
        w.Command2_Click();
        // Both cases give the same message, which speaks of the title even when it is the sheet
        // name that is missing.
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入标题内容"_s});
        QVERIFY(w.isVisible());
        QVERIFY(!QFileInfo::exists(folder() + u"/out.xlsx"_s));
    }

    void missingPath()
    {
        auto grid = reportGrid({u"a"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        w.show();
        w.Command2_Click();
        // A missing path gives two boxes: first the request for a file name, then the general
        // failure text with no reason after its colon. A missing title gives just one.
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"请确定输出的文件名"_s, u"输出到Execl失败: "_s}));
        QCOMPARE(fixture_.messages().shown[0].title, platform::programFileTitle());
        QCOMPARE(fixture_.messages().shown[1].icon, platform::Icon::Information);
        QVERIFY(w.isVisible());
    }

    // Marked columns 0, 2 and 5 of six go to A, B and C; the window closes
    // and the workbook opens when Check1 is ticked.
    void exports_data()
    {
        // "open" is the tick in Check1 and "opens" is whether the shell manages to open the file.
        // Only a tick together with a failing shell is expected to bring a message.
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true << true;
        QTest::newRow("not opened") << false << false;
        QTest::newRow("no program to open it") << true << false;
    }
    void exports()
    {
        QFETCH(bool, open);
        QFETCH(bool, opens);
        auto grid = reportGrid({u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s});
        grid->setColAlignment(5, 7);
        print::frmToExcel w(fixture_.session());
        // The window's tag is written as the line under the title and is found in A2 below.
        w.setTag(u"副标题"_s);
        w.Config(*grid, u"排序表"_s, u"考评排序表"_s);
        for (int j : {1, 3, 4}) {
            unmark(w, j);
        }
        w.findChild<QCheckBox*>(u"Check1"_s)->setChecked(open);
        fixture_.shell().succeed = opens;
        // The path comes in through the dialog button here, so the file name is the one in native
        // separators that the shell is later asked to open.
        fixture_.fileDialogs().answers = {folder() + u"/考评.xlsx"_s};
        w.findChild<QToolButton*>(u"Command1"_s)->click();
        w.show();
        w.findChild<QPushButton*>(u"Command2"_s)->click();

        const QString file = QDir::toNativeSeparators(folder() + u"/考评.xlsx"_s);
        // The window closes in all three cases: the workbook has been written, so a program that
        // won't start doesn't count as a failed export.
        QVERIFY(!w.isVisible());
        // The shell records the request even when it is set to fail, so the file is listed
        // whenever the box was ticked.
        QCOMPARE(fixture_.shell().opened, open ? QStringList{file} : QStringList{});
        QCOMPARE(fixture_.messages().shown.size(), open && !opens ? 1 : 0);
        const testing::ProbedSheet s = testing::XlsxProbe(file).sheet(u"排序表"_s);
        QCOMPARE(s.value(u"A2"_s), QVariant(u"副标题"_s));
        QCOMPARE(s.value(u"A4"_s), QVariant(u"c0"_s));
        QCOMPARE(s.value(u"B4"_s), QVariant(u"c2"_s));
        QCOMPARE(s.value(u"C4"_s), QVariant(u"c5"_s));
        // Captions stand in sheet row 4, so grid row i lands in sheet row i + 4 and row 2 in row
        // 6. Grid column 2 is the second one marked, hence B.
        QCOMPARE(s.value(u"B6"_s), QVariant(u"2-2"_s));
        // Marked columns close up without gaps, so three of them end at C and D must stay empty.
        QVERIFY(!s.has(u"D4"_s));
        QCOMPARE(s.columns.size(), 3);
        // 12 and 15 characters as the file stores them
        QCOMPARE(s.columns[2].width, 12.7109375);
        QCOMPARE(s.columns[3].width, 15.7109375);
    }

    // A name typed without a folder lands in the folder the file dialog
    // opens in, not in the folder the program happened to start in.
    void aBareNameGoesWhereTheDialogOpens()
    {
        auto grid = reportGrid({u"a"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* startExcel = w.findChild<QCheckBox*>(u"Check1"_s);
        // Clicks near the left edge, where the box itself is drawn; the middle of a wide check box
        // could miss both the box and its text. Unticking it keeps the shell out of this test.
        QTest::mouseClick(startExcel, Qt::LeftButton, {}, QPoint(8, startExcel->height() / 2));
        QVERIFY(!startExcel->isChecked());
        QTest::mouseClick(box(w, 0), Qt::LeftButton);
        QTest::keyClicks(box(w, 0), u"walk 1"_s);
        QTest::mouseClick(w.findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(fixture_.messages().shown.isEmpty());
        // The extension is added to the typed name, so "walk 1" becomes "walk 1.xlsx".
        QVERIFY(QFileInfo::exists(folder() + u"/walk 1.xlsx"_s));
        QVERIFY(!QFileInfo::exists(QDir::current().absoluteFilePath(u"walk 1.xlsx"_s)));
        QCOMPARE(testing::XlsxProbe(folder() + u"/walk 1.xlsx"_s).sheet(u"表"_s).value(u"A1"_s), QVariant(u"标题"_s));
    }

    // A name typed that would lead out of the folder the file dialog opens
    // in (blanks alone, which name the folder itself, or ".." parts) writes
    // no workbook anywhere: it is refused with a word and the window keeps
    // what the user entered.
    void aNameLeadingOutOfTheFolderIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("blank");   // refused as no name at all
        // Blanks count as no name and get the two messages of a missing path. The other rows do
        // name something and get one message that quotes it.
        QTest::newRow("blanks") << u"   "_s << true;
        QTest::newRow("the folder itself") << u"."_s << false;
        QTest::newRow("the folder above") << u".."_s << false;
        QTest::newRow("beside the folder") << u"../outside"_s << false;
        // "sub/.." cancels out and the second ".." then leads above the folder. Looking at the
        // start of the name alone wouldn't show this.
        QTest::newRow("through a folder inside") << u"sub/../../outside.xlsx"_s << false;
    }
    void aNameLeadingOutOfTheFolderIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, blank);
        const QDir above = QDir(QFileInfo(folder()).absolutePath());
        // Lists the workbooks in the parent folder. That folder may hold other files, so the lists
        // before and after are compared and an empty one isn't expected.
        const auto outside = [&] {
            QStringList found;
            for (const QString& name : above.entryList({u"*.xlsx"_s}, QDir::Files))
                found << name;
            return found;
        };
        const QStringList before = outside();
        auto grid = reportGrid({u"a"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(box(w, 0), Qt::LeftButton);
        QTest::keyClicks(box(w, 0), typed);
        QTest::mouseClick(w.findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        QVERIFY(w.isVisible());
        // The text stays as typed, without an added extension or a resolved path, so the user can
        // correct it.
        QCOMPARE(box(w, 0)->text(), typed);
        const QStringList said = fixture_.messages().texts();
        if (blank) {
            QCOMPARE(said, (QStringList{u"请确定输出的文件名"_s, u"输出到Execl失败: "_s}));
        } else {
            QCOMPARE(said.size(), 1);
            QVERIFY2(said[0].startsWith(u"输出到Execl失败: “"_s + typed + u"”不是程序文件夹"_s), qPrintable(said[0]));
        }
        QCOMPARE(outside(), before);
        QVERIFY(QDir(folder()).entryList({u"*.xlsx"_s}, QDir::Files).isEmpty());
    }

    void failedExportKeepsTheWindow()
    {
        const QString file = folder() + u"/坏.xlsx"_s;
        {
            // The inner block closes the file before the export reads it; otherwise the text might
            // still sit in the write buffer.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a workbook");
        }
        auto grid = reportGrid({u"a"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        box(w, 0)->setText(file);
        w.show();
        w.Command2_Click();
        QVERIFY(w.isVisible());
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QCOMPARE(fixture_.messages().shown[0].icon, platform::Icon::Information);
        // The message joins the window's own opening to the reason given by the workbook writer,
        // and names the file without its folder.
        QCOMPARE(fixture_.messages().shown[0].text,
                 u"输出到Execl失败: “坏.xlsx”不是本程序能读取的Excel工作簿（.xlsx），文件未作任何改动。"_s);
        QCOMPARE(box(w, 0)->text(), file);
        QCOMPARE(box(w, 1)->text(), u"标题"_s);
        // Check1 is ticked by default, so the empty list shows that a failed export never gets as
        // far as the shell.
        QVERIFY(fixture_.shell().opened.isEmpty());
    }

    void callerGridGone()
    {
        auto grid = reportGrid({u"a"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        box(w, 0)->setText(folder() + u"/gone.xlsx"_s);
        // Destroys the report grid while the window still refers to it, as happens when the
        // report's window is closed first. The export must notice this through Grid and give a
        // message instead of reading a dead object.
        grid.reset();
        w.Command2_Click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"输出到Execl失败: 要输出的表格所在的窗口已经关闭。"_s});
        QVERIFY(!QFileInfo::exists(folder() + u"/gone.xlsx"_s));
    }

    void noColumnMarked()
    {
        auto grid = reportGrid({u"a"_s});
        print::frmToExcel w(fixture_.session());
        w.Config(*grid, u"表"_s, u"标题"_s);
        // Removes the only mark. An export without columns must fail with a message and leave no
        // file, not write a sheet with nothing but a title.
        unmark(w, 0);
        box(w, 0)->setText(folder() + u"/none.xlsx"_s);
        w.Command2_Click();
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QVERIFY(fixture_.messages().shown[0].text.startsWith(u"输出到Execl失败: 没有要输出的列"_s));
        QVERIFY(!QFileInfo::exists(folder() + u"/none.xlsx"_s));
    }

    void oneInstancePerMainWindow()
    {
        QWidget main;
        // Declared after main, so it is destroyed first and main doesn't try to delete an object
        // on the stack.
        QWidget report(&main);
        print::frmToExcel& first = print::frmToExcel::instance(fixture_.session(), &report);
        // Asking with a child widget or with the main window itself leads to the same instance,
        // which belongs to the main window.
        QCOMPARE(&print::frmToExcel::instance(fixture_.session(), &main), &first);
        QCOMPARE(first.parentWidget(), &main);
        first.show();
        first.Command3_Click();
        // After Command3 the old window isn't handed out again. The new one starts with Check1
        // ticked and an empty path, so nothing entered earlier carries over.
        print::frmToExcel& next = print::frmToExcel::instance(fixture_.session(), &report);
        QVERIFY(&next != &first);
        QVERIFY(next.findChild<QCheckBox*>(u"Check1"_s)->isChecked());
        QVERIFY(box(next, 0)->text().isEmpty());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFrmToExcel)
#include "test_frmToExcel.moc"
