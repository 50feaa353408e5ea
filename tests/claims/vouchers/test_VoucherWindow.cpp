/*
 * Runs the voucher window frm财务凭证打印 against a test database, a recording printer and a recorded
 * message list, all held by one fixture. A case opens the window with a mode and a claim, waits in
 * the event loop until the layout is loaded or the window has gone, then reads the filled voucher,
 * clicks buttons by object name and compares texts, messages and print calls. Windows that hold up
 * their caller are examined from a zero timer queued beforehand. One case prints through a
 * QtPrinter on a second station and reads the PDF back.
 */
#include "claims/ClaimWindows.h"
#include "claims/vouchers/VoucherLayoutService.h"
#include "claims/attachments/frm报销单附件.h"
#include "claims/vouchers/frm财务凭证打印.h"
#include "claims/VoucherClaimRows.h"
#include "claims/VoucherLayoutRows.h"
#include "claims/entry/frm报销单处理.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ChildWindow.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "platform/printing/QtPrinter.h"
#include "support/PrintSetup.h"
#include "support/TestDb.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace claims;
using platform::PrintCall;

// The cases hold the window in a QPointer, which turns null once the window is deleted, so they
// can tell closing for good from mere hiding.
class TestVoucherWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // the demo layout and 吴刚's claims
    platform::Db& db() { return fixture_.db(); }
    qint64 demoClaim() { return db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000001'"_s).toLongLong(); }

    // The window as the claim window opens it, without waiting for it to
    // close; on the case's station or on another.
    QPointer<frm财务凭证打印> open(const QString& mode, qint64 claim, shell::Session* station = nullptr)
    {
        // The cast is unchecked: it relies on registerWindows() having run for this station, so
        // that the name yields this class.
        auto* w = static_cast<frm财务凭证打印*>(
            (station ? *station : fixture_.session()).windows().instance(u"frm财务凭证打印"_s, nullptr));
        // Mode and claim go in before show(), so that they are there for the load which the cases
        // then wait for.
        w->setVoucherRequest({mode, QString(), claim});
        // Qt applies a change of modality only when a window is shown, so this too has to come
        // before show().
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        return w;
    }
    // Needs a loaded layout that holds the key, since the pointer from field() is followed at
    // once.
    static QString fieldText(const frm财务凭证打印& w, const QString& key) { return w.voucher().field(key)->label.text; }
    static QPushButton* button(const frm财务凭证打印& w, const QString& name) { return w.findChild<QPushButton*>(name); }

private slots:
    // Qt Test calls this before each data row as well as each plain case, so a table dropped or a
    // message recorded in one row does not reach the next.
    void init()
    {
        fixture_.reset();
        fixture_.printer().reset();
        fixture_.messages().clear();
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        claims::registerWindows(fixture_.session());
    }
    // Runs after a failed case too. It removes a window left open on the fixture's own station; a
    // window on another station has to be deleted by its case.
    void cleanup()
    {
        if (auto* w = fixture_.session().windows().find(u"frm财务凭证打印"_s))
            delete w;
    }

    // Each row first breaks the layout table with its statement, then names the one message the
    // window must show for it.
    void layoutMissingOrEmpty_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << u"DROP TABLE 凭证自定义格式"_s << voucherTexts::layoutTableMissing;
        QTest::newRow("empty") << u"DELETE FROM 凭证自定义格式"_s << voucherTexts::noLayout;
    }
    void layoutMissingOrEmpty()
    {
        QFETCH(QString, statement);
        QFETCH(QString, message);
        db().exec(statement);
        // The window is still there when open() returns: the message and the closing come later,
        // from the event loop, which is why the next check waits.
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, demoClaim());
        QVERIFY(w);
        QTRY_VERIFY(w.isNull());   // closed after the message
        QCOMPARE(fixture_.messages().texts(), QStringList{message});
        QCOMPARE(fixture_.messages().shown.first().title, u"系统提示"_s);
    }

    // The status bar names the user, the department and the post, with the
    // clock's date and time; the window comes up maximised.
    void statusBarAndMaximised()
    {
        // The clock and the post are set before the window opens, so the panels can be compared
        // with fixed texts; 14:05 also shows that the minutes are padded to two digits.
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(14, 5)));
        fixture_.session().user.CurrentPostName = u"工程师"_s;
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, demoClaim());
        QTRY_VERIFY(w->layoutLoaded());
        QStringList panels;
        // The panels count from 1: three pairs of caption and value, then the date and the time.
        for (int i = 1; i <= 8; ++i)
            panels << w->findChild<QLabel*>(u"StatusBar1(%1)"_s.arg(i))->text();
        QCOMPARE(panels, (QStringList{u"操作员"_s, u"吴刚"_s, u"部门"_s, u"工程部"_s, u"岗位"_s, u"工程师"_s,
                                      u"2026/12/10"_s, u"14:05"_s}));
        // Waited for, because the window system may report the maximised state some time after
        // show().
        QTRY_VERIFY(w->isMaximized());
    }

    // 吴刚's first demo claim: cash, 办公用品 480 with two documents and 打印耗材 200.
    void claimVoucherPrints()
    {
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, demoClaim());
        QTRY_VERIFY(w->layoutLoaded());
        QCOMPARE(fieldText(*w, u"报销人"_s), u"报销人:吴刚"_s);
        QCOMPARE(fieldText(*w, u"附件张数"_s), u"附件张数:2"_s);
        // 480 + 200 = 680, in capitals here and as 680.00 among the printed texts below.
        QCOMPARE(fieldText(*w, u"合计(大写)"_s), u"合计(大写):陆佰捌拾圆整"_s);
        QCOMPARE(w->voucher().cells.size(), 2);
        QVERIFY(!w->voucher().iconVisible);
        // Two lines fit the layout's seven rows, so there is no further page and all four page
        // buttons stay disabled.
        for (int k = 0; k < 4; ++k)
            QVERIFY(!button(*w, u"Command4(%1)"_s.arg(k))->isEnabled());
        QVERIFY(w->findChild<QLabel*>(u"Label1"_s)->isHidden());
        button(*w, u"Command1"_s)->click();
        // A refused or failed print would leave a message here, so an empty list means that the
        // click went through to the printer.
        QVERIFY(fixture_.messages().shown.isEmpty());
        const QStringList printed = fixture_.printer().texts();
        QVERIFY(printed.contains(u"报销人:吴刚"_s));
        QVERIFY(printed.contains(u"680.00"_s));
        QCOMPARE(fixture_.printer().documents(), 1);
        button(*w, u"Command3"_s)->click();
        QTRY_VERIFY(w.isNull());
    }

    // The icon shows in this mode, whereas the same claim opened as 报销单 leaves it hidden.
    void paymentConfirmationShowsTheIcon()
    {
        const QPointer<frm财务凭证打印> w = open(u"支付确认清单"_s, demoClaim());
        QTRY_VERIFY(w->layoutLoaded());
        QVERIFY(w->voucher().iconVisible);
        const qint64 line = db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = '办公用品'"_s).toLongLong();
        QCOMPARE(w->voucher().attachmentLineId, line);
        // The icon opens the line's documents read-only, modal over the voucher.
        std::optional<ClaimAttachmentHandOver> seen;
        // Image1_Click() returns only after the attachment window has closed, so the look inside
        // is queued first and runs in that window's event loop.
        QTimer::singleShot(0, this, [&] {
            if (auto* a = static_cast<frm报销单附件*>(fixture_.session().windows().find(u"frm报销单附件"_s))) {
                // Kept before close(), since the window may be gone afterwards.
                seen = a->handOver();
                a->close();
            }
        });
        w->Image1_Click();
        // Still empty if no attachment window was found, so this also proves that the icon opened
        // one.
        QVERIFY(seen);
        QCOMPARE(seen->mode, AttachmentMode::ReadOnly);
        QCOMPARE(seen->lineId, line);
        QCOMPARE(seen->claimId, demoClaim());
        QVERIFY(w->layoutLoaded());   // coming back reloads nothing
    }

    // In this mode the claim passed in is not filled in: 报销人 keeps its bare caption, where 报销单
    // would give 报销人:吴刚, and there are no line cells.
    void otherModesShowTheLayoutAlone()
    {
        const QPointer<frm财务凭证打印> w = open(u"报销支付确认"_s, demoClaim());
        QTRY_VERIFY(w->layoutLoaded());
        QCOMPARE(fieldText(*w, u"报销人"_s), u"报销人"_s);
        QVERIFY(w->voucher().cells.isEmpty());
    }

    // An unknown claim gives one message but, unlike a missing layout, leaves the window open,
    // with layoutLoaded() false.
    void unknownClaim()
    {
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, 0);
        QTRY_COMPARE(fixture_.messages().shown.size(), 1);
        QCOMPARE(fixture_.messages().texts().first(), u"错误号:0 错误描述: 没有找到报销单(ID: 0)或其部门"_s);
        QCOMPARE(fixture_.messages().shown.first().title, u"系统提示"_s);
        QVERIFY(w && w->isVisible() && !w->layoutLoaded());
    }

    // Eight lines meet seven rows: the window still loads and shows seven, names the problem in
    // lblProblems, and 打印 answers with that same problem instead of printing a part.
    void tooManyLinesAreNotPrinted()
    {
        VoucherClaimRows rows(db());
        const qint64 claim = rows.claim(u"现金"_s);
        for (int i = 1; i <= 8; ++i)
            rows.line(claim, u"第%1行"_s.arg(i), 10, 0);
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, claim);
        QTRY_VERIFY(w->layoutLoaded());
        QCOMPARE(w->voucher().cells.size(), 7);
        QCOMPARE(w->findChild<QLabel*>(u"lblProblems"_s)->text(), u"报销单有 8 行明细，凭证格式只能容纳 7 行"_s);
        button(*w, u"Command1"_s)->click();
        QCOMPARE(fixture_.messages().texts(),
                 QStringList{u"凭证没有完整显示，不能打印：\n报销单有 8 行明细，凭证格式只能容纳 7 行"_s});
        QVERIFY(fixture_.printer().calls.isEmpty());
    }

    // A sheet smaller than the viewport stands in its middle without scroll
    // bars; a larger one starts at the top-left corner, scrolled to 0.
    void placement_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("small") << 50.0 << 30.0 << false;
        QTest::newRow("large") << 900.0 << 700.0 << true;
    }
    void placement()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, scrolls);
        VoucherLayoutRows layout(db());
        // The demo layout has to go first, so that the window loads the one with this row's size.
        layout.clear();
        layout.layout(width, height);
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, demoClaim());
        QTRY_VERIFY(w->layoutLoaded());
        // Lets pending resize events run before positions and scroll bars are read.
        QCoreApplication::processEvents();
        const auto* viewport = w->findChild<QWidget*>(u"Picture1"_s);
        const auto* sheet = w->findChild<QWidget*>(u"Picture2"_s);
        for (const auto* bar : {w->findChild<QScrollBar*>(u"VScroll1"_s), w->findChild<QScrollBar*>(u"HScroll1"_s)}) {
            QCOMPARE(bar->isEnabled(), scrolls);
            QCOMPARE(bar->value(), 0);
        }
        if (scrolls) {
            QCOMPARE(sheet->pos(), QPoint(0, 0));
        } else {
            // Halving whole pixels can lose one: a 200 pixel sheet in a 801 pixel viewport stands
            // at 300, not 300.5, hence the tolerance.
            QVERIFY(qAbs(sheet->x() - (viewport->width() - sheet->width()) / 2) <= 1);
            QVERIFY(qAbs(sheet->y() - (viewport->height() - sheet->height()) / 2) <= 1);
        }
    }

    // 吴刚 prints the voucher of his claim 2026-0104-000001 from 报销单填报 in
    // a main window of each size: the voucher window stands within the main
    // window, the sheet scrolls within the viewport to its far corner, and
    // the page buttons and the bottom buttons stand whole in view.
    void theVoucherFitsTheMainWindow_data() { testing::drive::mainWindowSizes(); }
    void theVoucherFitsTheMainWindow()
    {
        QFETCH(QSize, size);
        testing::drive::InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"报销单填报"_s, testing::drive::InTheArea::Desk::Closed));
        auto* claims = dynamic_cast<frm报销单处理*>(in.window());
        QVERIFY(claims);
        claims->报销单列表(ClaimStatus::New);
        auto* list = claims->findChild<platform::FlexGrid*>(u"MSFlexGrid1"_s);
        // Opens row after row until the demo claim is shown, so the case does not depend on the
        // list's order; the comparison below catches a list without it.
        for (int r = 1; r < list->rows() && claims->shownClaim() != demoClaim(); ++r)
            claims->MSFlexGrid1_DblClick(r);
        QCOMPARE(claims->shownClaim(), demoClaim());
        QStringList problems;
        bool looked = false;
        // The click at the end blocks while the voucher window is open, so the checks are queued
        // before it. They collect texts in `problems`, because a failing QVERIFY in here would
        // leave just the lambda.
        QTimer::singleShot(0, this, [&] {
            // Closes the window on every way out, the early return included; otherwise the click
            // below would not come back.
            const auto done = qScopeGuard([&] {
                looked = true;
                if (auto* w = fixture_.session().windows().find(u"frm财务凭证打印"_s))
                    w->close();
            });
            auto* w = dynamic_cast<frm财务凭证打印*>(fixture_.session().windows().find(u"frm财务凭证打印"_s));
            if (!w || !QTest::qWaitFor([w] { return w->layoutLoaded(); })) {
                problems << u"the voucher window did not load its layout"_s;
                return;
            }
            QTest::qWait(50);
            // The room its opener's main window leaves it, within the screen.
            const QRect room = platform::roomOver(w->parentWidget());
            if (!room.contains(w->geometry()) || !in.area()->window()->frameGeometry().contains(w->geometry()))
                problems << u"the window %1 stands out of the room %2"_s.arg(QDebug::toString(w->geometry()),
                                                                             QDebug::toString(room));
            // visibleRegion() leaves out what parents clip or other widgets cover, so a button cut
            // at an edge has a smaller bounding rectangle than its own.
            const auto whole = [&](QWidget* c) {
                if (!c || !c->isVisible() || c->visibleRegion().boundingRect() != c->rect())
                    problems << u"%1 not whole in view"_s.arg(c ? c->objectName() : u"?"_s);
            };
            for (const QString& name : {u"Command4(0)"_s, u"Command4(1)"_s, u"Command4(2)"_s, u"Command4(3)"_s,
                                        u"Command1"_s, u"Command2"_s, u"Command3"_s})
                whole(w->findChild<QWidget*>(name));
            auto* viewport = w->findChild<QWidget*>(u"Picture1"_s);
            auto* sheet = w->findChild<QWidget*>(u"Picture2"_s);
            auto* across = w->findChild<QScrollBar*>(u"HScroll1"_s);
            auto* down = w->findChild<QScrollBar*>(u"VScroll1"_s);
            // Scrolled to the far corner, the sheet's right and bottom edges
            // come into the view left by the scroll bars.
            across->setValue(across->maximum());
            down->setValue(down->maximum());
            QCoreApplication::processEvents();
            const QRect seen(sheet->mapTo(viewport, QPoint(0, 0)), sheet->size());
            auto* pageBar = w->findChild<QWidget*>(u"Picture4"_s);
            // The view ends at the vertical bar and at the higher of the horizontal bar and the
            // page bar. With the vertical bar at x = 600, view.right() is 599, so an 800 pixel
            // sheet must have moved to -200 or further.
            const QRect view(0, 0, down->x(), std::min(across->y(), pageBar->y()));
            if (seen.right() > view.right() || seen.bottom() > view.bottom())
                problems << u"the sheet %1 scrolls no further than %2 in the view %3"_s.arg(
                    QDebug::toString(sheet->size()), QDebug::toString(seen), QDebug::toString(view));
            // Looked at again because the scrolled sheet must not cover the page buttons.
            for (const QString& name : {u"Command4(0)"_s, u"Command4(3)"_s})
                whole(w->findChild<QWidget*>(name));
        });
        QTest::mouseClick(claims->findChild<QPushButton*>(u"Label1(45)"_s), Qt::LeftButton);
        // Stays false if the click returned without running an event loop, in which case nothing
        // above was checked.
        QVERIFY(looked);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // The recording printer answers its set-up dialog with a refusal; the window must ask once and
    // report the cancelling.
    void printerSetUpCancelled()
    {
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, demoClaim());
        QTRY_VERIFY(w->layoutLoaded());
        fixture_.printer().setupAccepts = false;
        button(*w, u"Command2"_s)->click();
        QCOMPARE(fixture_.printer().setupCalls, 1);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"取消打印机设置!"_s});
    }

    // On a station printing through the client's own printer, 打印 fails
    // (the file chosen earlier lost its folder; no printer is installed and
    // no file chosen), and fails again. Then 打印机设置 takes the choice of
    // a PDF file, and 打印 writes the voucher there as one page.
    void printingAfterAFailedPrint_data() { testing::failedPrintCases(); }
    void printingAfterAFailedPrint()
    {
        QFETCH(bool, folderGone);
        if (!folderGone && testing::aPrinterIsInstalled())
            QSKIP("this station has a printer, which would print the voucher on paper");
        QTemporaryDir dir;
        // The order of declaration matters: the guard deletes the window first, then the station
        // goes, then the printer it uses, and the folder last.
        platform::QtPrinter printer;
        const auto station = fixture_.otherStation(&printer);
        station->user = fixture_.session().user;
        // init() registered the windows for the fixture's own session only.
        claims::registerWindows(*station);
        const QPointer<frm财务凭证打印> w = open(u"报销单"_s, demoClaim(), station.get());
        const auto closed = qScopeGuard([&w] { delete w.data(); });   // before its station goes
        QTRY_VERIFY(w->layoutLoaded());
        QStringList complaints;
        if (folderGone) {
            QVERIFY(QDir(dir.path()).mkdir(u"凭证"_s));
            // The answer is arranged before the click, because the dialog holds the click until it
            // is answered.
            testing::answerPrintSetupWithFile(dir.filePath(u"凭证/第一张.pdf"_s), complaints);
            button(*w, u"Command2"_s)->click();
            // The folder goes after the choice was accepted, so the printer keeps a path it can no
            // longer write to.
            QVERIFY(QDir(dir.filePath(u"凭证"_s)).removeRecursively());
        }
        button(*w, u"Command1"_s)->click();
        button(*w, u"Command1"_s)->click();
        const QString failure = u"错误号:482 错误描述: 打印机错误"_s;
        // The second station reports to the fixture's message list as well. Two equal entries show
        // that the second attempt fails like the first and is not blocked by it.
        QCOMPARE(fixture_.messages().texts(), (QStringList{failure, failure}));

        const QString pdf = dir.filePath(u"凭证.pdf"_s);
        testing::answerPrintSetupWithFile(pdf, complaints);
        button(*w, u"Command2"_s)->click();
        button(*w, u"Command1"_s)->click();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(u"; "_s)));
        QCOMPARE(fixture_.messages().texts().size(), 2);   // neither a cancelled set-up nor a failure
        QCOMPARE(testing::pdfPages(pdf), 1);
        QProcess pdftotext;
        // The "-" sends the extracted text to standard output, where it is read below; the tool
        // must be on the station's path.
        pdftotext.start(u"pdftotext"_s, {pdf, u"-"_s});
        QVERIFY2(pdftotext.waitForFinished(60000) && pdftotext.exitCode() == 0, "pdftotext (poppler-utils) failed");
        QVERIFY(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains(u"报销人:吴刚"_s));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestVoucherWindow)
#include "test_VoucherWindow.moc"
