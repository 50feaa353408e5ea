/*
 * Drives the two budget adjustment windows as a user would, by clicks, keys and typed text, and
 * checks both what they show and what they leave in the database. A typical test logs a user into
 * the shared session, builds the approval window, activates it, acts on controls found by object
 * name, then compares the recorded messages, the grid cells and the rows read back as text. One
 * fixture with its session, clock and message record serves the whole run; init() and cleanup()
 * put it back between tests. The login comes before the window is built.
 */
#include "approvals/budget/BudgetWindows.h"
#include "approvals/budget/frm预算调整单审批.h"
#include "approvals/budget/frm预算调整单查询.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using approvals::budget::frm预算调整单审批;

namespace {

// Finds a control at any depth below the window by its object name. A missing one stops the run
// with its name, so callers can use the result without a null check.
template <typename T> T* child(QWidget* w, const QString& name)
{
    T* found = w->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// Sends the text as an input method's commit, the way Chinese text arrives, in one event handled
// before the call returns. It goes in at the cursor, so what the box already holds stays; a test
// that wants to replace it clears the box first.
void typeText(QWidget* box, const QString& text)
{
    box->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

QStringList items(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void click(QWidget* w, const QString& name)
{
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

} // namespace

class TestBudgetAdjustmentWindows : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    void logIn(const QString& code, const QString& name, const QString& dept, const QString& deptName,
               const QString& post, const QString& postName)
    {
        shell::CurrentUser& u = fixture_.session().user;
        // Drops what the last login left, so a field not set here cannot carry over from one user
        // to the next.
        u = {};
        u.CurrentUserCode = code;
        u.CurrentUserName = name;
        u.CurrentDeptCode = dept;
        u.CurrentDeptName = deptName;
        u.CurrentPostCode = post;
        u.CurrentPostName = postName;
    }
    void logInLiuYang() { logIn(u"0004"_s, u"刘洋"_s, u"0102"_s, u"财务部"_s, u"GW008"_s, u"会计"_s); }
    QStringList read(const QString& sql) { return fixture_.directly(sql); }
    QStringList approvalRows()
    {
        // The join finds the rows by the request's number; COLLATE BINARY makes that match exact,
        // letter case included. Empty fields leave their joining space, so an untouched pending
        // row ends in three spaces.
        return read(u"SELECT a.审批环节序号 || ' ' || a.岗位代号 || ' ' || a.是否通过 || ' '"
                    " || CASE WHEN a.审核日期 IS NULL THEN 'pending' ELSE 'answered' END || ' '"
                    " || COALESCE(a.审批记录, '') || ' ' || COALESCE(a.审批人, '') || ' ' || COALESCE(a.备注, '')"
                    " FROM 预算调整审批 a JOIN 预算调整审批单 r ON r.ID = a.预算调整ID"
                    " WHERE r.调整单编号 = 'TZ-0105-01' COLLATE BINARY ORDER BY a.ID"_s);
    }
    QString request()
    {
        return read(u"SELECT COALESCE(状态, '') || ' ' || COALESCE(是否通过, '-') FROM 预算调整审批单"
                    " WHERE 调整单编号 = 'TZ-0105-01' COLLATE BINARY"_s)
            .value(0);
    }
    void activate(QWidget& w)
    {
        // Focus and keys need an active window, and activation takes time, so the helper waits for
        // it.
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init()
    {
        fixture_.reset();
        // The session outlives the single test, so the windows are registered just the first time
        // round.
        if (!fixture_.session().windows().has(u"frm预算调整单审批"_s))
            approvals::budget::registerWindows(fixture_.session());
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        logIn(u"0003"_s, u"李娜"_s, u"0102"_s, u"财务部"_s, u"GW003"_s, u"经理"_s);
    }
    void cleanup()
    {
        // Messages left over would show up in the next test's list of texts, and a window left
        // open could be found by a later search among the top-level windows.
        fixture_.session().windows().closeAll();
        fixture_.messages().clear();
    }

    // The waiting request shows its header, its lines tinted by kind and its
    // approval rows; the status bar names the department and post.
    void showsTheWaitingRequest()
    {
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        QCOMPARE(w.windowTitle(), u"预算调整单审批"_s);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(items(list), QStringList{u"TZ-0105-01(审批中)"_s});
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(child<QLabel>(&w, u"Label1(13)"_s)->text(), u"YS-0105-01"_s);
        QCOMPARE(child<QLabel>(&w, u"labXH"_s)->text(), u"10"_s);
        QCOMPARE(child<QLineEdit>(&w, u"Text4"_s)->text(), u"追加预算"_s);
        QCOMPARE(child<QLineEdit>(&w, u"txtTZD_SY"_s)->text(), u"电梯大修"_s);
        QCOMPARE(child<QLineEdit>(&w, u"txtZDR"_s)->text(), u"杨磊"_s);
        QCOMPARE(child<QLineEdit>(&w, u"txtHJ(0)"_s)->text(), u"5000.00"_s);
        QCOMPARE(child<QLineEdit>(&w, u"txtHJ(1)"_s)->text(), u"2000.00"_s);
        // -3000.00 is the second total less the first, 2000.00 - 5000.00.
        QCOMPARE(child<QLineEdit>(&w, u"Text2"_s)->text(), u"-3000.00"_s);
        QVERIFY(child<QLineEdit>(&w, u"txtTZD_Number"_s)->isReadOnly());
        QVERIFY(!child<QLineEdit>(&w, u"Text2"_s)->isReadOnly());
        QVERIFY(child<QPushButton>(&w, u"Command1"_s)->isEnabled());

        auto* lines = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(lines->rows(), 3);
        QCOMPARE(lines->textMatrix(0, 3), u"月  份"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"660203"_s);
        QCOMPARE(lines->textMatrix(1, 4), u"2000.00"_s);
        QCOMPARE(lines->textMatrix(2, 4), u".00"_s);
        QCOMPARE(lines->textMatrix(2, 8), u"2000.00"_s);
        QCOMPARE(lines->colWidth(9), 0);
        QCOMPARE(lines->gridModel()->cellBackColor(1, 4), QColor(255, 255, 255));
        QCOMPARE(lines->gridModel()->cellBackColor(2, 1), QColor(221, 230, 255));
        QCOMPARE(lines->gridModel()->cellBackColor(2, 8), QColor(221, 230, 255));
        QVERIFY(!lines->gridModel()->cellBackColor(2, 0).isValid());

        auto* approvals = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        QCOMPARE(approvals->cols(), 7);
        QCOMPARE(approvals->rows(), 2);
        // Nobody has answered yet, so the name is that of the post's holder, while the date and
        // result columns stay blank.
        QCOMPARE(approvals->textMatrix(1, 1), u"李娜"_s);
        QCOMPARE(approvals->textMatrix(1, 2), QString());
        QCOMPARE(approvals->textMatrix(1, 4), QString());
        QCOMPARE(approvals->textMatrix(1, 6), u"10"_s);
        QCOMPARE(child<QWidget>(&w, u"StatusBar1(2)"_s)->property("text").toString(), u"财务部 "_s);
    }

    // An answered step shows its answer in the result column, whether or not
    // an opinion came with it; a waiting one shows none.
    void answeredStepsShowTheirAnswer()
    {
        // An answered refusal and a waiting step both hold 0 in 是否通过, so that column cannot tell
        // them apart; the 审核日期 set here marks step 5 as answered. Its opinion is Null, which must
        // not blank the result.
        fixture_.db().exec(u"INSERT INTO 预算调整审批 (预算调整ID, 审批路径编号, 审批环节序号, 部门代号, 岗位代号, 审批记录,"
                           " 是否通过, 审核日期, 审批人)"
                           " SELECT ID, 'TZLJ01', 5, '01', 'GW001', NULL, 0, '2026-12-01 09:00:00', '张伟'"
                           " FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'"_s);
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        auto* approvals = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        QStringList results;
        // Pairs each step number (column 6) with its result (column 4). The list is sorted as
        // text, "10:" before "5:", so the check does not hang on the order of the grid's rows.
        for (int r = 1; r < approvals->rows(); ++r)
            results << approvals->textMatrix(r, 6) + u':' + approvals->textMatrix(r, 4);
        results.sort();
        QCOMPARE(results, (QStringList{u"10:"_s, u"5:不同意"_s}));
    }

    // Another approver's opinion reads whole in its row: a long one wrapped
    // in its column, one of two lines in a row grown to both of them.
    void otherApproversOpinionReadsWhole_data()
    {
        QTest::addColumn<QString>("opinion");
        QTest::newRow("long") << u"同意调整。本次调整已与管理处核对，办公费用调减部分转入维修费用，"
                                 "请财务部按调整后的预算控制支出，并在下月初前完成台账更新与复核。"_s;
        QTest::newRow("two lines") << u"同意。\r\n请财务复核。"_s;
    }
    void otherApproversOpinionReadsWhole()
    {
        QFETCH(QString, opinion);
        // The opinion is bound as a parameter, so its line break needs no quoting in the
        // statement.
        fixture_.db().exec(u"INSERT INTO 预算调整审批 (预算调整ID, 审批路径编号, 审批环节序号, 部门代号, 岗位代号, 审批记录,"
                           " 是否通过, 审核日期, 审批人)"
                           " SELECT ID, 'TZLJ01', 5, '01', 'GW001', ?, 1, '2026-12-01 09:00:00', '张伟'"
                           " FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'"_s,
                           {opinion});
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        auto* approvals = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        // Stays -1 when no row holds the whole opinion in column 3, and the check after the loop
        // then fails before the grid is measured.
        int row = -1;
        for (int r = 1; r < approvals->rows(); ++r)
            if (approvals->textMatrix(r, 3) == opinion)
                row = r;
        QVERIFY(row > 0);
        QVERIFY(testing::readsWhole(approvals, row, 3));
    }

    // The dates read the same whatever the machine's locale: the submission
    // date in the short date form, an answered step's time as the general date
    // (the date alone at midnight), and the status bar's date as the desk's.
    void datesWhateverTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China);
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("C") << QLocale::c();
    }
    void datesWhateverTheLocale()
    {
        QFETCH(QLocale, locale);
        // A default-built QLocale copies the default of this moment, so it has to be made before
        // setDefault. The guard puts it back even when a failed comparison leaves the test early;
        // otherwise the next tests would run under the wrong locale.
        const QLocale before;
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        // Half past two is stored with the date, to show that the submission field drops the time:
        // it reads 2026/1/5.
        fixture_.db().exec(u"UPDATE 预算调整审批单 SET 提交审批日期 = ? WHERE 调整单编号 = 'TZ-0105-01'"_s,
                           {QDateTime(QDate(2026, 1, 5), QTime(14, 30))});
        // Step 5 is answered at 9:05:07 and reads with its time, the hour without a leading zero;
        // step 7 at midnight reads as the date alone; step 10 is still waiting and has none.
        fixture_.db().exec(u"INSERT INTO 预算调整审批 (预算调整ID, 审批路径编号, 审批环节序号, 部门代号, 岗位代号, 审批记录,"
                           " 是否通过, 审核日期, 审批人)"
                           " SELECT ID, 'TZLJ01', 5, '01', 'GW001', NULL, 1, ?, '张伟'"
                           " FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'"
                           " UNION ALL SELECT ID, 'TZLJ01', 7, '01', 'GW001', NULL, 1, ?, '张伟'"
                           " FROM 预算调整审批单 WHERE 调整单编号 = 'TZ-0105-01'"_s,
                           {QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7)), QDateTime(QDate(2026, 12, 2), QTime(0, 0))});
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        QCOMPARE(child<QLineEdit>(&w, u"txtZT"_s)->text(), u"2026/1/5"_s);
        auto* approvals = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        QStringList dates;
        for (int r = 1; r < approvals->rows(); ++r)
            dates << approvals->textMatrix(r, 6) + u':' + approvals->textMatrix(r, 2);
        dates.sort();
        QCOMPARE(dates, (QStringList{u"10:"_s, u"5:2026/12/1 9:05:07"_s, u"7:2026/12/2"_s}));
        QCOMPARE(child<QWidget>(&w, u"StatusBar1(6)"_s)->property("text").toString(), u"2026/12/12"_s);
    }

    // Stock phrases append to the opinion, nothing between them; choosing the
    // request again empties a half-written opinion.
    void phrasesComposeTheOpinion()
    {
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        auto* combo = child<QComboBox>(&w, u"Combo1"_s);
        QCOMPARE(combo->count(), 1);
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        typeText(text, u"初审："_s);
        // The second round picks the phrase that is already current. It must be appended again, so
        // the window cannot rely on the choice having changed.
        for (int i = 0; i < 2; ++i) {
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Home);
            QTest::keyClick(combo, Qt::Key_Return);
        }
        QCOMPARE(text->toPlainText(), u"初审：经审核，费用在预算内，同意经审核，费用在预算内，同意"_s);
    }

    // Agreeing at the first step delivers the second; the list empties.
    void agreeDeliversTheNextStep()
    {
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        // No opinion was typed: agreeing then stores 同意, whereas disagreeing insists on a text
        // (see delegateDisagrees). With no answer prepared, the recorded question counts as
        // confirmed.
        click(&w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"确定要通过审批吗?"_s, u"审批结束!"_s}));
        QCOMPARE(approvalRows(), (QStringList{u"10 GW003 1 answered 同意 李娜 "_s, u"20 GW001 0 pending   "_s}));
        QCOMPARE(request(), u"审批中 -"_s);
        auto* list = child<QListWidget>(&w, u"List1"_s);
        QCOMPARE(list->count(), 0);
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s)->rows(), 1);
        QCOMPARE(child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s)->rows(), 1);
        QCOMPARE(child<QLineEdit>(&w, u"txtTZD_Number"_s)->text(), QString());
        // Nothing of the answered request stays on show.
        for (const QString& box : {u"Text2"_s, u"Text3"_s, u"Text4"_s})
            QCOMPARE(child<QLineEdit>(&w, box)->text(), QString());
        QCOMPARE(child<QLabel>(&w, u"Label1(13)"_s)->text(), QString());
        QCOMPARE(child<QLabel>(&w, u"labXH"_s)->text(), QString());
        // Once an answer has emptied the list there is nothing left to decide, so both answer
        // buttons are off.
        QVERIFY(!child<QPushButton>(&w, u"Command1"_s)->isEnabled());
        QVERIFY(!child<QPushButton>(&w, u"Command2"_s)->isEnabled());

        // The head office approves at the last step.
        fixture_.messages().clear();
        // The second window is built after the session's user has changed, so it lists what waits
        // at GW001, the step just delivered. Nothing follows step 20, so this agreement approves
        // the request.
        logIn(u"0001"_s, u"张伟"_s, u"01"_s, u"总公司"_s, u"GW001"_s, u"总经理"_s);
        frm预算调整单审批 head(fixture_.session());
        activate(head);
        QCOMPARE(items(child<QListWidget>(&head, u"List1"_s)), QStringList{u"TZ-0105-01(审批中)"_s});
        typeText(child<QPlainTextEdit>(&head, u"Text1"_s), u"同意调整"_s);
        click(&head, u"Command1"_s);
        QCOMPARE(request(), u"已批准 1"_s);
    }

    // The delegate disagrees for the delegating post: the note names her.
    void delegateDisagrees()
    {
        logInLiuYang();
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        QCOMPARE(w.approverPosts(), (QStringList{u"GW008"_s, u"GW003"_s}));
        QCOMPARE(items(child<QListWidget>(&w, u"List1"_s)), QStringList{u"TZ-0105-01(审批中)"_s});
        // The opinion box is empty: the refusal comes before the confirmation, so this is the one
        // message.
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"您的审批意见不能为空!"_s});
        // A quote and a second statement in the text must end up in the row as typed and run
        // nothing.
        typeText(child<QPlainTextEdit>(&w, u"Text1"_s), u"请补充'材料'; DELETE FROM 预算调整审批"_s);
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"您的审批意见不能为空!"_s, u"确定要不通过审批吗?"_s, u"审批结束!"_s}));
        QCOMPARE(approvalRows(),
                 QStringList{u"10 GW003 0 answered 请补充'材料'; DELETE FROM 预算调整审批 刘洋 经授权，由刘洋代为审批"_s});
        QCOMPARE(request(), u"未批准 0"_s);
    }

    // No at the confirmation writes nothing and keeps the opinion.
    void notConfirmed()
    {
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        typeText(child<QPlainTextEdit>(&w, u"Text1"_s), u"再议"_s);
        // Prepares the reply to the next question; the closing message 审批结束! must then not appear.
        fixture_.messages().answers = {platform::Answer::No};
        click(&w, u"Command1"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"确定要通过审批吗?"_s});
        QCOMPARE(approvalRows(), QStringList{u"10 GW003 0 pending   "_s});
        QCOMPARE(child<QPlainTextEdit>(&w, u"Text1"_s)->toPlainText(), u"再议"_s);
        QVERIFY(child<QPushButton>(&w, u"Command1"_s)->isEnabled());
    }

    // Saving stores the opinion in the waiting row, also for the delegate;
    // the row stays pending and shows no result; twice keeps the second.
    void savingAnOpinion()
    {
        logInLiuYang();
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        typeText(text, u"先看看"_s);
        click(&w, u"Command6"_s);
        // typeText adds at the cursor, so without this the second save would store both texts.
        text->clear();
        typeText(text, u"再看看"_s);
        click(&w, u"Command6"_s);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"审批意见已保存!"_s, u"审批意见已保存!"_s}));
        QCOMPARE(approvalRows(), QStringList{u"10 GW003 0 pending 再看看  "_s});
        auto* approvals = child<platform::FlexGrid>(&w, u"MSFlexGrid2"_s);
        // After a save the grid has a layout of four columns: the opinion moves from column 3 to
        // column 2 and column 3 is hidden. The name shown is still the holder's, not that of the
        // delegate who saved.
        QCOMPARE(approvals->cols(), 4);
        QCOMPARE(approvals->textMatrix(1, 1), u"李娜"_s);
        QCOMPARE(approvals->textMatrix(1, 2), u"再看看"_s);
        QCOMPARE(approvals->colWidth(3), 0);
        QCOMPARE(text->toPlainText(), u"再看看"_s);
        // Choosing the request again gives the design layout back, with no result.
        auto* list = child<QListWidget>(&w, u"List1"_s);
        // Up has nowhere to go in a list of one request, so it is the call after it that loads and
        // chooses the request again.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up);
        w.ListPendingAdjustments();
        QCOMPARE(approvals->cols(), 7);
        QCOMPARE(approvals->textMatrix(1, 3), u"再看看"_s);
        QCOMPARE(approvals->textMatrix(1, 4), QString());
        // The saved opinion shows in the grid, but the box starts empty again.
        QCOMPARE(text->toPlainText(), QString());
    }

    // The opinion box takes no more than its column holds, pasted or typed,
    // so the save writes on the embedded file what the server takes too.
    void anOpinionLongerThanItsColumnIsCut()
    {
        logInLiuYang();
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        auto* text = child<QPlainTextEdit>(&w, u"Text1"_s);
        QGuiApplication::clipboard()->setText(QString(2100, u'审'));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        // Retries for a while, so the check also holds if the cut comes after the paste has
        // returned.
        QTRY_COMPARE(text->toPlainText().size(), 2000);
        // The box is full now, so neither an input method's text nor plain keys may add anything.
        typeText(text, u"再看看"_s);
        QTest::keyClicks(text, u"ok"_s);
        QCoreApplication::processEvents();
        QCOMPARE(text->toPlainText(), QString(2000, u'审'));
        click(&w, u"Command6"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"审批意见已保存!"_s});
        QCOMPARE(read(u"SELECT a.审批记录 FROM 预算调整审批 a JOIN 预算调整审批单 r ON r.ID = a.预算调整ID"
                      " WHERE r.调整单编号 = 'TZ-0105-01' COLLATE BINARY AND a.审核日期 IS NULL"_s),
                 QStringList{QString(2000, u'审')});
    }

    // The row answered meanwhile on another connection: a clear message and
    // the list as it is now.
    void answeredMeanwhile()
    {
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        // Answers the waiting row behind the window's back, writing neither approver nor next
        // step; the window still shows it as waiting.
        fixture_.db().exec(u"UPDATE 预算调整审批 SET 审核日期 = ?, 是否通过 = 1 WHERE 审核日期 IS NULL"_s,
                           {QDateTime(QDate(2026, 12, 12), QTime(9, 0))});
        click(&w, u"Command1"_s);
        // The window asks first and finds out afterwards, when it tries to write.
        QCOMPARE(fixture_.messages().texts(),
                 (QStringList{u"确定要通过审批吗?"_s, u"该审批环节已经答复过了，请刷新后再处理！"_s}));
        QCOMPARE(child<QListWidget>(&w, u"List1"_s)->count(), 0);
        QCOMPARE(read(u"SELECT COUNT(*) FROM 预算调整审批 WHERE 审批环节序号 = 20 AND 审核日期 IS NULL"_s),
                 QStringList{u"0"_s});
    }

    // Nothing waiting: no message on opening; the buttons say so.
    void nothingWaiting_data()
    {
        QTest::addColumn<QString>("post");
        QTest::newRow("other post") << u"GW005"_s;
        QTest::newRow("no post") << QString();
    }
    void nothingWaiting()
    {
        QFETCH(QString, post);
        logIn(u"0005"_s, u"陈静"_s, u"0104"_s, u"工程部"_s, post, QString());
        frm预算调整单审批 w(fixture_.session());
        activate(w);
        QCOMPARE(child<QListWidget>(&w, u"List1"_s)->count(), 0);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        // The buttons are enabled in a window that opens with nothing waiting, unlike after an
        // answer has emptied the list, so each click gets its message. Saving words it differently
        // from the two answers.
        click(&w, u"Command1"_s);
        click(&w, u"Command2"_s);
        click(&w, u"Command6"_s);
        QCOMPARE(fixture_.messages().texts(), (QStringList{u"请选择预算调整审批单!"_s, u"请选择预算调整审批单!"_s,
                                                           u"没有可以审批的调整单!"_s}));
    }

    // The menu item's window is registered.
    void registered()
    {
        QVERIFY(fixture_.session().windows().has(u"frm预算调整单审批"_s));
    }

    // The change of a line and the total, over exact amounts.
    void changesAndTotals_data()
    {
        QTest::addColumn<QVariantList>("line");   // 原预算金额, 累计预算余额, 拟调整预算额
        QTest::addColumn<QString>("change");
        // The change is the balance plus the proposed amount less the original: 300 + 1200 - 1000
        // = 500.
        QTest::newRow("example") << QVariantList{1000, 300, 1200} << u"500"_s;
        // 0.2 - 20.8 - 0.1 is exactly -20.7 in decimal arithmetic, where binary fractions could
        // leave a tail of digits.
        QTest::newRow("decimals") << QVariantList{u"0.1"_s, u"0.2"_s, u"-20.8"_s} << u"-20.7"_s;
        // A Null amount counts as zero, here 300 + 0 - 0 = 300.
        QTest::newRow("empty amount") << QVariantList{QVariant(), 300, QVariant()} << u"300"_s;
        QTest::newRow("nothing") << QVariantList{QVariant(), QVariant(), QVariant()} << u"0"_s;
    }
    void changesAndTotals()
    {
        QFETCH(QVariantList, line);
        QFETCH(QString, change);
        QCOMPARE(approvals::budget::adjustmentChange(line[0], line[1], line[2]).toPlainText(),
                 change);
    }

    // From the approval window, the decided requests: fields, lines with
    // their change and total, approval rows; the export gets the texts.
    // Both windows keep their status bar along the bottom edge across their
    // width: at their own size and in the area a 1024 x 700 main window
    // leaves them.
    void statusBarAlongTheBottom_data()
    {
        QTest::addColumn<bool>("query");
        QTest::addColumn<QSize>("size");
        for (bool query : {false, true}) {
            const char* name = query ? "query" : "approval";
            // A default QSize is invalid and stands for the window's own size.
            QTest::addRow("%s, own size", name) << query << QSize();
            QTest::addRow("%s, 1024 x 700 main window", name) << query << QSize(1020, 560);
        }
    }
    void statusBarAlongTheBottom()
    {
        QFETCH(bool, query);
        QFETCH(QSize, size);
        std::unique_ptr<platform::ChildWindow> w;
        if (query)
            w = std::make_unique<approvals::budget::frm预算调整单查询>(fixture_.session());
        else
            w = std::make_unique<frm预算调整单审批>(fixture_.session());
        if (!size.isValid())
            size = w->size();
        QVERIFY(testing::drive::showAt(*w, size.width(), size.height()));
        QCOMPARE(w->size(), size);
        auto* bar = child<QWidget>(w.get(), u"StatusBar1"_s);
        QVERIFY(bar->isVisible());
        QVERIFY(bar->height() > 0);
        // The bar's top is the window's height less its own, so a bar 20 high in a window 560 high
        // would start at 540.
        QCOMPARE(bar->geometry(), QRect(0, size.height() - bar->height(), size.width(), bar->height()));
        QCOMPARE(bar->visibleRegion().boundingRect(), bar->rect());
        QVERIFY(child<QWidget>(w.get(), u"StatusBar1(7)"_s)->isVisible());
    }

    void queryWindow()
    {
        platform::Db& db = fixture_.db();
        // Adds a request for department 0105 and returns its ID, which the lines and steps below
        // refer to. 事由 is Null in each, which the export text has to bear.
        const auto addRequest = [&db](const QString& no, const QVariant& submitted, const QString& state, int passed) {
            db.exec(u"INSERT INTO 预算调整审批单 (调整单编号, 预算计划编号, 部门代号, 类型, 事由, 拟调整科目代号, 拟调整月份,"
                    " 制单人, 提交审批日期, 审批路径编号, 备注, 状态, 是否通过) VALUES (?, 'YS-0105-01', '0105', '追加预算',"
                    " NULL, '660201', '全年', '王强', ?, 'TZLJ01', '', ?, ?)"_s,
                    {no, submitted, state, passed});
            return db.scalar(u"SELECT ID FROM 预算调整审批单 WHERE 调整单编号 = ?"_s, {no}).toLongLong();
        };
        const qint64 refused = addRequest(u"TZ-9-01"_s, QDate(2026, 5, 1), u"未批准"_s, 0);
        // Decided like the one before but without a submission date, and so absent from the list
        // expected below.
        addRequest(u"TZ-9-02"_s, QVariant(), u"未批准"_s, 0);
        // Two equal lines with a change of 500 each, and one with Null amounts that gives 50:
        // three lines and a total of 1050. Equal lines must not be merged into one.
        for (const QVariantList& amounts : {QVariantList{1000, 300, 1200}, QVariantList{1000, 300, 1200},
                                            QVariantList{QVariant(), 50, QVariant()}})
            db.exec(u"INSERT INTO 预算调整详细 (调整单编号, 预算调整ID, 科目代码, 科目名称, 月份, 原预算金额, 累计预算余额,"
                    " 拟调整预算额, 支出项) VALUES ('TZ-9-01', ?, '660201', '旧名', '全年', ?, ?, ?, 1)"_s,
                    {refused, amounts[0], amounts[1], amounts[2]});
        // Step 10 is entered first and dated earliest, before steps 5 and 7, so neither the ID nor
        // the date gives the order the grid must show: 5, 7, 10.
        db.exec(u"INSERT INTO 预算调整审批 (预算调整ID, 审批路径编号, 审批环节序号, 部门代号, 岗位代号, 审批记录, 是否通过,"
                " 审核日期, 审批人) VALUES (?, 'TZLJ01', 10, '0102', 'GW003', '不同意', 0, ?, '李娜')"_s,
                {refused, QDateTime(QDate(2026, 5, 2), QTime(9, 0))});
        // Steps at a post held by two people in turn (the newer one names it)
        // and at a post removed since (still listed).
        db.exec(u"INSERT INTO 预算调整审批 (预算调整ID, 审批路径编号, 审批环节序号, 部门代号, 岗位代号, 审批记录, 是否通过,"
                " 审核日期) VALUES (?, 'TZLJ01', 5, '0104', 'GW011', '再议', 1, ?), (?, 'TZLJ01', 7, '0104', 'GW404',"
                " '已撤岗', 1, ?)"_s,
                {refused, QDateTime(QDate(2026, 5, 3), QTime(9, 0)), refused, QDateTime(QDate(2026, 5, 4), QTime(9, 0))});

        frm预算调整单审批 approval(fixture_.session());
        activate(approval);
        click(&approval, u"Command3"_s);
        // The approval window opens the query window itself, so the test has to look for it among
        // the visible top-level windows by object name.
        QWidget* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"frm预算调整单查询"_s && top->isVisible())
                found = top;
        QVERIFY(found);
        QCOMPARE(found->windowTitle(), u"预算调整单查询"_s);
        auto* list = child<QListWidget>(found, u"List1"_s);
        QCOMPARE(items(list), (QStringList{u"TZ-0105-00(已批准)"_s, u"TZ-9-01(未批准)"_s}));
        QCOMPARE(child<QLineEdit>(found, u"txtZDR"_s)->text(), u"杨磊"_s);
        QCOMPARE(child<QLineEdit>(found, u"txtZT"_s)->text(), u"已批准 (总公司)"_s);
        QCOMPARE(child<QLineEdit>(found, u"txtTZD_BZ"_s)->text(), u"一季度调整"_s);
        QCOMPARE(child<QLabel>(found, u"Label1(1)"_s)->text(), u"阳光花园管理处 预算调整单信息"_s);
        QVERIFY(child<QLineEdit>(found, u"txtHJ"_s)->isReadOnly());
        auto* lines = child<platform::FlexGrid>(found, u"MSFlexGrid1"_s);
        QCOMPARE(lines->rows(), 2);
        QCOMPARE(lines->textMatrix(1, 2), u"办公费"_s);
        QCOMPARE(lines->textMatrix(1, 4), u"1000"_s);
        QCOMPARE(lines->textMatrix(1, 7), u"200"_s);
        QCOMPARE(lines->colWidth(1), 1200);
        QCOMPARE(lines->colWidth(8), 0);
        auto* approvalsGrid = child<platform::FlexGrid>(found, u"MSFlexGrid2"_s);
        QCOMPARE(approvalsGrid->rows(), 3);
        QCOMPARE(approvalsGrid->textMatrix(1, 1), u"李娜"_s);
        QCOMPARE(approvalsGrid->textMatrix(2, 1), u"张伟"_s);
        QCOMPARE(approvalsGrid->colWidth(3), 0);

        list->setFocus();
        // Moving to the next request fills the same controls again, so the grid pointers taken
        // above stay in use.
        QTest::keyClick(list, Qt::Key_Down);
        // The brackets name the department of step 10 (0102), not that of steps 5 and 7 (0104).
        QCOMPARE(child<QLineEdit>(found, u"txtZT"_s)->text(), u"未批准 (财务部)"_s);
        QCOMPARE(child<QLineEdit>(found, u"txtZDR"_s)->text(), u"王强"_s);
        QCOMPARE(lines->rows(), 4);
        QCOMPARE(lines->textMatrix(1, 7), u"500"_s);
        // A Null original amount shows as 0.00, and the line's change is 50 + 0 - 0 = 50.
        QCOMPARE(lines->textMatrix(3, 4), u"0.00"_s);
        QCOMPARE(lines->textMatrix(3, 7), u"50"_s);
        QCOMPARE(child<QLineEdit>(found, u"txtHJ"_s)->text(), u"1050"_s);
        QCOMPARE(approvalsGrid->rows(), 4);
        QCOMPARE(approvalsGrid->textMatrix(1, 1), u"吴刚"_s);
        QCOMPARE(approvalsGrid->textMatrix(1, 2), u"再议"_s);
        QCOMPARE(approvalsGrid->textMatrix(2, 1), QString());
        QCOMPARE(approvalsGrid->textMatrix(2, 2), u"已撤岗"_s);
        QCOMPARE(approvalsGrid->textMatrix(3, 2), u"不同意"_s);

        click(found, u"Command1"_s);
        QWidget* excel = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"frmToExcel"_s && top->isVisible())
                excel = top;
        QVERIFY(excel);
        // The reason is Null, so the text ends after its colon.
        QCOMPARE(child<QLineEdit>(excel, u"Text1(1)"_s)->text(),
                 u"制单人：王强 状态：未批准 (财务部) 事由："_s);
        QCOMPARE(child<QLineEdit>(excel, u"Text1(2)"_s)->text(), u"调整类型：追加预算 调整科目：660201 调整月份：全年"_s);
        excel->close();
        found->close();
    }
};

// The .moc include goes with a Q_OBJECT class declared in a .cpp file; without it the class's
// meta-object, through which the test slots are found, would have no definition.
QUENLOR_GUARDED_TEST_MAIN(TestBudgetAdjustmentWindows)
#include "test_BudgetAdjustmentWindows.moc"
