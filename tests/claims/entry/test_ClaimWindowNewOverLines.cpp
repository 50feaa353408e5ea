// 报销单填报 in the main window's area, a new claim's first line typed: the
// keys stay among the lines from the line's ×, and 新报销单 over lines typed
// and not saved asks before it empties them, as the client's other ways of
// dropping typed work ask.

#include "WindowCatalog.h"
#include "claims/entry/ClaimService.h"
#include "claims/entry/ClaimWindowFixture.h"
#include "support/InTheArea.h"
#include "support/UserKeys.h"

using testing::drive::InTheArea;
using testing::drive::press;
using testing::drive::settle;

class TestClaimWindowNewOverLines : public QObject, ClaimWindowFixture {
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
};

QUENLOR_GUARDED_TEST_MAIN(TestClaimWindowNewOverLines)
#include "test_ClaimWindowNewOverLines.moc"
