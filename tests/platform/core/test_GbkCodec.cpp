/*
 * Checks the conversion between QString and GBK bytes. Fixed pairs are compared in both
 * directions, and page text goes through toGbkPage, where characters outside GBK have to survive
 * as references.
 */
#include "platform/core/GbkCodec.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestGbkCodec : public QObject {
    Q_OBJECT

private slots:
    void knownBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("gbk");
        QTest::newRow("ascii") << u"Command"_s << QByteArray("Command");
        QTest::newRow("log off") << u"注销"_s << QByteArray::fromHex("d7a2cffa");
        // ASCII stays one byte and each Chinese character takes two: 41 for A, ceef and d2b5 for
        // the two characters, 31 for the digit.
        QTest::newRow("mixed") << u"A物业1"_s << QByteArray::fromHex("41ceefd2b531");
        QTest::newRow("gbk beyond gb2312") << u"堃"_s << QByteArray::fromHex("88d2");
    }
    void knownBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, gbk);
        QCOMPARE(platform::toGbk(text), gbk);
        QCOMPARE(platform::fromGbk(gbk), text);
    }

    // A page keeps every character: those GBK lacks go as numeric character
    // references, the rest as GBK.
    void page_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");   // the page as it reads back from GBK
        QTest::newRow("all in GBK") << u"<p>注销 堃 &amp; ?</p>"_s << u"<p>注销 堃 &amp; ?</p>"_s;
        QTest::newRow("emoji") << u"<p>好😀</p>"_s << u"<p>好&#x1F600;</p>"_s;
        // Each of these characters is a surrogate pair in a QString but has to give one reference
        // with the whole code point.
        QTest::newRow("CJK beyond GBK") << u"𠀀张𪚥"_s << u"&#x20000;张&#x2A6A5;"_s;
        QTest::newRow("outside GBK in the plane") << u"a₩bก"_s << u"a&#x20A9;b&#xE01;"_s;
        QTest::newRow("a lone surrogate") << QString(QChar(0xD83D)) + u"x"_s << u"&#xD83D;x"_s;
    }
    void page()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const QByteArray bytes = platform::toGbkPage(text);
        QCOMPARE(platform::fromGbk(bytes), written);
        // References are plain ASCII, so encoding the expected text must give the very same bytes.
        QCOMPARE(bytes, platform::toGbk(written));
    }
};

QTEST_GUILESS_MAIN(TestGbkCodec)
#include "test_GbkCodec.moc"
