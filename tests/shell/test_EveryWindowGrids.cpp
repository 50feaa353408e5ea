#include "shell/EveryWindowFixture.h"

// Grids whose windows take the area, fitting it at the default size.
class TestEveryWindowGrids : public EveryWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    // Grids whose windows take the area the main window leaves: at its
    // default size their columns fit without scrolling sideways.
    void gridsFitTheDefaultMainWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("overTheDesk");
        for (const bool desk : {true, false})
            QTest::newRow(desk ? "客观数据设置 over the desk" : "客观数据设置 alone")
                << u"客观数据设置"_s << u"frm客观数据设置"_s << u"MSFlexGrid1"_s << desk;
    }

    void gridsFitTheDefaultMainWindow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, grid);
        QFETCH(bool, overTheDesk);
        platform::ChildWindow* w = open(item, window, overTheDesk, {}, defaultMain);
        QVERIFY(w);
        settle();
        auto* g = testing::drive::child<platform::FlexGrid>(*w, grid);
        QVERIFY2(g->horizontalHeader()->length() <= g->viewport()->width(),
                 qPrintable(u"its columns take %1 px of its %2"_s.arg(g->horizontalHeader()->length())
                                .arg(g->viewport()->width())));
        session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowGrids)
#include "test_EveryWindowGrids.moc"
