/*
 * Checks how a caught error becomes a message box. Each test passes a RecordingMessages to
 * showError or to an ErrorReport, so the boxes are collected in a list and the test compares text,
 * title and icon there. The first test calls showError directly with one fixed error and varies
 * form, title and icon. The later ones go through ErrorReport, whose run executes a piece of work,
 * shows what it throws and returns false, and whose looks can be swapped for one handler or one
 * kind of error. The last test also captures the log.
 */
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/core/Money.h"
#include "support/LoggedErrors.h"
#include "support/RecordingMessages.h"

#include <QtTest>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

// Lets the data tables hold these types as columns. QFETCH looks a column up by name and checks
// its type, so a row's type has to match the column's exactly.
Q_DECLARE_METATYPE(platform::ErrorForm)
Q_DECLARE_METATYPE(platform::Icon)
Q_DECLARE_METATYPE(std::optional<platform::Icon>)

class TestErrorDisplay : public QObject {
    Q_OBJECT
private slots:
    // The first three columns are the arguments for showError, the last three the box expected
    // from them. The error is the same in every row, number 13 with one description, so any
    // difference between rows comes from form, title or named icon.
    void box_data()
    {
        QTest::addColumn<platform::ErrorForm>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<platform::Icon>>("named");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<platform::Icon>("icon");
        const std::optional<platform::Icon> none;
        // With an empty title the box is expected to carry programFileTitle() instead, and the
        // Short form puts number and description on one line with a space between.
        QTest::newRow("file name") << platform::ErrorForm::Short << QString() << none << u"13 类型不匹配"_s
                                   << platform::programFileTitle() << platform::Icon::Information;
        QTest::newRow("提示") << platform::ErrorForm::Numbered << u"提示"_s << none
                            << u"错误号：13\r\n错误描述：类型不匹配"_s << u"提示"_s << platform::Icon::Information;
        // Same form as the row before, yet no icon: when none is named, the title decides, and
        // programTitle() gives Icon::None where another title gives Information.
        QTest::newRow("program title is the bare box")
            << platform::ErrorForm::Numbered << platform::programTitle() << none
            << u"错误号：13\r\n错误描述：类型不匹配"_s << platform::programTitle() << platform::Icon::None;
        QTest::newRow("description alone, program title")
            << platform::ErrorForm::Description << platform::programTitle() << none << u"类型不匹配"_s
            << platform::programTitle() << platform::Icon::None;
        // A named icon wins over the title's choice, so this box has Information although its
        // title is programTitle().
        QTest::newRow("named icon under the program title")
            << platform::ErrorForm::Numbered << platform::programTitle()
            << std::optional<platform::Icon>(platform::Icon::Information)
            << u"错误号：13\r\n错误描述：类型不匹配"_s << platform::programTitle() << platform::Icon::Information;
        QTest::newRow("number and description joined by a bar")
            << platform::ErrorForm::Piped << platform::programTitle() << none << u"13|类型不匹配"_s
            << platform::programTitle() << platform::Icon::None;
        // Inline differs from Numbered in its punctuation too: ASCII colons, a space instead of
        // the line break, and a space after the second colon only.
        QTest::newRow("one line") << platform::ErrorForm::Inline << u"提示"_s << none
                                  << u"错误号:13 错误描述: 类型不匹配"_s << u"提示"_s << platform::Icon::Information;
    }
    void box()
    {
        QFETCH(platform::ErrorForm, form);
        QFETCH(QString, title);
        QFETCH(std::optional<platform::Icon>, named);
        QFETCH(QString, text);
        QFETCH(QString, shownTitle);
        QFETCH(platform::Icon, icon);
        testing::RecordingMessages messages;
        platform::showError(messages, nullptr, platform::AppError(13, u"类型不匹配"_s), form, title, named);
        // QCOMPARE leaves the test function when it fails, so shown[0] below is read only when
        // exactly one box was recorded.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, text);
        QCOMPARE(messages.shown[0].title, shownTitle);
        QCOMPARE(messages.shown[0].icon, icon);
        QCOMPARE(messages.shown[0].buttons, platform::Buttons::Ok);
    }

    // A window's report runs a handler's work: what the work throws is shown
    // once in the window's look, with any words after it, and the handler
    // learns whether the work ran through.
    void reportRunsWork()
    {
        testing::RecordingMessages messages;
        const platform::ErrorReport report(
            messages, nullptr,
            platform::ErrorLook(platform::ErrorForm::Piped, platform::programTitle()).followedBy(u"\n请重新按[同意]按钮"_s));
        // Counts the starts of the work, which tells work that ran and failed from work that was
        // never run.
        int ran = 0;
        QVERIFY(report.run([&] { ++ran; }));
        QCOMPARE(ran, 1);
        QVERIFY(messages.shown.isEmpty());
        // The counter goes up before the throw, so ran reaches 2 while run still returns false.
        QVERIFY(!report.run([&] {
            ++ran;
            throw platform::RuleError(u"单据已被处理"_s, 7);
        }));
        QCOMPARE(ran, 2);
        // Piped joins number 7 and the description with a bar, and the followedBy words come
        // straight after; their line break is part of those words.
        QCOMPARE(messages.texts(), QStringList{u"7|单据已被处理\n请重新按[同意]按钮"_s});
        QCOMPARE(messages.shown[0].icon, platform::Icon::None);
        QCOMPARE(messages.shown[0].title, platform::programTitle());

        // Another look for one handler keeps the window.
        messages.clear();
        // The look given to as() replaces the report's own entirely: the bar, the number and the
        // followedBy words are gone, and the precededBy words stand in front of the description.
        report.as(platform::ErrorLook(platform::ErrorForm::Description, u"提醒"_s).precededBy(u"错误信息："_s))
            .show(platform::AppError(13, u"类型不匹配"_s));
        QCOMPARE(messages.texts(), QStringList{u"错误信息：类型不匹配"_s});
        QCOMPARE(messages.shown[0].title, u"提醒"_s);
        QCOMPARE(messages.shown[0].icon, platform::Icon::Information);
    }

    // A window that words the system's refusals apart shows them in their
    // own look, and every other failure in its usual one.
    void refusalsInTheirOwnLook()
    {
        testing::RecordingMessages messages;
        // The third argument is the usual look, here without a title, and the fourth is the look
        // for refusals. Both use the Description form, so only title and icon can show which one
        // was taken.
        const platform::ErrorReport report(messages, nullptr, {platform::ErrorForm::Description},
                                           platform::ErrorLook{platform::ErrorForm::Description, platform::programTitle()});
        report.show(platform::RuleError(u"请先选择项目"_s));
        // A DbError counts as an ordinary failure, not a refusal, so it falls to the usual look
        // and gets programFileTitle(). Its number and statement stay out of the box.
        report.show(platform::DbError(u"no such table: T"_s, 1, u"SELECT 1 FROM T"_s, {}, {}));
        QCOMPARE(messages.texts(), (QStringList{u"请先选择项目"_s, u"no such table: T"_s}));
        QCOMPARE(messages.shown[0].title, platform::programTitle());
        QCOMPARE(messages.shown[0].icon, platform::Icon::None);
        QCOMPARE(messages.shown[1].title, platform::programFileTitle());
        QCOMPARE(messages.shown[1].icon, platform::Icon::Information);
    }

    // A handler that words one kind of error apart does so in one call: that
    // kind (and the kinds built on it) in its look, a kind given later before
    // one given earlier and before the window's refusals, every other failure
    // as the report shows it.
    void kindInItsOwnLook_data()
    {
        // Selects which exception the work throws: 0 MoreThanCentsError, 1 RuleError, any other
        // value a plain AppError.
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("the kind asked for") << 0 << platform::amountTexts::twoDecimals << u"提醒"_s;
        QTest::newRow("a refusal of another kind") << 1 << u"请先选择项目"_s << platform::programTitle();
        QTest::newRow("any other failure") << 2 << u"6 溢出"_s << platform::programFileTitle();
    }
    void kindInItsOwnLook()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QFETCH(QString, title);
        testing::RecordingMessages messages;
        const platform::ErrorReport window(messages, nullptr, {platform::ErrorForm::Short},
                                           platform::ErrorLook{platform::ErrorForm::Description, platform::programTitle()});
        // withLook hands back a report that adds the look for this one kind to what window already
        // has, which is why rows 1 and 2 still show window's own looks.
        const platform::ErrorReport report =
            window.withLook<platform::MoreThanCentsError>({platform::ErrorForm::Description, u"提醒"_s});
        QVERIFY(!report.run([&] {
            if (error == 0)
                throw platform::MoreThanCentsError();
            if (error == 1)
                throw platform::RuleError(u"请先选择项目"_s);
            throw platform::AppError(6, u"溢出"_s);
        }));
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(messages.shown[0].title, title);
    }

    // What is not an AppError is no handler's to word: it passes on to the
    // application object, which shows it.
    void reportLeavesOtherExceptions()
    {
        testing::RecordingMessages messages;
        const platform::ErrorReport report(messages, nullptr);
        // The exception has to leave run itself; had run caught it and returned false, this check
        // would fail.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, report.run([] { throw std::logic_error("bug"); }));
        QVERIFY(messages.shown.isEmpty());
    }

    // A failed statement is logged with its number, state and statement,
    // never with its bound values.
    void databaseErrorIsLogged()
    {
        testing::RecordingMessages messages;
        const platform::ErrorReport report(messages, nullptr, {platform::ErrorForm::Description});
        QStringList logged;
        {
            // Captures errors for as long as it lives, so the lines are copied to logged before
            // the block ends.
            const testing::LoggedErrors log;
            report.run([] {
                // The password is passed only in the list of bound values, while the statement
                // holds just a placeholder. Finding it in the log would therefore mean the values
                // had been written out.
                throw platform::DbError(u"UNIQUE constraint failed: 用户.口令"_s, 19, u"UPDATE 用户 SET 口令 = ?"_s,
                                        {u"secret-password"_s}, u"save"_s,
                                        QString::fromUtf16(platform::embeddedEngineState));
            });
            logged = log.lines();
        }
        QCOMPARE(messages.texts(), QStringList{u"UNIQUE constraint failed: 用户.口令"_s});
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged[0].contains(u"UPDATE 用户 SET 口令 = ?"_s));
        QVERIFY(logged[0].contains(u"19"_s));
        QVERIFY(logged[0].contains(u"SQLITE"_s));
        QVERIFY(!logged[0].contains(u"secret-password"_s));
    }
};

// Runs without a GUI application, which is enough because the boxes are recorded rather than
// opened as widgets.
QTEST_GUILESS_MAIN(TestErrorDisplay)
#include "test_ErrorDisplay.moc"
