#include "claims/allocation/AllocationPayeeBook.h"
#include "claims/allocation/AllocationSharePanel.h"
#include "claims/allocation/AllocationSheetPanel.h"
#include "claims/allocation/frm费用分摊.h"
#include "common/DepartmentTree.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/focus/SeenMeasure.h"
#include "support/Controls.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TabRound.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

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
    // How many sheets are stored, or how many of them match `where`.
    QString sheetsStored(const QString& where = u"1 = 1"_s)
    {
        return fixture_.directly(u"SELECT COUNT(*) FROM 分摊单表 WHERE "_s + where).value(0);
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
    // Whether the focus is on `control` or on a part of it (a list box's line).
    static bool holds(const QWidget* control)
    {
        const QWidget* at = QApplication::focusWidget();
        return at && (at == control || control->isAncestorOf(at));
    }
    static QString focusName()
    {
        const QWidget* at = QApplication::focusWidget();
        return at ? at->objectName() : u"nothing"_s;
    }
    // Where `control` stands, in the coordinates of `in`.
    static QRect placeIn(const QWidget* control, const QWidget* in)
    {
        return QRect(in->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size());
    }
    // Whether the user sees the control with the focus in window `w` while
    // `panel` stands: shown, half of it or more in the window's view, and, but
    // for a control of the panel, no more than half of it under the panel.
    static bool focusSeen(QWidget* w, const QWidget* panel)
    {
        QWidget* at = QApplication::focusWidget();
        if (!at || !at->isVisible())
            return false;
        const auto size = [](const QRect& r) { return qint64(r.width()) * r.height(); };
        if (2 * size(seenPart(at, w)) < size(at->rect()))
            return false;
        if (inside(panel))
            return true;
        const QRect place = placeIn(at, w);
        return 2 * size(place & placeIn(panel, w)) < size(place);
    }
    // A point of `control` beside `panel`, which lies over part of it: the
    // middle of the widest strip the panel leaves of it, in the control's
    // own coordinates.
    static QPoint besidePanel(const QWidget* control, const QWidget* panel)
    {
        const QRect r = control->rect();
        const QRect over = placeIn(panel, control) & r;
        const QList<QRect> strips{QRect(QPoint(r.left(), r.top()), QPoint(over.left() - 1, r.bottom())),
                                  QRect(QPoint(over.right() + 1, r.top()), QPoint(r.right(), r.bottom())),
                                  QRect(QPoint(r.left(), r.top()), QPoint(r.right(), over.top() - 1)),
                                  QRect(QPoint(r.left(), over.bottom() + 1), QPoint(r.right(), r.bottom()))};
        QRect widest;
        for (const QRect& strip : strips)
            if (strip.isValid() && qint64(strip.width()) * strip.height() > qint64(widest.width()) * widest.height())
                widest = strip;
        return widest.center();
    }
    // A click at the right end of what shows of `box` beside the payee book.
    static void clickBesideTheBook(QLineEdit* box, const QWidget* book, const QWidget* sheet)
    {
        const QRect shows = placeIn(box, sheet).intersected(QRect(placeIn(book, sheet).right() + 1, 0, 100000, 100000));
        QVERIFY(!shows.isEmpty());
        QTest::mouseClick(box, Qt::LeftButton, {}, box->mapFrom(sheet, QPoint(shows.right() - 6, shows.center().y())));
    }
    // A click into a box of the sheet, brought into view first as the user
    // scrolls to it, and its text typed over.
    static void typeInto(QLineEdit* box, const QString& text)
    {
        bringIntoView(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeAtFocus(text);
        QCOMPARE(box->text(), text);
    }
    // 费用分摊 opened in the area, a new sheet paid by bank (银行-网上银行), and
    // its payee book put up by the … beside 对方单位; null where it is not up.
    static frm费用分摊* withThePayeeBookUp(InTheArea& in)
    {
        if (!in.open(u"费用分摊"_s, InTheArea::Desk::Closed))
            return nullptr;
        auto* w = dynamic_cast<frm费用分摊*>(in.window());
        if (!w)
            return nullptr;
        QTest::mouseClick(w->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);   // 新增
        AllocationSheetPanel* sheet = w->sheetPanel();
        QTest::mouseClick(sheet->findChild<QRadioButton*>(u"Option3(1)"_s), Qt::LeftButton);
        QTest::mouseClick(sheet->Command11, Qt::LeftButton);
        return w->payeeBook()->isVisible() ? w : nullptr;
    }
    // A new sheet paid by bank, filled in by the mouse and the keys but for
    // its 附件类型: 4 × 250.00 of 办公费 on 复印机租赁, all of it to 工程部, the
    // account 660201 chosen in the account picker; the page scrolled back to
    // its top.
    void fillNewBankSheet(frm费用分摊& w)
    {
        QTest::mouseClick(w.findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);   // 新增
        AllocationSheetPanel* sheet = w.sheetPanel();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->Combo2->currentText(), allocation::byQuantity);
        QTest::mouseClick(sheet->findChild<QRadioButton*>(u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
        tabInto(sheet->Combo4);
        for (int i = 0; i < sheet->Combo4->count() && sheet->Combo4->currentText() != u"办公费"_s; ++i)
            keyAtFocus(Qt::Key_Down);
        QCOMPARE(sheet->Combo4->currentText(), u"办公费"_s);
        // The picker waits modally over the window: 办公费 clicked, then 选择.
        QPointer<QWidget> picker;
        QTimer::singleShot(0, this, [&picker] {
            picker = QApplication::activeModalWidget();
            QVERIFY(picker && picker->objectName() == u"frm财务科目浏览"_s);
            auto* tree = picker->findChild<QTreeWidget*>(u"TreeView1"_s);
            QVERIFY(tree && tree->topLevelItemCount() == 1);
            clickNode(tree, tree->topLevelItem(0)->child(0));
            QTest::mouseClick(picker->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
        });
        QTest::mouseClick(sheet->Command9, Qt::LeftButton);
        QCOMPARE(sheet->Text5->text(), u"660201"_s);
        QTRY_VERIFY(!picker);   // closed, and gone
        makeActive(w.window());
        typeInto(sheet->Text8, u"恒通建材"_s);
        typeInto(sheet->Text9, u"中国农业银行城东支行"_s);
        typeInto(sheet->Text10, u"622848001122334455"_s);
        typeInto(sheet->Text17, u"复印机租赁"_s);
        typeInto(sheet->Text21, u"4"_s);
        typeInto(sheet->Text22, u"250"_s);
        QCOMPARE(sheet->Text15->text(), u"1000.00"_s);
        typeInto(sheet->Text14, u"1"_s);
        typeInto(sheet->Text11, u"FP20261210"_s);
        typeInto(sheet->Text2, u"按使用量"_s);
        auto* departments = sheet->Frame5->TreeView1;
        bringIntoView(departments);
        clickNode(departments, departments->itemByKey(u"$0104"_s), true);
        auto* shares = sheet->Frame5->MSFlexGrid2;
        QCOMPARE(shares->rows(), 2);
        bringIntoView(shares);
        clickCell(shares, 1, 2);
        typeAtFocus(u"4"_s);
        keyAtFocus(Qt::Key_Return);
        QCOMPARE(shares->textMatrix(1, 3), u"1000.00"_s);
        // The page's scroll bar dragged back to its top.
        sheet->findChild<QScrollArea*>(u"sheetScroll"_s)->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(sheet->Combo1->currentText().isEmpty());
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

    // A click on what is seen of 出票单位 beside the payee book gives it
    // the keys and no more: Shift+Tab and what is typed as if 项目 and
    // 附件类型 came before it reach neither of the two under the book; the
    // save is refused for the missing 附件类型 with the keys on a control the
    // user sees, and nothing is stored.
    void theItemsUnderThePayeeBookTakeNoKeys_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("typed after Shift+Tab") << true;
        QTest::newRow("saved at once") << false;
    }
    void theItemsUnderThePayeeBookTakeNoKeys()
    {
        QFETCH(bool, typed);
        const QString sheets = sheetsStored();
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"费用分摊"_s, InTheArea::Desk::Closed));
        auto* w = dynamic_cast<frm费用分摊*>(in.window());
        QVERIFY(w);
        fillNewBankSheet(*w);
        if (QTest::currentTestFailed())
            return;
        AllocationSheetPanel* sheet = w->sheetPanel();
        QTest::mouseClick(sheet->Command11, Qt::LeftButton);   // …
        AllocationPayeeBook* book = w->payeeBook();
        QVERIFY(book->isVisible());
        QVERIFY(inside(book));
        const QList<QWidget*> hidden{sheet->Combo1, sheet->Text17, sheet->Text19, sheet->Text20};
        for (QWidget* c : hidden)
            QVERIFY2(placeIn(book, sheet).contains(placeIn(c, sheet)), qPrintable(c->objectName()));
        auto* issuer = sheet->Text16;   // 出票单位, partly under the book
        QVERIFY(placeIn(book, sheet).intersects(placeIn(issuer, sheet)));
        QTest::mouseClick(issuer, Qt::LeftButton, {}, besidePanel(issuer, book));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(issuer));

        if (typed) {
            // Where the user takes 项目 and then 附件类型 to be.
            keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(!holds(sheet->Text17) && !holds(sheet->Combo1), qPrintable(focusName()));
            typeAtFocus(u"HIDDEN"_s);
            keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
            QVERIFY2(!holds(sheet->Text17) && !holds(sheet->Combo1), qPrintable(focusName()));
            keyAtFocus(Qt::Key_Down);
            QVERIFY(book->isVisible());
        }
        QCOMPARE(sheet->Text17->text(), u"复印机租赁"_s);
        QVERIFY(sheet->Combo1->currentText().isEmpty());

        QTest::mouseClick(w->findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);   // 保存
        QCOMPARE(fixture_.messages().texts(), QStringList{u"请输入附件类型！"_s});
        QVERIFY2(!holds(sheet->Combo1), "the refused save left the keys on 附件类型 under the book");
        QVERIFY2(focusSeen(w, book), qPrintable(focusName()));
        QCOMPARE(sheetsStored(), sheets);
        QCOMPARE(sheetsStored(u"项目 COLLATE BINARY IN ('HIDDEN', '复印机租赁')"_s), u"0"_s);
    }

    // 对方单位 stands whole above the payee book, its last row of pixels on
    // the book's top edge: the book covers nothing of it, and Tab from the
    // book goes round the window to it, past none of the boxes under the
    // book.
    void thePayeeUnitTouchingTheBookTakesTab()
    {
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        frm费用分摊* w = withThePayeeBookUp(in);
        QVERIFY(w);
        AllocationSheetPanel* sheet = w->sheetPanel();
        AllocationPayeeBook* book = w->payeeBook();
        QVERIFY(inside(book));
        auto* unit = sheet->Text8;   // 对方单位
        QCOMPARE(seenPart(unit, w).size(), unit->size());
        const QRect under = placeIn(unit, sheet) & placeIn(book, sheet);
        QVERIFY2(under.height() == 1 && under.top() == placeIn(unit, sheet).bottom(),
                 qPrintable(u"对方单位 (%1,%2 %3×%4), the book (%5,%6 %7×%8)"_s.arg(unit->x()).arg(unit->y())
                                .arg(unit->width()).arg(unit->height()).arg(book->x()).arg(book->y())
                                .arg(book->width()).arg(book->height())));
        const QList<QWidget*> hidden{sheet->Combo1, sheet->Text17, sheet->Text19, sheet->Text20};
        for (int i = 0; i < 40 && QApplication::focusWidget() != unit; ++i) {
            keyAtFocus(Qt::Key_Tab);
            for (QWidget* c : hidden)
                QVERIFY2(!holds(c), qPrintable(u"Tab reached %1 under the book"_s.arg(c->objectName())));
        }
        QCOMPARE(focusName(), unit->objectName());
        QVERIFY(book->isVisible());
        typeAtFocus(u"恒通建材"_s);
        QCOMPARE(unit->text(), u"恒通建材"_s);
    }

    // With the payee book up, the keys land where the user sees them. From
    // 出票单位, clicked beside the book, Shift+Tab passes 银行帐号 and 开户银行,
    // whose text the book hides, and what is typed never lands in them. A
    // click on what shows of either, at its right end, gives it the keys,
    // and what is typed shows beside the book as it is typed.
    void theKeysLandWhereTheUserSeesThem_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("Shift+Tab from 出票单位") << u"Text16"_s;
        QTest::newRow("开户银行 at its right end") << u"Text9"_s;
        QTest::newRow("银行帐号 at its right end") << u"Text10"_s;
    }
    void theKeysLandWhereTheUserSeesThem()
    {
        QFETCH(QString, clicked);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        frm费用分摊* w = withThePayeeBookUp(in);
        QVERIFY(w);
        AllocationSheetPanel* sheet = w->sheetPanel();
        AllocationPayeeBook* book = w->payeeBook();
        const QList<QLineEdit*> hidden{sheet->Text9, sheet->Text10};   // their text starts under the book
        for (QLineEdit* box : hidden) {
            const QRect under = placeIn(box, sheet) & placeIn(book, sheet);
            QVERIFY2(under.width() > box->width() / 2 && under.left() <= placeIn(box, sheet).left(),
                     qPrintable(box->objectName()));
        }
        auto* box = sheet->findChild<QLineEdit*>(clicked);
        clickBesideTheBook(box, book, sheet);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        if (box == sheet->Text16) {
            for (int i = 1; i <= 3; ++i) {
                keyAtFocus(Qt::Key_Backtab, Qt::ShiftModifier);
                for (QLineEdit* under : hidden)
                    QVERIFY2(!holds(under), qPrintable(u"Shift+Tab %1 reached %2"_s.arg(i).arg(under->objectName())));
            }
            typeAtFocus(u"55"_s);
            for (QLineEdit* under : hidden)
                QVERIFY2(under->text().isEmpty(), qPrintable(under->objectName()));
            return;
        }
        typeAtFocus(u"ABC"_s);
        QCOMPARE(box->text(), u"ABC"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        // Where the box shows its text cursor once it has drawn what was typed.
        box->repaint();
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect at(box->mapTo(sheet, cursor.topLeft()), cursor.size());
        QVERIFY2(!at.intersects(placeIn(book, sheet)) && placeIn(box, sheet).contains(at.center()),
                 qPrintable(u"the text cursor at x %1 of the box, the book up to x %2"_s.arg(cursor.x())
                                .arg(placeIn(book, box).right())));
        QVERIFY(book->isVisible());
    }

    // With the payee book up, a click on a caption of the sheet leaves the
    // keys where the user put them: in 开户银行, clicked at the end of it
    // that shows beside the book. The window's frame takes the keys on the
    // press and gives them back; what he types next goes on into the box.
    void aClickOnACaptionLeavesTheKeysInTheBox_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("科目名称") << u"科目名称"_s;
        QTest::newRow("状态") << u"状态"_s;
    }
    void aClickOnACaptionLeavesTheKeysInTheBox()
    {
        QFETCH(QString, caption);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        frm费用分摊* w = withThePayeeBookUp(in);
        QVERIFY(w);
        AllocationSheetPanel* sheet = w->sheetPanel();
        AllocationPayeeBook* book = w->payeeBook();
        QLineEdit* bank = sheet->Text9;   // 开户银行, its text under the book
        clickBesideTheBook(bank, book, sheet);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bank));
        typeAtFocus(u"1"_s);
        QLabel* label = nullptr;
        for (QLabel* l : sheet->findChildren<QLabel*>())
            if (l->text() == caption && l->isVisible())
                label = l;
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QVERIFY2(holds(bank), qPrintable(u"the keys went to %1"_s.arg(focusName())));
        typeAtFocus(u"2"_s);
        QCOMPARE(bank->text(), u"12"_s);
        QVERIFY(book->isVisible());
    }

    // With the keys in a box of the sheet, each press of the page's down
    // arrow moves the page on, to its end: the box the user clicked does not
    // pull the page back to itself.
    void thePagesArrowMovesThePageToItsEnd_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("对方单位") << u"Text8"_s;
        QTest::newRow("科目代号") << u"Text5"_s;
    }
    void thePagesArrowMovesThePageToItsEnd()
    {
        QFETCH(QString, box);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        frm费用分摊* w = withThePayeeBookUp(in);
        QVERIFY(w);
        AllocationSheetPanel* sheet = w->sheetPanel();
        auto* target = sheet->findChild<QLineEdit*>(box);
        QVERIFY(target && target->isVisible());
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 6, target->height() / 2));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(target));
        auto* page = sheet->findChild<QScrollArea*>(u"sheetScroll"_s);
        QVERIFY(page);
        QScrollBar* bar = page->verticalScrollBar();
        QVERIFY2(bar->isVisible() && bar->maximum() > 0, "the sheet fits its page: nothing to scroll");
        const QPoint arrow(bar->width() / 2, bar->height() - bar->width() / 2);
        for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) {
            const int before = bar->value();
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrow);
            QVERIFY2(bar->value() > before, qPrintable(u"press %1 left the page at %2 of %3"_s.arg(i + 1)
                                                           .arg(bar->value()).arg(bar->maximum())));
        }
        QCOMPARE(bar->value(), bar->maximum());
    }

    // With the payee book up, 金额 shows only its lower part below the book:
    // clicked there, each figure typed shows where the user sees it, the
    // text cursor with it.
    void whatIsTypedShowsBelowTheBook()
    {
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        frm费用分摊* w = withThePayeeBookUp(in);
        QVERIFY(w);
        AllocationSheetPanel* sheet = w->sheetPanel();
        AllocationPayeeBook* book = w->payeeBook();
        QLineEdit* amount = sheet->Text15;
        const QRect under = placeIn(amount, sheet) & placeIn(book, sheet);
        if (under.isEmpty() || under.top() > placeIn(amount, sheet).top())
            QSKIP("金额 is not covered from above at this size");
        QTest::mouseClick(amount, Qt::LeftButton, {}, besidePanel(amount, book));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        QString typed;
        for (const QChar digit : u"1234567"_s) {
            typeAtFocus(QString(digit));
            typed += digit;
            QCOMPARE(amount->text(), typed);
            amount->repaint();
            const QRect cursor = amount->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            QVERIFY2(platform::seenPart(amount).contains(cursor.center()),
                     qPrintable(u"after %1 the text cursor at (%2,%3) of the box lies under the book"_s.arg(typed)
                                    .arg(cursor.center().x()).arg(cursor.center().y())));
        }
    }

    // With the payee book up, a round of Tab, and one of Shift+Tab, from a
    // click in the sheet's department tree reaches every control the user
    // sees whole, stops only where he sees the focus, and comes back to the
    // tree: none goes round between the tree, a button under the book and
    // the book for ever. At both sizes, with the sheet's page as it opened
    // and wheeled to its end.
    void aTabRoundReachesEveryControlSeen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("pageAtEnd");
        QTest::addColumn<bool>("back");
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)})
            for (const bool atEnd : {false, true})
                for (const bool back : {false, true})
                    QTest::newRow(qPrintable(u"%1×%2, the page %3, %4"_s.arg(size.width()).arg(size.height())
                                                 .arg(atEnd ? u"at its end"_s : u"as it opened"_s,
                                                      back ? u"Shift+Tab"_s : u"Tab"_s)))
                        << size << atEnd << back;
    }
    void aTabRoundReachesEveryControlSeen()
    {
        QFETCH(QSize, size);
        QFETCH(bool, pageAtEnd);
        QFETCH(bool, back);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        frm费用分摊* w = withThePayeeBookUp(in);
        QVERIFY(w);
        AllocationSheetPanel* sheet = w->sheetPanel();
        auto* page = sheet->findChild<QScrollArea*>(u"sheetScroll"_s);
        QVERIFY(page);
        if (pageAtEnd) {
            QScrollBar* bar = page->verticalScrollBar();
            const QPoint at = page->viewport()->rect().center();
            for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i) {
                QWheelEvent wheel(at, page->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(page->viewport(), &wheel);
            }
        }
        QTreeWidget* tree = sheet->Frame5->TreeView1;
        QVERIFY(tree->isVisible());
        QTreeWidgetItem* first = tree->topLevelItem(0);
        QVERIFY(first);
        const QRect row = tree->visualItemRect(first);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY2(holds(tree), qPrintable(focusName()));
        const QStringList problems = testing::tabRound(back);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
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

    // A new sheet with 项目 typed and never saved goes neither by a click on
    // the list above it, nor by Enter on the list reached by Tab, nor by
    // 显示所有单据, without the question its × asks: 取消 keeps the sheet as
    // typed, 确定 lets it go. Nothing is stored either way.
    void aNewSheetTypedGoesOnlyWhenTheUserSaysSo_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("kept");
        for (const char* way : {"click on the list", "Enter on the list", "显示所有单据"}) {
            QTest::addRow("%s, 取消", way) << QString::fromUtf8(way) << true;
            QTest::addRow("%s, 确定", way) << QString::fromUtf8(way) << false;
        }
    }
    void aNewSheetTypedGoesOnlyWhenTheUserSaysSo()
    {
        QFETCH(QString, way);
        QFETCH(bool, kept);
        const QString before = sheetsStored();
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"费用分摊"_s, InTheArea::Desk::Closed));
        auto& w = *static_cast<frm费用分摊*>(in.window());
        auto* list = w.findChild<QTreeWidget*>(u"TreeView2"_s);
        auto* adding = w.findChild<QPushButton*>(u"Command1"_s);
        auto* all = w.findChild<QCheckBox*>(u"Check1"_s);
        const QString chosen = u"2026-0102-000001"_s;
        clickNode(list, entry(list, chosen));   // the list's entry chosen first
        QTest::mouseClick(adding, Qt::LeftButton);   // 新增
        AllocationSheetPanel* sheet = w.sheetPanel();
        QVERIFY(sheet->isVisible());
        typeInto(sheet->Text17, u"复印机租赁"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {kept ? platform::Answer::Cancel : platform::Answer::Ok};
        if (way == u"click on the list"_s) {
            const QRect row = list->visualItemRect(entry(list, u"2026-0102-000002"_s));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        } else if (way == u"Enter on the list"_s) {
            for (int tabs = 0; tabs < 60 && !holds(list); ++tabs)
                keyAtFocus(Qt::Key_Tab);
            QVERIFY2(holds(list), qPrintable(focusName()));
            keyAtFocus(Qt::Key_Return);
        } else {
            QTest::mouseClick(all, Qt::LeftButton);
        }
        QCOMPARE(fixture_.messages().shown.size(), 1);
        QVERIFY(fixture_.messages().texts().at(0).startsWith(u"【提醒】 分摊费用信息还没有保存！"_s));
        QCOMPARE(adding->text(), kept ? u"取消新增"_s : u"新增"_s);
        if (kept) {
            QVERIFY(sheet->isVisible());
            QCOMPARE(sheet->Text17->text(), u"复印机租赁"_s);
        } else if (way == u"Enter on the list"_s) {
            QCOMPARE(sheet->Label3->text(), chosen);   // opened
        } else {
            QVERIFY(!sheet->isVisible());
        }
        if (way == u"显示所有单据"_s)
            QCOMPARE(all->isChecked(), !kept);
        QCOMPARE(sheetsStored(), before);
        fixture_.session().windows().closeAll();
    }

    // With a sheet on the panel, Tab and Shift+Tab reach the list of sheets
    // above it, at both sizes of the main window: the list holds the keys
    // where the user sees it, and so does its entry the arrows choose.
    void theListStandsWithinReachOfTheKeys_data()
    {
        mainWindowSizes();
    }
    void theListStandsWithinReachOfTheKeys()
    {
        QFETCH(QSize, size);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"费用分摊"_s, InTheArea::Desk::Closed));
        auto& w = *static_cast<frm费用分摊*>(in.window());
        auto* list = w.findChild<QTreeWidget*>(u"TreeView2"_s);
        QTest::mouseClick(w.findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);   // 新增
        AllocationSheetPanel* sheet = w.sheetPanel();
        QVERIFY(sheet->isVisible());
        const auto listSeen = [&] {
            const QRect place(list->mapTo(&w, QPoint(0, 0)), list->size());
            return list->isVisible() && list->height() > 0 && !place.intersects(sheet->geometry());
        };
        for (const bool back : {false, true}) {
            bringIntoView(sheet->Text17);
            QTest::mouseClick(sheet->Text17, Qt::LeftButton);
            for (int tabs = 0; tabs < 60 && !holds(list); ++tabs)
                keyAtFocus(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY2(holds(list), qPrintable(focusName()));
            QVERIFY(listSeen());
        }
        // Down chooses the first sheet: nothing was typed, so the new sheet
        // goes without a question, and the list keeps the keys on the entry.
        keyAtFocus(Qt::Key_Down);
        QVERIFY(list->currentItem());
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(!sheet->isVisible());
        QVERIFY(holds(list));
        QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
        fixture_.session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAllocationKeys)
#include "test_AllocationKeys.moc"
