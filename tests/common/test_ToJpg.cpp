/*
 * Checks that SavePictureAsJpeg writes a real JPEG at the quality asked for, replaces an older
 * file, and answers false without leaving a file when it cannot save. The cases write generated
 * pictures into a shared temporary folder, which goes away with the test object, and read the
 * files back to judge the result.
 */
#include "common/ToJpg.h"

#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

class TestToJpg : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Noise compresses badly, so the quality setting shows clearly in the file size. The fixed
    // seed gives the same picture on every run.
    static QImage noisyPicture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        QRandomGenerator random(42);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, random.generate() | 0xFF000000u);
        return image;
    }

private slots:
    // When this check fails, Qt Test runs none of the cases, which all build their paths in this
    // folder.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void writesAJpegFile_data()
    {
        QTest::addColumn<int>("quality");
        QTest::newRow("64, as the attachment window saves") << 64;
        // 0 and 100 are the ends of the JPEG quality scale and must work like any value between.
        QTest::newRow("0") << 0;
        QTest::newRow("100") << 100;
    }
    void writesAJpegFile()
    {
        QFETCH(int, quality);
        const QString file = dir_.filePath(u"图片%1.Jpg"_s.arg(quality));
        QVERIFY(common::SavePictureAsJpeg(noisyPicture(64, 48), file, quality));
        QImageReader reader(file);
        QCOMPARE(reader.format(), "jpeg"_ba);
        QCOMPARE(reader.size(), QSize(64, 48));
    }

    void qualityDecidesTheSize()
    {
        const QImage picture = noisyPicture(64, 48);
        const QString low = dir_.filePath(u"low.Jpg"_s);
        const QString high = dir_.filePath(u"high.Jpg"_s);
        QVERIFY(common::SavePictureAsJpeg(picture, low, 10));
        QVERIFY(common::SavePictureAsJpeg(picture, high, 95));
        QVERIFY(QFileInfo(low).size() < QFileInfo(high).size());
    }

    void replacesAnExistingFile()
    {
        const QString file = dir_.filePath(u"图标.Jpg"_s);
        QVERIFY(common::SavePictureAsJpeg(noisyPicture(200, 150), file, 64));
        // The second picture is smaller, so the 20 by 15 read back below can only come from this
        // save.
        QVERIFY(common::SavePictureAsJpeg(noisyPicture(20, 15), file, 64));
        QImage back;
        QVERIFY(back.load(file));
        QCOMPARE(back.size(), QSize(20, 15));
    }

    void failuresAnswerFalse_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("file");
        // Each row has one thing wrong: here the picture is good but its folder is missing, in the
        // next the folder exists but the picture is null.
        QTest::newRow("folder that does not exist") << false << u"MyPictureFile/图片.Jpg"_s;
        QTest::newRow("empty picture") << true << u"empty.Jpg"_s;
    }
    void failuresAnswerFalse()
    {
        QFETCH(bool, empty);
        QFETCH(QString, file);
        const QString path = dir_.filePath(file);
        QVERIFY(!common::SavePictureAsJpeg(empty ? QImage() : noisyPicture(8, 8), path, 64));
        // The missing folder must not be created, nor an empty file left behind.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestToJpg)
#include "test_ToJpg.moc"
