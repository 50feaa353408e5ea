/*
 * Checks how composeBanner paints a strip of a given width from the built-in picture and an
 * optional logo, by comparing pixels of the image it returns. Without a logo the picture supplies
 * the title, a repeated middle and the right end; with one, the logo takes the left and its last
 * column fills the rest. Widths are in pixels, at 15 twips to the pixel.
 */
#include "shell/Banner.h"

#include <QTest>

class TestBanner : public QObject {
    Q_OBJECT

private slots:
    void withoutLogoKeepsTheTitleAndFillsTheMiddle()
    {
        const QImage picture = shell::builtInBanner();
        QCOMPARE(picture.size(), QSize(1028, 54));
        // At 1500 px the right end begins at 1500 - 267 = 1233, so the middle pixel read below, at
        // 590 + 403 = 993, still lies among the repeated strips.
        const QImage banner = shell::composeBanner(QSize(1500, 54), picture, QImage(), 15.0);
        // The title part (up to 8850 twips = 590 px) is the picture's own.
        QCOMPARE(banner.copy(0, 0, 590, 54), picture.copy(0, 0, 590, 54).convertToFormat(banner.format()));
        // The middle repeats the strip at 590 px.
        QCOMPARE(banner.pixel(590 + 20 * 20 + 3, 10), picture.pixel(590 + 3, 10));
    }

    void narrowBannerGetsOnlyTheRightEnd()
    {
        const QImage picture = shell::builtInBanner();
        // 13150 twips = 876 px: no strip copy; the right end (267 px) starts at 609.
        const QImage banner = shell::composeBanner(QSize(876, 54), picture, QImage(), 15.0);
        QCOMPARE(banner.copy(0, 0, 609, 54), picture.copy(0, 0, 609, 54).convertToFormat(banner.format()));
        // The picture is 1028 px wide, so its own right end begins at 761; a difference from 609
        // on shows the end was moved there.
        QVERIFY(banner.copy(609, 0, 267, 54) != picture.copy(609, 0, 267, 54).convertToFormat(banner.format()));
    }

    void logoIsDrawnAtTheBannersHeightAndItsEdgeRepeated()
    {
        QImage logo(300, 100, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        // Only the last column is red, so red further right can come from nothing but that edge.
        for (int y = 0; y < 100; ++y)
            logo.setPixel(299, y, qRgb(255, 0, 0));
        const QImage banner = shell::composeBanner(QSize(1000, 54), shell::builtInBanner(), logo, 15.0);
        // 810 twips high: the logo is 2430 twips (162 px) wide.
        QCOMPARE(QColor(banner.pixel(100, 20)), QColor(Qt::blue));
        // Only the red part is compared, which leaves room for blue blended in by the scaling.
        QCOMPARE(QColor(banner.pixel(161, 20)).red(), 255);
        QCOMPARE(QColor(banner.pixel(999, 20)), QColor(banner.pixel(161, 20)));
    }

    void logoWiderThanTheBannerRepeatsNothing()
    {
        // At 54 px high this logo would be 5400 px wide, far past the banner's 500, so no edge is
        // left to repeat.
        QImage logo(1000, 10, QImage::Format_RGB32);
        logo.fill(Qt::green);
        const QImage banner = shell::composeBanner(QSize(500, 54), shell::builtInBanner(), logo, 15.0);
        QCOMPARE(QColor(banner.pixel(499, 30)), QColor(Qt::green));
    }
};

QTEST_MAIN(TestBanner)
#include "test_Banner.moc"
