/*
 * Tests the desk's folder lists and its search, from single cells up to the whole desk window. A
 * FolderListModel turns DocumentRows into grid cells through folderCells or searchCells, draws
 * them by its panel's pager, and turns a click on an action cell into a FolderActionRequest for
 * onAction. DeskFolderViews and DeskSearchView fill such models from the database, so their tests
 * seed a schema-only test database first. What is listed depends on the posts given to them, here
 * P01.
 */
#include "documents/desk/DeskFolderViews.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskPager.h"
#include "documents/desk/DeskSearchView.h"
#include "documents/desk/FolderListModel.h"
#include "documents/DocumentWindows.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"
#include "platform/db/Db.h"
#include "platform/grid/FlexGrid.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "documents/WidgetLookup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QWidget>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using documents::DeskFolderViews;
using documents::DocumentRow;
using documents::FolderAction;
using documents::FolderActionRequest;
using documents::FolderList;
using documents::SearchScope;

// Lets a whole DocumentRow be a column in the table of sentBoxCells.
Q_DECLARE_METATYPE(documents::DocumentRow)

namespace {

// The fixed present of these tests; the seeded dates are counted from it, so results do not depend
// on the day they run.
const QDateTime modelNow(QDate(2025, 6, 10), QTime(10, 0));

// Reduces a list to its document numbers in order, which is enough to compare sort orders and
// search results.
QStringList modelNumbers(const QList<DocumentRow>& rows)
{
    QStringList n;
    for (const DocumentRow& r : rows)
        n << r.Number;
    return n;
}

// Builds a row with only the fields that decide state and actions. An approval document left at
// the default agreed = false stands for a refused one once it is finished.
DocumentRow entry(qint64 id, bool finished, bool withdrawn, bool approval = false, bool agreed = false)
{
    DocumentRow r;
    r.DocumentId = id;
    r.Number = u"N%1"_s.arg(id);
    r.Finished = finished;
    r.Withdrawn = withdrawn;
    r.IsApprovalDocument = approval;
    r.Agreed = agreed;
    return r;
}

} // namespace

class TestFolderListModel : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};
    platform::Db& db() { return db_.db(); }

    // Three documents of U1's post P01 in circulation, each waiting at another post.
    void seedSent()
    {
        db().exec(u"INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '办公室'), ('D2', '工程部'),"
                  " ('D3', '财务部')"_s);
        db().exec(u"INSERT INTO 员工档案 (工号, 姓名) VALUES ('U1', '甲'), ('U2', '乙'), ('U3', '丙'), ('U4', '丁')"_s);
        // P01 belongs to U1, the user of the tests. The names of the posts and their holders sort
        // differently from their codes, so sorting by code instead of by name would show up.
        db().exec(u"INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P01', '主任', 'D1', 'U1'),"
                  " ('P03', '经理', 'D2', 'U2'), ('P05', '会计', 'D3', 'U3'), ('P06', '秘书', 'D1', 'U4')"_s);
        // sent and end are day offsets: 1, 2 and 3 become 1, 2 and 3 June 2025, counted from ten
        // days before modelNow.
        struct Seed { const char16_t* number; const char16_t* type; int agreed; const char16_t* title;
                      const char16_t* urgency; int sent; int end; const char16_t* post; const char16_t* dept; };
        // The rows go in as N2, N3, N1, an order that none of the ascending results in
        // sortingBothWays has, so leaving the rows as inserted cannot pass for sorting.
        const Seed seeds[] = {{u"N2", u"QS01", 0, u"t2", u"b", 1, 2, u"P03", u"D2"},
                              {u"N3", u"TZ01", 1, u"t3", u"c", 3, 1, u"P05", u"D3"},
                              {u"N1", u"AA01", -1, u"t1", u"a", 2, 3, u"P06", u"D1"}};
        for (const Seed& s : seeds) {
            // All three are drafted by U1 at P01 and not ended; insert returns the new UniqueID,
            // which the circulation row below refers to.
            const qint64 id = db().insert(
                u"INSERT INTO XZ文件记录 (编号, 文件类型, 是否同意, 文件标题, 紧急程度, 发送日期, 结束日期, 岗位, 部门,"
                " 拟稿人, 是否结束) VALUES (?, ?, ?, ?, ?, ?, ?, 'P01', 'D1', 'U1', 0)"_s,
                {QString::fromUtf16(s.number), QString::fromUtf16(s.type), s.agreed, QString::fromUtf16(s.title),
                 QString::fromUtf16(s.urgency), modelNow.addDays(-10 + s.sent), modelNow.addDays(-10 + s.end)},
                u"UniqueID"_s);
            // One circulation step per document, at the post and department where it waits. These,
            // not the drafter's P01 and D1, give the department, post and holder columns their
            // values.
            db().exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 是否主送) VALUES (?, ?, ?, 1, 1)"_s,
                      {id, QString::fromUtf16(s.dept), QString::fromUtf16(s.post)});
        }
    }

private slots:
    // Qt Test runs this before each test function and each data row, so every case starts from a
    // reset database, the fixed time and U1 as the user.
    void init()
    {
        db_.reset();
        db_.clock().fix(modelNow);
        db_.session().user.CurrentUserCode = u"U1"_s;
    }

    // Which action cells an entry of the sent box shows, and its state.
    void sentBoxCells_data()
    {
        QTest::addColumn<DocumentRow>("row");
        QTest::addColumn<QStringList>("cells");   // state, then columns 7 to 10
        QTest::newRow("in circulation") << entry(1, false, false)
                                        << QStringList{u"流转中"_s, u"查看"_s, {}, {}, {}};
        QTest::newRow("ended") << entry(1, true, false)
                               << QStringList{u"审阅结束"_s, u"查看"_s, u"转(下)发"_s, u"关联起草"_s, u"重新起草"_s};
        // Withdrawal takes precedence over the ended state: the text is 文件撤销, and of the
        // follow-ups only 重新起草 remains.
        QTest::newRow("withdrawn, ended") << entry(1, true, true)
                                          << QStringList{u"文件撤销"_s, u"查看"_s, {}, {}, u"重新起草"_s};
        QTest::newRow("withdrawn, not ended") << entry(1, false, true)
                                              << QStringList{u"文件撤销"_s, u"查看"_s, {}, {}, {}};
        // A refused approval adds 审批不同意 to the state but keeps all three follow-ups in this
        // folder.
        QTest::newRow("approval refused") << entry(1, true, false, true, false)
                                          << QStringList{u"审批结束 审批不同意"_s, u"查看"_s, u"转(下)发"_s,
                                                         u"关联起草"_s, u"重新起草"_s};
    }
    void sentBoxCells()
    {
        QFETCH(DocumentRow, row);
        QFETCH(QStringList, cells);
        bool red = false;
        // The last argument receives whether the state is to be shown in red, which is the case
        // for withdrawn entries only.
        const QStringList shown = documents::folderCells(FolderList::AllSent, row, 0, &red);
        QCOMPARE((QStringList{shown.at(2), shown.at(7), shown.at(8), shown.at(9), shown.at(10)}), cells);
        QCOMPARE(red, row.Withdrawn != 0);
        QCOMPARE(shown.last(), u"1"_s);
    }

    // Withdrawn documents offer no forwarding or linked drafting in the
    // review-back list; the search's sent box offers no forwarding of a refused approval.
    void followUpsElsewhere()
    {
        const QStringList back = documents::folderCells(FolderList::ReviewBack, entry(4, true, true), 0);
        QCOMPARE((QStringList{back.at(8), back.at(9), back.at(10)}), (QStringList{u"回看"_s, {}, {}}));
        // Finished but not agreed, so refused: column 3 carries the remark and column 9, the
        // forwarding cell, is empty, while linked and new drafting stay. The sent folder tested
        // above would still offer forwarding.
        const QStringList refused = documents::searchCells(SearchScope::SentBox, entry(4, true, false, true), 0);
        QCOMPARE(refused.at(3), u"【审批不同意】"_s);
        QCOMPARE((QStringList{refused.at(9), refused.at(10), refused.at(11)}),
                 (QStringList{{}, u"关联起草"_s, u"重新起草"_s}));
        // Withdrawn and not ended: on the desk scope the entry can still be opened.
        const QStringList desk = documents::searchCells(SearchScope::Desk, entry(4, false, true), 0);
        QCOMPARE(desk.at(10), u"查看"_s);
    }

    // Page 3 of ten a page starts at 21; a click acts on the entry shown.
    void pagesAndActions()
    {
        // The host is declared before the panel on purpose. Locals are destroyed in reverse, so
        // the panel leaves its parent first; the other way round the parent would delete an object
        // on the stack.
        QWidget host;
        documents::DeskListPanel panel({u"P"_s, 1, u"t"_s, u"G"_s, u"S"_s, 0, 2}, &host);
        documents::FolderListModel model(FolderList::Drafts, panel);
        // Eleven grid rows less the heading give ten entries a page. It is set before setRows,
        // which draws the first page.
        panel.pager()->setCapacity([] { return 11; });
        QList<DocumentRow> rows;
        for (int i = 1; i <= 25; ++i)
            rows << entry(i, false, false);
        model.setRows(rows);
        panel.pager()->click(documents::PageRole::Next);
        panel.pager()->click(documents::PageRole::Next);
        platform::FlexGrid& grid = *panel.grid();
        // Page 3 holds entries 21 to 25, and with the heading that makes six rows.
        QCOMPARE(grid.rows(), 6);
        QCOMPARE(grid.textMatrix(1, 0), u"21"_s);
        QList<FolderActionRequest> asked;
        model.onAction = [&](const FolderActionRequest& r) { asked << r; };
        // Grid row 2 on page 3 is index 20 + 2 - 1 = 21, the entry with id 22. The request carries
        // the index in the whole list, not the row on the page.
        model.click(2, 8);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).action, FolderAction::SendDraft);
        QCOMPARE(asked.at(0).list, FolderList::Drafts);
        QCOMPARE(asked.at(0).row.DocumentId, 22);
        QCOMPARE(asked.at(0).index, 21);
        model.click(2, 3);   // no action cell
        QCOMPARE(asked.size(), 1);
    }

    // The search grid's action cells by scope: what each asks for, with the
    // scope and the entry's key.
    void searchActions_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("action");   // -1: none
        // The same column means different things by scope: 10 opens on the desk but starts a
        // linked draft in the sent box, and 9 forwards there but deletes in the drafts.
        const int desk = int(SearchScope::Desk), sent = int(SearchScope::SentBox);
        const int cabinet = int(SearchScope::Cabinet), drafts = int(SearchScope::Drafts);
        QTest::newRow("desk open") << desk << 10 << int(FolderAction::Open);
        QTest::newRow("desk title") << desk << 4 << -1;
        QTest::newRow("sent open") << sent << 8 << int(FolderAction::Open);
        QTest::newRow("sent forward") << sent << 9 << int(FolderAction::Forward);
        QTest::newRow("sent linked") << sent << 10 << int(FolderAction::LinkedDraft);
        QTest::newRow("sent redraft") << sent << 11 << int(FolderAction::Redraft);
        QTest::newRow("cabinet open") << cabinet << 11 << int(FolderAction::Open);
        QTest::newRow("cabinet linked") << cabinet << 12 << int(FolderAction::LinkedDraft);
        QTest::newRow("drafts edit") << drafts << 7 << int(FolderAction::Open);
        QTest::newRow("drafts send") << drafts << 8 << int(FolderAction::SendDraft);
        QTest::newRow("drafts delete") << drafts << 9 << int(FolderAction::DeleteDraft);
    }
    void searchActions()
    {
        QFETCH(int, scope);
        QFETCH(int, column);
        QFETCH(int, action);
        QWidget host;
        documents::DeskListPanel panel({u"P"_s, 1, u"t"_s, u"G"_s, u"S"_s, 36, 109}, &host);
        documents::FolderListModel model(FolderList::SearchResults, panel);
        panel.pager()->setCapacity([] { return 11; });
        // The scope comes first because it decides which columns the rows are drawn with and what
        // a click on them asks for.
        model.setScope(SearchScope(scope));
        // Row 2, the one clicked, is a finished and agreed approval, so the sent box does offer
        // its forwarding cell. A refused one would leave that cell empty.
        model.setRows({entry(5, false, false), entry(7, true, false, true, true)});
        QList<FolderActionRequest> asked;
        model.onAction = [&](const FolderActionRequest& r) { asked << r; };
        model.click(2, column);
        if (action < 0) {
            QVERIFY(asked.isEmpty());
            return;
        }
        QCOMPARE(asked.size(), 1);
        QCOMPARE(int(asked.at(0).action), action);
        QCOMPARE(asked.at(0).list, FolderList::SearchResults);
        QCOMPARE(asked.at(0).scope, SearchScope(scope));
        QCOMPARE(asked.at(0).row.DocumentId, 7);
        QCOMPARE(asked.at(0).index, 1);
    }

    // The list is rebuilt with other rows in other places: a click acts on
    // the entry whose key the row shows, and a row whose entry has gone does nothing.
    void actionAfterListChanged()
    {
        QWidget host;
        documents::DeskListPanel panel({u"P"_s, 1, u"t"_s, u"G"_s, u"S"_s, 0, 2}, &host);
        documents::FolderListModel model(FolderList::AllSent, panel);
        panel.pager()->setCapacity([] { return 11; });
        QList<FolderActionRequest> asked;
        model.onAction = [&](const FolderActionRequest& r) { asked << r; };
        model.setRows({entry(1, true, false), entry(2, true, false), entry(3, true, false)});
        // Entry 1 has gone, 9 is new, and 2 and 3 have changed places. Grid row 2 showed id 2
        // before and shows id 3 now, so the click must report id 3 at index 1.
        model.setRows({entry(9, true, false), entry(3, true, false), entry(2, true, false)});
        model.click(2, 8);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).row.DocumentId, 3);
        QCOMPARE(asked.at(0).index, 1);
        QCOMPARE(asked.at(0).action, FolderAction::Forward);
        // Rows replaced under a page drawn earlier: found by key, not by place.
        QCOMPARE(model.entryIndexAt(3), 2);
    }

    void sortingBothWays_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        // Type, state, number, title, urgency and department all rise from N1 to N3, so these
        // columns share one expected order.
        const QStringList cab{u"N1"_s, u"N2"_s, u"N3"_s};
        const int all = int(FolderList::AllSent);
        const int circ = int(FolderList::InCirculation);
        QTest::newRow("all: type") << all << 1 << cab;
        QTest::newRow("all: state") << all << 2 << cab;
        QTest::newRow("all: number") << all << 3 << cab;
        QTest::newRow("all: title") << all << 4 << cab;
        QTest::newRow("all: sent") << all << 5 << QStringList{u"N2"_s, u"N1"_s, u"N3"_s};
        QTest::newRow("all: ended") << all << 6 << QStringList{u"N3"_s, u"N2"_s, u"N1"_s};
        // This folder has no state column, so number and title stand one column further left than
        // in the sent folder.
        QTest::newRow("circulation: type") << circ << 1 << cab;
        QTest::newRow("circulation: number") << circ << 2 << cab;
        QTest::newRow("circulation: title") << circ << 3 << cab;
        QTest::newRow("circulation: urgency") << circ << 4 << cab;
        QTest::newRow("circulation: sent") << circ << 5 << QStringList{u"N2"_s, u"N1"_s, u"N3"_s};
        QTest::newRow("circulation: department") << circ << 6 << cab;
        // Ordered by the post's name in code point order, 会计, 秘书, 经理. By post code it would be N2,
        // N3, N1.
        QTest::newRow("circulation: post") << circ << 7 << QStringList{u"N3"_s, u"N1"_s, u"N2"_s};
        // Ordered by the holder's name in code point order, 丁, 丙, 乙. By employee code it would be
        // N2, N3, N1.
        QTest::newRow("circulation: holder") << circ << 8 << QStringList{u"N1"_s, u"N3"_s, u"N2"_s};
    }
    void sortingBothWays()
    {
        QFETCH(int, list);
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        seedSent();
        QWidget content;
        // QFAIL inside the handler returns from the lambda only: a database error marks the test
        // as failed, but the body below goes on.
        DeskFolderViews views(db_.session(), &content, [](int) { return nullptr; }, [](const platform::AppError& e) {
            QFAIL(qPrintable(e.description()));
        });
        // The posts must be known before the refresh, which reads the sent documents of those
        // posts.
        views.setPosts({u"P01"_s});
        views.发件箱刷新();
        const FolderList folder = FolderList(list);
        // A click on a cell of a sortable column only chooses the column; the sorting itself is
        // done by sortClick.
        views.model(folder).click(1, column);
        // The first click sorts descending, the next ascending, the third
        // descending again.
        QStringList descending = ascending;
        // The test values in each column are all different, so descending is exactly the reverse
        // and no tie can blur it.
        std::reverse(descending.begin(), descending.end());
        views.sortClick(folder);
        QCOMPARE(modelNumbers(views.model(folder).rows()), descending);
        QCOMPARE(views.model(folder).panel().arrow(), documents::DeskListPanel::Arrow::Down);
        views.sortClick(folder);
        QCOMPARE(modelNumbers(views.model(folder).rows()), ascending);
        QCOMPARE(views.model(folder).panel().arrow(), documents::DeskListPanel::Arrow::Up);
        views.sortClick(folder);
        QCOMPARE(modelNumbers(views.model(folder).rows()), descending);
        QCOMPARE(views.model(folder).panel().arrow(), documents::DeskListPanel::Arrow::Down);
        // The next refresh from elsewhere reads the default order, newest first.
        views.发件箱刷新();
        // By sending date that is 3, 2 and 1 June. The column sorted by before no longer counts.
        QCOMPARE(modelNumbers(views.model(folder).rows()), (QStringList{u"N3"_s, u"N1"_s, u"N2"_s}));
    }

    // A click on a sortable column's caption chooses that column for the
    // sort picture, as a click on one of its cells does; an action column's
    // caption chooses none and runs no action.
    void captionClickChoosesTheSortColumn()
    {
        seedSent();
        QWidget content;
        content.resize(1000, 600);
        DeskFolderViews views(db_.session(), &content, [](int) { return nullptr; }, [](const platform::AppError& e) {
            QFAIL(qPrintable(e.description()));
        });
        views.setPosts({u"P01"_s});
        views.发件箱刷新();
        const FolderList folder = FolderList::AllSent;
        int actions = 0;
        views.model(folder).onAction = [&actions](const FolderActionRequest&) { ++actions; };
        // The folder is brought forward and the window shown, because the clicks below need a grid
        // laid out on screen.
        views.showFolder(folder);
        content.show();
        QVERIFY(QTest::qWaitForWindowExposed(&content));
        platform::FlexGrid* g = views.model(folder).panel().grid();
        QVERIFY(g->rows() > 1);
        // Model row 0 is the heading, so this clicks the middle of the column's caption through
        // the viewport, as a user would.
        const auto clickCaption = [g](int col) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, col)).center());
        };
        QVERIFY(!views.model(folder).sortColumn());
        clickCaption(4);   // 标题
        QVERIFY(views.model(folder).sortColumn());
        QVERIFY(views.model(folder).panel().sortPicture()->isVisible());
        // The first sort on the chosen title column is descending: t3, t2, t1.
        views.sortClick(folder);
        QCOMPARE(modelNumbers(views.model(folder).rows()), (QStringList{u"N3"_s, u"N2"_s, u"N1"_s}));
        // Choosing an action column also takes the sort picture away, so the earlier choice of the
        // title no longer shows.
        clickCaption(7);   // 查看
        QVERIFY(!views.model(folder).panel().sortPicture()->isVisible());
        QCOMPARE(actions, 0);
    }

    // The search panel: a ticked criterion without its text says so and
    // searches nothing; a search lists the scope's documents; another scope
    // starts with no results.
    void searchView()
    {
        seedSent();
        documents::DeskSearchView view(db_.session());
        // The view asks this callback for the user's posts; P01 is the one the seeded documents
        // were sent from.
        view.postsOf = [] { return QStringList{u"P01"_s}; };
        using testsupport::child;
        child<QRadioButton>(view, u"Option1(1)"_s)->click();
        // Ticked while its text box is still empty, so the search stops with a message instead of
        // running.
        child<QCheckBox>(view, u"Check7(0)"_s)->setChecked(true);
        view.查询条件生成();
        QCOMPARE(db_.messages().texts(), QStringList{u"请输入标题"_s});
        QCOMPARE(view.model().rows().size(), 0);
        // A part of the title is enough: t is found in t1, t2 and t3. The number added below
        // narrows the three to N1.
        child<QLineEdit>(view, u"Text25(0)"_s)->setText(u"t"_s);
        // Check boxes and text boxes are not numbered alike: Check7(5) goes with Text25(4), the
        // document number.
        child<QCheckBox>(view, u"Check7(5)"_s)->setChecked(true);
        child<QLineEdit>(view, u"Text25(4)"_s)->setText(u"N1"_s);
        view.查询条件生成();
        QCOMPARE(modelNumbers(view.model().rows()), QStringList{u"N1"_s});
        QCOMPARE(view.model().scope(), SearchScope::SentBox);
        QCOMPARE(view.resultsPanel()->grid()->textMatrix(1, 4), u"N1"_s);
        // Choosing another scope clears the rows at once and sets the grid up with that scope's
        // columns, leaving only the heading row. A criterion the scope does not offer is disabled.
        child<QRadioButton>(view, u"Option1(3)"_s)->click();
        QCOMPARE(view.model().rows().size(), 0);
        QCOMPARE(view.resultsPanel()->grid()->rows(), 1);
        QCOMPARE(view.resultsPanel()->grid()->cols(), 11);
        QVERIFY(!child<QCheckBox>(view, u"Check7(1)"_s)->isEnabled());
    }

    // Blanks are a text like any other: the search takes them as typed.
    void blankCriterionSearches_data()
    {
        QTest::addColumn<int>("box");
        QTest::newRow("title") << 0;
        QTest::newRow("number") << 4;
    }
    void blankCriterionSearches()
    {
        QFETCH(int, box);
        seedSent();
        documents::DeskSearchView view(db_.session());
        view.postsOf = [] { return QStringList{u"P01"_s}; };
        using testsupport::child;
        child<QRadioButton>(view, u"Option1(1)"_s)->click();
        // The number's text box 4 belongs to check box 5; the title has 0 for both.
        child<QCheckBox>(view, u"Check7(%1)"_s.arg(box == 4 ? 5 : box))->setChecked(true);
        // Two blanks are not an empty text, so no message appears. No seeded title or number
        // contains them, so nothing is found.
        child<QLineEdit>(view, u"Text25(%1)"_s.arg(box))->setText(u"  "_s);
        view.查询条件生成();
        QCOMPARE(db_.messages().texts(), QStringList());
        QCOMPARE(view.model().scope(), SearchScope::SentBox);
        QCOMPARE(view.model().rows().size(), 0);
    }

    // The pickers write "code name": a file type's node its type code (the
    // search then takes every document name of the type), a name's node its
    // name code, a department's node its code and name.
    void searchPickers()
    {
        seedSent();
        db().exec(u"INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('T1', '请示类')"_s);
        // With NULL as its process type the name is shown as 请示(), with nothing between the
        // brackets.
        db().exec(u"INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('QS01', '请示', 'T1', NULL)"_s);
        documents::DeskSearchView view(db_.session());
        using testsupport::child;
        // The type picker opens on 自定义文件. The top item is a type and its children are the document
        // names of that type.
        view.Command1_Click();
        auto* types = child<QTreeWidget>(view, u"TreeView1"_s);
        QCOMPARE(types->currentItem()->text(0), u"自定义文件"_s);
        QCOMPARE(types->topLevelItem(0)->child(0)->text(0), u"请示()"_s);
        types->setCurrentItem(types->topLevelItem(0));
        // The same button accepts the choice of whichever picker is open, here the type and
        // further down the department.
        view.Command42_Click();
        QCOMPARE(child<QLineEdit>(view, u"Text25(3)"_s)->text(), u"T1 请示类"_s);
        // Tells the search whether the code in the box is a type, covering all its names, or one
        // single name. Both are written into the same box as code and name, so the text alone does
        // not say.
        QVERIFY(view.panelInput().typeIsGroup);
        view.Command1_Click();
        // The items are taken from the tree again after the picker is reopened, not kept from the
        // first time.
        types->setCurrentItem(types->topLevelItem(0)->child(0));
        view.Command42_Click();
        QCOMPARE(child<QLineEdit>(view, u"Text25(3)"_s)->text(), u"QS01 请示"_s);
        QVERIFY(!view.panelInput().typeIsGroup);
        view.Command39_Click();
        auto* departments = child<QTreeWidget>(view, u"TreeView3"_s);
        QVERIFY(departments->topLevelItemCount() > 0);
        departments->setCurrentItem(departments->topLevelItem(0));
        const QString picked = departments->topLevelItem(0)->text(0);
        view.Command42_Click();
        QCOMPARE(child<QLineEdit>(view, u"Text25(1)"_s)->text(), picked);
        QVERIFY(picked.contains(u' '));
        QVERIFY(!child<QFrame>(view, u"Picture17"_s)->isVisible());
    }

    // The desk loads every folder on its first activation and the drafts and
    // the sent box on later ones; its navigation captions show the folders.
    void onTheDesk()
    {
        seedSent();
        // Needed for the end of the test, where the desk opens the drafting box and the session
        // finds it by name.
        documents::registerWindows(db_.session());
        documents::frmXZQuenlor desk(db_.session());
        desk.Form_Activate();
        // The three seeded documents are sent and not ended, so they count in two captions; the
        // other folders are empty.
        QCOMPARE(desk.Label1(39)->text(), u"3件"_s);
        QCOMPARE(desk.Label1(38)->text(), u"3件"_s);
        QCOMPARE(desk.Label1(37)->text(), u"0件"_s);
        QCOMPARE(desk.Label1(41)->text(), u"0件"_s);
        QCOMPARE(desk.Label1(113)->text(), u"0件"_s);
        // A record without a sending date is a draft. The next activation reads the drafts again,
        // and caption 41 goes from 0 to 1.
        db().exec(u"INSERT INTO XZ文件记录 (编号, 文件标题, 岗位, 部门, 拟稿人) VALUES ('D9', 'd', 'P01', 'D1', 'U1')"_s);
        desk.Form_Activate();
        QCOMPARE(desk.Label1(41)->text(), u"1件"_s);
        auto* days = testsupport::child<QLineEdit>(desk, u"Text4"_s);
        days->clear();
        // The box of days keeps digits only: of 1a.-2 it takes 1 and 2.
        QTest::keyClicks(days, u"1a.-2"_s);
        QCOMPARE(days->text(), u"12"_s);
        desk.Label1_Click(29);
        // The desk itself is never shown here, so isVisible would be false for every child.
        // isHidden tells whether the panel itself has been hidden.
        QVERIFY(!desk.folders().panel(FolderList::AllSent).isHidden());
        desk.Label1_Click(93);
        QVERIFY(!desk.folders().search().isHidden());
        QList<FolderActionRequest> asked;
        desk.folders().onAction = [&](const FolderActionRequest& r) { asked << r; };
        // Deleting is passed on to onAction, and the handler here only records it. The draft
        // therefore stays and can be opened below.
        desk.folders().model(FolderList::Drafts).click(1, 9);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).action, FolderAction::DeleteDraft);
        QCOMPARE(asked.at(0).row.Number, u"D9"_s);
        // "编辑" opens the draft in the drafting box.
        desk.folders().model(FolderList::Drafts).click(1, 7);
        // Still one request: opening a draft is carried out by the desk and does not reach the
        // handler.
        QCOMPARE(asked.size(), 1);
        auto* box = dynamic_cast<documents::frmXZ文件草稿箱New*>(db_.session().windows().find(u"frmXZ文件草稿箱New"_s));
        QVERIFY(box);
        // The drafting box is tied to its document by a tag of the word 草稿, a bar and the document
        // id.
        QCOMPARE(box->tag(), u"草稿|"_s + QString::number(asked.at(0).row.DocumentId));
    }
};

// Supplies main for this class; the moc include must follow the class because its Q_OBJECT stands
// in a .cpp file.
QUENLOR_GUARDED_TEST_MAIN(TestFolderListModel)
#include "test_FolderListModel.moc"
