/*
 * Drives the print window through its widgets, found by object name, and reads the outcome from
 * the fixture's recording printer and recorded messages instead of from paper. A printing test
 * builds the window on the logged-in session, passes PrintControlOpenTags a tag and a list of
 * documents, shows the window and clicks Command2. The tag and the logged-in department decide
 * which stored formats the combo box offers, and each document's conditions decide what its page
 * shows. The log-in, stored formats and printer state belong to the fixture, so a test sets them
 * up before it builds the window.
 */
#include "platform/printing/RecordingPrinter.h"
#include "print/CustomPrintSeed.h"
#include "print/frm打印控制.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::PrintCall;
using Window = print::frm打印控制;

namespace {

// What the window that lists a department's staff hands over for one
// department: its name for the header, its open assignments of staff still
// employed for the list.
print::DocumentConditions staffOf(const QString& deptCode)
{
    // The first group filters the header's query and the second the list's. The two empty values
    // stand for dates not filled in: they keep 周杰 off the page of 0104, where his post has ended,
    // and 黄强 off that of 0101.
    return {{{u"职能部门编号"_s, deptCode}},
            {{u"岗位信息new.职能部门代号"_s, deptCode}, {u"岗位员工new.离岗日期"_s, {}}, {u"员工档案.离职日期"_s, {}}}};
}

} // namespace

// Qt Test runs the private slots as tests, apart from init and the _data slots; a _data slot
// supplies the rows for the test whose name it extends.
class TestCustomPrintWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // the demo organisation, with its 部门员工名册 format of 人力资源部
    platform::RecordingPrinter& printer() { return fixture_.printer(); }

    // Code and name are set together because a format is filed under both, joined by a space, as
    // in "0103 人力资源部".
    void logInAt(const QString& deptCode, const QString& deptName)
    {
        fixture_.session().user.CurrentDeptCode = deptCode;
        fixture_.session().user.CurrentDeptName = deptName;
    }
    // findChild returns null for a name it cannot find, and the tests use the result unchecked, so
    // the names given to these helpers must stay equal to the window's object names.
    static QComboBox* combo(const Window& w) { return w.findChild<QComboBox*>(u"Combo1"_s); }
    static QPushButton* button(const Window& w, const QString& name) { return w.findChild<QPushButton*>(name); }
    // Option n stands for printer orientation n + 1: option 0 is orientation 1, option 1 is
    // orientation 2, landscape.
    static QRadioButton* option(const Window& w, int n)
    {
        return w.findChild<QRadioButton*>(u"Option1(%1)"_s.arg(n));
    }
    // A second format of 人力资源部 for the same window: the names only.
    void addNamesOnlyFormat()
    {
        print::CustomPrintFormat f;
        f.格式名称 = u"姓名表"_s;
        // Department and window name must equal the log-in from init and the tag the tests pass,
        // or the combo box would not list this format beside the fixture's own.
        f.使用部门 = u"0103 人力资源部"_s;
        f.窗体名称 = u"部门员工名册"_s;
        // Nothing is selected from 岗位信息new, but the join has to stay: the conditions from staffOf
        // name its 职能部门代号 column, as they name the date columns of the other two tables.
        f.LSql = u"SELECT 员工档案.姓名 FROM 岗位员工new INNER JOIN 员工档案 ON 员工档案.工号 = 岗位员工new.员工代号"
                 " INNER JOIN 岗位信息new ON 岗位信息new.岗位代号 = 岗位员工new.岗位代号"_s;
        f.头部 = 10;
        f.列表 = 6;
        f.底部 = 10;
        print::CustomPrintItem name;
        name.类别 = u"列表字段"_s;
        // Names the column selected by LSql above; being the only item, it leaves the staff names
        // as the only texts printed.
        name.内容 = u"姓名"_s;
        name.L = 20;
        testing::insertFormat(fixture_.db(), f, {name});
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so formats
    // added, queries rewritten or paper turned by one test do not reach the next.
    void init()
    {
        fixture_.reset();
        logInAt(u"0103"_s, u"人力资源部"_s);
    }

    void printsEachDocumentOnItsOwnPage()
    {
        Window w(fixture_.session());
        QCOMPARE(w.objectName(), u"frm打印控制"_s);
        QCOMPARE(w.windowTitle(), u"打印控制"_s);
        // The order of the documents is the order of the pages: 0105 on page 1, 0104 on page 2,
        // 0101 on page 3.
        w.PrintControlOpenTags({u"部门员工名册"_s, {staffOf(u"0105"_s), staffOf(u"0104"_s), staffOf(u"0101"_s)}});
        w.show();
        QCOMPARE(w.findChild<QLineEdit*>(u"Text1"_s)->text(), printer().deviceName());
        QVERIFY(option(w, 0)->isChecked());
        // The one format of the department for this window is chosen at once.
        QCOMPARE(combo(w)->count(), 1);
        QCOMPARE(combo(w)->currentText(), u"部门员工名册"_s);

        button(w, u"Command2"_s)->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QVERIFY(fixture_.messages().shown.isEmpty());
        QCOMPARE(printer().documents(), 1);
        // A new page is started only between documents, so three documents make two calls within
        // one print job.
        QCOMPARE(printer().callsOf(PrintCall::Kind::NewPage).size(), qsizetype(2));

        // Page numbers in the texts count within a document, not within the job: this first of
        // three sheets reads 共1页, and the second sheet starts again at 第1页.
        const QStringList sunshine = printer().textsOnPage(1);
        for (const QString& text : {u"部门员工名册"_s, u"阳光花园管理处"_s, u"杨磊"_s, u"周杰"_s, u"客服主管"_s,
                                    u"2023-01-01"_s, u"第1页"_s, u"共1页"_s})
            QVERIFY2(sunshine.contains(text), qPrintable(text));
        QVERIFY(!sunshine.contains(u"陈静"_s));
        const QStringList engineering = printer().textsOnPage(2);
        for (const QString& text : {u"工程部"_s, u"陈静"_s, u"吴刚"_s, u"第1页"_s})
            QVERIFY2(engineering.contains(text), qPrintable(text));
        QVERIFY(!engineering.contains(u"周杰"_s));   // his 工程部 post has ended
        const QStringList office = printer().textsOnPage(3);
        QVERIFY(office.contains(u"王芳"_s));
        QVERIFY(!office.contains(u"黄强"_s));   // has left the company
    }

    // A document that prints nothing (no such department) takes its page,
    // an empty one, wherever it comes; no blank page follows the last.
    void documentPrintingNothingTakesAnEmptyPage_data()
    {
        QTest::addColumn<QStringList>("departments");
        QTest::addColumn<QStringList>("pages");   // a name each page shows, or "" for an empty page
        QTest::newRow("last") << QStringList{u"0105"_s, u"9999"_s} << QStringList{u"杨磊"_s, QString()};
        QTest::newRow("first") << QStringList{u"9999"_s, u"0105"_s} << QStringList{QString(), u"杨磊"_s};
        QTest::newRow("between") << QStringList{u"0105"_s, u"9999"_s, u"0104"_s}
                                 << QStringList{u"杨磊"_s, QString(), u"陈静"_s};
        // Two empty pages still need the one page break between them.
        QTest::newRow("all") << QStringList{u"9998"_s, u"9999"_s} << QStringList{QString(), QString()};
        // No page break here, yet the job itself is still counted as one document by the printer.
        QTest::newRow("alone") << QStringList{u"9999"_s} << QStringList{QString()};
    }
    void documentPrintingNothingTakesAnEmptyPage()
    {
        QFETCH(QStringList, departments);
        QFETCH(QStringList, pages);
        QList<print::DocumentConditions> documents;
        for (const QString& d : departments)
            documents.append(staffOf(d));
        Window w(fixture_.session());
        w.PrintControlOpenTags({u"部门员工名册"_s, documents});
        w.show();
        button(w, u"Command2"_s)->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(printer().documents(), 1);
        QCOMPARE(printer().callsOf(PrintCall::Kind::NewPage).size(), pages.size() - 1);
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList texts = printer().textsOnPage(int(p + 1));
            // The whole page must be without text, so a document with no data may not leave even
            // its header or footer behind.
            if (pages[p].isEmpty())
                QVERIFY2(texts.isEmpty(), qPrintable(texts.join(u' ')));
            else
                QVERIFY2(texts.contains(pages[p]), qPrintable(texts.join(u' ')));
        }
    }

    void listsTheFormatsOfTheDepartmentForTheOpener_data()
    {
        QTest::addColumn<QString>("deptCode");
        QTest::addColumn<QString>("deptName");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QStringList>("listed");
        // The expected current index of the combo box, where -1 means that nothing is selected.
        QTest::addColumn<int>("chosen");
        QTest::newRow("one format: chosen") << u"0103"_s << u"人力资源部"_s << u"部门员工名册"_s << false
                                            << QStringList{u"部门员工名册"_s} << 0;
        QTest::newRow("empty tag matches all") << u"0103"_s << u"人力资源部"_s << QString() << false
                                               << QStringList{u"部门员工名册"_s} << 0;
        QTest::newRow("two formats: none chosen") << u"0103"_s << u"人力资源部"_s << u"部门员工名册"_s << true
                                                  << QStringList{u"部门员工名册"_s, u"姓名表"_s} << -1;
        QTest::newRow("another window") << u"0103"_s << u"人力资源部"_s << u"Frm考评体系设置"_s << false
                                        << QStringList{} << -1;
        QTest::newRow("another department") << u"0102"_s << u"财务部"_s << u"部门员工名册"_s << false
                                            << QStringList{} << -1;
    }
    void listsTheFormatsOfTheDepartmentForTheOpener()
    {
        QFETCH(QString, deptCode);
        QFETCH(QString, deptName);
        QFETCH(QString, tag);
        QFETCH(bool, second);
        QFETCH(QStringList, listed);
        QFETCH(int, chosen);
        logInAt(deptCode, deptName);
        if (second)
            addNamesOnlyFormat();
        Window w(fixture_.session());
        w.PrintControlOpenTags({tag, {staffOf(u"0105"_s)}});
        w.show();
        QStringList shown;
        for (int i = 0; i < combo(w)->count(); ++i)
            shown.append(combo(w)->itemText(i));
        // Both lists are sorted because the order of the formats is not under test; the index in
        // chosen is unaffected, being 0 only where a single format is listed.
        shown.sort();
        listed.sort();
        QCOMPARE(shown, listed);
        QCOMPARE(combo(w)->currentIndex(), chosen);

        // Only the rows without a selection go on, which covers both an empty list and a list of
        // two formats.
        if (chosen >= 0)
            return;
        // Printing asks for a format first and prints nothing.
        button(w, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请先选择打印格式。"_s});
        QVERIFY(printer().calls.isEmpty());
        // The window stays open so that the user can still pick a format and print.
        QVERIFY(w.isVisible());
    }

    void printsWithTheChosenFormat()
    {
        addNamesOnlyFormat();
        Window w(fixture_.session());
        w.PrintControlOpenTags({u"部门员工名册"_s, {staffOf(u"0105"_s)}});
        w.show();
        combo(w)->setCurrentIndex(combo(w)->findText(u"姓名表"_s));
        // Setting the index from code does not emit the combo box's activated signal as a user's
        // pick does, so the handler is called directly.
        w.Combo1_Click();
        button(w, u"Command2"_s)->click();
        QStringList names = printer().texts();
        names.sort();
        // Comparing the complete list of texts also shows that the fixture's own format, with its
        // title and page numbers, was not used.
        QCOMPARE(names, (QStringList{u"周杰"_s, u"杨磊"_s}));
    }

    // An empty list differs from a document that finds no data: the window closes as accepted, but
    // no print job is started and no empty page comes out.
    void withoutDocumentsNothingIsPrinted()
    {
        Window w(fixture_.session());
        w.PrintControlOpenTags({u"部门员工名册"_s, {}});
        w.show();
        button(w, u"Command2"_s)->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(printer().calls.isEmpty());
    }

    void formatWithoutItemsPrintsNoPage()
    {
        print::CustomPrintFormat f;
        f.格式名称 = u"空格式"_s;
        f.使用部门 = u"0103 人力资源部"_s;
        f.窗体名称 = u"空白"_s;
        testing::insertFormat(fixture_.db(), f);
        Window w(fixture_.session());
        // The tag matches only the format just added, so it is chosen at once. Two documents would
        // normally bring a page break; without items not even that reaches the printer.
        w.PrintControlOpenTags({u"空白"_s, {staffOf(u"0105"_s), staffOf(u"0104"_s)}});
        w.show();
        QCOMPARE(combo(w)->currentText(), u"空格式"_s);
        button(w, u"Command2"_s)->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(printer().calls.isEmpty());
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void cancelPrintsNothing()
    {
        Window w(fixture_.session());
        w.PrintControlOpenTags({u"部门员工名册"_s, {staffOf(u"0105"_s)}});
        w.show();
        button(w, u"Command3"_s)->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
        QVERIFY(printer().calls.isEmpty());
    }

    void orientationActsOnThePrinter()
    {
        // Set before the window is built, because the window takes its initial option from the
        // printer.
        printer().setOrientation(2);
        Window w(fixture_.session());
        QVERIFY(option(w, 1)->isChecked());
        // The click changes the printer at once, without waiting for Command2.
        option(w, 0)->click();
        QCOMPARE(printer().orientation(), 1);
        option(w, 1)->click();
        QCOMPARE(printer().orientation(), 2);
    }

    void setUpDialogSetsTheOrientation_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("orientation");
        QTest::newRow("landscape chosen") << true << 2;
        // Expects 1, the orientation in force before the dialog, although the dialog was set to
        // offer 2.
        QTest::newRow("cancelled") << false << 1;
    }
    void setUpDialogSetsTheOrientation()
    {
        QFETCH(bool, accepted);
        QFETCH(int, orientation);
        Window w(fixture_.session());
        const QString shownName = w.findChild<QLineEdit*>(u"Text1"_s)->text();
        printer().setupAccepts = accepted;
        printer().setupOrientation = 2;
        // Changed after the window was built, so the last check can tell a name read at opening
        // from one read again later.
        printer().setDeviceName(u"另一台打印机"_s);
        button(w, u"Command1"_s)->click();
        QCOMPARE(printer().setupCalls, 1);
        QCOMPARE(printer().orientation(), orientation);
        QCOMPARE(option(w, orientation - 1)->isChecked(), true);
        // The printer box keeps the name read when the window opened.
        QCOMPARE(w.findChild<QLineEdit*>(u"Text1"_s)->text(), shownName);
    }

    void refusedStoredQueryIsReported()
    {
        const QString stored = fixture_.db().scalar(u"SELECT LSql FROM 自定义打印格式 WHERE 格式名称 = ?"_s,
                                                    {u"部门员工名册"_s}).toString();
        // Appends a second statement to the stored query, so that running it as it stands would
        // empty the staff table counted below.
        fixture_.db().exec(u"UPDATE 自定义打印格式 SET LSql = ? WHERE 格式名称 = ?"_s,
                           {stored + u" DELETE FROM 员工档案"_s, u"部门员工名册"_s});
        const int staff = fixture_.db().scalar(u"SELECT COUNT(*) FROM 员工档案"_s).toInt();
        Window w(fixture_.session());
        w.PrintControlOpenTags({u"部门员工名册"_s, {staffOf(u"0105"_s)}});
        w.show();
        button(w, u"Command2"_s)->click();
        QCOMPARE(fixture_.messages().shown.size(), qsizetype(1));
        QVERIFY(fixture_.messages().shown.first().text.contains(u"拒绝"_s));
        QVERIFY(printer().calls.isEmpty());
        QVERIFY(w.isVisible());
        // The unchanged count shows that the refusal came before the appended DELETE could take
        // effect.
        QCOMPARE(fixture_.db().scalar(u"SELECT COUNT(*) FROM 员工档案"_s).toInt(), staff);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestCustomPrintWindow)
#include "test_CustomPrintWindow.moc"
