#include "claims/entry/ClaimService.h"
#include "claims/ClaimWindows.h"
#include "claims/vouchers/VoucherPrintRequest.h"
#include "claims/entry/PayeeAccountPanel.h"
#include "claims/entry/frm报销单处理.h"
#include "platform/AsRead.h"
#include "platform/ChildWindow.h"
#include "platform/Conversions.h"
#include "platform/Money.h"
#include "platform/FlexGrid.h"
#include "shell/FormHelpers.h"
#include "shell/MDIForm1.h"
#include "signoff/SignoffReadBack.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;

// Stands in for the voucher printing window: keeps the request it was given.
class VoucherWindowDouble : public platform::ChildWindow, public VoucherPrintTarget {
public:
    explicit VoucherWindowDouble(QWidget* parent) : platform::ChildWindow(parent) { setWindowFlags(Qt::Window); }
    void setVoucherRequest(const VoucherPrintRequest& request) override { received = request; }
    VoucherPrintRequest received;
};

// 吴刚 (0010) and 陈静 (0005) of 工程部 with the demo claims 000001 to 000003.
class TestClaimWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    void loginAs(const QString& code, const QString& name)
    {
        fixture_.loginAs(code, name, u"0104"_s, u"工程部"_s, u"02"_s);
    }
    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("missing %s", qPrintable(name));
        return c;
    }
    QString one(const QString& sql) { return fixture_.db().scalar(sql).toString(); }
    // A line's 摘要 typed into its open editor, as a user does.
    static void typeSummary(frm报销单处理& w, int row, const QString& text)
    {
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, row, 1);
        auto* summary = lines->viewport()->findChild<QLineEdit*>(u"Text1"_s);
        QVERIFY(summary);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
        testing::drive::type(summary, text);
    }
    // The window shown at 1024×700 and active, a new claim started with 新增.
    static bool startNewClaim(frm报销单处理& w)
    {
        if (!testing::drive::showAt(w, 1024, 700))
            return false;
        testing::drive::makeActive(&w);
        testing::drive::click(w, u"cmdNew"_s);
        return true;
    }
    // The new claim in the editor gets one 差旅费 line of 300 and is saved.
    static void writeAndSave(frm报销单处理& w)
    {
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        lines->setTextMatrix(1, 1, u"出差"_s);
        w.MSFlexGrid5_Click(1, 2);   // the subject button of the line
        w.设置科目(u"660202"_s, u"差旅费"_s);
        w.MSFlexGrid5_Click(1, 4);   // the amount editor on the line
        QTest::keyClicks(child<QLineEdit>(w, u"Text2"_s), u"300"_s);
        w.保存();
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.withoutApprovalDemoClaims();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        loginAs(u"0010"_s, u"吴刚"_s);
    }

    void registered()
    {
        registerWindows(fixture_.session());
        QVERIFY(fixture_.session().windows().has(u"frm报销单处理"_s));
    }

    // Opened from the menu the window is an MDI sub-window: its first
    // activation shows the new claims, without a tab being clicked.
    void firstActivationShowsNewClaims()
    {
        QMainWindow main;
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(1000, 700);
        auto* w = new frm报销单处理(fixture_.session());
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        mdi->setActiveSubWindow(sub);
        QTRY_COMPARE(child<QLabel>(*w, u"Label1(14)"_s)->text(), u"第 1 张 共 1 张"_s);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"2026-0104-000001"_s);

        // A mouse click on the row's "填报" opens the claim.
        const QModelIndex cell = grid->model()->index(1, 8);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QCOMPARE(w->mode(), u"新报销单"_s);
        QCOMPARE(w->shownClaim(), one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s).toLongLong());

        // Activated, the window fills the area; the open claim's fields show
        // their whole text.
        QTRY_VERIFY(sub->isMaximized());
        for (const QString& name : {u"Text5(0)"_s, u"Text5(2)"_s}) {
            auto* box = child<QLineEdit>(*w, name);
            QVERIFY2(box->width() > box->fontMetrics().horizontalAdvance(box->text()), qPrintable(name));
        }
        auto* category = child<QComboBox>(*w, u"Text5(1)"_s);
        QVERIFY(category->width() > category->fontMetrics().horizontalAdvance(category->currentText()) + 20);
    }

    // Opened by the keys (End, Left, Left, Enter on the row) or a click on
    // 填报, the claim takes the keys and Tab stays in it, the window behind
    // it staying behind; 返回 pressed by the keys gives them back to the list,
    // on the row's 填报, where Enter opens the claim again.
    void theKeysFollowTheClaimOpenedAndClosed_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("End, Left, Left, Enter") << true;
        QTest::newRow("填报 clicked") << false;
    }
    void theKeysFollowTheClaimOpenedAndClosed()
    {
        QFETCH(bool, byKeys);
        using testing::drive::InTheArea;
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.show());
        // Another window in the area, behind the claim's.
        auto* behind = new platform::ChildWindow;
        behind->setObjectName(u"behind"_s);
        behind->resize(300, 200);
        new QLineEdit(behind);
        platform::showInArea(in.area(), behind);
        QVERIFY(in.open(u"报销单填报"_s, InTheArea::Desk::AsItOpens));
        auto* w = dynamic_cast<frm报销单处理*>(in.window());
        QVERIFY(w);
        auto* grid = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QTRY_COMPARE(grid->textMatrix(1, 1), u"2026-0104-000001"_s);
        const qint64 claim = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s).toLongLong();
        const auto keysInTheClaim = [&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && w->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled()
                && !child<QWidget>(*w, u"Picture8"_s)->isAncestorOf(focus);
        };
        if (byKeys) {
            testing::drive::clickCell(grid, 1, 2);
            for (Qt::Key k : {Qt::Key_End, Qt::Key_Left, Qt::Key_Left, Qt::Key_Return})
                testing::drive::keyAtFocus(k);
        } else {
            testing::drive::clickCell(grid, 1, 8);
        }
        QCOMPARE(w->shownClaim(), claim);
        QTRY_VERIFY2(keysInTheClaim(), "the keys are not in the open claim");
        testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(in.area()->activeSubWindow(), in.frame());
        QVERIFY2(keysInTheClaim(), "Tab left the open claim");
        auto* back = child<QPushButton>(*w, u"Label1(36)"_s);
        for (int tabs = 0; tabs < 80 && QApplication::focusWidget() != back; ++tabs)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), back);
        testing::drive::keyAtFocus(Qt::Key_Space);
        QVERIFY(child<QWidget>(*w, u"Picture8"_s)->isVisible());
        QCOMPARE(QApplication::focusWidget(), grid);
        QCOMPARE(grid->row(), 1);
        QCOMPARE(grid->col(), 8);   // 填报, not the fixed 序 column
        testing::drive::keyAtFocus(Qt::Key_Return);
        QVERIFY(child<QWidget>(*w, u"Picture1"_s)->isVisible());
        QCOMPARE(w->shownClaim(), claim);
    }

    // The top bar greets the user and stays usable while a claim is open; the
    // editor then takes the list's place and the tabs wait disabled; 退出 closes.
    void topBarEditorAndStatusBar()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(child<QLabel>(w, u"Label1(55)"_s)->text(), u"你好 吴刚"_s);
        QCOMPARE(child<QLabel>(w, u"StatusBar1(2)"_s)->text(), u"工程部 "_s);
        QCOMPARE(child<QLabel>(w, u"StatusBar1(4)"_s)->text(), fixture_.session().user.CurrentPostName + u" "_s);
        auto* list = child<QWidget>(w, u"Picture8"_s);
        auto* editor = child<QWidget>(w, u"Picture1"_s);
        auto* tabs = child<QWidget>(w, u"Picture11(1)"_s);
        QVERIFY(list->isVisible() && !editor->isVisible());

        child<QPushButton>(w, u"cmdNew"_s)->click();
        QVERIFY(editor->isVisible() && !list->isVisible());
        QVERIFY(tabs->isVisible() && !tabs->isEnabled());
        QCOMPARE(editor->width(), list->width());
        for (const QString& name : {u"cmdNew"_s, u"cmdRefresh"_s, u"Label1(35)"_s})
            QVERIFY(child<QPushButton>(w, name)->isEnabled());
        child<QPushButton>(w, u"cmdRefresh"_s)->click();
        QVERIFY(editor->isVisible());
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"3 张"_s);

        // A taller window while the claim is open: the list follows once back.
        const int listHeight = list->height();
        w.resize(1000, 900);
        child<QPushButton>(w, u"Label1(36)"_s)->click();
        QVERIFY(list->isVisible() && !editor->isVisible() && tabs->isEnabled());
        QTRY_VERIFY(list->height() > listHeight);
        QTRY_COMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 1 张 共 1 张"_s);
        child<QPushButton>(w, u"Label1(35)"_s)->click();
        QVERIFY(!w.isVisible());
    }

    // The marker stands beside the tab last clicked; lists shown otherwise leave it.
    void markerFollowsTabClicks()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* marker = child<QLabel>(w, u"Image1(5)"_s);
        const auto beside = [&](const QString& tab) {
            const QWidget* t = child<QWidget>(w, tab);
            const int middle = marker->geometry().center().y();
            return middle >= t->geometry().top() && middle <= t->geometry().bottom()
                && marker->geometry().right() < t->geometry().left();
        };
        QVERIFY(beside(u"Label1(19)"_s));
        child<QPushButton>(w, u"Label1(25)"_s)->click();   // 未批准
        QCOMPARE(child<QLabel>(w, u"Label1(0)"_s)->text(), u"未批准"_s);
        QVERIFY(beside(u"Label1(25)"_s));
        w.报销单列表(ClaimStatus::New);
        QVERIFY(beside(u"Label1(25)"_s));
    }

    void ownAndColleaguesRows_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("writer") << u"0010"_s << QStringList{u"填报"_s, u"提交"_s, u"作废"_s};
        QTest::newRow("head of department") << u"0005"_s << QStringList{u"查看"_s, QString(), QString()};
    }
    void ownAndColleaguesRows()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, actions);
        loginAs(user, u"某人"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"3 张"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 1 张 共 1 张"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"2026-0104-000001"_s);
        QCOMPARE(grid->textMatrix(1, 7), u"680.00"_s);
        QCOMPARE((QStringList{grid->textMatrix(1, 8), grid->textMatrix(1, 9), grid->textMatrix(1, 10)}), actions);

        // "查看" / "填报" opens the claim; a colleague's claim is read-only.
        grid->setRow(1);
        grid->setCol(8);
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        QCOMPARE(w.mode(), u"新报销单"_s);
        const bool own = user == u"0010"_s;
        QCOMPARE(child<QPushButton>(w, u"Label1(32)"_s)->isEnabled(), own);
        QCOMPARE(child<QPushButton>(w, u"Picture4"_s)->isEnabled(), own);
        QCOMPARE(child<QLabel>(w, u"Label1(41)"_s)->text(), own ? QString() : u"非本人报销单  0010"_s);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid5"_s)->textMatrix(2, 3), u"修理费"_s);
        // A click on a colleague's empty action cell does nothing.
        if (!own) {
            grid->setCol(10);
            w.MSFlexGrid1_Click(grid->row(), grid->col());
            QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s), u"0"_s);
        }
    }

    void newClaimSaved()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        QCOMPARE(w.mode(), u"新增"_s);
        writeAndSave(w);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text5(0)"_s)->text(), u"2026-0104-000004"_s);
        QCOMPARE(w.mode(), u"新报销单"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), u"4 张"_s);
        QCOMPARE(one(u"SELECT 报销费用类别 FROM 报销单表 WHERE 报销单编号 = '2026-0104-000004'"_s), u"差旅费"_s);
        QCOMPARE(lines->rows(), 3);   // the line and a new entry row
        QVERIFY(lines->textMatrix(1, 8).toLongLong() > 0);
    }

    // The lines hold their stored figures as stored: left alone they are
    // written back to the ten-thousandth, and a tax past what may be typed
    // on the embedded file too; an amount typed over one is stored as
    // typed, and a tax cleared in the editor is stored as Null.
    void storedFiguresKeptUnlessTyped_data()
    {
        QTest::addColumn<int>("col");          // the cell typed into; 0: none
        QTest::addColumn<QString>("typed");    // "" clears it
        QTest::addColumn<QString>("stored");   // 金额|税额 of the first line
        QTest::newRow("left alone") << 0 << QString() << u"12.3456|600000000000.5000"_s;
        QTest::newRow("amount typed") << 4 << u"45.6"_s << u"45.6000|600000000000.5000"_s;
        QTest::newRow("tax cleared") << 5 << QString() << u"12.3456|Null"_s;
    }
    void storedFiguresKeptUnlessTyped()
    {
        if (fixture_.onServer())
            QSKIP("a tax past the edge of the embedded file");
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const QString firstLine = u"(SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                  " WHERE h.报销单编号 = '2026-0104-000001')"_s;
        fixture_.db().exec(u"UPDATE 报销单明细 SET 金额 = 12.3456, 税额 = 600000000000.5 WHERE ID = "_s + firstLine);
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        QCOMPARE(lines->textMatrix(1, 4) + u"|"_s + lines->textMatrix(1, 5), u"12.35|600000000000.50"_s);
        if (col != 0) {
            testing::drive::clickCell(lines, 1, col);
            auto* amount = child<QLineEdit>(w, u"Text2"_s);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            amount->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(amount, Qt::Key_Backspace);
            else
                QTest::keyClicks(amount, typed);
        }
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(one(u"SELECT printf('%.4f', 金额) || '|' || CASE WHEN 税额 IS NULL THEN 'Null' ELSE printf('%.4f', 税额) END FROM 报销单明细"
                     " WHERE ID = "_s + firstLine),
                 stored);
    }

    // Two stations with claim 000001 open in the claim window: station A
    // types 777 into line 1 and saves; station B, its line 1 untouched and
    // a summary of its own typed on line 2, presses 保存 and is refused with
    // the other station's words: nothing of it is stored, its screen keeps
    // what it showed and what was typed, and line 1 stays 777.
    void saveOverAnotherStationsSaveRefused()
    {
        const QString firstLine = one(u"SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                      " WHERE h.报销单编号 = '2026-0104-000001'"_s);
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        // Each station opens the claim from its list with a double click.
        const auto openClaim = [](frm报销单处理& w) {
            QVERIFY(testing::drive::showAt(w, 1000, 700));
            testing::drive::makeActive(&w);
            auto* list = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
            QCOMPARE(list->textMatrix(1, 1), u"2026-0104-000001"_s);
            testing::drive::clickCell(list, 1, 1, true);
            QVERIFY(w.shownClaim() != 0);
            QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid5"_s)->textMatrix(1, 4), u"480.00"_s);
        };
        frm报销单处理 b(fixture_.session());
        openClaim(b);
        frm报销单处理 a(*station);
        openClaim(a);

        auto* aLines = child<platform::FlexGrid>(a, u"MSFlexGrid5"_s);
        testing::drive::clickCell(aLines, 1, 4);
        auto* aAmount = child<QLineEdit>(a, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(aAmount));
        aAmount->selectAll();
        QTest::keyClicks(aAmount, u"777"_s);
        // The claim has no card: both stations' saves are asked about it first.
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        testing::drive::click(a, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts(), (QStringList{claimTexts::cardMissing, u"保存成功"_s}));
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 金额) FROM 报销单明细 WHERE ID = "_s + firstLine),
                 QStringList{u"777.0000"_s});

        testing::drive::makeActive(&b);
        typeSummary(b, 2, u"（本站）"_s);
        auto* bLines = child<platform::FlexGrid>(b, u"MSFlexGrid5"_s);
        const QString typed = bLines->textMatrix(2, 1);
        QVERIFY(typed.endsWith(u"（本站）"_s));
        const QStringList stored = fixture_.directly(
            u"SELECT ID || '|' || 摘要 || '|' || printf('%.4f', 金额) FROM 报销单明细 WHERE 报销单ID = "
            "(SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 COLLATE BINARY = '2026-0104-000001') ORDER BY ID"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        testing::drive::click(b, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts(), (QStringList{claimTexts::cardMissing, platform::changedByAnotherStation()}));
        QCOMPARE(fixture_.directly(
                     u"SELECT ID || '|' || 摘要 || '|' || printf('%.4f', 金额) FROM 报销单明细 WHERE 报销单ID = "
                     "(SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 COLLATE BINARY = '2026-0104-000001') ORDER BY ID"_s),
                 stored);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', 金额) FROM 报销单明细 WHERE ID = "_s + firstLine),
                 QStringList{u"777.0000"_s});
        QCOMPARE(bLines->textMatrix(1, 4), u"480.00"_s);
        QCOMPARE(bLines->textMatrix(2, 1), typed);
    }

    // A line's stored amount wider than the 金额 column shows cut in its
    // cell, formatted "0.00", and whole as the cell's tip under the pointer,
    // so the user can read the figure a save writes; an amount that fits
    // has no tip.
    void aCutAmountShowsWholeInItsTip()
    {
        const QString firstLine = u"(SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                  " WHERE h.报销单编号 = '2026-0104-000001')"_s;
        fixture_.db().exec(u"UPDATE 报销单明细 SET 金额 = 9876543210987.65 WHERE ID = "_s + firstLine);
        QMainWindow main;
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(1024, 700);
        auto* w = new frm报销单处理(fixture_.session());
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        mdi->setActiveSubWindow(sub);
        auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QTRY_COMPARE(list->textMatrix(1, 1), u"2026-0104-000001"_s);
        testing::drive::clickCell(list, 1, 8);   // 填报
        QTRY_VERIFY(sub->isMaximized());
        auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        QTRY_VERIFY(lines->isVisible());
        QCOMPARE(lines->textMatrix(1, 4), u"9876543210987.65"_s);
        QVERIFY(lines->fittingWidth(1, 4) > lines->colWidth(4));   // cut in its cell
        const auto tipOver = [lines](int row) {
            const QModelIndex cell = lines->model()->index(row, 4);
            const QPoint at = lines->visualRect(cell).center();
            QHelpEvent help(QEvent::ToolTip, at, lines->viewport()->mapToGlobal(at));
            QApplication::sendEvent(lines->viewport(), &help);
            const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
            QToolTip::hideText();
            return tip;
        };
        QCOMPARE(tipOver(1), u"9876543210987.65"_s);
        QTRY_VERIFY(!QToolTip::isVisible());
        QVERIFY(lines->rows() > 2);
        QCOMPARE(tipOver(2), QString());
    }

    // The cells follow their editors as they are typed into; Esc puts back
    // what the cell showed when its editor opened, in the cell, the editor
    // and the totals, and the save then stores the line as it was.
    void escPutsBackTheCellAsItWas_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");   // the cell's text when its editor opened
        QTest::newRow("摘要") << 1 << u"Text1"_s << u"改过"_s << u"办公用品"_s;
        QTest::newRow("金额") << 4 << u"Text2"_s << u"123.4"_s << u"480.00"_s;
        QTest::newRow("税额") << 5 << u"Text2"_s << u"15"_s << u"0"_s;   // a tax opens as a plain number
    }
    void escPutsBackTheCellAsItWas()
    {
        QFETCH(int, col);
        QFETCH(QString, editor);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: 办公用品 480.00 and 打印耗材 200.00
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* total = child<QLabel>(w, u"Label1(54)"_s);
        QCOMPARE(total->text(), u"￥680.00"_s);
        testing::drive::clickCell(lines, 1, col);
        auto* box = child<QLineEdit>(w, editor);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(box->text(), shown);
        box->selectAll();
        testing::drive::type(box, typed);
        QCOMPARE(lines->textMatrix(1, col), typed);   // the cell follows the typing
        QTest::keyClick(box, Qt::Key_Control);        // Ctrl alone changes nothing
        QCOMPARE(box->text(), typed);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), shown);
        QCOMPARE(lines->textMatrix(1, col), shown);
        QCOMPARE(total->text(), u"￥680.00"_s);
        QVERIFY(box->isVisible());

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(one(u"SELECT d.摘要 || '|' || printf('%.2f', d.金额) || '|' || printf('%.2f', COALESCE(d.税额, 0))"
                     " FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                     " WHERE h.报销单编号 = '2026-0104-000001' ORDER BY d.ID LIMIT 1"_s),
                 u"办公用品|480.00|0.00"_s);
    }

    // Looking at a line's attachments keeps the edits not yet saved.
    void attachmentsKeepUnsavedEdits()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        writeAndSave(w);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        lines->setRow(1);
        lines->setCol(4);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        amount->selectAll();
        QTest::keyClicks(amount, u"250"_s);
        QCOMPARE(lines->textMatrix(1, 4), u"250"_s);
        QTimer::singleShot(0, this, [this] {
            if (platform::ChildWindow* open = fixture_.session().windows().find(u"frm报销单附件"_s))
                open->close();
        });
        lines->setRow(1);
        lines->setCol(6);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QCOMPARE(lines->textMatrix(1, 4), u"250"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥250.00"_s);
    }

    // A stored claim keeps a category that has since ended: it is shown and
    // saved again as it stands.
    void anEndedCategoryStaysWithItsClaim()
    {
        {
            frm报销单处理 w(fixture_.session());
            w.新报销单();
            writeAndSave(w);
        }
        fixture_.db().exec(u"UPDATE 科目类别 SET 终止 = 1 WHERE 类别 = '差旅费'"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        int row = 1;
        while (row < grid->rows() && grid->textMatrix(row, 1) != u"2026-0104-000004"_s)
            ++row;
        QVERIFY(row < grid->rows());
        w.MSFlexGrid1_DblClick(row);
        QCOMPARE(child<QComboBox>(w, u"Text5(1)"_s)->currentText(), u"差旅费"_s);
        fixture_.messages().clear();
        w.保存();
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(one(u"SELECT 报销费用类别 FROM 报销单表 WHERE 报销单编号 = '2026-0104-000004'"_s), u"差旅费"_s);
        // A new claim offers only the categories still in use.
        w.新报销单();
        QCOMPARE(child<QComboBox>(w, u"Text5(1)"_s)->findText(u"差旅费"_s), -1);
    }

    void voidFromTheList_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("voided");
        QTest::newRow("yes") << int(platform::Answer::Yes) << u"1"_s;
        QTest::newRow("no") << int(platform::Answer::No) << u"0"_s;
    }
    void voidFromTheList()
    {
        QFETCH(int, answer);
        QFETCH(QString, voided);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        fixture_.messages().answers = {platform::Answer(answer), platform::Answer::Ok};
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        grid->setRow(2);
        grid->setCol(10);
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        QCOMPARE(fixture_.messages().texts().value(0), u"确信要作废编号为2026-0104-000002的报销单吗?"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s), voided);
        QCOMPARE(child<QLabel>(w, u"Label1(20)"_s)->text(), voided == u"1"_s ? u"2 张"_s : u"3 张"_s);
    }

    // Only an activated cell runs its column's action, on the activated row:
    // arrow keys, a drag and a caption press void nothing.
    void listActionsTakeTheActivatedCell_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("voided");   // the claim voided, empty for none
        QTest::newRow("click 作废 of row 2") << u"click"_s << u"2026-0104-000002"_s;
        QTest::newRow("fixed column of row 2") << u"fixed"_s << QString();
        QTest::newRow("arrow down onto 作废") << u"arrow"_s << QString();
        QTest::newRow("drag onto 作废 of row 2") << u"drag"_s << QString();
        QTest::newRow("Enter on 作废 of row 2") << u"enter"_s << u"2026-0104-000002"_s;
        QTest::newRow("caption click") << u"caption"_s << QString();
    }
    void listActionsTakeTheActivatedCell()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, voided);
        frm报销单处理 w(fixture_.session());
        w.resize(1400, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->textMatrix(2, 1), u"2026-0104-000002"_s);
        QVERIFY(!grid->textMatrix(2, 10).isEmpty());   // row 2 offers 作废
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Ok};
        grid->setFocus();
        if (gesture == u"click"_s) {
            testing::drive::clickCell(grid, 2, 10);
        } else if (gesture == u"fixed"_s) {
            testing::drive::clickCell(grid, 2, 0);
        } else if (gesture == u"arrow"_s) {
            grid->setRow(1);   // the cell last clicked was row 1's 作废
            grid->setCol(10);
            testing::drive::key(grid, Qt::Key_Down);
            QCOMPARE(grid->row(), 2);
        } else if (gesture == u"drag"_s) {
            testing::drive::dragCells(grid, 1, 7, 2, 10);
        } else if (gesture == u"enter"_s) {
            grid->setRow(2);
            grid->setCol(10);
            testing::drive::key(grid, Qt::Key_Return);
        } else {
            testing::drive::clickCell(grid, 0, 10);
        }
        QCOMPARE(fixture_.directly(u"SELECT 报销单编号 FROM 报销单表 WHERE 作废日期 IS NOT NULL"_s).value(0),
                 voided);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED WHERE 作废日期 IS NOT NULL"_s).value(0),
                 voided.isEmpty() ? u"0"_s : u"1"_s);
    }

    // Deleting a row keeps the totals with the lines left.
    void totalsFollowDeletion()
    {
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥680.00"_s);
        w.MSFlexGrid5_Click(2, 0);   // the delete button beside the second line
        fixture_.messages().answers = {platform::Answer::Yes};
        w.删除明细();
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥480.00"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细 WHERE 摘要 = '打印耗材'"_s), u"0"_s);
    }

    // The 余额 cell shows the subject's balance for the claim date's month.
    void balanceView()
    {
        fixture_.db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        w.科目预算余额显示(1);   // 660201, claim of 2026-12-01
        QCOMPARE(child<QLineEdit>(w, u"txtMoney"_s)->text(), u" 12000.00 元"_s);
        QVERIFY(!child<QWidget>(w, u"Frame2"_s)->isHidden());
        w.科目预算余额显示(3);   // the entry row
        QCOMPARE(fixture_.messages().texts().value(0), u"没有可以查看的科目代码,请重新输入!"_s);
    }

    // A mouse click on a line's 余额 cell lays the balance frame over that
    // cell, top-right corner on top-right corner; another line's cell moves
    // the same frame there with that line's balance; "×" closes it; the entry
    // row, without a subject, brings only the message.
    void balanceFrameOverTheClickedCell()
    {
        fixture_.db().exec(u"UPDATE 预算计划 SET 年度 = '2026'"_s);
        fixture_.db().exec(u"DELETE FROM 预算详细 WHERE 科目代码 = '660203'"_s);
        frm报销单处理 w(fixture_.session());
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* frame = child<QWidget>(w, u"Frame2"_s);
        auto* money = child<QLineEdit>(w, u"txtMoney"_s);
        QVERIFY(frame->isHidden());
        const auto clickBalance = [&](int row) {
            const QModelIndex cell = lines->model()->index(row, 7);
            lines->scrollTo(cell);
            QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(cell).center());
        };
        const auto cellTopRight = [&](int row) {
            const QRect cell = lines->visualRect(lines->model()->index(row, 7));
            return lines->viewport()->mapTo(&w, cell.topRight());
        };
        const auto frameTopRight = [&] { return frame->mapTo(&w, QPoint(frame->width() - 1, 0)); };

        // Each line's balance for the claim date, 2026-12-01.
        const QList<std::pair<int, QString>> cases{{1, u" 12000.00 元"_s},   // 660201 办公用品
                                                   {2, u" 0 元"_s}};         // 660203, in no plan
        for (const auto& [row, text] : cases) {
            clickBalance(row);
            QVERIFY(frame->isVisible());
            QCOMPARE(money->text(), text);
            QCOMPARE(frameTopRight(), cellTopRight(row));
            QVERIFY(frame->parentWidget()->rect().contains(frame->geometry()));   // whole, not clipped
        }

        // The frame lies over the grid, in front of it: the point of the cell
        // under its corner belongs to the frame.
        const QPoint inside = frame->mapTo(&w, QPoint(frame->width() - 4, 3));
        QWidget* under = w.childAt(inside);
        QVERIFY(under == frame || frame->isAncestorOf(under));

        QTest::mouseClick(child<QPushButton>(w, u"Label1(42)"_s), Qt::LeftButton);
        QVERIFY(frame->isHidden());

        clickBalance(3);   // the entry row
        QCOMPARE(fixture_.messages().texts().value(0), u"没有可以查看的科目代码,请重新输入!"_s);
        QVERIFY(frame->isHidden());
    }

    // "设置" offers to store the card only for the user's own card.
    void cardStoredForTheUserOnly_data()
    {
        QTest::addColumn<QString>("claimant");
        QTest::addColumn<QString>("stored");
        QTest::newRow("the user") << u"吴刚"_s << u"农行新卡"_s;
        QTest::newRow("a colleague") << u"陈静"_s << u"中国工商银行"_s;
    }
    void cardStoredForTheUserOnly()
    {
        QFETCH(QString, claimant);
        QFETCH(QString, stored);
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        child<QComboBox>(w, u"Text5(4)"_s)->setEditText(claimant);
        child<QLineEdit>(w, u"Text6(1)"_s)->setText(u"农行新卡"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        w.银行卡设置();
        QCOMPARE(one(u"SELECT 银行 FROM 银行卡设置 WHERE 员工编号 = '0010' AND 用途 = '报销'"_s), stored);
        QCOMPARE(one(u"SELECT 银行 FROM 银行卡设置 WHERE 员工编号 = '0010' AND 用途 = '工资'"_s), u"中国建设银行"_s);
    }

    // Payee accounts: marked rows are stored, a deletion keeps the other
    // rows' marks, a choice fills the payee boxes.
    void payeeAccounts()
    {
        frm报销单处理 w(fixture_.session());
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        QCOMPARE(grid->rows(), 3);
        w.对方帐号编辑(2, 3, u"999"_s);
        w.Command12_Click();
        w.对方帐号编辑(3, 1, u"新单位"_s);
        grid->setRow(1);
        fixture_.messages().answers = {platform::Answer::Yes};
        w.Command14_Click();
        QCOMPARE(grid->textMatrix(1, 0), u"*"_s);   // 联达五金, still unsaved
        QCOMPARE(grid->textMatrix(2, 0), u"*"_s);
        w.Command13_Click();
        QCOMPARE(fixture_.directly(u"SELECT 对方单位 || '|' || COALESCE(银行帐号, 'NULL') FROM 银行帐号 ORDER BY ID"_s),
                 (QStringList{u"联达五金|999"_s, u"新单位|NULL"_s}));
        QCOMPARE(grid->textMatrix(2, 0), u"2"_s);
        grid->setRow(1);
        w.MSFlexGrid3_DblClick();
        QCOMPARE(child<QLineEdit>(w, u"Text10"_s)->text(), u"999"_s);
    }

    // A payee account another station changed after the book listed it is
    // not deleted: the box says so, the book keeps its row and the account
    // stays as the other station stored it.
    void payeeDeleteRefusedAfterAnotherStationsChange()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        QTest::mouseClick(child<QRadioButton>(w, u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
        testing::drive::click(w, u"Command10(2)"_s);
        testing::drive::click(w, u"Command11"_s);
        auto* book = w.findChild<PayeeAccountPanel*>();
        QVERIFY(book && book->isVisible());
        auto* grid = child<platform::FlexGrid>(*book, u"MSFlexGrid3"_s);
        QCOMPARE(grid->rows(), 3);
        const QString unit = grid->textMatrix(1, 1);
        const auto station = fixture_.otherStation();
        station->db().exec(u"UPDATE 银行帐号 SET 开户银行 = ? WHERE 对方单位 = ?"_s, {u"建设银行"_s, unit});
        testing::drive::clickCell(grid, 1, 0);
        fixture_.messages().answers = {platform::Answer::Yes};
        testing::drive::click(*book, u"Command14"_s);
        QVERIFY(!fixture_.messages().texts().isEmpty());
        QVERIFY(fixture_.messages().texts().last().contains(platform::changedByAnotherStation()));
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(1, 1), unit);
        QCOMPARE(fixture_.directly(
                     u"SELECT COALESCE(开户银行, 'NULL') FROM 银行帐号 WHERE 对方单位 COLLATE BINARY = '%1'"_s.arg(unit)),
                 QStringList{u"建设银行"_s});
    }

    // The page holds the claims that fit the grid's height; a save shows the
    // saved claim's page with its row current and highlighted.
    void pageFollowsGridHeightAndSaveJumpsToTheClaim()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1200, 800);
        w.show();
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        grid->setFixedHeight(grid->verticalHeader()->defaultSectionSize() * 3 + 2);   // header and two claims
        QCoreApplication::processEvents();
        w.报销单列表(ClaimStatus::New);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 1 张 共 2 张"_s);
        QCOMPARE(grid->rows(), 3);
        w.翻页(2);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 2 页 共 2 页"_s);
        QCOMPARE(grid->textMatrix(1, 1), u"2026-0104-000003"_s);
        QCOMPARE(grid->textMatrix(2, 1), QString());

        w.新报销单();
        writeAndSave(w);
        QCOMPARE(child<QLabel>(w, u"Label1(14)"_s)->text(), u"第 2 张 共 2 张"_s);
        QCOMPARE(grid->row(), 2);
        QCOMPARE(grid->textMatrix(2, 1), u"2026-0104-000004"_s);
        QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(2, 7)));
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(2, 8)));
    }

    // The summary column takes the grid's spare width; the key column is hidden.
    void columnWidths()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1600, 800);
        w.show();
        QCoreApplication::processEvents();
        w.报销单列表(ClaimStatus::InApproval);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->cols(), 11);
        QCOMPARE(grid->colWidth(10), 0);
        QVERIFY(grid->colWidth(1) > grid->colWidth(4));
        QVERIFY(grid->colWidth(3) >= 1000);
    }

    // A click on a data column of the new list highlights columns 0 to 7 and does nothing else.
    void clickHighlightsTheRow()
    {
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        grid->setRow(2);
        grid->setCol(3);
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        QCOMPARE(w.mode(), QString());
        QVERIFY(grid->selectionModel()->isSelected(grid->model()->index(2, 5)));
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(1, 5)));
        QVERIFY(!grid->selectionModel()->isSelected(grid->model()->index(2, 9)));
    }

    // 凭证打印 hands the claim to the voucher window when the client has one.
    void voucherPrint_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::newRow("voucher window") << true;
        QTest::newRow("none") << false;
    }
    void voucherPrint()
    {
        QFETCH(bool, registered);
        VoucherWindowDouble* voucher = nullptr;
        if (registered)
            fixture_.session().windows().add(u"frm财务凭证打印"_s, [&voucher](QWidget* parent) {
                return voucher = new VoucherWindowDouble(parent);
            });
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(2);
        // The claim window waits while the voucher window is open, modal.
        VoucherPrintRequest received;
        bool modalWhileOpen = false;
        bool closed = false;
        if (registered)
            QTimer::singleShot(0, this, [&] {
                modalWhileOpen = voucher->isVisible() && voucher->windowModality() == Qt::ApplicationModal;
                received = voucher->received;
                voucher->close();
                closed = true;
            });
        child<QPushButton>(w, u"Label1(45)"_s)->click();
        QCOMPARE(voucher != nullptr, registered);
        if (!voucher)
            return;
        QVERIFY(modalWhileOpen);
        QVERIFY(closed);   // before the click returned
        QCOMPARE(received.mode, u"报销单"_s);
        QCOMPARE(received.paymentKind, QString());
        QCOMPARE(received.claimId, w.shownClaim());
        QCOMPARE(one(u"SELECT 报销单编号 FROM 报销单表 WHERE 报销单ID = "_s + QString::number(w.shownClaim())),
                 u"2026-0104-000002"_s);
    }

    // The command bar of a listed claim by its state and by whether the
    // user wrote it: what a state does not offer is hidden.
    void barByStateAndWriter_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("shown");   // write, refill, payment, steps, notice, drop-downs
        const auto row = [](ClaimStatus s, const char* who, const char* shown) {
            QTest::addRow("%s, %s", qPrintable(statusName(s)), who)
                << int(s) << QString::fromLatin1(who == QByteArray("writer") ? "0010" : "0005")
                << QString::fromLatin1(shown);
        };
        row(ClaimStatus::New, "writer", "100001");
        row(ClaimStatus::New, "colleague", "000010");
        row(ClaimStatus::NotApproved, "writer", "010100");
        row(ClaimStatus::NotApproved, "colleague", "000110");
        row(ClaimStatus::CashierRefused, "writer", "011100");
        row(ClaimStatus::CashierRefused, "colleague", "001110");
        row(ClaimStatus::InApproval, "writer", "000100");
        row(ClaimStatus::InPayment, "colleague", "000100");
        row(ClaimStatus::Paid, "writer", "001100");
        row(ClaimStatus::Paid, "colleague", "001100");
    }
    void barByStateAndWriter()
    {
        QFETCH(int, status);
        QFETCH(QString, user);
        QFETCH(QString, shown);
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s);
        const QString submitted = u"UPDATE 报销单表 SET 报批日期 = '2026-12-02' WHERE 报销单ID = ?"_s;
        const QString decided = u"UPDATE 报销单表 SET 审批日期 = '2026-12-03', 审批通过 = ? WHERE 报销单ID = ?"_s;
        switch (ClaimStatus(status)) {
        case ClaimStatus::New: break;
        case ClaimStatus::InApproval: fixture_.db().exec(submitted, {id}); break;
        case ClaimStatus::InPayment:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {1, id});
            break;
        case ClaimStatus::NotApproved:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {0, id});
            break;
        case ClaimStatus::CashierRefused:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {1, id});
            fixture_.db().exec(u"UPDATE 报销单表 SET 出纳退回 = 1, 出纳退回日期 = '2026-12-05', 出纳退回原因 = '发票不全'"
                               " WHERE 报销单ID = ?"_s, {id});
            break;
        case ClaimStatus::Paid:
            fixture_.db().exec(submitted, {id});
            fixture_.db().exec(decided, {1, id});
            fixture_.db().exec(u"UPDATE 报销单表 SET 财务支付确认日期 = '2026-12-06', 报销支付单编号 = 'ZF001'"
                               " WHERE 报销单ID = ?"_s, {id});
            break;
        }
        loginAs(user, u"某人"_s);
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus(status));
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        int row = 1;
        while (row < grid->rows() && grid->textMatrix(row, 1) != u"2026-0104-000001"_s)
            ++row;
        QVERIFY(row < grid->rows());
        w.MSFlexGrid1_DblClick(row);
        QCOMPARE(w.mode(), statusName(ClaimStatus(status)));
        const auto visible = [&w](const QString& name) { return child<QWidget>(w, name)->isHidden() ? u'0' : u'1'; };
        QString seen;
        seen += visible(u"Label1(32)"_s);
        QCOMPARE(visible(u"Label1(33)"_s), seen.back());
        QCOMPARE(visible(u"Label1(34)"_s), seen.back());
        seen += visible(u"Label1(37)"_s);
        seen += visible(u"Label1(38)"_s);
        seen += visible(u"Label1(39)"_s);
        seen += visible(u"Label1(41)"_s);
        seen += visible(u"Command10(0)"_s);
        QCOMPARE(visible(u"Command10(2)"_s), seen.back());
        QCOMPARE(seen, shown);
        if (seen.at(4) == u'1')
            QCOMPARE(child<QLabel>(w, u"Label1(41)"_s)->text(), u"非本人报销单  0010"_s);
        const QString payment = child<QPlainTextEdit>(w, u"Text13"_s)->toPlainText();
        if (ClaimStatus(status) == ClaimStatus::CashierRefused)
            QCOMPARE(payment, platform::rt::format(QDateTime(QDate(2026, 12, 5), QTime(0, 0)))
                                  + u" 报销单被出纳退回\n   出纳退回原因:\n发票不全"_s);
        else if (ClaimStatus(status) == ClaimStatus::Paid)
            QCOMPARE(payment, u"在 "_s + platform::rt::format(QDateTime(QDate(2026, 12, 6), QTime(0, 0)))
                                  + u" 支付\n支付单编号 【ZF001】"_s);
        // Writing the refused claim again hides the two state panels.
        if (seen.at(1) == u'1') {
            child<QPushButton>(w, u"Label1(37)"_s)->click();
            QCOMPARE(w.mode(), u"重新填报"_s);
            QVERIFY(child<QWidget>(w, u"Label1(38)"_s)->isHidden());
            QVERIFY(child<QWidget>(w, u"Label1(39)"_s)->isHidden());
            QVERIFY(!child<QWidget>(w, u"Label1(32)"_s)->isHidden());
            QVERIFY(child<QWidget>(w, u"Label1(37)"_s)->isHidden());
        }
    }

    // Column 8 of the lists after approval shows its date as the runtime
    // shows a date: the short date, followed by the time of day when the
    // value has one.
    void listDateColumn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("shown");
        const QDateTime afternoon(QDate(2026, 12, 2), QTime(16, 30));
        const QDateTime morning(QDate(2026, 12, 5), QTime(9, 5, 7));
        const QDateTime midnight(QDate(2026, 12, 6), QTime(0, 0));
        QTest::newRow("支付中") << int(ClaimStatus::InPayment) << afternoon << u"2026/12/2 16:30:00"_s;
        QTest::newRow("未批准") << int(ClaimStatus::NotApproved) << afternoon << u"2026/12/2 16:30:00"_s;
        QTest::newRow("未批准 at midnight") << int(ClaimStatus::NotApproved) << midnight << u"2026/12/6"_s;
        QTest::newRow("出纳拒付") << int(ClaimStatus::CashierRefused) << morning << u"2026/12/5 9:05:07"_s;
        QTest::newRow("出纳拒付 at midnight") << int(ClaimStatus::CashierRefused) << midnight << u"2026/12/6"_s;
        QTest::newRow("已支付") << int(ClaimStatus::Paid) << afternoon << u"2026/12/2 16:30:00"_s;
        QTest::newRow("已支付 at midnight") << int(ClaimStatus::Paid) << midnight << u"2026/12/6"_s;
    }
    void listDateColumn()
    {
        QFETCH(int, status);
        QFETCH(QDateTime, at);
        QFETCH(QString, shown);
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s);
        const bool approved = ClaimStatus(status) != ClaimStatus::NotApproved;
        const bool approvalDate = ClaimStatus(status) == ClaimStatus::InPayment || !approved;
        fixture_.db().exec(u"UPDATE 报销单表 SET 报批日期 = ?, 审批日期 = ?, 审批通过 = ? WHERE 报销单ID = ?"_s,
                           {QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
                            approvalDate ? at : QDateTime(QDate(2026, 12, 1), QTime(10, 0)), approved ? 1 : 0, id});
        if (ClaimStatus(status) == ClaimStatus::CashierRefused)
            fixture_.db().exec(u"UPDATE 报销单表 SET 出纳退回 = 1, 出纳退回日期 = ? WHERE 报销单ID = ?"_s, {at, id});
        if (ClaimStatus(status) == ClaimStatus::Paid)
            fixture_.db().exec(u"UPDATE 报销单表 SET 财务支付确认日期 = ? WHERE 报销单ID = ?"_s, {at, id});
        frm报销单处理 w(fixture_.session());
        child<QPushButton>(w, u"Label1(%1)"_s.arg(19 + 2 * status))->click();
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        int row = 1;
        while (row < grid->rows() && grid->textMatrix(row, 1) != u"2026-0104-000001"_s)
            ++row;
        QVERIFY(row < grid->rows());
        QCOMPARE(grid->textMatrix(row, 8), shown);
    }

    // The status tabs stand top to bottom in this order.
    void statusTabsInOrder()
    {
        frm报销单处理 w(fixture_.session());
        QStringList order;
        QList<QPushButton*> tabs;
        for (int index : {19, 21, 23, 25, 27, 29})
            tabs << child<QPushButton>(w, u"Label1(%1)"_s.arg(index));
        std::sort(tabs.begin(), tabs.end(), [](QPushButton* a, QPushButton* b) {
            const auto* layout = a->parentWidget()->layout();
            return layout->indexOf(a) < layout->indexOf(b);
        });
        for (QPushButton* t : tabs)
            order << t->text();
        QCOMPARE(order, (QStringList{u"新报销单"_s, u"审批中"_s, u"支付中"_s, u"已支付"_s, u"未批准"_s, u"出纳拒付"_s}));
    }

    // A claim in approval shows its steps, its payment state and the payment details.
    void approvalStepsAndPaymentState()
    {
        const QString id = one(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s);
        fixture_.db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-02', 发卡银行 = '中国工商银行', 银行卡号 = '6222',"
                           " 报销人 = '吴刚' WHERE 报销单ID = ?"_s, {id});
        fixture_.db().exec(u"INSERT INTO 报销单审批 (报销单ID, 部门代号, 岗位代号, 审批环节序号, 同意, 审批日期, 审批意见, 审批人)"
                           " VALUES (?, '0104', 'GW005', 1, 1, '2026-12-03 10:00:00', '同意报销', '陈静'),"
                           " (?, '0104', 'GW003', 2, 0, NULL, NULL, NULL)"_s, {id, id});
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::InApproval);
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        grid->setRow(1);
        grid->setCol(9);
        w.MSFlexGrid1_Click(grid->row(), grid->col());
        QCOMPARE(w.mode(), u"审批中"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text5(3)"_s)->text(), u"【发卡银行】中国工商银行 【卡号】6222"_s);
        QCOMPARE(child<QComboBox>(w, u"Text5(4)"_s)->currentText(), u"吴刚"_s);
        auto* steps = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(steps->rows(), 3);
        QCOMPARE((QStringList{steps->textMatrix(1, 1), steps->textMatrix(1, 2), steps->textMatrix(1, 3),
                              steps->textMatrix(1, 5)}),
                 (QStringList{u"工程部 经理"_s, u"陈静"_s, u"同意报销"_s, u"√"_s}));
        // The waiting step: no approver yet, so the post's holder; no mark.
        QCOMPARE((QStringList{steps->textMatrix(2, 1), steps->textMatrix(2, 2), steps->textMatrix(2, 4),
                              steps->textMatrix(2, 5)}),
                 (QStringList{u"工程部 经理"_s, u"李娜"_s, u"在审批中"_s, QString()}));
        QVERIFY(child<QWidget>(w, u"Label1(38)"_s)->isHidden());   // no payment state while in approval
        child<QPushButton>(w, u"Label1(39)"_s)->click();
        QVERIFY(!child<QWidget>(w, u"Picture7"_s)->isHidden());
        // Read-only: a click on the summary opens no editor.
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        lines->setRow(1);
        lines->setCol(1);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QVERIFY(child<QLineEdit>(w, u"Text1"_s)->isHidden());
    }

    // The lines are edited in place: the summary grows the grid, Enter moves
    // on, the tax opens as a plain number, amounts keep the totals.
    void linesEditedInPlace()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* summary = child<QLineEdit>(w, u"Text1"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        lines->setRow(1);
        lines->setCol(1);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QVERIFY(!summary->isHidden());
        summary->insert(u"午餐"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"午餐"_s);
        QCOMPARE(lines->rows(), 3);
        QTest::keyClick(summary, Qt::Key_Return);
        QCOMPARE(lines->col(), 3);
        QVERIFY(!child<QPushButton>(w, u"Command10(3)"_s)->isHidden());
        lines->setCol(4);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QTest::keyClicks(amount, u"12.3.a-5"_s);   // a second point, a letter and a minus are dropped
        QCOMPARE(lines->textMatrix(1, 4), u"12.35"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(54)"_s)->text(), u"￥12.35"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines->col(), 5);
        QCOMPARE(amount->text(), u"0"_s);   // the blank tax opened as 0
        amount->selectAll();
        QTest::keyClicks(amount, u"12.50"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines->textMatrix(1, 5), u"12.50"_s);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QCOMPARE(amount->text(), u"12.5"_s);
        QCOMPARE(lines->textMatrix(1, 5), u"12.5"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY(amount->isHidden());
    }

    // Seven lines at the most: typing into the seventh adds no row.
    void linesStopAtSeven()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        for (int r = 1; r <= 7; ++r) {
            lines->setRow(r);
            lines->setCol(1);
            w.MSFlexGrid5_Click(lines->row(), lines->col());
            QTest::keyClicks(child<QLineEdit>(w, u"Text1"_s), u"x"_s);
        }
        QCOMPARE(lines->rows(), 8);
    }

    // The payment details text of the two panels.
    void paymentDetailsText()
    {
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        w.银行卡设置();   // the stored card, unchanged: nothing asked
        QCOMPARE(child<QLineEdit>(w, u"Text5(3)"_s)->text(),
                 u"【发卡银行】中国工商银行 【卡号】6222020200112233445"_s);
        QCOMPARE(fixture_.messages().texts().size(), 0);
        child<QLineEdit>(w, u"Text8"_s)->setText(u"联达五金"_s);
        child<QLineEdit>(w, u"Text9"_s)->setText(u"农行"_s);
        child<QLineEdit>(w, u"Text10"_s)->setText(u"*"_s);
        child<QPushButton>(w, u"Label1(44)"_s)->click();
        QCOMPARE(child<QLineEdit>(w, u"Text5(3)"_s)->text(), u"【单位】: 联达五金【银行】: 农行【账号】: *"_s);
    }

    // Switching 预算/非预算 after a category was chosen empties the lines' subjects.
    void claimTypeSwitchClearsSubjects()
    {
        frm报销单处理 w(fixture_.session());
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);
        child<QRadioButton>(w, u"Option2(1)"_s)->click();
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        QCOMPARE(lines->textMatrix(1, 2), QString());
        QCOMPARE(fixture_.messages().texts().value(0), u"请重新确定报销明细科目"_s);
    }

    // The payee book reads the accounts each time it opens: one another
    // station added meanwhile is listed; a change typed here and not saved
    // stays as typed, marked.
    void payeeBookReadAgainWhenOpened()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        QTest::mouseClick(child<QRadioButton>(w, u"Option3(1)"_s), Qt::LeftButton);   // 银行-网上银行
        testing::drive::click(w, u"Command10(2)"_s);
        testing::drive::click(w, u"Command11"_s);
        auto* book = w.findChild<PayeeAccountPanel*>();
        QVERIFY(book && book->isVisible());
        auto* grid = child<platform::FlexGrid>(*book, u"MSFlexGrid3"_s);
        const auto units = [grid] {
            QStringList out;
            for (int r = 1; r < grid->rows(); ++r)
                out << grid->textMatrix(r, 1);
            return out;
        };
        const QStringList before = units();
        QCOMPARE(before.size(), 2);
        testing::drive::clickCell(grid, 2, 2);
        auto* editor = child<QLineEdit>(*book, u"Text12"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(editor));
        testing::drive::type(editor, u"建设银行"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        testing::drive::click(*book, u"Command15"_s);
        QVERIFY(book->isHidden());

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        QList<PayeeAccount> added{{0, u"华兴建材"_s, u"工商银行"_s, u"6222000011"_s}};
        there.savePayees(added);

        testing::drive::click(w, u"Command11"_s);
        QVERIFY(book->isVisible());
        QCOMPARE(units(), before + QStringList{u"华兴建材"_s});
        QCOMPARE(grid->textMatrix(3, 0), u"3"_s);
        QCOMPARE(grid->rowKey(3).toLongLong(), added.first().id);
        QCOMPARE(grid->textMatrix(2, 2), u"建设银行"_s);
        QCOMPARE(grid->textMatrix(2, 0), u"*"_s);
        QVERIFY(fixture_.messages().texts().isEmpty());
    }

    // "新增" opens one unsaved row and turns into "取消", which drops it.
    void payeeRowAddedAndCancelled()
    {
        frm报销单处理 w(fixture_.session());
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        auto* add = child<QPushButton>(w, u"Command12"_s);
        add->click();
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(add->text(), u"取消"_s);
        QVERIFY(!child<QLineEdit>(w, u"Text12"_s)->isHidden());
        add->click();
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(add->text(), u"新增"_s);
        child<QPushButton>(w, u"Command15"_s)->click();
        QVERIFY(child<QWidget>(w, u"Picture6"_s)->isHidden());
    }

    // The delete button shows level with a clicked line that holds something,
    // only while the claim can be edited.
    void deleteButtonBesideTheLine_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("shown");
        QTest::newRow("writer, filled line") << u"0010"_s << 2 << true;
        QTest::newRow("writer, entry row") << u"0010"_s << 3 << false;
        QTest::newRow("colleague") << u"0005"_s << 2 << false;
    }
    void deleteButtonBesideTheLine()
    {
        QFETCH(QString, user);
        QFETCH(int, row);
        QFETCH(bool, shown);
        loginAs(user, u"某人"_s);
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: two lines
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* button = child<QPushButton>(w, u"Picture4"_s);
        lines->setRow(row);
        lines->setCol(4);
        w.MSFlexGrid5_Click(lines->row(), lines->col());
        QCOMPARE(button->isVisible(), shown);
        if (!shown)
            return;
        const QRect cell = lines->visualRect(lines->model()->index(row, 1));
        const int middle = button->mapTo(&w, button->rect().center()).y();
        QVERIFY(middle >= lines->viewport()->mapTo(&w, cell.topLeft()).y());
        QVERIFY(middle <= lines->viewport()->mapTo(&w, cell.bottomLeft()).y());
        QVERIFY(button->mapTo(&w, QPoint(button->width(), 0)).x() <= lines->mapTo(&w, QPoint(0, 0)).x());
        fixture_.messages().answers = {platform::Answer::No};
        button->click();
        QCOMPARE(fixture_.messages().texts().last(), u"确认要删除打印耗材这个报销内容"_s);
    }

    // The account book's editor lies over its cell; typing past the column widens it.
    void payeeColumnWidensWhileTyping()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        auto* grid = child<platform::FlexGrid>(w, u"MSFlexGrid3"_s);
        auto* editor = child<QLineEdit>(w, u"Text12"_s);
        child<QPushButton>(w, u"Command12"_s)->click();   // a new row, its 对方单位 open
        const int before = grid->colWidth(1);
        const QString longName = u"某某市某某区某某街道某某建筑安装工程有限责任公司第三分公司"_s;
        editor->setText(longName);
        QCOMPARE(grid->colWidth(1), grid->textWidth(longName) + 90);
        QVERIFY(grid->colWidth(1) > before);
        const QRect cell = grid->visualRect(grid->model()->index(grid->row(), 1));
        QCOMPARE(editor->geometry(), cell);
        editor->setText(u"短"_s);
        QCOMPARE(grid->colWidth(1), grid->textWidth(longName) + 90);   // it does not narrow again
    }

    // The account book's cell editor takes in each cell no more than the
    // column that cell is stored in holds, so the server takes what is saved.
    void payeeEditorTakesEachColumnsLength()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1000, 700);
        w.show();
        auto* editor = child<QLineEdit>(w, u"Text12"_s);
        child<QPushButton>(w, u"Command12"_s)->click();   // a new row, its 对方单位 open
        const auto pasteAndEnter = [editor](const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            testing::drive::type(editor, u"尾"_s);   // typing at the limit adds nothing
            const int kept = int(editor->text().size());
            QTest::keyClick(editor, Qt::Key_Return);
            return kept;
        };
        QCOMPARE(pasteAndEnter(QString(250, u'甲')), 200);
        QCOMPARE(pasteAndEnter(QString(250, u'乙')), 200);
        QCOMPARE(pasteAndEnter(QString(150, u'9')), 100);   // the account's Enter saves the row
        QCOMPARE(fixture_.directly(u"SELECT length(对方单位) || '|' || length(开户银行) || '|' || length(银行帐号)"
                                   " || '|' || substr(对方单位, 1, 1) FROM 银行帐号 ORDER BY ID DESC LIMIT 1"_s),
                 QStringList{u"200|200|100|甲"_s});
    }

    // A claimant's name may be typed; it never joins the list of post holders.
    void typedClaimantJoinsNoList()
    {
        frm报销单处理 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.新报销单();
        auto* claimant = child<QComboBox>(w, u"Text5(4)"_s);
        const int items = claimant->count();
        claimant->setFocus();
        claimant->lineEdit()->selectAll();
        testing::drive::type(claimant->lineEdit(), u"路人甲"_s);
        testing::drive::key(claimant->lineEdit(), Qt::Key_Return);
        QCOMPARE(claimant->count(), items);
        QCOMPARE(claimant->findText(u"路人甲"_s), -1);
        QCOMPARE(claimant->currentText(), u"路人甲"_s);
    }

    // The claimant is picked from the staff list: the claimant a claim
    // shows, or a staff entry's text typed into the box, is no pick when Tab
    // leaves the box: the text stays and so does the card shown. A person
    // picked by the keys is taken, by name, with that person's card.
    void aShownClaimantIsNoPick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("shown, Tab through") << u"Tab"_s;
        QTest::newRow("an entry typed, Tab") << u"typed"_s;
        QTest::newRow("picked by Down") << u"Down"_s;
    }
    void aShownClaimantIsNoPick()
    {
        QFETCH(QString, gesture);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* claimant = child<QComboBox>(w, u"Text5(4)"_s);
        auto* cardNo = child<QLineEdit>(w, u"Text6(0)"_s);
        QCOMPARE(claimant->currentText(), u"吴刚"_s);
        const QString card = cardNo->text();
        const int other = claimant->count() - 1;   // not the entry the box stands on
        QVERIFY(other > 0);
        QVERIFY(claimant->currentIndex() != other);
        fixture_.messages().clear();
        QTest::mouseClick(claimant->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(claimant));
        if (gesture == u"Down"_s) {
            testing::drive::key(claimant, Qt::Key_Down);
            const int picked = claimant->currentIndex();
            QVERIFY(picked >= 0);
            QCOMPARE(claimant->currentText(), claimant->itemText(picked).section(u' ', 1));
            return;
        }
        QString shown = u"吴刚"_s;
        if (gesture == u"typed"_s) {
            shown = claimant->itemText(other);
            claimant->lineEdit()->selectAll();
            testing::drive::type(claimant, shown);
        }
        testing::drive::key(claimant, Qt::Key_Tab);
        QCOMPARE(claimant->currentText(), shown);
        QCOMPARE(cardNo->text(), card);
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }

    // The calendar under the date box: a refused date keeps it open and the box as it was.
    void calendarPick()
    {
        frm报销单处理 w(fixture_.session());
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.新报销单();
        auto* box = child<QLineEdit>(w, u"Text5(2)"_s);
        auto* calendar = child<QCalendarWidget>(w, u"MonthView1"_s);
        const QString today = box->text();   // the server's date, read as the window showed
        child<QPushButton>(w, u"Command10(1)"_s)->click();
        QVERIFY(calendar->isVisible());
        testing::drive::clickDate(calendar, QDate(2025, 11, 30));
        QCOMPARE(fixture_.messages().texts().value(0), u"跨年度报销只能选择12月份"_s);
        QCOMPARE(box->text(), today);
        QVERIFY(calendar->isVisible());
        testing::drive::clickDate(calendar, QDate(2025, 12, 30));
        QCOMPARE(box->text(), u"2025/12/30"_s);
        QVERIFY(calendar->isHidden());
    }

    // Closing the subject picker, chosen or not, puts the balance icon into the line's 余额 cell.
    void balanceIconAfterPicker()
    {
        registerWindows(fixture_.session());
        frm报销单处理 w(fixture_.session());
        w.新报销单();
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentIndex(0);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        w.MSFlexGrid5_Click(1, 2);   // the line's subject button
        QVERIFY(lines->gridModel()->cellPicture(1, 7).isNull());
        // The picker is modal: the window waits for it while it stands open.
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            platform::ChildWindow* picker = fixture_.session().windows().find(u"frm报销财务科目浏览"_s);
            shown = picker && picker->isVisible() && QApplication::activeModalWidget() == picker;
            if (picker)
                picker->close();
        });
        w.报销科目浏览();
        QVERIFY(shown);
        QVERIFY(!lines->gridModel()->cellPicture(1, 7).isNull());
        QCOMPARE(lines->col(), 3);
    }

    // Letters typed on the lines grid go into the editor of its current
    // cell, in place of its text: "Hotel 8" typed on line 2's 摘要, reached
    // with the arrow keys, is line 2's summary. No letter makes another line
    // current (a search by the letters typed would find "Taxi 45" at "t").
    void aKeyTypedOnTheLinesGoesIntoTheCurrentLine()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        const QStringList summaries{u"北京出差高铁票"_s, u"3 nights"_s, u"Taxi 45"_s};
        for (int row = 1; row <= 3; ++row) {
            typeSummary(w, row, summaries[row - 1]);
            testing::drive::keyAtFocus(Qt::Key_Return);   // on to the line's 科目 button
            w.设置科目(u"660202"_s, u"差旅费"_s);
            testing::drive::clickCell(lines, row, 4);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            testing::drive::typeAtFocus(u"100"_s);
            testing::drive::keyAtFocus(Qt::Key_Return);   // on to 税额
            testing::drive::keyAtFocus(Qt::Key_Return);   // the keys back on the grid
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        testing::drive::keyAtFocus(Qt::Key_Up);
        for (int i = 0; i < 4; ++i)
            testing::drive::keyAtFocus(Qt::Key_Left);
        QCOMPARE(lines->row(), 2);
        QCOMPARE(lines->col(), 1);
        testing::drive::typeAtFocus(u"Hotel 8"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(lines->textMatrix(2, 1), u"Hotel 8"_s);
        QCOMPARE(lines->textMatrix(3, 1), u"Taxi 45"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(fixture_.directly(u"SELECT 摘要 || '|' || printf('%.2f', 金额) FROM 报销单明细 NOT INDEXED WHERE 报销单ID ="
                                   " (SELECT MAX(报销单ID) FROM 报销单表 NOT INDEXED) ORDER BY ID"_s),
                 (QStringList{u"北京出差高铁票|100.00"_s, u"Hotel 8|100.00"_s, u"Taxi 45|100.00"_s}));
    }

    // The text an input method takes on the lines grid (a Chinese word, handed
    // over as a text and not as keys) goes where a typed letter goes: "酒店"
    // taken on line 1's 摘要, reached with the arrow keys, replaces its text,
    // whether the method showed what it was composing first or not.
    void anInputMethodsTextOnTheLinesGoesIntoTheCurrentLine_data()
    {
        QTest::addColumn<bool>("composed");
        QTest::newRow("taken at once") << false;
        QTest::newRow("composed, then taken") << true;
    }
    void anInputMethodsTextOnTheLinesGoesIntoTheCurrentLine()
    {
        QFETCH(bool, composed);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        typeSummary(w, 1, u"出差"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);   // on to the line's 科目 button
        w.设置科目(u"660202"_s, u"差旅费"_s);
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, u"Text2"_s)));
        testing::drive::typeAtFocus(u"300"_s);
        testing::drive::keyAtFocus(Qt::Key_Return);   // on to 税额
        testing::drive::keyAtFocus(Qt::Key_Return);   // the keys back on the grid
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        for (int i = 0; i < 4; ++i)
            testing::drive::keyAtFocus(Qt::Key_Left);
        QCOMPARE(lines->row(), 1);
        QCOMPARE(lines->col(), 1);
        QInputMethodQueryEvent takesText(Qt::ImEnabled);   // what a method asks before it hands text over
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &takesText);
        QVERIFY(takesText.value(Qt::ImEnabled).toBool());
        if (composed) {
            QInputMethodEvent composing(u"jiudian"_s, {});
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &composing);
            QCOMPARE(lines->textMatrix(1, 1), u"出差"_s);
        }
        QInputMethodEvent word;
        word.setCommitString(u"酒店"_s);
        QCoreApplication::sendEvent(QGuiApplication::focusObject(), &word);
        testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(lines->textMatrix(1, 1), u"酒店"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(fixture_.directly(u"SELECT 摘要 || '|' || printf('%.2f', 金额) FROM 报销单明细 NOT INDEXED WHERE 报销单ID ="
                                   " (SELECT MAX(报销单ID) FROM 报销单表 NOT INDEXED) ORDER BY ID"_s),
                 QStringList{u"酒店|300.00"_s});
    }

    // A figure the amount editor refuses, left in it, stops only what saves:
    // 保存 shows the editor's message and keeps it there with the focus, and
    // so does Tab; 退出 closes the window and 返回 goes back to the list,
    // dropping the figure, and nothing is stored.
    void aRefusedAmountStopsOnlyTheSave_data()
    {
        QTest::addColumn<QString>("action");   // a button's name, or "Tab"
        QTest::addColumn<bool>("refused");
        QTest::newRow("退出") << u"Label1(35)"_s << false;
        QTest::newRow("返回") << u"Label1(36)"_s << false;
        QTest::newRow("保存") << u"Label1(32)"_s << true;
        QTest::newRow("Tab") << u"Tab"_s << true;
    }
    void aRefusedAmountStopsOnlyTheSave()
    {
        QFETCH(QString, action);
        QFETCH(bool, refused);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001: 办公用品 480.00 and 打印耗材 200.00
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        amount->selectAll();
        testing::drive::typeAtFocus(u"12.555"_s);
        const QString stored = u"SELECT group_concat(a, '|') FROM (SELECT printf('%.2f', d.金额) AS a"
                               " FROM 报销单明细 d NOT INDEXED JOIN 报销单表 h NOT INDEXED ON h.报销单ID = d.报销单ID"
                               " WHERE h.报销单编号 = '2026-0104-000001' COLLATE BINARY ORDER BY d.ID)"_s;
        QCOMPARE(fixture_.directly(stored), QStringList{u"480.00|200.00"_s});
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        if (action == u"Tab"_s)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        else
            testing::drive::click(w, action);
        QCOMPARE(fixture_.messages().texts(), refused ? QStringList{platform::amountTexts::twoDecimals} : QStringList());
        QCOMPARE(fixture_.directly(stored), QStringList{u"480.00|200.00"_s});
        if (refused) {
            QVERIFY(w.isVisible());
            QVERIFY(amount->isVisible());
            QCOMPARE(amount->text(), u"12.555"_s);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        } else if (action == u"Label1(35)"_s) {
            QVERIFY(!w.isVisible());
        } else {
            QVERIFY(w.isVisible());
            QVERIFY(child<QWidget>(w, u"Picture8"_s)->isVisible());
            QVERIFY(!child<QWidget>(w, u"Picture1"_s)->isVisible());
        }
    }

    // Ctrl+F4 in the main window closes the claim window as its frame's
    // close box does, a figure the amount editor refuses left in it: no
    // message, nothing stored.
    void ctrlF4ClosesOverARefusedAmount()
    {
        registerWindows(fixture_.session());
        shell::MDIForm1 main(fixture_.session());
        main.onEndProgram = [] {};
        QVERIFY(testing::drive::showAt(main, 1024, 700));
        testing::drive::makeActive(&main);
        QPointer<platform::ChildWindow> opened = main.openWindow(u"报销单填报"_s);
        auto* w = dynamic_cast<frm报销单处理*>(opened.data());
        QVERIFY(w);
        QTRY_VERIFY(main.mdiArea()->activeSubWindow() && main.mdiArea()->activeSubWindow()->widget() == w);
        testing::drive::click(*w, u"cmdNew"_s);
        auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(*w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        testing::drive::typeAtFocus(u"12.555"_s);
        const QString claims = u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s;
        const QStringList before = fixture_.directly(claims);
        fixture_.messages().clear();
        testing::drive::keyAtFocus(Qt::Key_F4, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(fixture_.directly(claims), before);
    }

    // Enter in an editor opened on a stored figure and left as it opened
    // takes nothing: no refusal of a figure the user never typed, and the
    // save writes it back as stored, to the ten-thousandth.
    void enterOnAStoredFigureKeepsIt_data()
    {
        QTest::addColumn<QString>("figure");   // the first line's column set in the file
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("enters");       // Enter from the amount goes on to the tax
        QTest::addColumn<QString>("stored");   // 金额|税额
        QTest::addColumn<bool>("pastTheEdge"); // of what the embedded file keeps exactly
        QTest::newRow("tax of four decimals") << u"税额"_s << u"12.3456"_s << 5 << 1 << u"480.0000|12.3456"_s << false;
        QTest::newRow("tax past what may be typed")
            << u"税额"_s << u"600000000000.5"_s << 5 << 1 << u"480.0000|600000000000.5000"_s << true;
        QTest::newRow("amount past what may be typed")
            << u"金额"_s << u"600000000000.5"_s << 4 << 2 << u"600000000000.5000|0.0000"_s << true;
    }
    void enterOnAStoredFigureKeepsIt()
    {
        QFETCH(QString, figure);
        QFETCH(QString, value);
        QFETCH(int, col);
        QFETCH(int, enters);
        QFETCH(QString, stored);
        QFETCH(bool, pastTheEdge);
        if (fixture_.onServer() && pastTheEdge)
            QSKIP("a figure past the edge of the embedded file");
        const QString firstLine = u"(SELECT MIN(d.ID) FROM 报销单明细 d JOIN 报销单表 h ON h.报销单ID = d.报销单ID"
                                  " WHERE h.报销单编号 = '2026-0104-000001')"_s;
        fixture_.db().exec(u"UPDATE 报销单明细 SET %1 = %2 WHERE ID = "_s.arg(figure, value) + firstLine);
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        w.报销单列表(ClaimStatus::New);
        w.MSFlexGrid1_DblClick(1);   // 000001
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, col);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        fixture_.messages().clear();
        for (int i = 0; i < enters; ++i)
            testing::drive::keyAtFocus(Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(amount->isHidden());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QVERIFY(fixture_.messages().texts().contains(u"保存成功"_s));
        QCOMPARE(fixture_.directly(u"SELECT printf('%.4f', d.金额) || '|' || printf('%.4f', COALESCE(d.税额, 0))"
                                   " FROM 报销单明细 d NOT INDEXED JOIN 报销单表 h NOT INDEXED ON h.报销单ID = d.报销单ID"
                                   " WHERE h.报销单编号 = '2026-0104-000001' COLLATE BINARY ORDER BY d.ID LIMIT 1"_s),
                 QStringList{stored});
    }

    // The keys stay in the lines: Enter in 摘要 gives them to the line's
    // 科目 button, Enter in 税额 to the grid, and the next key empties
    // nothing the user wrote.
    void keysStayInTheLines_data()
    {
        QTest::addColumn<bool>("viaTax");
        QTest::newRow("Enter in 摘要, then Space") << false;
        QTest::newRow("Enter in 金额 and 税额, then Space") << true;
    }
    void keysStayInTheLines()
    {
        QFETCH(bool, viaTax);
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        QCOMPARE(w.mode(), u"新增"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 1);
        auto* summary = child<QLineEdit>(w, u"Text1"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
        testing::drive::type(summary, u"午餐"_s);
        QTest::keyClick(summary, Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QPushButton>(w, u"Command10(3)"_s)));
        if (viaTax) {
            testing::drive::clickCell(lines, 1, 4);
            auto* amount = child<QLineEdit>(w, u"Text2"_s);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            QTest::keyClicks(amount, u"12"_s);
            QTest::keyClick(amount, Qt::Key_Return);   // on to 税额
            QTest::keyClick(amount, Qt::Key_Return);   // 税额 closes the editor
            QVERIFY(amount->isHidden());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(w.mode(), u"新增"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"午餐"_s);
        if (viaTax)
            QCOMPARE(lines->textMatrix(1, 4), u"12"_s);
        QVERIFY(!child<QPushButton>(w, u"cmdNew"_s)->hasFocus());
    }

    // 新报销单 is reached by Tab as every action is, and Space on it starts
    // a new claim.
    void newClaimByTheKeys()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        auto* create = child<QPushButton>(w, u"cmdNew"_s);
        for (int i = 0; i < 80 && QApplication::focusWidget() != create; ++i)
            testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(create));
        testing::drive::keyAtFocus(Qt::Key_Space);
        QCOMPARE(w.mode(), u"新增"_s);
    }

    // Down out of a line's 摘要 goes to the 摘要 of the line below, where the
    // next word is typed; the line above keeps its own.
    void downOutOfTheSummaryGoesToTheNextLine()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 1);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(child<QLineEdit>(w, u"Text1"_s)));
        testing::drive::typeAtFocus(u"午餐"_s);
        testing::drive::keyAtFocus(Qt::Key_Down);
        testing::drive::typeAtFocus(u"晚餐"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"午餐"_s);
        QCOMPARE(lines->textMatrix(2, 1), u"晚餐"_s);
    }

    // An amount has cents and nothing finer: a third decimal typed into a
    // line is refused where it is typed, the editor staying on the cell, and
    // one in a line at the save stores nothing.
    void amountsKeepTwoDecimals()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 4);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        QTest::keyClicks(amount, u"2500.005"_s);
        fixture_.messages().clear();
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QVERIFY(!amount->isHidden());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        QCOMPARE(lines->col(), 4);
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_Return);   // 2500.00 goes on to 税额
        QCOMPARE(lines->col(), 5);

        const QString claims = fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0);
        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        typeSummary(w, 1, u"出差"_s);
        w.MSFlexGrid5_Click(1, 2);
        w.设置科目(u"660202"_s, u"差旅费"_s);
        // The third decimal typed again and left in the open editor: 保存
        // refuses it in the editor's words and writes nothing.
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        amount->selectAll();
        QTest::keyClicks(amount, u"2500.005"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QVERIFY(!amount->isHidden());
        QCOMPARE(amount->text(), u"2500.005"_s);
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0), claims);
    }

    // A figure pasted into the amount editor is read, not dropped; one with
    // a third decimal never stays in the cell or the total, and the save
    // refuses it as the editor does, judged on the digits typed.
    void linesReadPastedFiguresAndCountNoRefusedOne()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        auto* total = child<QLabel>(w, u"Label1(54)"_s);
        const auto paste = [&](int row, const QString& text) {
            testing::drive::clickCell(lines, row, 4);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
            QApplication::clipboard()->setText(text);
            amount->selectAll();
            amount->paste();
        };
        paste(1, u"2,000.00"_s);
        QCOMPARE(amount->text(), u"2000.00"_s);
        QCOMPARE(lines->textMatrix(1, 4), u"2000.00"_s);
        QCOMPARE(total->text(), u"￥2000.00"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines->col(), 5);

        paste(2, u"１２．５"_s);   // full-width, as an input method gives them
        QCOMPARE(lines->textMatrix(2, 4), u"12.5"_s);
        QTest::keyClicks(amount, u"55"_s);   // 12.555
        QCOMPARE(lines->textMatrix(2, 4), QString());
        QCOMPARE(total->text(), u"￥2000.00"_s);
        fixture_.messages().clear();
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QCOMPARE(lines->textMatrix(2, 4), QString());
        QCOMPARE(total->text(), u"￥2000.00"_s);
        QTest::keyClicks(amount, u"12.55"_s);   // over the refused figure, which stays selected
        QCOMPARE(lines->textMatrix(2, 4), u"12.55"_s);
        QCOMPARE(total->text(), u"￥2012.55"_s);
        QTest::keyClick(amount, Qt::Key_Return);

        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        for (int row : {1, 2}) {
            typeSummary(w, row, u"出差"_s);
            w.MSFlexGrid5_Click(row, 2);
            w.设置科目(u"660202"_s, u"差旅费"_s);
        }
        // A figure the editor refuses, left in it without Enter: the save
        // refuses it in the editor's words, and so does a move to another
        // line; nothing is written and the editor keeps the figure.
        testing::drive::clickCell(lines, 2, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        amount->selectAll();
        QTest::keyClicks(amount, u"12.55000001"_s);
        const QString claims = fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QCOMPARE(fixture_.directly(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s).value(0), claims);
        fixture_.messages().clear();
        testing::drive::clickCell(lines, 1, 1);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::amountTexts::twoDecimals});
        QVERIFY(!amount->isHidden());
        QCOMPARE(amount->text(), u"12.55000001"_s);
        QCOMPARE(lines->row(), 2);

        // Put right in the open editor, still without Enter: saved as shown.
        amount->selectAll();
        QTest::keyClicks(amount, u"12.55"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(fixture_.directly(u"SELECT printf('%.2f', 金额) FROM 报销单明细 NOT INDEXED WHERE 报销单ID ="
                                   " (SELECT MAX(报销单ID) FROM 报销单表 NOT INDEXED) ORDER BY ID"_s),
                 (QStringList{u"2000.00"_s, u"12.55"_s}));
    }

    // A figure pasted into the amount editor that is none (a minus sign, a
    // word) is dropped with a word why; one typed key of it is dropped
    // silently, as the editor takes digits and one point only.
    void linesSayWhyAPastedTextIsNoFigure()
    {
        frm报销单处理 w(fixture_.session());
        QVERIFY(startNewClaim(w));
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, 5);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        fixture_.messages().clear();
        QTest::keyClicks(amount, u"-"_s);
        QCOMPARE(amount->text(), u"0"_s);
        QCoreApplication::processEvents();
        QVERIFY(fixture_.messages().texts().isEmpty());
        for (const QString pasted : {u"-5"_s, u"约60"_s}) {
            QApplication::clipboard()->setText(pasted);
            amount->selectAll();
            amount->paste();
            QCOMPARE(amount->text(), u"0"_s);
            QTRY_COMPARE(fixture_.messages().texts(), QStringList{shell::digitsAndPointText});
            QCOMPARE(lines->textMatrix(1, 5), u"0"_s);
            fixture_.messages().clear();
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimWindow)
#include "test_ClaimWindow.moc"
