#include "evaluation/entry/frm考评小结输入.h"
#include "evaluation/SheetFixture.h"
#include "platform/ActionLabel.h"
#include "platform/FlexGrid.h"
#include "support/Drive.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace testing::drive;
using evaluation::entry::frm考评小结输入;

// The self-summary window driven as 杨磊 (主任 of 阳光花园管理处) writes,
// saves and submits the summaries of his office's sheet.
class TestSummaryWindow : public QObject {
    Q_OBJECT
    testing::TestDb f_;
    qint64 sheet_ = 0;
    qint64 second_ = 0;

    static void clickCell(platform::FlexGrid* grid, int row, int col)
    {
        const QRect cell = grid->visualRect(grid->gridModel()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void typeChinese(QWidget* w, const QString& text)
    {
        w->setFocus();
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w, &e);
    }
    QString one(const QString& sql) { return f_.directly(sql).join(u','); }

private slots:
    void init()
    {
        f_.reset();
        f_.messages().clear();
        f_.clock().fix(QDateTime(QDate(2026, 12, 22), QTime(16, 5, 7)));
        sheet_ = testing::addSheet(f_, {.number = u"KP01-SW-1"_s});
        testing::addLine(f_, sheet_, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        testing::addLine(f_, sheet_, {.item = u"安全管理"_s, .weight = 30});
        second_ = testing::addSheet(f_, {.number = u"KP01-SW-2"_s, .name = u"2026年第三季度"_s});
        testing::addLine(f_, second_, {.item = u"服务质量"_s, .weight = 40, .summary = true});
        f_.loginAs(u"0006"_s, u"杨磊"_s, u"0105"_s, u"阳光花园管理处"_s, QString());
        f_.session().user.CurrentPostCode = u"GW006"_s;
    }

    void writeSaveAndSubmit()
    {
        frm考评小结输入 w(f_.session());
        w.resize(1300, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* pending = child<platform::FlexGrid>(w, u"MSFlexGrid1"_s);
        auto* editor = child<platform::FlexGrid>(w, u"MSFlexGrid2"_s);
        QCOMPARE(pending->rows(), 3);
        QCOMPARE(child<QLabel>(w, u"Label1(7)"_s)->text(), u"2 份"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(13)"_s)->text(), u"0 份"_s);
        const int row = pending->textMatrix(1, 8).toLongLong() == sheet_ ? 1 : 2;

        clickCell(pending, row, 6);   // "小结"
        QVERIFY(child<QFrame>(w, u"Picture4"_s)->isVisible());
        QCOMPARE(editor->rows(), 2);
        QCOMPARE(editor->textMatrix(0, 0), u"服务质量"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(10)"_s)->text(), u"共 1 项"_s);
        QVERIFY(child<platform::ActionLabel>(w, u"Label1(4)"_s)->isEnabled());

        // Submitting before anything is stored is refused.
        f_.messages().answers << platform::Answer::Yes;
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(5)"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts().last(), u"还有项目的小结没有输入，请输入"_s);

        clickCell(editor, 1, 0);
        auto* text = child<QPlainTextEdit>(w, u"Text1"_s);
        QVERIFY(text->isVisible());
        typeChinese(text, u"本季度满意度提升"_s);
        QCOMPARE(editor->textMatrix(1, 0), u"本季度满意度提升"_s);
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(4)"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts().last(), u"保存完成"_s);
        QCOMPARE(one(u"SELECT 小结 FROM 考评表 NOT INDEXED WHERE 考评表索引ID = %1 AND 有小结 = 1"_s.arg(sheet_)),
                 u"本季度满意度提升"_s);

        // Choosing another list row does not change which sheet is submitted.
        clickCell(child<platform::FlexGrid>(w, u"MSFlexGrid1"_s), row == 1 ? 2 : 1, 2);
        f_.messages().answers << platform::Answer::Yes;
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(5)"_s), Qt::LeftButton);
        QCOMPARE(one(u"SELECT COALESCE(考评小结提交日期, '-') FROM 考评表索引 WHERE 考评表ID = %1"_s.arg(sheet_)),
                 u"2026-12-22 16:05:07.000"_s);
        QCOMPARE(one(u"SELECT COALESCE(考评小结提交日期, '-') FROM 考评表索引 WHERE 考评表ID = %1"_s.arg(second_)),
                 u"-"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(7)"_s)->text(), u"1 份"_s);
        QCOMPARE(child<QLabel>(w, u"Label1(13)"_s)->text(), u"1 份"_s);

        // Submitting again does nothing: the editor no longer holds an open sheet.
        const int shown = f_.messages().texts().size();
        QTest::mouseClick(child<platform::ActionLabel>(w, u"Label1(5)"_s), Qt::LeftButton);
        QCOMPARE(f_.messages().texts().size(), shown);
    }
};

QTEST_MAIN(TestSummaryWindow)
#include "test_SummaryWindow.moc"
