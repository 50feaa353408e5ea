/*
 * Checks that the picture viewer turns the number text of one stored row into a centred image, and
 * stays empty when there is nothing to draw. A test stores a row, puts its ID into the viewer's
 * tag and activates the window, either by calling Form_Activate() or through real window
 * activation. The tag has to be set before the activation, because that is when the row is read.
 * init() resets the database and empties the picture table before every test and data row.
 */
#include "platform/core/AppError.h"
#include "platform/db/Db.h"
#include "common/frm报销附件图片浏览.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

using Viewer = common::frm报销附件图片浏览;

class TestAttachmentPictureViewer : public QObject {
    Q_OBJECT
    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    platform::Db& db() { return fixture_.db(); }

    // The claim areas own 报销附件图片; the viewer reads only its ID and 图片.
    void createPictureTable()
    {
        // A DELETE that fails is taken to mean that the table is not there yet, so it is created
        // in the dialect of the connected database.
        try {
            db().exec(u"DELETE FROM 报销附件图片"_s);
        } catch (const platform::DbError&) {
            db().exec(db().dialect().ddl(
                u"CREATE TABLE 报销附件图片 (ID INT IDENTITY(1,1) PRIMARY KEY, 附件ID INT NULL, 图片 NTEXT NULL)"_s));
        }
    }
    qint64 storePicture(const QVariant& text)
    {
        return db().insert(u"INSERT INTO 报销附件图片 (附件ID, 图片) VALUES (1, ?)"_s, {text}, u"ID"_s);
    }
    static QLabel* picture(const Viewer& w) { return w.findChild<QLabel*>(u"Picture1"_s); }
    // A twip is 1/1440 inch, so at 96 dpi 15 twips become 1 pixel and 90 become 6. Using the
    // widget's own dpi keeps the expected sizes right on other screens.
    static int pixels(const QWidget& w, int twips) { return qRound(twips * w.logicalDpiX() / 1440.0); }

private slots:
    void init()
    {
        fixture_.reset();
        createPictureTable();
    }

    void drawsTheStoredPictureInTheMiddle()
    {
        // The text opens with the offsets of the last column and row in steps of 15 twips, so
        // 30,15 means 3 columns by 2 rows. Six colours follow row by row, and a 0 repeats the
        // colour before it: 255,0,0 is a red row and 16711680,0,0 a blue one.
        const qint64 id = storePicture(u"30,15,255,0,0,16711680,0,0"_s);
        Viewer w(fixture_.session());
        QCOMPARE(w.objectName(), u"frm报销附件图片浏览"_s);
        QCOMPARE(w.windowTitle(), u"报销附件图片浏览"_s);
        w.resize(400, 300);
        w.setTag(QString::number(id));
        w.Form_Activate();

        QLabel* box = picture(w);
        // isVisible() would be false here in any case, since the window itself is never shown.
        QVERIFY(!box->isHidden());
        // The label is 60 twips larger than the last offsets: 30 + 60 = 90 and 15 + 60 = 75. At 96
        // dpi that is 6 by 5 pixels around a 3 by 2 image, placed at (197, 147).
        QCOMPARE(box->size(), QSize(pixels(w, 90), pixels(w, 75)));
        QCOMPARE(box->pos(), QPoint((400 - box->width()) / 2, (300 - box->height()) / 2));
        const QImage drawn = box->pixmap().toImage();
        const QSize cell(pixels(w, 15), pixels(w, 15));
        QCOMPARE(drawn.size(), QSize(3 * cell.width(), 2 * cell.height()));
        for (int x = 0; x < 3; ++x) {
            QCOMPARE(QColor(drawn.pixel(x * cell.width(), 0)), QColor(Qt::red));
            QCOMPARE(QColor(drawn.pixel(x * cell.width(), cell.height())), QColor(Qt::blue));
        }
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void eachActivationReadsAgain()
    {
        const qint64 id = storePicture(u"0,0,255"_s);
        Viewer w(fixture_.session());
        w.setTag(QString::number(id));
        w.Form_Activate();
        QCOMPARE(QColor(picture(w)->pixmap().toImage().pixel(0, 0)), QColor(Qt::red));
        db().exec(u"UPDATE 报销附件图片 SET 图片 = ? WHERE ID = ?"_s, {u"15,0,65280,0"_s, id});
        w.Form_Activate();
        QCOMPARE(QColor(picture(w)->pixmap().toImage().pixel(0, 0)), QColor(Qt::green));
    }

    void nothingToShowLeavesTheWindowEmpty_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QVariant>("text");
        QTest::newRow("no tag") << QString() << QVariant(u"0,0,255"_s);
        QTest::newRow("tag not a number") << u"abc"_s << QVariant(u"0,0,255"_s);
        QTest::newRow("no such row") << u"999999"_s << QVariant(u"0,0,255"_s);
        QTest::newRow("no picture") << u"row"_s << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("too few numbers") << u"row"_s << QVariant(u"30,15,1,2"_s);
    }
    void nothingToShowLeavesTheWindowEmpty()
    {
        QFETCH(QString, tag);
        QFETCH(QVariant, text);
        const qint64 id = storePicture(text);
        Viewer w(fixture_.session());
        // The word "row" stands for the ID just stored, which is not known when the data rows are
        // built. The other tags go in as they are, although a row exists in every case.
        w.setTag(tag == u"row"_s ? QString::number(id) : tag);
        w.Form_Activate();
        QVERIFY(picture(w)->isHidden());
        QVERIFY(picture(w)->pixmap().isNull());
        QVERIFY(fixture_.messages().shown.isEmpty());
    }

    void activatingTheWindowDrawsIt()
    {
        const qint64 id = storePicture(u"0,0,255"_s);
        Viewer w(fixture_.session());
        w.setTag(QString::number(id));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(!picture(w)->isHidden());
    }

    void activatingItsMdiSubWindowDrawsIt()
    {
        const qint64 first = storePicture(u"0,0,255"_s);
        const qint64 second = storePicture(u"0,0,16711680"_s);
        QMainWindow main;
        auto* mdi = new QMdiArea;
        main.setCentralWidget(mdi);
        main.resize(800, 600);
        auto* w = new Viewer(fixture_.session());
        w->setTag(QString::number(first));
        QMdiSubWindow* viewerSub = mdi->addSubWindow(w);
        QMdiSubWindow* otherSub = mdi->addSubWindow(new QWidget);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Leaving the viewer first makes the return to it a real activation. The tag changes while
        // it is inactive, so blue proves that the row is read on activation and not kept from
        // before.
        mdi->setActiveSubWindow(otherSub);
        w->setTag(QString::number(second));   // the next activation shows the other row
        mdi->setActiveSubWindow(viewerSub);
        QCOMPARE(QColor(picture(*w)->pixmap().toImage().pixel(0, 0)), QColor(Qt::blue));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAttachmentPictureViewer)
#include "test_AttachmentPictureViewer.moc"
