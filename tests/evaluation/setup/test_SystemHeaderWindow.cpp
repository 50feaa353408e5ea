#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/SetupFixture.h"
#include "evaluation/setup/WindowDriving.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using evaluation::setup::Frm考评体系名称设置;
using namespace setupdrive;

// The header window of an evaluation system, as 王芳 at GW004 keeps the
// demo systems.
class TestSystemHeaderWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

private slots:
    void init()
    {
        setupfixture::startAsKeeper(fixture_);
    }

    // 备注 at its limit of 500 characters, its last a c: a combining accent
    // typed, committed by an input method or pasted after it is cut, and
    // the c stays (the two would make one character, which a cut does not
    // split); 确定 stores the note as it was.
    void aNoteAtItsLimitKeepsItsLastLetter_data()
    {
        QTest::addColumn<QString>("gesture");   // "typed", "input method" or "pasted"
        QTest::newRow("typed") << u"typed"_s;
        QTest::newRow("input method") << u"input method"_s;
        QTest::newRow("pasted") << u"pasted"_s;
    }
    void aNoteAtItsLimitKeepsItsLastLetter()
    {
        QFETCH(QString, gesture);
        const qint64 system =
            fixture_.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
        auto* w = new Frm考评体系名称设置(fixture_.session());
        w->takeOpenTags({system, 0}, [](const auto&, int position) { return position; });
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto* note = child<QPlainTextEdit>(*w, u"Text1(3)"_s);
        QTest::mouseClick(note->viewport(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(note));
        QTest::keyClick(note, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(note, Qt::Key_Delete);
        const QString full = QString(499, u'a') + u"c"_s;
        QTest::keyClicks(note, full);
        QCoreApplication::processEvents();
        QCOMPARE(note->toPlainText(), full);
        const QString accent = u"\u0301"_s;
        if (gesture == u"typed"_s) {
            type(note, accent);
        } else if (gesture == u"input method"_s) {
            QInputMethodEvent composing(accent, {});
            QCoreApplication::sendEvent(note, &composing);
            QInputMethodEvent commit;
            commit.setCommitString(accent);
            QCoreApplication::sendEvent(note, &commit);
        } else {
            QGuiApplication::clipboard()->setText(accent);
            QTest::keyClick(note, Qt::Key_V, Qt::ControlModifier);
        }
        QCoreApplication::processEvents();   // the box cuts once the edit is done
        QCOMPARE(note->toPlainText(), full);
        click(*w, u"Command1"_s);   // 确定
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(fixture_.directly(u"SELECT 备注 FROM 考评体系标识 NOT INDEXED WHERE 标识ID = "_s
                                   + QString::number(system)),
                 QStringList{full});
        w->close();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSystemHeaderWindow)
#include "test_SystemHeaderWindow.moc"
