#include "evaluation/entry/frm考评数据输入.h"
#include "evaluation/SheetFixture.h"
#include "evaluation/entry/ScoreEntryInMain.h"
#include "platform/db/AsRead.h"
#include "platform/db/Db.h"
#include "platform/controls/ElidedText.h"
#include "platform/grid/FlexGrid.h"
#include "shell/MDIForm1.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::entry::frm考评数据输入;

// The score entry window driven as 张伟 (总经理) scores the demo's office.
class TestScoreEntryWindow : public QObject {
    Q_OBJECT
    testing::TestDb f_;
    qint64 sheet_ = 0;
    qint64 other_ = 0;

    QString one(const QString& sql) { return f_.directly(sql).join(u','); }
    // The window shown and active at a size that holds both grids whole.
    static bool showActive(frm考评数据输入& w)
    {
        w.resize(1400, 800);
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    // The sheet of sheet_ clicked in the list, as the user picks it.
    void pickSheet(frm考评数据输入& w)
    {
        auto* list = child<platform::FlexGrid>(w, u"MS1"_s);
        clickCell(list, list->textMatrix(1, 6).toLongLong() == sheet_ ? 1 : 2, 2);
    }
    // A second scored item on sheet_, 工作态度 out of 100, listed below 服务质量.
    void addSecondScoreRow()
    {
        const qint64 line = testing::addLine(f_, sheet_, {.item = u"工作态度"_s, .weight = 30});
        testing::addScoreRow(f_, sheet_, line, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s,
                                                .weight = 30, .itemId = testing::itemIdOf(f_, u"工作态度"_s)});
    }
    // The scored rows of a sheet (%1) as item:score, in the order listed.
    static QString scoredRows()
    {
        return u"SELECT 项目名称 || ':' || printf('%g', 分值) FROM 考评打分表 NOT INDEXED"
               " WHERE 考评索引ID = %1 AND 已打分 = 1 ORDER BY 打分表ID"_s;
    }
    // Chinese text arrives through the input method, as the user types it.
    static void typeChinese(QWidget* w, const QString& text)
    {
        w->setFocus();
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w, &e);
    }

private slots:
    void init()
    {
        f_.reset();
        f_.messages().clear();
        f_.clock().fix(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
        auto add = [this](const QString& number, const QString& object) {
            const qint64 sheet = testing::addSheet(f_, {.number = number, .object = object});
            const qint64 a = testing::addLine(f_, sheet, {.item = u"服务质量"_s, .weight = 40, .summary = true,
                                                          .summaryText = u"满意度提升"_s});
            const qint64 b = testing::addLine(f_, sheet, {.item = u"安全管理"_s, .weight = 30, .fullMark = u"优"_s,
                                                          .direct = false, .graded = true});
            testing::addScoreRow(f_, sheet, a, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s,
                                                .weight = 40, .itemId = testing::itemIdOf(f_, u"服务质量"_s)});
            testing::addScoreRow(f_, sheet, b, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s,
                                                .weight = 30, .itemId = testing::itemIdOf(f_, u"安全管理"_s),
                                                .direct = false, .graded = true});
            return sheet;
        };
        sheet_ = add(u"KP01-W-1"_s, u"阳光花园\r\n管理处"_s);
        other_ = add(u"KP01-W-2"_s, u"翠湖苑管理处"_s);
        f_.loginAs(u"0001"_s, u"张伟"_s, u"01"_s, u"总经理办公室"_s, QString());
        f_.session().user.CurrentPostCode = u"GW001"_s;
    }

    void scoreGradeAndSave()
    {
        frm考评数据输入 w(f_.session());
        w.resize(1400, 800);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* list = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        auto* grades = child<platform::FlexGrid>(w, u"MS2"_s);
        auto* opinion = child<QPlainTextEdit>(w, u"Text2"_s);
        QCOMPARE(list->rows(), 3);
        int mine = list->textMatrix(1, 6).toLongLong() == sheet_ ? 1 : 2;
        QCOMPARE(list->textMatrix(mine, 2), u"阳光花园管理处"_s);

        clickCell(list, mine, 2);
        QCOMPARE(scores->rows(), 2);
        QCOMPARE(grades->rows(), 2);
        QCOMPARE(scores->textMatrix(1, 3), u"满意度提升"_s);
        // The caption holds the sheet's run, object and period; what of it
        // shows depends on the width the window gives it.
        QVERIFY(child<platform::ElidedLabel>(w, u"Label2"_s)->wholeText().contains(u"考评日期范围："_s));

        // Letters, a score above the full mark, then the full mark.
        child<QTabBar>(w, u"TabStrip1"_s)->setCurrentIndex(0);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, u"abc"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(f_.messages().texts().value(0), u"请输入数字！"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->selectedText(), u"abc"_s);
        QTest::keyClicks(editor, u"101"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(f_.messages().texts().value(1), u"您输入的分值不能大于满分值！"_s);
        editor->selectAll();
        QTest::keyClicks(editor, u"100"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(scores->textMatrix(1, 4), u"100"_s);
        QVERIFY(!editor->isVisible());

        // A grade picked with the keyboard.
        QTest::mouseClick(child<QTabBar>(w, u"TabStrip1"_s), Qt::LeftButton, {},
                          child<QTabBar>(w, u"TabStrip1"_s)->tabRect(1).center());
        QVERIFY(grades->isVisible());
        clickCell(grades, 1, 4);
        auto* pick = child<QComboBox>(w, u"com1"_s);
        QVERIFY(pick->isVisible());
        QCOMPARE(pick->count(), 4);
        const int good = pick->findText(u"良"_s);
        QVERIFY(good > 0);
        // The list opened with F4, the entry reached with the arrow keys and
        // taken with Enter, every key going to a list the user sees.
        pick->setFocus();
        QTest::keyClick(pick, Qt::Key_F4);
        QAbstractItemView* entries = pick->view();
        QTRY_VERIFY(entries->isVisible());
        for (int i = 0; i < pick->count() && entries->currentIndex().row() != good; ++i) {
            QVERIFY(entries->isVisible());
            QTest::keyClick(entries, Qt::Key_Down);
        }
        QCOMPARE(entries->currentIndex().row(), good);
        QCOMPARE(grades->textMatrix(1, 4), QString());   // nothing taken while moving
        QTest::keyClick(entries, Qt::Key_Return);
        QVERIFY(!pick->isVisible());
        QCOMPARE(grades->textMatrix(1, 4), u"良"_s);
        QCOMPARE(grades->textMatrix(1, 6), u"85"_s);

        opinion->setFocus();
        typeChinese(opinion, u"整体良好"_s);
        QTest::keyClick(opinion, Qt::Key_Return);
        typeChinese(opinion, u"继续保持"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts().size(), 2);
        QCOMPARE(f_.directly(u"SELECT COALESCE(等级, '') || ':' || printf('%g', 分值) FROM 考评打分表 NOT INDEXED "
                             "WHERE 考评索引ID = %1 AND 已打分 = 1 ORDER BY 打分表ID"_s.arg(sheet_)),
                 (QStringList{u":100"_s, u"良:85"_s}));
        QCOMPARE(f_.directly(u"SELECT printf('%.2f', 分值) FROM 考评表 NOT INDEXED WHERE 考评表索引ID = %1 ORDER BY ID"_s
                                 .arg(sheet_)),
                 (QStringList{u"40.00"_s, u"25.50"_s}));
        // Two typed lines are stored with CR LF between them.
        QCOMPARE(one(u"SELECT 考评意见 FROM 考评意见 NOT INDEXED"_s), u"整体良好\r\n继续保持"_s);
        QCOMPARE(one(u"SELECT hex(考评意见) FROM 考评意见 NOT INDEXED"_s),
                 QString::fromLatin1(u"整体良好\r\n继续保持"_s.toUtf8().toHex().toUpper()));

        // Another sheet never shows the previous sheet's opinion text.
        typeChinese(opinion, u"未保存"_s);
        clickCell(list, mine == 1 ? 2 : 1, 2);
        QCOMPARE(opinion->toPlainText(), QString());
        clickCell(list, mine, 2);
        QCOMPARE(opinion->toPlainText(), u"整体良好\n继续保持"_s);
    }

    // The standard, summary and remark columns share what the other columns
    // leave of the grid (3 : 2 : 2), and a long standard and summary wrap
    // in them until they read whole.
    void longStandardAndSummaryReadWhole()
    {
        const QString standard = u"客户满意度调查不低于百分之九十；投诉在二十四小时内回复；"
                                 u"公共区域每日保洁两次并有记录；设备按月维护，故障四小时内修复。"_s;
        const QString summary = u"本季度满意度提升到百分之九十三，投诉全部按时回复，"
                                u"下季度继续加强夜间巡查与设备维护，并把回访做到每户。"_s;
        f_.db().exec(u"UPDATE 考评打分表 SET 标准描述 = ? WHERE 考评索引ID = ?"_s, {standard, sheet_});
        f_.db().exec(u"UPDATE 考评表 SET 小结 = ? WHERE 考评表索引ID = ? AND 有小结 = 1"_s, {summary, sheet_});
        frm考评数据输入 w(f_.session());
        QVERIFY(showAt(w, 1024, 603));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        const int row = scores->textMatrix(1, 2) == standard ? 1 : 2;
        QCOMPARE(scores->textMatrix(row, 2), standard);
        for (const QSize size : {QSize(1024, 603), QSize(1400, 850)}) {
            w.resize(size);
            const int free = scores->widthTwips() - scores->colWidth(0) - scores->colWidth(1) - scores->colWidth(4) - 390;
            // Widths are whole pixels: within half a pixel (7.5 twips) of the rule.
            QTRY_VERIFY(qAbs(scores->colWidth(3) - std::lrint(free * 3 / 7.0)) <= 8);
            QVERIFY(qAbs(scores->colWidth(2) - std::lrint(std::lrint(free * 3 / 7.0) * 2 / 3.0)) <= 8);
            QCOMPARE(scores->colWidth(5), scores->colWidth(2));
            for (const int col : {2, 3})
                QVERIFY2(testing::readsWhole(scores, row, col), qPrintable(u"column %1 at %2"_s.arg(col).arg(size.width())));
        }
    }

    // A score with a comma is refused with the editor's own message and
    // never stored cut short at its comma; the score typed again is stored
    // as typed.
    void aScoreWithACommaIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("decimal comma") << u"85,5"_s;
        QTest::newRow("thousands comma") << u"1,000"_s;
    }
    void aScoreWithACommaIsRefused()
    {
        QFETCH(QString, typed);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(f_.messages().texts(), QStringList{u"请输入数字！"_s});
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->selectedText(), typed);
        QCOMPARE(scores->textMatrix(1, 4), QString());
        // The save refuses the score still in the editor with the editor's
        // message, and stores nothing.
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), (QStringList{u"请输入数字！"_s, u"请输入数字！"_s}));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->selectedText(), typed);

        f_.messages().clear();
        QTest::keyClicks(editor, u"85.5"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(scores->textMatrix(1, 4), u"85.5"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT printf('%g', 分值) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"85.5"_s);
    }

    // A score typed into the open editor and left there when 保存 is
    // clicked is saved as shown, full-width digits (as an input method types
    // them) as the digits they are; one above the full mark is refused with
    // its message and stores nothing.
    void aScoreLeftInTheEditorIsSavedAsShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // empty: refused
        QTest::newRow("digits") << u"92"_s << u"92"_s;
        QTest::newRow("full-width") << u"８５．５"_s << u"85.5"_s;
        QTest::newRow("above the full mark") << u"１０１"_s << QString();
    }
    void aScoreLeftInTheEditorIsSavedAsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        type(editor, typed);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        if (stored.isEmpty()) {
            QCOMPARE(f_.messages().texts(), QStringList{u"您输入的分值不能大于满分值！"_s});
            QCOMPARE(scores->textMatrix(1, 4), QString());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
            return;
        }
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(scores->textMatrix(1, 4), stored);
        QCOMPARE(one(u"SELECT printf('%g', 分值) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), stored);
    }

    // A score typed into the open editor stays there while the grid is
    // scrolled (a sheet of more items than the grid shows, the scroll bar
    // down the side dragged): the editor goes along with its cell, and 确定
    // saves the score as shown.
    void aScrolledGridKeepsTheTypedScore()
    {
        for (int i = 0; i < 30; ++i)
            addSecondScoreRow();
        frm考评数据输入 w(f_.session());
        QVERIFY(showAt(w, 800, 560));
        makeActive(&w);
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        type(editor, u"77"_s);
        auto* down = scores->verticalScrollBar();
        QVERIFY2(down->maximum() > 0, qPrintable(u"its rows take %1 px of its %2 in a window %3 px high"_s
                                                     .arg(scores->verticalHeader()->length())
                                                     .arg(scores->viewport()->height())
                                                     .arg(w.height())));
        down->setValue(down->maximum());
        QVERIFY(editor->isVisibleTo(&w));
        QCOMPARE(editor->text(), u"77"_s);
        QCOMPARE(editor->geometry(), scores->visualRect(scores->gridModel()->index(1, 4)));
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(scores->textMatrix(1, 4), u"77"_s);
        QCOMPARE(one(u"SELECT printf('%g', 分值) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"77"_s);
    }

    // Enter in the score or the explanation editor closes it and leaves the
    // keys on the grid: what is typed next goes to no other box.
    void enterLeavesTheKeysOnTheGrid_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::newRow("分值") << 4 << u"Text1"_s << u"80"_s;
        QTest::newRow("说明") << 5 << u"Text4"_s << u"91"_s;
    }
    void enterLeavesTheKeysOnTheGrid()
    {
        QFETCH(int, col);
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        clickCell(scores, 1, col);
        auto* box = child<QLineEdit>(w, editor);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        type(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(box->isHidden());
        QCOMPARE(scores->textMatrix(1, col), typed);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(scores));
        type(QApplication::focusWidget(), u"7"_s);
        QCOMPARE(child<QPlainTextEdit>(w, u"Text2"_s)->toPlainText(), QString());
    }

    // Digits typed on the score grid go into the editor of its current
    // cell: after 70 on the first row and 88 on the second, each taken with
    // Enter, "75" typed with the keys left on the second row's 分值 is the
    // second row's score, and no digit makes the first row (its score
    // starts with 7) current.
    void aKeyTypedOnTheScoresGoesIntoTheCurrentRow()
    {
        addSecondScoreRow();
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        QCOMPARE(scores->rows(), 3);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        for (const auto& [row, score] : {std::pair{1, u"70"_s}, std::pair{2, u"88"_s}}) {
            clickCell(scores, row, 4);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
            typeAtFocus(score);
            keyAtFocus(Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(scores));
        QCOMPARE(scores->row(), 2);
        QCOMPARE(scores->col(), 4);
        typeAtFocus(u"75"_s);
        keyAtFocus(Qt::Key_Return);
        QCOMPARE(scores->textMatrix(1, 4) + u'|' + scores->textMatrix(2, 4), u"70|75"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(f_.directly(scoredRows().arg(sheet_)), (QStringList{u"服务质量:70"_s, u"工作态度:75"_s}));
    }

    // Down out of the score editor takes the score and moves to the next
    // row, the keys staying on the grid: the next digits go into that row's
    // score, never into the sheet's opinion box.
    void downFromAScoreKeepsTheKeysOnTheGrid()
    {
        addSecondScoreRow();
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        typeAtFocus(u"88"_s);
        keyAtFocus(Qt::Key_Down);
        QCOMPARE(scores->row(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(scores));
        typeAtFocus(u"70"_s);
        keyAtFocus(Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(child<QPlainTextEdit>(w, u"Text2"_s)->toPlainText(), QString());
        QCOMPARE(f_.directly(scoredRows().arg(sheet_)), (QStringList{u"服务质量:88"_s, u"工作态度:70"_s}));
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评意见 NOT INDEXED WHERE COALESCE(考评意见, '') <> '' COLLATE BINARY"_s),
                 u"0"_s);
    }

    // A text the score editor refuses, left in it, stops only what saves:
    // 确定 and Tab show the editor's message and keep it there with the
    // focus; the 等级选择 tab (which hides every editor) switches and 退出
    // closes the window, dropping the text. Nothing is stored.
    void aRefusedScoreStopsOnlyTheSave_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("refused");
        QTest::newRow("等级选择") << u"tab"_s << false;
        QTest::newRow("退出") << u"Command2"_s << false;
        QTest::newRow("确定") << u"Command3"_s << true;
        QTest::newRow("Tab") << u"Tab"_s << true;
    }
    void aRefusedScoreStopsOnlyTheSave()
    {
        QFETCH(QString, action);
        QFETCH(bool, refused);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        auto* tabs = child<QTabBar>(w, u"TabStrip1"_s);
        pickSheet(w);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        typeAtFocus(u"abc"_s);
        f_.messages().clear();
        if (action == u"tab"_s)
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        else if (action == u"Tab"_s)
            keyAtFocus(Qt::Key_Tab);
        else
            QTest::mouseClick(child<QPushButton>(w, action), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), refused ? QStringList{u"请输入数字！"_s} : QStringList());
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
        QCOMPARE(scores->textMatrix(1, 4), QString());
        if (refused) {
            QVERIFY(w.isVisible());
            QCOMPARE(tabs->currentIndex(), 0);
            QVERIFY(editor->isVisible());
            QCOMPARE(editor->text(), u"abc"_s);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        } else if (action == u"tab"_s) {
            QCOMPARE(tabs->currentIndex(), 1);
            QVERIFY(child<QWidget>(w, u"MS2"_s)->isVisible());
            QVERIFY(editor->isHidden());
        } else {
            QVERIFY(!w.isVisible());
        }
    }

    // A press on the tab strip that switches no tab (on the 分值输入 tab
    // shown, or a right click on 等级选择) leaves the editors where they are
    // and takes the score typed, as any other press does; 确定 stores it.
    void aPressThatSwitchesNoTabTakesTheScore_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("the tab shown") << 0 << Qt::LeftButton;
        QTest::newRow("a right click on 等级选择") << 1 << Qt::RightButton;
    }
    void aPressThatSwitchesNoTabTakesTheScore()
    {
        QFETCH(int, tab);
        QFETCH(Qt::MouseButton, button);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        auto* tabs = child<QTabBar>(w, u"TabStrip1"_s);
        pickSheet(w);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        typeAtFocus(u"88"_s);
        f_.messages().clear();
        QTest::mouseClick(tabs, button, {}, tabs->tabRect(tab).center());
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(scores->textMatrix(1, 4), u"88"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT printf('%g', 分值) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"88"_s);
    }

    // Ctrl+F4 in the main window closes the score entry window as its
    // frame's close box does, a text the score editor refuses left in it:
    // no message, nothing stored.
    void ctrlF4ClosesOverARefusedScore()
    {
        const testing::ScoreEntryInMain entry = testing::openScoreEntry(f_, 1400, 800);
        frm考评数据输入* w = entry.window;
        QVERIFY(w);
        auto* list = child<platform::FlexGrid>(*w, u"MS1"_s);
        QTRY_COMPARE(list->rows(), 3);
        pickSheet(*w);
        auto* scores = child<platform::FlexGrid>(*w, u"MS3"_s);
        clickCell(scores, 1, 4);
        auto* editor = child<QLineEdit>(*w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        typeAtFocus(u"abc"_s);
        f_.messages().clear();
        keyAtFocus(Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(entry.window.isNull());
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(entry.main->mdiArea()->subWindowList().size(), 0);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
    }

    // A score listed from the table and left as it is, or opened and left
    // with Enter, keeps its row as stored, to the last binary digit, whatever
    // its text shows: the save does not write it again. A score typed over it
    // is saved as typed.
    void aListedScoreIsSavedAsStored_data()
    {
        QTest::addColumn<bool>("opened");      // its editor opened by a click and left with Enter
        QTest::addColumn<QString>("typed");    // empty: left as listed
        QTest::addColumn<QString>("stored");   // the value as an SQL expression
        QTest::newRow("left") << false << QString() << u"1.0 / 3.0"_s;
        QTest::newRow("opened, Enter") << true << QString() << u"1.0 / 3.0"_s;
        QTest::newRow("typed over") << true << u"75.25"_s << u"75.25"_s;
    }
    void aListedScoreIsSavedAsStored()
    {
        QFETCH(bool, opened);
        QFETCH(QString, typed);
        const QString scoreRow = u" FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = %1 AND 岗位编号 = 'GW001' COLLATE BINARY"
                                 " AND 项目名称 = '服务质量' COLLATE BINARY"_s.arg(sheet_);
        QCOMPARE(f_.db().exec(u"UPDATE 考评打分表 SET 分值 = ?, 已打分 = 1, 打分说明 = '已评' WHERE 考评索引ID = ? AND 岗位编号 = 'GW001'"
                              " AND 项目名称 = '服务质量'"_s,
                              {1.0 / 3.0, sheet_}),
                 1);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        QCOMPARE(scores->rows(), 2);
        QVERIFY(!scores->textMatrix(1, 4).isEmpty());
        if (opened) {
            clickCell(scores, 1, 4);
            auto* editor = child<QLineEdit>(w, u"Text1"_s);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(f_.messages().texts(), QStringList());
            QVERIFY(editor->isHidden());
        }
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QFETCH(QString, stored);
        QCOMPARE(one(u"SELECT 分值 = "_s + stored + scoreRow + u" AND 已打分 = 1"_s), u"1"_s);
        QCOMPARE(one(u"SELECT Updatedate IS NULL"_s + scoreRow), typed.isEmpty() ? u"1"_s : u"0"_s);
    }

    // The scorer's sheet open at two stations. The first saves a score; the
    // second's 确定 without a change leaves it, says nothing and keeps it.
    // A score the second then types over it is refused with the message, and
    // stays on its screen for the user; the first station's score stays
    // stored.
    void twoStationsOneScore()
    {
        const QString scoreRow = u" FROM 考评打分表 NOT INDEXED WHERE 考评索引ID = %1 AND 岗位编号 = 'GW001' COLLATE BINARY"
                                 " AND 项目名称 = '服务质量' COLLATE BINARY"_s.arg(sheet_);
        f_.db().exec(u"UPDATE 考评打分表 SET 分值 = 50.5, 已打分 = 1 WHERE 考评索引ID = ? AND 项目名称 = '服务质量'"_s,
                     {sheet_});
        const auto station = f_.otherStation();
        station->user = f_.session().user;
        frm考评数据输入 first(f_.session());
        frm考评数据输入 second(*station);
        QVERIFY(showActive(second));
        pickSheet(second);
        QVERIFY(showActive(first));
        pickSheet(first);
        const auto typeScore = [](frm考评数据输入& w, const QString& score) {
            auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
            clickCell(scores, 1, 4);
            auto* editor = child<QLineEdit>(w, u"Text1"_s);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
            editor->selectAll();
            QTest::keyClicks(editor, score);
            QTest::keyClick(editor, Qt::Key_Return);
        };
        typeScore(first, u"77"_s);
        QTest::mouseClick(child<QPushButton>(first, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(one(u"SELECT 分值"_s + scoreRow), u"77.0"_s);

        QVERIFY(showActive(second));
        QTest::mouseClick(child<QPushButton>(second, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(one(u"SELECT 分值"_s + scoreRow), u"77.0"_s);

        typeScore(second, u"60"_s);
        QTest::mouseClick(child<QPushButton>(second, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList{platform::changedByAnotherStation()});
        QCOMPARE(child<platform::FlexGrid>(second, u"MS3"_s)->textMatrix(1, 4), u"60"_s);
        QCOMPARE(one(u"SELECT 分值"_s + scoreRow), u"77.0"_s);
    }

    // A stored score wider than the 分值 column shows cut in its cell, as
    // stored, and whole as the cell's tip under the pointer; a score that
    // fits has no tip.
    void aCutScoreShowsWholeInItsTip_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("cut");
        QTest::newRow("a third") << 1.0 / 3.0 << true;
        QTest::newRow("four decimals and more") << 87.123456789 << true;
        QTest::newRow("a whole score") << 90.0 << false;
    }
    void aCutScoreShowsWholeInItsTip()
    {
        QFETCH(double, stored);
        QFETCH(bool, cut);
        QCOMPARE(f_.db().exec(u"UPDATE 考评打分表 SET 分值 = ? WHERE 考评索引ID = ? AND 岗位编号 = 'GW001'"
                              " AND 项目名称 = '服务质量'"_s,
                              {stored, sheet_}),
                 1);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        pickSheet(w);
        QCOMPARE(scores->rows(), 2);
        const QString shown = scores->textMatrix(1, 4);
        QVERIFY(shown.startsWith(QString::number(stored).left(5)));
        QCOMPARE(scores->fittingWidth(1, 4) > scores->colWidth(4), cut);
        const QPoint at = scores->visualRect(scores->model()->index(1, 4)).center();
        QHelpEvent help(QEvent::ToolTip, at, scores->viewport()->mapToGlobal(at));
        QApplication::sendEvent(scores->viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), cut ? shown : QString());
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void zeroWithoutNoteIsRefused()
    {
        frm考评数据输入 w(f_.session());
        w.resize(1400, 800);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* list = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);   // the arrow keys choose a sheet too
        QCOMPARE(scores->rows(), 2);
        clickCell(scores, 1, 4);
        QTest::keyClicks(child<QLineEdit>(w, u"Text1"_s), u"0"_s);
        QTest::keyClick(child<QLineEdit>(w, u"Text1"_s), Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList{u"输入0分必须输入说明"_s});
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评打分表 NOT INDEXED WHERE 已打分 = 1"_s), u"0"_s);
    }

    // Down twice on the closed grade list moves its choice to the second
    // grade, the list staying open with the keys; Enter, or 确定 pressed with
    // the list still open, takes the grade shown, and 确定 stores it.
    void theArrowsMoveTheGradeShown_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("Enter") << true;
        QTest::newRow("确定 with the list open") << false;
    }
    void theArrowsMoveTheGradeShown()
    {
        QFETCH(bool, enter);
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* grades = child<platform::FlexGrid>(w, u"MS2"_s);
        pickSheet(w);
        auto* tabs = child<QTabBar>(w, u"TabStrip1"_s);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        clickCell(grades, 1, 4);
        auto* pick = child<QComboBox>(w, u"com1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pick));
        QCOMPARE(pick->currentIndex(), -1);
        QTest::keyClick(pick, Qt::Key_Down);
        QVERIFY(pick->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(pick));
        QTest::keyClick(pick, Qt::Key_Down);
        QVERIFY(pick->isVisible());
        QCOMPARE(pick->currentText(), pick->itemText(1));
        const QString second = pick->currentText();
        QCOMPARE(grades->textMatrix(1, 4), QString());   // nothing taken while moving
        if (enter) {
            QTest::keyClick(pick, Qt::Key_Return);
            QVERIFY(pick->isHidden());
            QCOMPARE(grades->textMatrix(1, 4), second);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grades));
        }
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts(), QStringList());
        QCOMPARE(grades->textMatrix(1, 4), second);
        QCOMPARE(f_.directly(u"SELECT 等级 || ':' || printf('%g', 分值) FROM 考评打分表 NOT INDEXED "
                             "WHERE 考评索引ID = %1 AND 已打分 = 1"_s.arg(sheet_)),
                 QStringList{second + u":85"_s});
    }

    // Tab into the sheet list lands on its first sheet, not on its caption
    // row, and shows that sheet; Down goes on to the next one.
    void tabIntoTheSheetListShowsItsFirstSheet()
    {
        frm考评数据输入 w(f_.session());
        QVERIFY(showActive(w));
        auto* list = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* scores = child<platform::FlexGrid>(w, u"MS3"_s);
        QCOMPARE(list->rows(), 3);
        tabInto(list);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        QCOMPARE(list->row(), 1);
        QCOMPARE(scores->rows(), 2);
        auto* caption = child<platform::ElidedLabel>(w, u"Label2"_s);
        QVERIFY(caption->wholeText().contains(u'[' + list->textMatrix(1, 2) + u']'));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->row(), 2);
        QVERIFY(caption->wholeText().contains(u'[' + list->textMatrix(2, 2) + u']'));
    }

    // The narrow bar's caption on each click: "隐藏选择条件" while the list
    // first shows, "显示选择条件" each time the click brings it back.
    void panelToggleCaption()
    {
        frm考评数据输入 w(f_.session());
        QVERIFY(showAt(w, 1400, 800));
        auto* panel = child<QWidget>(w, u"Picture3"_s);
        auto* toggle = child<QLabel>(w, u"Label6"_s);
        QVERIFY(panel->isVisible());
        QCOMPARE(toggle->text(), u"隐藏选择条件"_s);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(toggle->text(), u"隐藏选择条件"_s);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(toggle->text(), u"显示选择条件"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestScoreEntryWindow)
#include "test_ScoreEntryWindow.moc"
