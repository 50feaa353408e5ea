// 报销单填报 in the main window's area, as the user meets it there: a new
// claim's first line typed, the keys stay among the lines from the line's ×,
// and 新报销单 over lines typed and not saved asks before it empties them, as
// the client's other ways of dropping typed work ask; the calendar the date's
// "…" drops takes the keys.

#include "WindowCatalog.h"
#include "claims/entry/ClaimService.h"
#include "claims/entry/ClaimWindowFixture.h"
#include "support/InTheArea.h"
#include "support/UserKeys.h"

#include <QCalendarWidget>

using testing::drive::InTheArea;
using testing::drive::press;
using testing::drive::settle;

class TestClaimWindowInTheArea : public QObject, ClaimWindowFixture {
    Q_OBJECT

    // 报销单填报 opened from the main window's menu in `in`, a new claim
    // started by 新报销单, line 1's 摘要 typed and its 金额 clicked into:
    // the line's × stands beside it.
    static frm报销单处理* typedLine(InTheArea& in)
    {
        if (!in.open(u"报销单填报"_s, InTheArea::Desk::Closed))
            return nullptr;
        auto* w = dynamic_cast<frm报销单处理*>(in.window());
        if (!w)
            return nullptr;
        QTest::mouseClick(child<QPushButton>(*w, u"cmdNew"_s), Qt::LeftButton);
        settle();
        auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 1);
        settle();
        testing::drive::typeText(u"lunch"_s);
        testing::drive::clickCell(lines, 1, 4);
        settle();
        return child<QPushButton>(*w, u"Picture4"_s)->isVisible() ? w : nullptr;
    }

private slots:
    void init()
    {
        ClaimWindowFixture::init();
        catalog::registerWindows(fixture_.session());
    }

    // Shift+Tab from the lines reaches the line's ×; Tab or Right from it
    // goes back to the lines, and Space there then empties nothing.
    void keysFromTheDeleteButtonStayInTheLines_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Right") << int(Qt::Key_Right);
    }
    void keysFromTheDeleteButtonStayInTheLines()
    {
        QFETCH(int, key);
        InTheArea in(fixture_.session(), QSize(1024, 700));
        frm报销单处理* w = typedLine(in);
        QVERIFY(w);
        auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        auto* remove = child<QPushButton>(*w, u"Picture4"_s);
        press(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));   // from 金额 to the lines
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(lines));
        press(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(remove));
        fixture_.messages().clear();
        press(QKeyCombination(Qt::Key(key)));
        QCOMPARE(testing::drive::nameOf(QApplication::focusWidget()), testing::drive::nameOf(lines));
        press(Qt::Key_Space);
        QCOMPARE(w->mode(), u"新增"_s);
        QCOMPARE(lines->textMatrix(1, 1), u"lunch"_s);
    }

    // 新报销单 reached by Tab from the line's 摘要 (the window's Tab round
    // going on from its last control to its first) and pressed by Space: over
    // lines typed and not saved it asks first (否 the default), and 否 keeps
    // them; 是, or lines that hold nothing typed or are saved, start the new
    // claim at once.
    void aNewClaimOverTypedLinesAsks_data()
    {
        QTest::addColumn<QString>("before");   // "typed", "erased" (typed, then taken out again) or "saved"
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("kept");
        QTest::newRow("typed, 否") << u"typed"_s << int(platform::Answer::No) << true << true;
        QTest::newRow("typed, 是") << u"typed"_s << int(platform::Answer::Yes) << true << false;
        QTest::newRow("typed, then erased") << u"erased"_s << int(platform::Answer::No) << false << false;
        QTest::newRow("saved") << u"saved"_s << int(platform::Answer::No) << false << false;
    }
    void aNewClaimOverTypedLinesAsks()
    {
        QFETCH(QString, before);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, kept);
        InTheArea in(fixture_.session(), QSize(1024, 700));
        frm报销单处理* w = typedLine(in);
        QVERIFY(w);
        auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        testing::drive::clickCell(lines, 1, 1);
        settle();
        auto* summary = child<QLineEdit>(*w, u"Text1"_s);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
        if (before == u"erased"_s) {
            summary->selectAll();
            press(Qt::Key_Delete);
            QCOMPARE(lines->textMatrix(1, 1), QString());
        } else if (before == u"saved"_s) {
            child<QComboBox>(*w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
            w->设置科目(u"660202"_s, u"差旅费"_s);
            testing::drive::clickCell(lines, 1, 4);
            settle();
            testing::drive::typeText(u"300"_s);
            fixture_.messages().answers = {platform::Answer::Yes};
            w->保存();
            QVERIFY(w->saveSucceeded());
            testing::drive::clickCell(lines, 1, 1);
            settle();
        }
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer(answer)};
        auto* create = child<QPushButton>(*w, u"cmdNew"_s);
        for (int i = 0; i < 8 && QApplication::focusWidget() != create; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(create));
        press(Qt::Key_Space);
        QCOMPARE(fixture_.messages().texts(), asked ? QStringList{claimTexts::dropTypedLines} : QStringList());
        if (asked) {
            const platform::Message& m = fixture_.messages().shown.constFirst();
            QCOMPARE(m.buttons, platform::Buttons::YesNo);
            QCOMPARE(m.defaultAnswer, std::optional(platform::Answer::No));
        }
        QCOMPARE(lines->textMatrix(1, 1), kept ? u"lunch"_s : QString());
        QCOMPARE(w->mode(), u"新增"_s);
    }

    // Space on the date's "…" drops the calendar, and the calendar takes the
    // keys: its arrows and page keys move the day, Enter takes it, Esc puts it
    // away with the date as it was; either way the keys go back to the "…".
    void theDroppedCalendarTakesTheKeys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("daysBack");     // where the last key but one moved the day from today
        QTest::addColumn<int>("monthsBack");
        QTest::addColumn<bool>("taken");       // the date box takes that day
        QTest::newRow("Left, then Esc") << QList<int>{Qt::Key_Left, Qt::Key_Escape} << 1 << 0 << false;
        QTest::newRow("PageUp, then Esc") << QList<int>{Qt::Key_PageUp, Qt::Key_Escape} << 0 << 1 << false;
        QTest::newRow("Left, then Enter") << QList<int>{Qt::Key_Left, Qt::Key_Return} << 1 << 0 << true;
    }
    void theDroppedCalendarTakesTheKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, daysBack);
        QFETCH(int, monthsBack);
        QFETCH(bool, taken);
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"报销单填报"_s, InTheArea::Desk::Closed));
        QWidget& w = *in.window();
        QTest::mouseClick(child<QPushButton>(w, u"cmdNew"_s), Qt::LeftButton);
        settle();
        auto* box = child<QLineEdit>(w, u"Text5(2)"_s);
        const QString before = box->text();
        auto* dots = child<QPushButton>(w, u"Command10(1)"_s);
        auto* calendar = child<QCalendarWidget>(w, u"MonthView1"_s);
        const QDate today = calendar->selectedDate();
        const auto shown = [](QDate d) { return u"%1/%2/%3"_s.arg(d.year()).arg(d.month()).arg(d.day()); };
        QCOMPARE(before, shown(today));
        dots->setFocus();
        press(Qt::Key_Space);
        QVERIFY(calendar->isVisible());
        QVERIFY2(calendar->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(testing::drive::nameOf(QApplication::focusWidget())));
        for (qsizetype i = 0; i + 1 < keys.size(); ++i)
            press(QKeyCombination(Qt::Key(keys[i])));
        const QDate moved = today.addDays(-daysBack).addMonths(-monthsBack);
        QCOMPARE(calendar->selectedDate(), moved);
        QVERIFY(calendar->isAncestorOf(QApplication::focusWidget()));
        press(QKeyCombination(Qt::Key(keys.constLast())));
        QVERIFY(!calendar->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dots));
        QCOMPARE(box->text(), taken ? shown(moved) : before);
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimWindowInTheArea)
#include "test_ClaimWindowInTheArea.moc"
