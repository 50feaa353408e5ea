/*
 * Checks the GBK table at three levels: single slots by lead and trail byte, one "lead,trail" pair
 * in hex, and whole runs of apostrophe escapes. The table is built once before the first test, and
 * the later tests read that shared table. Expected slots come from the private-use formulas below
 * and the platform's GBK codec, backed by fixed rows that pin single values. The pair tests settle
 * how digits, tails and malformed input behave, and the run tests then rest on them by comparing a
 * decoded run with its pairs decoded one at a time.
 */
#include "platform/core/GbkCodec.h"
#include "rtfhtml/GbkCharTable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using rtfhtml::DecodeGbkEscapes;
using rtfhtml::GbkPairToChar;

namespace {

// Not for an empty slot: passing 0 gives a one-character string holding U+0000, which does not
// equal an empty QString.
QString ch(char16_t c) { return QString(QChar(c)); }

char16_t slotOf(int lead, int trail) { return rtfhtml::GbkCharOf(lead, trail); }

// The cells code page 936 leaves unassigned and the private-use code points
// they hold; 0 for any other cell.
struct Run { int first; int last; char16_t point; };
// Both ends are inclusive and each run stays within one lead byte, so a cell's point is the run's
// point plus its distance from first: A2AD is 2 past A2AB and gives E768. Many runs continue the
// points of the one before, but not all: A7FE ends at E7BB and A8A0 starts at E7C6, so the points
// cannot be derived from a running count.
constexpr Run unassignedRuns[] = {
    {0xA2AB, 0xA2B0, 0xE766}, {0xA2E3, 0xA2E4, 0xE76C}, {0xA2EF, 0xA2F0, 0xE76E}, {0xA2FD, 0xA2FE, 0xE770},
    {0xA4F4, 0xA4FE, 0xE772}, {0xA5F7, 0xA5FE, 0xE77D}, {0xA6B9, 0xA6C0, 0xE785}, {0xA6D9, 0xA6DF, 0xE78D},
    {0xA6EC, 0xA6ED, 0xE794}, {0xA6F3, 0xA6F3, 0xE796}, {0xA6F6, 0xA6FE, 0xE797}, {0xA7C2, 0xA7D0, 0xE7A0},
    {0xA7F2, 0xA7FE, 0xE7AF}, {0xA8A0, 0xA8A0, 0xE7C6}, {0xA8BC, 0xA8BC, 0xE7C7}, {0xA8BF, 0xA8BF, 0xE7C8},
    {0xA8C1, 0xA8C4, 0xE7C9}, {0xA8EA, 0xA8FE, 0xE7CD}, {0xA9A0, 0xA9A3, 0xE7FD}, {0xA9F0, 0xA9FE, 0xE801},
    {0xD7FA, 0xD7FE, 0xE810}, {0xFEA0, 0xFEA0, 0xE864},
};

// Callers must rule out trail bytes 7F and FF first, because the formulas do not. AAFF would give
// E05E, the point of ABA1, and A17F would give the same point as A17E.
char16_t privateUse(int lead, int trail)
{
    // Rows of 94 cells, trail A1 to FE. AAA1 gives E000 and AFFE gives E000 + 94 * 5 + 93 = E233,
    // so the next block starts at E234.
    if (lead >= 0xAA && lead <= 0xAF && trail >= 0xA1)
        return char16_t(0xE000 + 94 * (lead - 0xAA) + (trail - 0xA1));
    // Seven more rows of 94, ending with FEFE at E234 + 94 * 6 + 93 = E4C5, directly before the
    // third block.
    if (lead >= 0xF8 && lead <= 0xFE && trail >= 0xA1)
        return char16_t(0xE234 + 94 * (lead - 0xF8) + (trail - 0xA1));
    // Rows of 96 cells: 63 for trails 40 to 7E and 33 for 80 to A0. Trails above 7F subtract one
    // more to close the gap, so A17E gives E504 and A180 gives E505. The last cell, A7A0, gives
    // E765, just before the first unassigned run.
    if (lead >= 0xA1 && lead <= 0xA7 && trail >= 0x40 && trail <= 0xA0)
        return char16_t(0xE4C6 + 96 * (lead - 0xA1) + (trail < 0x7F ? trail - 0x40 : trail - 0x41));
    const int code = lead << 8 | trail;
    for (const Run& r : unassignedRuns)
        if (code >= r.first && code <= r.last)
            return char16_t(r.point + (code - r.first));
    return 0;
}

} // namespace

// Qt Test runs the private slots as tests. A slot named with _data runs before its namesake and
// fills the rows, so the column names and types there must match the QFETCH calls.
class TestGbkCharTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { rtfhtml::BuildGbkTable(); }

    // Every pair against the content rules, with code page 936 taken from the
    // platform's GBK codec: the whole two-byte range, lead bytes 81-FE and
    // trail bytes 40-7E and 80-FE, and lead byte FF as the pages have always
    // shown it.
    void everySlotFollowsTheRules()
    {
        // The count of reserved cells must reach 2033. Of these, 1368 have a trail of A0 or above:
        // 564 in AA-AF, 658 in F8-FE, 7 at trail A0 of A1-A7, and 139 in the unassigned runs. The
        // other 7 * 95 are trails 40 to 9F, without 7F, of A1-A7.
        int filled = 0, reserved = 0;
        for (int lead = 0x00; lead <= 0xFF; ++lead) {
            // The loops also cover bytes that can never form a character, so the lookup has to
            // answer 0 for those as well.
            for (int trail = 0x00; trail <= 0xFF; ++trail) {
                const QByteArray code = QByteArray(1, char(lead)) + char(trail);
                const char16_t got = slotOf(lead, trail);
                char16_t want = 0;
                // The order of these cases matters. The range check keeps 7F and FF away from
                // privateUse, and the fixed cases and private-use cells are settled before the
                // codec is asked, so its answer for them has no effect.
                if (lead < 0x81 || trail < 0x40 || trail == 0x7F || trail == 0xFF)
                    want = 0;
                else if (lead == 0xFF)
                    want = trail >= 0xA0 ? 0xF8F5 : 0;
                else if (lead == 0xA3 && trail == 0xA2)
                    want = u'"';
                else if (const char16_t pua = privateUse(lead, trail)) {
                    want = pua;
                    ++reserved;
                } else {
                    // A cell counts as assigned only if the codec returns exactly one UTF-16 unit
                    // other than U+FFFD. Any other answer leaves the expected value at 0, an empty
                    // slot.
                    const QString cp936 = platform::fromGbk(code);
                    if (cp936.size() == 1 && cp936[0] != QChar::ReplacementCharacter)
                        want = cp936[0].unicode();
                    // An assigned cell of the pages' old range never falls among
                    // the private-use ones.
                    if (lead >= 0xA0 && trail >= 0xA0)
                        QVERIFY2(want < 0xE000 || want > 0xF8FF, code.toHex().constData());
                }
                // QFAIL returns from the test, so only the first differing slot is reported and
                // the totals below are not reached.
                if (got != want)
                    QFAIL(qPrintable(u"%1: U+%2, expected U+%3"_s.arg(QString::fromLatin1(code.toHex()))
                                         .arg(int(got), 4, 16, QChar(u'0')).arg(int(want), 4, 16, QChar(u'0'))));
                if (got)
                    ++filled;
            }
        }
        // Code page 936 holds 21,791 two-byte characters and 1,894 private-use
        // cells; lead byte FF adds 95.
        QCOMPARE(reserved, 1368 + 7 * 95);
        // A floor of 23580 rather than an exact count. It catches a table and codec that lack the
        // same characters, which the slot-by-slot comparison would accept.
        QVERIFY2(filled >= 21791 + 1894 + 95 - 200, qPrintable(QString::number(filled)));
        int runCells = 0;
        for (const Run& r : unassignedRuns)
            runCells += r.last - r.first + 1;
        // These two checks guard the test's own list: a dropped run or a mistyped end would
        // otherwise quietly change what is expected.
        QCOMPARE(std::size(unassignedRuns), std::size_t(22));
        QCOMPARE(runCells, 139);
    }

    void slotContents_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");  // 0: empty slot
        // Lead and trail are packed into one int. Many rows sit on the edges of the blocks, such
        // as AFFE and F8A1, where an offset wrong by one would show; 0x8140 - 1 is 813F, one trail
        // below the first valid one.
        const QList<std::pair<int, int>> rows = {
            {0xA0A0, 0x724B}, {0xA1A1, 0x3000}, {0xA1A4, 0x00B7}, {0xA1AA, 0x2014}, {0xAAA0, 0x7371},
            {0xB0A1, 0x554A}, {0xD7D6, 0x5B57}, {0xE8A1, 0x741B}, {0xA3A2, 0x0022},
            {0xAAA1, 0xE000}, {0xAFFE, 0xE233}, {0xF8A1, 0xE234}, {0xFEFE, 0xE4C5},
            {0xA1A0, 0xE525}, {0xA2A0, 0xE585}, {0xA3A0, 0xE5E5}, {0xA4A0, 0xE645}, {0xA5A0, 0xE6A5},
            {0xA6A0, 0xE705}, {0xA7A0, 0xE765}, {0xA2AB, 0xE766}, {0xA2E3, 0xE76C}, {0xA9FE, 0xE80F},
            {0xD7FA, 0xE810}, {0xD7FE, 0xE814}, {0xFEA0, 0xE864}, {0xFFA1, 0xF8F5},
            {0xC1FE, 0x7ABF}, {0xC2A0, 0x807D}, {0xC2A1, 0x9686}, {0xC4A5, 0x78E8}, {0xD7F9, 0x5EA7},
            {0xE7FE, 0x742C}, {0xE8A0, 0x9520}, {0xEFFE, 0x7A14}, {0xF0A0, 0x9989}, {0xF0A1, 0x7A39},
            {0xF7FE, 0x9F44}, {0xF8A0, 0x9D42}, {0xFDA0, 0xF9F1}, {0xFDFE, 0xE467}, {0xFEA1, 0xE468},
            {0xFFA0, 0xF8F5}, {0xFFFE, 0xF8F5},
            {0xA996, 0x3007}, {0xAB68, 0x73A5}, {0x8140, 0x4E02}, {0x88D2, 0x5803}, {0xFE4F, 0xFA29},
            {0xA140, 0xE4C6}, {0xA7FE, 0xE7BB}, {0xAA40, 0x72DC}, {0xC240, 0x7FE4}, {0xC280, 0x8059},
            {0xB0FF, 0}, {0xC27F, 0}, {0xC2FF, 0}, {0xFFFF, 0}, {0xFF40, 0}, {0x8000, 0}, {0x8140 - 1, 0},
        };
        for (const auto& [code, expected] : rows)
            QTest::addRow("%04X", code) << code << expected;
    }
    void slotContents()
    {
        QFETCH(int, code);
        QFETCH(int, expected);
        QCOMPARE(int(slotOf(code >> 8, code & 0xFF)), expected);
        // Base 16 gives lowercase digits, which the decoder needs, since uppercase ones do not
        // index the table. The padding is a blank, so 8000 becomes '80' 0 and must still decode to
        // nothing.
        const QString run = u"'%1'%2"_s.arg(code >> 8, 2, 16).arg(code & 0xFF, 2, 16);
        QCOMPARE(DecodeGbkEscapes(run), expected ? ch(char16_t(expected)) : QString());
    }

    void decode_data()
    {
        // The rows fix what survives: text behind a complete pair is kept, while text before the
        // first apostrophe and a last piece without a partner, with its text, are dropped.
        QTest::addColumn<QString>("run");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one pair") << u"'b0'a1"_s << u"啊"_s;
        QTest::newRow("two pairs") << u"'b0'a1'd7'd6"_s << u"啊字"_s;
        QTest::newRow("font name") << u"'cb'ce'cc'e5"_s << u"宋体"_s;
        QTest::newRow("text behind") << u"'b0'a1abc"_s << u"啊abc"_s;
        QTest::newRow("commas behind") << u"'b0'a1x, y,z'd7'd6,"_s << u"啊x, y,z字,"_s;
        QTest::newRow("non-ascii behind") << u"'b0'a1中文"_s << u"啊中文"_s;
        QTest::newRow("unpaired last") << u"'b0'a1'c4"_s << u"啊"_s;
        QTest::newRow("unpaired last, text") << u"'b0'a1'c4xyz"_s << u"啊"_s;
        QTest::newRow("text before") << u"junk'b0'a1"_s << u"啊"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("no apostrophe") << u"b0a1"_s << QString();
        QTest::newRow("final apostrophe") << u"'b0'a1'"_s << u"啊"_s;
        QTest::newRow("trail below a0") << u"'a9'96'ab'68tail"_s << u"〇玥tail"_s;
        QTest::newRow("lead below a0") << u"'81'40'88'd2"_s << u"丂堃"_s;
        QTest::newRow("trail 7f") << u"'aa'7ftail"_s << u"tail"_s;
        QTest::newRow("trail ff") << u"'b0'fftail"_s << u"tail"_s;
        // A piece's single character serves as both its first and its last digit, so the trail "a"
        // reads as AA.
        QTest::newRow("one-char trail") << u"'b0'a"_s << u"蔼"_s;       // B0AA
        QTest::newRow("long lead") << u"'bxyz0'a1"_s << u"啊"_s;        // first and last digit
        QTest::newRow("lead alone") << u"'b0'"_s << QString();
        QTest::newRow("two apostrophes") << u"''"_s << QString();
        QTest::newRow("empty lead") << u"''a1tail"_s << u"tail"_s;
        // The empty piece between the two apostrophes is used up as the trail of b0, which leaves
        // a1 without a partner.
        QTest::newRow("empty trail") << u"'b0''a1"_s << QString();
        // The expected value comes from the pair decoder itself, so this row only demands that
        // both agree on where such a piece splits, not a particular result.
        QTest::newRow("comma in the lead piece") << u"'b,0'a1"_s << GbkPairToChar(u"b,0,a1"_s);
    }
    void decode()
    {
        QFETCH(QString, run);
        QFETCH(QString, expected);
        QCOMPARE(DecodeGbkEscapes(run), expected);
    }

    // A pair the table cannot index gives only its tail text, like an empty
    // slot; lowercase letters past f and { | } ~ DEL count as 0.
    void pair_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"b0,a1"_s << u"啊"_s;
        QTest::newRow("commas in tail") << u"b0,a1x,y"_s << u"啊x,y"_s;
        QTest::newRow("no comma") << u"b0"_s << QString();
        QTest::newRow("lead 81") << u"81,40"_s << u"丂"_s;
        QTest::newRow("lead 88, tail") << u"88,d2tail"_s << platform::fromGbk("\x88\xd2") + u"tail"_s;
        QTest::newRow("lead 9f") << u"9f,a1"_s << platform::fromGbk("\x9f\xa1");
        // The digits of 80 are acceptable but its slots are empty, whereas 7f already fails on its
        // high digit. Both give only the tail.
        QTest::newRow("lead 80") << u"80,a1x"_s << u"x"_s;
        QTest::newRow("lead 7f") << u"7f,a1"_s << QString();
        QTest::newRow("upper lead high") << u"B0,a1x"_s << u"x"_s;
        QTest::newRow("upper lead low") << u"bA,a1"_s << QString();
        QTest::newRow("upper trail") << u"b0,A1x"_s << u"x"_s;
        QTest::newRow("upper trail low") << u"b0,aF"_s << QString();
        QTest::newRow("space") << u"b ,a1"_s << QString();
        QTest::newRow("punctuation") << u"b0,a@"_s << QString();
        QTest::newRow("non-ascii lead") << u"啊0,a1"_s << QString();
        QTest::newRow("non-ascii trail") << u"b0,啊1tail"_s << u"tail"_s;
        QTest::newRow("empty lead") << u",a1tail"_s << u"tail"_s;
        QTest::newRow("empty trail") << u"b0,"_s << QString();
        QTest::newRow("both empty") << u","_s << QString();
        QTest::newRow("g counts 0") << u"bg,a1"_s << u"啊"_s;
        QTest::newRow("z counts 0") << u"bz,az"_s << u"盃"_s;              // B0A0
        QTest::newRow("brace counts 0") << u"b{,a}"_s << u"盃"_s;
        QTest::newRow("tilde counts 0") << u"b~,a1"_s << u"啊"_s;
        QTest::newRow("del counts 0") << u"b"_s + QChar(0x7F) + u",a1"_s << u"啊"_s;
    }
    void pair()
    {
        QFETCH(QString, pair);
        QFETCH(QString, expected);
        QCOMPARE(GbkPairToChar(pair), expected);
    }

    // Every two-character lead and trail piece over a mixed alphabet: nothing
    // throws, and a character comes out only for a lead high digit 8, 9 or
    // a-f with the other three digits from 0-9 or a to DEL.
    void anyPairIsSafe()
    {
        // Holds digits and letters that carry a value next to characters that do not, 19 in all,
        // so the four nested loops try 19^4 = 130,321 pairs.
        const QString alphabet = u"0189afgz{~AF @,'啊"_s + QChar(0x7F) + QChar(0xFFFF);
        const auto valued = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c.unicode() <= 0x7F); };
        for (QChar lh : alphabet) for (QChar ll : alphabet) for (QChar th : alphabet) for (QChar tl : alphabet) {
            const QString pair = QString(lh) + ll + u',' + th + tl;
            QString got;
            try {
                got = GbkPairToChar(pair);
            } catch (...) {
                QFAIL(qPrintable(pair));
            }
            // A comma in the lead piece moves the split; skip those pairs here.
            if (lh == u',' || ll == u',')
                continue;
            // Checked in one direction only: a pair that is not indexable must give nothing, but
            // an indexable one may also be empty, as 80,00 is.
            const bool indexable = ((lh >= u'a' && lh <= u'f') || lh == u'8' || lh == u'9') && valued(ll) && valued(th)
                                   && valued(tl);
            if (!indexable)
                QVERIFY2(got.isEmpty(), qPrintable(pair));
            // With two characters on each side there is no tail text, so the result is at most the
            // one decoded character.
            QVERIFY2(got.size() <= 1, qPrintable(pair));
        }
    }

    // Decoding a run is decoding its pieces two by two: the run decoder never
    // differs from splitting at apostrophes and decoding each pair.
    void runIsItsPairs()
    {
        const QString alphabet = u"'',,ab0f9z 啊"_s;
        quint32 seed = 12345;
        for (int n = 0; n < 20000; ++n) {
            QString run;
            const int length = int(seed % 14);
            for (int i = 0; i < length; ++i) {
                seed = seed * 1103515245u + 12345u;
                run += alphabet.at((seed >> 16) % alphabet.size());
            }
            // Piece 0 is whatever precedes the first apostrophe, so pairing starts at 1, and the
            // bound i + 1 leaves out an unpaired last piece. For x'b0'a1'c4 the pieces are x, b0,
            // a1, c4 and only b0 with a1 is decoded.
            const QStringList pieces = run.split(u'\'');
            QString expected;
            for (qsizetype i = 1; i + 1 < pieces.size(); i += 2)
                expected += GbkPairToChar(pieces[i] + u',' + pieces[i + 1]);
            QCOMPARE(DecodeGbkEscapes(run), expected);
        }
    }

    void hexLetterValue_data()
    {
        QTest::addColumn<QString>("ch");
        QTest::addColumn<int>("value");
        // Only a single lowercase a to f has a value here. A digit also gives 0, so the result
        // cannot tell "9" from an unsupported letter or an empty string.
        QTest::newRow("a") << u"a"_s << 10;
        QTest::newRow("c") << u"c"_s << 12;
        QTest::newRow("f") << u"f"_s << 15;
        QTest::newRow("A") << u"A"_s << 0;
        QTest::newRow("F") << u"F"_s << 0;
        QTest::newRow("g") << u"g"_s << 0;
        QTest::newRow("digit") << u"9"_s << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("two letters") << u"ab"_s << 0;
    }
    void hexLetterValue()
    {
        QFETCH(QString, ch);
        QFETCH(int, value);
        QCOMPARE(rtfhtml::HexLetterValue(ch), value);
    }
};

// Runs with a QCoreApplication and needs no display. The moc file is included below because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestGbkCharTable)
#include "test_GbkCharTable.moc"
