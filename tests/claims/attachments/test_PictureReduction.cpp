#include "claims/attachments/PictureReduction.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

using namespace claims;

// A picture with a distinct colour at every pixel: red the column, green the
// row (both modulo 256), blue 0.
static QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
    return image;
}

class TestPictureReduction : public QObject {
    Q_OBJECT
private slots:
    void halvesRoundToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("1.5") << 1.5 << qint64(2);
        QTest::newRow("2.5") << 2.5 << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4);
        QTest::newRow("1.49") << 1.49 << qint64(1);
    }
    void halvesRoundToEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    void sizes_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("k");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("thumbK");
        QTest::addColumn<QSize>("thumbnail");
        // The worked scan: k 4 fills 1024 × 512; the thumbnail's k 14 gives 74 × 37.
        QTest::newRow("4096x2048") << QSize(4096, 2048) << 4 << QSize(1024, 512) << 14 << QSize(74, 37);
        // Tall: k 2 would give 800 rows; raised to 3, nothing is cut.
        QTest::newRow("1200x1600") << QSize(1200, 1600) << 3 << QSize(400, 534) << 10 << QSize(40, 54);
        // Just under 1.5 : 1 counts as tall: k 1 would cut; raised to 2.
        QTest::newRow("1650x1130") << QSize(1650, 1130) << 2 << QSize(825, 565) << 11 << QSize(75, 52);
        // Wide, k 2 would be 1200 wide; raised to 3.
        QTest::newRow("2400x1200") << QSize(2400, 1200) << 3 << QSize(800, 400) << 11 << QSize(73, 37);
        // Exactly 1.5 : 1 counts as wide.
        QTest::newRow("1536x1024") << QSize(1536, 1024) << 2 << QSize(768, 512) << 11 << QSize(70, 47);
        // A picture that fits is kept at its own size.
        QTest::newRow("small") << QSize(300, 200) << 1 << QSize(300, 200) << 4 << QSize(75, 50);
    }
    void sizes()
    {
        QFETCH(QSize, source);
        QFETCH(int, k);
        QFETCH(QSize, picture);
        QFETCH(int, thumbK);
        QFETCH(QSize, thumbnail);
        QCOMPARE(reductionStep(source.width(), source.height(), pictureWidthTwips, pictureHeightTwips), k);
        const QImage reduced = reducePicture(gradient(source.width(), source.height()), pictureWidthTwips,
                                             pictureHeightTwips);
        QCOMPARE(reduced.size(), picture);
        QCOMPARE(reductionStep(picture.width(), picture.height(), thumbnailWidthTwips, thumbnailHeightTwips), thumbK);
        QCOMPARE(reducePicture(reduced, thumbnailWidthTwips, thumbnailHeightTwips).size(), thumbnail);
    }

    // The last source row and column reach the picture: a white picture with
    // a red bottom row and a blue right column tints the last row and column.
    void noRowOrColumnLost_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::newRow("4096x2048") << QSize(4096, 2048);
        QTest::newRow("1200x1600") << QSize(1200, 1600);
        QTest::newRow("1650x1130") << QSize(1650, 1130);
        QTest::newRow("2400x1200") << QSize(2400, 1200);
        QTest::newRow("1537x1025") << QSize(1537, 1025);
    }
    void noRowOrColumnLost()
    {
        QFETCH(QSize, source);
        QImage image(source, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < source.width(); ++x)
            image.setPixel(x, source.height() - 1, qRgb(255, 0, 0));
        for (int y = 0; y < source.height() - 1; ++y)
            image.setPixel(source.width() - 1, y, qRgb(0, 0, 255));
        const QImage reduced = reducePicture(image, pictureWidthTwips, pictureHeightTwips);
        const int k = reductionStep(source.width(), source.height(), pictureWidthTwips, pictureHeightTwips);
        QCOMPARE(reduced.width() * k >= source.width(), true);
        QCOMPARE(reduced.height() * k >= source.height(), true);
        QVERIFY(qGreen(reduced.pixel(0, reduced.height() - 1)) < 255);       // the red row
        QVERIFY(qRed(reduced.pixel(reduced.width() - 1, 0)) < 255);          // the blue column
        QCOMPARE(reduced.pixel(0, 0), qRgb(255, 255, 255));
    }

    // The diagonal sampler: the average of the block's diagonal, a half to
    // the even neighbour, and the edge pixel beyond the edge.
    void samplesTheDiagonal()
    {
        QImage image(3, 3, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        image.setPixel(0, 0, qRgb(1, 3, 10));
        image.setPixel(1, 1, qRgb(2, 4, 0));
        image.setPixel(2, 2, qRgb(9, 9, 9));
        const QImage sampled = samplePicture(image, 2);
        QCOMPARE(sampled.size(), QSize(2, 2));
        QCOMPARE(sampled.pixel(0, 0), qRgb(2, 4, 5));   // 1.5 -> 2, 3.5 -> 4, 5
        QCOMPARE(sampled.pixel(1, 1), qRgb(9, 9, 9));   // (2,2) and the edge pixel (2,2) again
        QCOMPARE(samplePicture(image, 1), image);
    }

    void storesJpegs()
    {
        const auto stored = storedPictureFrom(gradient(4096, 2048));
        QVERIFY(stored);
        QCOMPARE(stored->pictureSize, QSize(1024, 512));
        QCOMPARE(stored->thumbnailSize, QSize(74, 37));
        QByteArray bytes = stored->picture;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(1024, 512));
        QVERIFY(stored->thumbnail.startsWith("\xFF\xD8"));
        QVERIFY(!storedPictureFrom(QImage()));
    }
};

QTEST_GUILESS_MAIN(TestPictureReduction)
#include "test_PictureReduction.moc"
