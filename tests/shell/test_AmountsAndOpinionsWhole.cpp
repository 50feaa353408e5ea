#include "shell/EveryWindowFixture.h"
#include "support/GridReading.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QToolTip>
#include <QTreeWidget>

// What users with data of their own read in the claim windows and the score
// entry, in the main window of either size, restored and maximised: claim
// lines of eight digits, a department of fourteen characters and opinions
// of two lines (EveryWindowFixture::seedLongRows); a self-summary of 1,754
// characters beside the item a scorer scores.
class TestAmountsAndOpinionsWhole : public EveryWindowFixture {
    Q_OBJECT

    qint64 longSummarySheet_ = 0;

    // The window opened from its menu item as that demo user, at that size,
    // maximised or restored by its frame's button.
    // 报销单填报 as 吴刚 (0010): 新增 (cmdNew), then a click on the new
    // line's 金额, whose editor takes the keys.
    void newLineAmount(QSize mainSize, bool maximised, platform::ChildWindow*& w, platform::FlexGrid*& lines,
                       QLineEdit*& amount)
    {
        w = openAs(u"frm报销单处理"_s, u"0010"_s, mainSize, maximised);
        QVERIFY(w);
        testing::drive::click(*w, u"cmdNew"_s);
        settle();
        lines = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid5"_s);
        QTRY_VERIFY(lines->isVisible());
        testing::drive::clickCell(lines, 1, 4);
        amount = testing::drive::child<QLineEdit>(*w, u"Text2"_s);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
    }
    platform::ChildWindow* openAs(const QString& window, const QString& staff, QSize mainSize, bool maximised)
    {
        QString item;
        for (const auto& [menuItem, name] : registeredWindows())
            if (name == window)
                item = menuItem;
        platform::ChildWindow* w = open(item, window, false, staff, mainSize);
        if (!w)
            return nullptr;
        settle();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (maximised)
            sub->showMaximized();
        else
            sub->showNormal();
        settle();
        return w;
    }

    // Restored, the window stands within the area across: what it shows is
    // read without the area scrolled sideways.
    static QString standsInTheArea(QWidget* w)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QMdiArea* area = sub->mdiArea();
        if (sub->width() > area->viewport()->width() || area->horizontalScrollBar()->maximum() > 0)
            return u"the window needs %1 px across, the area %2"_s.arg(sub->width()).arg(area->viewport()->width());
        return {};
    }

    // The grid's cells of a column that the grid cuts, or that stand out of
    // the user's sight (out of the grid's view or the area's).
    static QStringList notWhole(platform::FlexGrid* grid, int col)
    {
        QStringList found;
        if (!columnInView(grid, col))
            found << u"\"%1\" out of view (at %2 px, %3 wide, of %4)"_s.arg(grid->textMatrix(0, col))
                         .arg(grid->columnViewportPosition(col)).arg(grid->columnWidth(col))
                         .arg(grid->viewport()->width());
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            if (!grid->isRowHidden(r) && cutShort(grid, r, col))
                found << u"\"%1\" cut in %2 px"_s.arg(grid->textMatrix(r, col)).arg(grid->columnWidth(col));
        return found;
    }

    // Where the grid draws something of the cell within its view: the ink
    // of the cell's text, read from the drawn pixels of the part in sight.
    static bool inkInSight(platform::FlexGrid* grid, int row, int col)
    {
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, col)).intersected(grid->viewport()->rect());
        if (cell.height() < 3 || cell.width() < 3)
            return false;
        const QImage shot = grid->viewport()->grab().toImage();
        const int background = shot.pixelColor(cell.left() + 1, cell.top() + 1).lightness();
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 1; x < cell.right(); ++x)
                if (std::abs(shot.pixelColor(x, y).lightness() - background) > 80)
                    return true;
        return false;
    }

    static void sizes()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<bool>("maximised");
        for (const QSize size : {defaultMain, smallerMain})
            for (const bool maximised : {false, true})
                QTest::newRow(qPrintable(sizeName(size) + (maximised ? u" maximised"_s : u" restored"_s)))
                    << size << maximised;
    }

    // The sheet for 张伟 (GW001) to score whose item the object summed up
    // in 1,754 characters; a score of 85 stored already.
    void seedOwnRows() override
    {
        const QString sentence = u"本季度管理处围绕服务质量提升开展了多项工作，业户满意度调查得分较上季度提高，"
                                 u"投诉处理及时率达到百分之九十八，公共区域保洁与绿化养护按标准执行。"_s;
        QString summary;
        while (summary.size() < 1754)
            summary += sentence;
        summary.truncate(1754);
        longSummarySheet_ = testing::addSheet(fixture_, {.number = u"KP01-G-9"_s, .name = u"2026年第四季度服务考核"_s});
        const qint64 line = testing::addLine(fixture_, longSummarySheet_,
                                             {.item = u"服务质量"_s, .weight = 40, .summary = true, .summaryText = summary});
        testing::addScoreRow(fixture_, longSummarySheet_, line,
                             {.dept = u"01"_s, .post = u"GW001"_s, .group = u"独评"_s, .weight = 40, .score = 85,
                              .scored = true, .itemId = testing::itemIdOf(fixture_, u"服务质量"_s)});
    }

    // Both sizes, restored and maximised, on the demo's rows and then on
    // long rows.
    static void sizesOnBothRows()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<Rows>("rows");
        for (const Rows rows : {Rows::Demo, Rows::Long})
            for (const QSize size : {defaultMain, smallerMain})
                for (const bool maximised : {false, true})
                    QTest::newRow(qPrintable(sizeName(size) + (maximised ? u" maximised, "_s : u" restored, "_s)
                                             + rowsName(rows)))
                        << size << maximised << rows;
    }

    // 报销审批查询 with the department's claims of every state and time listed.
    platform::ChildWindow* inquiryListingAll(const QString& staff, QSize mainSize, bool maximised)
    {
        platform::ChildWindow* w = openAs(u"Frm报销审批查询"_s, staff, mainSize, maximised);
        if (!w)
            return nullptr;
        for (const QString& name : {u"Combo1"_s, u"Combo2"_s}) {
            auto* combo = testing::drive::child<QComboBox>(*w, name);
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(combo, Qt::Key_End);
        }
        testing::drive::click(*w, u"Command3"_s);
        settle();
        return w;
    }

    // The grid's columns that stand out of the user's sight, and its rows
    // taller than its view (whose texts, centred in the row, may then stand
    // out of sight above or below it).
    static QStringList outOfSight(platform::FlexGrid* grid)
    {
        QStringList found;
        for (int c = 0; c < grid->cols(); ++c)
            if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0 && !columnInView(grid, c))
                found << u"\"%1\" out of view (at %2 px, %3 wide, of %4)"_s.arg(grid->textMatrix(0, c))
                             .arg(grid->columnViewportPosition(c)).arg(grid->columnWidth(c))
                             .arg(grid->viewport()->width());
        for (int r = 0; r < grid->rows(); ++r)
            if (!grid->isRowHidden(r) && grid->verticalHeader()->sectionSize(r) > grid->viewport()->height())
                found << u"row %1 is %2 px high in a view of %3"_s.arg(r).arg(grid->verticalHeader()->sectionSize(r))
                             .arg(grid->viewport()->height());
        return found;
    }

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    void cleanup() { session().windows().closeAll(); }

    // 报销审批查询 as 陈静 (0005): the department's claims of every state,
    // their amounts (one of eight digits) and dates whole in the list beside
    // the department's long name; the claim with the eight-digit line and
    // the two-line opinion chosen: its number and dates whole in the header,
    // its lines' amounts whole, its approval steps' opinions wrapped whole;
    // restored, the window stands within the area.
    void theInquiryReadsEveryAmountWhole_data() { sizes(); }
    void theInquiryReadsEveryAmountWhole()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        onRows(Rows::Long);
        platform::ChildWindow* w = openAs(u"Frm报销审批查询"_s, u"0005"_s, mainSize, maximised);
        QVERIFY(w);
        for (const QString& name : {u"Combo1"_s, u"Combo2"_s}) {
            auto* combo = testing::drive::child<QComboBox>(*w, name);
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(combo, Qt::Key_End);
        }
        testing::drive::click(*w, u"Command3"_s);
        settle();
        QStringList problems;
        if (!maximised)
            problems << standsInTheArea(w);
        auto* claims = testing::drive::child<QTreeWidget>(*w, u"ListView1"_s);
        QVERIFY(claims->topLevelItemCount() > 0);
        QTreeWidgetItem* eightDigits = nullptr;
        for (int r = 0; r < claims->topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = claims->topLevelItem(r);
            if (item->text(3).size() >= 11)
                eightDigits = item;
            for (const int c : {1, 3})
                if (listCellCut(claims, claims->model()->index(r, c)))
                    problems << u"the list cuts \"%1\" in %2 px"_s.arg(item->text(c)).arg(claims->header()->sectionSize(c));
        }
        const int amountAt = claims->header()->sectionViewportPosition(3);
        if (!spanOnScreen(claims, amountAt, amountAt + claims->header()->sectionSize(3)))
            problems << u"the list's 金额 is out of view"_s;
        QVERIFY2(eightDigits, "no claim of eight digits is listed");
        testing::drive::clickNode(claims, eightDigits);
        settle();
        for (const int index : {12, 13, 11}) {
            auto* value = testing::drive::child<QLabel>(*w, u"Label1(%1)"_s.arg(index));
            const int needed = value->fontMetrics().horizontalAdvance(value->text());
            if (value->text().isEmpty() || needed > value->contentsRect().width() || !value->toolTip().isEmpty())
                problems << u"Label1(%1) shows \"%2\" in %3 px, which needs %4"_s.arg(index).arg(value->text())
                                .arg(value->contentsRect().width()).arg(needed);
        }
        auto* lines = testing::drive::child<platform::FlexGrid>(*w, u"Text1"_s);
        for (const QString& p : notWhole(lines, 3))
            problems << u"lines: "_s + p;
        auto* steps = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QVERIFY(steps->rows() > 1);
        for (const int c : {4, 5})
            for (const QString& p : notWhole(steps, c))
                problems << u"steps: "_s + p;
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // 报销审批查询 opened in the main window of the default size (it
    // maximises itself), the main window then made smaller, and the window
    // restored by its frame's button: it stands within the smaller area,
    // the list's amounts whole there, not at the width the larger area gave
    // it.
    void aWindowRestoredInASmallerAreaStandsWithinIt()
    {
        onRows(Rows::Long);
        platform::ChildWindow* w = openAs(u"Frm报销审批查询"_s, u"0005"_s, defaultMain, true);
        QVERIFY(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(sub->isMaximized());
        main_->resize(smallerMain);
        settle();
        sub->showNormal();
        settle();
        QVERIFY(!sub->isMaximized());
        QCOMPARE(standsInTheArea(w), QString());
        auto* claims = testing::drive::child<QTreeWidget>(*w, u"ListView1"_s);
        QVERIFY(claims->topLevelItemCount() > 0);
        const int amountAt = claims->header()->sectionViewportPosition(3);
        QVERIFY(spanOnScreen(claims, amountAt, amountAt + claims->header()->sectionSize(3)));
        for (int r = 0; r < claims->topLevelItemCount(); ++r)
            QVERIFY2(!listCellCut(claims, claims->model()->index(r, 3)), qPrintable(claims->topLevelItem(r)->text(3)));
    }

    // In the default main window the inquiry's lines show their summaries
    // whole where the other columns hold room beyond their texts: the
    // demo's "设备厂家培训差旅" beside a short subject name.
    void theInquirysSummaryTakesTheRoomBesideIt_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("restored") << false;
        QTest::newRow("maximised") << true;
    }
    void theInquirysSummaryTakesTheRoomBesideIt()
    {
        QFETCH(bool, maximised);
        onRows(Rows::Long);
        platform::ChildWindow* w = openAs(u"Frm报销审批查询"_s, u"0005"_s, defaultMain, maximised);
        QVERIFY(w);
        for (const QString& name : {u"Combo1"_s, u"Combo2"_s}) {
            auto* combo = testing::drive::child<QComboBox>(*w, name);
            combo->setFocus(Qt::TabFocusReason);
            QTest::keyClick(combo, Qt::Key_End);
        }
        testing::drive::click(*w, u"Command3"_s);
        auto* claims = testing::drive::child<QTreeWidget>(*w, u"ListView1"_s);
        QTreeWidgetItem* training = nullptr;   // the claim of 860.00, ×1234.5678
        for (int r = 0; r < claims->topLevelItemCount(); ++r)
            if (claims->topLevelItem(r)->text(3) == u"1061728.31"_s)
                training = claims->topLevelItem(r);
        QVERIFY(training);
        testing::drive::clickNode(claims, training);
        settle();
        auto* lines = testing::drive::child<platform::FlexGrid>(*w, u"Text1"_s);
        QCOMPARE(lines->textMatrix(1, 0), u"设备厂家培训差旅"_s);
        QVERIFY2(!cutShort(lines, 1, 0),
                 qPrintable(u"摘要 %1 px, 科目名称 %2 px"_s.arg(lines->columnWidth(0)).arg(lines->columnWidth(2))));
    }

    // 报销审批查询 as 陈静 (0005), on the demo's rows (its claimant 吴刚) and on
    // long rows, each claim of her department chosen in turn: every column
    // of its lines (Text1) and of its approval steps (MSFlexGrid1) lies
    // whole in view, no row of either is taller than its grid's view (a
    // step's department, approver, date and answer stand beside its
    // opinion), and the heading reads the claim's amount whole.
    void theInquirysGridsStandWholeInView_data() { sizesOnBothRows(); }
    void theInquirysGridsStandWholeInView()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        QFETCH(Rows, rows);
        onRows(rows);
        platform::ChildWindow* w = inquiryListingAll(u"0005"_s, mainSize, maximised);
        QVERIFY(w);
        auto* claims = testing::drive::child<QTreeWidget>(*w, u"ListView1"_s);
        QVERIFY(claims->topLevelItemCount() > 1);
        auto* lines = testing::drive::child<platform::FlexGrid>(*w, u"Text1"_s);
        auto* steps = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        auto* heading = testing::drive::child<QLabel>(*w, u"Label1(14)"_s);
        QStringList problems;
        for (int r = 0; r < claims->topLevelItemCount(); ++r) {
            QTreeWidgetItem* claim = claims->topLevelItem(r);
            testing::drive::clickNode(claims, claim);
            settle();
            const QString which = claim->text(1) + u' ' + claim->text(3) + u": "_s;
            QVERIFY(lines->rows() > 1);
            for (const QString& p : outOfSight(lines))
                problems << which + u"lines: "_s + p;
            for (const QString& p : outOfSight(steps))
                problems << which + u"steps: "_s + p;
            const QString amount = u'[' + claim->text(3) + u']';
            if (!heading->text().endsWith(amount))
                problems << which + u"the heading reads \"%1\" in %2 px"_s.arg(heading->text()).arg(heading->width());
        }
        if (!maximised)
            problems << standsInTheArea(w);
        problems.removeAll(QString());
        for (const QString& p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // 报销审批查询 as 陈静 (0005) on long rows, 李娜's answer to the claim of
    // 水泵更换材料 (14,814,813.60) a two-line opinion of 52 characters: each
    // claim chosen in turn, and then the window maximised where it stood
    // restored (restored where it stood maximised), the claims list reads
    // every 报销日期 and 金额 whole in view, and no row of the approval
    // steps is taller than their grid's view; an opinion cut there reads
    // whole in its tip.
    void theInquirysListStaysWholeAfterEveryClaim_data() { sizes(); }
    void theInquirysListStaysWholeAfterEveryClaim()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        onRows(Rows::Long);
        const QString opinion = u"同意。水泵更换属于紧急维修，材料已比对三家报价。\r\n"
                                u"请财务部核对发票后按合同约定支付，并抄送工程部存档备查。"_s;
        QCOMPARE(QString(opinion).remove(u"\r\n"_s).size(), 52);
        fixture_.db().exec(u"UPDATE 报销单审批 SET 审批意见 = ? WHERE 审批环节序号 = 1 AND 报销单ID ="
                           u" (SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000233')"_s,
                           {opinion});
        platform::ChildWindow* w = inquiryListingAll(u"0005"_s, mainSize, maximised);
        QVERIFY(w);
        auto* claims = testing::drive::child<QTreeWidget>(*w, u"ListView1"_s);
        auto* steps = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        QVERIFY(claims->topLevelItemCount() > 1);
        QStringList problems;
        const auto look = [&](const QString& when) {
            for (int r = 0; r < claims->topLevelItemCount(); ++r)
                for (const int c : {1, 3})
                    if (listCellCut(claims, claims->model()->index(r, c)))
                        problems << when + u": the list cuts \"%1\" in %2 px"_s.arg(claims->topLevelItem(r)->text(c))
                                               .arg(claims->header()->sectionSize(c));
            for (const int c : {1, 3}) {
                const int at = claims->header()->sectionViewportPosition(c);
                if (!spanOnScreen(claims, at, at + claims->header()->sectionSize(c)))
                    problems << when + u": the list's \"%1\" is out of view"_s.arg(claims->headerItem()->text(c));
            }
            for (int r = steps->fixedRows(); r < steps->rows(); ++r) {
                if (steps->verticalHeader()->sectionSize(r) > steps->viewport()->height())
                    problems << when + u": step %1 is %2 px high in a view of %3"_s.arg(r)
                                           .arg(steps->verticalHeader()->sectionSize(r))
                                           .arg(steps->viewport()->height());
                if (cutShort(steps, r, 4) && steps->cellTip(r, 4) != steps->textMatrix(r, 4))
                    problems << when + u": step %1's opinion is cut without its tip"_s.arg(r);
            }
        };
        bool metTheOpinion = false;
        for (int r = 0; r < claims->topLevelItemCount(); ++r) {
            QTreeWidgetItem* claim = claims->topLevelItem(r);
            testing::drive::clickNode(claims, claim);
            settle();
            metTheOpinion = metTheOpinion || testing::rowHolding(steps, 4, opinion.trimmed()) > 0;
            look(u"after "_s + claim->text(1) + u' ' + claim->text(3));
        }
        QVERIFY(metTheOpinion);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        if (maximised)
            sub->showNormal();
        else
            sub->showMaximized();
        settle();
        look(maximised ? u"restored"_s : u"maximised"_s);
        problems.removeAll(QString());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // 报销单填报 as 吴刚 (0010; 欧阳志远 in the long rows): a new claim's line of
    // 12,345,678.90 typed into its 金额 reads whole there, in view, as the
    // total below it does.
    void theClaimsLinesReadEightDigitsTyped_data() { sizesOnBothRows(); }
    void theClaimsLinesReadEightDigitsTyped()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        QFETCH(Rows, rows);
        onRows(rows);
        platform::ChildWindow* w = nullptr;
        platform::FlexGrid* lines = nullptr;
        QLineEdit* amount = nullptr;
        newLineAmount(mainSize, maximised, w, lines, amount);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(amount, u"12345678.90"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        settle();
        QCOMPARE(lines->textMatrix(1, 4), u"12345678.90"_s);
        QVERIFY(testing::drive::child<QLabel>(*w, u"Label1(54)"_s)->text().contains(u"12345678.90"_s));
        const QStringList problems = notWhole(lines, 4);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // 报销单填报 as 吴刚 (0010): while 12,345,678.90 is typed into a new
    // line's 金额 the editor lies on its cell as the column widens, and every
    // digit typed so far stands in the editor (none scrolled out).
    void theAmountEditorWidensWithItsColumn_data() { sizes(); }
    void theAmountEditorWidensWithItsColumn()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        platform::ChildWindow* w = nullptr;
        platform::FlexGrid* lines = nullptr;
        QLineEdit* amount = nullptr;
        newLineAmount(mainSize, maximised, w, lines, amount);
        if (QTest::currentTestFailed())
            return;
        QStringList problems;
        for (const QChar key : u"12345678.90"_s) {
            QTest::keyClicks(amount, QString(key));
            const QRect cell = lines->cellRect(1, 4, lines->viewport());
            if (amount->geometry() != cell)
                problems << u"\"%1\": the editor at %2,%3 %4×%5 on a cell at %6,%7 %8×%9"_s.arg(amount->text())
                                .arg(amount->x()).arg(amount->y()).arg(amount->width()).arg(amount->height())
                                .arg(cell.x()).arg(cell.y()).arg(cell.width()).arg(cell.height());
            // The text from its first digit in the box: its start where the
            // box draws its first character.
            const QRect caret = amount->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const int drawn = amount->fontMetrics().horizontalAdvance(amount->text());
            if (caret.center().x() + 3 < drawn)
                problems << u"\"%1\" scrolled in its editor of %2 px"_s.arg(amount->text()).arg(amount->width());
        }
        QCOMPARE(amount->text(), u"12345678.90"_s);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // 报销单审批 as 李娜 (0003): her claim of an eight-digit line opened, each
    // line's amount and tax whole in view.
    void theApprovalSheetReadsEightDigits_data() { sizes(); }
    void theApprovalSheetReadsEightDigits()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        onRows(Rows::Long);
        platform::ChildWindow* w = openAs(u"Frm报销审批处理"_s, u"0003"_s, mainSize, maximised);
        QVERIFY(w);
        auto* pending = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        const int row = testing::rowHolding(pending, 1, u"2026-0104-000232"_s);
        QVERIFY(row > 0);
        testing::drive::clickCell(pending, row, 1, true);
        settle();
        auto* lines = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid3"_s);
        QVERIFY(lines->isVisible());
        QCOMPARE(lines->textMatrix(1, 4), u"14814813.60"_s);
        QStringList problems;
        for (const int c : {4, 5})
            problems << notWhole(lines, c);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // 报销单填报 as 吴刚 (0010; 欧阳志远 in the long rows): his claim refused by 李娜 opened from
    // 未批准, and its approval steps: her reason reads whole, wrapped in a
    // row as high as its lines, in view.
    void aRefusedClaimsReasonReadsWhole_data() { sizesOnBothRows(); }
    void aRefusedClaimsReasonReadsWhole()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        QFETCH(Rows, rows);
        onRows(rows);
        platform::ChildWindow* w = openAs(u"frm报销单处理"_s, u"0010"_s, mainSize, maximised);
        QVERIFY(w);
        QPushButton* refused = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == u"未批准"_s)
                refused = b;
        QVERIFY(refused);
        QTest::mouseClick(refused, Qt::LeftButton);
        auto* list = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid1"_s);
        const int row = testing::rowHolding(list, 1, u"2026-0104-000236"_s);
        QVERIFY(row > 0);
        testing::drive::clickCell(list, row, 1, true);
        auto* stepsButton = testing::drive::child<QPushButton>(*w, u"Label1(39)"_s);
        QTRY_VERIFY(stepsButton->isVisible());
        QTest::mouseClick(stepsButton, Qt::LeftButton);
        settle();
        auto* steps = testing::drive::child<platform::FlexGrid>(*w, u"MSFlexGrid2"_s);
        QVERIFY(steps->isVisible());
        QVERIFY(testing::rowHolding(steps, 3, u"考察未经审批，请补办出差审批后重新填报"_s) > 0);
        const QStringList problems = notWhole(steps, 3);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // 费用分摊 as 刘洋 (0004), its sheets of every state under a 项目 of forty
    // characters: each entry's state (【未提交】, 【审批中】 …) can be read,
    // in the main window of either size, restored and maximised. The list's
    // bar scrolled to its end shows every entry whole in view; from its
    // start, Tab and Down onto each entry show one that runs past the view
    // whole in its tip.
    void everySheetsStateReads_data() { sizes(); }
    void everySheetsStateReads()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        onRows(Rows::Demo);
        platform::Db& db = fixture_.db();
        const QStringList numbers = fixture_.directly(u"SELECT 分摊单编号 FROM 分摊单表 ORDER BY 分摊单编号"_s);
        const QStringList items = fixture_.directly(u"SELECT IFNULL(项目, '') FROM 分摊单表 ORDER BY 分摊单编号"_s);
        const auto putBack = qScopeGuard([&] {
            session().windows().closeAll();
            for (int i = 0; i < numbers.size(); ++i)
                db.exec(u"UPDATE 分摊单表 SET 项目 = ? WHERE 分摊单编号 = ?"_s, {items.value(i), numbers[i]});
        });
        db.exec(u"UPDATE 分摊单表 SET 项目 = ?"_s,
                {u"阳光花园二期十二栋外墙防水及屋面渗漏综合维修工程材料费与人工费分摊"_s});
        platform::ChildWindow* w = openAs(u"frm费用分摊"_s, u"0004"_s, mainSize, maximised);
        QVERIFY(w);
        auto* list = testing::drive::child<QTreeWidget>(*w, u"TreeView2"_s);
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        settle();
        QSet<QString> states;
        const auto stateOf = [](const QTreeWidgetItem* entry) {
            const QString text = entry->text(0);
            return text.mid(text.indexOf(u'【'));
        };
        // The entry drawn at its whole width, its end (its state) in view;
        // and its start too.
        const auto endInView = [list](const QTreeWidgetItem* entry) {
            const QModelIndex index = list->indexFromItem(entry);
            const QRect shown = list->visualRect(index);
            const int needed = list->sizeHintForIndex(index).width();
            return shown.width() >= needed && shown.left() + needed <= list->viewport()->width();
        };
        const auto wholeInView = [list, endInView](const QTreeWidgetItem* entry) {
            return endInView(entry) && list->visualRect(list->indexFromItem(entry)).left() >= 0;
        };
        QScrollBar* across = list->horizontalScrollBar();
        across->setValue(across->maximum());
        settle();
        QStringList unread;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* entry = list->topLevelItem(i);
            states.insert(stateOf(entry).left(5));
            if (!endInView(entry))
                unread << u"the bar at its end: \"%1\" runs past the view (%2 px)"_s.arg(stateOf(entry))
                              .arg(list->viewport()->width());
        }
        across->setValue(across->minimum());
        settle();
        testing::drive::tabInto(list);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (i > 0 || !list->currentItem())
                testing::drive::keyAtFocus(Qt::Key_Down);
            QTreeWidgetItem* entry = list->currentItem();
            QVERIFY(entry);
            if (wholeInView(entry))
                continue;
            if (!QToolTip::isVisible() || !QToolTip::text().contains(stateOf(entry)))
                unread << u"the keys on \"%1\": the tip shows \"%2\""_s.arg(
                    stateOf(entry), QToolTip::isVisible() ? QToolTip::text() : QString());
        }
        QVERIFY2(unread.isEmpty(), qPrintable(unread.join(u"; "_s)));
        QVERIFY2(states.contains(u"【未提交】"_s) && states.contains(u"【审批中】"_s),
                 qPrintable(QStringList(states.begin(), states.end()).join(u", "_s)));
    }

    // 考评数据输入 as 张伟 (0001), the sheet whose item stands beside a summary
    // of 1,754 characters: the item's number and name and its stored score
    // are drawn in sight; the score box opened on it lies within the grid's
    // view, and what is typed there, taken with Enter, is drawn in sight.
    void aScoreStaysInSightBesideALongSummary_data() { sizes(); }
    void aScoreStaysInSightBesideALongSummary()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, maximised);
        onRows(Rows::Long);
        platform::ChildWindow* w = openAs(u"frm考评数据输入"_s, u"0001"_s, mainSize, maximised);
        QVERIFY(w);
        auto* sheets = testing::drive::child<platform::FlexGrid>(*w, u"MS1"_s);
        int sheet = 0;
        for (int r = 1; r < sheets->rows(); ++r)
            if (sheets->rowKey(r).toLongLong() == longSummarySheet_)
                sheet = r;
        QVERIFY(sheet > 0);
        testing::drive::clickCell(sheets, sheet, 2);
        settle();
        auto* scores = testing::drive::child<platform::FlexGrid>(*w, u"MS3"_s);
        QCOMPARE(scores->rows(), 2);
        // The summary's row as high as the view below the headings, and no
        // higher: the summary needs more, and reads whole in its tip.
        int headings = 0;
        for (int r = 0; r < scores->fixedRows(); ++r)
            headings += scores->verticalHeader()->sectionSize(r);
        QCOMPARE(scores->verticalHeader()->sectionSize(1), scores->viewport()->height() - headings);
        scores->scrollTo(scores->gridModel()->index(1, 4));
        settle();
        QVERIFY2(inkInSight(scores, 1, 0), "the item's number is out of sight");
        QVERIFY2(inkInSight(scores, 1, 1), "the item's name is out of sight");
        QVERIFY2(inkInSight(scores, 1, 4), "the stored score is out of sight");
        // The summary ends on the last line its cell holds whole, with "…",
        // and nothing of the line after it shows.
        QVERIFY2(scores->shownText(1, 3).endsWith(u'…'), qPrintable(scores->shownText(1, 3).right(20)));
        const QString cut = testing::linesDrawnCut(scores, 1, 3);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        // A click on the score's cell where the user sees it.
        const QRect seen =
            scores->visualRect(scores->gridModel()->index(1, 4)).intersected(scores->viewport()->rect());
        QVERIFY(!seen.isEmpty());
        QTest::mouseClick(scores->viewport(), Qt::LeftButton, {}, seen.center());
        auto* box = testing::drive::child<QLineEdit>(*w, u"Text1"_s);
        QTRY_VERIFY(box->isVisible());
        QVERIFY2(scores->viewport()->rect().contains(box->geometry()),
                 qPrintable(u"the score box at %1,%2 %3×%4 in a view of %5"_s.arg(box->x()).arg(box->y())
                                .arg(box->width()).arg(box->height()).arg(sizeName(scores->viewport()->size()))));
        QVERIFY2(inkInSight(scores, 1, 1), "the item's name is out of sight");
        QTest::keyClicks(box, u"88"_s);
        QCOMPARE(box->text(), u"88"_s);
        QVERIFY(scores->viewport()->rect().contains(box->geometry()));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(scores->textMatrix(1, 4), u"88"_s);
        QVERIFY(!box->isVisible());
        settle();
        QVERIFY2(inkInSight(scores, 1, 4), "the score typed is out of sight");
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestAmountsAndOpinionsWhole)
#include "test_AmountsAndOpinionsWhole.moc"
