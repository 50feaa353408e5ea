#include "files/Frm公司文件浏览.h"
#include "support/TestDb.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QTest>

using namespace Qt::StringLiterals;

// The company-file viewer shows a stored PDF from its bytes and says why
// when the bytes are no PDF it can show.
class TestFileViewerWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    qint64 idOf(const QString& number)
    {
        return fixture_.db().scalar(u"SELECT ID FROM 公司文件信息 WHERE 编号 = ?"_s, {number}).toLongLong();
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = u"0002"_s;
        fixture_.session().user.CurrentPostCode = u"GW002"_s;
    }

    void showsTheStoredPdf()
    {
        files::Frm公司文件浏览 w(fixture_.session());
        w.show();
        QVERIFY(w.showFile(idOf(u"WJ2026-001"_s)));
        auto* view = w.findChild<QPdfView*>(u"AcroPDF1"_s);
        QVERIFY(view);
        QVERIFY(view->document());
        QCOMPARE(view->document()->status(), QPdfDocument::Status::Ready);
        QVERIFY(view->document()->pageCount() >= 1);
        QCOMPARE(w.windowTitle(), u"物业服务管理规定"_s);
        QCOMPARE(w.shownId(), idOf(u"WJ2026-001"_s));
        QVERIFY(fixture_.messages().texts().isEmpty());
    }

    void bytesThatAreNoPdfAreRefusedWithAReason()
    {
        fixture_.db().exec(u"UPDATE 公司文件信息 SET 文件 = ? WHERE 编号 = 'WJ2026-001'"_s,
                           {QByteArray("this is not a portable document")});
        files::Frm公司文件浏览 w(fixture_.session());
        w.show();
        QVERIFY(!w.showFile(idOf(u"WJ2026-001"_s)));
        QCOMPARE(w.shownId(), 0);
        const QString shown = fixture_.messages().texts().join(u'\n');
        QVERIFY2(shown.contains(u"该文件不是可以显示的PDF文件!"_s), qPrintable(shown));
    }
};

QTEST_MAIN(TestFileViewerWindow)
#include "test_FileViewerWindow.moc"
