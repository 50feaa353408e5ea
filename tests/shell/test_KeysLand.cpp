// The keys' check of the walks (support/KeysLand.h) itself: a window of two
// boxes and a rule of this test's own in front of every key, as a faulty rule
// of the client's would stand, each way a key can go astray that the check
// must name, and the ways a box turns a key away itself, or shows what
// follows from the typing in another, that it must let be.

#include "support/FocusSeenCheck.h"
#include "support/GuardedMain.h"
#include "support/KeysLand.h"
#include "support/UserKeys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What the rule in front of the keys does with a key at the first box.
enum class Astray { None, Swallowed, SwallowedImeText, IntoTheOther, IntoBoth, WrittenIntoTheOther, ModifierMoves };

class FaultyRule : public QObject {
public:
    FaultyRule(Astray how, QLineEdit* first, QLineEdit* second) : how_(how), first_(first), second_(second)
    {
        qApp->installEventFilter(this);
    }
    ~FaultyRule() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != first_)
            return false;
        const bool key = event->type() == QEvent::KeyPress;
        const auto* pressed = key ? static_cast<QKeyEvent*>(event) : nullptr;
        switch (how_) {
        case Astray::None:
            return false;
        case Astray::Swallowed:   // taken, the focus moved on
            if (!key || pressed->text().isEmpty())
                return false;
            second_->setFocus();
            return true;
        case Astray::SwallowedImeText:
            return event->type() == QEvent::InputMethod;
        case Astray::IntoTheOther:   // handed to the other box
            if (!key || pressed->text().isEmpty())
                return false;
            QApplication::sendEvent(second_, event);
            return true;
        case Astray::IntoBoth:   // handed to the other box as well
            if (!key || pressed->text().isEmpty())
                return false;
            QApplication::sendEvent(second_, event);
            return false;
        case Astray::WrittenIntoTheOther:   // its text put into the other box
            if (!key || pressed->text().isEmpty())
                return false;
            second_->insert(pressed->text());
            return true;
        case Astray::ModifierMoves:
            if (!key || pressed->key() != Qt::Key_Shift)
                return false;
            second_->setFocus();
            return true;
        }
        return false;
    }

private:
    Astray how_;
    QLineEdit* first_;
    QLineEdit* second_;
};

// A rule that types a printable key into the box itself, in front of the
// client's rules, as a client rule that let the key in wrongly would.
class StraightIn : public QObject {
public:
    explicit StraightIn(QWidget* box) : box_(box) { qApp->installEventFilter(this); }
    ~StraightIn() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress
            || static_cast<QKeyEvent*>(event)->text().isEmpty())
            return false;
        static_cast<QObject*>(box_)->event(event);
        return true;
    }

private:
    QWidget* box_;
};

} // namespace

class TestKeysLand : public QObject {
    Q_OBJECT

private slots:
    void keysAstray_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("figuresOnly");   // the first box takes figures alone
        QTest::addColumn<bool>("follows");       // the second box shows the first one's text as it changes
        QTest::addColumn<QString>("typed");      // "ime:" text an input method hands over, "shift" Shift alone
        QTest::addColumn<QString>("fault");      // what the check says, empty: nothing
        QTest::newRow("lands") << int(Astray::None) << false << false << u"1234"_s << QString();
        QTest::newRow("an input method's text lands")
            << int(Astray::None) << false << false << u"ime:张三"_s << QString();
        QTest::newRow("its validator refuses a letter") << int(Astray::None) << true << false << u"a"_s << QString();
        QTest::newRow("Shift alone") << int(Astray::None) << false << false << u"shift"_s << QString();
        QTest::newRow("lands, and the other box follows") << int(Astray::None) << false << true << u"b"_s << QString();
        QTest::newRow("an input method's text lands, and the other box follows")
            << int(Astray::None) << false << true << u"ime:张三"_s << QString();
        QTest::newRow("swallowed, the rest in the other box")
            << int(Astray::Swallowed) << false << false << u"1234"_s << u"taken before it reached the box"_s;
        QTest::newRow("an input method's text swallowed")
            << int(Astray::SwallowedImeText) << false << false << u"ime:张三"_s << u"taken before it reached the box"_s;
        QTest::newRow("into the other box")
            << int(Astray::IntoTheOther) << false << false << u"1"_s << u"went into Text2"_s;
        QTest::newRow("into the other box, which follows the first")
            << int(Astray::IntoTheOther) << false << true << u"1"_s << u"went into Text2"_s;
        QTest::newRow("into both boxes") << int(Astray::IntoBoth) << false << false << u"1"_s << u"went into Text2"_s;
        QTest::newRow("written into the other box")
            << int(Astray::WrittenIntoTheOther) << false << false << u"1"_s << u"went into Text2"_s;
        QTest::newRow("Shift alone moves the focus")
            << int(Astray::ModifierMoves) << false << false << u"shift"_s << u"moved the focus to Text2"_s;
    }
    void keysAstray()
    {
        QFETCH(int, how);
        QFETCH(bool, figuresOnly);
        QFETCH(bool, follows);
        QFETCH(QString, typed);
        QFETCH(QString, fault);
        QWidget window;
        window.setObjectName(u"frmTwoBoxes"_s);
        auto* first = new QLineEdit(&window);
        first->setObjectName(u"Text1"_s);
        if (figuresOnly)
            first->setValidator(new QIntValidator(first));
        auto* second = new QLineEdit(&window);
        second->setObjectName(u"Text2"_s);
        second->setText(u"25200"_s);
        if (follows)
            QObject::connect(first, &QLineEdit::textChanged, second, &QLineEdit::setText);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), first);

        FaultyRule rule(Astray(how), first, second);
        testing::KeysLandCheck check({}, false);   // made after the rule: it sees the keys first
        if (typed == u"shift"_s)
            testing::drive::pressAlone(Qt::Key_Shift);
        else if (typed.startsWith(u"ime:"_s))
            testing::drive::inputMethodText(typed.mid(4));
        else
            testing::drive::typeText(typed);

        QVERIFY(check.keysChecked() > 0);
        if (fault.isEmpty())
            QVERIFY2(check.firstFault().isEmpty(), qPrintable(check.firstFault()));
        else
            QVERIFY2(check.firstFault().contains(fault), qPrintable(check.firstFault()));
    }

    // What a box takes shows as it is typed: the check names a key let into
    // a box whose text stands under an opaque panel over it or clipped by the
    // frame it stands in, and lets be the key whose text shows in the part seen.
    void typingShows_data()
    {
        QTest::addColumn<QString>("where");   // "panel:<covered left, right>" or "clipped"
        QTest::addColumn<QString>("fault");
        QTest::newRow("the panel over the box's right, the text at its left")
            << u"panel:120,300"_s << QString();
        QTest::newRow("the panel over the box's left, where the text goes")
            << u"panel:0,180"_s << u"does not show"_s;
        QTest::newRow("the lines typed below what the box's frame shows") << u"clipped"_s << u"does not show"_s;
    }
    void typingShows()
    {
        QFETCH(QString, where);
        QFETCH(QString, fault);
        QWidget window;
        window.setObjectName(u"frmCovered"_s);
        window.resize(320, 200);
        QWidget* box = nullptr;
        if (where.startsWith(u"panel:"_s)) {
            const QStringList span = where.mid(6).split(u',');
            auto* line = new QLineEdit(&window);
            line->setObjectName(u"Text1"_s);
            line->setGeometry(10, 20, 290, 24);
            auto* panel = new QWidget(&window);   // opaque, as the client's panels are
            panel->setObjectName(u"Picture1"_s);
            panel->setAutoFillBackground(true);
            panel->setGeometry(10 + span.at(0).toInt(), 10, span.at(1).toInt() - span.at(0).toInt(), 60);
            panel->raise();
            box = line;
        } else {
            auto* frame = new QWidget(&window);   // shows the box's first lines, clips the rest
            frame->setGeometry(10, 10, 300, 80);
            auto* text = new QPlainTextEdit(frame);
            text->setObjectName(u"Text2"_s);
            text->setGeometry(0, 0, 280, 400);
            text->setPlainText(QString(u"行\n"_s).repeated(20));
            box = text;
        }
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        if (auto* text = qobject_cast<QPlainTextEdit*>(box))
            QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);   // to the last line, out of sight
        // The client's own rules keep such keys out: a rule in front of
        // them lets them in, and the focus check, which would name the focus
        // first, waits.
        const testing::FocusSeenCheck::Pause letIn;
        StraightIn rule(box);
        testing::KeysLandCheck check({}, false);
        testing::drive::typeText(u"12"_s);
        QVERIFY(check.keysChecked() > 0);
        if (fault.isEmpty())
            QVERIFY2(check.firstFault().isEmpty(), qPrintable(check.firstFault()));
        else
            QVERIFY2(check.firstFault().contains(fault), qPrintable(check.firstFault()));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestKeysLand)
#include "test_KeysLand.moc"
