#include "platform/FlexGrid.h"
#include "signoff/SignoffFind.h"
#include "signoff/SignoffReadBack.h"
#include "signoff/frmKRP减免签报.h"
#include "signoff/frm业户更名签报.h"
#include "signoff/SignoffDrafter.h"
#include "support/TestDb.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QTreeWidgetItem* signoffTreeItem(QTreeWidget* tree, const QString& text)
{
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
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

private slots:
    void init()
    {
        signoffDrafterCase(fixture_);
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
        estates->setCurrentIndex(0);
        emit estates->activated(0);
        auto* households = signoffChild<QTreeWidget>(w, u"TreeView1"_s);
        QCOMPARE(households->topLevelItem(0)->text(0), u"9栋"_s);   // 9 before 10
        QCOMPARE(households->topLevelItem(1)->text(0), u"10栋"_s);
        emit households->itemClicked(signoffTreeItem(households, u"101室  [刘一]"_s), 0);
        QVERIFY(!picker->isVisible());
        QCOMPARE(signoffChild<QLabel>(w, u"Label2"_s)->text(), u"9栋101室  [刘一]"_s);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text13"_s)->text(), u"刘一"_s);

        signoffChild<QPlainTextEdit>(w, u"Text1"_s)->setPlainText(u"业户长期出差"_s);
        auto* items = signoffChild<QComboBox>(w, u"Combo3"_s);
        QCOMPARE(items->count(), 2);
        items->setCurrentIndex(0);
        emit items->activated(0);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text12"_s)->text(), u"80.00"_s);   // December alone
        signoffChild<QDateEdit>(w, u"DTPicker5"_s)->setDate(QDate(2026, 9, 1));
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text12"_s)->text(), u"320.00"_s);
        QTest::keyClicks(signoffChild<QLineEdit>(w, u"Text11"_s), u"100"_s);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text10"_s)->text(), u"220.00"_s);

        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command1"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList());
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text3"_s)->text(), u"JM2026-00000011"_s);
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
        emit tree->itemClicked(signoffTreeItem(tree, u"GM2026-00000004(9栋1001室  [陈二])"_s), 0);
        QCOMPARE(signoffChild<QLineEdit>(w, u"Text3"_s)->text(), u"陈贰"_s);
        QVERIFY(signoffChild<QPushButton>(w, u"Command9"_s)->isEnabled());
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(signoffChild<QPushButton>(w, u"Command9"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"GM2026-00000004(9栋1001室  [陈二])?"_s});
        QVERIFY(signoffChild<QLabel>(w, u"Label1_18"_s)->isVisible());
        // Its first click still reads the group (the whole year here).
        emit tree->itemClicked(signoffTreeItem(tree, u"作废的签报"_s), 0);
        QCOMPARE(signoffChildren(tree, u"作废的签报"_s),
                 (QStringList{u"GM2026-00000004(9栋1001室  [陈二])"_s, u"GM2026-00000007(9栋102室  [张三])"_s}));
        emit tree->itemClicked(signoffTreeItem(tree, u"审批未同意的签报"_s), 0);
        QCOMPARE(signoffChildren(tree, u"审批未同意的签报"_s), QStringList{u"无"_s});
        QCOMPARE(signoffReadBack(fixture_.db(), u"SELECT 作废 FROM 签报情况表 WHERE 文号字 = ?"_s, {u"GM2026-00000004"_s}),
                 QStringList{u"1"_s});
    }
    void applyMovesTheSignoffToTheFinishedGroup_data()
    {
        QTest::addColumn<bool>("rename");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("written");   // a count that the apply raises to 1
        QTest::newRow("waiver") << false << u"JM2026-00000010(9栋102室  [张三])"_s << QStringList()
                                << u"SELECT COUNT(*) FROM WYZJ WHERE 备注 = '一次性减免' AND ZJ_CNY = '202611'"_s;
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
        emit tree->itemClicked(signoffTreeItem(tree, node), 0);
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
};

QTEST_MAIN(TestSignoffWindows)
#include "test_SignoffWindows.moc"
