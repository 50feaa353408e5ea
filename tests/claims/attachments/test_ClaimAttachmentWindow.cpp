/*
 * Drives the claim attachment window against a test database and checks what its boxes show, which
 * messages appear and what ends up in the tables. A test picks a claim line by its summary, hands
 * it to the window together with a mode, calls the window's slots or sends keys and mouse events,
 * and then reads the rows back through SQL. Questions and file choices are answered from lists
 * queued in the fixture beforehand, while modal windows are inspected by a timer started before
 * the call that opens them. The larger behaviours are table-driven, with a _data slot supplying
 * rows to the slot of the same name.
 */
#include "claims/attachments/ClaimAttachmentHandOver.h"
#include "claims/ClaimWindows.h"
#include "claims/attachments/frm报销单附件.h"
#include "platform/controls/ActionLabel.h"
#include "platform/grid/FlexGrid.h"
#include "signoff/SignoffReadBack.h"
#include "support/Drive.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::Answer;

// The database, session and recorded messages live in one fixture shared by all the tests, so init
// has to bring them back to a known state before the next one. The private helpers find a claim
// line, open a window on it and reach its controls by object name.
class TestClaimAttachmentWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // 吴刚's new claims; 办公用品 carries an invoice with a picture and a PDF
    // Shared by the whole class and removed with it, so a file written here outlives the test that
    // wrote it.
    QTemporaryDir files_;
    platform::Db& db() { return fixture_.db(); }
    // MIN(ID) settles which line is meant when a summary occurs more than once. With no match the
    // aggregate is NULL, which toLongLong turns into 0.
    qint64 lineOf(const QString& summary)
    {
        return db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = ?"_s, {summary}).toLongLong();
    }
    qint64 emptyLine() { return lineOf(u"打印耗材"_s); }
    // Records of the empty line with the amounts 10, 20, 30 and the counts 2, blank, 1.
    void addRecords(int count)
    {
        // Three entries, so count may be at most 3. The blank one is stored as NULL and has to add
        // nothing to the paging total: 2 + blank + 1 gives 3.
        const QList<QVariant> counts{2, QVariant(), 1};
        for (int i = 0; i < count; ++i)
            db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 金额, 附件数量, CzyDH) VALUES (?, '发票', ?, ?, '0010')"_s,
                      {emptyLine(), 10 * (i + 1), counts[i]});
    }
    static QString label(const frm报销单附件& w) { return w.findChild<QLabel*>(u"labCount"_s)->text(); }
    // Index 0 is the amount and 1 the count; 4 holds the contract number and 6 the purchase order
    // number.
    static QLineEdit* box(const frm报销单附件& w, int i) { return w.findChild<QLineEdit*>(u"Text1(%1)"_s.arg(i)); }
    // The window comes back loaded but not shown, with claim id 0 and no allocation frame. Tests
    // that need either of those build the hand-over themselves. The caller owns the window, which
    // is destroyed when the test ends.
    std::unique_ptr<frm报销单附件> open(qint64 line, bool readOnly)
    {
        auto w = std::make_unique<frm报销单附件>(fixture_.session());
        w->setHandOver({readOnly ? AttachmentMode::ReadOnly : AttachmentMode::Editable, line, 0, std::nullopt});
        return w;
    }
    QStringList readBack(const QString& sql) { return signoffReadBack(db(), sql); }
    // The window shown and active, so the keys go where a user's go.
    static bool shownActive(frm报销单附件& w)
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

private slots:
    // QtTest runs this before each test function and also before each row of a data table, so rows
    // can't see one another's records.
    void init()
    {
        fixture_.reset();
        // The whole user is replaced before the code is set, so no other field survives from an
        // earlier test. 0010 is also the code addRecords writes into its rows.
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = u"0010"_s;
        // Several tests look at the last message or at the absence of one, which a leftover text
        // would falsify.
        fixture_.messages().clear();
        claims::registerWindows(fixture_.session());
    }

    // The paging machine: records, mode, what the user does (prev, next,
    // del, save, amount=…, count=…), the answers to the boxes, then the
    // paging text, the position, the amount box, the last message and the
    // amounts stored.
    void paging_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // The paging text has this line for a window without records; an editable or read-only
        // window opened on nothing adds the new-entry line beneath it.
        const QString none = u"第 0 份  共 0 份  票据张数合计：0"_s;
        const QString fresh = u"您可以输入新的附件内容"_s;
        // With nothing queued, the rows that use del still expect the record to go, so only a
        // queued No holds a deletion back.
        const QList<Answer> no;
        // The position is the slot for a new entry, one past the records, so it is 1 even with
        // nothing stored.
        QTest::newRow("0 records") << 0 << false << QString() << no << none + u'\n' + fresh << 1 << QString() << QString() << QString();
        QTest::newRow("0 read-only next") << 0 << true << u"next"_s << no << none + u'\n' + fresh << 1 << QString() << QString() << QString();
        QTest::newRow("1 record") << 1 << false << QString() << no << u"第 1 份  共 1 份  票据张数合计：2"_s << 1 << u"10.00"_s << QString() << u"10"_s;
        // The total counts the slips on all the records, not on the one shown: 2 + 0 + 1 = 3, the
        // blank count adding nothing.
        QTest::newRow("3 records") << 3 << false << QString() << no << u"第 1 份  共 3 份  票据张数合计：3"_s << 1 << u"10.00"_s << QString() << u"10,20,30"_s;
        QTest::newRow("prev at first") << 3 << false << u"prev"_s << no << u"第 1 份  共 3 份  票据张数合计：3"_s << 1 << u"10.00"_s << QString() << u"10,20,30"_s;
        QTest::newRow("next, prev") << 3 << false << u"next prev"_s << no << u"第 1 份  共 3 份  票据张数合计：3"_s << 1 << u"10.00"_s << QString() << u"10,20,30"_s;
        // Three steps from position 1 reach 4, the new-entry slot after three records. The text
        // there is the invitation alone, without the paging line.
        QTest::newRow("past the last, editable") << 3 << false << u"next next next"_s << no << fresh << 4 << QString() << QString() << u"10,20,30"_s;
        // The same three steps stop at 3, because a read-only window has no new-entry slot to move
        // to once there are records.
        QTest::newRow("past the last, read-only") << 3 << true << u"next next next"_s << no << u"第 3 份  共 3 份  票据张数合计：3"_s << 3 << u"30.00"_s << QString() << u"10,20,30"_s;
        QTest::newRow("back from new entry") << 3 << false << u"next next next prev"_s << no << u"第 3 份  共 3 份  票据张数合计：3"_s << 3 << u"30.00"_s << QString() << u"10,20,30"_s;
        // The second record moves up to position 1. Its count is blank and the last one's is 1, so
        // the total falls from 3 to 1.
        QTest::newRow("delete the first") << 3 << false << u"del"_s << no << u"第 1 份  共 2 份  票据张数合计：1"_s << 1 << u"20.00"_s << QString() << u"20,30"_s;
        // Deleting at position 2 steps back to 1 instead of on to the record of 30. Counts 2 and 1
        // remain, which makes 3 again.
        QTest::newRow("delete a middle one") << 3 << false << u"next del"_s << no << u"第 1 份  共 2 份  票据张数合计：3"_s << 1 << u"10.00"_s << QString() << u"10,30"_s;
        // Emptied by a deletion, the window shows the invitation alone, unlike one opened on an
        // empty line, which shows the zero paging line as well.
        QTest::newRow("delete the only one") << 1 << false << u"del"_s << no << fresh << 1 << QString() << QString() << QString();
        QTest::newRow("delete answered No") << 1 << false << u"del"_s << QList<Answer>{Answer::No} << u"第 1 份  共 1 份  票据张数合计：2"_s << 1 << u"10.00"_s << QString() << u"10"_s;
        // Yes to the offer runs the save, and a refused save also cancels the move: the position
        // stays 1 and the typed 0 stays in the box.
        QTest::newRow("offer Yes, amount 0") << 3 << false << u"amount=0 next"_s << QList<Answer>{Answer::Yes} << u"第 1 份  共 3 份  票据张数合计：3"_s << 1 << u"0"_s << u"必须输入金额"_s << u"10,20,30"_s;
        // The amount 5 passes, so it is the count that stops the save. The amount isn't stored on
        // its own: the first record still holds 10.
        QTest::newRow("offer Yes, count 0") << 3 << false << u"amount=5 count=0 next"_s << QList<Answer>{Answer::Yes} << u"第 1 份  共 3 份  票据张数合计：3"_s << 1 << u"5"_s << u"必须输入票据张数"_s << u"10,20,30"_s;
        QTest::newRow("offer Yes") << 3 << false << u"amount=5 next"_s << QList<Answer>{Answer::Yes} << u"第 2 份  共 3 份  票据张数合计：3"_s << 2 << u"20.00"_s << QString() << u"5,20,30"_s;
        // No drops the typed 5 and still moves on, so the table keeps 10.
        QTest::newRow("offer No") << 3 << false << u"amount=5 next"_s << QList<Answer>{Answer::No} << u"第 2 份  共 3 份  票据张数合计：3"_s << 2 << u"20.00"_s << QString() << u"10,20,30"_s;
        // The record is stored although the message asks for a picture; that text follows a
        // successful save. The box shows 5 and not 5.00, as no focus change has rewritten it.
        QTest::newRow("save when empty") << 0 << false << u"amount=5 count=1 save"_s << no << u"第 1 份  共 1 份  票据张数合计：1"_s << 1 << u"5"_s << u"请添加票据图片"_s << u"5"_s;
        // The new record lands at position 4 and its count joins the total: 3 + 2 = 5.
        QTest::newRow("save a fourth") << 3 << false << u"next next next amount=7 count=2 save"_s << no << u"第 4 份  共 4 份  票据张数合计：5"_s << 4 << u"7"_s << u"请添加票据图片"_s << u"10,20,30,7"_s;
        QTest::newRow("prev after an empty kind") << 1 << false << u"kind= save prev"_s << no << none << 1 << QString() << QString() << u"10"_s;
        // A cleared amount box is refused with the same message as a typed 0.
        QTest::newRow("save refuses amount 0") << 1 << false << u"amount= save"_s << no << u"第 1 份  共 1 份  票据张数合计：2"_s << 1 << QString() << u"必须输入金额"_s << u"10"_s;
    }
    void paging()
    {
        QFETCH(int, records);
        QFETCH(bool, readOnly);
        QFETCH(QString, actions);
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        addRecords(records);
        auto w = open(emptyLine(), readOnly);
        // Queued before the actions, since the questions raised by the clicks below take their
        // replies from this list.
        fixture_.messages().answers = {answers.cbegin(), answers.cend()};
        // Actions are separated by blanks, so a value can't contain one. A word that matches no
        // branch does nothing and raises no failure, so a new action needs its own branch here.
        for (const QString& action : actions.split(u' ', Qt::SkipEmptyParts)) {
            if (action == u"prev"_s) w->Command1_Click();
            else if (action == u"next"_s) w->Command2_Click();
            else if (action == u"save"_s) w->Command3_Click();
            else if (action == u"del"_s) w->Command5_Click();
            else if (action.startsWith(u"amount="_s)) box(*w, 0)->setText(action.mid(7));
            else if (action.startsWith(u"count="_s)) box(*w, 1)->setText(action.mid(6));
            else if (action.startsWith(u"kind="_s)) w->findChild<QComboBox*>(u"Combo1"_s)->setCurrentText(action.mid(5));
        }
        QCOMPARE(label(*w), text);
        QCOMPARE(w->position(), position);
        QCOMPARE(box(*w, 0)->text(), amount);
        const QStringList shown = fixture_.messages().texts();
        // An empty message means neither of these two texts appeared. Others, such as the question
        // before a deletion, are allowed.
        if (message.isEmpty())
            QVERIFY(!shown.contains(u"必须输入金额"_s) && !shown.contains(u"请添加票据图片"_s));
        else
            QCOMPARE(shown.last(), message);
        // The inner query sorts by ID so that the amounts are joined in record order. Without rows
        // group_concat gives NULL, which the read-back spells <null>; replacing that lets a data
        // row write an empty string for nothing stored.
        QCOMPARE(readBack(u"SELECT group_concat(金额, ',') FROM (SELECT 金额 FROM 报销附件 WHERE 报销单明细ID = %1 ORDER BY ID)"_s
                              .arg(emptyLine()))
                     .value(0)
                     .replace(u"<null>"_s, QString()),
                 stored);
    }

    void readOnlyHidesTheEditing()
    {
        auto w = open(lineOf(u"办公用品"_s), true);
        QVERIFY(box(*w, 0)->isReadOnly());
        QVERIFY(!w->findChild<QComboBox*>(u"Combo1"_s)->isEnabled());
        // isHidden reports an explicit hide, so it works although the window isn't shown.
        // isVisible would be false for any child here, hidden or not.
        for (const QString& name : {u"Command3"_s, u"Command5"_s})
            QVERIFY(w->findChild<QPushButton*>(name)->isHidden());
        for (const QString& name : {u"Label1(1)"_s, u"Label1(6)"_s, u"Label1(2)"_s})
            QVERIFY(w->findChild<platform::ActionLabel*>(name)->isHidden());
    }

    // The strip shows the invoice's picture and PDF; double-clicking opens a
    // copy in the scratch folder.
    void stripOpensFiles()
    {
        auto w = open(lineOf(u"办公用品"_s), true);
        auto* strip = w->findChild<platform::FlexGrid*>(u"MSFlexGrid3"_s);
        QCOMPARE(strip->cols(), 2);
        const QDir scratch(fixture_.paths().scratchFolder());
        // The two columns are opened in turn, and the list below checks both the order and the
        // extension given to the scratch copy.
        w->MSFlexGrid3_DblClick(0);
        w->MSFlexGrid3_DblClick(1);
        QCOMPARE(fixture_.shell().opened, (QStringList{scratch.filePath(u"附件.Jpg"_s), scratch.filePath(u"附件.pdf"_s)}));
        QFile pdf(scratch.filePath(u"附件.pdf"_s));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The name alone wouldn't prove that the stored bytes arrived, so the copy has to begin
        // with the PDF signature.
        QVERIFY(pdf.readAll().startsWith("%PDF"));
        // Emptied because the tests compare the opened files as a complete list.
        fixture_.shell().clear();
    }

    // A file of the strip opens on Enter or a double-click; a click or an
    // arrow key opens nothing.
    void stripOpensOnEnterOrDoubleClick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("opened");   // the scratch file opened, empty for none
        QTest::newRow("click the PDF") << u"click"_s << QString();
        QTest::newRow("double-click the PDF") << u"double"_s << u"附件.pdf"_s;
        QTest::newRow("Enter on the picture") << u"enter"_s << u"附件.Jpg"_s;
        QTest::newRow("arrow onto the PDF") << u"arrow"_s << QString();
    }
    void stripOpensOnEnterOrDoubleClick()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, opened);
        auto w = open(lineOf(u"办公用品"_s), true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* strip = w->findChild<platform::FlexGrid*>(u"MSFlexGrid3"_s);
        QCOMPARE(strip->cols(), 2);
        strip->setFocus();
        // The centre of column 1 in viewport coordinates, which is why the mouse events below go
        // to the viewport and not to the grid.
        const QPoint pdf = strip->visualRect(strip->model()->index(0, 1)).center();
        if (gesture == u"click"_s) {
            QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, pdf);
        } else if (gesture == u"double"_s) {
            // A user's double-click starts with a single one. The complete comparison at the end
            // requires that the pair still opens the PDF just once.
            QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, pdf);
            QTest::mouseDClick(strip->viewport(), Qt::LeftButton, {}, pdf);
        } else if (gesture == u"enter"_s) {
            strip->setCol(0);
            QTest::keyClick(strip, Qt::Key_Return);
        } else {
            // Starting on the picture makes the arrow key cross to the PDF.
            strip->setCol(0);
            QTest::keyClick(strip, Qt::Key_Right);
            // Shows that the key did move the selection; otherwise an empty list of opened files
            // would prove nothing.
            QCOMPARE(strip->col(), 1);
        }
        const QDir scratch(fixture_.paths().scratchFolder());
        // The empty case needs its own branch: joining an empty name to the scratch folder would
        // expect the folder itself to be opened.
        QCOMPARE(fixture_.shell().opened, opened.isEmpty() ? QStringList() : QStringList{scratch.filePath(opened)});
        fixture_.shell().clear();
    }

    void addsAndDeletesFiles()
    {
        auto w = open(lineOf(u"办公用品"_s), false);
        // A real image is encoded and written to disk, so the upload has a JPEG file to work on.
        QImage scan(400, 300, QImage::Format_RGB32);
        scan.fill(Qt::gray);
        const QString path = files_.filePath(u"scan.jpg"_s);
        QVERIFY(scan.save(path));
        // The file dialog is answered with this path, so it has to be queued before the upload is
        // started.
        fixture_.fileDialogs().answers = {path};
        w->原图处理();
        auto* strip = w->findChild<platform::FlexGrid*>(u"MSFlexGrid3"_s);
        QCOMPARE(strip->cols(), 3);
        QCOMPARE(fixture_.messages().texts().last(), u"票据图片上传完成"_s);
        // One picture came with the line and one was just added. The new row is also found under
        // the suffix Jpg, although the file was named scan.jpg.
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件图片 WHERE 后缀 = 'Jpg'"_s), QStringList{u"2"_s});
        // Selecting a file is what enables the delete label, and the deletion then applies to this
        // first column.
        w->MSFlexGrid3_Click(0);
        QVERIFY(w->findChild<platform::ActionLabel*>(u"Label1(2)"_s)->isEnabled());
        w->删除图片();
        QCOMPARE(strip->cols(), 2);
        QVERIFY(!w->findChild<platform::ActionLabel*>(u"Label1(2)"_s)->isEnabled());
        // Picture, PDF and scan made three rows; two are left, so the file has gone from the table
        // and not just from the strip.
        QCOMPARE(readBack(u"SELECT COUNT(*) FROM 报销附件图片"_s), QStringList{u"2"_s});
        fixture_.fileDialogs().clear();
    }

    // A claim submitted after the window opened: the save is refused.
    void saveRefusedOnceSubmitted()
    {
        // The order matters: the window is opened as editable while the claim is still new, and
        // the date is set behind its back. The save therefore has to look at the claim again
        // instead of relying on the mode it was given.
        auto w = open(lineOf(u"办公用品"_s), false);
        db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-06'"_s);
        box(*w, 0)->setText(u"1"_s);
        w->Command3_Click();
        QCOMPARE(fixture_.messages().texts().last(), attachmentTexts::claimNotNew);
        // A single row comes back from the whole table, so the fixture holds one attachment
        // record. That is why other tests can update this table without a WHERE.
        QCOMPARE(readBack(u"SELECT 金额 FROM 报销附件"_s), QStringList{u"480"_s});
    }

    void purchaseOrderShowsThePanel()
    {
        // Written before the window opens, because the panel's state is checked straight after the
        // record is loaded.
        db().exec(u"UPDATE 报销附件 SET 采购单编号 = 'CG2026-0001'"_s);
        auto w = open(lineOf(u"办公用品"_s), false);
        QVERIFY(!w->findChild<QWidget*>(u"Picture1"_s)->isHidden());
        QVERIFY(box(*w, 6)->isReadOnly());
    }

    // A record of a purchase order with a contract number: the purchase
    // panel lies over the whole contract row, and what the user sees there
    // is the panel alone (its caption, number and 查看), none of the
    // contract row's caption, box or 浏览合同信息 beneath it.
    void thePurchasePanelHidesTheContractRow()
    {
        db().exec(u"UPDATE 报销附件 SET 采购单编号 = 'CG2026-0001', 合同编号 = 'HT2026-0088'"_s);
        auto w = open(lineOf(u"办公用品"_s), true);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* panel = w->findChild<QWidget*>(u"Picture1"_s);
        QVERIFY(panel->isVisible());
        auto* frame = w->findChild<QWidget*>(u"Frame1"_s);
        // geometry() is relative to a widget's parent, so the union makes sense as long as the
        // box, the button and the caption all sit directly in Frame1.
        QRect row = box(*w, 4)->geometry().united(w->findChild<QPushButton*>(u"Command6"_s)->geometry());
        // Limited to direct children because labels inside the panel have coordinates of their
        // own, which can't be joined with the frame's.
        for (QLabel* caption : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (caption->text() == u"合同编号"_s)
                row = row.united(caption->geometry());
        // Brings the panel into the frame's coordinates, the same ones the contract row is
        // measured in.
        const QRect covered(panel->mapTo(frame, QPoint(0, 0)), panel->size());
        QVERIFY2(covered.contains(row), "the panel does not lie over the whole contract row");
        // The window as drawn, where the panel lies, against the panel drawn alone.
        const QImage seen = frame->grab(covered).toImage().convertToFormat(QImage::Format_RGB32);
        // Both images are converted to one format so that their pixels can be compared value by
        // value.
        const QImage alone = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Equal sizes are established first, because the loop below uses the bounds of one image
        // to read both.
        QCOMPARE(seen.size(), alone.size());
        int differing = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width(); ++x)
                if (seen.pixel(x, y) != alone.pixel(x, y))
                    ++differing;
        QVERIFY2(differing == 0, qPrintable(u"%1 pixels of the contract row show through"_s.arg(differing)));
    }

    // Digits and one point only; a refused key moves on; the amount is
    // shown with two decimals once left.
    void amountInput()
    {
        auto w = open(emptyLine(), false);
        w->show();
        // The keys are sent to this box directly, so they still reach it after a refused one has
        // moved the focus on.
        QLineEdit* amount = box(*w, 0);
        amount->setFocus();
        QTest::keyClicks(amount, u"12.5"_s);
        for (const char key : {'a', '-', '.'})
            QTest::keyClick(amount, key);
        QCOMPARE(amount->text(), u"12.5"_s);
        // The test doesn't wait for the window to become active, so the focus-out that triggers
        // the rewrite is sent by hand.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(amount, &out);
        QCOMPARE(amount->text(), u"12.50"_s);
    }

    // The amount and the count judge each way text goes into them by the
    // text it makes, the selection it replaces left out: a figure goes in
    // over the box's text by a key, either paste key, the menu's 粘贴, a
    // drop or an input method, and a text that is no such figure goes in by
    // none of them.
    void figureBoxesJudgeTheTextTheyMake_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("figure");
        // The text expected when the figure is added behind what is shown. 8 behind 12 makes 128,
        // but 30.5 behind 12.5 would make 12.530.5 with two points, so the box keeps 12.5.
        QTest::addColumn<QString>("atTheEnd");
        QTest::addColumn<QString>("refused");
        QTest::newRow("amount") << 0 << u"12.5"_s << u"30.5"_s << u"12.5"_s << u"5a"_s;
        QTest::newRow("amount, a second point") << 0 << u"12.5"_s << u"7.25"_s << u"12.5"_s << u"1.2.3"_s;
        QTest::newRow("amount, a minus sign") << 0 << u"12"_s << u"8"_s << u"128"_s << u"-8"_s;
        QTest::newRow("count") << 1 << u"2"_s << u"15"_s << u"215"_s << u"两张"_s;
    }
    void figureBoxesJudgeTheTextTheyMake()
    {
        // This local hides the member function box, hence the this-> in the call below.
        QFETCH(int, box);
        QFETCH(QString, shown);
        QFETCH(QString, figure);
        QFETCH(QString, atTheEnd);
        QFETCH(QString, refused);
        auto w = open(emptyLine(), false);
        QVERIFY(shownActive(*w));
        // The helper returns a description of each wrong judgement, so an empty list is a pass and
        // a failure names all of them together.
        const QStringList wrong = testing::drive::figureBoxMisjudges(this->box(*w, box), {shown, figure, atTheEnd, refused},
                                                                     [] {});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    // A point typed over a selection that holds the box's only point goes
    // in, and the keys stay in the box; a second point still moves them on.
    void aPointOverTheSelectedPointGoesIn_data()
    {
        // The columns from and length mark a selection in the typed 12.5, where the point has
        // index 2. From 1 with length 2 selects "2.", and a point typed over it leaves 1.5.
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("made");
        QTest::addColumn<bool>("staysInTheBox");
        QTest::newRow("amount, the point selected") << 0 << 2 << 1 << u"12.5"_s << true;
        QTest::newRow("amount, the point and a digit selected") << 0 << 1 << 2 << u"1.5"_s << true;
        QTest::newRow("amount, all selected") << 0 << 0 << 4 << u"."_s << true;
        // The keys moved on, the amount left is shown with two decimals.
        QTest::newRow("amount, a digit selected") << 0 << 0 << 1 << u"12.50"_s << false;
        // The count box takes a point from the keyboard too; whether the number is whole is judged
        // at the save.
        QTest::newRow("count, the point selected") << 1 << 2 << 1 << u"12.5"_s << true;
    }
    void aPointOverTheSelectedPointGoesIn()
    {
        QFETCH(int, box);
        QFETCH(int, from);
        QFETCH(int, length);
        QFETCH(QString, made);
        QFETCH(bool, staysInTheBox);
        auto w = open(emptyLine(), false);
        QVERIFY(shownActive(*w));
        QLineEdit* edit = this->box(*w, box);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, u"12.5"_s);
        QCOMPARE(edit->text(), u"12.5"_s);
        // Shift+Home, then Shift+Right over the characters chosen.
        QTest::keyClick(edit, Qt::Key_Home);
        // The cursor is moved without Shift first, so the selection starts behind the skipped
        // characters.
        for (int i = 0; i < from; ++i)
            QTest::keyClick(edit, Qt::Key_Right);
        for (int i = 0; i < length; ++i)
            QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(edit, '.');
        QCOMPARE(edit->text(), made);
        // Reads the application's focus, which requires an active window; that is why the test
        // insists on shownActive first.
        QCOMPARE(QApplication::focusWidget() == edit, staysInTheBox);
    }

    // Full-width digits and point, as an input method types them, go into
    // the amount and the count as the digits they are, and are saved so.
    void fullWidthDigitsTyped()
    {
        auto w = open(emptyLine(), false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QLineEdit* amount = box(*w, 0);
        amount->setFocus();
        testing::drive::type(amount, u"１２．５"_s);
        QCOMPARE(amount->text(), u"12.5"_s);
        QLineEdit* count = box(*w, 1);
        count->setFocus();
        testing::drive::type(count, u"２"_s);
        QCOMPARE(count->text(), u"2"_s);
        // The focus is still in the count box, so the full-width digit wasn't treated as a refused
        // key.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(count));
        w->findChild<QPushButton*>(u"Command3"_s)->click();
        // printf gives both numbers two decimals, so the comparison doesn't depend on how the
        // database stores them: 12.5 and 2 read 12.50|2.00.
        QCOMPARE(readBack(u"SELECT printf('%.2f', 金额) || '|' || printf('%.2f', 附件数量) FROM 报销附件 WHERE "
                          u"报销单明细ID = %1"_s.arg(emptyLine())),
                 QStringList{u"12.50|2.00"_s});
    }

    // A figure pasted past the key filter is read whole, once, the same way
    // by the amount box's rewrite and the save; a count that is no whole
    // number is refused with the count box's message, nothing stored.
    void pastedFigures_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // An empty value here means that no record may exist after the save.
        QTest::addColumn<QString>("stored");
        QTest::newRow("thousands") << u"3,000.00"_s << u"1,000"_s << u"3000.00"_s << u"请添加票据图片"_s
                                   << u"3000.00|1000.00"_s;
        QTest::newRow("whole count with a point") << u"12"_s << u"2.0"_s << u"12.00"_s << u"请添加票据图片"_s
                                                  << u"12.00|2.00"_s;
        QTest::newRow("count with cents") << u"1"_s << u"234.50"_s << u"1.00"_s << u"请输入整数！"_s << QString();
        QTest::newRow("count a fraction") << u"5"_s << u"234.501"_s << u"5.00"_s << u"请输入整数！"_s << QString();
        QTest::newRow("count in words") << u"5"_s << u"两张"_s << u"5.00"_s << u"请输入整数！"_s << QString();
        QTest::newRow("count below 0") << u"5"_s << u"-3"_s << u"5.00"_s << u"请输入整数！"_s << QString();
        QTest::newRow("full-width") << u"１２"_s << u"２"_s << u"12.00"_s << u"请添加票据图片"_s << u"12.00|2.00"_s;
        // Rounded to two decimals this would look like the whole number 2500.00, so the fraction
        // has to be judged on the unrounded figure.
        QTest::newRow("count a far fraction") << u"5"_s << u"2500.00001"_s << u"5.00"_s << u"请输入整数！"_s
                                              << QString();
        // Reading just the leading digits would give 12; the text must be refused as a whole.
        QTest::newRow("count with a leading number") << u"5"_s << u"12abc"_s << u"5.00"_s << u"请输入整数！"_s
                                                     << QString();
    }
    void pastedFigures()
    {
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        auto w = open(emptyLine(), false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Selecting everything first makes the paste replace the old text instead of adding to it.
        const auto paste = [](QLineEdit* box, const QString& text) {
            QApplication::clipboard()->setText(text);
            box->setFocus();
            box->selectAll();
            box->paste();   // the box's context menu: no key filter
        };
        paste(box(*w, 0), amount);
        QFocusEvent out(QEvent::FocusOut);   // the user moves on: the box's rewrite
        QApplication::sendEvent(box(*w, 0), &out);
        QCOMPARE(box(*w, 0)->text(), shown);
        paste(box(*w, 1), count);
        w->findChild<QPushButton*>(u"Command3"_s)->click();
        // value() with an index of -1 gives an empty string when no message was shown, so the
        // comparison fails cleanly where last() would not be allowed.
        QCOMPARE(fixture_.messages().texts().value(fixture_.messages().texts().size() - 1), message);
        const QStringList rows = readBack(
            u"SELECT printf('%.2f', 金额) || '|' || printf('%.2f', 附件数量) FROM 报销附件 WHERE 报销单明细ID = %1"_s.arg(
                emptyLine()));
        QCOMPARE(rows.value(0), stored);
        // An empty first value could also come from a row with empty text, so the number of rows
        // is checked as well.
        if (stored.isEmpty()) {
            QCOMPARE(rows.size(), 0);
            // This is the window's own record of its focus child, which holds even while the
            // window isn't the active one.
            QCOMPARE(w->focusWidget(), box(*w, 1));
        }
    }

    // The offer to save before paging reads the count as the save does.
    void offerRefusesAFractionalCount()
    {
        // The record has a count of 2. The typed 2.5 triggers the offer, Yes runs the save, and
        // the refusal leaves both the position and the stored 2.00 as they were.
        addRecords(1);
        auto w = open(emptyLine(), false);
        fixture_.messages().answers = {Answer::Yes};
        box(*w, 1)->setText(u"2.5"_s);
        w->Command2_Click();
        QCOMPARE(fixture_.messages().texts().last(), u"请输入整数！"_s);
        QCOMPARE(w->position(), 1);
        QCOMPARE(readBack(u"SELECT printf('%.2f', 附件数量) FROM 报销附件 WHERE 报销单明细ID = %1"_s.arg(emptyLine())),
                 QStringList{u"2.00"_s});
    }

    void allocationFrame()
    {
        // Built by hand because open() passes no allocation frame.
        auto w = std::make_unique<frm报销单附件>(fixture_.session());
        AllocationFrame frame{{{u"0102 财务部"_s, QString(), u"300.00"_s}, {u"0104 工程部"_s, QString(), u"700.00"_s}},
                              u"按人数分摊"_s};
        w->setHandOver({AttachmentMode::ReadOnly, emptyLine(), 0, frame});
        auto* shares = w->findChild<QWidget*>(u"Frame2"_s);
        QVERIFY(!shares->isHidden());
        auto* grid = w->findChild<platform::FlexGrid*>(u"MSFlexGrid2"_s);
        // One heading row and the two shares. The amount of the second share is then found in row
        // 2, column 3.
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->textMatrix(2, 3), u"700.00"_s);
        // The shares cover the record: the window opens on them, and Tab
        // goes round their controls alone.
        w->show();
        testing::drive::makeActive(w.get());
        // Activation arrives through the event loop, so the check is repeated until some widget
        // has the focus.
        QTRY_VERIFY(QApplication::focusWidget());
        QSet<QWidget*> reached;
        // Four looks at three controls: the fourth has to be back on a control already seen, which
        // shows that Tab goes round. The set drops the repeat, so it ends with 3.
        for (int i = 0; i < 4; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(shares->isAncestorOf(focus), qPrintable(focus->objectName()));
            reached << focus;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(reached.size(), 3);   // the shares, the note, 退出
    }

    // 查看 hands the claim to the purchase detail; input typed before it
    // survives the return.
    void purchaseDetailKeepsInput()
    {
        auto w = std::make_unique<frm报销单附件>(fixture_.session());
        // The purchase detail belongs to a claim, so this hand-over carries a real claim id where
        // open() would pass 0.
        const qint64 claim =
            db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'"_s).toLongLong();
        w->setHandOver({AttachmentMode::Editable, lineOf(u"维修材料"_s), claim, std::nullopt});
        // Left unsaved on purpose of the check at the end: a reload on return would replace it.
        box(*w, 0)->setText(u"66"_s);
        // Starts at 0 so that the comparison with 4 also fails if the timer never got to the
        // detail window.
        int rows = 0;
        // The click below doesn't return until the modal window closes. The timer is therefore set
        // beforehand; it fires inside that window's event loop, reads the grid and closes it.
        QTimer::singleShot(0, this, [&] {
            QWidget* detail = QApplication::activeModalWidget();
            QVERIFY(detail);
            rows = detail->findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s)->rows();
            detail->close();
        });
        w->Command8_Click();
        QCOMPARE(rows, 4);
        QCOMPARE(box(*w, 0)->text(), u"66"_s);
    }

    // 浏览合同信息 opens the contract record view by name once one is
    // registered, with the tag "浏览" and the number locked; before, nothing.
    void contractView()
    {
        db().exec(u"UPDATE 报销附件 SET 合同编号 = 'HT-2026-01'"_s);
        auto w = open(lineOf(u"办公用品"_s), true);
        // No timer is waiting here, so the call has to return by itself without opening a modal
        // window.
        w->Command6_Click();   // no contract view yet
        // Registers a minimal view under the name the window looks up. It needs a line edit called
        // Text1, as that is where the contract number is put.
        fixture_.session().windows().add(u"frm合同信息浏览"_s, [](QWidget* parent) {
            auto* view = new platform::ChildWindow(parent);
            (new QLineEdit(view))->setObjectName(u"Text1"_s);
            return view;
        });
        // Copied out while the view is open, because it may no longer exist after the call
        // returns.
        QString tag, number;
        bool locked = false;
        QTimer::singleShot(0, this, [&] {
            platform::ChildWindow* view = fixture_.session().windows().find(u"frm合同信息浏览"_s);
            QVERIFY(view);
            tag = view->tag();
            number = view->findChild<QLineEdit*>(u"Text1"_s)->text();
            locked = view->findChild<QLineEdit*>(u"Text1"_s)->isReadOnly();
            view->close();
        });
        w->Command6_Click();
        QCOMPARE(tag, u"浏览"_s);
        QCOMPARE(number, u"HT-2026-01"_s);
        QVERIFY(locked);
    }

    // One instance: a modal hand-over while it is shown modelessly closes
    // that showing first.
    void oneInstance()
    {
        // A line id and a mode are enough here; the same hand-over is used twice, with just the
        // line changed in between.
        ClaimAttachmentHandOver handOver{AttachmentMode::ReadOnly, lineOf(u"办公用品"_s), 0, std::nullopt};
        openClaimAttachments(fixture_.session(), nullptr, handOver, false);
        // A QPointer turns null when its window is destroyed, which lets the end of the test tell
        // a deleted window from a hidden one.
        QPointer<platform::ChildWindow> modeless = fixture_.session().windows().find(u"frm报销单附件"_s);
        QVERIFY(modeless && modeless->isVisible());
        QPointer<platform::ChildWindow> modal;
        // Set before the modal call, which blocks until this closes the window. By then the name
        // has to lead to the modal showing.
        QTimer::singleShot(0, this, [&] {
            modal = fixture_.session().windows().find(u"frm报销单附件"_s);
            QVERIFY(modal && modal->isModal());
            modal->close();
        });
        handOver.lineId = emptyLine();
        openClaimAttachments(fixture_.session(), nullptr, handOver, true);
        // The first window must be destroyed, not merely hidden. The modal one may be either gone
        // or just closed.
        QVERIFY(modeless.isNull());
        QVERIFY(modal.isNull() || !modal->isVisible());
    }
};

// The test class is defined in a source file, so its moc output has to be included here after the
// class for Q_OBJECT to link.
QUENLOR_GUARDED_TEST_MAIN(TestClaimAttachmentWindow)
#include "test_ClaimAttachmentWindow.moc"
