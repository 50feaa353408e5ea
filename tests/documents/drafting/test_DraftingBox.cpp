/*
 * Exercises the drafting window through its widgets, with the database, body views, message boxes,
 * file dialogs, printer and clock all supplied by one TestDb. init() resets that fixture and logs
 * the demo drafter in before each test, so a test may add documents, queue dialog answers or
 * switch the user without disturbing the next. Apart from the test that starts at the desk, the
 * tests get their window from openBox(), whose tag chooses between a blank start and work on a
 * stored document. They then click or call the handlers directly and check the fields, the route
 * editor or the last HTML body view.
 */
#include "documents/DocumentWindows.h"
#include "documents/routes/RouteEditor.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/bodies/RichTextEdit.h"
#include "platform/controls/UiHelpers.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "documents/WidgetLookup.h"
#include "documents/DraftingBoxFixture.h"
#include "documents/PythonHtmlReader.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using documents::frmXZ文件草稿箱New;

using testsupport::child;

using testsupport::node;

// Windows live in locals of the test functions, so they are gone before init() resets the database
// they work on. Keep it that way: a window held in a member would outlive the reset.
class TestDraftingBox : public QObject {
    Q_OBJECT
    testing::TestDb db_;

    // Stores one document with an attachment and two route steps and returns its new id. The
    // arguments vary the type, format, both bodies and the link. The rest is fixed, and the tests
    // compare against it: title 外墙维修, number 阳光2025-09, due date 2025-04-01, urgency 急, seal 公司公章.
    qint64 addDocument(const QString& type, const QString& format, const QString& body, const QVariant& modified,
                       const QVariant& linked)
    {
        const qint64 id = db_.db().insert(
            u"INSERT INTO XZ文件记录 (编号, 文件类型, 文件标题, 模板类型, 文件内容, 文件修改内容, 部门, 岗位, 拟稿人, "
            "拟稿日期, 到期日期, 发送日期, 紧急程度, 审批文件, 允许修改, 印章名称, 流转类型, 收件岗位, 关联文件ID) "
            "VALUES ('阳光2025-09', ?, '外墙维修', ?, ?, ?, '0105', 'GW006', '0006', '2025-03-17', '2025-04-01', "
            "'2025-03-18 09:00:00', '急', 1, 1, '公司公章', '单级', 'GW005', ?)"_s,
            {type, format, body, modified, linked}, u"UniqueID"_s);
        db_.db().exec(u"INSERT INTO XZ文件附件 (行政文件ID, 附件标题, 扩展名, 附件内容) VALUES (?, '现场照片', 'jpg', ?)"_s,
                      {id, QByteArray("JPEGDATA")});
        // Both steps have 顺序 0 and differ in department and post. The id is bound twice because
        // each row of VALUES has its own placeholder. Tests that expect a route count of 2 are
        // counting these rows.
        db_.db().exec(u"INSERT INTO XZ文件流转路径 (文件ID, 部门, 岗位, 顺序, 是否主送, 显示收件人, 部门主管审批) "
                      "VALUES (?, '0104', 'GW005', 0, 1, 0, 0), (?, '0102', 'GW003', 0, 1, 0, 0)"_s,
                      {id, id});
        return id;
    }

    // The tag has the form mode|id, for example 草稿|12, and is set before Form_Activate so that the
    // activation finds it; an empty tag starts a new document. The box is not shown here, so a
    // test that checks isVisible() or needs the keyboard focus has to show it itself.
    std::unique_ptr<frmXZ文件草稿箱New> openBox(const QString& tag = {})
    {
        auto box = std::make_unique<frmXZ文件草稿箱New>(db_.session());
        box->setTag(tag);
        box->Form_Activate();
        return box;
    }

private slots:
    void init()
    {
        db_.reset();
        testsupport::loginAsDemoDrafter(db_);
    }

    void loads()
    {
        auto box = openBox();
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        QCOMPARE(tree->currentItem()->text(0), u"自定义文件"_s);
        QCOMPARE(child<QLabel>(*box, u"Label1(39)"_s)->text(), u"自定义文件"_s);
        QVERIFY(node(tree, u"请示报告(多级)"_s));
        QVERIFY(!node(tree, u"维修通知(单级)"_s));   // 工程部 only, and without a numbering rule
        QCOMPARE(child<QLineEdit>(*box, u"Text2(3)"_s)->text(), u"阳光花园管理处"_s);
        // The post's code sits in the dynamic property "code" of the line edit, apart from its
        // text. departmentChangeMovesTheHeadStep() reads the same property after a switch.
        QCOMPARE(child<QLineEdit>(*box, u"Text2(4)"_s)->property("code").toString(), u"GW006"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(6)"_s)->text(), u"普通"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(1)"_s)->text(), u"杨磊"_s);
        QCOMPARE(box->DrafterEnglishName, u"Yang Lei"_s);
        QCOMPARE(box->DeptAbbreviations, (QStringList{u"阳光"_s}));
        QCOMPARE(child<QTreeWidget>(*box, u"TreeView3"_s)->topLevelItemCount(), 3);
    }

    // 自定义文件 stands selected as the box opens, not shown yet: Space or
    // Enter on it, the focus brought into the tree by Tab, shows it as a
    // click does (its number beside 文件编号).
    void spaceOrEnterShowsTheSelectedName_data()
    {
        QTest::addColumn<int>("press");
        QTest::newRow("Space") << int(Qt::Key_Space);
        // Qt::Key_Return is the key of the main keyboard; Qt has a separate Key_Enter for the
        // keypad.
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void spaceOrEnterShowsTheSelectedName()
    {
        QFETCH(int, press);
        auto box = openBox();
        QVERIFY(testing::drive::showAt(*box, 1024, 700));
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        auto* number = child<QLabel>(*box, u"Label13(0)"_s);
        // The label without a name proves that the selected entry has not been shown yet;
        // otherwise the check after the key press would say nothing.
        QCOMPARE(number->text(), u"文件编号："_s);
        // Tabs until the tree has the focus. The bound of 80 ends the loop if the tree cannot be
        // reached, and the comparison below then fails instead of the test hanging. While no
        // widget has the focus, the key goes to the box itself.
        for (int tabs = 0; tabs < 80 && QApplication::focusWidget() != tree; ++tabs)
            testing::drive::key(QApplication::focusWidget() ? QApplication::focusWidget() : box.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tree);
        QCOMPARE(tree->currentItem()->text(0), u"自定义文件"_s);
        testing::drive::key(tree, Qt::Key(press));
        QCOMPARE(number->text(), u"文件编号：自定义文件"_s);
    }

    // The saved-path editor, open over the route, goes with the route when
    // another name in the list puts the route away: it is never left
    // squeezed into the route's bar with nothing of it to see.
    void thePathEditorGoesWithTheRoute()
    {
        auto box = openBox();
        QVERIFY(testing::drive::showAt(*box, 1024, 700));
        testing::drive::makeActive(box.get());
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        testing::drive::clickNode(tree, node(tree, u"工作联系单(单级)"_s));
        documents::RouteEditor& route = box->routeEditor();
        for (const int action : {37, 21, 28, 9}) {   // 文件流转路径, 添加流转环节, 添加自定义的环节, 编辑
            // Each click has to bring up the next label, so visibility is checked step by step,
            // and a broken step is reported with the object name of the label that did not appear.
            QVERIFY2(route.Label1(action)->isVisible(), qPrintable(route.Label1(action)->objectName()));
            QTest::mouseClick(route.Label1(action), Qt::LeftButton);
        }
        QWidget* paths = child<QWidget>(route, u"Picture14"_s);
        QVERIFY(paths->isVisible());
        testing::drive::clickNode(tree, node(tree, u"请示报告(多级)"_s));
        // Both are checked: the route panel has to go, and the path editor with it.
        QVERIFY(!child<QWidget>(route, u"Picture3"_s)->isVisible());
        QVERIFY(!paths->isVisible());
        // Shown again, the route comes up clear of it.
        QTest::mouseClick(route.Label1(37), Qt::LeftButton);
        QVERIFY(!paths->isVisible());
    }

    // Goes through names with different templates in one box, so each click also has to clear away
    // what the name before it had set up. The caption in Label24 tells which kind was taken.
    void templates()
    {
        auto box = openBox();
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        auto* caption = child<QLabel>(*box, u"Label24"_s);
        box->TreeView2_NodeClick(node(tree, u"请示报告(多级)"_s));
        QCOMPARE(caption->text(), u"模板格式：RTF格式"_s);
        // With an RTF template bodyFormat() is empty, while the default format further down gives
        // RTF. An empty format therefore does not mean an empty body: the rich text already holds
        // the template's words.
        QCOMPARE(box->bodyFormat(), QString());
        QVERIFY(box->richText()->Text().contains(u"请示"_s));
        QVERIFY(box->转换().contains(u"GZimgdiv"_s));

        box->TreeView2_NodeClick(node(tree, u"工作联系单(单级)"_s));
        QCOMPARE(caption->text(), u"模板格式：HTML格式"_s);
        QVERIFY(box->isHtmlBody());
        // Taken after the click that switches to HTML, so that the last recorded view is the one
        // now showing the template. It is tested for null before its markup is read.
        auto* view = db_.bodyViews().last();
        QVERIFY(view && view->markup.contains(u"明细行"_s));
        QVERIFY(QFile::exists(db_.paths().folder(u"HTMLTemplate"_s) + u"/fileimg/lxd-logo.svg"_s));
        QCOMPARE(child<QComboBox>(*box, u"Combo4"_s)->itemText(0), u"明细行"_s);

        box->TreeView2_NodeClick(node(tree, u"会议纪要(多级)"_s));
        QCOMPARE(caption->text(), u"模板格式：(默认格式)RTF格式"_s);
        QCOMPARE(box->bodyFormat(), u"RTF"_s);

        box->TreeView2_NodeClick(node(tree, u"行政公文"_s));
        QVERIFY(!child<QLabel>(*box, u"Label4(0)"_s)->isEnabled());
        // Choosing another name afterwards shows that Label4(0) is enabled again and does not stay
        // off once 行政公文 has been clicked.
        box->TreeView2_NodeClick(node(tree, u"会议纪要(多级)"_s));
        QVERIFY(child<QLabel>(*box, u"Label4(0)"_s)->isEnabled());
    }

    void flowOptionsFollowTheName()
    {
        auto box = openBox();
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        box->TreeView2_NodeClick(node(tree, u"会议纪要(多级)"_s));   // fixed route
        QVERIFY(!box->routeEditor().flowOptionsEnabled());
        // The second click shows that the lock belongs to the chosen name and is lifted by the
        // next one.
        box->TreeView2_NodeClick(node(tree, u"自定义文件"_s));
        QVERIFY(box->routeEditor().flowOptionsEnabled());
    }

    // Takes a page through the two stages before sending: 获取发送网页内容 fills the placeholders in body,
    // then 发送网页内容 replaces lists and text areas by fixed content. The second returns its result,
    // and body is equal to it afterwards.
    void placeholdersAndFreezing()
    {
        auto box = openBox();
        box->TreeView2_NodeClick(node(child<QTreeWidget>(*box, u"TreeView2"_s), u"工作联系单(单级)"_s));
        // A title that looks like markup has to arrive in the page as text. The reader used below
        // splits a page into tags and text: an escaped title comes out as one text event, a real
        // tag would come out as <script>.
        child<QLineEdit>(*box, u"Text2(0)"_s)->setText(u"<script>alert(1)</script>"_s);
        auto* view = db_.bodyViews().last();
        // Stands for a user typing 漏水 into the field sx. The replacement matches this exact
        // spelling of the attributes only; if the template is written differently nothing is
        // replaced, and the later check for 漏水 fails.
        view->markup.replace(u"value=\"\" name=sx"_s, u"value=\"漏水\" name=sx"_s);
        QString body = view->markup;
        QVERIFY(box->获取发送网页内容(body));
        QVERIFY(!body.contains(u"《标题》"_s));
        QVERIFY(body.contains(u"杨磊 阳光花园管理处"_s));
        const QStringList events = testsupport::pythonHtmlEvents(body);
        QVERIFY(events.contains(u"<script>alert(1)</script>"_s));   // text, not a tag
        QVERIFY(!events.contains(u"<script>"_s));
        const QString frozen = box->发送网页内容(body);
        QCOMPARE(frozen, body);
        const QStringList after = testsupport::pythonHtmlEvents(frozen);
        QVERIFY(after.contains(u"漏水"_s));
        QVERIFY(!frozen.contains(u"<SELECT"_s) && !frozen.contains(u"<TEXTAREA"_s));
        // Check boxes are the exception: they are still inputs after freezing, while lists and
        // text areas are gone.
        QVERIFY(frozen.contains(u"type=checkbox"_s, Qt::CaseInsensitive));
        // The list without a chosen option is an empty, closed SPAN; the text
        // area keeps its own text colour.
        const int span = after.indexOf(u"<span name=qx>"_s);
        // Checked first because indexOf() gives -1 for a missing tag, and span + 1 would then
        // quietly read event 0.
        QVERIFY(span >= 0);
        QCOMPARE(after.value(span + 1), u"</span>"_s);
        QVERIFY(frozen.contains(u"COLOR: #000080"_s, Qt::CaseInsensitive));
    }

    void insertRows()
    {
        auto box = openBox();
        box->TreeView2_NodeClick(node(child<QTreeWidget>(*box, u"TreeView2"_s), u"工作联系单(单级)"_s));
        auto* rows = child<QComboBox>(*box, u"Combo4"_s);
        // The button acts on the current entry of Combo4. Entry 0 is 明细行 for this template, as
        // templates() checks.
        rows->setCurrentIndex(0);
        box->Command2_Click();
        box->Command2_Click();
        auto* view = db_.bodyViews().last();
        // The template brings one field named mx and each of the two clicks adds another: 1 + 2 =
        // 3.
        QCOMPARE(view->markup.count(u"name=mx"_s, Qt::CaseInsensitive), 3);
        // The view shows the longer page by navigating to a file, so the last address matters as
        // well as the markup.
        QVERIFY(view->navigated.last().endsWith(u"lingshihtml.htm"_s));
    }

    void opensDraft()
    {
        // 42 goes into 关联文件ID and has to come back through draftLinkId() below.
        const qint64 id = addDocument(u"LX01"_s, u"RTF"_s, {}, QVariant(), 42);
        auto box = openBox(u"草稿|%1"_s.arg(id));
        QCOMPARE(child<QLineEdit>(*box, u"Text2(0)"_s)->text(), u"外墙维修"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(6)"_s)->text(), u"急"_s);
        // The expected text goes through the same Short Date format as the window's, so the check
        // does not depend on how the machine writes dates.
        QCOMPARE(child<QLineEdit>(*box, u"Text2(5)"_s)->text(), platform::rt::format(QDate(2025, 4, 1), u"Short Date"_s));
        QCOMPARE(child<QLineEdit>(*box, u"Text11"_s)->text(), u"公司公章"_s);
        QVERIFY(child<QCheckBox>(*box, u"Check8"_s)->isChecked());
        QCOMPARE(child<QLabel>(*box, u"Label13(1)"_s)->text(), u"文号：阳光2025-09"_s);
        QCOMPARE(child<QLabel>(*box, u"Label13(0)"_s)->text(), u"文件编号：LX01"_s);
        // The one stored attachment makes one row. This grid has no heading row, as opensLinked()
        // shows with 0 rows for no attachment.
        QCOMPARE(child<platform::FlexGrid>(*box, u"MSFlexGrid1"_s)->rows(), 1);
        QCOMPARE(box->routeEditor().route().count(), 2);
        QCOMPARE(box->bodyFormat(), u"RTF"_s);
        // The stored link is kept apart: the draft is no new linked one.
        QVERIFY(!box->RelatedDocumentLinked);
        QCOMPARE(box->draftLinkId(), std::optional<qint64>(42));
        QVERIFY(db_.messages().shown.isEmpty());
        // Coming back to the window keeps what was typed.
        child<QLineEdit>(*box, u"Text2(0)"_s)->setText(u"改过的标题"_s);
        // A second load of the draft at this point would bring 外墙维修 back into the title field.
        box->Form_Activate();
        QCOMPARE(child<QLineEdit>(*box, u"Text2(0)"_s)->text(), u"改过的标题"_s);
    }

    // The route cards speak of approval steps exactly when the document is
    // an approval document: a re-opened draft's flag, then the tick box.
    void routeCardsFollowTheApprovalFlag()
    {
        const qint64 id = addDocument(u"LX01"_s, u"RTF"_s, {}, QVariant(), QVariant());
        // addDocument() stores a sending date; clearing it makes the record an unsent draft.
        db_.db().exec(u"UPDATE XZ文件记录 SET 发送日期 = NULL WHERE UniqueID = ?"_s, {id});
        auto box = openBox(u"草稿|%1"_s.arg(id));
        QVERIFY(child<QCheckBox>(*box, u"Check5"_s)->isChecked());
        QVERIFY(box->routeEditor().route().cardText(0).endsWith(u"审批环节"_s));
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        // A real click would also move the current item. The handler is called directly here, so
        // the item is made current first.
        tree->setCurrentItem(node(tree, u"工作联系单(单级)"_s));   // a name that is no approval document
        box->TreeView2_NodeClick(tree->currentItem());
        // The re-opened draft keeps its own flag: changing to a name that is no approval document
        // leaves both the tick and the card text alone.
        QVERIFY(box->routeEditor().route().cardText(0).endsWith(u"审批环节"_s));
        auto* check = child<QCheckBox>(*box, u"Check5"_s);
        // A disabled check box ignores mouse clicks, so it is enabled before the simulated one.
        check->setEnabled(true);
        // The click goes near the left edge, where the tick mark is. A QCheckBox reacts on its
        // mark and caption only, and the centre of a wide box can lie beyond both.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        QVERIFY(!check->isChecked());
        QVERIFY(box->routeEditor().route().cardText(0).endsWith(u"需回复"_s));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        QVERIFY(box->routeEditor().route().cardText(0).endsWith(u"审批环节"_s));
    }

    // A linked document takes over nothing but the reference among the things checked here: the
    // source's id is remembered, while its title and its attachment are not copied.
    void opensLinked()
    {
        const qint64 id = addDocument(u"LX01"_s, u"RTF"_s, {}, QVariant(), QVariant());
        auto box = openBox(u"关联起草|%1"_s.arg(id));
        QVERIFY(box->RelatedDocumentLinked);
        QCOMPARE(box->LinkedDocumentId, QString::number(id));
        QCOMPARE(child<QLineEdit>(*box, u"Text2(0)"_s)->text(), QString());
        QCOMPARE(child<platform::FlexGrid>(*box, u"MSFlexGrid1"_s)->rows(), 0);
    }

    void opensRedraft_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("linked");
        QTest::newRow("keep link") << int(platform::Answer::Yes) << true;
        QTest::newRow("drop link") << int(platform::Answer::No) << false;
    }
    // Redrafts a stored HTML document that has a link of its own. The box asks whether to keep
    // that link, and the two rows answer yes and no; the remaining checks hold for both.
    void opensRedraft()
    {
        QFETCH(int, answer);
        QFETCH(bool, linked);
        // The document has two bodies: "frozen" and a modified one that still carries the number,
        // title and name as text. The redraft is built from the second, since the placeholders
        // expected below can only come from there.
        const qint64 id = addDocument(u"LX01"_s, u"HTML"_s, u"frozen"_s,
                                      u"<P>阳光2025-09</P><TABLE><TR><TD>外墙维修</TD><TD>陈静</TD></TR></TABLE>"_s, 7);
        // Queued before the box opens, because the question comes up inside openBox(), during
        // Form_Activate.
        db_.messages().answers << platform::Answer(answer);
        auto box = openBox(u"重新拟稿|%1"_s.arg(id));
        QCOMPARE(db_.messages().texts(), QStringList{documents::texts::askKeepLink});
        QCOMPARE(box->RelatedDocumentLinked, linked);
        QVERIFY(box->isHtmlBody());
        const QString shown = db_.bodyViews().last()->markup;
        // The old values are turned back into placeholders so that the new document can fill in
        // its own: 阳光2025-09 becomes 《编号自动生成》, 外墙维修 becomes 《标题》 and 陈静 becomes 《审批人》.
        QVERIFY(shown.contains(u"《编号自动生成》"_s) && shown.contains(u"《标题》"_s) && shown.contains(u"《审批人》"_s));
        QCOMPARE(child<QLabel>(*box, u"Label13(1)"_s)->text(), u"文号：保存时自动获得"_s);
        // The drafting date is today by the fixture's clock, not the stored 2025-03-17.
        QCOMPARE(child<QLineEdit>(*box, u"Text2(2)"_s)->text(), platform::rt::format(db_.clock().today(), u"Short Date"_s));
        QVERIFY(!child<QCheckBox>(*box, u"Check5"_s)->isEnabled());
        QCOMPARE(box->routeEditor().route().count(), 2);
    }

    // Forwarding carries the body and the attachment over but leaves title and route empty. A
    // redraft, by contrast, keeps the two route steps.
    void opensForward()
    {
        const qint64 id = addDocument(u"LX01"_s, u"HTML"_s, u"<P>正文</P>"_s, QVariant(), QVariant());
        auto box = openBox(u"转发文件|%1"_s.arg(id));
        QVERIFY(db_.messages().shown.isEmpty());
        QVERIFY(db_.bodyViews().last()->markup.contains(u"正文"_s));
        QCOMPARE(child<platform::FlexGrid>(*box, u"MSFlexGrid1"_s)->rows(), 1);
        QVERIFY(!box->routeEditor().gridHasSteps());
        QCOMPARE(child<QLineEdit>(*box, u"Text2(0)"_s)->text(), QString());
    }

    void formatting_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("unlocked") << false;
        QTest::newRow("locked") << true;
    }
    // Runs the same clicks on an open and on a locked body. The lock holds back bold and the
    // raised position but not the colour, so expected values that depend on it are written in
    // terms of locked.
    void formatting()
    {
        QFETCH(bool, locked);
        auto box = openBox();
        auto* text = box->richText();
        text->setPlainText(u"正文内容"_s);
        text->selectAll();
        // The lock comes after the text and the selection, so both runs start from the same
        // selected content.
        text->setLocked(locked);
        child<QCheckBox>(*box, u"Check3(0)"_s)->click();
        QCOMPARE(text->SelBold().value_or(false), !locked);
        child<QCheckBox>(*box, u"Check3(4)"_s)->click();
        child<QCheckBox>(*box, u"Check3(3)"_s)->click();
        // In an open body the two boxes exclude each other: ticking Check3(3) unticks Check3(4),
        // which was clicked just before. Under a lock Check3(4) keeps its tick.
        QCOMPARE(child<QCheckBox>(*box, u"Check3(4)"_s)->isChecked(), locked);   // a locked body: the boxes only
        // Check3(3) was clicked last, so its offset of 60 is what remains in an open body; a
        // locked one stays at 0.
        QCOMPARE(text->SelCharOffset().value_or(0), locked ? 0 : 60);
        box->Label19_Click(7);
        QCOMPARE(text->SelColor().value_or(QColor()), QColor(255, 0, 0));   // colours apply either way
    }

    // 字体 asks through the client's font dialog, starting on the
    // selection's font; the chosen font goes to the selection and the
    // toolbar, a cancel leaves both as they were.
    void fontDialog()
    {
        auto box = openBox();
        auto* text = box->richText();
        text->setFocus();
        QTest::keyClicks(text, u"abc"_s);
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QFont chosen(u"黑体"_s);
        chosen.setPointSizeF(16);
        chosen.setBold(true);
        // The answers are used in order: the first request gets the chosen font, the second gets
        // nullopt, which stands for a cancelled dialog.
        db_.fileDialogs().fonts = {chosen, std::nullopt};
        QTest::mouseClick(child<QWidget>(*box, u"Command9"_s), Qt::LeftButton);
        QCOMPARE(db_.fileDialogs().fontsAsked.size(), 1);
        // An entry of fontsAsked pairs the font the dialog started on with the dialog's title.
        QCOMPARE(db_.fileDialogs().fontsAsked.constFirst().second, u"字体"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text8"_s)->text(), u"黑体"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text9"_s)->text(), u"16"_s);
        QVERIFY(child<QCheckBox>(*box, u"Check3(0)"_s)->isChecked());
        QCOMPARE(text->SelBold().value_or(false), true);
        QCOMPARE(text->SelFontName().value_or(QString()), u"黑体"_s);

        QTest::mouseClick(child<QWidget>(*box, u"Command9"_s), Qt::LeftButton);   // cancelled
        QCOMPARE(db_.fileDialogs().fontsAsked.size(), 2);
        // The second request starts on 黑体, which proves that the first choice reached the
        // selection and not just the toolbar.
        QCOMPARE(db_.fileDialogs().fontsAsked.last().first.family(), u"黑体"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text8"_s)->text(), u"黑体"_s);
        QCOMPARE(text->SelBold().value_or(false), true);
    }

    // The two kinds of body print by different ways, so they are counted in different places: rich
    // text as a document on the printer, HTML through the print dialog of its view.
    void printing()
    {
        auto box = openBox();
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        box->TreeView2_NodeClick(node(tree, u"请示报告(多级)"_s));
        box->打印();
        QCOMPARE(db_.printer().documents(), 1);
        box->TreeView2_NodeClick(node(tree, u"工作联系单(单级)"_s));
        box->打印();
        QCOMPARE(db_.bodyViews().last()->dialogPrints, 1);
    }

    // 新建草稿 on an open draft empties the tag, the route steps and the recipients, so the box no
    // longer points to the stored record. The caption becomes 新文件起草, whereas a box opened from the
    // desk says 文件起草.
    void newDraft()
    {
        const qint64 id = addDocument(u"LX01"_s, u"RTF"_s, {}, QVariant(), QVariant());
        auto box = openBox(u"草稿|%1"_s.arg(id));
        box->新建草稿();
        QCOMPARE(box->tag(), QString());
        QCOMPARE(child<QLabel>(*box, u"Label1(1)"_s)->text(), u"新文件起草"_s);
        QVERIFY(!box->routeEditor().gridHasSteps());
        QCOMPARE(box->routeEditor().recipientNames().岗位, QString());
    }
    void pickers()
    {
        auto box = openBox();
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // One calendar serves both date fields: Picture8_Click(0) opens it for the drafting date
        // in Text2(2), Picture8_Click(3) for the due date in Text2(5).
        auto* calendar = child<QCalendarWidget>(*box, u"MonthView1"_s);
        box->Picture8_Click(0);
        QVERIFY(calendar->isVisible());
        box->Picture8_Click(3);            // moves under the due date and closes
        QVERIFY(!calendar->isVisible());
        // The call before this one closed the calendar, so this one opens it again, now for the
        // due date.
        box->Picture8_Click(3);
        testing::drive::clickDate(calendar, QDate(2026, 1, 5));
        QCOMPARE(child<QLineEdit>(*box, u"Text2(5)"_s)->text(), platform::rt::format(QDate(2026, 1, 5), u"Short Date"_s));
        QVERIFY(!calendar->isVisible());
        // The date already selected, clicked again, is chosen too; keys
        // move the selection in the open calendar and Enter picks it.
        box->Picture8_Click(0);
        testing::drive::clickDate(calendar, QDate(2026, 1, 5));
        QCOMPARE(child<QLineEdit>(*box, u"Text2(2)"_s)->text(), platform::rt::format(QDate(2026, 1, 5), u"Short Date"_s));
        box->Picture8_Click(0);
        // qt_calendar_calendarview is the object name Qt gives the table of days inside a
        // QCalendarWidget. The keys are sent there because that table handles the movement between
        // days.
        auto* days = calendar->findChild<QTableView*>(u"qt_calendar_calendarview"_s);
        testing::drive::key(days, Qt::Key_Right);
        testing::drive::key(days, Qt::Key_Right);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(2)"_s)->text(), platform::rt::format(QDate(2026, 1, 5), u"Short Date"_s));
        QVERIFY(calendar->isVisible());
        testing::drive::key(days, Qt::Key_Return);
        // Two steps to the right had left the field at 5 January; Enter then takes the highlighted
        // day, 5 + 2 = 7 January.
        QCOMPARE(child<QLineEdit>(*box, u"Text2(2)"_s)->text(), platform::rt::format(QDate(2026, 1, 7), u"Short Date"_s));
        QVERIFY(!calendar->isVisible());
        auto* levels = child<QListWidget>(*box, u"Combo1"_s);
        box->Picture8_Click(4);
        QVERIFY(levels->isVisible());
        testing::drive::clickRow(levels, 2);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(6)"_s)->text(), u"特急"_s);
        QVERIFY(!levels->isVisible());
        // Keys move the highlight in the open list, the list stays open;
        // Enter picks the highlighted entry.
        box->Picture8_Click(4);
        QVERIFY(levels->hasFocus());
        // 特急 was row 2, so two steps up lead to row 0, whose text is expected after Enter. The
        // field must still read 特急 until then.
        testing::drive::key(levels, Qt::Key_Up);
        testing::drive::key(levels, Qt::Key_Up);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(6)"_s)->text(), u"特急"_s);
        QVERIFY(levels->isVisible());
        testing::drive::key(levels, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(6)"_s)->text(), levels->item(0)->text());
        QVERIFY(!levels->isVisible());
        box->TreeView3_NodeClick(child<QTreeWidget>(*box, u"TreeView3"_s)->topLevelItem(1));
        QVERIFY(!child<QLineEdit>(*box, u"Text11"_s)->text().isEmpty());
        // Node 0 of the seal tree empties the field that node 1 has filled, so it serves as the
        // choice of no seal.
        box->TreeView3_NodeClick(child<QTreeWidget>(*box, u"TreeView3"_s)->topLevelItem(0));
        QCOMPARE(child<QLineEdit>(*box, u"Text11"_s)->text(), QString());
    }

    // Command13_Click fills the panel from the selection and Command14_Click applies the panel to
    // it. Opening the panel a second time at the end checks that the applied values can be read
    // back as the same 2字符 and the same tick.
    void indentPanel()
    {
        auto box = openBox();
        auto* text = box->richText();
        text->setPlainText(u"第一段"_s);
        text->selectAll();
        box->Command13_Click();
        auto* left = child<QLineEdit>(*box, u"Text10(0)"_s);
        QCOMPARE(left->text(), u"0字符"_s);
        // Each indent box captioned beside it: 边距 左, then 右.
        auto* panel = child<QWidget>(*box, u"Picture7"_s);
        auto* grid = qobject_cast<QGridLayout*>(panel->layout());
        QVERIFY(grid);
        for (const auto& [row, caption] : {std::pair{0, u"边距 左"_s}, std::pair{1, u"右"_s}}) {
            auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
            QVERIFY(label);
            QCOMPARE(label->text(), caption);
            QCOMPARE(grid->itemAtPosition(row, 1)->widget(), child<QLineEdit>(*box, u"Text10(%1)"_s.arg(row)));
        }
        QCOMPARE(child<QCheckBox>(*box, u"Check4"_s)->checkState(), Qt::Unchecked);
        // The first argument picks the indent box; the second lowers the value with 1 and raises
        // it with 0. Lowering at 0字符 stays at 0, so the two raises that follow give 2字符 and not 1.
        box->Command11_Click(0, 1);
        QCOMPARE(left->text(), u"0字符"_s);
        box->Command11_Click(0, 0);
        box->Command11_Click(0, 0);
        QCOMPARE(left->text(), u"2字符"_s);
        child<QCheckBox>(*box, u"Check4"_s)->setCheckState(Qt::Checked);
        box->Command14_Click();
        QVERIFY(text->SelIndent().value_or(0) > 0);
        // With Check4 ticked the hanging value comes out negative while the left indent is
        // positive.
        QVERIFY(text->SelHangingIndent().value_or(0) < 0);
        box->Command13_Click();
        QCOMPARE(left->text(), u"2字符"_s);
        QCOMPARE(child<QCheckBox>(*box, u"Check4"_s)->checkState(), Qt::Checked);
    }

    void pageWithNumber()
    {
        auto box = openBox();
        box->TreeView2_NodeClick(node(child<QTreeWidget>(*box, u"TreeView2"_s), u"工作联系单(单级)"_s));
        auto* view = db_.bodyViews().last();
        // Gives the page a second place for the number. The count of 2 below then shows that all
        // occurrences are replaced, not just the first.
        view->markup += u"<P>《编号自动生成》</P>"_s;
        const QString html = box->获取网页内容(u"联2025-0003"_s);
        QCOMPARE(html.count(u"联2025-0003"_s), 2);
        QVERIFY(!html.contains(u"《编号自动生成》"_s));
        // The number also becomes part of the name of the file the view is sent to: 草稿, the
        // number, then .Html.
        QVERIFY(view->navigated.last().endsWith(u"草稿联2025-0003.Html"_s));
    }

    void deskOpensTheBox()
    {
        // Registered before the desk is clicked, because the desk's click has to produce the
        // window that find() then looks up by its name.
        documents::registerWindows(db_.session());
        documents::frmXZQuenlor desk(db_.session());
        desk.Label1_Click(42);
        // The cast gives null both when no such window is open and when the name belongs to
        // another type, so the one check below covers both.
        auto* box = dynamic_cast<frmXZ文件草稿箱New*>(db_.session().windows().find(u"frmXZ文件草稿箱New"_s));
        QVERIFY(box);
        QCOMPARE(child<QLabel>(*box, u"Label1(1)"_s)->text(), u"文件起草"_s);
        QCOMPARE(box->tag(), QString());
        // This box was opened by the desk and not by openBox(), so no smart pointer here owns it.
        // It is deleted by hand while the desk and the session still exist.
        delete box;
    }
    void routePanelCoversHeaderAndBody()
    {
        auto box = openBox();
        box->resize(1000, 700);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->routeEditor().Label1_Click(37);
        auto* panel = child<QWidget>(*box, u"Picture3"_s);
        QVERIFY(panel->isVisible());
        QVERIFY(!child<QWidget>(*box, u"Picture10"_s)->isVisible());
        QVERIFY(child<QWidget>(*box, u"Label1(38)"_s)->isVisible());
        // Label 22 brings Picture10 back and label 38 then shows Picture1; each click starts from
        // the state the one before has left, so the order counts.
        box->routeEditor().Label1_Click(22);
        QVERIFY(child<QWidget>(*box, u"Picture10"_s)->isVisible());
        box->routeEditor().Label1_Click(38);
        QVERIFY(child<QWidget>(*box, u"Picture1"_s)->isVisible());
    }
    // A type node hides the body and disables the bar's buttons: the bottom
    // bar keeps its place and height, and 发送 looks disabled.
    void aTypeNodeLeavesTheBottomBarInPlace()
    {
        auto box = openBox();
        box->resize(1000, 700);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        auto* tree = child<QTreeWidget>(*box, u"TreeView2"_s);
        auto* send = child<QLabel>(*box, u"Label4(2)"_s);
        auto* routeTab = child<QWidget>(*box, u"Label1(37)"_s);
        // Measured in the box's coordinates: a position relative to the bar would stay the same
        // even if the whole bar moved.
        const auto bottomOf = [&](QWidget* w) { return w->mapTo(box.get(), QPoint(0, w->height())).y(); };
        const int tabHeight = routeTab->height();
        const int tabBottom = bottomOf(routeTab);
        QVERIFY(send->isEnabled());
        // A picture of 发送 while it is enabled. isEnabled() says nothing about how a label is
        // drawn, so the disabled one is compared with this picture.
        const QImage enabledLook = send->grab().toImage();

        QTreeWidgetItem* type = tree->topLevelItem(0);
        // A type node is one with names below it; child(0) is clicked further down and has to
        // exist.
        QVERIFY(type->childCount() > 0);
        testing::drive::clickNode(tree, type);
        // Qt posts layout changes as events, so they are processed before heights and positions
        // are measured.
        QCoreApplication::processEvents();
        QVERIFY(!child<QWidget>(*box, u"bodies"_s)->isVisible());
        QVERIFY(!send->isEnabled());
        QCOMPARE(routeTab->height(), tabHeight);
        QCOMPARE(bottomOf(routeTab), tabBottom);
        QVERIFY(send->grab().toImage() != enabledLook);

        testing::drive::clickNode(tree, type->child(0));
        QCoreApplication::processEvents();
        QVERIFY(send->isEnabled());
        QVERIFY(child<QWidget>(*box, u"bodies"_s)->isVisible());
        QCOMPARE(routeTab->height(), tabHeight);
    }
    void htmlSheetScrollsWhenWider()
    {
        auto box = openBox();
        box->resize(900, 700);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->TreeView2_NodeClick(node(child<QTreeWidget>(*box, u"TreeView2"_s), u"工作联系单(单级)"_s));
        auto* holder = child<QWidget>(*box, u"bodyHolder"_s);
        auto* scroll = child<QScrollBar>(*box, u"HScroll2"_s);
        child<QRadioButton>(*box, u"Option4(1)"_s)->click();
        QCOMPARE(db_.bodyViews().last()->sheet(), platform::SheetOrientation::Landscape);
        // The landscape sheet is 15880 twips wide. At 96 dpi a pixel is 15 twips, which makes
        // about 1059 pixels, more than the 900 of the whole box, so the sheet cannot fit and the
        // scroll bar is needed.
        const int sheet = platform::twipsToPixels(holder, 15880);
        QVERIFY(holder->width() < sheet);
        QVERIFY(scroll->isVisible());
        // The range is the part of the sheet that does not fit, so the far end of the bar shows
        // the sheet's right edge.
        QCOMPARE(scroll->maximum(), sheet - holder->width());
        scroll->setValue(40);
        // Scrolling moves the view itself the other way: value 40 puts it at x = -40.
        QCOMPARE(db_.bodyViews().last()->x(), -40);
    }
    void richTextSheetWidth()
    {
        auto box = openBox();
        auto* text = box->richText();
        child<QRadioButton>(*box, u"Option2(2)"_s)->click();
        QCOMPARE(text->lineWrapMode(), QTextEdit::FixedPixelWidth);
        // The text wraps at the sheet's width whatever the size of the box: 16442 twips are about
        // 1096 pixels at 96 dpi. Option2(0) goes back to wrapping at the width of the widget.
        QCOMPARE(text->lineWrapColumnOrWidth(), platform::twipsToPixels(text, 16442));
        child<QRadioButton>(*box, u"Option2(0)"_s)->click();
        QCOMPARE(text->lineWrapMode(), QTextEdit::WidgetWidth);
    }
    void departmentChangeMovesTheHeadStep()
    {
        auto& u = db_.session().user;   // 王芳: 总经理办公室 and 人力资源部
        u.CurrentUserCode = u"0002"_s;
        u.CurrentDeptCode = u"0101"_s;
        // 总经理办公室 without a head post: the head step waits on the placeholder post.
        db_.db().exec(u"UPDATE 岗位信息new SET 部门主管 = 0 WHERE 岗位代号 = 'GW002'"_s);
        auto box = openBox();
        box->TreeView2_NodeClick(node(child<QTreeWidget>(*box, u"TreeView2"_s), u"请示报告(多级)"_s));
        // Held as a reference, so that the checks after the change of department read the route as
        // it is then and not a copy from before.
        const auto& route = box->routeEditor().route();
        QVERIFY(route.count() > 0);
        QCOMPARE(route.at(0).部门, u"0101"_s);
        QCOMPARE(route.at(0).岗位, u"Z"_s);
        auto* depts = child<QListWidget>(*box, u"Combo3"_s);
        QCOMPARE(depts->count(), 2);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        box->Picture8_Click(1);
        // The order of the two departments is not assumed: the row is found by the code 0103 at
        // the start of its text. Falling back to row 1 relies on the count of 2 checked above.
        testing::drive::clickRow(depts, depts->item(0)->text().startsWith(u"0103"_s) ? 0 : 1);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(3)"_s)->text(), u"人力资源部"_s);
        QCOMPARE(child<QLineEdit>(*box, u"Text2(4)"_s)->property("code").toString(), u"GW004"_s);
        QCOMPARE(route.at(0).部门, u"0103"_s);
        // The new department has a head post, so the placeholder Z gives way to GW004. The step
        // itself stays at position 0 of the route.
        QCOMPARE(route.at(0).岗位, u"GW004"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDraftingBox)
#include "test_DraftingBox.moc"
