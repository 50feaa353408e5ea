#include "platform/core/AppError.h"
#include "platform/db/Schema.h"
#include "platform/controls/StoredText.h"
#include "platform/controls/UiHelpers.h"
#include "support/GuardedMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

using namespace Qt::StringLiterals;

// Text boxes take no more characters than the column their text is stored
// in: the server refuses a longer value, the embedded file would keep it.
class TestTextLengths : public QObject {
    Q_OBJECT

    static void paste(QWidget* box, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();   // a box of several lines cuts once the paste is done
    }
    static void typeKeys(QWidget* box, const QString& keys)
    {
        box->setFocus();
        QTest::keyClicks(box, keys);
        QCoreApplication::processEvents();
    }

private slots:
    // The length a column's type gives, read from the schema.
    void lengthOfAColumn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("NVARCHAR(1000)") << u"公司文件信息"_s << u"摘要"_s << 1000;
        QTest::newRow("NVARCHAR(50), not null") << u"公司文件信息"_s << u"编号"_s << 50;
        QTest::newRow("names in another case") << u"XZ文件记录"_s << u"uniqueid"_s << 0;
        QTest::newRow("NVARCHAR(MAX): no limit") << u"XZ文件记录"_s << u"文件内容"_s << 0;
        QTest::newRow("a date holds no text") << u"XZ文件记录"_s << u"拟稿日期"_s << 0;
        QTest::newRow("the last column") << u"公司文件信息"_s << u"附件后缀"_s << 260;
    }
    void lengthOfAColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, length);
        QCOMPARE(platform::textColumnLength(table, column), length);
    }

    // A name the schema lacks is a fault of the caller, not a box without a
    // limit.
    void anUnknownNameIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(platform::AppError, platform::textColumnLength(u"没有的表"_s, u"编号"_s));
        QVERIFY_THROWS_EXCEPTION(platform::AppError, platform::textColumnLength(u"公司文件信息"_s, u"没有的列"_s));
        QLineEdit box;
        QVERIFY_THROWS_EXCEPTION(platform::AppError, platform::limitToColumn(&box, u"公司文件信息"_s, u"没有的列"_s));
    }

    // A one-line box: typing stops at the limit, a paste is cut to what still
    // fits where it goes, the rest of the text stays.
    void aLineBoxTakesNoMore()
    {
        QLineEdit box;   // 编号: 50 characters
        platform::limitToColumn(&box, u"公司文件信息"_s, u"编号"_s);
        box.show();
        typeKeys(&box, QString(48, u'a'));
        typeKeys(&box, u"bcdef"_s);
        QCOMPARE(box.text(), QString(48, u'a') + u"bc"_s);
        QVERIFY(box.isModified());

        box.clear();
        typeKeys(&box, u"xy"_s);
        box.setCursorPosition(1);
        paste(&box, QString(60, u'编'));
        QCOMPARE(box.text(), u"x"_s + QString(48, u'编') + u"y"_s);
        QCOMPARE(box.cursorPosition(), 49);
    }

    // A value the window sets stays whole, even one longer than the column
    // (the embedded file may hold one): the user can shorten it, not lengthen it.
    void aStoredLongerValueStaysWhole()
    {
        QLineEdit box;
        platform::limitToColumn(&box, u"公司文件信息"_s, u"编号"_s);
        box.show();
        const QString stored = QString(55, u'号');
        box.setText(stored);
        QCOMPARE(box.text(), stored);
        box.end(false);
        typeKeys(&box, u"z"_s);
        QCOMPARE(box.text(), stored);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QString(54, u'号'));
    }

    // A box of several lines: the same for typing and pasting, a line break
    // counting as the two characters it is stored as (CR LF); a text the
    // window sets stays whole.
    void aTextBoxTakesNoMore()
    {
        QPlainTextEdit box;   // 审批意见: 500 characters
        platform::limitToColumn(&box, u"报销单审批"_s, u"审批意见"_s);
        box.show();
        paste(&box, QString(300, u'意') + u"\n"_s + QString(300, u'见'));
        QCOMPARE(box.toPlainText(), QString(300, u'意') + u"\n"_s + QString(198, u'见'));
        typeKeys(&box, u"abc"_s);
        QCOMPARE(platform::storedText(&box).size(), 500);

        const QString stored = QString(520, u'旧');
        box.setPlainText(stored);
        QCoreApplication::processEvents();
        QCOMPARE(box.toPlainText(), stored);
        box.moveCursor(QTextCursor::End);
        typeKeys(&box, u"x"_s);
        QCOMPARE(box.toPlainText(), stored);

        QTextEdit rich;   // 审批内容: 1000 characters
        platform::limitToColumn(&rich, u"工作日志流转情况"_s, u"审批内容"_s);
        rich.show();
        paste(&rich, QString(1200, u'阅'));
        QCOMPARE(rich.toPlainText(), QString(1000, u'阅'));
    }

    // A cut never splits a character: a pair of surrogates, an emoji and its
    // skin tone, a letter and its accent, as a one-line box and a box of
    // several lines cut a paste (in front of what the box held before).
    void aCutKeepsWholeCharacters_data()
    {
        QTest::addColumn<QString>("box");   // "line": 编号, 50; "lines": 审批意见, 500
        QTest::addColumn<QString>("before");   // pasted first; the second paste goes in front
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const QString forty9(49, u'编');
        const QString four99(499, u'意');
        QTest::newRow("line, an emoji") << u"line"_s << QString() << forty9 + u"😀"_s << forty9;
        QTest::newRow("line, an emoji and its skin tone")
            << u"line"_s << QString() << QString(47, u'编') + u"👍🏽"_s << QString(47, u'编');
        QTest::newRow("line, a letter and its accent")
            << u"line"_s << QString() << forty9 + u"é"_s << forty9;
        QTest::newRow("line, in front of an emoji of the same first half")
            << u"line"_s << u"😀"_s << u"😁"_s + QString(47, u'编') + u"x"_s << u"😁"_s + QString(46, u'编') + u"😀"_s;
        QTest::newRow("lines, an emoji") << u"lines"_s << QString() << four99 + u"😀"_s << four99;
        QTest::newRow("lines, an emoji and its skin tone")
            << u"lines"_s << QString() << QString(497, u'意') + u"👍🏽"_s << QString(497, u'意');
    }
    void aCutKeepsWholeCharacters()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        if (box == u"line"_s) {
            QLineEdit line;
            platform::limitToColumn(&line, u"公司文件信息"_s, u"编号"_s);
            line.show();
            if (!before.isEmpty()) {
                paste(&line, before);
                QTest::keyClick(&line, Qt::Key_Home);
            }
            paste(&line, pasted);
            QCOMPARE(line.text(), kept);
        } else {
            QPlainTextEdit lines;
            platform::limitToColumn(&lines, u"报销单审批"_s, u"审批意见"_s);
            lines.show();
            paste(&lines, pasted);
            QCOMPARE(lines.toPlainText(), kept);
        }
    }

    // A cut takes only what is being put in, never what the box held: a
    // combining accent typed, committed by an input method or pasted after
    // a box's last letter at its limit goes, the letter stays (the two
    // would make one character, which the cut does not split).
    void aCutRemovesOnlyWhatIsPutIn_data()
    {
        QTest::addColumn<QString>("box");       // "line": 编号, 50; "lines": 审批意见, 500; "rich": 审批内容, 1000
        QTest::addColumn<QString>("gesture");   // "typed", "input method" or "pasted"
        for (const char* box : {"line", "lines", "rich"})
            for (const char* gesture : {"typed", "input method", "pasted"})
                QTest::addRow("%s, %s", box, gesture) << QString::fromLatin1(box) << QString::fromLatin1(gesture);
    }
    void aCutRemovesOnlyWhatIsPutIn()
    {
        QFETCH(QString, box);
        QFETCH(QString, gesture);
        QLineEdit line;
        QPlainTextEdit lines;
        QTextEdit rich;
        QWidget* w = &line;
        int limit = 50;
        if (box == u"line"_s) {
            platform::limitToColumn(&line, u"公司文件信息"_s, u"编号"_s);
        } else if (box == u"lines"_s) {
            platform::limitToColumn(&lines, u"报销单审批"_s, u"审批意见"_s);
            w = &lines;
            limit = 500;
        } else {
            platform::limitToColumn(&rich, u"工作日志流转情况"_s, u"审批内容"_s);
            w = &rich;
            limit = 1000;
        }
        const auto text = [&] {
            return box == u"line"_s ? line.text() : box == u"lines"_s ? lines.toPlainText() : rich.toPlainText();
        };
        w->show();
        const QString full = QString(limit - 1, u'a') + u"c"_s;
        paste(w, full);
        QCOMPARE(text(), full);
        const QString accent = u"\u0301"_s;
        if (gesture == u"typed"_s) {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, accent, Qt::NoModifier);
        } else if (gesture == u"input method"_s) {
            QInputMethodEvent preedit(accent, {});
            QCoreApplication::sendEvent(w, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(accent);
            QCoreApplication::sendEvent(w, &commit);
        } else {
            paste(w, accent);
        }
        QCoreApplication::processEvents();
        QCOMPARE(text(), full);
    }

    // A cell editor moved from column to column takes each one's limit; a
    // column without a limit lifts it.
    void aBoxLimitedAgainTakesTheNewLimit()
    {
        QLineEdit box;
        box.show();
        platform::limitToColumn(&box, u"公司文件信息"_s, u"附件后缀"_s);   // 260
        platform::limitToColumn(&box, u"公司文件信息"_s, u"编号"_s);       // 50
        paste(&box, QString(300, u'编'));
        QCOMPARE(box.text().size(), 50);
        box.clear();
        platform::limitToColumn(&box, u"公司文件信息"_s, u"附件后缀"_s);
        paste(&box, QString(300, u'编'));
        QCOMPARE(box.text().size(), 260);
        box.clear();
        platform::limitToColumn(&box, u"XZ文件记录"_s, u"文件内容"_s);     // MAX
        paste(&box, QString(300, u'编'));
        QCOMPARE(box.text().size(), 300);

        QPlainTextEdit text;
        text.show();
        platform::limitToColumn(&text, u"工作日志流转情况"_s, u"审批内容"_s);   // 1000
        platform::limitToColumn(&text, u"报销单审批"_s, u"审批意见"_s);         // 500
        paste(&text, QString(700, u'意'));
        QCOMPARE(text.toPlainText().size(), 500);
        text.setPlainText(QString());
        platform::limitToColumn(&text, u"工作日志流转情况"_s, u"审批内容"_s);
        paste(&text, QString(1200, u'意'));
        QCOMPARE(text.toPlainText().size(), 1000);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestTextLengths)
#include "test_TextLengths.moc"
