#include "documents/DocumentFlowFixture.h"
#include "documents/shared/BodyMarkup.h"
#include "documents/desk/DeskActions.h"
#include "documents/desk/DeskPostPicker.h"
#include "documents/desk/DeskRoutePanel.h"
#include "documents/desk/DeskStepPanels.h"
#include "platform/controls/ActionLabel.h"
#include "platform/grid/FlexGrid.h"
#include "support/Drive.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"
#include "support/GuardedMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace flowfixture;
using documents::DeskActions;
using documents::OpenedDocument;

namespace {

// The desk window as the actions see it.
class FakeDesk : public documents::DeskActionHost {
public:
    std::optional<OpenedDocument> doc;
    QString text;
    bool reviewBack = false;
    std::optional<documents::BodyEdit> body;
    documents::AddStepRequest input;
    std::optional<documents::StepLine> line;
    QStringList calls;

    std::optional<OpenedDocument> openedDocument() override { return doc; }
    QString approvalText() override { return text; }
    bool approvalReviewBack() override { return reviewBack; }
    QString replyText() override { return text; }
    bool replyReviewBack() override { return reviewBack; }
    QString replyHeading() override { return u"回复意见："_s; }
    std::optional<documents::BodyEdit> shownBody() override { return body; }
    documents::AddStepRequest addStepInput() override { return input; }
    documents::AddStepRequest pathInput() override { return input; }
    std::optional<documents::StepLine> chosenStep() override { return line; }
    void answered(const OpenedDocument& d) override { calls << u"answered "_s + d.listKind; }
    void routeChanged(qint64) override { calls << u"route"_s; }
    void opinionSaved(const OpenedDocument&, const QString& t) override { calls << u"saved "_s + t; }
    void bodySaved(const documents::BodyEdit& b) override { calls << u"body saved "_s + b.text; }
    void bodyChangedElsewhere() override { calls << u"body read again"_s; }
};

} // namespace

class TestDeskActions : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    platform::Db& db() { return db_.db(); }
    OpenedDocument opened(qint64 doc, const QString& kind = u"审批"_s)
    {
        OpenedDocument d;
        d.listKind = kind;
        d.documentId = doc;
        d.replyKind = u"审批"_s;
        d.bodyEditable = true;
        return d;
    }

    // A department D11 under D1 with one post, P9, that nobody holds.
    void addEmptyPostUnderD1()
    {
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D11', '办公室 分部')"_s);
        db().exec(u"INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D11', 'D1', '2020-01-01')"_s);
        db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P9', '空岗', 'D11', NULL)"_s);
    }

private slots:
    void init()
    {
        freshCase(db_);
        db_.loginAs(u"U1"_s, u"甲"_s, u"D1"_s, u"办公室"_s, {});
        db_.session().user.CurrentPostCode = u"P1"_s;
        db_.messages().clear();
    }

    void approveAsksAboutAMissingSeal_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("yes: ends without it") << int(platform::Answer::Yes) << true << QStringList{u"answered 审批"_s};
        QTest::newRow("no: waits") << int(platform::Answer::No) << false << QStringList();
    }
    void approveAsksAboutAMissingSeal()
    {
        QFETCH(int, answer);
        QFETCH(bool, done);
        QFETCH(QStringList, calls);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval, u"旧章"_s);
        deliver(db(), doc, u"P1"_s, 1);
        FakeDesk desk;
        desk.doc = opened(doc);
        desk.body = documents::BodyEdit{u"改过"_s, false, u"正文"_s};
        db_.messages().answers = {platform::Answer(answer)};
        DeskActions actions(db_.session(), {u"P1"_s}, desk, nullptr);
        QVERIFY(actions.run(79));   // the view stays closed either way
        QCOMPARE(desk.calls, calls);
        QVERIFY(db_.messages().texts().value(0).startsWith(u"文件要加盖的旧章印章未找到"_s));
        QCOMPARE(endMarks(db(), doc), done ? u"1|1|dated"_s : u"0|"_s);
        // The body save went with the answer, and only with it.
        QCOMPARE(testsupport::readBack(db(), u"SELECT 文件内容 FROM XZ文件记录 WHERE UniqueID = ?"_s, {doc}).value(0),
                 done ? u"改过"_s : u"正文"_s);
    }

    void revisionPendingRefuses()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        deliver(db(), doc, u"P1"_s, 1);
        FakeDesk desk;
        desk.doc = opened(doc);
        desk.doc->revisionPending = true;
        DeskActions actions(db_.session(), {u"P1"_s}, desk, nullptr);
        QVERIFY(!actions.run(79));
        QCOMPARE(db_.messages().texts(), QStringList{u"修订附件尚未更新"_s});
        QCOMPARE(pending(db(), doc), QStringList{u"P1:1"_s});
    }

    // A seal whose number cannot name its picture is told before the
    // keeper's agreement is tried; nothing is answered.
    void unusableSealNumberToldBeforeTheAnswer_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("sealPlace");
        QTest::addColumn<QString>("told");
        QTest::newRow("empty") << QString() << true << documents::texts::sealNumberNotFileName.arg(QString());
        QTest::newRow("a path") << u"a/b"_s << true << documents::texts::sealNumberNotFileName.arg(u"a/b"_s);
        QTest::newRow("no place for the seal") << QString() << false << documents::texts::sealStepElsewhere;
    }
    void unusableSealNumberToldBeforeTheAnswer()
    {
        QFETCH(QString, number);
        QFETCH(bool, sealPlace);
        QFETCH(QString, told);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval, u"公章"_s, false, u"HTML"_s);
        db().exec(u"UPDATE XZ文件记录 SET 文件内容 = ? WHERE UniqueID = ?"_s,
                  {sealPlace ? u"<div id=\"GZimgdiv\" style=\"background-image: url('印章位置.yzwz');\"><p>正文</p></div>"_s
                             : u"<p>正文</p>"_s,
                   doc});
        db().exec(u"UPDATE XZ印章设置 SET 编号 = ? WHERE 名称 = '公章'"_s, {number});
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 盖章环节) VALUES (?, 'D1', 'P1', -1, 1, 1)"_s,
                  {doc});
        FakeDesk desk;
        desk.doc = opened(doc);
        desk.doc->replyKind = u"盖章"_s;
        DeskActions actions(db_.session(), {u"P1"_s}, desk, nullptr);
        QVERIFY(!actions.run(79));
        QCOMPARE(db_.messages().texts(), QStringList{told});
        QCOMPARE(db_.directly(u"SELECT COUNT(*) FROM XZ文件流转情况 NOT INDEXED WHERE 回复日期 IS NOT NULL"_s),
                 QStringList{u"0"_s});
    }

    void failureShowsPressAgain()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        deliver(db(), doc, u"P1"_s, 1);
        if (!db_.onServer())
            db().exec(u"CREATE TRIGGER 故障 AFTER UPDATE OF 回复日期 ON XZ文件流转情况 BEGIN SELECT RAISE(ABORT, '坏了'); END"_s);
        else
            QSKIP("the failure is injected with an SQLite trigger");
        FakeDesk desk;
        desk.doc = opened(doc);
        DeskActions actions(db_.session(), {u"P1"_s}, desk, nullptr);
        QVERIFY(!actions.run(79));
        QVERIFY(db_.messages().texts().value(0).endsWith(u"请重新按[同意]或[确定]按钮"_s));
        QVERIFY(db_.messages().texts().value(0).contains(u"坏了"_s));
        QVERIFY(desk.calls.isEmpty());
        QCOMPARE(pending(db(), doc), QStringList{u"P1:1"_s});
    }

    void saveOpinionTellsTheHeading()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        const qint64 row = deliver(db(), doc, u"P1"_s, 1);
        FakeDesk desk;
        desk.doc = opened(doc);
        desk.doc->stepId = row;
        desk.text = u"拟同意"_s;
        DeskActions actions(db_.session(), {u"P1"_s}, desk, nullptr);
        QVERIFY(actions.run(80));
        QCOMPARE(db_.messages().texts(), QStringList{u"回复意见：已经保存"_s});
        QCOMPARE(desk.calls, QStringList{u"saved 拟同意"_s});
    }

    void addStepAsksFirst()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        plan(db(), doc, {{u"P1"_s, 1, 1}});
        deliver(db(), doc, u"P1"_s, 1);
        FakeDesk desk;
        desk.doc = opened(doc);
        desk.input.steps = {{u"D1"_s, u"P2"_s}};
        desk.input.position = u"2"_s;
        DeskActions actions(db_.session(), {u"P1"_s}, desk, nullptr);
        db_.messages().answers = {platform::Answer::No};
        QVERIFY(!actions.run(84));
        QCOMPARE(db_.messages().texts(), QStringList{u"您添加的环节是 [不需要] 审批或回复的环节？"_s});
        db_.messages().answers = {platform::Answer::Yes};
        QVERIFY(actions.run(84));
        QCOMPARE(desk.calls, QStringList{u"route"_s});
        QCOMPARE(testsupport::readBack(db(), u"SELECT 岗位 || ':' || 顺序 || ':' || 是否主送 FROM XZ文件流转路径 WHERE 文件ID = ? ORDER BY 顺序"_s,
                                       {doc}),
                 (QStringList{u"P1:1:1"_s, u"P2:2:0"_s}));
    }

    void pickerWritesTheStep()
    {
        addEmptyPostUnderD1();
        documents::DeskPostPicker picker(db_.session());
        picker.refresh();
        common::DepartmentTree* tree = picker.tree();
        QVERIFY(tree->isHidden());
        picker.findChild<QPushButton*>(u"Command2"_s)->click();
        QVERIFY(!tree->isHidden());
        QTreeWidgetItem* d11 = tree->itemByKey(u"$D11"_s);
        QVERIFY(d11);
        QCOMPARE(d11->parent(), tree->itemByKey(u"$D1"_s));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        testing::drive::clickNode(tree, d11);
        QTreeWidgetItem* post = tree->itemByKey(u"GP9"_s);
        QVERIFY(post);
        testing::drive::clickNode(tree, post);
        QVERIFY(tree->isHidden());
        QCOMPARE(picker.picked(), std::optional(std::pair{u"D11"_s, u"P9"_s}));
        // The department name's first word only; a post without holder shows "[]".
        QCOMPARE(picker.pickedText(), u"办公室 空岗 []"_s);
        QCOMPARE(documents::DeskPostPicker::stepText(u"D1 办公室"_s, u"P1 主任 [甲]"_s), u"办公室 主任 [甲]"_s);
    }

    // By the keys: the arrows go from department to post and pick nothing,
    // the tree stays; Enter on the post picks it and puts the tree away.
    void pickerTakesThePostTheKeysChoose()
    {
        addEmptyPostUnderD1();
        documents::DeskPostPicker picker(db_.session());
        picker.refresh();
        picker.resize(400, 300);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        testing::drive::makeActive(&picker);
        QTest::mouseClick(picker.findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);   // …
        common::DepartmentTree* tree = picker.tree();
        QVERIFY(tree->isVisible());
        QTreeWidgetItem* d11 = tree->itemByKey(u"$D11"_s);
        QVERIFY(d11);
        tree->scrollToItem(d11);
        testing::drive::clickNode(tree, d11);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree));
        QTest::keyClick(tree, Qt::Key_Right);   // opens the department
        QTreeWidgetItem* post = tree->itemByKey(u"GP9"_s);
        QVERIFY(post);
        for (int i = 0; i < 8 && tree->currentItem() != post; ++i)
            QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentItem(), post);
        QVERIFY2(tree->isVisible(), "an arrow took the post");
        QCOMPARE(picker.picked(), std::nullopt);
        QTest::keyClick(tree, Qt::Key_Return);
        QVERIFY(tree->isHidden());
        QCOMPARE(picker.picked(), std::optional(std::pair{u"D11"_s, u"P9"_s}));
        QCOMPARE(picker.pickedText(), u"办公室 空岗 []"_s);
    }

    void routePanel()
    {
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        plan(db(), doc, {{u"P2"_s, 1, 1}, {u"P1"_s, 2, 1}, {u"P3"_s, 3, 1}});
        db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送, 回复日期) VALUES (?, 'D1', 'P2', 1, 1, '2026-03-01 09:00:00')"_s,
                  {doc});
        deliver(db(), doc, u"P1"_s, 2);
        QList<int> acted;
        documents::DeskRoutePanel panel(db_.session(), {u"P1"_s}, [&](int i) { acted << i; });
        panel.流转环节列表(doc, u"多级"_s);
        QCOMPARE(panel.grid()->rows(), 4);
        QCOMPARE(panel.grid()->textMatrix(3, 3), u"还未流转"_s);
        QVERIFY(!panel.label(82)->isHidden());
        QVERIFY(!panel.label(83)->isEnabled());
        QVERIFY(!panel.chosenStep());
        panel.resize(900, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        testing::drive::clickCell(panel.grid(), 3, 2);
        QVERIFY(panel.label(83)->isEnabled());
        QVERIFY(panel.chosenStep()->planned);
        panel.Label1_Click(83);
        QCOMPARE(acted, QList<int>{83});
        panel.Label1_Click(82);
        QVERIFY(!panel.chooser()->isHidden());
        panel.Label1_Click(118);
        QVERIFY(panel.chooser()->isHidden());
        QVERIFY(!panel.addStepPanel()->isHidden());
        QCOMPARE(panel.addStepPanel()->request().position, u"4"_s);
        QVERIFY(panel.addStepInput().nothingPicked);
        panel.Label1_Click(119);
        QVERIFY(!panel.pathPanel()->isHidden());
        // A parallel document proposes 0, locked.
        panel.流转环节列表(doc, u"单级"_s);
        QCOMPARE(panel.序号赋值(), u"0"_s);
    }

    // Whatever way the user makes a step row current, that row is the step
    // "删除环节" deletes; a caption click chooses nothing.
    void routePanelChoice_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("row");   // the grid row of the step chosen; 0: none
        QTest::newRow("data cell") << u"click 2 2"_s << 2;
        QTest::newRow("fixed column") << u"click 3 0"_s << 3;
        QTest::newRow("drag") << u"drag 1 3"_s << 3;
        QTest::newRow("arrow key") << u"down 1"_s << 2;
        QTest::newRow("caption") << u"click 0 2"_s << 0;
    }
    void routePanelChoice()
    {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        const qint64 doc = addDocument(db(), u"多级"_s, Kind::Approval);
        plan(db(), doc, {{u"P2"_s, 1, 1}, {u"P1"_s, 2, 1}, {u"P3"_s, 3, 1}});
        QList<int> acted;
        documents::DeskRoutePanel panel(db_.session(), {u"P1"_s}, [&](int i) { acted << i; });
        panel.流转环节列表(doc, u"多级"_s);
        panel.resize(900, 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        platform::FlexGrid* grid = panel.grid();
        const QStringList step = gesture.split(u' ');
        if (step[0] == u"click")
            testing::drive::clickCell(grid, step[1].toInt(), step[2].toInt());
        else if (step[0] == u"drag")
            testing::drive::dragCells(grid, step[1].toInt(), 2, step[2].toInt(), 2);
        else {
            testing::drive::clickCell(grid, step[1].toInt(), 2);
            testing::drive::key(grid, Qt::Key_Down);
        }
        QCOMPARE(panel.label(83)->isEnabled(), row > 0);
        QCOMPARE(bool(panel.chosenStep()), row > 0);
        if (row > 0) {
            QCOMPARE(panel.chosenStep()->number, grid->textMatrix(row, 0));
            QCOMPARE(panel.chosenStep()->post, grid->textMatrix(row, 2));
            QCOMPARE(grid->row(), row);   // the row shown current is the one chosen
        }
    }

    void panelsBuildTheirRequests()
    {
        documents::AddStepPanel add(db_.session(), [] {});
        QVERIFY(add.request().nothingPicked);
        add.setPosition(u"0"_s, true);
        QVERIFY(add.findChild<QLineEdit*>(u"Text10(0)"_s)->isReadOnly());
        add.findChild<QCheckBox*>(u"Check2"_s)->setChecked(true);
        QVERIFY(add.request().auxiliary);

        const qint64 path = db().insert(u"INSERT INTO XZ自定义流转路径设置 (工号, 路径名称) VALUES ('U1', '常用')"_s, {}, u"ID"_s);
        db().exec(u"INSERT INTO XZ自定义流转路径详细 (LJID, 序号, 部门编号, 岗位编号) VALUES (?, 1, 'D1', 'P2')"_s, {path});
        documents::RouteStepService service(db(), db_.clock(), u"U1"_s, u"P1"_s, {u"P1"_s});
        documents::PathStepPanel panel(service, [] {});
        panel.fill(service.savedPaths());
        QCOMPARE(panel.list()->count(), 1);
        QVERIFY(panel.request().nothingPicked);
        panel.findChild<QPushButton*>(u"Command3"_s)->click();
        QVERIFY(!panel.list()->isHidden());
        panel.choose(0);
        QVERIFY(panel.list()->isHidden());
        QCOMPARE(panel.findChild<QLineEdit*>(u"Text10(2)"_s)->text(), u"常用"_s);
        const documents::AddStepRequest r = panel.request();
        QCOMPARE(r.steps.size(), 1);
        QVERIFY(r.fromPath && !r.nothingPicked);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDeskActions)
#include "test_DeskActions.moc"
