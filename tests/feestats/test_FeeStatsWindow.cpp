#include "feestats/frm考核统计.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "print/frmToExcel.h"
#include "support/Drive.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using feestats::frm考核统计;

// The statistics window driven as a user does, on the demo's 阳光花园 bills.
class TestFeeStatsWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    // The demo as a database made on a day of 2031 holds it.
    testing::TestDb later_{testing::TestDb::Content::Demo, QDate(2031, 5, 20)};

    static void tick(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        const QRect r = list->visualItemRect(item);
        // the check box stands at the left of the item
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.height() / 2, r.center().y()));
    }
    static void chooseDepartment(QComboBox* box, const QString& code)
    {
        box->setFocus();
        box->setCurrentIndex(-1);
        for (int i = 0; i < box->count(); ++i) {
            QTest::keyClick(box, Qt::Key_Down);
            if (box->currentData().toString() == code)
                return;
        }
        qFatal("no department %s", qPrintable(code));
    }
    static void typeMonth(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // The receipts page, counted anew.
    template <typename W> static platform::FlexGrid* showReceipts(W& w)
    {
        auto* tabs = child<QTabWidget>(w, u"SSTab1"_s);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        return child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
    }
    static QStringList rowTexts(platform::FlexGrid* g, int row)
    {
        QStringList out;
        for (int c = 0; c < g->cols(); ++c)
            out.append(g->textMatrix(row, c));
        return out;
    }
    // 门禁卡 (MJ), listed after the demo's four fee items, and its bills of
    // 陈二 (1002, 阳光花园) paid on 10 February 2026.
    // The receipt date may be given as another program stored it.
    void accessCardBills(const QString& code, const QList<std::pair<QString, QString>>& monthsAndAmounts,
                         const QVariant& paid = QDateTime(QDate(2026, 2, 10), QTime(9, 0)))
    {
        fixture_.db().exec(u"INSERT INTO SETUPSFXM (DH, XM) VALUES ('MJ', '门禁卡')"_s);
        for (const auto& [month, amount] : monthsAndAmounts)
            fixture_.db().exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, ZJ_SKRQ) VALUES (1002, ?, ?, ?, ?)"_s,
                               {code, month, amount, paid});
    }
    // March's statistics of 阳光花园 for 门禁卡 alone: the advance grid, then
    // the receipts grid.
    template <typename W> static std::pair<platform::FlexGrid*, platform::FlexGrid*> runAccessCards(W& w)
    {
        chooseDepartment(child<QComboBox>(w, u"Combo1"_s), u"0105"_s);
        auto* fees = child<QListWidget>(w, u"Combo2"_s);
        tick(fees, fees->count() - 1);
        typeMonth(child<QLineEdit>(w, u"Text1"_s), u"202603"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        auto* advance = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        return {advance, showReceipts(w)};
    }
    QStringList shown()
    {
        QStringList out;
        for (const platform::Message& m : fixture_.messages().shown)
            out.append(m.text);
        return out;
    }

    // The access cards' statistics of bills for February (41) and April
    // (20), both paid in February: April's is an advance receipt of
    // February, February's not, and both count as received.
    void accessCardsPaidInFebruary()
    {
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto [advance, receipts] = runAccessCards(w);
        QVERIFY(shown().isEmpty());
        QCOMPARE(rowTexts(advance, 4).mid(1, 14),
                 (QStringList{{}, {}, {}, u"20.00"_s, {}, {}, {}, {}, {}, {}, {}, {}, u"0.00"_s, u"20.00"_s}));
        QCOMPARE(rowTexts(advance, 15).mid(4, 1), QStringList{u"20.00"_s});
        QCOMPARE(rowTexts(advance, 15).mid(14, 1), QStringList{u"20.00"_s});
        QCOMPARE(receipts->rows(), 3);
        QCOMPARE(rowTexts(receipts, 1), (QStringList{u"门禁卡"_s, u"61.00"_s, {}, u"41"_s, u"20"_s, {}}));
        QCOMPARE(rowTexts(receipts, 2), (QStringList{u"合计"_s, u"61.00"_s, u".00"_s, u"41.00"_s, u"20.00"_s, u".00"_s}));
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.clock().fix(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
        fixture_.messages().clear();
    }

    void opensOnTheCurrentMonth()
    {
        frm考核统计 w(fixture_.session());
        w.show();
        QCOMPARE(child<QLineEdit>(w, u"Text1"_s)->text(), u"202603"_s);
        QCOMPARE(child<QTabWidget>(w, u"SSTab1"_s)->currentIndex(), 0);
        auto* g = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(g->textMatrix(1, 1), u"202601"_s);
        QCOMPARE(g->textMatrix(1, 12), u"202612"_s);
        QCOMPARE(g->textMatrix(1, 13), u"以后年度"_s);
        QCOMPARE(g->textMatrix(1, 14), u"合计"_s);
        QCOMPARE(g->textMatrix(2, 0), u"以前年度"_s);
        QCOMPARE(g->textMatrix(14, 0), u"202612"_s);
        QCOMPARE(g->textMatrix(15, 0), u"合计"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo1"_s)->currentIndex(), -1);
        auto* fees = child<QListWidget>(w, u"Combo2"_s);
        QCOMPARE(fees->item(0)->text(), u"01 物业管理费"_s);
        for (int i = 0; i < fees->count(); ++i)
            QCOMPARE(fees->item(i)->checkState(), Qt::Unchecked);
    }

    // Made and used in another year, the demo's bills are that year's: the
    // window opens on its month and counts them.
    void showsTheDemoBillsOfAnotherYear()
    {
        later_.reset();
        later_.clock().fix(QDateTime(QDate(2031, 5, 20), QTime(10, 0)));
        frm考核统计 w(later_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* text = child<QLineEdit>(w, u"Text1"_s);
        QCOMPARE(text->text(), u"203105"_s);
        auto* advance = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(advance->textMatrix(1, 1), u"203101"_s);
        QCOMPARE(advance->textMatrix(14, 0), u"203112"_s);
        chooseDepartment(child<QComboBox>(w, u"Combo1"_s), u"0105"_s);
        tick(child<QListWidget>(w, u"Combo2"_s), 0);
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QVERIFY(later_.messages().shown.isEmpty());
        // 王五's bill of next February, paid on New Year's Day
        QCOMPARE(rowTexts(advance, 3).mid(13, 2), (QStringList{u"190.00"_s, u"190.00"_s}));
        QCOMPARE(rowTexts(advance, 15).mid(13, 2), (QStringList{u"190.00"_s, u"190.00"_s}));
        auto* receipts = showReceipts(w);
        // January to May of 阳光花园's bills, 610.90 a month, and that bill
        QCOMPARE(receipts->rows(), 3);
        QCOMPARE(rowTexts(receipts, 1), (QStringList{u"物业管理费"_s, u"3244.50"_s, {}, u"3054.5"_s, {}, u"190"_s}));
        QCOMPARE(rowTexts(receipts, 2), (QStringList{u"合计"_s, u"3244.50"_s, u".00"_s, u"3054.50"_s, u".00"_s, u"190.00"_s}));
        QVERIFY(later_.messages().shown.isEmpty());
    }

    void checksComeBeforeAnyGrid_data()
    {
        QTest::addColumn<bool>("department");
        QTest::addColumn<QString>("typed");   // then Enter in the department box
        QTest::addColumn<bool>("allFees");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("message");
        QTest::newRow("no department, bad month") << false << QString() << false << u"20261"_s << u"请选择考核统计部门！"_s;
        QTest::newRow("typed no department") << false << u"9999"_s << true << u"202603"_s << u"请选择考核统计部门！"_s;
        QTest::newRow("typed over a chosen one") << true << u"9999"_s << true << u"202603"_s
                                                 << u"请选择考核统计部门！"_s;
        QTest::newRow("five digits") << true << QString() << false << u"20261"_s << u"年月非法"_s;
        QTest::newRow("seven digits") << true << QString() << false << u"2026011"_s << u"年月非法"_s;
        QTest::newRow("month 00") << true << QString() << false << u"202600"_s << u"年月非法"_s;
        QTest::newRow("month 13") << true << QString() << false << u"202613"_s << u"年月非法"_s;
        QTest::newRow("leading blank") << true << QString() << false << u" 202601"_s << u"年月非法"_s;
        QTest::newRow("no fee item") << true << QString() << false << u"202603"_s << u"请选择收费项目！"_s;
    }
    void checksComeBeforeAnyGrid()
    {
        QFETCH(bool, department);
        QFETCH(QString, typed);
        QFETCH(bool, allFees);
        QFETCH(QString, month);
        QFETCH(QString, message);
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* box = child<QComboBox>(w, u"Combo1"_s);
        const int departments = box->count();
        if (department)
            chooseDepartment(box, u"0105"_s);
        if (!typed.isEmpty()) {
            box->setFocus();
            box->lineEdit()->selectAll();
            type(box->lineEdit(), typed);
            QTest::keyClick(box, Qt::Key_Return);
        }
        if (allFees)
            QTest::mouseClick(child<QCheckBox>(w, u"Check3"_s), Qt::LeftButton);
        typeMonth(child<QLineEdit>(w, u"Text1"_s), month);
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(shown(), QStringList{message});
        if (message == u"年月非法"_s)
            QVERIFY(child<QLineEdit>(w, u"Text1"_s)->hasFocus());
        // A typed text is no department, and nothing was counted.
        QCOMPARE(box->count(), departments);
        auto* advance = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        if (message != u"请选择收费项目！"_s)
            QCOMPARE(rowTexts(advance, 15).mid(1, 14), QStringList(14, QString()));
    }

    // A run the database refuses reports the error's description alone.
    void refusedRunShowsTheDescriptionAlone()
    {
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        chooseDepartment(child<QComboBox>(w, u"Combo1"_s), u"0105"_s);
        tick(child<QListWidget>(w, u"Combo2"_s), 0);
        typeMonth(child<QLineEdit>(w, u"Text1"_s), u"202603"_s);
        fixture_.db().exec(u"DROP TABLE WYZJ"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        const auto& boxes = fixture_.messages().shown;
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(u"no such table"_s), qPrintable(boxes[0].text));
        QVERIFY2(!boxes[0].text.front().isDigit(), qPrintable(boxes[0].text));
        QCOMPARE(boxes[0].icon, platform::Icon::Information);
        QCOMPARE(boxes[0].title, platform::programFileTitle());
    }

    void selectAllClearsHandTicks()
    {
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* fees = child<QListWidget>(w, u"Combo2"_s);
        auto* all = child<QCheckBox>(w, u"Check3"_s);
        tick(fees, 1);
        QCOMPARE(fees->item(1)->checkState(), Qt::Checked);
        QCOMPARE(all->isChecked(), false);
        QTest::mouseClick(all, Qt::LeftButton);
        for (int i = 0; i < fees->count(); ++i)
            QCOMPARE(fees->item(i)->checkState(), Qt::Checked);
        QTest::mouseClick(all, Qt::LeftButton);
        for (int i = 0; i < fees->count(); ++i)
            QCOMPARE(fees->item(i)->checkState(), Qt::Unchecked);
    }

    // Each column of both grids is as wide as its design heading with its
    // blanks (a blank half an ideograph), the grid's margin added, and shows
    // its heading whole; the advance grid's last column is hidden.
    void gridsTakeTheirDesignHeadingWidths_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("padded");
        QTest::addColumn<QString>("heading");
        const QList<std::pair<QString, int>> receipts{{u"收费类别"_s, 13}, {u"合计"_s, 18},         {u"以前年度"_s, 13},
                                                      {u"年初至当前月"_s, 10}, {u"当前次月至年末"_s, 9}, {u"以后年度"_s, 12}};
        for (int c = 0; c < receipts.size(); ++c)
            QTest::addRow("实收 %d %s", c, qPrintable(receipts[c].first))
                << u"MSFlexGrid1"_s << c << receipts[c].first + QString(receipts[c].second, u' ')
                << receipts[c].first + QString(receipts[c].second, u' ');
        // The heading routine writes "业户" over the design's padded heading.
        QTest::addRow("预收 0 业户") << u"MSFlexGrid2"_s << 0 << u"业户           "_s << u"业户"_s;
        for (const int c : {1, 12, 13, 14})
            QTest::addRow("预收 %d 预收月份", c) << u"MSFlexGrid2"_s << c << u"预收月份     "_s << u"预收月份     "_s;
    }
    void gridsTakeTheirDesignHeadingWidths()
    {
        QFETCH(QString, grid);
        QFETCH(int, col);
        QFETCH(QString, padded);
        QFETCH(QString, heading);
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* g = child<platform::FlexGrid>(w, grid);
        const int design = g->captionWidth(padded);
        QVERIFY2(g->colWidth(col) >= design && g->colWidth(col) <= design + 90,
                 qPrintable(u"%1 twips for a heading of %2"_s.arg(g->colWidth(col)).arg(design)));
        QVERIFY(g->fittingWidth(0, col) <= g->colWidth(col));
        QCOMPARE(g->textMatrix(0, col), heading);
        // drawn so: the column's cells below the merged headings
        QVERIFY(qAbs(g->cellRect(1, col).width() - g->colWidth(col) / g->twipsPerPixelX()) <= 1);
        QCOMPARE(child<platform::FlexGrid>(w, u"MSFlexGrid2"_s)->colWidth(15), 0);
    }

    // The headings and the fixed column sit as the design's marks place
    // them: on 实收 the fee names, "合计" and their heading centred, the
    // amounts' headings at the right; on 预收 every heading and row label
    // centred, the merged ones in their whole span. A padded heading keeps
    // its blanks, so it is centred or set right with them.
    void headingsAndLabelsSitAsTheDesignMarksThem()
    {
        accessCardBills(u"MJ"_s, {{u"202604"_s, u"20"_s}});
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto [advance, receipts] = runAccessCards(w);
        QCOMPARE(receipts->rows(), 3);
        const auto centred = Qt::Alignment(Qt::AlignHCenter);
        QCOMPARE(receipts->textMatrix(0, 0), u"收费类别             "_s);
        for (const auto& [row, col, alignment] : {std::tuple{0, 0, centred}, {1, 0, centred}, {2, 0, centred},
                                                  {0, 1, Qt::AlignRight}, {0, 3, Qt::AlignRight},
                                                  {0, 5, Qt::AlignRight}, {1, 1, Qt::AlignRight}})
            QVERIFY2(testing::drawnAlignment(receipts, row, col) == alignment,
                     qPrintable(u"实收 row %1 column %2"_s.arg(row).arg(col)));

        auto* tabs = child<QTabWidget>(w, u"SSTab1"_s);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
        QVERIFY(QTest::qWaitForWindowExposed(advance));
        advance->refreshMerges();
        QCOMPARE(advance->columnSpan(0, 1), 14);
        QCOMPARE(advance->rowSpan(0, 0), 2);
        for (const auto& [row, col] : {std::pair{0, 0}, {0, 1}, {1, 1}, {1, 12}, {1, 13}, {1, 14}, {2, 0}, {3, 0},
                                       {14, 0}, {15, 0}})
            QVERIFY2(testing::drawnAlignment(advance, row, col) == centred,
                     qPrintable(u"预收 row %1 column %2: %3"_s.arg(row).arg(col).arg(advance->textMatrix(row, col))));
    }

    // Both tabs on March: the receipts by fee item, and the advance receipts
    // of January and March; running one tab leaves the other's grid alone.
    void bothViewsKeepTheirResults()
    {
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        chooseDepartment(child<QComboBox>(w, u"Combo1"_s), u"0105"_s);
        auto* fees = child<QListWidget>(w, u"Combo2"_s);
        tick(fees, 0);
        tick(fees, 2);
        auto* text = child<QLineEdit>(w, u"Text1"_s);
        typeMonth(text, u"2026"_s);
        QTest::keyClick(text, Qt::Key_Tab);   // the headings follow the year typed
        typeMonth(text, u"202603"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        auto* advance = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(rowTexts(advance, 3).mid(13, 2), (QStringList{u"190.00"_s, u"190.00"_s}));
        QCOMPARE(rowTexts(advance, 4).mid(13, 2), (QStringList{u"0.00"_s, u".00"_s}));
        QCOMPARE(rowTexts(advance, 5).mid(13, 2), (QStringList{u"100.00"_s, u"100.00"_s}));
        QCOMPARE(rowTexts(advance, 6).mid(1, 14), QStringList(14, QString()));
        QCOMPARE(rowTexts(advance, 15).mid(12, 3), (QStringList{u".00"_s, u"290.00"_s, u"290.00"_s}));

        auto* receipts = showReceipts(w);
        QCOMPARE(receipts->rows(), 4);
        QCOMPARE(rowTexts(receipts, 1), (QStringList{u"物业管理费"_s, u"2022.70"_s, {}, u"1832.7"_s, {}, u"190"_s}));
        QCOMPARE(rowTexts(receipts, 2), (QStringList{u"停车费"_s, u"1000.00"_s, {}, u"900"_s, {}, u"100"_s}));
        QCOMPARE(rowTexts(receipts, 3), (QStringList{u"合计"_s, u"3022.70"_s, u".00"_s, u"2732.70"_s, u".00"_s, u"290.00"_s}));
        QCOMPARE(advance->textMatrix(5, 13), u"100.00"_s);
        QVERIFY(shown().isEmpty());

        QTest::mouseClick(child<QPushButton>(w, u"Command2"_s), Qt::LeftButton);
        print::frmToExcel& excel = print::frmToExcel::instance(fixture_.session(), &w);
        QCOMPARE(excel.Grid.data(), receipts);
        excel.close();
    }

    // Bills whose fee item or charge month differs from the listed one only
    // by case or trailing blanks are one group for the database, and count
    // with their item and month on both tabs.
    void itemsAndMonthsCountAsTheDatabaseCompares_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("monthTail");
        QTest::newRow("code in small letters") << u"mj"_s << QString();
        QTest::newRow("code with a trailing blank") << u"MJ "_s << QString();
        QTest::newRow("months with a trailing blank") << u"MJ"_s << u" "_s;
        QTest::newRow("both") << u"mJ  "_s << u"  "_s;
    }
    void itemsAndMonthsCountAsTheDatabaseCompares()
    {
        QFETCH(QString, code);
        QFETCH(QString, monthTail);
        accessCardBills(code, {{u"202602"_s + monthTail, u"41"_s}, {u"202604"_s + monthTail, u"20"_s}});
        accessCardsPaidInFebruary();
    }

    // A receipt date another program stored in a form of its own counts in
    // the month it falls in, on both tabs, as one of the client's form does:
    // none is taken for a receipt before the year, nor left out.
    void receiptDatesOfEveryFormCountInTheirMonth_data()
    {
        QTest::addColumn<QString>("paid");
        for (const char* form : {"2026-02-10T09:00", "2026-02-10 09:00:00.5", "2026-02-10 09:00:00.1234567",
                                 "2026-02-10T09:00:00Z", "2026-02-10T09:00:00+08:00", " 2026-02-10", "2026/2/10",
                                 "20260210", "20260210 09:00", "2026-02-10T 09:00", "2026-02-09 24:00"})
            QTest::addRow("'%s'", form) << QString::fromLatin1(form);
        // Blanks and digits an older client read as well.
        QTest::newRow("ideographic blank after") << u"2026-02-10\u3000"_s;
        QTest::newRow("non-breaking spaces around") << u"\u00a02026-02-10 09:00\u00a0"_s;
        QTest::newRow("full-width digits") << u"\uff12\uff10\uff12\uff16-02-10"_s;
    }
    void receiptDatesOfEveryFormCountInTheirMonth()
    {
        QFETCH(QString, paid);
        if (fixture_.onServer())
            QSKIP("the server reads a date text itself as it stores it");
        accessCardBills(u"MJ"_s, {{u"202602"_s, u"41"_s}, {u"202604"_s, u"20"_s}}, paid);
        accessCardsPaidInFebruary();
    }

    // Amounts of four decimals: every total is the sum of the figures shown
    // beside or above it, each as it is shown.
    void totalsAddTheFiguresShown()
    {
        accessCardBills(u"MJ"_s, {{u"202512"_s, u"0.004"_s}, {u"202603"_s, u"0.004"_s}, {u"202605"_s, u"100.004"_s}});
        QCOMPARE(fixture_.directly(u"SELECT ROUND(ZJ_JE * 10000) FROM WYZJ WHERE ZJ_LX = 'MJ' COLLATE BINARY ORDER BY ZJ_ID"_s),
                 (QStringList{u"40.0"_s, u"40.0"_s, u"1000040.0"_s}));
        frm考核统计 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto [advance, receipts] = runAccessCards(w);
        QVERIFY(shown().isEmpty());
        QCOMPARE(rowTexts(advance, 4).mid(1, 14),
                 (QStringList{{}, {}, u".00"_s, {}, u"100.00"_s, {}, {}, {}, {}, {}, {}, {}, u"0.00"_s, u"100.00"_s}));
        QCOMPARE(rowTexts(advance, 15).mid(1, 14),
                 (QStringList{u".00"_s, u".00"_s, u".00"_s, u".00"_s, u"100.00"_s, u".00"_s, u".00"_s, u".00"_s,
                              u".00"_s, u".00"_s, u".00"_s, u".00"_s, u".00"_s, u"100.00"_s}));
        QCOMPARE(rowTexts(receipts, 1),
                 (QStringList{u"门禁卡"_s, u"100.00"_s, u"0.004"_s, u"0.004"_s, u"100.004"_s, {}}));
        QCOMPARE(rowTexts(receipts, 2),
                 (QStringList{u"合计"_s, u"100.00"_s, u".00"_s, u".00"_s, u"100.00"_s, u".00"_s}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFeeStatsWindow)
#include "test_FeeStatsWindow.moc"
