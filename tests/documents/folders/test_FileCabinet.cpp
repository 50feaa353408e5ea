/*
 * Checks the file cabinet at two levels: the listings and searches of FileCabinetService, and the
 * frmXZ文件柜 window on top of it. Before a test, init() empties the database, fixes the clock and
 * inserts eight documents whose dates, flags and titles sit on the edges of the rules. The service
 * tests compare document numbers joined by commas, so order counts as well as content. The window
 * tests set the session's user before they build the window, then drive its widgets by name and
 * read the messages recorded by db_.
 */
#include "documents/folders/FileCabinetService.h"
#include "documents/folders/frmXZ文件柜.h"
#include "platform/core/AppError.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "documents/WidgetLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::CabinetPeriod;
using documents::FileCabinetService;
using testsupport::child;

// The enum must be known to QVariant before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(documents::CabinetPeriod)

namespace {
// The seeded sending dates are chosen around this day; moving it changes which documents fall into
// a day, week or month.
const QDate cabinetToday(2025, 3, 20);
}

// Documents A to H of two types (公文: names N1 and the withdrawn N2; 会议:
// N3) drafted by U1 and U2, sent at the given moments.
class TestFileCabinet : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    // Inserts one document of department D1. 是否发送 is derived from the sending date, so a null date
    // makes an unsent draft (F) and the two columns cannot disagree.
    void addDocument(const QString& number, const QString& name, int serial, const QString& drafter,
                     const QVariant& sent, int ended, int voided, const QString& title)
    {
        db_.db().exec(u"INSERT INTO XZ文件记录 (编号, 文件类型, 流水号, 拟稿人, 发送日期, 是否发送, 是否结束, 是否作废, 文件标题,"
                      " 部门, 拟稿日期) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'D1', '2025-03-01')"_s,
                      {number, name, serial, drafter, sent, sent.isNull() ? 0 : 1, ended, voided, title});
    }

private slots:
    void init()
    {
        // The reset drops what the last test added, such as departments, so the same fixed codes
        // can be inserted again.
        db_.reset();
        db_.clock().fix(QDateTime(cabinetToday, QTime(15, 0)));
        auto& db = db_.db();
        db.exec(u"INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('T1', '公文'), ('T2', '会议')"_s);
        db.exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 撤消日期) VALUES ('N1', '请示', 'T1', NULL),"
                " ('N2', '旧报告', 'T1', '2024-01-01'), ('N3', '纪要', 'T2', NULL)"_s);
        db.exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('U1', '张三'), ('U2', '李四')"_s);
        addDocument(u"A"_s, u"N1"_s, 1, u"U1"_s, u"2025-03-20 09:00:00"_s, 1, 0, u"年度计划"_s);
        // B and C stand on either side of the week's lower edge. On the 20th the week reaches back
        // to the 14th at 00:00, so B is in and C, sent a minute before, is out.
        addDocument(u"B"_s, u"N2"_s, 2, u"U2"_s, u"2025-03-14 00:00:00"_s, 1, 0, u"旧事"_s);
        addDocument(u"C"_s, u"N3"_s, 3, u"U1"_s, u"2025-03-13 23:59:00"_s, 1, 0, u"例会"_s);
        // Finished and sent today like A, so the voided flag alone keeps D out of the listings.
        addDocument(u"D"_s, u"N1"_s, 4, u"U1"_s, u"2025-03-20 10:00:00"_s, 1, 1, u"作废的"_s);
        addDocument(u"E"_s, u"N1"_s, 5, u"U1"_s, u"2025-03-19 10:00:00"_s, 0, 0, u"在途中"_s);
        addDocument(u"F"_s, u"N1"_s, 6, u"U2"_s, QVariant(), 0, 0, u"达标100%_率草稿"_s);
        addDocument(u"G"_s, u"N1"_s, 7, u"U1"_s, u"2025-03-18 10:00:00"_s, 0, 0, u"达标100%_率"_s);
        // Read as LIKE wildcards, 100%_ would match 100x率, so H would turn up in the title search
        // if the escaping were lost. Sent on 28 February, it is also outside the month listing.
        addDocument(u"H"_s, u"N1"_s, 8, u"U1"_s, u"2025-02-28 10:00:00"_s, 1, 0, u"达标100x率"_s);
    }

    void listing_data()
    {
        // The key names a tree node: K is everything, L$ and a type code a type, $ and a name code
        // a single document name.
        QTest::addColumn<QString>("key");
        QTest::addColumn<CabinetPeriod>("period");
        QTest::addColumn<QString>("numbers");
        QTest::newRow("all, week") << u"K"_s << CabinetPeriod::Week << u"A,B"_s;
        QTest::newRow("all, day") << u"K"_s << CabinetPeriod::Day << u"A"_s;
        QTest::newRow("all, month") << u"K"_s << CabinetPeriod::Month << u"A,B,C"_s;
        // B has the withdrawn name N2; the type still lists it, so withdrawing a name does not
        // hide its documents.
        QTest::newRow("type with a withdrawn name, week") << u"L$T1"_s << CabinetPeriod::Week << u"A,B"_s;
        QTest::newRow("type, month") << u"L$T2"_s << CabinetPeriod::Month << u"C"_s;
        QTest::newRow("name, week") << u"$N1"_s << CabinetPeriod::Week << u"A"_s;
        QTest::newRow("name, week, none") << u"$N3"_s << CabinetPeriod::Week << QString();
        QTest::newRow("name, month") << u"$N3"_s << CabinetPeriod::Month << u"C"_s;
    }
    void listing()
    {
        QFETCH(QString, key);
        QFETCH(CabinetPeriod, period);
        QFETCH(QString, numbers);
        QStringList got;
        for (const auto& r : FileCabinetService(db_.db()).list(documents::cabinetNodeOfKey(key), cabinetToday, period))
            got << r.编号;
        QCOMPARE(got.join(u','), numbers);
    }

    void search_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("drafter");
        QTest::addColumn<QString>("numbers");
        // The spaces around the typed text are dropped, or G would not match. F matches too, but
        // it is U2's draft and U1 does not see it.
        QTest::newRow("title with wildcards taken as typed") << u"U1"_s << QString() << u" 100%_ "_s << QString()
                                                             << u"G"_s;
        QTest::newRow("own draft found") << u"U2"_s << QString() << u"100%_"_s << QString() << u"F,G"_s;
        QTest::newRow("other's draft hidden") << u"U1"_s << u"F"_s << QString() << QString() << QString();
        // The quotes are characters of the number sought, and no document has such a number.
        QTest::newRow("quote in the number") << u"U1"_s << u"A' OR '1'='1"_s << QString() << QString() << QString();
        // D is voided and missing. C was sent later than H, yet stands last: the four N1 documents
        // come before the N3 one.
        QTest::newRow("drafter, any state but voided") << u"U2"_s << QString() << QString() << u"U1"_s
                                                       << u"A,E,G,H,C"_s;
    }
    void search()
    {
        QFETCH(QString, user);
        QFETCH(QString, number);
        QFETCH(QString, title);
        QFETCH(QString, drafter);
        QFETCH(QString, numbers);
        documents::CabinetSearch c;
        // An empty column leaves its criterion unset, so the row tests a search without it, not
        // one for empty text.
        if (!number.isEmpty())
            c.编号 = number;
        if (!title.isEmpty())
            c.标题 = title;
        if (!drafter.isEmpty())
            c.拟稿人 = drafter;
        QStringList got;
        for (const auto& r : FileCabinetService(db_.db()).search(c, user))
            got << r.编号;
        QCOMPARE(got.join(u','), numbers);
    }

    void unknownNodeRefused()
    {
        // X1 has none of the prefixes K, L$ and $, and the parser throws instead of falling back
        // to some node.
        QVERIFY_THROWS_EXCEPTION(platform::RuleError, documents::cabinetNodeOfKey(u"X1"_s));
    }

    // The window opens on the week of all finished documents; a search
    // shows the codes of the document names and leaves the count of the
    // last tree listing.
    void window()
    {
        db_.session().user.CurrentUserCode = u"U1"_s;
        documents::frmXZ文件柜 w(db_.session());
        auto* list = child<QTreeWidget>(w, u"ListView1"_s);
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(3), u"旧报告"_s);
        QCOMPARE(child<QLabel>(w, u"Label3"_s)->text(), u"文件数量：2 份"_s);
        QCOMPARE(child<QTreeWidget>(w, u"TreeView1"_s)->topLevelItemCount(), 3);
        w.Command4_Click();
        // The title text counts once its box is ticked. 达标 is in F, G and H; F is another's draft,
        // which leaves two rows for U1.
        child<QCheckBox>(w, u"chkBT"_s)->setChecked(true);
        child<QLineEdit>(w, u"Text2"_s)->setText(u"达标"_s);
        w.Command2_Click();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(3), u"N1"_s);
        QCOMPARE(child<QLabel>(w, u"Label3"_s)->text(), u"文件数量：2 份"_s);
        // The drafter criterion is switched on while no drafter is chosen, so the search ends in a
        // message.
        child<QCheckBox>(w, u"chkNGPerson"_s)->setChecked(true);
        w.Command2_Click();
        QCOMPARE(db_.messages().texts().last(), documents::texts::cabinetChooseDrafter);
    }

    // A click on a heading sorts the list by that column: the first click
    // after opening descending, the next (on any heading) ascending; a later
    // listing stays in that order.
    void headingClickSorts()
    {
        db_.session().user.CurrentUserCode = u"U1"_s;
        documents::frmXZ文件柜 w(db_.session());
        w.resize(900, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* list = child<QTreeWidget>(w, u"ListView1"_s);
        const auto numbers = [list] {
            QStringList shown;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown << list->topLevelItem(i)->text(0);
            return shown.join(u',');
        };
        // Clicks the middle of a heading. The point is in viewport coordinates and the event goes
        // to the viewport, where a QHeaderView takes its mouse input.
        const auto clickHeading = [list](int column) {
            QHeaderView* header = list->header();
            const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        QCOMPARE(numbers(), u"A,B"_s);
        // The five clicks run descending, ascending, descending, ascending, descending. The
        // direction is shared by the columns: going to column 4 and back does not start it anew.
        clickHeading(0);
        QCOMPARE(numbers(), u"B,A"_s);
        clickHeading(0);
        QCOMPARE(numbers(), u"A,B"_s);
        clickHeading(4);   // 发件日期, descending: the 20th (A) first
        QCOMPARE(numbers(), u"A,B"_s);
        clickHeading(0);   // the order flips whichever heading was clicked before
        QCOMPARE(numbers(), u"A,B"_s);
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        clickHeading(0);
        QCOMPARE(numbers(), u"B,A"_s);
        testing::drive::click(w, u"Command1"_s);   // 显示: listed again, in the same order
        QCOMPARE(numbers(), u"B,A"_s);
    }

    // A department code typed into the department box and Enter choose the
    // department and list its drafters; a staff number typed into the
    // drafter box and Enter choose the drafter; unknown codes are said so.
    void typedCodesChosenByEnter()
    {
        // Post P1 ties U2 to department D1, so U2 is the one drafter that choosing D1 can offer.
        db_.db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '综合部')"_s);
        db_.db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P1', '文书', 'D1', 'U2')"_s);
        db_.session().user.CurrentUserCode = u"U1"_s;
        documents::frmXZ文件柜 w(db_.session());
        auto* departments = child<QComboBox>(w, u"Combo2"_s);
        auto* drafters = child<QComboBox>(w, u"Combo1"_s);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);   // 检索
        // Keys go to the box that has the focus, as the user's keys do.
        auto typeAndEnter = [](QComboBox* box, const QString& text, Qt::Key key) {
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
            // An editable QComboBox is the focus proxy of its line edit, so the box itself is
            // reported as focused. The wait lets the focus change arrive before keys are sent.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
            box->lineEdit()->clear();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, key);
        };
        typeAndEnter(departments, u"D9"_s, Qt::Key_Return);
        QCOMPARE(db_.messages().texts().last(), documents::texts::cabinetNoDept);
        typeAndEnter(departments, u"D1"_s, Qt::Key_Enter);
        QCOMPARE(departments->currentText(), departments->itemText(0));
        QCOMPARE(drafters->count(), 1);
        // Choosing a department fills the drafter box but chooses nobody in it.
        QCOMPARE(drafters->currentIndex(), -1);
        typeAndEnter(drafters, u"U9"_s, Qt::Key_Return);
        QCOMPARE(db_.messages().texts().last(), documents::texts::cabinetNoStaff);
        // Kept to show that a valid staff number adds no message.
        const qsizetype shown = db_.messages().texts().size();
        typeAndEnter(drafters, u"U2"_s, Qt::Key_Return);
        QCOMPARE(db_.messages().texts().size(), shown);
        QCOMPARE(drafters->currentIndex(), 0);
        QCOMPARE(drafters->currentText(), u"U2 李四"_s);

        // Text typed over the chosen drafter is no drafter: the search is
        // refused and no typed text became an entry.
        drafters->lineEdit()->selectAll();
        testing::drive::type(drafters, u"某人"_s);
        QTest::keyClick(drafters, Qt::Key_Return);
        // By default an editable QComboBox adds the typed text as an entry on Return; the counts
        // of 1 show that neither box did.
        QCOMPARE(drafters->count(), 1);
        QCOMPARE(departments->count(), 1);
        auto* listed = child<QTreeWidget>(w, u"ListView1"_s);
        // The rows are read before and after the refused search, which must leave the old listing
        // in place.
        QStringList before;
        for (int i = 0; i < listed->topLevelItemCount(); ++i)
            before << listed->topLevelItem(i)->text(0);
        child<QCheckBox>(w, u"chkNGPerson"_s)->setChecked(true);
        w.Command2_Click();
        QCOMPARE(db_.messages().texts().last(), documents::texts::cabinetChooseDrafter);
        QStringList after;
        for (int i = 0; i < listed->topLevelItemCount(); ++i)
            after << listed->topLevelItem(i)->text(0);
        QCOMPARE(after, before);
    }

    // A department is chosen by a pick from its list (or its code and
    // Enter): another department's entry typed over the chosen one and left
    // with Tab chooses nothing, and the drafter chosen stays.
    void aTypedDepartmentIsNoPick()
    {
        db_.db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '综合部'), ('D2', '财务部')"_s);
        db_.db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P1', '文书', 'D1', 'U2'),"
                      " ('P2', '会计', 'D2', 'U1')"_s);
        db_.session().user.CurrentUserCode = u"U1"_s;
        documents::frmXZ文件柜 w(db_.session());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(child<QPushButton>(w, u"Command4"_s), Qt::LeftButton);   // 检索
        auto* departments = child<QComboBox>(w, u"Combo2"_s);
        auto* drafters = child<QComboBox>(w, u"Combo1"_s);
        const auto focusOn = [](QComboBox* box) {
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        };
        focusOn(departments);
        // With nothing chosen yet, Down goes to the first entry and counts as a pick, which fills
        // the drafter box with D1's holder U2.
        QTest::keyClick(departments, Qt::Key_Down);
        QCOMPARE(departments->currentText(), u"D1 综合部"_s);
        QCOMPARE(drafters->count(), 1);
        focusOn(drafters);
        QTest::keyClick(drafters, Qt::Key_Down);
        QCOMPARE(drafters->currentText(), u"U2 李四"_s);

        focusOn(departments);
        departments->lineEdit()->selectAll();
        // If this counted as a pick, the drafter box would be filled with D2's holder U1 and the
        // choice of U2 would be lost.
        testing::drive::type(departments, u"D2 财务部"_s);
        QTest::keyClick(departments, Qt::Key_Tab);
        QCOMPARE(drafters->count(), 1);
        QCOMPARE(drafters->currentIndex(), 0);
        QCOMPARE(drafters->currentText(), u"U2 李四"_s);
        QCOMPARE(db_.messages().texts(), QStringList());
    }

    // Coming to the front, the cabinet is maximised.
    void activationMaximises()
    {
        db_.session().user.CurrentUserCode = u"U1"_s;
        documents::frmXZ文件柜 w(db_.session());
        w.resize(400, 300);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The window may be maximised some events after it became active, so the state is waited
        // for, not read once.
        QTRY_VERIFY(w.isMaximized());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFileCabinet)
#include "test_FileCabinet.moc"
