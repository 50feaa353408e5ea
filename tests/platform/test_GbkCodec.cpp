#include "platform/GbkCodec.h"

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
};

QTEST_GUILESS_MAIN(TestGbkCodec)
#include "test_GbkCodec.moc"
