#include "shell/EveryWindowFixture.h"

// Every window's grids and lists, whole in each state the user brings the
// window to, in the main window of the default size and of a smaller one.
class TestEveryWindowGrids : public EveryWindowFixture {
    Q_OBJECT

    // A view a window shows after it has opened, and the user's steps that
    // show it, as the demo user of that staff number (any granted the
    // window, where none is named).
    struct ViewShown {
        QString window, view, staff;
        std::function<void(QWidget& window)> show;
    };

    static QList<ViewShown> viewsShown()
    {
        using namespace testing::drive;
        return {
            // The desk's search view, hidden while the desk opens.
            {u"frmXZQuenlor"_s, u"文件查询"_s, QString(),
             [](QWidget& w) { QTest::mouseClick(child<QLabel>(w, u"Label1(93)"_s), Qt::LeftButton); }},
            // The summary of 杨磊's sign-offs of every type in every estate.
            {u"frmKRP签报信息汇总"_s, u"统计"_s, u"0006"_s,
             [](QWidget& w) {
                 for (const QString& name : {u"Combo1"_s, u"Combo2"_s}) {
                     auto* combo = child<QComboBox>(w, name);
                     combo->setFocus(Qt::TabFocusReason);
                     while (combo->currentIndex() != 0)
                         QTest::keyClick(combo, combo->currentIndex() < 0 ? Qt::Key_Down : Qt::Key_Up);
                 }
                 click(w, u"Command1"_s);
                 QVERIFY2(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s)->rows() > 1,
                          qPrintable(child<QComboBox>(w, u"Combo1"_s)->currentText() + u' '
                                     + child<QComboBox>(w, u"Combo2"_s)->currentText()));
             }},
            // 李娜's payroll sheet waiting for her, its answers so far.
            {u"frm工资单审批"_s, u"the sheet"_s, u"0003"_s,
             [](QWidget& w) {
                 auto* tree = child<QTreeWidget>(w, u"TreeView1"_s);
                 QVERIFY(tree->topLevelItemCount() > 0);
                 clickNode(tree, tree->topLevelItem(0));
             }},
            // 张伟's sheet to score (seeded below).
            {u"frm考评数据输入"_s, u"the sheet"_s, u"0001"_s,
             [](QWidget& w) {
                 auto* list = child<platform::FlexGrid>(w, u"MS1"_s);
                 QVERIFY(list->rows() > 1);
                 clickCell(list, 1, 2);
             }},
        };
    }

    // A sheet of the demo's office for 张伟 (GW001) to score: an item scored
    // by value with its summary, one by grade.
    void seedSheetToScore()
    {
        const qint64 sheet = testing::addSheet(fixture_, {.number = u"KP01-G-1"_s});
        const qint64 scored = testing::addLine(fixture_, sheet, {.item = u"服务质量"_s, .weight = 40, .summary = true,
                                                                 .summaryText = u"满意度提升，投诉下降"_s});
        const qint64 graded = testing::addLine(fixture_, sheet, {.item = u"安全管理"_s, .weight = 30,
                                                                 .fullMark = u"优"_s, .direct = false, .graded = true});
        testing::addScoreRow(fixture_, sheet, scored, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s,
                                                       .weight = 40, .itemId = testing::itemIdOf(fixture_, u"服务质量"_s)});
        testing::addScoreRow(fixture_, sheet, graded, {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s,
                                                       .weight = 30, .itemId = testing::itemIdOf(fixture_, u"安全管理"_s),
                                                       .direct = false, .graded = true});
    }

    // What the frame's maximise and restore buttons do.
    static void frameCommand(QMdiSubWindow* sub, bool maximise)
    {
        if (maximise)
            sub->showMaximized();
        else
            sub->showNormal();
    }

private slots:
    void initTestCase()
    {
        EveryWindowFixture::initTestCase();
        seedSheetToScore();
    }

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

    // Every window the menu and the other windows open, alone in the main
    // window of each size, read in each state the user brings it to: as it
    // opens, maximised by its frame's button, restored by it (a window that
    // maximises itself stays restored until it is next switched to), and
    // each view it shows later, maximised and restored. In each, at both
    // sizes, an action column and the columns kept in view (those the user
    // types into, keptInView) stand whole in view without a sideways scroll,
    // a column that gives way shows a text it cuts in the cell's tip, a
    // list's title takes the room the other columns' texts leave before it
    // cuts a title, and every date box shows its date whole; at the default
    // size its grids do not scroll sideways at all unless listed
    // (scrollsSideways) and every heading and fitted text shows whole;
    // restored, the window stands at its design size within the area.
    void gridsWholeInEveryState_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("mainSize");
        const QList<std::pair<QString, QString>> windows = registeredWindows();
        for (const QSize size : {defaultMain, smallerMain})
            for (const auto& [item, window] : std::as_const(windows))
                QTest::newRow(qPrintable((item.isEmpty() ? window : item) + u" at "_s + sizeName(size)))
                    << item << window << size;
    }

    void gridsWholeInEveryState()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QSize, mainSize);
        const QList<ViewShown> views = viewsShown();
        QString staff;
        for (const ViewShown& v : views)
            if (v.window == window && !v.staff.isEmpty())
                staff = v.staff;
        platform::ChildWindow* w = open(item, window, false, staff, mainSize);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub);
        QMdiArea* area = sub->mdiArea();
        QStringList problems;
        const auto readAs = [&](const QString& state) {
            settle();
            QStringList found;
            checkDateBoxes(w, found);
            checkGridColumns(w, found);
            checkTakesTheRoom(w, found);
            if (mainSize == defaultMain) {
                checkGrids(w, found);
                checkGridsFit(w, found);
                checkListsFit(w, found);
            }
            for (const QString& f : std::as_const(found))
                problems << state + u": "_s + f;
        };
        const auto restore = [&](const QString& state) {
            frameCommand(sub, false);
            settle();
            if (sub->isMaximized()) {
                problems << state + u": the frame stays maximised"_s;
                return;
            }
            // Its normal size is its design size where that fits in the area.
            const QSize room = area->viewport()->size().shrunkBy(sub->contentsMargins());
            const bool fits = design_.width() <= room.width() && design_.height() <= room.height();
            if (fits && (w->width() < design_.width() - 1 || w->height() < design_.height() - 1))
                problems << state + u": restored at %1, its design %2"_s.arg(sizeName(w->size()), sizeName(design_));
            readAs(state);
        };
        settle();
        readAs(sub->isMaximized() ? u"as it opens (maximised)"_s : u"as it opens"_s);
        frameCommand(sub, true);
        readAs(u"maximised"_s);
        restore(u"restored"_s);
        for (const ViewShown& v : views) {
            if (v.window != window)
                continue;
            frameCommand(sub, true);
            settle();
            v.show(*w);
            if (QTest::currentTestFailed())
                return;
            readAs(v.view + u", maximised"_s);
            restore(v.view + u", restored"_s);
        }
        // Windows whose grids still run past them restored at their size,
        // to be mended.
        QEXPECT_FAIL("客观数据设置 at 1024×700", "restored, its nine columns run past the grid", Abort);
        QEXPECT_FAIL("费用分摊 at 1024×700", "restored, the approval trail's columns run past it", Abort);
        QEXPECT_FAIL("考评意见 at 1024×700", "restored, the opinions' columns run past the grid", Abort);
        // Each on a line of its own: the failure's message is cut short.
        for (const QString& p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(u"as "_s + session().user.CurrentUserCode + u' '
                                                 + session().user.CurrentPostName + u": "_s
                                                 + problems.join(u"; "_s)));
        session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowGrids)
#include "test_EveryWindowGrids.moc"
