/*
 * Drives the scorer set-up window by mouse and keyboard and compares the outcome in three places:
 * the grids and boxes on screen, the message boxes raised, and the rows left in the database. The
 * tests share one fixture holding the session, the database and the recorded messages; init()
 * resets it, so a test puts its own rows in first and opens the window afterwards. Tests mostly
 * reach a group's panel through the group weights grid. The answer to a question must be queued
 * before the click that raises it. SQL reads the tables directly, so a saved value is checked
 * apart from what the window shows.
 */
#include "evaluation/EvaluationWindows.h"
#include "evaluation/scorers/frm考评数据输入部门设置.h"
#include "evaluation/setup/SetupOpeners.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "support/UserKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QFontMetricsF>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::ScorerSetupOpenTags;
using evaluation::scorers::frm考评数据输入部门设置;

// The scorer set-up window driven as 王芳 (GW004, responsible for the demo's
// systems) uses it on the items of 管理处季度考核.
class TestScorerSetupWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // Picks an entry of a combo box with the keyboard.
    static void pick(QComboBox* box, const QString& text)
    {
        // The entry is looked up by its full text, and the index found is the target the arrow
        // keys walk to. A failed check inside this helper returns from the helper alone; the
        // calling test carries on with the failure recorded.
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->setFocus();
        if (box->currentIndex() < 0)
            QTest::keyClick(box, Qt::Key_Down);
        // The box steps one entry per key, so its own change handling runs for the entries passed
        // on the way: from index 0 to index 2 takes two Downs. The loops end when the index is
        // reached, so the box has to be enabled and showing when this is called.
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }
    static void clickItem(QListWidget* list, const QString& text)
    {
        // The list must already be dropped, since the click goes to the entry's place on screen.
        // It is sent to the viewport, which is the widget that receives an item view's mouse
        // events and whose coordinates visualItemRect() uses.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    static void clickNode(QTreeWidget* tree, const QString& text)
    {
        // Without the recursive flag findItems() looks at top-level nodes alone, and a department
        // lying under a parent would not be found.
        const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        // Scrolling comes before the rectangle is asked for: visualItemRect() is relative to the
        // viewport, and for a node out of view its centre would lie outside the area that can be
        // clicked.
        tree->scrollToItem(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    }
    // The mark of a department grid row, by the colour of its picture.
    static QString mark(platform::FlexGrid* grid, int row)
    {
        // Column 0 holds a picture, not text, so the state is read from the pixel at its centre:
        // white is "free", more green than red is "chosen", and whatever else is there counts as
        // "taken". A change of the mark's colours or shape must keep these three apart at the
        // centre.
        const QImage image = grid->gridModel()->cellPicture(row, 0).toImage();
        const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
        return c == Qt::white ? u"free"_s : c.green() > c.red() ? u"chosen"_s : u"taken"_s;
    }
    static QString column(platform::FlexGrid* grid, int col)
    {
        QStringList texts;
        // Row 0 is the heading, so reading starts at row 1. Joining the cells with bars lets one
        // comparison check the values, their order and the number of rows together; a grid with a
        // heading alone gives an empty string.
        for (int row = 1; row < grid->rows(); ++row)
            texts.append(grid->textMatrix(row, col));
        return texts.join(u'|');
    }
    static void shot(QWidget& w, const QString& name)
    {
        // Pictures are written when the variable is set, and then into the directory it names:
        // shot(w, "open") gives scorers-open.png there. The directory has to exist already, and
        // the result of saving is not checked, so a picture can't fail a test.
        if (qEnvironmentVariableIsSet("QUENLOR_SHOTS"))
            w.grab().save(qEnvironmentVariable("QUENLOR_SHOTS") + u"/scorers-"_s + name + u".png"_s);
    }
    // The object name of the page on top is how the tests tell which panel is showing.
    static QString front(QWidget& w) { return child<QStackedWidget>(w, u"panels"_s)->currentWidget()->objectName(); }

    qint64 item(const QString& name)
    {
        // Tests speak of items by name while the tables refer to them by 项目ID, so the id is looked
        // up where it is needed. This relies on a name belonging to one item in the demo data.
        return fixture_.db().scalar(u"SELECT 项目ID FROM 考评项目 WHERE 项目名称 = ?"_s, {name}).toLongLong();
    }
    // Rows are joined by commas, so a statement yielding one row gives the bare value and an
    // unexpected second row shows up as an extra comma part. Statements that need several columns
    // glue them together with || into one value.
    QString one(const QString& sql) { return fixture_.directly(sql).join(u','); }
    // An empty result means that no message box came up since the messages were last cleared,
    // which is how the tests check that a save went through without a word. Tests that look at a
    // later message clear the earlier ones or ask for the last.
    QString shown() { return fixture_.messages().texts().join(u'\n'); }

    std::unique_ptr<frm考评数据输入部门设置> open(const QString& itemName, const QString& type = u"针对部门考核"_s)
    {
        // The window is given the system's id, the kind of system, the item's id and the item's
        // name as one hand-over. The kind decides which groups the window offers; left out, it is
        // the department kind with five groups, while the supplier and contract kinds show two.
        const qint64 system = fixture_.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
        auto w = std::make_unique<frm考评数据输入部门设置>(
            fixture_.session(), ScorerSetupOpenTags::of(system, type, item(itemName), itemName));
        w->show();
        // Clicks and cell rectangles depend on a laid-out window, so the helper waits until it is
        // on screen. QVERIFY returns without a value and can't stand in a function that returns a
        // pointer, hence qFatal, which ends the whole run.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qFatal("not shown");
        return w;
    }
    // The window made the active one, as the user's click on it would.
    static bool takesTheKeys(QWidget& w)
    {
        // QApplication::focusWidget() reports a widget only while its window is the active one, so
        // tests that compare the focus call this first and verify its result. Being exposed, which
        // open() waits for, is not enough for that.
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    // Opens the panel of a row of the group weights grid.
    static void goTo(QWidget& w, int row)
    {
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        // The cell click must come first, because Command4 opens the panel of the row that is
        // current. The rows lead to Picture3 for 1, Picture4 for 2, Picture6 for 3, Picture7 for 4
        // and Picture5 for 5. Clicking column 1 may also bring up the weight editor on the way.
        clickCell(grid, row, 1);
        click(w, u"Command4"_s);
    }

private slots:
    void init()
    {
        // Qt Test calls init() ahead of each test function and of each data row, so rows of one
        // table don't see what earlier rows saved. The post is set after the login because
        // loginAs() is given the user and the department but no post.
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.loginAs(u"0002"_s, u"王芳"_s, u"0103"_s, u"人力资源部"_s, u"02"_s);
        fixture_.session().user.CurrentPostCode = u"GW004"_s;
    }

    // The evaluation system window opens it by name with the hand-over, modally.
    void openedByTheSystemWindow()
    {
        evaluation::registerWindows(fixture_.session());
        const qint64 system = fixture_.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
        QWidget opener;
        opener.show();
        QString seen;
        // The opening call below does not come back until the modal window is closed, so the
        // inspection is queued beforehand and runs inside that window's own event loop. The click
        // on cmd_exit at its end is what lets the call return.
        QTimer::singleShot(0, &opener, [&] {
            platform::ChildWindow* w = fixture_.session().windows().find(u"frm考评数据输入部门设置"_s);
            if (!w)
                return;
            // What is seen is collected in a string and compared after the call has returned. If
            // the window is not found by its name the string stays empty, and the comparison fails
            // instead of passing unnoticed.
            seen = w->isModal() ? u"modal "_s : u"modeless "_s;
            seen += column(child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s), 1);
            click(*w, u"cmd_exit"_s);
        });
        evaluation::setup::openScorerSetup(fixture_.session(), &opener,
                                           ScorerSetupOpenTags::of(system, u"针对部门考核"_s, item(u"安全管理"_s), u"安全管理"_s));
        QCOMPARE(seen, u"modal 70|0|20|10|0"_s);
        // A closed window that deletes itself later goes when its deferred-delete event is
        // delivered, and no event loop is running at this point of the test. Delivering those
        // events by hand lets the next line check that the session has let go of the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fixture_.session().windows().find(u"frm考评数据输入部门设置"_s));
    }

    void groupWeightsAndTheirEditor()
    {
        auto w = open(u"服务质量"_s);
        shot(*w, u"open"_s);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        // Six rows are the heading and the five groups. Text1 shows the sum of their weights, here
        // 60 + 40 + 0 + 0 + 0 = 100.
        QCOMPARE(grid->rows(), 6);
        QCOMPARE(column(grid, 0), u"上评|独评|互评|自评|下评"_s);
        QCOMPARE(column(grid, 1), u"60|40|0|0|0"_s);
        QCOMPARE(column(grid, 2), u"有设置|有设置|未设置|未设置|未设置"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text1"_s)->text(), u"100"_s);
        QCOMPARE(front(*w), u"Picture8"_s);
        QVERIFY(child<QPushButton>(*w, u"Command4"_s)->isVisible());

        // The editor lies over the superior weight; the grid follows every
        // key, full-width digits and point (as an input method types them)
        // going in as the digits they are.
        auto* editor = child<QLineEdit>(*w, u"Text2"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), u"60"_s);
        // The editor's corner is converted to window coordinates, the same ones cellRect() is
        // asked for, so that the two rectangles can be compared whatever the editor's parent is.
        QCOMPARE(QRect(editor->mapTo(w.get(), QPoint(0, 0)), editor->size()), grid->cellRect(1, 1, w.get()));
        // Traced key by key: full-width 1 becomes 1, 2 stays, a is dropped, the full-width point
        // becomes a point, full-width 5 becomes 5, and the last point is dropped as a second one,
        // giving 12.5. The 60 is replaced without being selected here, so the editor opens with
        // its text chosen. The total follows at once: 12.5 + 40 = 52.5.
        type(editor, u"１2a．５."_s);
        QCOMPARE(editor->text(), u"12.5"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"12.5"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text1"_s)->text(), u"52.5"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        // Enter in the editor has stored the weights, with no click on Command1. The independent
        // weight reads 40.0 here and 40 in the grid because SQLite writes a real number as text
        // with its decimal part.
        QCOMPARE(one(u"SELECT 上评 || ' ' || 独评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(item(u"服务质量"_s))),
                 u"12.5 40.0"_s);

        // No editor on the independent row; a weight that is no number is refused on saving.
        clickCell(grid, 2, 1);
        QVERIFY(!editor->isVisible());
        // The subordinate row does get an editor. A lone point passes the key filter, since it may
        // be the start of a figure such as .5, so it is the save that has to judge the finished
        // text; the stored weight stays 0.0.
        clickCell(grid, 5, 1);
        QVERIFY(editor->isVisible());
        editor->selectAll();
        type(editor, u"."_s);
        click(*w, u"Command1"_s);
        QCOMPARE(shown(), u"权重“.”不是有效的数字，请重新输入"_s);
        QCOMPARE(one(u"SELECT 下评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(item(u"服务质量"_s))),
                 u"0.0"_s);
    }

    // A click on the group weights grid's border or beside its cells while the
    // weight editor is open leaves the keys in the editor: what the user
    // types next goes into the weight he sees, not to the grid's current
    // cell lying under the editor, in place of the figure he had chosen. The
    // editor keeps to its cell.
    void aClickOnTheGridsBorderLeavesTheKeysInTheWeightEditor()
    {
        auto w = open(u"服务质量"_s);
        QVERIFY(takesTheKeys(*w));
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        auto* editor = child<QLineEdit>(*w, u"Text2"_s);
        clickCell(grid, 5, 1);
        QVERIFY(editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        const QRect cell = grid->cellRect(5, 1, w.get());
        QCOMPARE(QRect(editor->mapTo(w.get(), QPoint(0, 0)), editor->size()), cell);
        // The left and bottom borders, and the view below the last row.
        QWidget* const view = grid->viewport();
        // The first two points lie on the frame, which belongs to the grid widget itself, so they
        // are sent to the grid. The third lies three pixels above the bottom of the viewport,
        // under the last row, where no cell is hit.
        const std::pair<QWidget*, QPoint> presses[] = {{grid, QPoint(0, grid->height() / 2)},
                                                       {grid, QPoint(grid->width() / 2, grid->height() - 1)},
                                                       {view, QPoint(view->width() / 2, view->height() - 3)}};
        for (const auto& [at, point] : presses) {
            QTest::mouseClick(at, Qt::LeftButton, {}, point);
            QVERIFY2(QApplication::focusWidget() == editor,
                     qPrintable(u"the keys went to %1"_s.arg(nameOf(QApplication::focusWidget()))));
        }
        // The weight he had chosen in the editor is still chosen: the figure
        // typed takes its place.
        typeAtFocus(u"3"_s);
        // The weight was 0 before. Had a press dropped the selection, the typed 3 would have
        // joined it as 03 or 30; the bare 3 shows that the whole text was still chosen, and the
        // grid takes the same value.
        QCOMPARE(editor->text(), u"3"_s);
        QCOMPARE(grid->textMatrix(5, 1), u"3"_s);
    }

    // The arrows take the group weights grid's current cell along the row
    // 去设置 stands on: where they bring it under the button, the keys do not
    // stay on a cell the user cannot see, they go to a control he sees. So
    // too where the user scrolled the window's page by its bar before (the
    // window shown shorter than its design): the grid shows whole, and only
    // the button hides the cell, which no scrolling brings back.
    void theArrowsLeaveNoCellUnderTheButton_data()
    {
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("as the window opened") << false;
        QTest::newRow("after the user scrolled its page a step") << true;
    }
    void theArrowsLeaveNoCellUnderTheButton()
    {
        QFETCH(bool, scrolled);
        auto w = open(u"服务质量"_s);
        QVERIFY(takesTheKeys(*w));
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        auto* button = child<QPushButton>(*w, u"Command4"_s);
        clickCell(grid, 2, 0);   // 独评: no weight editor
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QVERIFY(button->isVisible());
        if (scrolled) {
            // At three quarters of its height the window can't show its whole page, so the page's
            // scroll bar appears. That happens once the layout has caught up, which is why the bar
            // is waited for and not checked at once.
            w->resize(w->width(), w->height() * 3 / 4);
            auto* page = w->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(page);
            QScrollBar* bar = page->verticalScrollBar();
            QTRY_VERIFY(bar->isVisible());
            // The click lands three pixels above the lower end of the bar, where its arrow is, and
            // moves the page by one step. The check after it makes sure the page did move, as
            // otherwise this row would repeat the unscrolled one.
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 3));   // its arrow down
            QVERIFY(bar->value() > 0);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
            // The part of the grid inside the window is as large as the grid itself, so nothing of
            // it is cut off. This rules out scrolling as the reason for a hidden cell and leaves
            // the button alone.
            QCOMPARE(QRect(grid->mapTo(w.get(), QPoint(0, 0)), grid->size()).intersected(w->rect()).size(),
                     grid->size());   // the grid still shows whole
        }
        // Starting from column 0, two Rights would reach columns 1 and 2, the whole rest of the
        // row. The key goes to whichever widget has the focus at that moment, so the second one
        // may already act on another control.
        for (int i = 0; i < 2; ++i) {
            testing::drive::keyAtFocus(Qt::Key_Right);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus && focus->isVisible());
            // Once the keys have left the grid there is no current cell to judge; the check above
            // has already made sure that the new focus is a control the user can see.
            if (focus != grid)
                continue;
            const QRect cell = grid->visualRect(grid->currentIndex());
            const QPoint middle = grid->viewport()->mapTo(w.get(), cell.center());
            // childAt() returns the topmost child at a point. If that is the button at the middle
            // of the current cell, the button covers the cell and the user can't see where the
            // keys go.
            QVERIFY2(w->childAt(middle) != button,
                     qPrintable(u"Right %1 leaves the keys on the cell under 去设置"_s.arg(i + 1)));
        }
    }

    // The group weights grid holds the design's three widths within its
    // frame at the window's design size: it never scrolls sideways, each
    // heading's characters show whole (the blanks padding it clipped), and a
    // click on a state cell leaves the headings where they stand.
    void groupWeightHeadingsStayInPlace()
    {
        auto w = open(u"服务质量"_s);
        // The design size is given in units of 1/1440 inch and turned into pixels by the window's
        // own resolution. At 96 dots per inch, 12600 becomes 840 and 7260 becomes 484 pixels.
        QCOMPARE(w->size(), QSize(qRound(12600 * w->logicalDpiX() / 1440.0), qRound(7260 * w->logicalDpiY() / 1440.0)));
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        const int designWidths[] = {840, 840, 1000};
        // colWidth() answers in the same 1/1440 inch units. The tolerance of 15 is one pixel at 96
        // dots per inch (1440 / 96), as a width rounded to whole pixels can't hit the design
        // figure more closely.
        for (int c = 0; c < 3; ++c)
            QVERIFY2(qAbs(grid->colWidth(c) - designWidths[c]) <= 15, qPrintable(QString::number(grid->colWidth(c))));
        // This is the blank space Qt's styles leave on either side of an item's text. It is taken
        // off twice below, since the characters have just the rest of the cell to stand in.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        const QFontMetricsF metrics(grid->font());
        // A heading has to start where the widths of the columns before it end. With 840 units
        // being 56 pixels at 96 dots per inch, the three headings begin at about 0, 56 and 112; a
        // grid scrolled sideways would shift them all. The text passed in names the step that
        // failed.
        const auto headingsInPlace = [&](const QString& after) {
            QVERIFY2(!grid->horizontalScrollBar()->isVisible(), qPrintable(after));
            QCOMPARE(grid->horizontalScrollBar()->value(), 0);
            int left = 0;
            for (int c = 0; c < 3; ++c) {
                const QRect cell = grid->visualRect(grid->model()->index(0, c));
                QCOMPARE(cell.left(), left);
                left += grid->columnWidth(c);
                const QString characters = grid->textMatrix(0, c).trimmed();
                QVERIFY2(metrics.horizontalAdvance(characters) <= cell.width() - 2 * margin,
                         qPrintable(after + u": "_s + characters));
                QVERIFY2(cell.right() < grid->viewport()->width(), qPrintable(after + u": "_s + characters));
            }
        };
        headingsInPlace(u"opened"_s);
        for (int row = 1; row <= 5; ++row) {
            clickCell(grid, row, 2);
            QVERIFY(child<QPushButton>(*w, u"Command4"_s)->isVisible());
            headingsInPlace(u"a click on row "_s + QString::number(row));
        }
    }

    void superiorScorers()
    {
        auto w = open(u"安全管理"_s);
        goTo(*w, 1);
        QCOMPARE(front(*w), u"Picture3"_s);
        auto* scorers = child<platform::FlexGrid>(*w, u"MS1"_s);
        QCOMPARE(scorers->rows(), 2);
        QCOMPARE(scorers->textMatrix(1, 1), u"0105 阳光花园管理处"_s);
        QCOMPARE(scorers->textMatrix(1, 3), u"本部门对象"_s);
        // The Text3 boxes hold the parts of the group by object choice: 0 is the A part, 1 the B
        // part, and 3 the total of the parts. The one scorer here is a B scorer of weight 100, so
        // the B part and the total both read 100.
        QCOMPARE(child<QLineEdit>(*w, u"Text3(1)"_s)->text(), u"100"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text3(3)"_s)->text(), u"100"_s);
        auto* depts = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        QCOMPARE(column(depts, 1), u"0105 阳光花园管理处|0106 翠湖苑管理处"_s);
        QCOMPARE(mark(depts, 1), u"free"_s);

        // A second B scorer of the same department: the total above 100 is asked about.
        click(*w, u"Cmd_Add"_s);
        QCOMPARE(child<QPushButton>(*w, u"Cmd_Add"_s)->text(), u"取消新增"_s);
        click(*w, u"Command6"_s);
        auto* tree = w->findChild<QTreeWidget*>(u"TreeView1"_s);
        QVERIFY(tree->isVisible());
        clickNode(tree, u"0105 阳光花园管理处"_s);
        QVERIFY(!tree->isVisible());
        QCOMPARE(child<QLineEdit>(*w, u"Text4"_s)->text(), u"0105 阳光花园管理处"_s);
        auto* posts = child<QComboBox>(*w, u"Combo1"_s);
        QCOMPARE(posts->count(), 2);
        pick(posts, u"GW012 客服主管[周杰]"_s);
        click(*w, u"Command5"_s);
        clickItem(child<QListWidget>(*w, u"List1"_s), u"本部门对象"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text5"_s)->text(), u"本部门对象"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text6"_s)->text(), u"0"_s);
        auto* weight = child<QLineEdit>(*w, u"Text6"_s);
        weight->selectAll();
        type(weight, u"20"_s);
        // The answer has to be waiting before the save, which asks during the click. The
        // department's B weights would come to 100 + 20 = 120. No leaves everything as it was: the
        // list keeps its heading and one scorer, and the table keeps the 4 rows it had across all
        // items.
        fixture_.messages().answers.append(platform::Answer::No);
        click(*w, u"Cmd_Ok"_s);
        QCOMPARE(shown(), u"0105 阳光花园管理处 本部门对象的权重合计>100%，请核对\n是否继续保存"_s);
        QCOMPARE(scorers->rows(), 2);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED"_s), u"4"_s);

        // An A scorer: no limit, its weight becomes the A part.
        fixture_.messages().clear();
        // The refused entry is still in the boxes, so changing its object choice and weight is
        // enough to save it as an A scorer. The department and post picked before are kept.
        click(*w, u"Command5"_s);
        clickItem(child<QListWidget>(*w, u"List1"_s), u"全部对象"_s);
        weight->selectAll();
        type(weight, u"80"_s);
        click(*w, u"Cmd_Ok"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        QCOMPARE(scorers->rows(), 3);
        QCOMPARE(scorers->textMatrix(2, 2), u"GW012 客服主管[周杰]"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text3(0)"_s)->text(), u"80"_s);
        // The total is 80 for A, 100 for B and 0 for C, 180 in all, and it raises no question. The
        // item stores the three parts in that order, divided by bars, as 80|100|0.
        QCOMPARE(child<QLineEdit>(*w, u"Text3(3)"_s)->text(), u"180"_s);
        QCOMPARE(one(u"SELECT 上评权重组成 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(item(u"安全管理"_s))),
                 u"80|100|0"_s);
        QCOMPARE(child<QPushButton>(*w, u"Cmd_Add"_s)->text(), u"新增"_s);
        shot(*w, u"superior"_s);

        // Deleting it, confirmed, takes it out of the list and the A part.
        clickCell(scorers, 2, 1);
        // A click on a scorer's row loads it into the boxes, and the deletion asks about that
        // scorer by post and object choice. Afterwards the A part falls from 80 to 0 and the table
        // is back at 4 rows.
        QCOMPARE(posts->currentText(), u"GW012 客服主管[周杰]"_s);
        fixture_.messages().answers.append(platform::Answer::Yes);
        click(*w, u"Cmd_Del"_s);
        QCOMPARE(shown(), u"确认要删除 GW012 客服主管[周杰] 全部对象 的考评人?"_s);
        QCOMPARE(scorers->rows(), 2);
        QCOMPARE(child<QLineEdit>(*w, u"Text3(0)"_s)->text(), u"0"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED"_s), u"4"_s);
    }

    // The pickers dropped beside a superior scorer's boxes (the department
    // tree of "…" beside 打分部门, the object list beside 对象选择) move by
    // the arrows and take only Enter, Space
    // or a click: no arrow takes an entry and puts the picker away, nor
    // goes on into the post box under it.
    void droppedPickersTakeOnlyEnterSpaceOrAClick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("takes");
        // Two keys by two pickers make four rows. The key is carried as an int because that type
        // needs no registration for a test data column; it is turned back into a Qt::Key where it
        // is pressed.
        for (const int k : {int(Qt::Key_Return), int(Qt::Key_Space)}) {
            const char* by = k == Qt::Key_Return ? "Enter" : "Space";
            QTest::addRow("department tree, %s", by) << u"Command6"_s << u"TreeView1"_s << u"Text4"_s << k;
            QTest::addRow("object list, %s", by) << u"Command5"_s << u"List1"_s << u"Text5"_s << k;
        }
    }
    void droppedPickersTakeOnlyEnterSpaceOrAClick()
    {
        QFETCH(QString, button);
        QFETCH(QString, picker);
        QFETCH(QString, box);
        QFETCH(int, takes);
        auto w = open(u"安全管理"_s);
        goTo(*w, 1);
        click(*w, u"Cmd_Add"_s);
        auto* posts = child<QComboBox>(*w, u"Combo1"_s);
        // The post is noted before the picker drops, so that an arrow key slipping through to the
        // post box would show as a changed post.
        const QString post = posts->currentText();
        click(*w, button);
        auto* view = child<QAbstractItemView>(*w, picker);
        QVERIFY(view->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        for (int i = 0; i < 3; ++i)
            testing::drive::keyAtFocus(Qt::Key_Down);
        QVERIFY2(view->isVisible(), "an arrow took an entry and put the picker away");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(view));
        auto* taken = child<QLineEdit>(*w, box);
        QCOMPARE(taken->text(), QString());
        QCOMPARE(posts->currentText(), post);
        // The entry the arrows have reached is read while the picker is still open. Comparing the
        // box with it shows that the key took the current entry, whichever that is, so the test
        // doesn't depend on the department or object order.
        const QString current = view->currentIndex().data().toString();
        QVERIFY(!current.isEmpty());
        testing::drive::keyAtFocus(Qt::Key(takes));
        QVERIFY(!view->isVisible());
        QCOMPARE(taken->text(), current);
        // Dropped again, a click takes an entry.
        click(*w, button);
        QVERIFY(view->isVisible());
        const QModelIndex first = view->model()->index(0, 0);
        testing::drive::clickIndex(view, first);
        QVERIFY(!view->isVisible());
        QCOMPARE(taken->text(), first.data().toString());
    }

    // A picker list dropped again shows nothing chosen, whatever it took
    // before: one Down and Enter take its first entry each time, as the
    // first time (the object list of a superior scorer, the supplier list
    // of a supplier system's superior group).
    void aListDroppedAgainTakesItsFirstEntryByOneDown_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("box");
        QTest::newRow("object list") << u"针对部门考核"_s << u"安全管理"_s << u"Command5"_s << u"List1"_s
                                     << u"Text5"_s;
        QTest::newRow("supplier list") << u"针对供方测评"_s << u"服务质量"_s << u"Command6"_s << u"List3"_s
                                       << u"Text4"_s;
    }
    void aListDroppedAgainTakesItsFirstEntryByOneDown()
    {
        QFETCH(QString, type);
        QFETCH(QString, itemName);
        QFETCH(QString, button);
        QFETCH(QString, picker);
        QFETCH(QString, box);
        // The rows have to be in the table before the window opens and fills its supplier list.
        // Two suppliers are needed for the test to mean anything: with one entry, a second Down
        // could not land anywhere but on the first.
        if (picker == u"List3"_s)   // two suppliers evaluated, of two departments
            fixture_.db().exec(u"INSERT INTO 考评对象设置 (体系ID, 对象编号, 对象名称)"
                               " SELECT 标识ID, 'GF001', '绿源园林' FROM 考评体系标识 WHERE 体系编号 = 'KP01'"
                               " UNION ALL SELECT 标识ID, 'GF003', '安达保安' FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s);
        auto w = open(itemName, type);
        goTo(*w, 1);
        click(*w, u"Cmd_Add"_s);
        auto* list = child<QListWidget>(*w, picker);
        auto* taken = child<QLineEdit>(*w, box);
        QVERIFY2(list->count() >= 2, qPrintable(QString::number(list->count())));
        const QString first = list->item(0)->text();
        // The first round opens the picker fresh; the second and third open it after an entry was
        // taken. If the list still held its old current entry, Down would move from row 0 to row 1
        // and the second entry would be taken.
        for (int time = 1; time <= 3; ++time) {
            click(*w, button);
            QVERIFY(list->isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
            QVERIFY2(list->selectedItems().isEmpty(), "the list shows a choice");
            testing::drive::keyAtFocus(Qt::Key_Down);
            QCOMPARE(list->currentRow(), 0);
            testing::drive::keyAtFocus(Qt::Key_Return);
            QVERIFY(!list->isVisible());
            QVERIFY2(taken->text() == first, qPrintable(u"dropped %1 times: %2"_s.arg(time).arg(taken->text())));
        }
    }

    // The peer weight's box judges every way text goes in by the text it
    // makes: a figure over its selection goes in, 1.2.3 by no way.
    void thePeerWeightJudgesEveryWay()
    {
        auto w = open(u"安全管理"_s);
        QVERIFY(takesTheKeys(*w));
        goTo(*w, 3);
        auto* weight = child<QLineEdit>(*w, u"Text13"_s);
        QVERIFY(weight->isEnabled());
        // The click brings the keys into the box before the helper tries its ways of entering
        // text.
        QTest::mouseClick(weight, Qt::LeftButton);
        // The helper returns a description of each way the box misjudged, so an empty list is a
        // pass and a failure names the ways. The function handed in clears the recorded messages
        // for it, so that they don't reach later checks.
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            weight, {u"12.5"_s, u"30.5"_s, u"12.5"_s, u"1.2.3"_s}, [this] { fixture_.messages().clear(); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    void regionScorersOfTheSubordinateGroup()
    {
        auto w = open(u"服务质量"_s);
        goTo(*w, 5);
        QCOMPARE(front(*w), u"Picture5"_s);
        // Command14 saves a subordinate scorer. Before a new one is begun or a row clicked there
        // is nothing to save, so it is disabled; Command13 further down begins a new one.
        QVERIFY(!child<QPushButton>(*w, u"Command14"_s)->isEnabled());
        QCOMPARE(child<QLineEdit>(*w, u"Text12(0)"_s)->text(), u"0"_s);
        // Text12 holds the parts as Text3 does for the superior group: index 0 is the A part and
        // index 2 the C part, the one for scorers of a region.
        auto* part = child<QLineEdit>(*w, u"Text12(2)"_s);
        type(part, u"100"_s);
        click(*w, u"Command13"_s);
        click(*w, u"Command11"_s);
        clickNode(w->findChild<QTreeWidget*>(u"TreeView1"_s), u"0102 财务部"_s);
        pick(child<QComboBox>(*w, u"Combo5"_s), u"GW003 经理[李娜]"_s);
        auto* regions = child<QComboBox>(*w, u"Combo7"_s);
        QCOMPARE(regions->count(), 1);
        pick(regions, u"服务质量 第1区"_s);
        auto* depts = child<platform::FlexGrid>(*w, u"MSFlexGrid4"_s);
        // Picking a region marks the departments that belong to it. Region 1 holds both of the
        // item's departments, so both turn to "chosen" without a click on the grid.
        QCOMPARE(mark(depts, 1), u"chosen"_s);
        QCOMPARE(mark(depts, 2), u"chosen"_s);
        click(*w, u"Command12"_s);
        clickItem(child<QListWidget>(*w, u"List2"_s), u"区域对象"_s);
        // Nothing is typed into Text9 here. It must come up with 100, the figure entered as the C
        // part above, once the region choice is made.
        QCOMPARE(child<QLineEdit>(*w, u"Text9"_s)->text(), u"100"_s);
        shot(*w, u"subordinate"_s);
        click(*w, u"Command14"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        // A region scorer is stored together with the departments of its region, joined by a bar.
        // The group's composition is stored as 0||100: A is 0, the middle part is empty and C is
        // 100.
        QCOMPARE(one(u"SELECT 对象选择 || ' ' || 对象 || ' ' || 权重 FROM 项目考评打分部门或岗位 NOT INDEXED"
                     " WHERE 组别 = '下评' COLLATE BINARY"_s),
                 u"C 区域对象 0105 阳光花园管理处|0106 翠湖苑管理处 100.0"_s);
        QCOMPARE(one(u"SELECT 下评权重组成 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(item(u"服务质量"_s))),
                 u"0||100"_s);
    }

    // A clicked superior or subordinate row saved with another post and
    // weight is that row changed: same department and choice, no row added.
    void editingAScorerRowSaves_data()
    {
        QTest::addColumn<int>("group");   // row of the group weights grid
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("expected");   // department, post, weight, choice as stored
        QTest::addColumn<QString>("composition");
        // The last column gives a field name, a blank and its expected value. Saving 70 leaves the
        // superior composition at 0|100|0, since the B part is not a sum of the weights, while the
        // subordinate row is an A scorer and its A part follows the weight: 70||.
        QTest::newRow("superior") << 1 << u"GW012 客服主管[周杰]"_s << u"上评 0105 GW012 70.0 B 本部门对象"_s
                                  << u"上评权重组成 0|100|0"_s;
        QTest::newRow("subordinate") << 5 << u"GW006 主任[杨磊]"_s << u"下评 0105 GW006 70.0 A 全部对象"_s
                                     << u"下评权重组成 70||"_s;
    }
    void editingAScorerRowSaves()
    {
        QFETCH(int, group);
        QFETCH(QString, post);
        QFETCH(QString, expected);
        QFETCH(QString, composition);
        const bool superior = group == 1;
        const QString itemName = superior ? u"安全管理"_s : u"服务质量"_s;
        // The demo item has no subordinate scorer, so one is added before the window opens, with
        // another post and weight than the test will save. The superior case uses the scorer
        // already there.
        if (!superior)
            fixture_.db().exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 对象选择, 考评打分部门代号, 考评打分岗位代号, 权重)"
                               " VALUES (?, '下评', 'A 全部对象', '0105', 'GW012', 10)"_s,
                               {item(itemName)});
        // Counted after the extra row went in and before the window opens, so a save that inserted
        // a row in place of changing the clicked one would make the later count one higher.
        const QString rows = one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED"_s);
        auto w = open(itemName);
        goTo(*w, group);
        auto* scorers = child<platform::FlexGrid>(*w, superior ? u"MS1"_s : u"MSFlexGrid5"_s);
        QCOMPARE(scorers->rows(), 2);
        clickCell(scorers, 1, 1);
        pick(child<QComboBox>(*w, superior ? u"Combo1"_s : u"Combo5"_s), post);
        auto* weight = child<QLineEdit>(*w, superior ? u"Text6"_s : u"Text9"_s);
        weight->selectAll();
        type(weight, u"70"_s);
        click(*w, superior ? u"Cmd_Ok"_s : u"Command14"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        QCOMPARE(scorers->rows(), 2);
        QCOMPARE(scorers->textMatrix(1, 2), post);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED"_s), rows);
        const QString groupName = superior ? u"上评"_s : u"下评"_s;
        QCOMPARE(one(u"SELECT 组别 || ' ' || 考评打分部门代号 || ' ' || 考评打分岗位代号 || ' ' || 权重 || ' ' || 对象选择"
                     " FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 项目ID = %1 AND 组别 = '%2' COLLATE BINARY"_s
                         .arg(item(itemName))
                         .arg(groupName)),
                 expected);
        // The field name is cut off the front of the expected text, for example 下评权重组成 out of
        // "下评权重组成 70||". It goes into the statement's text, because SQL parameters can stand for
        // values but not for column names.
        const QString column = composition.section(u' ', 0, 0);
        QCOMPARE(column + u' '
                     + one(u"SELECT %1 FROM 考评项目 NOT INDEXED WHERE 项目ID = %2"_s.arg(column).arg(item(itemName))),
                 composition);
    }

    // With a scorer department picked, a click on a free department of the
    // subordinate grid marks it for that department and a second click frees
    // it; before a department is picked a click marks nothing.
    void subordinateDepartmentGridClicks()
    {
        auto w = open(u"服务质量"_s);
        goTo(*w, 5);
        auto* depts = child<platform::FlexGrid>(*w, u"MSFlexGrid4"_s);
        // Three rows are the heading and the item's two departments. Column 2 shows the code of
        // the scorer department a row is assigned to, so it has to fill and empty together with
        // the mark in column 0.
        QCOMPARE(depts->rows(), 3);
        click(*w, u"Command13"_s);
        clickCell(depts, 1, 1);
        QCOMPARE(mark(depts, 1), u"free"_s);
        click(*w, u"Command11"_s);
        clickNode(w->findChild<QTreeWidget*>(u"TreeView1"_s), u"0102 财务部"_s);
        clickCell(depts, 1, 1);
        QCOMPARE(mark(depts, 1), u"chosen"_s);
        QCOMPARE(mark(depts, 2), u"free"_s);
        QCOMPARE(depts->textMatrix(1, 2), u"0102"_s);
        clickCell(depts, 1, 1);
        QCOMPARE(mark(depts, 1), u"free"_s);
        QCOMPARE(depts->textMatrix(1, 2), QString());
    }

    void equalWeightsAndAStaleRegion()
    {
        const qint64 service = item(u"服务质量"_s);
        // Two A scorers with unequal weights and one C scorer are stored. The C row points to a
        // region id that matches no region of the item, though its list of departments is filled
        // in, which makes it the stale one.
        fixture_.db().exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 对象选择, 考评打分部门代号, 考评打分岗位代号, 权重, 对象组ID, 对象)"
                           " VALUES (?, '下评', 'A 全部对象', '0105', 'GW012', 10, NULL, NULL),"
                           " (?, '下评', 'A 全部对象', '0106', 'GW007', 20, NULL, NULL),"
                           " (?, '下评', 'C 区域对象', '0102', 'GW003', 30, 9999, '0105 阳光花园管理处')"_s,
                           {service, service, service});
        auto w = open(u"服务质量"_s);
        goTo(*w, 5);
        auto* scorers = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        QCOMPARE(column(scorers, 3), u"全部对象|全部对象|区域对象"_s);

        // Enter in the A part spreads it over the A scorers.
        auto* part = child<QLineEdit>(*w, u"Text12(0)"_s);
        part->selectAll();
        type(part, u"100"_s);
        fixture_.messages().answers.append(platform::Answer::Yes);
        // Enter asks before it spreads the weight. The 100 is divided by the two A scorers,
        // turning 10 and 20 into 50 each, while the C scorer keeps 30. The new weights are stored
        // at once, with no further save.
        QTest::keyClick(part, Qt::Key_Return);
        QCOMPARE(shown(), u"是否要自动计算每个上评人员的权重"_s);
        QCOMPARE(column(scorers, 4), u"50|50|30"_s);
        QCOMPARE(part->text(), u"100"_s);
        QCOMPARE(fixture_.directly(u"SELECT 权重 FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 组别 = '下评' COLLATE BINARY ORDER BY ID"_s),
                 (QStringList{u"50.0"_s, u"50.0"_s, u"30.0"_s}));

        // A C row whose region is gone asks for one.
        fixture_.messages().clear();
        clickCell(scorers, 3, 1);
        QCOMPARE(shown(), u"没有选择区域对象"_s);
        QVERIFY(child<QComboBox>(*w, u"Combo7"_s)->isEnabled());
        click(*w, u"Command14"_s);
        // The message from the row click is still recorded, so the last one is looked at. Choosing
        // a region is required for a region scorer, and the save stops there.
        QCOMPARE(fixture_.messages().texts().last(), u"请选择区域"_s);
    }

    void independentDeleteShowsTheExactSum()
    {
        const qint64 service = item(u"服务质量"_s);
        fixture_.db().exec(u"UPDATE 项目考评打分部门或岗位 SET 权重 = 20.5 WHERE 项目ID = ? AND 组别 = '独评'"_s, {service});
        fixture_.db().exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 考评打分部门代号, 考评打分岗位代号, 权重)"
                           " VALUES (?, '独评', '0104', 'GW005', 30), (?, '独评', '0101', 'GW002', 10)"_s,
                           {service, service});
        auto w = open(u"服务质量"_s);
        goTo(*w, 2);
        QCOMPARE(front(*w), u"Picture4"_s);
        auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid3"_s);
        // The list is not in the order the rows were inserted: the scorer with 10 was added last
        // and stands first. The test therefore checks that row 1 is GW002 before it deletes it.
        QCOMPARE(column(list, 3), u"10|20.5|30"_s);
        clickCell(list, 1, 1);
        QCOMPARE(child<QComboBox>(*w, u"Combo2"_s)->currentText(), u"GW002 主任[王芳]"_s);
        fixture_.messages().answers.append(platform::Answer::Yes);
        click(*w, u"Command10"_s);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        // With the 10 gone the group weight is 20.5 + 30 = 50.5, fraction kept, and the total is
        // 60 + 50.5 = 110.5. The deletion changes the grid but not the item's stored weight, which
        // stays at 40.0 until Command1 saves it.
        QCOMPARE(grid->textMatrix(2, 1), u"50.5"_s);
        shot(*w, u"independent"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text1"_s)->text(), u"110.5"_s);
        QCOMPARE(one(u"SELECT 独评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(service)), u"40.0"_s);
        click(*w, u"Command1"_s);
        QCOMPARE(one(u"SELECT 独评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(service)), u"50.5"_s);

        // A new independent scorer saves the group weight with it.
        click(*w, u"Command8"_s);
        // The order matters: a new entry is begun, then the department is picked, and the post box
        // offers that department's posts.
        click(*w, u"Command7"_s);
        clickNode(w->findChild<QTreeWidget*>(u"TreeView1"_s), u"0104 工程部"_s);
        pick(child<QComboBox>(*w, u"Combo2"_s), u"GW011 工程师[吴刚]"_s);
        auto* weight = child<QLineEdit>(*w, u"Text7"_s);
        weight->selectAll();
        // This box lets letters in, unlike the editor over the group weights grid, so the text is
        // judged as a whole on saving. It is refused outright and not read as 5.
        type(weight, u"5abc"_s);
        click(*w, u"Command9"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"权重“5abc”不是有效的数字，请重新输入"_s);
        weight->selectAll();
        type(weight, u"9.5"_s);
        click(*w, u"Command9"_s);
        // The group weight becomes 50.5 + 9.5 = 60. It is stored in the item along with the
        // scorer, so no click on Command1 is needed, in contrast to the deletion above.
        QCOMPARE(grid->textMatrix(2, 1), u"60"_s);
        QCOMPARE(one(u"SELECT 独评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(service)), u"60.0"_s);
    }

    void peerSwitchedOffShowsZero()
    {
        auto w = open(u"安全管理"_s);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QCOMPARE(column(grid, 1), u"70|0|20|10|0"_s);
        QCOMPARE(column(grid, 2), u"有设置|未设置|有互评|有自评|未设置"_s);
        goTo(*w, 3);
        QCOMPARE(front(*w), u"Picture6"_s);
        shot(*w, u"peer"_s);
        auto* on = child<QCheckBox>(*w, u"Check1"_s);
        QVERIFY(on->isChecked());
        QCOMPARE(child<QLineEdit>(*w, u"Text13"_s)->text(), u"20"_s);
        QVERIFY(!child<QCheckBox>(*w, u"Check2"_s)->isEnabled());
        // A check box reacts to clicks on its indicator and caption, and not on the blank space to
        // the right of them. Four pixels from the left edge is on the indicator, where the middle
        // of a wide box might miss.
        QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(4, on->height() / 2));
        QVERIFY(!child<QLineEdit>(*w, u"Text13"_s)->isEnabled());
        click(*w, u"Command16"_s);
        QCOMPARE(grid->textMatrix(3, 1), u"0"_s);
        QCOMPARE(grid->textMatrix(3, 2), u"无互评"_s);
        // Switching the peer group off takes its 20 out of the total, leaving 70 + 10 = 80. The
        // flag and the weight are both cleared in the table, so no leftover weight remains behind
        // a group that is off.
        QCOMPARE(child<QLineEdit>(*w, u"Text1"_s)->text(), u"80"_s);
        QCOMPARE(one(u"SELECT 有互评 || ' ' || 互评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(item(u"安全管理"_s))),
                 u"0 0.0"_s);

        goTo(*w, 4);
        QCOMPARE(front(*w), u"Picture7"_s);
        auto* self = child<QLineEdit>(*w, u"Text14"_s);
        QCOMPARE(self->text(), u"10"_s);
        self->selectAll();
        type(self, u"0"_s);
        click(*w, u"Command17"_s);
        // A weight of 0 is refused for the self group, which has no switch used here to turn it
        // off, so the message asks for a weight.
        QCOMPARE(shown(), u"请设置自评组的权重"_s);
    }


    // The grid takes the weight the peer or self save stored, not the text
    // typed, so the group-weights save afterwards goes through. The peer
    // weight's box takes figures only: a text there that is no figure (a
    // minus sign typed inside, which its filter lets in) is refused with a
    // word, and the weight stays as it was.
    void peerAndSelfWeightsShowTheStoredNumber_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inGrid");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("told");
        // The percent sign is accepted and dropped by the save, so the grid has to show 20.5 and
        // not the typed text. In the row after it the refused 15-2 leaves the grid and the table
        // at the old weight of 20.
        QTest::newRow("self with a percent sign")
            << 4 << u"Text14"_s << u"Command17"_s << u"20.5%"_s << u"20.5"_s << u"自评"_s << u"20.5"_s << QString();
        QTest::newRow("peer with a minus inside")
            << 3 << u"Text13"_s << u"Command16"_s << u"15-2"_s << u"20"_s << u"互评"_s << u"20.0"_s
            << u"权重“15-2”不是有效的数字，请重新输入"_s;
        QTest::newRow("peer")
            << 3 << u"Text13"_s << u"Command16"_s << u"15"_s << u"15"_s << u"互评"_s << u"15.0"_s << QString();
    }
    void peerAndSelfWeightsShowTheStoredNumber()
    {
        QFETCH(int, row);
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, inGrid);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        auto w = open(u"安全管理"_s);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        goTo(*w, row);
        auto* weight = child<QLineEdit>(*w, box);
        weight->selectAll();
        type(weight, typed);
        click(*w, button);
        // Rows that expect no message carry an empty text, so this one comparison covers both the
        // silent save and the refusal. The messages are cleared afterwards to let the next save be
        // judged by itself.
        QCOMPARE(shown(), told);
        fixture_.messages().clear();
        QCOMPARE(grid->textMatrix(row, 1), inGrid);
        // This save checks the weights standing in the grid. It stays silent because the grid
        // holds a plain figure; a text such as 20.5% left there would not be one.
        click(*w, u"Command1"_s);
        QCOMPARE(shown(), QString());
        const QString id = QString::number(item(u"安全管理"_s));
        QCOMPARE(one(u"SELECT 上评 || ' ' || 独评 || ' ' || "_s + column + u" FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + id),
                 u"70.0 0.0 "_s + stored);
    }
    // A weight another program stored is shown as the plain number it is,
    // and a save that did not touch it keeps it as it was: a tiny or huge
    // weight is no exponent the check of typed figures refuses, and one of
    // seventeen digits is not cut to fifteen. Each panel saves, then 权重保存.
    void storedWeightsSaveAsShown_data()
    {
        QTest::addColumn<QString>("itemName");
        QTest::addColumn<QString>("column");   // a group weight of 考评项目, or the 组别 of the item's scorer row
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shownAs");
        QTest::addColumn<QString>("total");    // Text1
        QTest::addColumn<int>("panel");        // group row whose panel saves first; 0 for none
        QTest::addColumn<QString>("list");     // the panel's scorer list, whose first row is clicked
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("kept");     // group weights the saves leave alone
        // A third of 100 has no finite binary form. As a double it needs 17 digits,
        // 33.333333333333336, to be read back unchanged, which makes it a test for a weight cut
        // short on its way through a text box.
        const double third = 100.0 / 3;
        QTest::newRow("superior group weight 0.00001")
            << u"服务质量"_s << u"上评"_s << 0.00001 << u"0.00001"_s << u"40.00001"_s << 0 << QString() << QString()
            << QString() << u"独评 || ' ' || 互评 || ' ' || 自评 || ' ' || 下评"_s;
        // The total is shown with 15 significant digits, unlike the weight itself. 1e16 + 40 is
        // 10000000000000040, which at 15 digits reads 10000000000000000; in the next row 100 + a
        // third of 100 reads 133.333333333333.
        QTest::newRow("superior group weight 1e16")
            << u"服务质量"_s << u"上评"_s << 1e16 << u"10000000000000000"_s << u"10000000000000000"_s << 0 << QString()
            << QString() << QString() << u"独评 || ' ' || 互评 || ' ' || 自评 || ' ' || 下评"_s;
        QTest::newRow("subordinate group weight of 17 digits")
            << u"服务质量"_s << u"下评"_s << third << u"33.333333333333336"_s << u"133.333333333333"_s << 0
            << QString() << QString() << QString() << u"上评 || ' ' || 独评 || ' ' || 互评 || ' ' || 自评"_s;
        QTest::newRow("peer weight 0.00001")
            << u"安全管理"_s << u"互评"_s << 0.00001 << u"0.00001"_s << u"80.00001"_s << 3 << QString() << u"Text13"_s
            << u"Command16"_s << u"上评 || ' ' || 独评 || ' ' || 自评 || ' ' || 下评"_s;
        QTest::newRow("self weight of 17 digits")
            << u"安全管理"_s << u"自评"_s << third << u"33.333333333333336"_s << u"123.333333333333"_s << 4
            << QString() << u"Text14"_s << u"Command17"_s << u"上评 || ' ' || 独评 || ' ' || 互评 || ' ' || 下评"_s;
        // The scorer's weight does not alter the group weight here, so the total stays 100 and all
        // five group weights must be left alone. In the independent row below, 独评 is missing from
        // the kept columns because that save works the group weight out anew from its scorers.
        QTest::newRow("superior scorer 0.00001")
            << u"安全管理"_s << u"上评 scorer"_s << 0.00001 << u"0.00001"_s << u"100"_s << 1 << u"MS1"_s << u"Text6"_s
            << u"Cmd_Ok"_s << u"上评 || ' ' || 独评 || ' ' || 互评 || ' ' || 自评 || ' ' || 下评"_s;
        QTest::newRow("independent scorer 0.00001")
            << u"服务质量"_s << u"独评 scorer"_s << 0.00001 << u"0.00001"_s << u"100"_s << 2 << u"MSFlexGrid3"_s
            << u"Text7"_s << u"Command9"_s << u"上评 || ' ' || 互评 || ' ' || 自评 || ' ' || 下评"_s;
    }
    void storedWeightsSaveAsShown()
    {
        QFETCH(QString, itemName);
        QFETCH(QString, column);
        QFETCH(double, stored);
        QFETCH(QString, shownAs);
        QFETCH(QString, total);
        QFETCH(int, panel);
        QFETCH(QString, list);
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, kept);
        const qint64 id = item(itemName);
        // The suffix tells a scorer's weight from a group weight and so picks the table to change
        // and to read. The part before the blank is the group, for example 上评.
        const bool scorer = column.endsWith(u" scorer"_s);
        const QString group = column.section(u' ', 0, 0);
        // Stored by another program before the window opens.
        if (scorer)
            fixture_.db().exec(u"UPDATE 项目考评打分部门或岗位 SET 权重 = ? WHERE 项目ID = ? AND 组别 = ?"_s, {stored, id, group});
        else
            fixture_.db().exec(u"UPDATE 考评项目 SET "_s + column + u" = ? WHERE 项目ID = ?"_s, {stored, id});
        const QString keptSql = u"SELECT "_s + kept + u" FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(id);
        const QString before = one(keptSql);
        // Whether the stored value is still the very double, to its last bit.
        const QString same = u" = "_s + QString::number(stored, 'g', 17);
        // The comparison is made inside the database and gives 1 or 0. Seventeen significant
        // digits are enough to name a double exactly, so 1 means that no rounding took place. The
        // scorer form relies on the group having one scorer in the item; more would give several
        // values joined by commas.
        const QString readBack = scorer ? u"SELECT 权重"_s + same + u" FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 项目ID = "_s
                                              + QString::number(id) + u" AND 组别 = '"_s + group + u"' COLLATE BINARY"_s
                                        : u"SELECT "_s + column + same + u" FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                                              + QString::number(id);
        // The check runs once before the window opens. It shows that the value went in exactly, so
        // a 0 after the saves can be put down to the window.
        QCOMPARE(one(readBack), u"1"_s);

        auto w = open(itemName);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text1"_s)->text(), total);
        if (!scorer) {
            // The list position starts at 0 and the grid's row 0 is the heading, so one is added:
            // 上评 is row 1 and 下评 is row 5.
            const int row = int(QStringList{u"上评"_s, u"独评"_s, u"互评"_s, u"自评"_s, u"下评"_s}.indexOf(column)) + 1;
            QCOMPARE(grid->textMatrix(row, 1), shownAs);
        }
        if (panel > 0) {
            goTo(*w, panel);
            // The superior and independent panels load a scorer's weight when its row is clicked.
            // The peer and self panels have one box and no list, so there is nothing to click
            // first.
            if (!list.isEmpty())
                clickCell(child<platform::FlexGrid>(*w, list), 1, 1);
            QCOMPARE(child<QLineEdit>(*w, box)->text(), shownAs);
            click(*w, button);
            QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        }
        // The group weights are saved after the panel's save as well, so a value has to survive
        // both ways of being written.
        click(*w, u"Command1"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        QCOMPARE(one(readBack), u"1"_s);
        QCOMPARE(one(keptSql), before);
    }

    // A new region saved in the region panel joins the subordinate panel's
    // region picker without taking away the region picked there.
    void newRegionKeepsTheRegionPicked()
    {
        auto w = open(u"服务质量"_s);
        goTo(*w, 5);
        QCOMPARE(front(*w), u"Picture5"_s);
        click(*w, u"Command13"_s);
        auto* regions = child<QComboBox>(*w, u"Combo7"_s);
        pick(regions, u"服务质量 第1区"_s);

        click(*w, u"Command18"_s);
        QCOMPARE(front(*w), u"Picture9"_s);
        auto* picker = child<QComboBox>(*w, u"Combo6"_s);
        auto* depts = child<platform::FlexGrid>(*w, u"MSFlexGrid6"_s);
        // Region 1 holds both departments, so there is none left for a new region. It gives up the
        // second one and is saved first; the department can then be taken by the new region, which
        // becomes number 2.
        pick(picker, u"服务质量 第1区"_s);
        clickCell(depts, 2, 1);
        click(*w, u"Command20"_s);
        click(*w, u"Command19"_s);
        clickCell(depts, 2, 1);
        click(*w, u"Command20"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        QCOMPARE(picker->currentText(), u"服务质量 第2区"_s);
        // The other panel's picker has to be filled again to offer the new region, and this must
        // not lose its choice: it counts two entries and still stands on region 1.
        QCOMPARE(regions->count(), 2);
        QCOMPARE(regions->currentText(), u"服务质量 第1区"_s);
    }

    void regions()
    {
        auto w = open(u"服务质量"_s);
        click(*w, u"Command18"_s);
        QCOMPARE(front(*w), u"Picture9"_s);
        auto* picker = child<QComboBox>(*w, u"Combo6"_s);
        QCOMPARE(picker->count(), 1);
        QCOMPARE(picker->itemText(0), u"服务质量 第1区"_s);
        auto* depts = child<platform::FlexGrid>(*w, u"MSFlexGrid6"_s);
        // With no region picked yet, both departments are marked "taken" because region 1 holds
        // them. Once that region is picked, its own departments change to "chosen".
        QCOMPARE(mark(depts, 1), u"taken"_s);
        QCOMPARE(mark(depts, 2), u"taken"_s);
        // Every department lies in a region: no new one.
        click(*w, u"Command19"_s);
        // The button would read 取消新增 if a new region had been begun, so its unchanged text shows
        // that the click was turned away.
        QCOMPARE(child<QPushButton>(*w, u"Command19"_s)->text(), u"新增"_s);

        // Region 1 gives up 0106, which then makes region 2.
        pick(picker, u"服务质量 第1区"_s);
        QCOMPARE(mark(depts, 1), u"chosen"_s);
        clickCell(depts, 2, 1);
        QCOMPARE(mark(depts, 2), u"free"_s);
        click(*w, u"Command20"_s);
        QCOMPARE(one(u"SELECT 对象 FROM 考评项目区域对象 NOT INDEXED"_s), u"0105 阳光花园管理处"_s);
        click(*w, u"Command19"_s);
        QCOMPARE(child<QPushButton>(*w, u"Command19"_s)->text(), u"取消新增"_s);
        // While a new region is being made, a department of another region is marked "taken" and
        // the free one is left to choose. Nothing is chosen yet, so the first save is refused.
        QCOMPARE(mark(depts, 1), u"taken"_s);
        click(*w, u"Command20"_s);
        QCOMPARE(shown(), u"没有选择任何的对象部门，不能保存\n(如果是要取消这个区域，请用删除方法"_s);
        clickCell(depts, 2, 1);
        QCOMPARE(mark(depts, 2), u"chosen"_s);
        click(*w, u"Command20"_s);
        QCOMPARE(picker->count(), 2);
        QCOMPARE(picker->currentText(), u"服务质量 第2区"_s);
        QCOMPARE(child<QComboBox>(*w, u"Combo8"_s)->count(), 2);
        shot(*w, u"regions"_s);
        QCOMPARE(fixture_.directly(u"SELECT 流水号 || ' ' || 对象 FROM 考评项目区域对象 NOT INDEXED ORDER BY 流水号"_s),
                 (QStringList{u"1 0105 阳光花园管理处"_s, u"2 0106 翠湖苑管理处"_s}));

        // Deleting region 1 (no question), then the next new region is number 3.
        fixture_.messages().clear();
        // The number of a deleted region is not given out again while a higher one exists: with 1
        // deleted and 2 left, the next is 3. The department of region 1 is free again and goes
        // into it.
        pick(picker, u"服务质量 第1区"_s);
        click(*w, u"Command21"_s);
        QCOMPARE(picker->count(), 1);
        QCOMPARE(mark(depts, 1), u"free"_s);
        click(*w, u"Command19"_s);
        clickCell(depts, 1, 1);
        click(*w, u"Command20"_s);
        QCOMPARE(picker->currentText(), u"服务质量 第3区"_s);

        click(*w, u"Command22"_s);
        QCOMPARE(shown(), u"应用完成"_s);
        // The count is read for another item than the one open. Applying has given it the two
        // regions that now exist here, numbers 2 and 3.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评项目区域对象 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(item(u"安全管理"_s))),
                 u"2"_s);
    }

    // A click on a department's row, its 选 cell included, or Enter on it
    // toggles exactly that department; keys, drags and the caption toggle
    // nothing. The save stores what the marks show.
    void regionTogglesTheClickedDepartment_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("stored");
        const QString both = u"0105 阳光花园管理处|0106 翠湖苑管理处"_s;
        QTest::newRow("选 cell") << u"mark"_s << u"0105 阳光花园管理处"_s;
        QTest::newRow("data cell") << u"data"_s << u"0105 阳光花园管理处"_s;
        QTest::newRow("data, then 选 of the same row") << u"again"_s << both;
        // Both departments start out chosen. Row 2 goes off, row 1 goes off and row 2 comes on
        // again, so 0106 alone is stored. A toggle that acted on the row left current, and not on
        // the one clicked, would give another result.
        QTest::newRow("选 cell after another row") << u"other"_s << u"0106 翠湖苑管理处"_s;
        // The click turns 0106 off and the arrow then moves to row 1. Had the move toggled as
        // well, 0105 would be gone too. In the row after it Enter acts on the same department a
        // second time and brings it back.
        QTest::newRow("arrow key") << u"up"_s << u"0105 阳光花园管理处"_s;
        QTest::newRow("Enter") << u"enter"_s << both;
        QTest::newRow("drag") << u"drag"_s << both;
        QTest::newRow("caption") << u"caption"_s << both;
    }
    void regionTogglesTheClickedDepartment()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, stored);
        auto w = open(u"服务质量"_s);
        click(*w, u"Command18"_s);
        pick(child<QComboBox>(*w, u"Combo6"_s), u"服务质量 第1区"_s);
        auto* depts = child<platform::FlexGrid>(*w, u"MSFlexGrid6"_s);
        QCOMPARE(mark(depts, 1), u"chosen"_s);
        QCOMPARE(mark(depts, 2), u"chosen"_s);
        depts->setFocus();
        if (gesture == u"mark"_s) {
            clickCell(depts, 2, 0);
        } else if (gesture == u"data"_s) {
            clickCell(depts, 2, 1);
        } else if (gesture == u"again"_s) {
            clickCell(depts, 2, 1);
            clickCell(depts, 2, 0);
        } else if (gesture == u"other"_s) {
            clickCell(depts, 2, 1);   // off
            clickCell(depts, 1, 0);   // off
            clickCell(depts, 2, 0);   // on again
        } else if (gesture == u"up"_s) {
            clickCell(depts, 2, 1);
            key(depts, Qt::Key_Up);
        } else if (gesture == u"enter"_s) {
            clickCell(depts, 2, 1);
            key(depts, Qt::Key_Return);
        } else if (gesture == u"drag"_s) {
            dragCells(depts, 1, 1, 2, 1);
        } else if (gesture == u"caption"_s) {
            clickCell(depts, 0, 0);
        }
        // The marks are judged through what the save stores. The one region in the table makes the
        // result a single list of departments.
        click(*w, u"Command20"_s);
        QCOMPARE(one(u"SELECT 对象 FROM 考评项目区域对象 NOT INDEXED"_s), stored);
    }

    // The independent scorer shown in the boxes is the one 删除 deletes,
    // whichever row a later key, drag or caption press leaves current.
    void independentDeletesTheShownRow_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("shownRow");
        QTest::newRow("click") << u"click"_s << 1;
        QTest::newRow("click the 序 cell") << u"fixed"_s << 2;
        // After the click on row 1, Down shows row 2 and a drag from row 2 to row 3 shows row 3. A
        // press on the heading shows nothing new, so row 1 stays in the boxes.
        QTest::newRow("arrow key") << u"down"_s << 2;
        QTest::newRow("drag") << u"drag"_s << 3;
        QTest::newRow("caption") << u"caption"_s << 1;
    }
    void independentDeletesTheShownRow()
    {
        QFETCH(QString, gesture);
        QFETCH(int, shownRow);
        const qint64 service = item(u"服务质量"_s);
        // Two scorers are added to the one the item has. With the heading that makes four rows,
        // enough for the drag to end on row 3.
        fixture_.db().exec(u"INSERT INTO 项目考评打分部门或岗位 (项目ID, 组别, 考评打分部门代号, 考评打分岗位代号, 权重)"
                           " VALUES (?, '独评', '0104', 'GW005', 30), (?, '独评', '0101', 'GW002', 10)"_s,
                           {service, service});
        auto w = open(u"服务质量"_s);
        goTo(*w, 2);
        auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid3"_s);
        QCOMPARE(list->rows(), 4);
        list->setFocus();
        if (gesture == u"fixed"_s) {
            clickCell(list, 2, 0);
        } else {
            clickCell(list, 1, 1);
            if (gesture == u"down"_s)
                key(list, Qt::Key_Down);
            else if (gesture == u"drag"_s)
                dragCells(list, 2, 1, 3, 1);
            else if (gesture == u"caption"_s)
                clickCell(list, 0, 1);
        }
        QCOMPARE(child<QLineEdit>(*w, u"Text8"_s)->text(), list->textMatrix(shownRow, 1));
        // Column 4 holds the scorer's id in the table. It is read before the deletion, because the
        // list has changed afterwards and the same row may then show another scorer.
        const QString id = list->textMatrix(shownRow, 4);
        fixture_.messages().answers.append(platform::Answer::Yes);
        click(*w, u"Command10"_s);
        // Two checks are needed: the count shows that one scorer of the group went, and the id
        // shows that it was the one in the boxes and not a neighbour.
        QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED WHERE 组别 = '独评' COLLATE BINARY"
                     " AND 项目ID = "_s + QString::number(service)),
                 u"2"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评打分部门或岗位 NOT INDEXED WHERE ID = "_s + id), u"0"_s);
    }

    void copyAnotherItem()
    {
        auto w = open(u"安全管理"_s);
        click(*w, u"Command2"_s);
        auto* panel = child<QFrame>(*w, u"Picture1"_s);
        QVERIFY(panel->isVisible());
        QCOMPARE(child<QComboBox>(*w, u"Combo3"_s)->currentText(), u"KP01 管理处季度考核"_s);
        auto* items = child<QComboBox>(*w, u"Combo4"_s);
        QCOMPARE(items->count(), 3);
        shot(*w, u"copy"_s);
        // No item has been picked yet, so the copy stops at the request to choose one.
        click(*w, u"Command3(0)"_s);
        QCOMPARE(shown(), u"请选定复制项目"_s);

        // The item itself is refused.
        fixture_.messages().clear();
        pick(items, u"A03 安全管理"_s);
        fixture_.messages().answers.append(platform::Answer::Yes);
        click(*w, u"Command3(0)"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"源考评项目就是当前项目，不能复制到自身"_s);
        QVERIFY(panel->isVisible());

        // Declining keeps the item's scorers.
        fixture_.messages().clear();
        pick(items, u"A01 服务质量"_s);
        fixture_.messages().answers.append(platform::Answer::No);
        click(*w, u"Command3(0)"_s);
        QCOMPARE(shown(), u"确认当前的项目的评分人设置要复制成你所选定的考评项目评分人设置吗？"_s);
        QCOMPARE(one(u"SELECT 上评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s + QString::number(item(u"安全管理"_s))),
                 u"70.0"_s);

        // Failing statements: their error in the bare box, then "复制失败"; the panel stays open.
        fixture_.messages().clear();
        // The trigger makes every update of 考评项目 fail with the text "refused", which stands in for
        // a failing statement during the copy. The three messages are then the question, the
        // database's own text and the notice that the copy failed.
        fixture_.db().exec(u"CREATE TRIGGER 拒绝 BEFORE UPDATE ON 考评项目 BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
        fixture_.messages().answers.append(platform::Answer::Yes);
        click(*w, u"Command3(0)"_s);
        QCOMPARE(fixture_.messages().shown.size(), 3);
        QVERIFY(fixture_.messages().shown.at(1).text.contains(u"refused"_s));
        QCOMPARE(fixture_.messages().shown.at(1).title, platform::programTitle());
        QVERIFY(fixture_.messages().shown.at(1).icon == platform::Icon::None);
        QCOMPARE(fixture_.messages().shown.at(2).text, u"复制失败"_s);
        QVERIFY(panel->isVisible());
        fixture_.db().exec(u"DROP TRIGGER 拒绝"_s);

        fixture_.messages().clear();
        fixture_.messages().answers.append(platform::Answer::Yes);
        click(*w, u"Command3(0)"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"复制完成"_s);
        QVERIFY(!panel->isVisible());
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        // The grid now shows the weights of 服务质量 in place of 70|0|20|10|0, with the states to
        // match, and the window is back on its opening panel.
        QCOMPARE(column(grid, 1), u"60|40|0|0|0"_s);
        QCOMPARE(column(grid, 2), u"有设置|有设置|未设置|未设置|未设置"_s);
        QCOMPARE(front(*w), u"Picture8"_s);
    }

    void supplierAndContractSystems_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("supplier") << u"针对供方测评"_s;
        QTest::newRow("contract performance") << u"合同执行情况考评"_s;
    }
    void supplierAndContractSystems()
    {
        QFETCH(QString, type);
        auto w = open(u"服务质量"_s, type);
        // The fetched variable named type hides the type() helper inside this function, so the
        // helper is reached through its full name in a small function of its own.
        const auto typeIn = [](QLineEdit* box, const QString& text) { testing::drive::type(box, text); };
        QVERIFY2(shown().isEmpty(), qPrintable(shown()));
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        // These systems have two groups, so the grid has a heading and two rows. The weights 60
        // and 40 make up the total of 100.
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(column(grid, 0), u"上评|独评"_s);
        QCOMPARE(child<QLineEdit>(*w, u"Text1"_s)->text(), u"100"_s);
        QVERIFY(!child<QPushButton>(*w, u"Command18"_s)->isVisible());
        QVERIFY(!child<QPushButton>(*w, u"Command22"_s)->isVisible());
        goTo(*w, 1);
        auto* depts = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        QCOMPARE(depts->textMatrix(0, 1), u"对应管理部门"_s);
        // The heading alone is there because the demo data has no evaluated object for this kind
        // of system. The list that drops is List3, and the department tree must stay hidden.
        QCOMPARE(depts->rows(), 1);
        click(*w, u"Cmd_Add"_s);
        click(*w, u"Command6"_s);
        QVERIFY(child<QListWidget>(*w, u"List3"_s)->isVisible());
        QVERIFY(!w->findChild<QTreeWidget*>(u"TreeView1"_s)->isVisible());
        // Saving writes the two weights there are.
        clickCell(grid, 1, 1);
        auto* editor = child<QLineEdit>(*w, u"Text2"_s);
        editor->selectAll();
        typeIn(editor, u"55"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        // Saving must write the superior and independent weights without needing the other three
        // groups, which have no rows in this grid.
        QCOMPARE(one(u"SELECT 上评 || ' ' || 独评 FROM 考评项目 NOT INDEXED WHERE 项目ID = "_s
                     + QString::number(item(u"服务质量"_s))),
                 u"55.0 40.0"_s);
    }
};

// The macro supplies the program's main function for this class. The .moc line after it is
// required because a class with Q_OBJECT is declared in a .cpp, so its generated code has to be
// compiled together with it.
QUENLOR_GUARDED_TEST_MAIN(TestScorerSetupWindow)
#include "test_ScorerSetupWindow.moc"
