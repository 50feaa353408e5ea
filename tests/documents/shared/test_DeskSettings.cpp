/*
 * Checks how the desk's day range and opinion font are kept in two small text files. The tests
 * write raw bytes into a fresh temporary folder and compare what the settings functions make of
 * them, or call the write functions and compare the bytes left on disk. A range goes through two
 * separate stages: reading keeps the typed count untouched, and only inForce turns it into a
 * number or refuses it. The font file has no such second stage, so a malformed one is refused
 * while it is read.
 */
#include "documents/shared/DeskSettings.h"
#include "platform/core/AppError.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using namespace Qt::StringLiterals;
using documents::OpinionFont;
using documents::RangeSetting;
using documents::ReviewRange;
namespace settings = documents::deskSettings;

// QFETCH and addColumn carry their values in a QVariant, which needs these types known to the
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<ReviewRange>)
Q_DECLARE_METATYPE(RangeSetting)
Q_DECLARE_METATYPE(std::optional<RangeSetting>)

namespace {

// The files are written and read back here with the standard library, not
// with the client's own reader.
void writeBytes(const QString& path, const std::string& bytes)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the code under test can read it at once. Binary mode keeps "\r\n" from being translated.
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

std::string readBytes(const QString& path)
{
    // Binary mode again, so that a comparison sees the real line ends. A file that can't be opened
    // gives an empty string, not an error.
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// QtTest runs each private slot as a test of its own, except init and the slots ending in _data,
// which fill the rows for the slot of the same name.
class TestDeskSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    QString range() const { return settings::rangeFile(dir_->path()); }
    QString font() const { return settings::fontFile(dir_->path()); }

private slots:
    // Runs before every data row too, so no row sees a file left by the one before. Replacing the
    // pointer destroys the previous QTemporaryDir, which removes its folder.
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }

    void filesLieInTheProgramFolder()
    {
        QCOMPARE(range(), dir_->filePath(u"DateTime.Ini"_s));
        QCOMPARE(font(), dir_->filePath(u"Quenlor字体.ini"_s));
    }

    // What a range file holds (nothing: there is no file), and what it reads
    // as: the day count as it stands there, whatever it is.
    void readRange_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<std::optional<RangeSetting>>("read");
        // A missing file gives no setting at all, while an empty one gives a default RangeSetting.
        // The optional keeps the two cases apart.
        QTest::newRow("missing") << QByteArray() << false << std::optional<RangeSetting>();
        QTest::newRow("empty file") << QByteArray() << true << std::optional<RangeSetting>(RangeSetting{});
        QTest::newRow("empty line") << QByteArray("\r\n") << true << std::optional<RangeSetting>(RangeSetting{});
        QTest::newRow("blank line") << QByteArray("   \r\n") << true << std::optional<RangeSetting>(RangeSetting{});
        QTest::newRow("30 days") << QByteArray("30\r\n") << true
                                 << std::optional<RangeSetting>(RangeSetting{false, u"30"_s});
        QTest::newRow("leading zero") << QByteArray("030\r\n") << true
                                      << std::optional<RangeSetting>(RangeSetting{false, u"030"_s});
        // Leading blanks are dropped but trailing ones stay, so " 0 " reads as "0 ". Dealing with
        // what is left is up to inForce.
        QTest::newRow("blanks around") << QByteArray(" 0 \n") << true
                                       << std::optional<RangeSetting>(RangeSetting{false, u"0 "_s});
        // One day more than inForce accepts, yet it reads without complaint, because reading
        // doesn't judge the count.
        QTest::newRow("3651 days") << QByteArray("3651\r\n") << true
                                   << std::optional<RangeSetting>(RangeSetting{false, u"3651"_s});
        QTest::newRow("words") << QByteArray("thirty\r\n") << true
                               << std::optional<RangeSetting>(RangeSetting{false, u"thirty"_s});
    }
    void readRange()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(std::optional<RangeSetting>, read);
        if (exists)
            writeBytes(range(), content.toStdString());
        QCOMPARE(settings::readRange(range()), read);
    }

    // The range the list is read with; an empty count limits nothing.
    void rangeInForce_data()
    {
        QTest::addColumn<RangeSetting>("setting");
        QTest::addColumn<std::optional<ReviewRange>>("inForce");   // none: refused
        // The first member set to true wins over the count beside it: the 30 is ignored.
        QTest::newRow("all") << RangeSetting{true, u"30"_s} << std::optional<ReviewRange>(ReviewRange{});
        QTest::newRow("empty") << RangeSetting{false, QString()} << std::optional<ReviewRange>(ReviewRange{});
        QTest::newRow("blank") << RangeSetting{false, u"  "_s} << std::optional<ReviewRange>(ReviewRange{});
        QTest::newRow("30") << RangeSetting{false, u"30"_s} << std::optional<ReviewRange>(ReviewRange{false, 30});
        QTest::newRow("030") << RangeSetting{false, u"030"_s} << std::optional<ReviewRange>(ReviewRange{false, 30});
        // Blanks on both sides are tolerated here, which is what lets a count read from file with
        // a trailing blank still work.
        QTest::newRow(" 45 ") << RangeSetting{false, u" 45 "_s} << std::optional<ReviewRange>(ReviewRange{false, 45});
        // Zero is a limit of its own and must not be taken for the empty count, which limits
        // nothing.
        QTest::newRow("0") << RangeSetting{false, u"0"_s} << std::optional<ReviewRange>(ReviewRange{false, 0});
        // The greatest count accepted; 3651 in the list below is the first one refused.
        QTest::newRow("3650") << RangeSetting{false, u"3650"_s}
                              << std::optional<ReviewRange>(ReviewRange{false, 3650});
        // Only plain digits pass. A sign, a decimal point or an exponent is refused even where a
        // general number parser would accept it, as with "+5" or "1e2".
        for (const QString& bad : {u"3651"_s, u"12345"_s, u"1e2"_s, u"+5"_s, u"-1"_s, u"1.5"_s, u"五"_s, u"abc"_s})
            QTest::newRow(qPrintable(bad)) << RangeSetting{false, bad} << std::optional<ReviewRange>();
    }
    void rangeInForce()
    {
        QFETCH(RangeSetting, setting);
        QFETCH(std::optional<ReviewRange>, inForce);
        if (inForce) {
            QCOMPARE(setting.inForce(), *inForce);
            return;
        }
        try {
            setting.inForce();
            // Without this line a call that returned normally would let the row pass, since the
            // checks sit in the catch block.
            QFAIL("the day count was taken");
        } catch (const platform::RuleError& e) {
            QCOMPARE(e.description(), settings::badDayCountText());
        }
    }

    // The count is written as typed; an empty one writes the empty line that
    // reads back as all.
    void writeRange_data()
    {
        QTest::addColumn<RangeSetting>("setting");
        QTest::addColumn<QByteArray>("written");
        // The count is dropped when everything is shown: {true, "30"} leaves just the line end, so
        // the 30 does not come back on the next read.
        QTest::newRow("all") << RangeSetting{true, u"30"_s} << QByteArray("\r\n");
        QTest::newRow("30") << RangeSetting{false, u"30"_s} << QByteArray("30\r\n");
        QTest::newRow("030") << RangeSetting{false, u"030"_s} << QByteArray("030\r\n");
        QTest::newRow("empty") << RangeSetting{false, QString()} << QByteArray("\r\n");
        // Writing does not check the range either; 4000 lies beyond the 3650 limit and is stored
        // all the same.
        QTest::newRow("4000") << RangeSetting{false, u"4000"_s} << QByteArray("4000\r\n");
    }
    void writeRange()
    {
        QFETCH(RangeSetting, setting);
        QFETCH(QByteArray, written);
        settings::writeRange(range(), setting);
        QCOMPARE(readBytes(range()), written.toStdString());
    }

    void readFont_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("description");   // empty: refused
        QTest::newRow("regular") << QByteArray("宋体|9|False|False\r\n") << u"宋体 9号 常规体"_s;
        QTest::newRow("bold 10.5") << QByteArray("宋体|10.5|True|False\r\n") << u"宋体 10.5号 粗体"_s;
        QTest::newRow("italic") << QByteArray("黑体|12|False|True") << u"黑体 12号 斜体"_s;
        // Leading blanks are skipped and only the first line counts, so "more" has no effect.
        QTest::newRow("both") << QByteArray("  黑体|12|True|True\r\nmore") << u"黑体 12号 粗斜体"_s;
        QTest::newRow("lower-case true is not bold") << QByteArray("宋体|9|true|False") << u"宋体 9号 常规体"_s;
        // The line ends at the first comma: "宋体|9|True|False,x" is treated as "宋体|9|True|False".
        QTest::newRow("cut at a comma") << QByteArray("宋体|9|True|False,x") << u"宋体 9号 粗体"_s;
        // These four bytes are not valid UTF-8, so the reader has to fall back to GBK to arrive at
        // the same name as in the first row.
        QTest::newRow("gbk") << QByteArray("\xcb\xce\xcc\xe5|9|False|False\r\n") << u"宋体 9号 常规体"_s;
        QTest::newRow("three fields") << QByteArray("宋体|9|True\r\n") << QString();
        QTest::newRow("size no number") << QByteArray("宋体|big|True|False\r\n") << QString();
        QTest::newRow("blank line") << QByteArray("\r\n") << QString();
    }
    void readFont()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, description);
        writeBytes(font(), content.toStdString());
        if (description.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, settings::readFont(font()));
            return;
        }
        const auto read = settings::readFont(font());
        // Stops the test before the result is dereferenced below.
        QVERIFY(read);
        QCOMPARE(read->description(), description);
        QCOMPARE(read->font().bold(), read->bold);
    }

    // A missing file yields nothing and does not throw, unlike a file whose content can't be used.
    void fontFileMissing() { QVERIFY(!settings::readFont(font())); }

    void writeFont()
    {
        settings::writeFont(font(), OpinionFont{u"宋体"_s, u"10.5"_s, true, false});
        // The flags must be written with a capital letter, since the reader does not take "true"
        // for bold.
        QCOMPARE(readBytes(font()), std::string("宋体|10.5|True|False\r\n"));
        const auto back = settings::readFont(font());
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(*back, (OpinionFont{u"宋体"_s, u"10.5"_s, true, false}));
        QCOMPARE(back->font().pointSizeF(), 10.5);
    }
};

// font() returns a QFont, which needs a QGuiApplication, so the variant without a GUI would not do
// here.
QTEST_MAIN(TestDeskSettings)
#include "test_DeskSettings.moc"
