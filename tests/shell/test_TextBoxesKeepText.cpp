// A text box keeps what the user puts in, in every window the menu or the
// registry opens, in the main window of both sizes, each box found in the
// window itself as it opens: every multi-line box but the document body's
// takes a rich paste (bold, colour, a table, a picture) as its text alone;
// every time box takes a time typed whole (over its hour selected by Tab or
// a click, or over its whole text) as that time, and refuses one that is no
// time with a message, its time kept.

#include "shell/EveryWindowFixture.h"

#include "platform/bodies/RichTextEdit.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTimeEdit>

class TestTextBoxesKeepText : public EveryWindowFixture {
    Q_OBJECT

    // The multi-line boxes a window shows as it opens that take typing,
    // the document body's rich-text box left out.
    static QList<QAbstractScrollArea*> plainBoxes(QWidget* w)
    {
        QList<QAbstractScrollArea*> boxes;
        for (QTextEdit* box : w->findChildren<QTextEdit*>())
            if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && !qobject_cast<platform::RichTextEdit*>(box))
                boxes << box;
        for (QPlainTextEdit* box : w->findChildren<QPlainTextEdit*>())
            if (box->isVisible() && box->isEnabled() && !box->isReadOnly())
                boxes << box;
        return boxes;
    }

    // What of a rich paste a box's document shows beyond its text: bold,
    // a colour, a table or a picture.
    static QStringList richIn(const QTextDocument* document)
    {
        QStringList rich;
        if (!document->rootFrame()->childFrames().isEmpty())
            rich << u"a table"_s;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    rich << u"a picture"_s;
                if (format.fontWeight() > QFont::Normal)
                    rich << u"bold"_s;
                if (format.hasProperty(QTextFormat::ForegroundBrush))
                    rich << u"a colour"_s;
            }
        rich.removeDuplicates();
        return rich;
    }

    // The rich text a user copies from a page or a document.
    static QMimeData* richCopy()
    {
        auto* copied = new QMimeData;
        copied->setHtml(u"<p><b>加粗</b> <span style=\"color:#ff0000\">红字</span></p>"
                        "<table border=\"1\"><tr><td>表格</td></tr></table>"
                        "<p><img src=\"data:image/png;base64,iVBORw0KGgo=\"/></p>"_s);
        copied->setText(u"加粗 红字\n表格"_s);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        copied->setImageData(picture);
        return copied;
    }

    QStringList pasteInto(QAbstractScrollArea* box)
    {
        bringIntoView(box);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        if (!QTest::qWaitFor([box] { return box->hasFocus(); }))
            return {boxName(box) + u": a click does not give it the keys"_s};
        QGuiApplication::clipboard()->setMimeData(richCopy());
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        settle();
        auto* rich = qobject_cast<QTextEdit*>(box);
        const QTextDocument* document = rich ? rich->document() : static_cast<QPlainTextEdit*>(box)->document();
        QStringList problems;
        if (!document->toPlainText().contains(u"加粗"_s))
            problems << boxName(box) + u": the text was not pasted"_s;
        if (const QStringList shown = richIn(document); !shown.isEmpty())
            problems << boxName(box) + u" shows "_s + shown.join(u", "_s);
        return problems;
    }

    // The time boxes a window shows as it opens, taking typing, an hour
    // first.
    static QList<QDateTimeEdit*> timeBoxes(QWidget* w)
    {
        return typingBoxesStartingWith(w, QDateTimeEdit::HourSection);
    }

    // Each time typed into the box, come in by the way given (its hour by
    // Tab or a click, or Ctrl+A), and the box left by Tab.
    QStringList timesInto(QDateTimeEdit* box, const QString& way)
    {
        const bool seconds = box->sectionCount() > 2;
        const QTime shown = box->time();
        const QTime typedWhole(shown.hour() == 14 ? 15 : 14, 30, 0);
        const struct {
            QString text;
            QTime time;   // invalid: refused, the time kept
        } times[] = {
            {seconds ? typedWhole.toString(u"HH:mm:ss"_s) : typedWhole.toString(u"HH:mm"_s), typedWhole},
            {seconds ? u"080506"_s : u"0805"_s, QTime(8, 5, seconds ? 6 : shown.second())},
            {seconds ? u"9:5:0"_s : u"9:5"_s, QTime(9, 5, 0)},
            {u"24"_s, QTime()},
            {u"12:60"_s, QTime()},
            {u"9:5:0x"_s, QTime()},
        };
        QStringList problems;
        for (const auto& t : times) {
            const QString what = u"%1 \"%2\" by %3"_s.arg(boxName(box), t.text, way);
            const QTime before = box->time();
            if (const QString wrong = enterBox(box, way); !wrong.isEmpty()) {
                problems << what + u": "_s + wrong;
                continue;
            }
            fixture_.messages().clear();
            testing::drive::typeAtFocus(t.text);
            QTest::keyClick(box, Qt::Key_Tab);
            settle();
            const QString refusal = u"“%1”不是有效的时间，请重新输入。"_s.arg(t.text);
            const QStringList told = fixture_.messages().texts();
            const QTime expected = t.time.isValid() ? QTime(t.time.hour(), t.time.minute(), seconds ? t.time.second() : 0)
                                                    : before;
            const QTime now = box->time();
            if (QTime(now.hour(), now.minute(), seconds ? now.second() : 0) != expected)
                problems << what + u": holds "_s + now.toString(u"HH:mm:ss"_s) + u", not "_s
                                + expected.toString(u"HH:mm:ss"_s);
            if (t.time.isValid() == told.contains(refusal))
                problems << what + u": told "_s + told.join(u" | "_s);
        }
        return problems;
    }

    void everyWindowAtBothSizes()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("mainSize");
        for (const QSize size : {defaultMain, smallerMain})
            for (const auto& [item, window] : registeredWindows())
                QTest::addRow("%s at %s", qPrintable(window), qPrintable(sizeName(size))) << item << window << size;
    }

    // The row's window opened in the main window of the row's size, its
    // boxes tried, every window closed.
    void inTheWindow(const std::function<QStringList(QWidget*)>& tried)
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, mainSize);
        platform::ChildWindow* w = open(item, window, false, {}, mainSize);
        QVERIFY(w);
        settle();
        const QStringList problems = tried(w);
        session().windows().closeAll();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    }

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    void everyPlainBoxTakesAPasteAsText_data() { everyWindowAtBothSizes(); }
    void everyPlainBoxTakesAPasteAsText()
    {
        inTheWindow([this](QWidget* w) {
            QStringList problems;
            for (QAbstractScrollArea* box : plainBoxes(w))
                problems << pasteInto(box);
            return problems;
        });
    }

    void everyTimeBoxTakesATimeTypedWhole_data() { everyWindowAtBothSizes(); }
    void everyTimeBoxTakesATimeTypedWhole()
    {
        inTheWindow([this](QWidget* w) {
            QStringList problems;
            for (QDateTimeEdit* box : timeBoxes(w))
                for (const QString& way : {u"Tab"_s, u"a click"_s, u"Ctrl+A"_s})
                    problems << timesInto(box, way);
            return problems;
        });
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestTextBoxesKeepText)
#include "test_TextBoxesKeepText.moc"
