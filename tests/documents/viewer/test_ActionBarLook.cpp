/*
 * Checks how a caption looks and reacts once applyBarLook has set it up for an action index,
 * against a plain ActionLabel. Each row names an index and whether it shows a pressed border and a
 * hand cursor. The case then sends an enter event, a press and a release in that order, since the
 * border may exist only between press and release.
 */
#include "documents/viewer/ActionBarLook.h"
#include "platform/controls/ActionLabel.h"
#include "support/GuardedMain.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The captions of the desk and its viewers: which show a border while
// pressed, which the hand cursor, and none changes colour under the mouse.
class TestActionBarLook : public QObject {
    Q_OBJECT

private slots:
    void look_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("hand");
        // The two flags are independent: 81 has both, 79 only the hand, 11 only the border and 0
        // neither.
        QTest::newRow("81 取消/返回") << 81 << true << true;
        QTest::newRow("79 同意") << 79 << false << true;
        QTest::newRow("76 流转环节") << 76 << false << true;
        QTest::newRow("11 打印意见") << 11 << true << false;
        QTest::newRow("105 退出") << 105 << true << false;
        QTest::newRow("157 返回") << 157 << false << true;
        QTest::newRow("0 附件") << 0 << false << false;
    }
    void look()
    {
        QFETCH(int, index);
        QFETCH(bool, pressed);
        QFETCH(bool, hand);
        int clicks = 0;
        QWidget window;
        auto* label = new platform::ActionLabel(u"返回"_s, [&] { ++clicks; }, &window);
        documents::applyBarLook(*label, index);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QColor before = label->palette().color(QPalette::WindowText);
        // The event is sent straight to the label, so the result doesn't depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(label, &enter);
        QCOMPARE(label->palette().color(QPalette::WindowText), before);
        QCOMPARE(label->cursor().shape() == Qt::PointingHandCursor, hand);

        QTest::mousePress(label, Qt::LeftButton);
        QCOMPARE(label->showsPressed(), pressed);
        QTest::mouseRelease(label, Qt::LeftButton);
        QVERIFY(!label->showsPressed());
        // The look must not swallow the click: press and release together run the action once.
        QCOMPARE(clicks, 1);
    }

    // Other windows' captions keep the red under the mouse and no border.
    void plainCaption()
    {
        // No applyBarLook call here, so these are the label's own defaults.
        platform::ActionLabel label(u"编辑"_s, [] {});
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&label, &enter);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::red));
        QTest::mousePress(&label, Qt::LeftButton);
        QVERIFY(!label.showsPressed());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestActionBarLook)
#include "test_ActionBarLook.moc"
