#include "platform/core/Messages.h"
#include "support/GuardedMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Answer;
using platform::Buttons;

// The boxes on the screen: Enter presses the box's default button, the
// first one unless the message names another; a question asked before
// typed work goes keeps the work at Enter and drops it only at 是.
class TestMessages : public QObject {
    Q_OBJECT

    // Runs `ask` while a timer presses `key` in the box it shows, as the user
    // does, into the control that has the keys; answers the box's text.
    static QString pressInTheBox(const std::function<void()>& ask, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        auto shownText = std::make_shared<QString>();
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, shownText, key, modifiers] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            timer->stop();
            *shownText = box->text();
            QWidget* keys = QApplication::focusWidget();
            QTest::keyClick(keys && box->isAncestorOf(keys) ? keys : box, key, modifiers);
        });
        timer->start();
        ask();
        delete timer;
        return *shownText;
    }

private slots:
    void enterPressesTheDefault_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("named");   // -1: none
        QTest::addColumn<int>("answer");
        QTest::newRow("是/否") << int(Buttons::YesNo) << -1 << int(Answer::Yes);
        QTest::newRow("是/否, 否 named") << int(Buttons::YesNo) << int(Answer::No) << int(Answer::No);
        QTest::newRow("确定/取消, 取消 named") << int(Buttons::OkCancel) << int(Answer::Cancel) << int(Answer::Cancel);
    }
    void enterPressesTheDefault()
    {
        QFETCH(int, buttons);
        QFETCH(int, named);
        QFETCH(int, answer);
        platform::QtMessageService service;
        platform::Message message(u"是否继续？"_s, platform::Icon::Question, Buttons(buttons));
        if (named >= 0)
            message.defaultAnswer = Answer(named);
        Answer given = Answer::Abort;
        const QString shown = pressInTheBox([&] { given = service.show(nullptr, message); }, Qt::Key_Return);
        QCOMPARE(shown, message.text);
        QCOMPARE(int(given), answer);
    }

    void aQuestionBeforeTypedWorkGoesKeepsItAtEnter()
    {
        platform::QtMessageService service;
        const QString question = u"常用语已修改，是否放弃修改？"_s;
        bool drops = true;
        QCOMPARE(pressInTheBox([&] { drops = service.mayDropTypedWork(nullptr, question); }, Qt::Key_Return), question);
        QVERIFY(!drops);
        QCOMPARE(pressInTheBox([&] { drops = service.mayDropTypedWork(nullptr, question); }, Qt::Key_Y, Qt::AltModifier),
                 question);
        QVERIFY(drops);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestMessages)
#include "test_Messages.moc"
