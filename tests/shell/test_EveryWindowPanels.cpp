#include "shell/EveryWindowFixture.h"

// Every window with panels its clicks fill, read after each click.
class TestEveryWindowPanels : public EveryWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    // Each window with panels that its clicks fill (a sheet opened from a
    // list, its answers so far, a summary list, the allocation sheet's
    // payees), opened as the menu opens it, with and without the desk
    // maximised, and read after each click as it stands.
    void readableAfterFillingPanels_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<bool>("overTheDesk");
        QTest::addColumn<QSize>("mainSize");
        const struct {
            const char* item;
            const char* window;
            const char* staff;
        } rows[] = {
            {"工程立项审批", "frm工程立项审批", "0001"},
            {"报销单审批", "Frm报销审批处理", "0003"},
            {"被考评者小结输入", "frm考评小结输入", "0006"},
            {"费用分摊", "frm费用分摊", "0004"},
            {"公司文件上传", "Frm公司文件上传", ""},
            {"报销单填报", "frm报销单处理", "0010"},
        };
        for (const QSize size : {defaultMain, smallerMain})
            for (const auto& r : rows)
                for (const bool desk : {true, false})
                    QTest::newRow(qPrintable(QString::fromUtf8(r.item) + (desk ? u" over the desk"_s : u" alone"_s)
                                             + (size == defaultMain ? QString() : u" at "_s + sizeName(size))))
                        << QString::fromUtf8(r.item) << QString::fromUtf8(r.window) << QString::fromUtf8(r.staff)
                        << desk << size;
    }

    void readableAfterFillingPanels()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, staff);
        QFETCH(bool, overTheDesk);
        QFETCH(QSize, mainSize);
        // A fresh copy of the demo, with the summaries to list.
        main_.reset();
        fixture_.reset();
        catalog::registerWindows(session());
        seedSummaries();
        platform::ChildWindow* w = open(item, window, overTheDesk, staff, mainSize);
        QVERIFY(w);
        QStringList problems;
        const auto readAs = [&](const QString& step) {
            settle();
            QStringList found;
            checkControls(w, found);
            checkGrids(w, found);
            checkReach(w, found);
            checkFitsAcross(w, found);
            if (atDesignSize(w) || mainSize == defaultMain)
                checkGridsFit(w, found);
            for (const QString& f : std::as_const(found))
                problems << step + u": "_s + f;
        };
        // A column read without scrolling the list sideways at the default
        // size; in a smaller main window, once the list is scrolled to it.
        const auto columnSeen = [&](platform::FlexGrid* list, int c) {
            if (mainSize != defaultMain)
                scrollToShow(list->horizontalScrollBar(), list->columnViewportPosition(c),
                             list->columnViewportPosition(c) + list->columnWidth(c), list->viewport()->width());
            return columnInView(list, c);
        };
        using namespace testing::drive;
        if (window == u"frm工程立项审批"_s) {
            auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
            QVERIFY(list->rows() > 1);
            readAs(u"the list"_s);
            // The place and the day of the application read without scrolling
            // (in a smaller main window, scrolled to).
            for (const int c : {4, 8})
                if (!columnSeen(list, c))
                    problems << u"the list: column \"%1\" out of view"_s.arg(list->textMatrix(0, c));
            // The address column takes the room the others leave: a short
            // address reads whole.
            for (int r = 1; r < list->rows(); ++r)
                if (cutShort(list, r, 4))
                    problems << u"the list cuts \"%1\""_s.arg(list->textMatrix(r, 4));
            clickCell(list, 1, 9);
            QTRY_VERIFY(child<QWidget>(*w, u"Picture3"_s)->isVisible());
            readAs(u"the sheet"_s);
            QTest::mouseClick(child<platform::ActionLabel>(*w, u"Label1(4)"_s), Qt::LeftButton);
            auto* history = child<platform::FlexGrid>(*w, u"MSFlexGrid6"_s);
            QTRY_VERIFY(history->isVisible());
            QVERIFY(history->rows() > 1);
            readAs(u"the answers"_s);
        } else if (window == u"Frm报销审批处理"_s) {
            auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
            QTRY_VERIFY(list->rows() > 1);
            readAs(u"the list"_s);
            clickCell(list, 1, list->cols() - 2);
            QTRY_VERIFY(child<QWidget>(*w, u"Label1(57)"_s)->isVisible());
            readAs(u"the claim"_s);
            QTest::mouseClick(child<platform::ActionLabel>(*w, u"Label1(57)"_s), Qt::LeftButton);
            auto* history = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
            QTRY_VERIFY(history->isVisible());
            readAs(u"the answers"_s);
        } else if (window == u"frm考评小结输入"_s) {
            QTest::mouseClick(child<platform::ActionLabel>(*w, u"Label1(2)"_s), Qt::LeftButton);
            auto* pending = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
            QTRY_VERIFY(pending->isVisible());
            QVERIFY(pending->rows() > 1);
            readAs(u"新小结"_s);
            QTest::mouseClick(child<platform::ActionLabel>(*w, u"Label1(3)"_s), Qt::LeftButton);
            auto* submitted = child<platform::FlexGrid>(*w, u"MSFlexGrid3"_s);
            QTRY_VERIFY(submitted->isVisible());
            QVERIFY(submitted->rows() > 1);
            readAs(u"已提交小结"_s);
            for (platform::FlexGrid* list : {pending, submitted})
                for (int c = 1; c < list->cols() - 1; ++c)
                    if (c != 2 && !columnSeen(list, c))
                        problems << u"%1: column \"%2\" out of view"_s.arg(list->objectName(), list->textMatrix(0, c));
        } else if (window == u"Frm公司文件上传"_s) {
            // The demo's files, listed as the window opens: their numbers
            // and upload days read whole.
            auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
            QTRY_VERIFY(list->rows() > 1);
            readAs(u"the list"_s);
        } else if (window == u"frm报销单处理"_s) {
            // The user's new claims: their action cells read without
            // scrolling the list sideways (in a smaller main window, scrolled
            // to); then a new claim's lines.
            auto* list = child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
            QTRY_VERIFY(list->rows() > 1);
            readAs(u"the list"_s);
            for (int c = 0; c < list->cols(); ++c)
                if (list->textMatrix(1, c) == u"填报"_s && !columnSeen(list, c))
                    problems << u"the list: column %1 (\"填报\") out of view"_s.arg(c);
            click(*w, u"cmdNew"_s);
            QTRY_VERIFY(child<QWidget>(*w, u"Picture1"_s)->isVisible());
            readAs(u"a new claim"_s);
            // The window takes the area; the lines fit it without scrolling
            // sideways at either size, as at the window's design size.
            auto* lines = child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
            if (lines->horizontalHeader()->length() > lines->viewport()->width())
                problems << u"a new claim: MSFlexGrid5 scrolls sideways: its columns take %1 px of its %2"_s
                                .arg(lines->horizontalHeader()->length()).arg(lines->viewport()->width());
        } else if (window == u"frm费用分摊"_s) {
            auto* sheets = child<QTreeWidget>(*w, u"TreeView2"_s);
            QTRY_VERIFY(sheets->topLevelItemCount() > 0);
            clickNode(sheets, sheets->topLevelItem(0));
            click(*w, u"Command3"_s);
            QTRY_VERIFY(child<QWidget>(*w, u"Picture2"_s)->isVisible());
            readAs(u"the sheet"_s);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                 + session().user.CurrentPostName + u": "_s
                                                 + problems.join(u"; "_s)));
        session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowPanels)
#include "test_EveryWindowPanels.moc"
