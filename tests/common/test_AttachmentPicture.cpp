/*
 * Checks how common::decodePictureText() turns a comma-separated text into an image. The first two
 * numbers are width and height in twips, 15 to a pixel; then each row gives a first colour and,
 * for every further pixel, the difference from the one before. A text that cannot fill its picture
 * yields no value.
 */
#include "common/AttachmentPicture.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestAttachmentPicture : public QObject {
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("twips");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QList<QRgb>>("colours");   // row after row
        const QRgb red = qRgb(255, 0, 0);
        const QRgb blue = qRgb(0, 0, 255);
        // A side has twips / 15 + 1 pixels: 30 gives 3 and 15 gives 2. Red is the low byte, so 255
        // is red and 16711680 blue.
        QTest::newRow("two rows of three") << u"30,15,255,0,0,16711680,0,0"_s << QSize(30, 15) << QSize(3, 2)
                                           << QList<QRgb>{red, red, red, blue, blue, blue};
        QTest::newRow("negative difference") << u"15,0,200,-100"_s << QSize(15, 0) << QSize(2, 1)
                                             << QList<QRgb>{qRgb(200, 0, 0), qRgb(100, 0, 0)};
        QTest::newRow("green and mixed") << u"15,0,65280,-65280"_s << QSize(15, 0) << QSize(2, 1)
                                         << QList<QRgb>{qRgb(0, 255, 0), qRgb(0, 0, 0)};
        // The second row begins at 20 itself, not at 15 + 20; then 20 + 1 = 21.
        QTest::newRow("rows start afresh") << u"15,15,10,5,20,1"_s << QSize(15, 15) << QSize(2, 2)
                                           << QList<QRgb>{qRgb(10, 0, 0), qRgb(15, 0, 0), qRgb(20, 0, 0),
                                                          qRgb(21, 0, 0)};
        // 29 / 15 is cut to 1, so two pixels.
        QTest::newRow("size between pixels") << u"29,0,1,1"_s << QSize(29, 0) << QSize(2, 1)
                                             << QList<QRgb>{qRgb(1, 0, 0), qRgb(2, 0, 0)};
        QTest::newRow("numbers to spare") << u"0,0,7,8,9"_s << QSize(0, 0) << QSize(1, 1)
                                          << QList<QRgb>{qRgb(7, 0, 0)};
        QTest::newRow("blanks around numbers") << u" 15 , 0 , 3 , 4 "_s << QSize(15, 0) << QSize(2, 1)
                                               << QList<QRgb>{qRgb(3, 0, 0), qRgb(7, 0, 0)};
        // Texts that make no picture.
        QTest::newRow("empty") << QString() << QSize() << QSize() << QList<QRgb>{};
        QTest::newRow("size only") << u"30,15"_s << QSize() << QSize() << QList<QRgb>{};
        // 3 × 2 pixels need six colour numbers; here are five.
        QTest::newRow("too few numbers") << u"30,15,255,0,0,16711680,0"_s << QSize() << QSize() << QList<QRgb>{};
        QTest::newRow("negative size") << u"-15,0,1,1"_s << QSize() << QSize() << QList<QRgb>{};
    }
    void decoding()
    {
        QFETCH(QString, text);
        QFETCH(QSize, twips);
        QFETCH(QSize, pixels);
        QFETCH(QList<QRgb>, colours);
        const auto picture = common::decodePictureText(text);
        // An empty colour list marks a text that must be refused.
        QCOMPARE(picture.has_value(), !colours.isEmpty());
        if (!picture)
            return;
        QCOMPARE(QSize(picture->widthTwips, picture->heightTwips), twips);
        QCOMPARE(picture->image.size(), pixels);
        QList<QRgb> drawn;
        // Read row by row, in the order of the expected list.
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                drawn.append(picture->image.pixel(x, y));
        QCOMPARE(drawn, colours);
    }
};

QTEST_GUILESS_MAIN(TestAttachmentPicture)
#include "test_AttachmentPicture.moc"
