/*
 * Holds the box that showError puts up for an error to its expected text, title, icon and button.
 * Each data row pairs a form, a caller's title and an optional icon with the outcome; the test
 * shows one fixed error, number 13, through a recorder and compares what was recorded.
 */
#include "platform/AppError.h"
#include "platform/ErrorDisplay.h"
#include "platform/Messages.h"
#include "support/RecordingMessages.h"

#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;

// The data table keeps its cells by meta-type, and these are not Qt's own types.
Q_DECLARE_METATYPE(platform::ErrorForm)
Q_DECLARE_METATYPE(platform::Icon)
Q_DECLARE_METATYPE(std::optional<platform::Icon>)

class TestErrorDisplay : public QObject {
    Q_OBJECT
private slots:
    void box_data()
    {
        QTest::addColumn<platform::ErrorForm>("form");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<platform::Icon>>("named");
        // The columns up to here are what the caller passes; from here on, what the box must show.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<platform::Icon>("icon");
        // An empty optional leaves the icon to showError, which picks it by the title.
        const std::optional<platform::Icon> none;
        QTest::newRow("file name") << platform::ErrorForm::Short << QString() << none << u"13 类型不匹配"_s
                                   << platform::programFileTitle() << platform::Icon::Information;
        QTest::newRow("提示") << platform::ErrorForm::Numbered << u"提示"_s << none
                            << u"错误号：13\r\n错误描述：类型不匹配"_s << u"提示"_s << platform::Icon::Information;
        QTest::newRow("program title is the bare box")
            << platform::ErrorForm::Numbered << platform::programTitle() << none
            << u"错误号：13\r\n错误描述：类型不匹配"_s << platform::programTitle() << platform::Icon::None;
        QTest::newRow("description alone, program title")
            << platform::ErrorForm::Description << platform::programTitle() << none << u"类型不匹配"_s
            << platform::programTitle() << platform::Icon::None;
        // Same form and title as the bare box, yet Information instead of None: an icon the caller
        // names wins over the title's.
        QTest::newRow("named icon under the program title")
            << platform::ErrorForm::Numbered << platform::programTitle()
            << std::optional<platform::Icon>(platform::Icon::Information)
            << u"错误号：13\r\n错误描述：类型不匹配"_s << platform::programTitle() << platform::Icon::Information;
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
        // A failed comparison returns from the test, so shown[0] below is read only when it
        // exists.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, text);
        QCOMPARE(messages.shown[0].title, shownTitle);
        QCOMPARE(messages.shown[0].icon, icon);
        QCOMPARE(messages.shown[0].buttons, platform::Buttons::Ok);
    }
};

QTEST_GUILESS_MAIN(TestErrorDisplay)
#include "test_ErrorDisplay.moc"
