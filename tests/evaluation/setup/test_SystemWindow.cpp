#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/Frm考评体系设置.h"
#include "evaluation/setup/SetupOpeners.h"
#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "evaluation/setup/SetupFixture.h"
#include "support/Drive.h"
#include "support/FigureEntry.h"
#include "support/GuardedMain.h"
#include "support/InTheArea.h"
#include "support/TestDb.h"
#include "WindowCatalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::setup::Frm考评体系名称设置;
using evaluation::setup::Frm考评体系设置;

// A stand-in for a window the evaluation system window opens: it hands the
// hand-over it was given to `taken`, runs `whileOpen` and closes once shown.
template <typename Tags>
class StandIn : public platform::ChildWindow, public evaluation::setup::TakesOpenTags<Tags> {
public:
    StandIn(QWidget* parent, QList<Tags>& taken, std::function<void()> whileOpen = {})
        : ChildWindow(parent), taken_(taken), whileOpen_(std::move(whileOpen)) {}
    void takeOpenTags(const Tags& tags) override { taken_.append(tags); }

protected:
    void showEvent(QShowEvent* event) override
    {
        ChildWindow::showEvent(event);
        QTimer::singleShot(0, this, [this] {
            if (whileOpen_)
                whileOpen_();
            close();
        });
    }

private:
    QList<Tags>& taken_;
    std::function<void()> whileOpen_;
};

// The evaluation system window and its header window driven as 王芳 (经理 of
// 人力资源部, post GW004) does: the demo systems KP01 and KP02 are hers.
class TestSystemWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    static void retype(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        type(box, text);
    }
    QString one(const QString& sql) { return fixture_.directly(sql).join(u'|'); }
    QStringList shown() { return fixture_.messages().texts(); }
    void open(QWidget& w)
    {
        w.resize(1500, 800);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_COMPARE(QApplication::activeWindow(), &w);   // its activation has run
    }
    // Picks an entry of a combo box with the arrow keys, as a user does.
    static void pickByKeys(QComboBox* box, int index)
    {
        box->setFocus();
        for (int i = 0; i <= box->count() && box->currentIndex() != index; ++i)
            key(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(box->currentIndex(), index);
    }
    // The window class has no meta-object of its own: found by name.
    static Frm考评体系名称设置* header(QWidget& hub)
    {
        return dynamic_cast<Frm考评体系名称设置*>(hub.findChild<QWidget*>(u"Frm考评体系名称设置"_s));
    }

private slots:
    void init() { setupfixture::startAsHrManager(fixture_); }

    void listsAndShowsTheSystemsOfThePost()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* list = child<QListWidget>(w, u"List1"_s);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), u"KP01 管理处季度考核"_s);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(child<QLineEdit>(w, u"Text2(0)"_s)->text(), u"KP01"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text2(1)"_s)->text(), u"管理处季度考核"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text2(2)"_s)->text(), u"2026-01-01"_s);
        QCOMPARE(child<QLabel>(w, u"Label3"_s)->text(), u"针对部门考核"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(grid->textMatrix(1, 2), u"服务质量"_s);
        QCOMPARE(grid->textMatrix(1, 8), u"是"_s);
        QCOMPARE(grid->textMatrix(3, 9), u"是"_s);
        QCOMPARE(grid->textMatrix(3, 10), u"优"_s);
        QCOMPARE(grid->textMatrix(2, 12), QString());
        QVERIFY(grid->colWidth(13) == 0 && grid->colWidth(8) == 0);
        QCOMPARE(child<QLineEdit>(w, u"Text3"_s)->text(), u"100"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text4"_s)->text(), u"70"_s);   // 40 × 100 + 30 × 优 (100), per hundred
        // The first item is in the editor.
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"服务质量"_s);
        QVERIFY(child<QRadioButton>(w, u"Option3"_s)->isChecked());
        QCOMPARE(child<QLineEdit>(w, u"Text1(5)"_s)->text(), u"100"_s);
        QVERIFY(child<QCheckBox>(w, u"Check1"_s)->isChecked());
        QCOMPARE(child<QPushButton>(w, u"Cmd_Add"_s)->text(), u"新增考评项目"_s);
        auto* objective = child<QComboBox>(w, u"Combo2"_s);
        QCOMPARE(objective->itemText(0), u"00 无"_s);
        QCOMPARE(objective->count(), 3);   // both demo data items are departments'

        // A graded item: its grades in the full-mark list, its grade chosen.
        clickCell(grid, 3, 2);
        QVERIFY(child<QRadioButton>(w, u"Option2"_s)->isChecked());
        auto* fullMarks = child<QComboBox>(w, u"Combo3"_s);
        QCOMPARE(fullMarks->count(), 4);
        QCOMPARE(fullMarks->currentText(), u"优"_s);
        QVERIFY(fullMarks->isVisible() && !child<QLineEdit>(w, u"Text1(5)"_s)->isVisible());
        // The caption row changes nothing, typing in the editor included.
        retype(child<QLineEdit>(w, u"Text1(1)"_s), u"安全管理（改）"_s);
        clickCell(grid, 0, 2);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"安全管理（改）"_s);

        // The arrow key picks the next system, a click the first again.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(child<QLineEdit>(w, u"Text2(0)"_s)->text(), u"KP02"_s);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(grid->textMatrix(1, 2), u"工作态度"_s);
        clickRow(list, 0);
        QCOMPARE(child<QLineEdit>(w, u"Text2(0)"_s)->text(), u"KP01"_s);
        QCOMPARE(grid->rows(), 4);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"服务质量"_s);
        QVERIFY(shown().isEmpty());
    }

    // In a window narrower than its design (the screen's 800 px), the editor
    // is too narrow for the name box's rule: the box runs to the editor's
    // right, no narrower than its design width, and stays in the window.
    void theNameBoxKeepsItsWidthInANarrowWindow()
    {
        Frm考评体系设置 w(fixture_.session());
        QVERIFY(showAt(w, 1020, 560));
        QVERIFY(w.width() < platform::twipsToPixels(&w, 4260 + 45 + 8200 + 2100 + 90));
        auto* box = child<QLineEdit>(w, u"Text1(1)"_s);
        QVERIFY(box->isVisible());
        QVERIFY(box->width() >= platform::twipsToPixels(box, 2145));
        QVERIFY(box->x() + box->width() <= box->parentWidget()->width());
        const QRect onWindow(box->mapTo(&w, QPoint(0, 0)), box->size());
        QVERIFY(w.rect().contains(onWindow));

        // The chosen system's type reads whole at the top bar's right end,
        // clear of the date box before it, in the area a 1024×700 main
        // window leaves.
        clickRow(child<QListWidget>(w, u"List1"_s), 0);
        QWidget area;
        w.setParent(&area);
        const auto leaveArea = qScopeGuard([&w] { w.setParent(nullptr); });   // the window outlives the area
        w.setGeometry(0, 0, 1024, 603);
        QVERIFY(showAt(area, 1024, 603));
        auto* type = child<QLabel>(w, u"Label3"_s);
        QVERIFY(!type->text().isEmpty());
        auto* bar = child<QFrame>(w, u"Frame3"_s);
        QVERIFY2(type->x() + type->sizeHint().width() <= bar->width(), qPrintable(type->text()));
        auto* date = child<QLineEdit>(w, u"Text2(2)"_s);
        QVERIFY(type->x() >= date->x() + date->width());
        // The item name's box stands whole before the data-type label.
        QVERIFY(box->width() > 0);
        QVERIFY(box->x() + box->width() <= child<QLabel>(w, u"Label2(2)"_s)->x());
    }

    // The window opened from the menu in the main window of the default
    // size and of a smaller screen's, over the desk: maximised, it takes the
    // area's width as it is (the area does not scroll sideways to it), and
    // the editor's fields and its three buttons can each be brought into the
    // area's view by scrolling it down. At the default size the buttons
    // stand where the editor's design puts them.
    void theEditorWithinTheArea_data()
    {
        mainWindowSizes();
    }
    void theEditorWithinTheArea()
    {
        QFETCH(QSize, size);
        catalog::registerWindows(fixture_.session());
        InTheArea in(fixture_.session(), size);
        QVERIFY(in.open(u"设置考评体系"_s, InTheArea::Desk::Opened));
        platform::ChildWindow* w = in.window();
        QCOMPARE(child<QLineEdit>(*w, u"Text2(0)"_s)->text(), u"KP01"_s);
        QStringList problems = scrollsSideways(in.area(), in.frame());
        problems << outOfView(in.area(), w,
                              {u"Text1(0)"_s, u"Text1(1)"_s, u"Combo1"_s, u"Combo2"_s, u"Text1(5)"_s, u"Check1"_s,
                               u"Text1(2)"_s, u"Picture1"_s, u"Text1(3)"_s, u"Text1(4)"_s, u"Text3"_s, u"Text4"_s,
                               u"Command3"_s, u"Command4"_s, u"Command8"_s},
                              true);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
        if (size != QSize(1024, 700))
            return;
        // The buttons at their design places in the editor, the editor where
        // the grid's left puts it.
        const auto designed = [&](int left, int top, int width, int height) {
            using platform::twipsToPixels;
            return QRect(twipsToPixels(w, left), twipsToPixels(w, top), twipsToPixels(w, width), twipsToPixels(w, height));
        };
        QCOMPARE(child<QWidget>(*w, u"Frame1"_s)->x(), platform::twipsToPixels(w, 4260));
        QCOMPARE(child<QWidget>(*w, u"Command3"_s)->geometry(), designed(4400, 2720, 1500, 360));
        QCOMPARE(child<QWidget>(*w, u"Command4"_s)->geometry(), designed(6000, 2720, 2100, 360));
        QCOMPARE(child<QWidget>(*w, u"Command8"_s)->geometry(), designed(8200, 2720, 2100, 360));
        QCOMPARE(child<QWidget>(*w, u"Text1(0)"_s)->geometry(), designed(900, 210, 1300, 345));
        QCOMPARE(child<QWidget>(*w, u"Text1(3)"_s)->geometry(), designed(900, 2270, 1100, 345));
    }

    void aUserWithoutSystemsSeesAnEmptyList()
    {
        auto& u = fixture_.session().user;
        u.CurrentPostCode = QString();   // the superuser has no post
        u.CurrentUserCode = u"超级用户"_s;
        fixture_.db().exec(u"UPDATE 考评体系标识 SET 考评岗位代号 = ''"_s);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        QCOMPARE(child<QListWidget>(w, u"List1"_s)->count(), 0);
        QCOMPARE(child<platform::FlexGrid>(w, u"MS1"_s)->rows(), 1);
        click(w, u"Command8"_s);
        QCOMPARE(shown(), QStringList{u"请选择考评体系！"_s});
    }

    void addsChangesAndDeletesItems()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* add = child<QPushButton>(w, u"Cmd_Add"_s);
        // Viewing the graded item, then adding: the full-mark list is emptied.
        clickCell(grid, 3, 2);
        click(w, u"Cmd_Add"_s);
        QCOMPARE(add->text(), u"取消新增"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo3"_s)->count(), 0);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), QString());

        // Incomplete: the first empty box is named.
        click(w, u"CMD_SAVE"_s);
        QCOMPARE(shown(), QStringList{u"请输入完整！"_s});
        fixture_.messages().clear();

        type(child<QLineEdit>(w, u"Text1(0)"_s), u"A04"_s);
        type(child<QLineEdit>(w, u"Text1(1)"_s), u"环境'卫生"_s);
        type(child<QPlainTextEdit>(w, u"Text1(2)"_s), u"清洁"_s);
        auto* weight = child<QLineEdit>(w, u"Text1(3)"_s);
        weight->setFocus();
        QTest::keyClicks(weight, u"1a2.5.x"_s);
        QTest::keyClick(weight, Qt::Key_Return);
        QCOMPARE(weight->text(), u"12.5"_s);
        auto* dataType = child<QComboBox>(w, u"Combo1"_s);
        pickByKeys(dataType, 1);
        QCOMPARE(dataType->currentText(), u"主观数据"_s);
        QCOMPARE(child<QComboBox>(w, u"Combo2"_s)->currentText(), u"00 无"_s);
        QVERIFY(!child<QComboBox>(w, u"Combo2"_s)->isEnabled());
        // A graded item with no grades yet stores no full mark.
        click(w, u"CMD_SAVE"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        QCOMPARE(one(u"SELECT 项目名称 || ',' || 权重 || ',' || 数据名称代号 || ',' || 直接打分 || 等级分值 || ',' || COALESCE(满分值, 'NULL') || ',' || 标识ID"
                     " FROM 考评项目 WHERE 项目编号 COLLATE BINARY = 'A04'"_s),
                 u"环境'卫生,12.5,无,01,NULL,1"_s);
        QCOMPARE(grid->rows(), 5);
        QCOMPARE(grid->textMatrix(4, 0), u"4"_s);
        QCOMPARE(grid->textMatrix(4, 4), u"00 无"_s);
        QCOMPARE(grid->textMatrix(4, 9), u"是"_s);
        QVERIFY(!grid->textMatrix(4, 13).isEmpty());
        QCOMPARE(add->text(), u"取消新增"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(0)"_s)->text(), QString());

        // A direct item with a full mark that is no number is refused.
        type(child<QLineEdit>(w, u"Text1(0)"_s), u"A05"_s);
        type(child<QLineEdit>(w, u"Text1(1)"_s), u"培训"_s);
        type(child<QPlainTextEdit>(w, u"Text1(2)"_s), u"参训率"_s);
        type(weight, u"5"_s);
        pickByKeys(dataType, 0);
        pickByKeys(dataType, 1);
        QTest::mouseClick(child<QRadioButton>(w, u"Option3"_s), Qt::LeftButton);
        type(child<QLineEdit>(w, u"Text1(5)"_s), u"满"_s);
        click(w, u"CMD_SAVE"_s);
        QCOMPARE(shown(), QStringList{u"请输入满分值"_s});
        QCOMPARE(fixture_.messages().shown.first().icon, platform::Icon::None);
        fixture_.messages().clear();
        retype(child<QLineEdit>(w, u"Text1(5)"_s), u"10"_s);
        click(w, u"CMD_SAVE"_s);
        QCOMPARE(grid->rows(), 6);

        // Changing an item rewrites its row.
        clickCell(grid, 2, 2);
        QCOMPARE(add->text(), u"新增考评项目"_s);
        retype(child<QLineEdit>(w, u"Text1(1)"_s), u"费用控制（新）"_s);
        click(w, u"CMD_SAVE"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        QCOMPARE(grid->textMatrix(2, 2), u"费用控制（新）"_s);
        QCOMPARE(one(u"SELECT 项目名称 || ',' || 满分值 FROM 考评项目 WHERE 项目编号 COLLATE BINARY = 'A02'"_s), u"费用控制（新）,100"_s);

        // Deleting asks with the name; No keeps it, Yes deletes and renumbers.
        fixture_.messages().answers = {platform::Answer::No};
        click(w, u"Command7"_s);
        QCOMPARE(shown(), QStringList{u"你确定要删除项目名称为  费用控制（新）  这条数据吗？"_s});
        QCOMPARE(grid->rows(), 6);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command7"_s);
        QCOMPARE(grid->rows(), 5);
        QCOMPARE(grid->textMatrix(2, 2), u"安全管理"_s);
        QCOMPARE(grid->textMatrix(4, 0), u"4"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评项目 WHERE 项目编号 COLLATE BINARY = 'A02'"_s), u"0"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 项目考评标准 WHERE 大于等于 IS NOT NULL"_s), u"3"_s);   // its standards stay
    }

    // A weight pasted with a comma, or a full mark typed with one, is
    // refused with the box's message: the item keeps what it stored, never
    // the number cut short at the comma.
    void aNumberWithACommaIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("pasted weight") << u"Text1(3)"_s << u"1,234"_s << u"权重分值必须是数字！"_s;
        QTest::newRow("pasted decimal comma") << u"Text1(3)"_s << u"12,5"_s << u"权重分值必须是数字！"_s;
        QTest::newRow("full mark") << u"Text1(5)"_s << u"1,000"_s << u"请输入满分值"_s;
    }
    void aNumberWithACommaIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        const QString before = one(u"SELECT 权重 || ',' || IFNULL(满分值, 'NULL') || ',' || 直接打分 FROM 考评项目"
                                   " WHERE 项目编号 COLLATE BINARY = 'A01'"_s);
        clickCell(child<platform::FlexGrid>(w, u"MS1"_s), 1, 2);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"服务质量"_s);
        auto* edit = child<QLineEdit>(w, box);
        if (box == u"Text1(5)"_s) {
            QTest::mouseClick(child<QRadioButton>(w, u"Option3"_s), Qt::LeftButton);
            retype(edit, text);
        } else {
            // Pasted from the box's context menu, past the key filter.
            QApplication::clipboard()->setText(text);
            edit->setFocus();
            edit->selectAll();
            edit->paste();
        }
        QCOMPARE(edit->text(), text);
        click(w, u"CMD_SAVE"_s);
        QCOMPARE(shown(), QStringList{message});
        QCOMPARE(one(u"SELECT 权重 || ',' || IFNULL(满分值, 'NULL') || ',' || 直接打分 FROM 考评项目"
                     " WHERE 项目编号 COLLATE BINARY = 'A01'"_s),
                 before);
    }

    // The weight takes digits and one point, by every way text goes in,
    // each judged by the text it makes: 30.5 over the selection goes in,
    // and 1.2.3 by no way.
    void theWeightJudgesEveryWay()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        clickCell(child<platform::FlexGrid>(w, u"MS1"_s), 1, 2);
        auto* weight = child<QLineEdit>(w, u"Text1(3)"_s);
        QTest::mouseClick(weight, Qt::LeftButton);
        const QStringList wrong = testing::drive::figureBoxMisjudges(
            weight, {u"12.5"_s, u"30.5"_s, u"12.5"_s, u"1.2.3"_s}, [this] { fixture_.messages().clear(); });
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    }

    void buttonsCheckTheItemFirst()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        // The direct item: no standards.
        click(w, u"Command3"_s);
        QCOMPARE(shown(), QStringList{u"请直接打分不必设置标准！"_s});
        fixture_.messages().clear();
        // The objective item has no scorers.
        clickCell(child<platform::FlexGrid>(w, u"MS1"_s), 2, 2);
        click(w, u"Command4"_s);
        QCOMPARE(shown(), QStringList{u"客观数据不需要部门打分！"_s});
        fixture_.messages().clear();
        // A new, unsaved item is no item.
        click(w, u"Cmd_Add"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        clickCell(grid, 0, 2);
        click(w, u"Command3"_s);
        click(w, u"Command4"_s);
        QCOMPARE(shown(), (QStringList{u"请选择考评项目！"_s, u"请选择考评项目！"_s}));
    }

    void handsOverToTheItemWindows()
    {
        using namespace evaluation;
        using namespace evaluation::setup;
        platform::WindowRegistry& windows = fixture_.session().windows();
        QList<ScorerSetupOpenTags> scorers;
        QList<GradeBandsOpenTags> bands;
        QList<StandardsOpenTags> standards;
        windows.add(windowNames::scorers, [&](QWidget* parent) { return new StandIn<ScorerSetupOpenTags>(parent, scorers); });
        windows.add(windowNames::gradeBands, [&](QWidget* parent) { return new StandIn<GradeBandsOpenTags>(parent, bands); });
        // The standards window adds a grade while it is open.
        windows.add(windowNames::standards, [&](QWidget* parent) {
            return new StandIn<StandardsOpenTags>(parent, standards, [this] {
                fixture_.db().exec(u"INSERT INTO 项目考评标准 (项目ID, 等级, 分值, 序, 备注) SELECT 项目ID, '及格', 60, 5, ''"
                                   " FROM 考评项目 WHERE 项目名称 = '安全管理'"_s);
            });
        });
        Frm考评体系设置 w(fixture_.session());
        open(w);
        const qint64 system = fixture_.directly(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 COLLATE BINARY = 'KP01'"_s).value(0).toLongLong();
        const qint64 graded = fixture_.directly(u"SELECT 项目ID FROM 考评项目 WHERE 项目名称 COLLATE BINARY = '安全管理'"_s).value(0).toLongLong();
        const qint64 direct = fixture_.directly(u"SELECT 项目ID FROM 考评项目 WHERE 项目名称 COLLATE BINARY = '服务质量'"_s).value(0).toLongLong();

        click(w, u"Command4"_s);
        QCOMPARE(scorers.size(), 1);
        QCOMPARE(scorers.first(),
                 (ScorerSetupOpenTags{system, SystemType::Department, u"针对部门考核"_s, direct, u"服务质量"_s}));

        clickCell(child<platform::FlexGrid>(w, u"MS1"_s), 3, 2);
        click(w, u"Command3"_s);
        StandardsOpenTags expected;
        expected.模式 = StandardsOpenTags::Mode::等级分;
        expected.项目ID = graded;
        expected.项目名称 = u"安全管理"_s;
        expected.标识ID = system;
        QCOMPARE(standards.value(0), expected);
        auto* fullMarks = child<QComboBox>(w, u"Combo3"_s);
        QCOMPARE(fullMarks->count(), 5);
        QCOMPARE(fullMarks->itemText(4), u"及格"_s);
        QCOMPARE(fullMarks->currentText(), u"优"_s);

        click(w, u"Command8"_s);
        QCOMPARE(bands.value(0), GradeBandsOpenTags{system});
        QTRY_VERIFY(!windows.find(windowNames::gradeBands));   // it closed itself
        QVERIFY(shown().isEmpty());
    }

    // Whatever gesture chooses a grid row, the editor shows that row's item
    // and the save writes that item and no other; a press on the caption row
    // keeps what is typed.
    void theEditorShowsTheItemASaveWrites_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("row");
        QTest::newRow("click a data cell") << u"click"_s << 2;
        QTest::newRow("click the fixed column") << u"fixed"_s << 3;
        QTest::newRow("drag from row 1 to row 3") << u"drag"_s << 3;
        QTest::newRow("arrow key") << u"down"_s << 2;
        QTest::newRow("arrow key, then Enter") << u"enter"_s << 2;
        QTest::newRow("caption click") << u"caption"_s << 1;
    }
    void theEditorShowsTheItemASaveWrites()
    {
        QFETCH(QString, gesture);
        QFETCH(int, row);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        auto* name = child<QLineEdit>(w, u"Text1(1)"_s);
        QStringList names{u"服务质量"_s, u"费用控制"_s, u"安全管理"_s};
        QCOMPARE(name->text(), names[0]);
        if (gesture == u"caption"_s) {
            retype(name, u"改名"_s);
            clickCell(grid, 0, 2);
        } else {
            if (gesture == u"click"_s)
                clickCell(grid, row, 2);
            else if (gesture == u"fixed"_s)
                clickCell(grid, row, 0);
            else if (gesture == u"drag"_s)
                dragCells(grid, 1, 2, row, 2);
            else {
                grid->setFocus();
                key(grid, Qt::Key_Down);
                if (gesture == u"enter"_s)
                    key(grid, Qt::Key_Return);
            }
            QCOMPARE(name->text(), names[row - 1]);
            retype(name, u"改名"_s);
        }
        QCOMPARE(name->text(), u"改名"_s);
        click(w, u"CMD_SAVE"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        names[row - 1] = u"改名"_s;
        QCOMPARE(fixture_.directly(u"SELECT 项目名称 FROM 考评项目 WHERE 项目编号 COLLATE BINARY IN ('A01', 'A02', 'A03')"
                                   " ORDER BY 项目ID"_s),
                 names);
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(grid->textMatrix(r, 2), names[r - 1]);
    }

    // An item reached by the arrows leaves the current cell in the column
    // the user was in (a click puts it at the row's number) and the keys on
    // the grid.
    void theArrowsKeepTheItemsColumn()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        clickCell(grid, 1, 2);
        testing::drive::tabInto(grid);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        key(grid, Qt::Key_Right);
        key(grid, Qt::Key_Right);
        const int column = grid->col();
        QVERIFY(column > 0);
        key(grid, Qt::Key_Down);
        QCOMPARE(grid->row(), 2);
        QCOMPARE(grid->col(), column);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"费用控制"_s);
    }

    // The item name box takes no more than 项目名称 holds, pasted or typed:
    // the save writes on the embedded file what the server takes too.
    void anItemNameLongerThanItsColumnIsCut()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* name = child<QLineEdit>(w, u"Text1(1)"_s);
        name->selectAll();
        QGuiApplication::clipboard()->setText(QString(250, u'名'));
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name->text(), QString(200, u'名'));
        QTest::keyClicks(name, u"xyz"_s);
        QCOMPARE(name->text(), QString(200, u'名'));
        click(w, u"CMD_SAVE"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        QCOMPARE(fixture_.directly(u"SELECT 项目名称 FROM 考评项目 WHERE 项目编号 COLLATE BINARY = 'A01'"_s),
                 QStringList{QString(200, u'名')});
    }

    // A click or a key on the system list shows that system, and 体系作废
    // voids the system shown.
    void theListShowsAndVoidsTheChosenSystem_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("number");
        QTest::newRow("click") << u"click"_s << u"KP02"_s;
        QTest::newRow("arrow key") << u"down"_s << u"KP02"_s;
        QTest::newRow("click, then click back") << u"back"_s << u"KP01"_s;
    }
    void theListShowsAndVoidsTheChosenSystem()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, number);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* list = child<QListWidget>(w, u"List1"_s);
        if (gesture == u"down"_s) {
            list->setFocus();
            key(list, Qt::Key_Down);
        } else {
            clickRow(list, 1);
            if (gesture == u"back"_s)
                clickRow(list, 0);
        }
        const bool first = number == u"KP01"_s;
        QCOMPARE(child<QLineEdit>(w, u"Text2(0)"_s)->text(), number);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        QCOMPARE(grid->rows(), first ? 4 : 2);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), first ? u"服务质量"_s : u"工作态度"_s);
        fixture_.messages().answers = {platform::Answer::Yes};
        click(w, u"Command2"_s);
        QCOMPARE(shown(), QStringList{u"你确定要作废   "_s + (first ? u"KP01 管理处季度考核"_s : u"KP02 客服岗位月度考核"_s)
                                      + u"   这条体系吗？"_s});
        QCOMPARE(one(u"SELECT group_concat(体系编号, ',') FROM 考评体系标识 WHERE 终止日期 IS NOT NULL"_s), number);
        QCOMPARE(list->count(), 1);
    }

    // The item's stored data type is shown, not picked: Tab or Enter through
    // its box leaves the objective-data box as stored, open; a data type the
    // user picks runs the pick: 主观数据 takes "00 无" and closes that box.
    void aShownDataTypeIsNoPick_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("open");
        QTest::newRow("Tab through") << u"Tab"_s << true;
        QTest::newRow("Enter in it") << u"Return"_s << true;
        QTest::newRow("picked again by the keys") << u"keys"_s << false;
    }
    void aShownDataTypeIsNoPick()
    {
        QFETCH(QString, gesture);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* dataType = child<QComboBox>(w, u"Combo1"_s);
        auto* objective = child<QComboBox>(w, u"Combo2"_s);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"服务质量"_s);
        QCOMPARE(dataType->currentText(), u"主观数据"_s);
        QCOMPARE(objective->currentText(), u"无"_s);   // as the item stores it
        QVERIFY(objective->isEnabled());
        QTest::mouseClick(dataType->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dataType));
        if (gesture == u"keys"_s) {
            key(dataType, Qt::Key_Up);
            key(dataType, Qt::Key_Down);
        } else {
            key(dataType, gesture == u"Tab"_s ? Qt::Key_Tab : Qt::Key_Return);
        }
        QFETCH(bool, open);
        QCOMPARE(dataType->currentText(), u"主观数据"_s);
        QCOMPARE(objective->currentText(), open ? u"无"_s : u"00 无"_s);
        QCOMPARE(objective->isEnabled(), open);
        QVERIFY(shown().isEmpty());
    }

    // The data-type boxes choose among their entries: typed text that is
    // none of them is refused as no choice, and nothing is written.
    void typedTextThatIsNoEntryIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("data type") << u"Combo1"_s << u"其他数据"_s;
        QTest::newRow("objective data") << u"Combo2"_s << u"K-000009 无此数据"_s;
    }
    void typedTextThatIsNoEntryIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        clickCell(child<platform::FlexGrid>(w, u"MS1"_s), 2, 2);   // 费用控制, an objective item
        auto* combo = child<QComboBox>(w, box);
        const int entries = combo->count();
        retype(combo->lineEdit(), typed);
        key(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->count(), entries);
        click(w, u"CMD_SAVE"_s);
        QCOMPARE(shown(), QStringList{u"请选择数据类型！"_s});
        QVERIFY(combo->hasFocus() || combo->lineEdit()->hasFocus());
        QCOMPARE(one(u"SELECT 数据类型 || ',' || 数据名称代号 FROM 考评项目 WHERE 项目编号 COLLATE BINARY = 'A02'"_s),
                 u"客观数据,K-000001 部门报销金额"_s);
    }

    void rowHeightsFollowTheDescription()
    {
        fixture_.db().exec(u"UPDATE 考评项目 SET 标准描述 = ? WHERE 项目名称 = '费用控制'"_s, {u"一\r\n二\r\n三"_s});
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        QFont fixed(u"DejaVu Sans"_s);
        fixed.setPixelSize(12);
        grid->setFont(fixed);
        // Shown again in the fixed font: three lines that fit are three heights of "得".
        QListWidget* list = child<QListWidget>(w, u"List1"_s);
        clickRow(list, 1);
        clickRow(list, 0);
        const double h = QFontMetrics(fixed).boundingRect(u"得"_s).height() * grid->twipsPerPixelY();
        QCOMPARE(grid->textMatrix(2, 5), u"一\r\n二\r\n三"_s);
        QVERIFY(qAbs(grid->rowHeight(2) - int(platform::rt::toWhole(3 * h))) <= int(grid->twipsPerPixelY()) + 1);
        // A one-line description that fits keeps the default height.
        QCOMPARE(grid->rowHeight(1), grid->rowHeight(0));
        // The editor shows the lines.
        clickCell(grid, 2, 2);
        QCOMPARE(child<QPlainTextEdit>(w, u"Text1(2)"_s)->toPlainText(), u"一\n二\n三"_s);
    }

    void voidsSystemsUpToTheLast()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* list = child<QListWidget>(w, u"List1"_s);
        fixture_.messages().answers = {platform::Answer::No};
        click(w, u"Command2"_s);
        QCOMPARE(shown(), QStringList{u"你确定要作废   KP01 管理处季度考核   这条体系吗？"_s});
        QCOMPARE(list->count(), 2);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        click(w, u"Command2"_s);
        QCOMPARE(list->count(), 1);
        QCOMPARE(child<QLineEdit>(w, u"Text2(0)"_s)->text(), u"KP02"_s);
        click(w, u"Command2"_s);
        QCOMPARE(list->count(), 0);
        QCOMPARE(shown().size(), 2);
        QCOMPARE(child<QLineEdit>(w, u"Text2(0)"_s)->text(), QString());
        QCOMPARE(child<platform::FlexGrid>(w, u"MS1"_s)->rows(), 1);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评体系标识 WHERE 终止日期 IS NOT NULL AND czydh COLLATE BINARY = '0002'"_s), u"2"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评项目"_s), u"4"_s);
    }

    // A new administrator's first system is the list's only entry, and its
    // first item the grid's only row: Space on each shows it, as no arrow
    // can (Enter on the list opens the system's header window); the item
    // saved before is the one shown.
    void theOnlySystemAndItemChosenByTheKeys()
    {
        const Qt::Key press = Qt::Key_Space;
        fixture_.db().exec(u"UPDATE 考评体系标识 SET 考评岗位代号 = ''"_s);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        auto* list = child<QListWidget>(w, u"List1"_s);
        QCOMPARE(list->count(), 0);
        click(w, u"Command1"_s);
        Frm考评体系名称设置* h = header(w);
        QVERIFY(h && h->isVisible());
        type(child<QLineEdit>(*h, u"Text1(0)"_s), u"KP03"_s);
        type(child<QLineEdit>(*h, u"Text1(1)"_s), u"后勤考核"_s);
        QTest::mouseClick(child<QRadioButton>(*h, u"Option1(1)"_s), Qt::LeftButton);
        click(*h, u"Command1"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        h->close();
        QCOMPARE(list->count(), 1);
        makeActive(&w);

        tabInto(list);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        key(list, press);
        QCOMPARE(child<QLineEdit>(w, u"Text2(0)"_s)->text(), u"KP03"_s);

        type(child<QLineEdit>(w, u"Text1(0)"_s), u"A01"_s);
        type(child<QLineEdit>(w, u"Text1(1)"_s), u"服务质量"_s);
        type(child<QPlainTextEdit>(w, u"Text1(2)"_s), u"投诉率"_s);
        type(child<QLineEdit>(w, u"Text1(3)"_s), u"10"_s);
        pickByKeys(child<QComboBox>(w, u"Combo1"_s), 1);
        click(w, u"CMD_SAVE"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        QCOMPARE(one(u"SELECT i.项目名称 || ',' || i.权重 FROM 考评项目 i JOIN 考评体系标识 s ON s.标识ID = i.标识ID"
                     " WHERE s.体系编号 COLLATE BINARY = 'KP03'"_s),
                 u"服务质量,10.0"_s);
        auto* grid = child<platform::FlexGrid>(w, u"MS1"_s);
        QCOMPARE(grid->rows(), 2);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), QString());   // ready for the next item

        tabInto(grid);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
        key(grid, press);
        QCOMPARE(child<QLineEdit>(w, u"Text1(1)"_s)->text(), u"服务质量"_s);
        QCOMPARE(child<QPushButton>(w, u"Cmd_Add"_s)->text(), u"新增考评项目"_s);
    }

    void newSystemThroughTheHeaderWindow()
    {
        Frm考评体系设置 w(fixture_.session());
        open(w);
        // The panels are told of the system shown at each refresh.
        QList<qint64> refreshed;
        click(w, u"Command1"_s);
        Frm考评体系名称设置* h = header(w);
        QVERIFY(h && h->isVisible());
        h->onRefresh([&refreshed](qint64 id) { refreshed.append(id); });
        auto* panel = new QLabel(u"部门面板"_s);
        h->setPanel(0, panel);
        QCOMPARE(panel->parentWidget(), h->panelFrame(0));
        QVERIFY(QTest::qWaitForWindowActive(h));
        QVERIFY(!child<QStackedWidget>(*h, u"PanelArea"_s)->isEnabled());
        QVERIFY(child<QRadioButton>(*h, u"Option1(0)"_s)->isChecked());

        // Typed fields survive a trip to another window.
        type(child<QLineEdit>(*h, u"Text1(0)"_s), u"  KP03 "_s);
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&w));
        h->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(h));
        QTRY_VERIFY(refreshed.contains(0));   // the return was an activation
        QCOMPARE(child<QLineEdit>(*h, u"Text1(0)"_s)->text(), u"  KP03 "_s);

        click(*h, u"Command1"_s);
        QCOMPARE(shown(), QStringList{u"请输入体系名称！"_s});
        QCOMPARE(h->focusWidget(), child<QLineEdit>(*h, u"Text1(1)"_s));
        fixture_.messages().clear();
        type(child<QLineEdit>(*h, u"Text1(1)"_s), u"后勤'考核"_s);
        QTest::mouseClick(child<QRadioButton>(*h, u"Option1(1)"_s), Qt::LeftButton);
        QCOMPARE(child<QStackedWidget>(*h, u"PanelArea"_s)->currentIndex(), 1);
        click(*h, u"Command1"_s);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        QCOMPARE(one(u"SELECT 体系名称 || ',' || 类型 || ',' || 考评负责部门代号 || ',' || 考评岗位代号 || ',' || COALESCE(被考核岗位类别代号, 'NULL')"
                     " FROM 考评体系标识 WHERE 体系编号 COLLATE BINARY = 'KP03'"_s),
                 u"后勤'考核,针对岗位考核,0103,GW004,NULL"_s);
        auto* list = child<QListWidget>(w, u"List1"_s);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(2)->text(), u"KP03 后勤'考核"_s);
        QVERIFY(child<QStackedWidget>(*h, u"PanelArea"_s)->isEnabled());
        QVERIFY(!child<QRadioButton>(*h, u"Option1(0)"_s)->isEnabled());
        QCOMPARE(refreshed.last(), h->systemId());
        QVERIFY(h->systemId() > 0);

        // A saved system: a message box closing or a return from another
        // program keeps what is typed; switching back from another of the
        // client's windows shows the stored system again.
        const qsizetype refreshes = refreshed.size();
        retype(child<QLineEdit>(*h, u"Text1(1)"_s), u"后勤考核（未存）"_s);
        boxOver(h);
        leaveAndComeBack(h);
        QCOMPARE(child<QLineEdit>(*h, u"Text1(1)"_s)->text(), u"后勤考核（未存）"_s);
        QCOMPARE(refreshed.size(), refreshes);
        makeActive(&w);
        makeActive(h);
        QTRY_COMPARE(child<QLineEdit>(*h, u"Text1(1)"_s)->text(), u"后勤'考核"_s);

        // A second 确定 changes the same row and its entry.
        retype(child<QLineEdit>(*h, u"Text1(1)"_s), u"后勤考核"_s);
        click(*h, u"Command1"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 考评体系标识 WHERE 体系编号 COLLATE BINARY = 'KP03'"_s), u"1"_s);
        QCOMPARE(list->item(2)->text(), u"KP03 后勤考核"_s);
        h->close();
    }

    void existingSystemOpensModally()
    {
        // A type outside the four: shown as a department system, saved as one.
        fixture_.db().exec(u"UPDATE 考评体系标识 SET 类型 = '其他', 被考核岗位类别代号 = '01' WHERE 体系编号 = 'KP01'"_s);
        Frm考评体系设置 w(fixture_.session());
        open(w);
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            Frm考评体系名称设置* h = header(w);
            if (!h)
                return;
            checked = child<QLineEdit>(*h, u"Text1(0)"_s)->text() == u"KP01"_s
                && child<QRadioButton>(*h, u"Option1(0)"_s)->isChecked()
                && !child<QRadioButton>(*h, u"Option1(1)"_s)->isEnabled()
                && child<QDateEdit>(*h, u"DTPicker1"_s)->date() == QDate(2026, 1, 1)
                && child<QPlainTextEdit>(*h, u"Text1(2)"_s)->toPlainText() == u"每季度末考评一次"_s;
            retype(child<QLineEdit>(*h, u"Text1(1)"_s), u"管理处考核"_s);
            click(*h, u"Command1"_s);
            h->close();
        });
        click(w, u"Command5"_s);
        QVERIFY(checked);
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(u'\n')));
        QCOMPARE(one(u"SELECT 体系名称 || ',' || 类型 || ',' || 被考核岗位类别代号 FROM 考评体系标识 WHERE 体系编号 COLLATE BINARY = 'KP01'"_s),
                 u"管理处考核,针对部门考核,01"_s);
        QCOMPARE(child<QListWidget>(w, u"List1"_s)->item(0)->text(), u"KP01 管理处考核"_s);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestSystemWindow)
#include "test_SystemWindow.moc"
