// The keys in the sign-off drafting windows. Tab goes through a sheet as
// the eye reads it: from 事由 on to the fields of the sign-off's kind
// beneath it, and only then to the attachments and the buttons under them.
// The household picker is worked as a tree: the arrows move, Enter or Space
// takes the household.

#include "signoff/frmKRP减免签报.h"
#include "signoff/frmKRP收费标准调整签报.h"
#include "signoff/frm业户更名签报.h"
#include "signoff/SignoffDrafter.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSignoffTabOrder : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    std::unique_ptr<QWidget> open(const QString& window)
    {
        if (window == u"frm业户更名签报"_s)
            return std::make_unique<signoff::frm业户更名签报>(fixture_.session());
        if (window == u"frmKRP减免签报"_s)
            return std::make_unique<signoff::frmKRP减免签报>(fixture_.session());
        return std::make_unique<signoff::frmKRP收费标准调整签报>(fixture_.session());
    }

private slots:
    void init() { signoffDrafterCase(fixture_); }

    void tabGoesFromTheReasonToTheKindsFields_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("fields");   // the kind's own, in the order Tab reaches them
        QTest::newRow("业户更名签报") << u"frm业户更名签报"_s << u"Text4"_s << QStringList{u"Text2"_s, u"Text3"_s};
        QTest::newRow("减免签报") << u"frmKRP减免签报"_s << u"Text1"_s
                              << QStringList{u"Combo5"_s, u"DTPicker3"_s, u"Combo3"_s, u"DTPicker5"_s,
                                             u"DTPicker4"_s, u"Text11"_s};
        QTest::newRow("收费标准调整签报") << u"frmKRP收费标准调整签报"_s << u"Text2"_s
                                  << QStringList{u"Combo1"_s, u"DTPicker1"_s, u"Combo3"_s, u"Text4"_s};
    }
    void tabGoesFromTheReasonToTheKindsFields()
    {
        QFETCH(QString, window);
        QFETCH(QString, reason);
        QFETCH(QStringList, fields);
        const std::unique_ptr<QWidget> w = open(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        testing::drive::makeActive(w.get());
        auto* box = w->findChild<QWidget*>(reason);
        QVERIFY(box && box->isVisible());
        testing::drive::tabInto(box);
        QCOMPARE(QApplication::focusWidget(), box);
        // The stops from 事由 up to the attachments.
        QStringList reached;
        for (int i = 0; i < 40; ++i) {
            testing::drive::keyAtFocus(Qt::Key_Tab);
            QWidget* at = QApplication::focusWidget();
            QVERIFY(at);
            // A part of a box (a date box's own line) counts as the box.
            QWidget* named = at;
            while (named->objectName().isEmpty() || named->objectName().startsWith(u"qt_"_s))
                named = named->parentWidget();
            if (named->objectName() == u"Command3"_s || named->objectName() == u"ListView1"_s || named == box)
                break;
            if (reached.isEmpty() || reached.last() != named->objectName())
                reached << named->objectName();
        }
        QStringList inOrder;
        for (const QString& name : reached)
            if (fields.contains(name))
                inOrder << name;
        QCOMPARE(inOrder, fields);
    }

    // 新签报, the estate by Down, Tab into the households: the arrows go
    // through the buildings and their households, taking none (the picker
    // stays, the sheet's household box stays empty), and the key taking the
    // household reached writes it into the sheet and closes the picker.
    void theHouseholdPickerTakesTheHouseholdTheKeysChoose_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("newButton");
        QTest::addColumn<QString>("nameBox");
        QTest::newRow("减免签报, Enter") << u"frmKRP减免签报"_s << int(Qt::Key_Return) << u"Command8"_s << u"Text13"_s;
        QTest::newRow("减免签报, Space") << u"frmKRP减免签报"_s << int(Qt::Key_Space) << u"Command8"_s << u"Text13"_s;
        QTest::newRow("业户更名签报, Enter") << u"frm业户更名签报"_s << int(Qt::Key_Return) << u"Command1"_s << u"Text2"_s;
    }
    void theHouseholdPickerTakesTheHouseholdTheKeysChoose()
    {
        using namespace testing::drive;
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(QString, newButton);
        QFETCH(QString, nameBox);
        const std::unique_ptr<QWidget> w = open(window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        makeActive(w.get());
        QTest::mouseClick(child<QPushButton>(*w, newButton), Qt::LeftButton);   // 新签报
        auto* picker = child<QWidget>(*w, u"Picture2"_s);
        QVERIFY(picker->isVisible());
        auto* estates = child<QComboBox>(*w, u"Combo1"_s);
        tabInto(estates);
        keyAtFocus(Qt::Key_Down);
        QCOMPARE(estates->currentIndex(), 0);
        auto* households = child<QTreeWidget>(*w, u"TreeView1"_s);
        QVERIFY(households->topLevelItemCount() > 0);
        keyAtFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(households));
        auto* name = child<QLineEdit>(*w, nameBox);
        const QString wanted = u"101室  [刘一]"_s;
        for (int i = 0; i < 40; ++i) {
            QTreeWidgetItem* at = households->currentItem();
            if (at && at->text(0) == wanted)
                break;
            if (at && at->childCount() > 0 && !at->isExpanded())
                keyAtFocus(Qt::Key_Right);
            else
                keyAtFocus(Qt::Key_Down);
            QVERIFY2(picker->isVisible(), qPrintable(households->currentItem()->text(0)));
            QCOMPARE(name->text(), QString());
        }
        QVERIFY(households->currentItem());
        QCOMPARE(households->currentItem()->text(0), wanted);
        // Moving on and back passes another household, taking it neither.
        keyAtFocus(Qt::Key_Down);
        keyAtFocus(Qt::Key_Up);
        QVERIFY(picker->isVisible());
        QCOMPARE(name->text(), QString());
        QCOMPARE(households->currentItem()->text(0), wanted);

        keyAtFocus(Qt::Key(key));
        QVERIFY(!picker->isVisible());
        QCOMPARE(name->text(), u"刘一"_s);
        const QString title = window == u"frmKRP减免签报"_s ? u"Label2"_s : u"Label6"_s;
        QCOMPARE(child<QLabel>(*w, title)->text(), households->currentItem()->parent()->text(0) + wanted);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSignoffTabOrder)
#include "test_SignoffTabOrder.moc"
