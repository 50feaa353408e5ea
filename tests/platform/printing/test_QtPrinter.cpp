#include "platform/printing/QtPrinter.h"
#include "support/GuardedMain.h"

#include "platform/core/AppError.h"
#include "support/PrintSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::ScaleMode;

class TestQtPrinter : public QObject {
    Q_OBJECT

private slots:
    void scaleModesMeasureTheSamePaper_data()
    {
        QTest::addColumn<ScaleMode>("mode");
        QTest::addColumn<double>("twipsPerUnit");
        QTest::newRow("points") << ScaleMode::Points << 20.0;
        QTest::newRow("inches") << ScaleMode::Inches << 1440.0;
        QTest::newRow("millimetres") << ScaleMode::Millimeters << 1440 / 25.4;
        QTest::newRow("centimetres") << ScaleMode::Centimeters << 1440 / 2.54;
    }
    void scaleModesMeasureTheSamePaper()
    {
        QFETCH(ScaleMode, mode);
        QFETCH(double, twipsPerUnit);
        platform::QtPrinter printer;
        printer.setOutputPdf(QDir::temp().filePath(u"unused.pdf"_s));
        const double width = printer.scaleWidth(), height = printer.scaleHeight();
        const double textWidth = printer.textWidth(u"打印日期"_s);
        printer.setCurrentX(1440);
        printer.setScaleMode(mode);
        QCOMPARE(printer.scaleWidth() * twipsPerUnit, width);
        QCOMPARE(printer.scaleHeight() * twipsPerUnit, height);
        QCOMPARE(printer.textWidth(u"打印日期"_s) * twipsPerUnit, textWidth);
        QCOMPARE(printer.currentX() * twipsPerUnit, 1440.0);   // the position stays on the paper
    }

    void orientationTurnsThePaper()
    {
        platform::QtPrinter printer;
        printer.setOutputPdf(QDir::temp().filePath(u"unused.pdf"_s));
        printer.setOrientation(1);
        QVERIFY(printer.scaleHeight() > printer.scaleWidth());
        printer.setOrientation(2);
        QCOMPARE(printer.orientation(), 2);
        QVERIFY(printer.scaleWidth() > printer.scaleHeight());
        QVERIFY_THROWS_EXCEPTION(platform::AppError, printer.setOrientation(0));
        QCOMPARE(printer.orientation(), 2);
    }

    void printMovesTheCurrentPosition()
    {
        QTemporaryDir dir;
        platform::QtPrinter printer;
        printer.setOutputPdf(dir.filePath(u"moves.pdf"_s));
        printer.setFontSize(12);
        printer.setCurrentX(500);
        printer.setCurrentY(700);
        printer.print(u"第一"_s, false);
        QCOMPARE(printer.currentX(), 500 + printer.textWidth(u"第一"_s));
        QCOMPARE(printer.currentY(), 700.0);
        printer.print(u"行"_s);
        QCOMPARE(printer.currentX(), 0.0);
        QCOMPARE(printer.currentY(), 700 + printer.textHeight(u"行"_s));
        QVERIFY(printer.textHeight(u"a\nb"_s) == 2 * printer.textHeight(u"a"_s));
        printer.line(10, 20, 30, 40);
        QCOMPARE(printer.currentX(), 30.0);
        QCOMPARE(printer.currentY(), 40.0);
        printer.endDoc();
    }

    // The first drawing call opens the document; newPage() counts pages; an
    // endDoc() with no document open does nothing.
    void documentLifecycle()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"doc.pdf"_s);
        platform::QtPrinter printer;
        printer.setOutputPdf(pdf);
        QCOMPARE(printer.deviceName(), pdf);
        printer.endDoc();
        QVERIFY(!QFileInfo::exists(pdf));
        QCOMPARE(printer.page(), 0);
        printer.print(u"一"_s);
        QCOMPARE(printer.page(), 1);
        printer.newPage();
        QCOMPARE(printer.page(), 2);
        QCOMPARE(printer.currentY(), 0.0);
        printer.print(u"二"_s);
        printer.endDoc();
        QCOMPARE(printer.page(), 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // startDoc() opens a document with an empty page, which ending it
    // writes; while a document is open it adds nothing.
    void startDocOpensAnEmptyPage_data()
    {
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("pages");
        QTest::newRow("nothing printed") << false << 1;
        QTest::newRow("after a print") << true << 1;
    }
    void startDocOpensAnEmptyPage()
    {
        QFETCH(bool, printed);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"空白.pdf"_s);
        platform::QtPrinter printer;
        printer.setOutputPdf(pdf);
        if (printed)
            printer.print(u"一"_s);
        printer.startDoc();
        QCOMPARE(printer.page(), 1);
        printer.endDoc();
        QCOMPARE(testing::pdfPages(pdf), pages);
    }

    // Where no printer is installed the set-up dialog still offers a file:
    // the user picks it, names the file, and what is printed next lands in it.
    void setupDialogOffersAFile()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"凭证.pdf"_s);
        QStringList complaints;
        testing::answerPrintSetupWithFile(pdf, complaints);
        platform::QtPrinter printer;
        QVERIFY2(printer.showSetupDialog(nullptr), qPrintable(complaints.join(u"; "_s)));
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(u"; "_s)));
        QCOMPARE(printer.outputPdf(), pdf);
        printer.print(u"付款凭证"_s);
        printer.endDoc();
        QFile out(pdf);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.read(5) == "%PDF-");
    }

    // The folder of the chosen file is removed while the document prints:
    // ending it fails as a print does, and no file is left anywhere. The
    // choices stay, and the next print to a file that has a folder works.
    void aPdfWhoseFolderGoesWhileItPrintsFails()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"凭证"_s));
        const QString gone = dir.filePath(u"凭证/第一张.pdf"_s);
        platform::QtPrinter printer;
        printer.setOrientation(2);
        printer.setOutputPdf(gone);
        printer.print(u"付款凭证"_s);
        printer.newPage();
        printer.print(u"第二页"_s);
        QVERIFY(QDir(dir.filePath(u"凭证"_s)).removeRecursively());
        try {
            printer.endDoc();
            QFAIL("reported as printed");
        } catch (const platform::AppError& e) {
            QCOMPARE(e.number(), platform::errnum::printer);
        }
        QCOMPARE(printer.page(), 0);
        QCOMPARE(printer.outputPdf(), gone);
        QCOMPARE(printer.orientation(), 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
        const QString pdf = dir.filePath(u"凭证.pdf"_s);
        printer.setOutputPdf(pdf);
        printer.print(u"付款凭证"_s);
        printer.endDoc();
        QCOMPARE(testing::pdfPages(pdf), 1);
    }

    // A print that fails (the chosen file's folder is gone; no printer is
    // installed and no file chosen) fails again until another choice is
    // made; the set-up dialog's choice of a file is then taken, and the next
    // print is one page in that file. The failure keeps the choices made
    // before it.
    void aFailedPrintLeavesThePrinterReady_data() { testing::failedPrintCases(); }
    void aFailedPrintLeavesThePrinterReady()
    {
        QFETCH(bool, folderGone);
        if (!folderGone && testing::aPrinterIsInstalled())
            QSKIP("this station has a printer, which would print the page on paper");
        QTemporaryDir dir;
        platform::QtPrinter printer;
        printer.setOrientation(2);
        const QString gone = folderGone ? dir.filePath(u"凭证/第一张.pdf"_s) : QString();
        if (folderGone) {
            QVERIFY(QDir(dir.path()).mkdir(u"凭证"_s));
            printer.setOutputPdf(gone);
            QVERIFY(QDir(dir.filePath(u"凭证"_s)).removeRecursively());
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                printer.print(u"付款凭证"_s);
                printer.endDoc();
                QFAIL("printed without a place to print to");
            } catch (const platform::AppError& e) {
                QCOMPARE(e.number(), platform::errnum::printer);
            }
            QCOMPARE(printer.page(), 0);
            QCOMPARE(printer.outputPdf(), gone);   // the choices stay as they were
            QCOMPARE(printer.orientation(), 2);
        }
        const QString pdf = dir.filePath(u"凭证.pdf"_s);
        QStringList complaints;
        testing::answerPrintSetupWithFile(pdf, complaints);
        QVERIFY2(printer.showSetupDialog(nullptr), qPrintable(complaints.join(u"; "_s)));
        QCOMPARE(printer.outputPdf(), pdf);
        printer.print(u"付款凭证"_s);
        printer.line(0, 0, 1440, 1440);
        printer.endDoc();
        QCOMPARE(testing::pdfPages(pdf), 1);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestQtPrinter)
#include "test_QtPrinter.moc"
