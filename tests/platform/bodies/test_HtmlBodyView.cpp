/*
 * Drives the web-engine body view on real pages written into a temporary program folder, and
 * checks what the view reports back: its markup, current file, scroll position, error numbers and
 * printed PDF. One view is made before the tests and shared by them, so each test first writes its
 * page to disk and then navigates to it. Typed input goes to the widget that holds the focus, and
 * printed output is judged through poppler's command-line tools. Three tests also use the string
 * double: two hold it to the same answers as the browser, the last checks its own records.
 */
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/core/GbkCodec.h"
#include "platform/bodies/HtmlBodyView.h"
#include "platform/controls/UiHelpers.h"
#include "support/GuardedMain.h"
#include "support/StringBodyView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

// Takes a page's file away the moment the engine asks for it (an interceptor
// is asked before the request reaches the view's server).
class FileGoneWhenAsked : public QWebEngineUrlRequestInterceptor {
public:
    // The file must already exist here, because canonicalFilePath() is empty for a missing file
    // and no request would match. Canonical form also resolves links in the temporary folder's own
    // path.
    explicit FileGoneWhenAsked(const QString& file)
        : file_(file), path_(QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath()).path())
    {
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        // Just the path of the address is compared, so scheme and host play no part. The order
        // matters: other requests fail the comparison and leave the file alone. A repeated request
        // finds nothing to remove, and the flag keeps its earlier true.
        if (info.requestUrl().path() == path_ && QFile::remove(file_))
            removed_ = true;
    }
    bool removed() const { return removed_; }

private:
    const QString file_;
    const QString path_;   // as the view's address of the page has it
    std::atomic<bool> removed_ = false;
};

// The browser view against pages written the way the client writes them. The
// string double runs beside it where both must answer alike.
class TestHtmlBodyView : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // These three are filled in initTestCase, each from the one before. Members are destroyed in
    // reverse order, so the view goes first and the temporary folder last, after nothing here uses
    // its files any more.
    std::unique_ptr<platform::AppPaths> paths_;
    QStringList folders_;
    std::unique_ptr<platform::HtmlBodyView> view_;

    // Needs a non-empty list. The tests count on the first folder being HTMLTemplate: the link
    // made through this path is later opened as HTMLTemplate/link.html.
    QString pageFolder() const { return folders_.first(); }

    // Writes the bytes as a file under the program folder.
    QString write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = QDir(paths_->programFolder()).filePath(relative);
        // Creates missing parents such as HTMLTemplate/fileimg, and succeeds when they are already
        // there, so tests may write in any order.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A short write counts as a failure too. The helper returns a value, so QVERIFY, which
        // returns nothing, cannot be used here; qFatal ends the run instead of letting a test go
        // on with a broken page.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        // The file object closes on return, which flushes the bytes, so the caller can navigate to
        // the path at once.
        return path;
    }
    // A page as the company's programs write it: GBK, no charset.
    QString writeGbkPage(const QString& relative, const QString& body)
    {
        // The head stays empty so that nothing in the page names its encoding. A test that needs a
        // declared charset builds its bytes itself and calls write().
        return write(relative, platform::toGbk(u"<html><head></head><body>"_s + body + u"</body></html>"_s));
    }

    // The widget that takes the page's keyboard input.
    QWidget* pageInput() const
    {
        // The view may hand its focus on to an inner widget, and that one again to another. Events
        // sent with QTest go to exactly the widget named, so the chain is followed to its end,
        // where focusProxy() is null. It is looked up afresh for each key.
        QWidget* w = view_.get();
        while (w->focusProxy())
            w = w->focusProxy();
        return w;
    }

    // Types the text as the user would: Chinese through the input method.
    void type(const QString& text) const
    {
        for (const QChar c : text) {
            // Works on UTF-16 units: 'a' is 97 and becomes a key click, 新 is U+65B0, far above
            // 127, and is committed as input method text. A character outside the basic plane
            // would arrive as two halves, so the test texts keep to the basic plane.
            if (c.unicode() < 128) {
                QTest::keyClick(pageInput(), c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(pageInput(), &commit);
            }
        }
    }

    // What a poppler tool prints; a null text when it is missing or fails.
    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.start(program, arguments);
        // A program that cannot be started also ends here, since waitForFinished() is then false.
        // Callers test isNull() to tell a missing tool from a wrong document.
        if (!p.waitForFinished() || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        // The order is fixed: the folders are derived from the paths and the view is built on the
        // folders. The window has to be really exposed before tests send it keys.
        paths_ = std::make_unique<platform::AppPaths>(dir_.filePath(u"program"_s), dir_.filePath(u"program"_s));
        folders_ = platform::bodyPageFolders(*paths_);
        view_ = std::make_unique<platform::HtmlBodyView>(folders_);
        view_->resize(800, 600);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }

    void typedValuesAreReadBackIntoTheMarkup_data()
    {
        // The expected texts are in the browser's serialisation, not in the spelling of the
        // source: tag names in lower case, attribute values quoted, & as &amp; and a quote inside
        // a value as &quot;. So a typed a&b"c is looked for as a&amp;b&quot;c.
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");          // pressed after the typing; 0 for none
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("absent");
        // Tabbing into a field selects its text: the typing replaces it.
        QTest::newRow("text field") << u"<input type=text name=a value=old>"_s << u"新值 a&b\"c"_s << 0
                                    << u"<input type=\"text\" name=\"a\" value=\"新值 a&amp;b&quot;c\">"_s
                                    << u"old"_s;
        QTest::newRow("text area") << u"<TEXTAREA name=t></TEXTAREA>"_s << u"第一行"_s << int(Qt::Key_Return)
                                   << u"<textarea name=\"t\">第一行\n</textarea>"_s << QString();
        QTest::newRow("check box ticked") << u"<INPUT type=checkbox name=c>"_s << QString() << int(Qt::Key_Space)
                                          << u"<input type=\"checkbox\" name=\"c\" checked=\"\">"_s << QString();
        QTest::newRow("check box cleared") << u"<input type=checkbox name=c checked>"_s << QString()
                                           << int(Qt::Key_Space) << u"<input type=\"checkbox\" name=\"c\">"_s
                                           << u"checked"_s;
        // Down moves the choice from 甲 to 乙. The markup must carry the new choice and drop the
        // attribute the source gave to 甲, which is why the first option is expected bare.
        QTest::newRow("list") << u"<select name=s><option selected>甲</option><option>乙</option></select>"_s
                              << QString() << int(Qt::Key_Down)
                              << u"<option>甲</option><option selected=\"\">乙</option>"_s << QString();
        // Return in a lone text field would normally submit the form to other.html. The test
        // writes that page so a submission would have somewhere to go, and the closing check of
        // currentFile() would notice the move.
        QTest::newRow("enter sends no form") << u"<form action=other.html><input name=a></form>"_s << u"abc"_s
                                             << int(Qt::Key_Return) << u"<input name=\"a\" value=\"abc\">"_s
                                             << QString();
    }
    void typedValuesAreReadBackIntoTheMarkup()
    {
        QFETCH(QString, body);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QFETCH(QString, absent);
        writeGbkPage(u"HTMLTemplate/other.html"_s, u"<p>别的页</p>"_s);
        const QString page = writeGbkPage(u"HTMLTemplate/NR.Html"_s, body);
        view_->navigate(page);

        view_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
        QTest::keyClick(pageInput(), Qt::Key_Tab);   // to the page's one field
        type(typed);
        // Zero stands for no key, as in the text field row, where typing alone is the whole input.
        if (key)
            QTest::keyClick(pageInput(), Qt::Key(key));

        // Key events reach the page's process asynchronously, so the markup is asked for again and
        // again until the value shows up or the time runs out.
        QTRY_VERIFY2(view_->bodyMarkup().contains(expected), qPrintable(view_->bodyMarkup()));
        // Comes after the wait on purpose: asked earlier, the old value could still be there
        // simply because the input had not arrived.
        if (!absent.isEmpty())
            QVERIFY2(!view_->bodyMarkup().contains(absent), qPrintable(view_->bodyMarkup()));
        QCOMPARE(view_->currentFile(), QFileInfo(page).canonicalFilePath());
    }

    void pageScriptsDoNotRun()
    {
        writeGbkPage(u"HTMLTemplate/other.html"_s, u"<p>别的页</p>"_s);
        // Two ways for a page to change by itself: a refresh after 0 seconds that would leave for
        // other.html, and a script that would replace 原文 with "changed". Either would make the
        // expected paragraph disappear from the markup.
        const QString page = writeGbkPage(
            u"HTMLTemplate/NR.Html"_s,
            u"<meta http-equiv=refresh content=\"0;url=other.html\"><p id=x>原文</p>"
            "<script>document.getElementById('x').textContent = 'changed';</script>"_s);
        view_->navigate(page);
        QVERIFY(view_->bodyMarkup().contains(u"<p id=\"x\">原文</p>"_s));
        QTest::qWait(300);   // a refresh would have left by now
        QVERIFY(view_->bodyMarkup().contains(u"<p id=\"x\">原文</p>"_s));
    }

    // Pages in the browser's own serialisation, so that the double, which
    // answers the file's text, must answer exactly what the browser answers.
    void pagesWithoutACharsetAreReadAsGbk_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        const QString body = u"<p class=\"t\">行政文件：《标题》</p><input type=\"text\" value=\"已填写\">"_s;
        const auto page = [](const QString& head, const QString& body) {
            return u"<html><head>"_s + head + u"</head><body>"_s + body + u"</body></html>"_s;
        };
        QTest::newRow("GBK, no charset") << platform::toGbk(page({}, body)) << u"《标题》"_s;
        // Pages a browser left to its own guess would show as Korean, Thai
        // or Western text.
        QTest::newRow("one character") << platform::toGbk(page({}, u"<p>啊</p>"_s)) << u"啊"_s;
        QTest::newRow("another") << platform::toGbk(page({}, u"<p>萬</p>"_s)) << u"萬"_s;
        QTest::newRow("a field's value") << platform::toGbk(page({}, u"<input value=\"否\">"_s)) << u"否"_s;
        QTest::newRow("GB2312 declared") << platform::toGbk(page(u"<meta charset=\"gb2312\">"_s, body))
                                         << u"《标题》"_s;
        QTest::newRow("UTF-8 declared")
            << page(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"_s, body).toUtf8()
            << u"《标题》"_s;
        // No charset is declared here; the three leading bytes are the sole sign that the text is
        // not GBK.
        QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + (u"<html><body>"_s + body + u"</body></html>"_s).toUtf8()
                                    << u"《标题》"_s;
    }
    void pagesWithoutACharsetAreReadAsGbk()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        const QString page = write(u"HTMLTemplate/关联拟稿.Html"_s, file);
        testing::StringBodyView stringView(folders_);
        view_->navigate(page);
        stringView.navigate(page);
        // Equality alone would not do, since both views could misread the bytes in the same way.
        // The known text is looked for first, then the two answers are compared.
        QVERIFY2(view_->bodyMarkup().contains(text), qPrintable(view_->bodyMarkup()));
        QCOMPARE(stringView.bodyMarkup(), view_->bodyMarkup());
    }

    void onlyPagesInThePageFoldersAreShown_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("error");   // 0: shown
        QTest::newRow("page folder") << u"HTMLTemplate/CL.Html"_s << 0;
        QTest::newRow("picture folder") << u"HTMLTemplate/fileimg/p.Html"_s << 0;
        QTest::newRow("print page folder") << u"Temp/RTFToHtml.Html"_s << 0;
        QTest::newRow("program folder") << u"lingshihtml.htm"_s << platform::errnum::pathFileAccess;
        // The path starts in a page folder but resolves to outside.html in the program folder. The
        // link row reaches the same file by a symbolic link, so judging by the path's beginning
        // would let both through.
        QTest::newRow("up and out") << u"HTMLTemplate/../outside.html"_s << platform::errnum::pathFileAccess;
        QTest::newRow("link to outside") << u"HTMLTemplate/link.html"_s << platform::errnum::pathFileAccess;
        QTest::newRow("missing") << u"HTMLTemplate/missing.html"_s << platform::errnum::fileNotFound;
    }
    void onlyPagesInThePageFoldersAreShown()
    {
        QFETCH(QString, file);
        QFETCH(int, error);
        // A good page is shown before each attempt, so that a refusal has a state to leave
        // untouched.
        const QString shown = writeGbkPage(u"HTMLTemplate/NR.Html"_s, u"<p>正文</p>"_s);
        for (const QString& f : {u"HTMLTemplate/CL.Html"_s, u"HTMLTemplate/fileimg/p.Html"_s,
                                 u"Temp/RTFToHtml.Html"_s, u"lingshihtml.htm"_s, u"outside.html"_s})
            writeGbkPage(f, u"<p>另一页</p>"_s);
        // Runs once per data row, and QFile::link() fails when the name is taken, so the link of
        // the previous row goes first. On the first row there is none, hence the ignored result.
        QFile::remove(pageFolder() + u"/link.html"_s);
        QVERIFY(QFile::link(paths_->file(u"outside.html"_s), pageFolder() + u"/link.html"_s));
        const QString path = QDir(paths_->programFolder()).filePath(file);

        testing::StringBodyView stringView(folders_);
        for (platform::BodyView* v : {static_cast<platform::BodyView*>(view_.get()),
                                      static_cast<platform::BodyView*>(&stringView)}) {
            v->navigate(shown);
            try {
                v->navigate(path);
                // Reached when navigate() did not throw: a row that expects a refusal has a
                // non-zero error and fails here.
                QCOMPARE(0, error);
                QVERIFY(v->bodyMarkup().contains(u"另一页"_s));
            } catch (const platform::AppError& e) {
                QCOMPARE(e.number(), error);
                // After a refusal the earlier page must still be the current one, with its markup
                // intact, in the browser view and the double alike.
                QCOMPARE(v->currentFile(), QFileInfo(shown).canonicalFilePath());
                QCOMPARE(v->bodyMarkup(), u"<p>正文</p>"_s);
            }
        }
    }

    // A picture far wider than the view makes the page scroll sideways; one
    // that is not loaded does not.
    void picturesLoadOnlyFromThePageFolders_data()
    {
        QTest::addColumn<QString>("src");
        // The horizontal position expected after asking for 500: the full 500 when the picture
        // loaded, 0 when it did not.
        QTest::addColumn<int>("scrolled");
        QTest::newRow("beside the page") << u"fileimg/wide.png"_s << 500;
        QTest::newRow("Windows separator") << u"fileimg\\wide.png"_s << 500;
        QTest::newRow("Chinese name") << u"fileimg/宽图.png"_s << 500;
        QTest::newRow("seal picture") << u"fileimg\\001.for"_s << 500;   // named as the seal step stores it
        QTest::newRow("print page folder") << u"../Temp/wide.png"_s << 500;
        QTest::newRow("program folder") << u"../wide.png"_s << 0;
        QTest::newRow("elsewhere") << QUrl::fromLocalFile(dir_.filePath(u"wide.png"_s)).toString() << 0;
    }
    void picturesLoadOnlyFromThePageFolders()
    {
        QFETCH(QString, src);
        QFETCH(int, scrolled);
        QImage wide(3000, 20, QImage::Format_RGB32);
        wide.fill(Qt::red);
        // Every picture is written for every row, so a 0 means that the view declined to load it
        // and not that the file was absent. The format is named because the suffix .for tells
        // QImage nothing.
        for (const QString& f : {u"HTMLTemplate/fileimg/wide.png"_s, u"HTMLTemplate/fileimg/宽图.png"_s,
                                 u"HTMLTemplate/fileimg/001.for"_s, u"Temp/wide.png"_s, u"wide.png"_s})
            QVERIFY(wide.save(QDir(paths_->programFolder()).filePath(f), "PNG"));
        QVERIFY(wide.save(dir_.filePath(u"wide.png"_s)));
        view_->navigate(writeGbkPage(u"HTMLTemplate/NR.Html"_s, u"<p>正文</p><img src=\"%1\">"_s.arg(src)));
        // With a picture 3000 pixels wide in a view of about 800, some 2200 pixels can be
        // scrolled, so 500 is within reach. Without it the short text fits and the position stays
        // 0.
        view_->scrollTo(500);
        QCOMPARE(view_->scrollX(), scrolled);
    }

    // A page that cannot be loaded (its file went between the check and the
    // engine's reading it) fails the call, and the body's place says that
    // the body cannot be shown instead of keeping a blank; the next page
    // shows again. The file goes when the engine asks for it, whenever that
    // is: after the view's check, before the view's server reads it.
    void aPageThatFailsToLoadIsSaidSoInItsPlace()
    {
        // Written before the interceptor is built, which needs the file to work out its address.
        const QString going = writeGbkPage(u"HTMLTemplate/going.Html"_s, u"<p>走了</p>"_s);
        auto* page = view_->findChild<QWebEnginePage*>();
        QVERIFY(page);
        FileGoneWhenAsked gone(going);
        page->setUrlRequestInterceptor(&gone);
        // Declared after the interceptor, so it runs before the interceptor is destroyed, also
        // when a check below leaves the test early. The page thus never keeps a pointer to a dead
        // object.
        const auto restore = qScopeGuard([page] { page->setUrlRequestInterceptor(nullptr); });
        QVERIFY_THROWS_EXCEPTION(platform::AppError, view_->navigate(going));
        // Shows that the engine did ask for the page, so the exception did not come from a check
        // made before loading.
        QVERIFY(gone.removed());
        auto* note = view_->findChild<QLabel*>(u"bodyUnavailable"_s);
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().startsWith(u"正文无法显示："_s), qPrintable(note->text()));
        // Unlike a page refused by the folder check, which leaves the old page current, a failed
        // load leaves no current file.
        QVERIFY(view_->currentFile().isEmpty());

        // The interceptor is still installed, but this page has another path and passes it
        // untouched.
        view_->navigate(writeGbkPage(u"HTMLTemplate/NR.Html"_s, u"<p>又有了</p>"_s));
        QVERIFY(!note->isVisible());
        QCOMPARE(view_->bodyMarkup(), u"<p>又有了</p>"_s);
    }

    void aPageWrittenAgainShowsItsNewText()
    {
        view_->navigate(writeGbkPage(u"HTMLTemplate/NR.Html"_s, u"<p>第一份</p>"_s));
        // The address is the same as before, so a copy kept from the first load would still answer
        // 第一份.
        view_->navigate(writeGbkPage(u"HTMLTemplate/NR.Html"_s, u"<p>第二份</p>"_s));
        QCOMPARE(view_->bodyMarkup(), u"<p>第二份</p>"_s);
    }

    void printsToPdf_data()
    {
        QTest::addColumn<bool>("throughPrinter");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("upright") << false << false;
        QTest::newRow("across") << false << true;
        QTest::newRow("PDF printer") << true << false;
    }
    void printsToPdf()
    {
        QFETCH(bool, throughPrinter);
        QFETCH(bool, landscape);
        const auto sheet = landscape ? platform::SheetOrientation::Landscape : platform::SheetOrientation::Portrait;
        view_->setSheet(sheet);
        QCOMPARE(view_->sheet(), sheet);
        // The widths are in twips, 1440 to the inch: 10200 is about 7.08 inches upright and 15880
        // about 11.03 across. The conversion takes the view itself, so the expectation is worked
        // out for the same widget.
        QCOMPARE(view_->width(), platform::twipsToPixels(view_.get(), landscape ? 15880 : 10200));
        view_->navigate(writeGbkPage(u"HTMLTemplate/NR.Html"_s,
                                     u"<p>关于年终考核的通知</p><textarea>请各部门按时上报</textarea>"_s));
        const QString pdf = dir_.filePath(u"body.pdf"_s);
        // All rows print to one file name; without this a print that wrote nothing would pass on
        // the previous row's PDF.
        QFile::remove(pdf);
        if (throughPrinter) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            view_->printTo(printer);
        } else {
            view_->printToPdf(pdf);
        }
        // The final dash sends the text to standard output, and the encoding is fixed to UTF-8
        // because run() decodes it as such.
        const QString text = run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
        QVERIFY2(!text.isNull(), "pdftotext (Debian package poppler-utils) is missing or failed");
        QVERIFY2(text.contains(u"关于年终考核的通知"_s) && text.contains(u"请各部门按时上报"_s), qPrintable(text));
        const QString info = run(u"pdfinfo"_s, {pdf});
        QVERIFY2(!info.isNull(), "pdfinfo (Debian package poppler-utils) is missing or failed");
        static const QRegularExpression size(u"Page size:\\s+([\\d.]+) x ([\\d.]+)"_s);
        const QRegularExpressionMatch m = size.match(info);
        QVERIFY2(m.hasMatch(), qPrintable(info));
        // A page of 595 x 842 gives false and must be the upright sheet; 842 x 595 gives true and
        // must be the one across.
        QCOMPARE(m.captured(1).toDouble() > m.captured(2).toDouble(), landscape);
        // The view is shared, so the sheet is put back for the tests that follow.
        view_->setSheet(platform::SheetOrientation::Portrait);
    }

    // A converted body as the converter writes it: a table inside its box
    // of the table's width, each row a left-aligned table, then a paragraph.
    // Printed, the paragraph stands below the table, not beside it.
    void aParagraphAfterATablePrintsBelowIt()
    {
        // A left-aligned table floats in HTML, so text after it may move up beside it. The
        // surrounding box and its width are part of what is being tested.
        const QString table = u"<table cellspacing=\"0\" cellpadding=\"0\" Style = \"border-width: 1px; width:200px;"
                              "border-top-style: solid; border-bottom-style: solid;border-right-style: solid;\""
                              " Align = \"left\" > \r\n<tr>\r\n<td>TABLECELL</td>\r\n</tr>\r\n</table>\r\n"_s;
        view_->navigate(writeGbkPage(
            u"Temp/RTFToHtml.Html"_s,
            u"<div id=\"GZimgdiv\" style=\"font-family:宋体; width:21cm; margin-right: auto; margin-left: auto;\">"
            "<P>BEFORETABLE</P>\r\n<div style=\" width:200px;\">\r\n"_s
                + table + u"</div>\r\n<P>AFTERTABLE</P>\r\n</div>\r\n"_s));
        const QString pdf = dir_.filePath(u"table.pdf"_s);
        QFile::remove(pdf);
        view_->printToPdf(pdf);
        // In this mode pdftotext lists each word with its rectangle, which is why the three
        // markers are single words without spaces.
        const QString boxes = run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
        QVERIFY2(!boxes.isNull(), "pdftotext (Debian package poppler-utils) is missing or failed");
        // Gives the rectangle of the first word equal to the marker. When there is none, the empty
        // rectangle is not valid, and the check after the lookups reports the whole listing.
        const auto box = [&boxes](const QString& word) {
            static const QRegularExpression at(
                uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\w+)</word>)re"_s);
            for (auto m = at.globalMatch(boxes); m.hasNext();) {
                const QRegularExpressionMatch w = m.next();
                if (w.captured(5) == word)
                    return QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                  QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
            }
            return QRectF();
        };
        const QRectF cell = box(u"TABLECELL"_s);
        const QRectF after = box(u"AFTERTABLE"_s);
        QVERIFY2(cell.isValid() && after.isValid(), qPrintable(boxes));
        // The coordinates grow downwards from the top of the page, so below means a larger y: a
        // cell ending at 130 and a paragraph starting at 140 pass.
        QVERIFY2(after.top() >= cell.bottom(), qPrintable(boxes));
        // Rules out a paragraph that is lower but shifted to the right of the table: it must begin
        // left of the cell word's right edge.
        QVERIFY2(after.left() < cell.right(), qPrintable(boxes));
    }

    void theDoubleRecordsWhatTheWindowsAsk()
    {
        testing::StringBodyView stringView(folders_);
        QCOMPARE(stringView.bodyMarkup(), QString());   // nothing shown yet
        stringView.navigate(writeGbkPage(u"HTMLTemplate/NR.Html"_s, u"<input name=a>"_s));
        // Stands in for typing: the double has no page to type into, so the test edits its public
        // markup, and bodyMarkup() must answer the edited text.
        stringView.markup.replace(u"<input name=a>"_s, u"<input name=a value=typed>"_s);   // the user types
        QCOMPARE(stringView.bodyMarkup(), u"<input name=a value=typed>"_s);
        stringView.printAccepts = false;
        QVERIFY(!stringView.print(nullptr));
        stringView.printAccepts = true;
        QVERIFY(stringView.print(nullptr));
        // Both calls count as dialog prints, the declined one too, while the page list holds just
        // the accepted one.
        QCOMPARE(stringView.dialogPrints, 2);
        QCOMPARE(stringView.printedPages, QStringList{stringView.currentFile()});
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestHtmlBodyView)
#include "test_HtmlBodyView.moc"
