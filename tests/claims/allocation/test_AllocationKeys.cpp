#include "claims/allocation/AllocationPayeeBook.h"
#include "claims/allocation/AllocationSheetPanel.h"
#include "claims/allocation/frm费用分摊.h"
#include "platform/Messages.h"
#include "support/Controls.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace claims;
using namespace testing::drive;

// The allocation window by the keyboard, under the client's own application
// object: the panels it lays over its controls take the keys from them.
// 刘洋 (0004, GW008) of 财务部 with the demo sheets 2026-0102-000001 to -000004.
class TestAllocationKeys : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    QString stored(const QString& column, const QString& number)
    {
        return fixture_
            .directly(u"SELECT %1 FROM 分摊单表 WHERE 分摊单编号 = '%2' COLLATE BINARY"_s.arg(column, number))
            .value(0);
    }
    static QTreeWidgetItem* entry(QTreeWidget* list, const QString& number)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == u"K"_s + number)
                return list->topLevelItem(i);
        return nullptr;
    }
    // The window on the screen, the demo's sheet 000001 chosen in the list
    // and opened by Enter, or by a double click.
    QTreeWidget* openFirstSheet(frm费用分摊& w, bool byDoubleClick = false)
    {
        w.resize(1024, 700);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        w.Form_Activate();
        auto* list = w.findChild<QTreeWidget*>(u"TreeView2"_s);
        clickNode(list, entry(list, u"2026-0102-000001"_s), byDoubleClick);
        if (!byDoubleClick)
            QTest::keyClick(list, Qt::Key_Return);
        return list;
    }
    static bool inside(const QWidget* panel)
    {
        const QWidget* at = QApplication::focusWidget();
        return at && (at == panel || panel->isAncestorOf(at));
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
        fixture_.db().setEmbeddedNow([] { return QDateTime(QDate(2026, 12, 10), QTime(9, 30)); });
        fixture_.loginAs(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW008"_s;
    }

    // The payee book opened by the … beside 对方单位 lies over 项目: Tab
    // stays in the book, a key typed there never reaches 项目, and after
    // 关闭 (or Esc) and 保存 the sheet's 项目 is as stored.
    void thePayeeBookKeepsTheKeys_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("关闭") << false;
        QTest::newRow("Esc") << true;
    }
    void thePayeeBookKeepsTheKeys()
    {
        QFETCH(bool, byEsc);
        const QString item = stored(u"项目"_s, u"2026-0102-000001"_s);
        QVERIFY(!item.isEmpty());
        frm费用分摊 w(fixture_.session());
        QVERIFY(openFirstSheet(w));
        AllocationSheetPanel* sheet = w.sheetPanel();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->Text17->text(), item);
        auto* more = sheet->findChild<QPushButton*>(u"Command11"_s);
        QTest::mouseClick(more, Qt::LeftButton);
        AllocationPayeeBook* book = w.payeeBook();
        QVERIFY(book->isVisible());
        QVERIFY(inside(book));
        for (int i = 0; i < 2; ++i) {
            keyAtFocus(Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != sheet->Text17);
            QVERIFY(inside(book));
        }
        typeAtFocus(u"9"_s);
        QCOMPARE(sheet->Text17->text(), item);
        if (byEsc)
            keyAtFocus(Qt::Key_Escape);
        else
            QTest::mouseClick(book->findChild<QPushButton*>(u"Command15"_s), Qt::LeftButton);
        QVERIFY(!book->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(more));
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(w.findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);   // 保存
        QCOMPARE(stored(u"项目"_s, u"2026-0102-000001"_s), item);
    }

    // The payee book opened on a new sheet stands whole within the sheet, in
    // the main window's area at both sizes: Tab goes through its buttons,
    // each seen whole, to 关闭, and Space there closes the book.
    void thePayeeBookStandsWhole_data()
    {
        mainWindowSizes();
    }
    void thePayeeBookStandsWhole()
    {
        QFETCH(QSize, size);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"费用分摊"_s, InTheArea::Desk::Closed));
        auto* w = dynamic_cast<frm费用分摊*>(in.window());
        QVERIFY(w);
        QTest::mouseClick(w->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);   // 新增
        AllocationSheetPanel* sheet = w->sheetPanel();
        QVERIFY(sheet->isVisible());
        QTest::mouseClick(sheet->findChild<QRadioButton*>(u"Option3(1)"_s), Qt::LeftButton);
        auto* more = sheet->findChild<QPushButton*>(u"Command11"_s);
        QVERIFY(more->isVisible());
        QTest::mouseClick(more, Qt::LeftButton);
        AllocationPayeeBook* book = w->payeeBook();
        QVERIFY(book->isVisible());
        QVERIFY(inside(book));
        auto* close = book->findChild<QPushButton*>(u"Command15"_s);
        for (int i = 0; i < 8 && QApplication::focusWidget() != close; ++i) {
            keyAtFocus(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at);
            QVERIFY(inside(book));
            QCOMPARE(seenPart(at, w).size(), at->size());
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));
        keyAtFocus(Qt::Key_Space);
        QVERIFY(!book->isVisible());
    }

    // The sheet opened from the list puts the focus on one of its controls
    // that shows it, not on the page that scrolls them nor on its ×: the
    // first keys go where the user sees the mark.
    void theSheetOpensOnAControlThatShowsTheFocus_data()
    {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    void theSheetOpensOnAControlThatShowsTheFocus()
    {
        QFETCH(bool, byDoubleClick);
        frm费用分摊 w(fixture_.session());
        QVERIFY(openFirstSheet(w, byDoubleClick));
        AllocationSheetPanel* sheet = w.sheetPanel();
        QVERIFY(sheet->isVisible());
        QWidget* at = QApplication::focusWidget();
        QVERIFY(inside(sheet));
        QVERIFY2(at->objectName() != u"sheetScroll"_s && at->metaObject() != &QWidget::staticMetaObject
                     && at->metaObject() != &QFrame::staticMetaObject && at != sheet->findChild<QWidget*>(u"Image1"_s),
                 qPrintable(u"the sheet opens on %1 (%2)"_s.arg(at->objectName(),
                                                              QString::fromLatin1(at->metaObject()->className()))));
        QVERIFY(at->isVisible() && at->isEnabled());
    }

    // The sheet opened by Enter or a double click on the list takes the focus
    // from the list: Up goes to the sheet, not to the list's other sheet, and
    // what the sheet shows is saved to it; × or Esc gives the focus back to
    // the list.
    void theSheetTakesTheFocusFromTheList_data()
    {
        QTest::addColumn<bool>("byDoubleClick");
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Enter, ×") << false << false;
        QTest::newRow("Enter, Esc") << false << true;
        QTest::newRow("double click, Esc") << true << true;
    }
    void theSheetTakesTheFocusFromTheList()
    {
        QFETCH(bool, byDoubleClick);
        QFETCH(bool, byEsc);
        const QString basis = stored(u"分摊说明"_s, u"2026-0102-000001"_s);
        const QString other = stored(u"分摊说明"_s, u"2026-0102-000002"_s);
        frm费用分摊 w(fixture_.session());
        QTreeWidget* list = openFirstSheet(w, byDoubleClick);
        QVERIFY(list);
        AllocationSheetPanel* sheet = w.sheetPanel();
        QVERIFY(sheet->isVisible());
        QVERIFY(inside(sheet));
        QTreeWidgetItem* chosen = list->currentItem();
        keyAtFocus(Qt::Key_Up);
        QCOMPARE(list->currentItem(), chosen);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->Label3->text(), u"2026-0102-000001"_s);
        QTest::mouseClick(sheet->Text2, Qt::LeftButton);
        QTest::keyClick(sheet->Text2, Qt::Key_A, Qt::ControlModifier);
        typeAtFocus(u"by area"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(w.findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);   // 保存
        QCOMPARE(stored(u"分摊说明"_s, u"2026-0102-000001"_s), u"by area"_s);
        QCOMPARE(stored(u"分摊说明"_s, u"2026-0102-000002"_s), other);
        QVERIFY(basis != u"by area"_s);

        QTest::mouseClick(sheet->Text2, Qt::LeftButton);
        if (byEsc)
            keyAtFocus(Qt::Key_Escape);
        else
            QTest::mouseClick(sheet->findChild<QToolButton*>(u"Image1"_s), Qt::LeftButton);
        QVERIFY(!sheet->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
    }
    // A stored sheet with " EDITED" typed into 分摊说明 goes neither by a
    // click beside it on the list, nor by Enter on the list after that, nor
    // by Esc or × without the question a new sheet's × asks: 取消 keeps the
    // sheet as typed, and so does Enter; 确定 lets it go, and the list then
    // opens it as stored without asking again. Nothing is stored.
    void anEditedSheetGoesOnlyWhenTheUserSaysSo_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");   // -2: Enter answers it
        QTest::addColumn<bool>("kept");
        for (const char* way : {"click beside", "Esc", "×"}) {
            QTest::addRow("%s, 取消", way) << QString::fromUtf8(way) << int(platform::Answer::Cancel) << true;
            QTest::addRow("%s, Enter", way) << QString::fromUtf8(way) << -2 << true;
            QTest::addRow("%s, 确定", way) << QString::fromUtf8(way) << int(platform::Answer::Ok) << false;
        }
    }
    void anEditedSheetGoesOnlyWhenTheUserSaysSo()
    {
        QFETCH(QString, way);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        const QString number = u"2026-0102-000001"_s;
        const QString basis = stored(u"分摊说明"_s, number);
        frm费用分摊 w(fixture_.session());
        QTreeWidget* list = openFirstSheet(w);
        QVERIFY(list);
        AllocationSheetPanel* sheet = w.sheetPanel();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->Text2->text(), basis);
        QTest::mouseClick(sheet->Text2, Qt::LeftButton);
        QTest::keyClick(sheet->Text2, Qt::Key_End);
        typeAtFocus(u" EDITED"_s);
        const QString edited = basis + u" EDITED"_s;
        QCOMPARE(sheet->Text2->text(), edited);
        fixture_.messages().clear();
        const auto answerNext = [&] {
            if (answer >= 0)
                fixture_.messages().answers.append(platform::Answer(answer));
            else
                fixture_.messages().answerByEnter();
        };
        answerNext();
        if (way == u"click beside"_s) {
            // The sheet's own row of the list, where the sheet leaves it in sight.
            const QRect row = list->visualItemRect(entry(list, number));
            QVERIFY(!sheet->geometry().contains(list->viewport()->mapTo(&w, row.topLeft() + QPoint(4, 4))));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(4, row.height() / 2));
        } else if (way == u"Esc"_s) {
            keyAtFocus(Qt::Key_Escape);
        } else {
            QTest::mouseClick(sheet->findChild<QToolButton*>(u"Image1"_s), Qt::LeftButton);
        }
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QVERIFY(fixture_.messages().texts().at(0).startsWith(u"【提醒】 分摊费用信息还没有保存！"_s));
        QCOMPARE(sheet->isVisible(), kept);
        if (kept)
            QCOMPARE(sheet->Text2->text(), edited);

        // Enter on the list opens the chosen sheet again: once more only
        // after the question, when the edit is still there.
        if (way == u"click beside"_s || !kept) {
            if (!inside(list))
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(entry(list, number)).topLeft() + QPoint(4, 4));
            QCOMPARE(fixture_.messages().shown.size(), 1);
            answerNext();
            QVERIFY(inside(list));
            keyAtFocus(Qt::Key_Return);
            QCOMPARE(fixture_.messages().shown.size(), kept ? 2 : 1);
            QVERIFY(sheet->isVisible());
            QCOMPARE(sheet->Text2->text(), kept ? edited : basis);
        }
        QCOMPARE(stored(u"分摊说明"_s, number), basis);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAllocationKeys)
#include "test_AllocationKeys.moc"
