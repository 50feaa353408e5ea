#include "platform/db/AsRead.h"
#include "platform/grid/FlexGrid.h"
#include "signoff/FeeDataService.h"
#include "signoff/SignoffFind.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/frmKRP减免签报.h"
#include "signoff/frm业户更名签报.h"
#include "signoff/SignoffDrafter.h"
#include "signoff/SignoffInTheArea.h"
#include "shell/FormHelpers.h"
#include "support/Drive.h"
#include "support/FigureEntry.h"
#include "support/GridReading.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using testing::drive::InTheArea;

namespace {

QTreeWidgetItem* signoffTreeItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Picks a list entry with the keyboard: Home, then Down to the entry.
void pickWithKeys(QComboBox* box, int index)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

// A press on one node and the release on another place of the tree, with
// the mouse moved there between.
void pressAndReleaseAt(QTreeWidget* tree, QTreeWidgetItem* pressed, QPoint released)
{
    tree->scrollToItem(pressed);
    QWidget* port = tree->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, tree->visualItemRect(pressed).center());
    QMouseEvent move(QEvent::MouseMove, QPointF(released), port->mapToGlobal(QPointF(released)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, released);
}

QStringList signoffChildren(QTreeWidget* tree, const QString& group)
{
    QStringList texts;
    if (QTreeWidgetItem* g = signoffTreeItem(tree, group))
        for (int i = 0; i < g->childCount(); ++i)
            texts << g->child(i)->text(0);
    return texts;
}

} // namespace

class TestSignoffWindows : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    // 李四's long-term waiver chosen in the waiver window and processed by
    // 数据处理; what the window says then.
    QStringList applyLisisWaiver()
    {
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        clickNode(tree, signoffTreeItem(tree, u"JM2026-00000003(10栋101室  [李四])"_s));
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command12"_s), Qt::LeftButton);
        return fixture_.messages().texts();
    }
    // The same, without a word.
    void processLisisWaiver() { QCOMPARE(applyLisisWaiver(), QStringList()); }

    // A new long-term waiver for 刘一's 101室 of the first fee item
    // (01: standard 100.00, charged 80.00), chosen as the user chooses.
    static void newLongTermWaiverOfLiuYi(QWidget& w)
    {
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command8"_s), Qt::LeftButton);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo1"_s), 0);
        auto* households = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(households, signoffTreeItem(households, u"101室  [刘一]"_s));
        QTest::mouseClick(signoffChild<QRadioButton>(w, u"Option2"_s), Qt::LeftButton);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo2"_s), 0);
    }

    // A new one-off waiver for 刘一's 101室 of the first fee item from
    // September (320.00 due), its reason given: 实收金额 is left to type.
    static void newOneOffWaiverOfLiuYi(QWidget& w)
    {
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command8"_s), Qt::LeftButton);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo1"_s), 0);
        auto* households = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(households, signoffTreeItem(households, u"101室  [刘一]"_s));
        testing::drive::type(signoffChild<QPlainTextEdit>(w, u"Text1"_s), u"业户长期出差"_s);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo3"_s), 0);
        signoffChild<QDateEdit>(w, u"DTPicker5"_s)->setDate(QDate(2026, 9, 1));
    }

    // The waiver window shown with the keys, a new one-off waiver of 刘一
    // begun there, and 实收金额 clicked into; null where that does not come
    // about.
    static QLineEdit* paidAmountOfANewOneOffWaiver(QWidget& w)
    {
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            return nullptr;
        makeActive(&w);
        newOneOffWaiverOfLiuYi(w);
        auto* paid = signoffChild<QLineEdit>(w, u"Text11"_s);
        QTest::mouseClick(paid, Qt::LeftButton);
        return QApplication::focusWidget() == paid ? paid : nullptr;
    }

private slots:
    void init()
    {
        signoffDrafterCase(fixture_);
    }

    // 实收金额 takes what each way brings by the text it makes, its
    // selection replaced: 30.5 pasted over 12.5 all selected goes in, and
    // 1.2.3 or 5a is refused whole with the filter's word, whichever way it
    // comes (typed, it is refused key by key; dropped at the end of 12.5,
    // 30.5 makes no figure). 保存 stores the figure shown.
    void thePaidAmountTakesWhatMakesAFigure_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("told");
        const QStringList second{u"小数点已经存在"_s};
        const QStringList notAFigure{shell::digitsAndPointText};
        for (const QString& way : testing::drive::entryWays()) {
            const bool over = testing::drive::replacesSelection(way);
            const bool typed = way == u"typed"_s;
            QTest::addRow("%s: 30.5", qPrintable(way))
                << way << u"30.5"_s << (over ? u"30.5"_s : u"12.5"_s) << (over ? QStringList() : second);
            QTest::addRow("%s: 1.2.3", qPrintable(way)) << way << u"1.2.3"_s << (typed ? u"1.23"_s : u"12.5"_s) << second;
            QTest::addRow("%s: 5a", qPrintable(way)) << way << u"5a"_s << (typed ? u"5"_s : u"12.5"_s) << notAFigure;
        }
    }
    void thePaidAmountTakesWhatMakesAFigure()
    {
        QFETCH(QString, way);
        QFETCH(QString, put);
        QFETCH(QString, shown);
        QFETCH(QStringList, told);
        signoff::frmKRP减免签报 w(fixture_.session());
        QLineEdit* paid = paidAmountOfANewOneOffWaiver(w);
        QVERIFY(paid);
        testing::drive::typeAtFocus(u"12.5"_s);
        if (testing::drive::replacesSelection(way))
            QTest::keyClick(paid, Qt::Key_A, Qt::ControlModifier);
        fixture_.messages().clear();
        testing::drive::enterText(paid, way, put);
        QCOMPARE(paid->text(), shown);
        QCOMPARE(fixture_.messages().texts(), told);

        fixture_.messages().clear();
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 应收金额 FROM 签报减免信息 WHERE 文号 = ?"_s,
                                 {signoffChild<QLineEdit>(w, u"Text3"_s)->text()}),
                 QStringList{shown});
    }

    // A text in 实收金额 that is no figure (a point alone, which the box
    // lets in as the first point of a figure) is refused by 保存 with the
    // box's word, never read as its leading number: nothing is stored.
    void aPaidAmountThatIsNoFigureIsNotSaved()
    {
        signoff::frmKRP减免签报 w(fixture_.session());
        QLineEdit* paid = paidAmountOfANewOneOffWaiver(w);
        QVERIFY(paid);
        testing::drive::typeAtFocus(u"."_s);
        QCOMPARE(paid->text(), u"."_s);
        const QStringList before = signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报减免信息"_s, {});
        fixture_.messages().clear();
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{shell::digitsAndPointText});
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报减免信息"_s, {}), before);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text3"_s)->text(), QString());
    }

    // The waiver's two figure boxes, 实收金额 of a one-off waiver and
    // 减免后金额 of a long-term one, judge every way text goes in by the
    // text it makes.
    void bothAmountBoxesJudgeEveryWay_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("实收金额") << u"Text11"_s;
        QTest::newRow("减免后金额") << u"Text6"_s;
    }
    void bothAmountBoxesJudgeEveryWay()
    {
        QFETCH(QString, box);
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        makeActive(&w);
        if (box == u"Text11"_s)
            newOneOffWaiverOfLiuYi(w);
        else
            newLongTermWaiverOfLiuYi(w);
        auto* figure = signoffChild<QLineEdit>(w, box);
        QTest::mouseClick(figure, Qt::LeftButton);
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            figure, {u"12.5"_s, u"30.5"_s, u"12.5"_s, u"1.2.3"_s}, [this] { fixture_.messages().clear(); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    void draftsSavesAndSubmitsAOneOffWaiver()
    {
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        QCOMPARE(tree->topLevelItemCount(), 6);
        QCOMPARE(signoffChildren(tree, u"未提交的签报"_s), QStringList{u"JM2026-00000001(9栋101室  [刘一])"_s});
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text7"_s)->text(), u"周杰"_s);
        auto* picker = signoffChild<QWidget>(w, u"Picture2"_s);
        QVERIFY(!picker->isVisible());

        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command8"_s), Qt::LeftButton);
        QVERIFY(picker->isVisible());
        auto* estates = signoffChild<QComboBox>(w, u"Combo1"_s);
        QCOMPARE(estates->count(), 1);
        pickWithKeys(estates, 0);
        auto* households = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        QCOMPARE(households->topLevelItem(0)->text(0), u"9栋"_s);   // 9 before 10
        QCOMPARE(households->topLevelItem(1)->text(0), u"10栋"_s);
        clickNode(households, signoffTreeItem(households, u"101室  [刘一]"_s));
        QVERIFY(!picker->isVisible());
        QCOMPARE(signoffChild<QLabel>(w, u"Label2"_s)->text(), u"9栋101室  [刘一]"_s);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text13"_s)->text(), u"刘一"_s);

        signoffChild<QPlainTextEdit>(w, u"Text1"_s)->setPlainText(u"业户长期出差"_s);
        auto* items = signoffChild<QComboBox>(w, u"Combo3"_s);
        QCOMPARE(items->count(), 2);
        pickWithKeys(items, 0);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text12"_s)->text(), u"80.00"_s);   // December alone
        signoffChild<QDateEdit>(w, u"DTPicker5"_s)->setDate(QDate(2026, 9, 1));
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text12"_s)->text(), u"320.00"_s);
        QTest::keyClicks(signoffChild<QLineEdit>(w, u"Text11"_s), u"100"_s);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text10"_s)->text(), u"220.00"_s);
        auto* hint = signoffChild<QLabel>(w, u"Label1_12"_s);
        QCOMPARE(hint->text(), u"<保存时自动获取>"_s);

        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text3"_s)->text(), u"JM2026-00000011"_s);
        QCOMPARE(hint->text(), u"<保存时自动获取>"_s);   // a one-off waiver's save leaves it
        QCOMPARE(signoffChildren(tree, u"未提交的签报"_s).size(), 2);
        QVERIFY(signoffChild<QPushButton>(w, u"Command4"_s)->isEnabled());
        QVERIFY(signoffChild<QPushButton>(w, u"Command9"_s)->isEnabled());
        QVERIFY(!signoffChild<QPushButton>(w, u"Command12"_s)->isEnabled());
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 管理处, 签报标题, 类型详细 FROM 签报情况表 WHERE 文号字 = ?"_s,
                                 {u"JM2026-00000011"_s}),
                 QStringList{u"01|9栋101室  [刘一]|一次性减免"_s});

        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command4"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(signoffChildren(tree, u"正在审批的签报"_s).contains(u"JM2026-00000011(9栋101室  [刘一])"_s));
        QCOMPARE(signoffChildren(tree, u"未提交的签报"_s).size(), 1);
        for (const auto& name : {u"Command4"_s, u"Command9"_s, u"Command1"_s, u"Command12"_s})
            QVERIFY2(!signoffChild<QPushButton>(w, name)->isEnabled(), qPrintable(name));
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text3"_s)->text(), u"JM2026-00000011"_s);
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 岗位编号, 顺序 FROM 签报流转情况表 WHERE 签报文号 = ?"_s,
                                 {u"JM2026-00000011"_s}),
                 QStringList{u"GW003|1"_s});

        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command10"_s), Qt::LeftButton);
        auto* progress = signoffChild<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(progress->rows(), 2);
        QCOMPARE(progress->textMatrix(1, 1), u"财务部 经理 (李娜)"_s);
        QVERIFY(signoffChild<QWidget>(w, u"Picture3"_s)->isVisible());
    }

    // The progress view shows an answer's date and time in the client's own
    // general form, whatever the default locale.
    // The waiver and rename windows opened from the menu and maximised: in
    // a main window of 800×560 the status tree gives way, the area does not
    // scroll sideways and the buttons stand in its view (the area scrolled
    // down to them); at the default size the tree keeps its design width.
    void standsAcrossTheArea_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("buttons");
        const QStringList waiver{u"Command8"_s, u"Command1"_s,  u"Command9"_s, u"Command4"_s, u"Command12"_s,
                                 u"Command2"_s, u"Command10"_s, u"Command3"_s, u"Command7"_s};
        const QStringList rename{u"Command1"_s, u"Command5"_s,  u"Command9"_s, u"Command7"_s, u"Command12"_s,
                                 u"Command6"_s, u"Command10"_s, u"Command3"_s, u"Command4"_s};
        for (const QSize size : {QSize(1024, 700), QSize(800, 560)}) {
            const QString at = u" at %1×%2"_s.arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(u"减免签报"_s + at)) << u"减免签报"_s << size << waiver;
            QTest::newRow(qPrintable(u"业户更名签报"_s + at)) << u"业户更名签报"_s << size << rename;
        }
    }
    void standsAcrossTheArea()
    {
        QFETCH(QString, item);
        QFETCH(QSize, size);
        QFETCH(QStringList, buttons);
        const SignoffInTheArea seen = signoffInTheArea(fixture_, item, size, buttons);
        QVERIFY2(seen.problems.isEmpty(), qPrintable(seen.problems.join(u"; "_s)));
        if (size.width() >= 1024)
            QCOMPARE(seen.treeWidth, 280);
    }

    void progressShowsTheAnswerTimeInFull()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        fixture_.db().exec(u"UPDATE 签报流转情况表 SET 日期 = '2026-03-05 09:15:07'"
                           " WHERE 签报文号 = 'JM2026-00000003' AND 顺序 = 1"_s);
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        clickNode(tree, signoffTreeItem(tree, u"JM2026-00000003(10栋101室  [李四])"_s));
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command10"_s), Qt::LeftButton);
        auto* progress = signoffChild<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QVERIFY(progress->rows() > 1);
        const QStringList cells{progress->textMatrix(1, 2), progress->textMatrix(1, 3)};
        QVERIFY2(cells.contains(u"2026/3/5 9:15:07"_s), qPrintable(cells.join(u'|')));
        // ... and it is drawn whole: the cell gives the text its width.
        const int col = 2 + int(cells.indexOf(u"2026/3/5 9:15:07"_s));
        QTRY_VERIFY(progress->isVisible());
        const int needed = QFontMetrics(progress->font()).horizontalAdvance(progress->textMatrix(1, col));
        QVERIFY2(needed <= testing::textRoom(progress, 1, col).width(),
                 qPrintable(u"%1 px of text in %2"_s.arg(needed).arg(testing::textRoom(progress, 1, col).width())));
    }

    // 刘一's long-term waiver of 01 (standard 100.00, charged 80.00) whose
    // new amount leaves the charge as it is: the entry says so as it is
    // typed, and 确定 stores nothing: there is no waiver to sign off.
    void aWaiverThatChangesNothingIsNotSignedOff()
    {
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        newLongTermWaiverOfLiuYi(w);
        QTest::keyClicks(signoffChild<QLineEdit>(w, u"Text6"_s), u"80"_s);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text8"_s)->text(), QString());
        testing::drive::type(signoffChild<QPlainTextEdit>(w, u"Text1"_s), u"低保家庭"_s);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo5"_s), 0);
        const QString before = signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报减免信息"_s, {}).join(u'|');
        fixture_.messages().clear();
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"该业户不进行减免,不必签报"_s});
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报减免信息"_s, {}).join(u'|'), before);
    }

    // 刘一's long-term waiver of 01 (standard 100.00, charged 80.00): the new
    // amount is judged key by key against the amounts shown; one above the
    // standard is refused with the information icon and emptied, one equal
    // to the charge refused without an icon and kept. An accepted one is
    // saved with the amounts shown.
    void aLongTermNewAmountIsJudgedOnTheAmountsShown_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");   // text|icon
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("type");
        QTest::newRow("above the standard") << u"150"_s
                                            << QStringList{u"减免后金额不能大于标准金额|"_s
                                                           + QString::number(int(platform::Icon::Information))}
                                            << QString() << QString();
        QTest::newRow("equal to the charge")
            << u"80"_s << QStringList{u"减免后金额不能等于实收金额|"_s + QString::number(int(platform::Icon::None))}
            << u"80"_s << QString();
        QTest::newRow("above the charge") << u"90"_s << QStringList{} << u"90"_s << u"减免(减少)"_s;
        QTest::newRow("below the charge") << u"50"_s << QStringList{} << u"50"_s << u"减免(增加)"_s;
    }
    void aLongTermNewAmountIsJudgedOnTheAmountsShown()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, kept);
        QFETCH(QString, type);
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        newLongTermWaiverOfLiuYi(w);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text2"_s)->text(), u"100.00"_s);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text5"_s)->text(), u"80.00"_s);
        fixture_.messages().clear();
        auto* amount = signoffChild<QLineEdit>(w, u"Text6"_s);
        QTest::keyClicks(amount, typed);
        QStringList shown;
        for (const platform::Message& m : fixture_.messages().shown)
            shown << m.text + u'|' + QString::number(int(m.icon));
        QCOMPARE(shown, messages);
        QCOMPARE(amount->text(), kept);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text8"_s)->text(), type);
        if (type.isEmpty())
            return;
        testing::drive::type(signoffChild<QPlainTextEdit>(w, u"Text1"_s), u"低保家庭"_s);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo5"_s), 0);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 标准金额, OLD应收金额, 应收金额, 减免方式 FROM 签报减免信息"
                                                " WHERE 文号 = ?"_s,
                                 {signoffChild<QLineEdit>(w, u"Text3"_s)->text()}),
                 QStringList{u"100|80|"_s + kept + u'|' + type});
    }

    // A new sheet chooses its kind again after a sheet was shown.
    void aNewWaiverChoosesItsKindAgain()
    {
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        QTreeWidgetItem* stored = signoffTreeItem(tree, u"JM2026-00000001(9栋101室  [刘一])"_s);
        QVERIFY(stored);
        tree->expandAll();
        tree->scrollToItem(stored);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(stored).center());
        QVERIFY(!signoffChild<QWidget>(w, u"Option1"_s)->isEnabled());
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command8"_s), Qt::LeftButton);
        QVERIFY(signoffChild<QWidget>(w, u"Option1"_s)->isEnabled());
        QVERIFY(signoffChild<QWidget>(w, u"Option2"_s)->isEnabled());
    }

    void closedGroupsAndVoidInTheRenameWindow()
    {
        signoff::frm业户更名签报 w(fixture_.session());
        w.show();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        QCOMPARE(signoffChildren(tree, u"未处理的签报"_s), QStringList{u"GM2026-00000004(9栋1001室  [陈二])"_s});
        // Voiding the approved rename moves it to the voided group before it was read.
        clickNode(tree, signoffTreeItem(tree, u"GM2026-00000004(9栋1001室  [陈二])"_s));
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text3"_s)->text(), u"陈贰"_s);
        // The rename window leaves the hint beside the number as it stands.
        QCOMPARE(signoffChild<QLabel>(w, u"Label1_12"_s)->text(), u"<保存时自动获取>"_s);
        QVERIFY(signoffChild<QPushButton>(w, u"Command9"_s)->isEnabled());
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command9"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"GM2026-00000004(9栋1001室  [陈二])?"_s});
        QVERIFY(signoffChild<QLabel>(w, u"Label1_18"_s)->isVisible());
        // Its first click still reads the group (the whole year here).
        clickNode(tree, signoffTreeItem(tree, u"作废的签报"_s));
        QCOMPARE(signoffChildren(tree, u"作废的签报"_s),
                 (QStringList{u"GM2026-00000004(9栋1001室  [陈二])"_s, u"GM2026-00000007(9栋102室  [张三])"_s}));
        clickNode(tree, signoffTreeItem(tree, u"审批未同意的签报"_s));
        QCOMPARE(signoffChildren(tree, u"审批未同意的签报"_s), QStringList{u"无"_s});
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 作废 FROM 签报情况表 WHERE 文号字 = ?"_s, {u"GM2026-00000004"_s}),
                 QStringList{u"1"_s});
    }
    // A new rename saved: the number stands in its box, the hint beside it
    // stays, and a second 确定 updates the same sign-off.
    void aSavedRenameKeepsTheNumberHint()
    {
        signoff::frm业户更名签报 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* hint = signoffChild<QLabel>(w, u"Label1_12"_s);
        auto* number = signoffChild<QLineEdit>(w, u"Text1"_s);
        QCOMPARE(hint->text(), u"<保存时自动获取>"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo1"_s), 0);
        auto* households = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(households, signoffTreeItem(households, u"101室  [刘一]"_s));
        type(signoffChild<QLineEdit>(w, u"Text3"_s), u"刘壹"_s);
        type(signoffChild<QPlainTextEdit>(w, u"Text4"_s), u"更名"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QVERIFY(number->text().startsWith(u"GM2026-"_s));
        QCOMPARE(hint->text(), u"<保存时自动获取>"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(hint->text(), u"<保存时自动获取>"_s);
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报情况表 WHERE 文号字 = ?"_s, {number->text()}),
                 QStringList{u"1"_s});
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 现业户姓名 FROM 签报更名信息 WHERE 文号 = ?"_s, {number->text()}),
                 QStringList{u"刘壹"_s});
    }

    // One unsubmitted rename open in the windows of two stations, this one
    // having saved it itself. The other station saves a new name and reason;
    // this window's 确定 then, with a new name of its own typed, is refused
    // with the one message and stores nothing, and its boxes keep what was
    // typed there.
    void aSaveOverAnotherStationsSaveIsRefused()
    {
        signoff::frm业户更名签报 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        pickWithKeys(signoffChild<QComboBox>(w, u"Combo1"_s), 0);
        auto* households = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        clickNode(households, signoffTreeItem(households, u"101室  [刘一]"_s));
        auto* name = signoffChild<QLineEdit>(w, u"Text3"_s);
        type(name, u"刘壹"_s);
        type(signoffChild<QPlainTextEdit>(w, u"Text4"_s), u"更名"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        const QString number = signoffChild<QLineEdit>(w, u"Text1"_s)->text();

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        signoff::frm业户更名签报 there(*station);
        there.show();
        QVERIFY(QTest::qWaitForWindowExposed(&there));
        // The estate first, through a new sheet's picker (a household chosen
        // brings the status tree back), then the stored sheet.
        QTest::mouseClick(signoffChild<QPushButton>(there, u"Command1"_s), Qt::LeftButton);
        pickWithKeys(signoffChild<QComboBox>(there, u"Combo1"_s), 0);
        auto* theirHouseholds = signoffChild<QTreeWidget>(there, u"TreeView1"_s);
        clickNode(theirHouseholds, signoffTreeItem(theirHouseholds, u"101室  [刘一]"_s));
        auto* tree = signoffChild<QTreeWidget>(there, u"TreeView2"_s);
        clickNode(tree, signoffTreeItem(tree, number + u"(9栋101室  [刘一])"_s));
        auto* theirName = signoffChild<QLineEdit>(there, u"Text3"_s);
        QCOMPARE(theirName->text(), u"刘壹"_s);
        theirName->selectAll();
        type(theirName, u"A新名"_s);
        auto* theirReason = signoffChild<QPlainTextEdit>(there, u"Text4"_s);
        theirReason->selectAll();
        type(theirReason, u"A改的事由"_s);
        QTest::mouseClick(signoffChild<QPushButton>(there, u"Command5"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().join(u"/"_s), QString());
        const auto stored = [&] {
            return signoffReadBack(fixture_.db(), u"SELECT 签报事由, 现业户姓名 FROM 签报情况表 q INNER JOIN 签报更名信息 d"
                                                  " ON d.文号 = q.文号字 WHERE q.文号字 = ?"_s,
                                   {number});
        };
        QCOMPARE(stored(), QStringList{u"A改的事由|A新名"_s});

        name->selectAll();
        type(name, u"B新名"_s);
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{platform::changedByAnotherStation()});
        QCOMPARE(stored(), QStringList{u"A改的事由|A新名"_s});
        QCOMPARE(name->text(), u"B新名"_s);
        QCOMPARE(signoffChild<QPlainTextEdit>(w, u"Text4"_s)->toPlainText(), u"更名"_s);
    }

    // A saved sheet shown again at another station: a rename 周杰 drafted and
    // saved here, or his unsubmitted waiver, opened there from 未提交的签报,
    // where no estate was chosen yet, or where another estate of the
    // department (10栋 moved to 阳光花园二期) was chosen last for a new
    // sheet. The sheet shows its own estate, and 确定 with a new reason
    // saves it, its estate as stored.
    void aSavedSheetShownAgainShowsItsEstate_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<bool>("otherEstateFirst");
        for (bool rename : {true, false})
            for (bool otherEstateFirst : {false, true})
                QTest::addRow("%s, %s", rename ? "rename" : "waiver",
                              otherEstateFirst ? "another estate chosen before" : "no estate chosen before")
                    << rename << otherEstateFirst;
    }
    void aSavedSheetShownAgainShowsItsEstate()
    {
        QFETCH(bool, rename);
        QFETCH(bool, otherEstateFirst);
        fixture_.db().exec(u"INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 商用物业)"
                           " VALUES ('04', '阳光花园二期', '0105', 0)"_s);
        fixture_.db().exec(u"UPDATE 楼表 SET 管理处 = '04' WHERE L_ID = 1"_s);   // 10栋
        QString number = u"JM2026-00000001"_s;
        if (rename) {
            signoff::frm业户更名签报 w(fixture_.session());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
            pickWithKeys(signoffChild<QComboBox>(w, u"Combo1"_s), 0);
            auto* households = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
            clickNode(households, signoffTreeItem(households, u"101室  [刘一]"_s));
            type(signoffChild<QLineEdit>(w, u"Text3"_s), u"刘壹"_s);
            type(signoffChild<QPlainTextEdit>(w, u"Text4"_s), u"更名"_s);
            QTest::mouseClick(signoffChild<QPushButton>(w, u"Command5"_s), Qt::LeftButton);
            QCOMPARE(fixture_.messages().texts(), QStringList());
            number = signoffChild<QLineEdit>(w, u"Text1"_s)->text();
        }

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        std::unique_ptr<QWidget> there;
        if (rename)
            there = std::make_unique<signoff::frm业户更名签报>(*station);
        else
            there = std::make_unique<signoff::frmKRP减免签报>(*station);
        there->show();
        QVERIFY(QTest::qWaitForWindowExposed(there.get()));
        auto* estates = signoffChild<QComboBox>(*there, u"Combo1"_s);
        QCOMPARE(estates->count(), 2);
        if (otherEstateFirst) {
            // A new sheet's estate; a household chosen brings the status tree back.
            QTest::mouseClick(signoffChild<QPushButton>(*there, rename ? u"Command1"_s : u"Command8"_s), Qt::LeftButton);
            pickWithKeys(estates, 1);
            auto* households = signoffChild<QTreeWidget>(*there, u"TreeView1"_s);
            QVERIFY(households->topLevelItemCount() > 0);
            clickNode(households, households->topLevelItem(0)->child(0));
            QCOMPARE(estates->currentText(), u"04 阳光花园二期"_s);
        }
        auto* tree = signoffChild<QTreeWidget>(*there, u"TreeView2"_s);
        clickNode(tree, signoffTreeItem(tree, number + u"(9栋101室  [刘一])"_s));
        QCOMPARE(estates->currentText(), u"01 阳光花园"_s);
        auto* reason = signoffChild<QPlainTextEdit>(*there, rename ? u"Text4"_s : u"Text1"_s);
        reason->selectAll();
        type(reason, u"另一站改的事由"_s);
        QTest::mouseClick(signoffChild<QPushButton>(*there, rename ? u"Command5"_s : u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts().join(u"/"_s), QString());
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 签报事由, 管理处 FROM 签报情况表 WHERE 文号字 = ?"_s, {number}),
                 QStringList{u"另一站改的事由|01"_s});
    }

    // Whichever way the user moves through the status tree, 作废 and 提交发送
    // act on the sign-off the sheet shows, and on no other.
    void actionsTakeTheShownSignoff_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("voiding");   // else submitting
        for (const bool voiding : {true, false})
            for (const char* gesture : {"click", "press and release elsewhere", "drag", "key", "refresh"})
                QTest::addRow("%s, %s", gesture, voiding ? "void" : "submit") << QString::fromLatin1(gesture)
                                                                              << voiding;
    }
    void actionsTakeTheShownSignoff()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, voiding);
        // A second unsubmitted waiver, listed right under the first.
        fixture_.db().exec(u"INSERT INTO 签报情况表 (文号字, 流水号, 签报标题, 签报类型, 类型详细, 部门编号, 管理处,"
                           " 签报事由, 用户代号, 拟稿人, 拟稿日期, 作废, 结束, 签报性质) VALUES ('JM2026-00000012', 12,"
                           " '10栋101室  [李四]', '减免签报', '一次性减免', '03', '01', '装修期间无法入住', '0009',"
                           " '周杰', '2026-12-01', 0, 0, '其他')"_s);
        fixture_.db().exec(u"INSERT INTO 签报减免信息 (文号, ZH_ID, 项目代号, 项目名称, OLD应收金额, 应收金额,"
                           " 减免开始日期, 减免结束日期, 减免金额, 减免日期) VALUES ('JM2026-00000012', 1004, '01',"
                           " '物业管理费', 200, 100, '2026-09-01', '2026-10-01', 100, '2026-12-01')"_s);
        const QString first = u"JM2026-00000001(9栋101室  [刘一])"_s;
        const QString second = u"JM2026-00000012(10栋101室  [李四])"_s;
        signoff::frmKRP减免签报 w(fixture_.session());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        auto* number = signoffChild<QLineEdit>(w, u"Text3"_s);
        QCOMPARE(signoffChildren(tree, u"未提交的签报"_s), (QStringList{first, second}));

        // Each gesture ends with the second sign-off on the sheet.
        const auto item = [&](const QString& text) { return signoffTreeItem(tree, text); };
        if (gesture == u"refresh"_s) {
            clickNode(tree, item(second));
            QTest::mouseClick(signoffChild<QPushButton>(w, u"Command13"_s), Qt::LeftButton);
        } else {
            clickNode(tree, item(first));
            QCOMPARE(number->text(), u"JM2026-00000001"_s);
            if (gesture == u"click"_s) {
                clickNode(tree, item(second));
            } else if (gesture == u"press and release elsewhere"_s) {
                pressAndReleaseAt(tree, item(second), QPoint(5, tree->viewport()->height() - 3));
            } else if (gesture == u"drag"_s) {
                pressAndReleaseAt(tree, item(first), tree->visualItemRect(item(second)).center());
            } else {
                QCOMPARE(tree->itemBelow(item(first)), item(second));
                tree->setFocus();
                key(tree, Qt::Key_Down);
            }
        }
        QCOMPARE(number->text(), u"JM2026-00000012"_s);

        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        auto* action = signoffChild<QPushButton>(w, voiding ? u"Command9"_s : u"Command4"_s);
        QVERIFY(action->isEnabled());
        QTest::mouseClick(action, Qt::LeftButton);
        const QString written =
            voiding ? u"SELECT 文号字 FROM 签报情况表 WHERE 作废 = 1 AND 签报类型 = '减免签报' COLLATE BINARY"_s
                    : u"SELECT DISTINCT 签报文号 COLLATE BINARY FROM 签报流转情况表 WHERE 日期 IS NULL"
                      " AND 签报文号 COLLATE BINARY IN ('JM2026-00000001', 'JM2026-00000012')"_s;
        QCOMPARE(fixture_.directly(written), QStringList{u"JM2026-00000012"_s});
        if (voiding) {
            QCOMPARE(fixture_.messages().texts(), QStringList{second + u'?'});
            QVERIFY(signoffChild<QLabel>(w, u"Label1_18"_s)->isVisible());
        } else {
            QCOMPARE(fixture_.directly(u"SELECT 文号字 FROM 签报情况表 WHERE 提交日期 IS NOT NULL"
                                       " AND 文号字 COLLATE BINARY IN ('JM2026-00000001', 'JM2026-00000012')"_s),
                     QStringList{u"JM2026-00000012"_s});
        }
        // The first stays unsubmitted in the tree; the second moved to its new group.
        QCOMPARE(signoffChildren(tree, u"未提交的签报"_s), QStringList{first});
        QVERIFY(signoffChildren(tree, voiding ? u"作废的签报"_s : u"正在审批的签报"_s).contains(second));
        QCOMPARE(number->text(), u"JM2026-00000012"_s);
    }

    void applyMovesTheSignoffToTheFinishedGroup_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("written");   // a count that the apply raises to 1
        QTest::newRow("waiver") << false << u"JM2026-00000010(9栋102室  [张三])"_s << QStringList()
                                << u"SELECT COUNT(*) FROM WYZJ WHERE 备注 = '一次性减免' AND ZJ_BZ = '减免' AND ZJ_CNY = '202611'"_s;
        QTest::newRow("rename") << true << u"GM2026-00000004(9栋1001室  [陈二])"_s
                                << QStringList{u"自动修改处理成功！"_s}
                                << u"SELECT COUNT(*) FROM 业主表 WHERE 姓名 = '陈贰'"_s;
    }
    void applyMovesTheSignoffToTheFinishedGroup()
    {
        QFETCH(bool, rename);
        QFETCH(QString, node);
        QFETCH(QStringList, messages);
        QFETCH(QString, written);
        std::unique_ptr<QWidget> w;
        if (rename)
            w = std::make_unique<signoff::frm业户更名签报>(fixture_.session());
        else
            w = std::make_unique<signoff::frmKRP减免签报>(fixture_.session());
        w->show();
        auto* tree = signoffChild<QTreeWidget>(*w, u"TreeView2"_s);
        auto* apply = signoffChild<QPushButton>(*w, u"Command12"_s);
        clickNode(tree, signoffTreeItem(tree, node));
        QVERIFY(apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), messages);
        QVERIFY(!signoffChildren(tree, u"未处理的签报"_s).contains(node));
        QCOMPARE(signoffChildren(tree, u"处理结束的签报"_s), QStringList{node});
        QVERIFY(!apply->isEnabled());
        QVERIFY(!signoffChild<QPushButton>(*w, u"Command9"_s)->isEnabled());
        QCOMPARE(signoffReadBack(fixture_.db(), written), QStringList{u"1"_s});
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 签报情况表 WHERE 结束 = 1"_s),
                 QStringList{u"2"_s});
    }

    // Two stations on one file: 陈二's approved rename stands under
    // 未处理的签报 in 业户更名签报, opened from the main window's menu, a new
    // name typed over the one shown. Meanwhile the other station applies it
    // or voids it. 数据处理 here is refused, and the list and the sheet then
    // show the sign-off as stored: under the group of its stored state,
    // 数据处理 greyed, the stored name in the box.
    void aRefusedApplyShowsTheSignoffAsStored_data()
    {
        QTest::addColumn<QString>("there");   // what the other station does: its button
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("voidStamp");
        QTest::newRow("applied there") << u"Command12"_s << u"处理结束的签报"_s << false;
        QTest::newRow("voided there") << u"Command9"_s << u"作废的签报"_s << true;
    }
    void aRefusedApplyShowsTheSignoffAsStored()
    {
        QFETCH(QString, there);
        QFETCH(QString, group);
        QFETCH(bool, voidStamp);
        const QString node = u"GM2026-00000004(9栋1001室  [陈二])"_s;
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), QSize(1024, 700));
        QVERIFY(in.open(u"业户更名签报"_s, InTheArea::Desk::Closed, InTheArea::Frame::AsItOpens));
        QWidget& w = *in.window();
        auto* tree = signoffChild<QTreeWidget>(w, u"TreeView2"_s);
        clickNode(tree, signoffTreeItem(tree, node));
        auto* name = signoffChild<QLineEdit>(w, u"Text3"_s);
        QCOMPARE(name->text(), u"陈贰"_s);
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        typeAtFocus(u"陈某"_s);
        QCOMPARE(name->text(), u"陈某"_s);

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        signoff::frm业户更名签报 other(*station);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        auto* theirTree = signoffChild<QTreeWidget>(other, u"TreeView2"_s);
        clickNode(theirTree, signoffTreeItem(theirTree, node));
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(signoffChild<QPushButton>(other, there), Qt::LeftButton);
        other.close();
        makeActive(&in.main());
        fixture_.messages().clear();

        auto* apply = signoffChild<QPushButton>(w, u"Command12"_s);
        QVERIFY(apply->isEnabled());
        apply->setFocus();
        QTest::keyClick(apply, Qt::Key_Space);
        QCOMPARE(fixture_.messages().texts(), QStringList{signoff::texts::notOpenForApplying});
        QVERIFY(!signoffChildren(tree, u"未处理的签报"_s).contains(node));
        QVERIFY(signoffChildren(tree, group).contains(node));
        QCOMPARE(tree->currentItem() ? tree->currentItem()->text(0) : QString(), node);
        QVERIFY(!apply->isEnabled());
        QCOMPARE(name->text(), u"陈贰"_s);
        QCOMPARE(signoffChild<QLabel>(w, u"Label1_18"_s)->isVisible(), voidStamp);
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM 业主表 WHERE 姓名 = '陈某'"_s), QStringList{u"0"_s});
    }

    // 李四's December was waived 20 once (its credit made by the one-off
    // apply), and a user rewrote the credit's remark. His long-term waiver
    // to 50 a month, applied here, keeps the credit: December totals 30.
    void longTermWaiverKeepsARewrittenCredit_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("manager's approval") << u"经理批准减免20元"_s;
        QTest::newRow("checked") << u"已核对"_s;
        QTest::newRow("a waiver") << u"减免"_s;
    }
    void longTermWaiverKeepsARewrittenCredit()
    {
        QFETCH(QString, note);
        signoff::FeeDataService(fixture_.db(), fixture_.clock())
            .creditUnpaidBills(1004, u"01"_s, u"202612"_s, u"202612"_s, platform::Money::fromText(u"20"_s));
        fixture_.db().exec(u"UPDATE WYZJ SET 备注 = ? WHERE ZH_ID = 1004 AND ZJ_BZ = '减免' AND ZJ_JE < 0"_s, {note});
        processLisisWaiver();
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT ZJ_CNY, printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZH_ID = 1004"
                                                " AND ZJ_LX = '01' AND ZJ_CNY >= '202610' GROUP BY ZJ_CNY"
                                                " ORDER BY ZJ_CNY"_s),
                 (QStringList{u"202610|50.00"_s, u"202611|50.00"_s, u"202612|30.00"_s}));
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT COUNT(*) FROM WYZJ WHERE ZH_ID = 1004 AND 备注 = ? AND ZJ_JE = -20"_s,
                                 {note}),
                 QStringList{u"1"_s});
    }

    // 李四's November holds a 补收 of 15 billed before its charge, which
    // the fee side billed after it at 106.5 (the amount his waiver replaces)
    // or at 100. His long-term waiver to 50 a month, applied here, keeps the
    // 补收 as it stands: November's charge of 106.5 comes to 50 (November
    // totals 65), without a word; a charge of 100 nothing tells among the
    // bills, so November is left as it stands and the window names it, while
    // October and December come to 50.
    void aSecondBillBilledBeforeTheChargeStays_data()
    {
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("november");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("the charge at the amount replaced") << u"106.5"_s << u"65.00"_s << QStringList();
        QTest::newRow("the charge at another amount")
            << u"100"_s << u"115.00"_s
            << QStringList{u"下列收费年月有不止一笔费用可能是当月的收费，无法确定应调整哪一笔，这些年月的费用未作修改，"
                           "请核对后另行处理：\n202611"_s};
    }
    void aSecondBillBilledBeforeTheChargeStays()
    {
        QFETCH(QString, charge);
        platform::Db& db = fixture_.db();
        const QString novembers = u" WHERE ZH_ID = 1004 AND ZJ_LX = '01' AND ZJ_CNY = '202611'"_s;
        db.exec(u"UPDATE WYZJ SET ZJ_JE = 15, 备注 = '补收'"_s + novembers);
        db.exec(u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE, FWXZ_DH) SELECT ZH_ID, ZJ_LX, ZJ_CNY, ?, FWXZ_DH"
                " FROM WYZJ"_s + novembers,
                {charge});
        QTEST(applyLisisWaiver(), "messages");
        QFETCH(QString, november);
        QCOMPARE(signoffReadBack(db, u"SELECT ZJ_CNY, printf('%.2f', SUM(ZJ_JE)) FROM WYZJ WHERE ZH_ID = 1004"
                                     " AND ZJ_LX = '01' AND ZJ_CNY >= '202610' GROUP BY ZJ_CNY ORDER BY ZJ_CNY"_s),
                 (QStringList{u"202610|50.00"_s, u"202611|"_s + november, u"202612|50.00"_s}));
        QCOMPARE(signoffReadBack(db, u"SELECT ZJ_JE + 0, 备注, ZJ_SKRQ FROM WYZJ"_s + novembers + u" ORDER BY ZJ_ID LIMIT 1"_s),
                 QStringList{u"15|补收|<null>"_s});
    }

    // 李四's long-term waiver numbers its two difference bills by their keys
    // in ten digits; a key that another bill already carries as its number
    // (here in the change application's eight digits) is not given again.
    void waiverBillsTakeNoNumberTwice()
    {
        const qint64 marker = fixture_.db().insert(
            u"INSERT INTO WYZJ (ZH_ID, ZJ_LX, ZJ_CNY, ZJ_JE) VALUES (1003, '02', '202601', 1)"_s, {}, u"ZJ_ID"_s);
        fixture_.db().exec(u"UPDATE WYZJ SET ZJ_HM = ? WHERE ZJ_ID = ?"_s,
                           {u"%1"_s.arg(marker + 1, 8, 10, QChar(u'0')), marker});
        processLisisWaiver();
        const auto numbered = [&](qint64 id, qint64 number, int width) {
            return u"%1|%2"_s.arg(id).arg(number, width, 10, QChar(u'0'));
        };
        QCOMPARE(fixture_.directly(u"SELECT ZJ_ID || '|' || ZJ_HM FROM WYZJ WHERE ZJ_HM IS NOT NULL ORDER BY ZJ_ID"_s),
                 (QStringList{numbered(marker, marker + 1, 8), numbered(marker + 1, marker + 2, 10),
                              numbered(marker + 2, marker + 3, 10)}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSignoffWindows)
#include "test_SignoffWindows.moc"
