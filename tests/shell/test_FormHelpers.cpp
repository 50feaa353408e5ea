/*
 * Checks the shell's form helpers: the ID number test, the key filters for figure boxes, window
 * centring, grid column fitting and the temp path. Most tests are a pair, a _data() function
 * filling a table and a slot of the same name that Qt Test runs once for each row. All of them
 * share one schema-only fixture, whose session receives the messages the filters show. The key
 * rules are checked first as plain verdicts and then through real line edits, by typing, pasting
 * and input method text, with shownTexts() telling which boxes came up on the way.
 */
#include "platform/core/AppPaths.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FormHelpers.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFormHelpers : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    shell::Session& session() { return fixture_.session(); }

    // Gives the texts of the boxes shown so far, in order, so that one comparison checks their
    // number, order and wording together.
    QStringList shownTexts()
    {
        QStringList texts;
        for (const auto& m : fixture_.messages().shown) {
            // One box with an icon, a title or other buttons than Ok replaces the whole list by
            // this marker, so a test that expects plain messages fails even when the wording is
            // right.
            if (m.icon != platform::Icon::None || m.buttons != platform::Buttons::Ok || !m.title.isEmpty())
                return {u"(a box of another form)"_s};
            texts.append(m.text);
        }
        return texts;
    }

private slots:
    // Qt Test calls this before every data row as well, not just once for each test. The rows
    // compare the full list of messages, so a box left from the row before would fail them.
    void init() { fixture_.reset(); }

    void idCardNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // This row and the next two share their first 17 digits and differ only in the last
        // character: 4, X and x all pass. The rule is therefore one of form, and no check
        // character is worked out from the digits.
        QTest::newRow("18 digits") << u"110105199001011234"_s << true;
        QTest::newRow("17 digits and X") << u"11010519900101123X"_s << true;
        QTest::newRow("17 digits and x") << u"11010519900101123x"_s << true;
        QTest::newRow("15 digits") << u"110105900101123"_s << true;
        QTest::newRow("14 digits and x") << u"11010590010112x"_s << true;
        QTest::newRow("16 characters") << u"1101051990010112"_s << false;
        QTest::newRow("17 characters") << u"11010519900101123"_s << false;
        QTest::newRow("19 characters") << u"1101051990010112345"_s << false;
        // The rows from here to the blank one are all 18 characters long, so their length cannot
        // be what refuses them; the kind or place of a character must.
        QTest::newRow("x not last") << u"1101051990010112x4"_s << false;
        QTest::newRow("other letter last") << u"11010519900101123Y"_s << false;
        // The last 4 is already full-width and the replace turns each 1 full-width too. The text
        // keeps its 18 characters, and QChar::isDigit() would accept them all, so this row holds
        // the rule to ASCII digits.
        QTest::newRow("full-width digit") << u"11010519900101123４"_s.replace(u'1', u'１') << false;
        QTest::newRow("blank inside") << u"11010519900101 234"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void idCardNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(shell::IsValidIdCardNo(text), valid);
    }

    // The two filters side by side: the key kept and the message shown.
    void keyFilters_data()
    {
        // Keys are character codes, as a key press types them: 46 is the point, 45 the minus, 8
        // Backspace, 13 Enter. A filter answers with the code to keep, or 0 to drop the key.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numberKey");
        QTest::addColumn<QString>("numberMessage");
        QTest::addColumn<int>("decimalKey");
        QTest::addColumn<QString>("decimalMessage");
        const QString second = u"小数点已经存在"_s;
        const QString only = u"只能输入数字和小数点"_s;
        QTest::newRow("0") << int('0') << QString() << int('0') << QString() << int('0') << QString();
        QTest::newRow("9") << int('9') << u"12"_s << int('9') << QString() << int('9') << QString();
        QTest::newRow("Backspace") << 8 << u"12.5"_s << 8 << QString() << 8 << QString();
        QTest::newRow("Enter") << 13 << u"12.5"_s << 13 << QString() << 13 << QString();
        QTest::newRow("first point") << 46 << QString() << 46 << QString() << 46 << QString();
        // The text already in the box decides here: 12.5 holds a point, so both filters drop
        // another one with the same message, while the row above, with an empty box, keeps it.
        QTest::newRow("second point") << 46 << u"12.5"_s << 0 << second << 0 << second;
        QTest::newRow("minus") << 45 << u"12.5"_s << 45 << QString() << 0 << only;
        // The number filter neither counts minus signs nor looks at their place: with -1- in the
        // box it still keeps another.
        QTest::newRow("second minus") << 45 << u"-1-"_s << 45 << QString() << 0 << only;
        // The number filter drops a letter without a word, while the decimal filter explains
        // itself. Only a second point makes the number filter speak.
        QTest::newRow("letter") << int('a') << u"12.5"_s << 0 << QString() << 0 << only;
        // As a bare character code Ctrl+V is refused. Pasting works in a box with an attached
        // filter, which editingKeysPassEveryFilter() covers.
        QTest::newRow("Ctrl+V") << 22 << u"12.5"_s << 0 << QString() << 0 << only;
        QTest::newRow("blank") << 32 << QString() << 0 << QString() << 0 << only;
        QTest::newRow("slash") << 47 << QString() << 0 << QString() << 0 << only;
        QTest::newRow("full-width 1") << 0xFF11 << QString() << 0 << QString() << 0 << only;
    }
    void keyFilters()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, numberKey);
        QFETCH(QString, numberMessage);
        QFETCH(int, decimalKey);
        QFETCH(QString, decimalMessage);
        // The verdict functions take no session and only return the key and the message. The
        // Filter functions below return the key alone and show the message through the session.
        QCOMPARE(shell::numberKeyVerdict(key, text), (shell::KeyVerdict{numberKey, numberMessage}));
        QCOMPARE(shell::decimalKeyVerdict(key, text), (shell::KeyVerdict{decimalKey, decimalMessage}));

        QLineEdit box(text);
        QCOMPARE(shell::FilterNumberKey(session(), key, box), numberKey);
        QCOMPARE(shell::FilterDecimalKey(session(), key, box), decimalKey);
        // The number filter ran first, so its message comes first. For the second point both
        // speak, and the same text is expected twice.
        QStringList expected;
        for (const QString& m : {numberMessage, decimalMessage})
            if (!m.isEmpty())
                expected.append(m);
        QCOMPARE(shownTexts(), expected);
    }

    void typingIntoAFilteredBox_data()
    {
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("messages");
        // Key by key: the minus and 1 go in, a is dropped silently, .5 goes in, the second point
        // is dropped with the message, and the last minus goes in, which leaves -1.5- and one
        // message.
        QTest::newRow("number") << false << u"-1a.5.-"_s << u"-1.5-"_s << QStringList{u"小数点已经存在"_s};
        // The decimal filter refuses the minus and the a with one message each and the second
        // point with the other, so three boxes come up, in the order of typing.
        QTest::newRow("decimal") << true << u"-1a.5."_s << u"1.5"_s
                                 << QStringList{u"只能输入数字和小数点"_s, u"只能输入数字和小数点"_s,
                                                u"小数点已经存在"_s};
        QTest::newRow("backspace passes") << true << u"12\b3"_s << u"13"_s << QStringList();
    }
    void typingIntoAFilteredBox()
    {
        QFETCH(bool, decimal);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QStringList, messages);
        QLineEdit box;
        if (decimal)
            shell::attachDecimalKeyFilter(session(), &box);
        else
            shell::attachNumberKeyFilter(session(), &box);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), result);
        QCOMPARE(shownTexts(), messages);
    }

    void digitBoxes_data()
    {
        QTest::addColumn<bool>("onePoint");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits only") << false << u"1a2.3-"_s << u"123"_s;
        QTest::newRow("one point") << true << u"1a2.5.x"_s << u"12.5"_s;
        QTest::newRow("backspace passes") << true << u"12\b3"_s << u"13"_s;
        // A line edit's text would not change at Enter in any case, so this row alone cannot show
        // the refusal; the direct verdict for Enter in digitBoxes() does.
        QTest::newRow("enter refused") << true << u"7\r"_s << u"7"_s;
    }
    void digitBoxes()
    {
        QFETCH(bool, onePoint);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QLineEdit box;
        shell::attachDigitKeyFilter(session(), &box, onePoint);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), result);
        QVERIFY(shownTexts().isEmpty());   // refused keys beep, no box
        // A default verdict means refused with nothing to say. Enter is refused here although the
        // number and decimal filters keep it.
        QCOMPARE(shell::digitKeyVerdict(shell::keycode::enter, QString(), true), shell::KeyVerdict{});
        // A point is refused after 1.2, which has one, and kept after 12, which has none.
        QCOMPARE(shell::digitKeyVerdict(shell::keycode::point, u"1.2"_s, true), shell::KeyVerdict{});
        QCOMPARE(shell::digitKeyVerdict(shell::keycode::point, u"12"_s, true), (shell::KeyVerdict{shell::keycode::point, QString()}));
    }

    void keysThatTypeNothingPassAFilteredBox()
    {
        QLineEdit box(u"12"_s);
        shell::attachDecimalKeyFilter(session(), &box);
        box.setCursorPosition(2);
        // Left and Delete carry no character to judge. The cursor goes from the end to between 1
        // and 2, and Delete then removes the 2.
        QTest::keyClick(&box, Qt::Key_Left);
        QTest::keyClick(&box, Qt::Key_Delete);
        QCOMPARE(box.text(), u"1"_s);
        QTest::keyClick(&box, Qt::Key_B, Qt::ControlModifier);   // Ctrl+B types a control character
        QCOMPARE(box.text(), u"1"_s);
        // Exactly one message: the one for Ctrl+B. A second would mean that Left or Delete had
        // been judged as typing.
        QCOMPARE(shownTexts(), QStringList{u"只能输入数字和小数点"_s});
    }

    // The desktop's editing keys pass every figure filter: Ctrl+A selects,
    // Ctrl+X cuts, Ctrl+Z undoes the typing; a paste by Ctrl+V or Shift+Insert is judged
    // by its text, each character as if typed: a figure goes in, anything
    // else is refused whole, as its first refused character is (with the
    // decimal filter's message; the number filter refuses silently, the
    // digit filter with a beep).
    void editingKeysPassEveryFilter_data()
    {
        QTest::addColumn<int>("filter");   // 0 number, 1 decimal, 2 digits and one point
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("messages");
        // Ten cases for each of the three filters. The filter's name goes in front of each row's
        // name, so that a failure tells which filter it was.
        for (int filter : {0, 1, 2}) {
            const QString kind = QLatin1StringView(filter == 0 ? "number" : filter == 1 ? "decimal" : "digits");
            // A refused paste gives one message at most, because the judging stops at the first
            // refused character.
            const QStringList refused = filter == 1 ? QStringList{u"只能输入数字和小数点"_s} : QStringList();
            QTest::newRow(qPrintable(kind + u": Ctrl+V of 50"_s))
                << filter << u"50"_s << u"Ctrl+V"_s << u"1250"_s << QString() << QStringList();
            QTest::newRow(qPrintable(kind + u": Shift+Insert of 50"_s))
                << filter << u"50"_s << u"Shift+Insert"_s << u"1250"_s << QString() << QStringList();
            QTest::newRow(qPrintable(kind + u": Ctrl+V of full-width ５０"_s))
                << filter << u"５０"_s << u"Ctrl+V"_s << u"1250"_s << QString() << QStringList();
            QTest::newRow(qPrintable(kind + u": Ctrl+V of 5a"_s))
                << filter << u"5a"_s << u"Ctrl+V"_s << u"12"_s << QString() << refused;
            QTest::newRow(qPrintable(kind + u": Shift+Insert of 5a"_s))
                << filter << u"5a"_s << u"Shift+Insert"_s << u"12"_s << QString() << refused;
            // An emoji is two UTF-16 units, yet the decimal filter must show one message for it,
            // not two.
            QTest::newRow(qPrintable(kind + u": Ctrl+V of an emoji"_s))
                << filter << u"😀"_s << u"Ctrl+V"_s << u"12"_s << QString() << refused;
            QTest::newRow(qPrintable(kind + u": Ctrl+A"_s))
                << filter << u"50"_s << u"Ctrl+A"_s << u"12"_s << u"12"_s << QStringList();
            QTest::newRow(qPrintable(kind + u": Ctrl+A, Ctrl+V of 50"_s))
                << filter << u"50"_s << u"Ctrl+A Ctrl+V"_s << u"50"_s << QString() << QStringList();
            QTest::newRow(qPrintable(kind + u": Ctrl+A, Ctrl+X"_s))
                << filter << u"50"_s << u"Ctrl+A Ctrl+X"_s << QString() << QString() << QStringList();
            // One undo takes back both typed digits, so the box ends up empty and not at 1.
            QTest::newRow(qPrintable(kind + u": Ctrl+Z"_s))
                << filter << u"50"_s << u"Ctrl+Z"_s << QString() << QString() << QStringList();
        }
    }
    void editingKeysPassEveryFilter()
    {
        QFETCH(int, filter);
        QFETCH(QString, clipboard);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        QFETCH(QString, selected);
        QFETCH(QStringList, messages);
        QLineEdit box;
        if (filter == 0)
            shell::attachNumberKeyFilter(session(), &box);
        else if (filter == 1)
            shell::attachDecimalKeyFilter(session(), &box);
        else
            shell::attachDigitKeyFilter(session(), &box, true);
        // Typed, not set with setText(), which would clear the undo history and leave Ctrl+Z
        // nothing to take back.
        QTest::keyClicks(&box, u"12"_s);
        QGuiApplication::clipboard()->setText(clipboard);
        for (const QString& k : keys.split(u' ')) {
            if (k == u"Shift+Insert"_s)
                QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
            else
                QTest::keyClick(&box, Qt::Key(Qt::Key_A + (k.back().unicode() - u'A')), Qt::ControlModifier);
        }
        QCOMPARE(box.text(), result);
        QCOMPARE(box.selectedText(), selected);
        QCOMPARE(shownTexts(), messages);
    }

    // Text an input method commits is judged character by character; its
    // full-width digits, point and signs go in as the ASCII ones they are.
    void inputMethodTextIsFiltered()
    {
        QLineEdit box(u"1"_s);
        shell::attachNumberKeyFilter(session(), &box);
        box.setCursorPosition(1);
        QInputMethodEvent word;
        // The ２ alone would be let in, but the refused character before it turns the whole commit
        // away, so the box stays at 1.
        word.setCommitString(u"约２"_s);
        QApplication::sendEvent(&box, &word);
        QCOMPARE(box.text(), u"1"_s);
        QInputMethodEvent fullWidth;
        // Accepted whole and turned to ASCII: 2.5 goes in behind the 1 and gives 12.5.
        fullWidth.setCommitString(u"２．５"_s);
        QApplication::sendEvent(&box, &fullWidth);
        QCOMPARE(box.text(), u"12.5"_s);
        QInputMethodEvent digits;
        digits.setCommitString(u"23"_s);
        QApplication::sendEvent(&box, &digits);
        QCOMPARE(box.text(), u"12.523"_s);
    }

    // Full-width keys, as a Chinese input method types them, are judged and
    // typed as their ASCII forms in every filtered box.
    void fullWidthKeysTypeTheirDigits_data()
    {
        QTest::addColumn<int>("filter");   // 0 number, 1 decimal, 2 digits and one point
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("number") << 0 << u"－１２．５"_s << u"-12.5"_s << QStringList();
        QTest::newRow("decimal") << 1 << u"１２．５．"_s << u"12.5"_s << QStringList{u"小数点已经存在"_s};
        QTest::newRow("decimal, no minus") << 1 << u"－３"_s << u"3"_s << QStringList{u"只能输入数字和小数点"_s};
        QTest::newRow("digits") << 2 << u"８０．５"_s << u"80.5"_s << QStringList();
    }
    void fullWidthKeysTypeTheirDigits()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QStringList, messages);
        QLineEdit box;
        if (filter == 0)
            shell::attachNumberKeyFilter(session(), &box);
        else if (filter == 1)
            shell::attachDecimalKeyFilter(session(), &box);
        else
            shell::attachDigitKeyFilter(session(), &box, true);
        // Sent as events with their text, because QTest::keyClicks() reduces each character to
        // Latin-1, where full-width forms have no place.
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(box.text(), result);
        QCOMPARE(shownTexts(), messages);
    }

    void centring_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("half of each side") << QSize(800, 600) << QSize(400, 300) << QPoint(200, 150);
        // Halves are cut off: (801 - 400) / 2 gives 200 and (600 - 301) / 2 gives 149.
        QTest::newRow("odd difference") << QSize(801, 600) << QSize(400, 301) << QPoint(200, 149);
        // A window larger than its area is still centred, not held at the corner: (800 - 1000) / 2
        // is -100, so it sticks out equally on both sides.
        QTest::newRow("larger than the area") << QSize(800, 600) << QSize(1000, 700) << QPoint(-100, -50);
    }
    void centring()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, window);
        QFETCH(QPoint, position);
        QWidget parent;
        parent.resize(area);
        auto* child = new QWidget(&parent);
        child->resize(window);
        shell::CenterFormInMdi(child);
        QCOMPARE(child->pos(), position);
    }

    void centringAnMdiChild()
    {
        QMainWindow main;
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(900, 700);
        auto* child = new QWidget;
        child->resize(300, 200);
        QMdiSubWindow* sub = mdi->addSubWindow(child);
        main.show();
        // The viewport gets its final size from the layout once the window is shown, so the sizes
        // are read only after that.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // Starts from the corner, so that only the centring can account for the position checked
        // below.
        sub->move(0, 0);
        // The call gets the inner widget, but the sub-window around it, frame included, is what
        // must move.
        shell::CenterFormInMdi(child);
        const QSize client = mdi->viewport()->size();
        QCOMPARE(sub->pos(), QPoint((client.width() - sub->width()) / 2, (client.height() - sub->height()) / 2));
        QVERIFY(sub->x() > 0 && sub->y() > 0);
    }

    void gridColumns_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("AutoFitGridColumns") << false;
        QTest::newRow("AutoFitOrHideGridColumns") << true;
    }
    void gridColumns()
    {
        QFETCH(bool, hide);
        platform::FlexGrid grid;
        grid.setRows(3);
        grid.setCols(3);
        const QStringList texts = {u"编号"_s, u"名称"_s, u"备注"_s,
                                   u"1"_s, u"一个相当长的名称"_s, u"x"_s,
                                   u"10000"_s, u"短"_s, u"很长很长很长很长的备注"_s};
        // The texts run row by row: index 4 goes to row 1, column 1. Row 0 holds the headings,
        // which count for the width as well.
        for (int i = 0; i < texts.size(); ++i)
            grid.setTextMatrix(i / 3, i % 3, texts[i]);
        // The fixed alignment picks the columns: those with 4 and 0 are fitted here, while the one
        // with 9 keeps its width or, in the hiding variant, gets width 0.
        grid.setFixedAlignment(0, 4);
        grid.setFixedAlignment(1, 0);
        grid.setColWidth(1, 9000);   // wider than its text: it shrinks
        grid.setFixedAlignment(2, 9);
        grid.setColWidth(2, 1500);
        // Read back from the grid and not taken as 1500, since the comparison at the end needs the
        // width the grid reports.
        const int before2 = grid.colWidth(2);

        if (hide)
            shell::AutoFitOrHideGridColumns(grid);
        else
            shell::AutoFitGridColumns(grid);

        // Each fitted column is as wide as its widest cell needs to show
        // whole (the grid's own measure, with the view's margins), no wider.
        const double pixel = grid.twipsPerPixelX();
        for (int c = 0; c < 2; ++c) {
            int needed = 0;
            for (int r = 0; r < 3; ++r)
                needed = std::max(needed, grid.fittingWidth(r, c));
            QVERIFY2(std::abs(grid.colWidth(c) - needed) <= pixel,
                     qPrintable(u"column %1: %2 twips, needs %3"_s.arg(c).arg(grid.colWidth(c)).arg(needed)));
            // Guards the measure itself: if fittingWidth() gave the bare text width, without
            // margins, the check above could pass with cells cut short.
            QVERIFY(needed > grid.textWidth(grid.textMatrix(1, c)));
        }
        QCOMPARE(grid.colWidth(2), hide ? 0 : before2);
    }

    void tempFileIsPrivate()
    {
        // Despite the function's name the result is the path of an entry inside the scratch
        // folder: the folder around it must exist, and the entry itself must not yet.
        const QString path = shell::GetTempFolder(session());
        QCOMPARE(QFileInfo(path).fileName(), u"文件Temp"_s);
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(fixture_.paths().scratchFolder()).absoluteFilePath());
        QVERIFY(path.startsWith(fixture_.paths().programFolder()));
        QVERIFY(QFileInfo(path).dir().exists());
        QVERIFY(!QFile::exists(path));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFormHelpers)
#include "test_FormHelpers.moc"
