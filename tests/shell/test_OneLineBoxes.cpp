// The keyboard and paste rules of one-line, date and time boxes, under the
// client's own application object, in the real windows: Tab leaves a date
// box (its parts are reached by the arrow keys or a click, and typed over),
// and a text pasted into a one-line box with a line break keeps its first
// line, which is what is stored. A figure box's own key filter still refuses
// Ctrl+V. Tab goes through a panel's boxes in the order they are laid out.

#include "claims/entry/frm报销单处理.h"
#include "documents/desk/frmXZQuenlor.h"
#include "files/Frm公司文件上传.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FormHelpers.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"
#include "worklog/Frm小区经理日志.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using testing::drive::child;

class TestOneLineBoxes : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    QTemporaryDir dir_;

    // The text on the clipboard, pasted into the box that has the focus
    // with Ctrl+V, or with Shift+Insert.
    static void paste(QWidget* box, const QString& text, bool shiftInsert = false)
    {
        QGuiApplication::clipboard()->setText(text);
        if (shiftInsert)
            QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    static void clickInto(QWidget* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTRY_VERIFY(box->hasFocus());
    }
    void logInAs杨磊()
    {
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0006"_s;
        u.CurrentUserName = u"杨磊"_s;
        u.CurrentDeptCode = u"0105"_s;
        u.CurrentPostCode = u"GW006"_s;
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.fileDialogs().clear();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
        fixture_.db().exec(u"DELETE FROM office工作日志 WHERE 提交日期 IS NULL"_s);
    }

    // 复查时间 in the work log: the day reached with Right and typed, then
    // Down; two Tabs and a Down meant for the 复查人 list leave the date as
    // it is, Shift+Tab comes back into the box, and 存盘 stores the date set.
    void aDateBoxIsLeftByTab()
    {
        logInAs杨磊();
        worklog::Frm小区经理日志 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1300, 900));
        testing::drive::makeActive(&w);
        auto* date = child<QDateEdit>(w, u"DTPicker2"_s);
        auto* checker = child<QComboBox>(w, u"Combo2"_s);
        QCOMPARE(date->date(), QDate(2026, 12, 11));
        QTest::mouseClick(date->findChild<QLineEdit*>(), Qt::LeftButton, {}, QPoint(4, date->height() / 2));
        QTRY_VERIFY(date->hasFocus());
        QCOMPARE(date->currentSection(), QDateTimeEdit::YearSection);
        QTest::keyClick(date, Qt::Key_Right);
        QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);
        QTest::keyClick(date, Qt::Key_Right);
        QTest::keyClick(date, Qt::Key_Right);   // no part after the day: it stays there
        QCOMPARE(date->currentSection(), QDateTimeEdit::DaySection);
        QTest::keyClicks(date, u"15"_s);
        QTest::keyClick(date, Qt::Key_Down);
        QCOMPARE(date->date(), QDate(2026, 12, 14));
        QTest::keyClick(date, Qt::Key_Left);
        QCOMPARE(date->currentSection(), QDateTimeEdit::MonthSection);

        QTest::keyClick(date, Qt::Key_Tab);
        QVERIFY(!date->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), checker);
        QTest::keyClick(checker, Qt::Key_Down);
        QCOMPARE(date->date(), QDate(2026, 12, 14));
        QTest::keyClick(checker, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), date);
        QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!date->hasFocus());
        QCOMPARE(date->date(), QDate(2026, 12, 14));

        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(fixture_.directly(u"SELECT 复查时间 FROM office工作日志 NOT INDEXED WHERE 操作员工号 = '0006'"
                                   " COLLATE BINARY AND 提交日期 IS NULL"_s),
                 QStringList{u"2026-12-14"_s});
    }

    // 复查时间 in the work log: a click into its year and 2027 typed give
    // that year; a click into its month (12) and Up give month 1 of the same
    // year; 存盘 stores the date shown. Full-width digits, as a Chinese input
    // method types them, as keys or as the text it takes, go in as digits.
    void aDatePartClickedIsTypedOver_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("taken");   // the input method's taken text, else keys
        QTest::newRow("digits") << u"2027"_s << u"05"_s << false;
        QTest::newRow("full-width digits") << u"２０２７"_s << u"０５"_s << false;
        QTest::newRow("full-width digits an input method takes") << u"２０２７"_s << u"０５"_s << true;
    }
    void aDatePartClickedIsTypedOver()
    {
        QFETCH(QString, year);
        QFETCH(QString, day);
        QFETCH(bool, taken);
        const auto typeInto = [taken](QDateEdit* box, const QString& text) {
            if (!taken) {
                testing::drive::typeAtFocus(text);   // digits as their keys, full-width ones as a method types them
                return;
            }
            QInputMethodEvent word;
            word.setCommitString(text);
            QCoreApplication::sendEvent(box, &word);
        };
        logInAs杨磊();
        worklog::Frm小区经理日志 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1300, 900));
        testing::drive::makeActive(&w);
        auto* date = child<QDateEdit>(w, u"DTPicker2"_s);
        QCOMPARE(date->date(), QDate(2026, 12, 11));
        testing::drive::clickIntoPart(date, 0);
        QTRY_VERIFY(date->hasFocus());
        typeInto(date, year);
        QCOMPARE(date->date(), QDate(2027, 12, 11));
        testing::drive::clickIntoPart(date, 1);
        QTest::keyClick(date, Qt::Key_Up);
        QCOMPARE(date->date(), QDate(2027, 1, 11));
        testing::drive::clickIntoPart(date, 2);
        typeInto(date, day);
        QCOMPARE(date->date(), QDate(2027, 1, 5));

        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(fixture_.directly(u"SELECT 复查时间 FROM office工作日志 NOT INDEXED WHERE 操作员工号 = '0006'"
                                   " COLLATE BINARY AND 提交日期 IS NULL"_s),
                 QStringList{u"2027-01-05"_s});
    }

    // In the desk's search conditions Tab goes down the criteria as they
    // are laid out: each check box, then its own box (and its picker
    // button); each date box is one stop.
    void tabGoesFromEachSearchCriterionToItsBox()
    {
        auto& u = fixture_.session().user;
        u = {};
        u.CurrentUserCode = u"0001"_s;
        documents::frmXZQuenlor w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1200, 800));
        testing::drive::makeActive(&w);
        QTest::mouseClick(w.Label1(93), Qt::LeftButton);
        auto* conditions = child<QWidget>(w, u"Picture16"_s);
        QTest::mouseClick(child<QLabel>(w, u"Label1(108)"_s), Qt::LeftButton);
        QVERIFY(conditions->isVisible());
        auto* first = child<QCheckBox>(w, u"Check7(0)"_s);
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
        const QStringList expected{u"Text25(0)"_s, u"Check7(1)"_s, u"Text25(1)"_s, u"Command39"_s, u"Check7(2)"_s,
                                   u"Text25(2)"_s, u"Check7(3)"_s, u"DTPicker1(0)"_s, u"DTPicker1(1)"_s,
                                   u"Check7(4)"_s, u"Text25(3)"_s, u"Command1"_s, u"Check7(5)"_s, u"Text25(4)"_s};
        QStringList seen;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!expected.contains(QApplication::focusWidget()->objectName()));
        QVERIFY(conditions->isAncestorOf(QApplication::focusWidget()));
        // Shift+Tab walks the same way back.
        for (qsizetype i = expected.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), expected.at(i));
        }
    }

    // The work log's 天气, pasted with each paste key and each kind of line
    // break: the box and the stored log keep the first line.
    void aPastedWeatherKeepsItsFirstLine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("shiftInsert");   // else Ctrl+V
        const bool ctrlV = false;
        const bool shiftInsert = true;
        QTest::newRow("Ctrl+V, \\r\\n") << u"晴\r\n多云"_s << ctrlV;
        QTest::newRow("Ctrl+V, \\n") << u"晴\n多云"_s << ctrlV;
        QTest::newRow("Ctrl+V, \\r") << u"晴\r多云"_s << ctrlV;
        QTest::newRow("Ctrl+V, U+2028") << u"晴\u2028多云"_s << ctrlV;
        QTest::newRow("Ctrl+V, U+2029") << u"晴\u2029多云"_s << ctrlV;
        QTest::newRow("Ctrl+V, U+0085") << u"晴\u0085多云"_s << ctrlV;
        QTest::newRow("Shift+Insert, \\n") << u"晴\n多云"_s << shiftInsert;
    }
    void aPastedWeatherKeepsItsFirstLine()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, shiftInsert);
        logInAs杨磊();
        worklog::Frm小区经理日志 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1300, 900));
        testing::drive::makeActive(&w);
        auto* weather = child<QLineEdit>(w, u"Text6"_s);
        clickInto(weather);
        paste(weather, pasted, shiftInsert);
        QCOMPARE(weather->text(), u"晴"_s);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(fixture_.directly(u"SELECT 天气 FROM office工作日志 NOT INDEXED WHERE 操作员工号 = '0006'"
                                   " COLLATE BINARY AND 提交日期 IS NULL"_s),
                 QStringList{u"晴"_s});
    }

    // The work log's 天气 (50 characters), a text pasted that the limit
    // cuts inside its last character: the box keeps the whole characters
    // before it, and the stored log the same.
    void aPasteCutAtTheLimitKeepsWholeCharacters_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::newRow("an emoji") << QString(49, u'晴') + u"😀"_s << QString(49, u'晴');
        QTest::newRow("an emoji and its skin tone") << QString(47, u'晴') + u"👍🏽"_s << QString(47, u'晴');
        QTest::newRow("an emoji that fits") << QString(48, u'晴') + u"😀多云"_s << QString(48, u'晴') + u"😀"_s;
    }
    void aPasteCutAtTheLimitKeepsWholeCharacters()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        logInAs杨磊();
        worklog::Frm小区经理日志 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1300, 900));
        testing::drive::makeActive(&w);
        auto* weather = child<QLineEdit>(w, u"Text6"_s);
        clickInto(weather);
        paste(weather, pasted);
        QCOMPARE(weather->text(), kept);
        QTest::mouseClick(child<QPushButton>(w, u"Command3"_s), Qt::LeftButton);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"工作日志已经保存！"_s});
        QCOMPARE(fixture_.directly(u"SELECT 天气 FROM office工作日志 NOT INDEXED WHERE 操作员工号 = '0006'"
                                   " COLLATE BINARY AND 提交日期 IS NULL"_s),
                 QStringList{kept});
    }

    // A company file's 文件名称 and 文件类别 (the box of an editable list)
    // pasted with two lines: the file is stored under the first.
    void aPastedFileNameKeepsItsFirstLine()
    {
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = u"0002"_s;
        fixture_.session().user.CurrentPostCode = u"GW002"_s;
        QFile attachment(dir_.filePath(u"rules.txt"_s));
        QVERIFY(attachment.open(QIODevice::WriteOnly));
        attachment.write("rules");
        attachment.close();
        files::Frm公司文件上传 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        testing::drive::click(w, u"Command1"_s);
        auto* number = child<QLineEdit>(w, u"Text1(0)"_s);
        clickInto(number);
        QTest::keyClicks(number, u"WJ-PASTE"_s);
        auto* name = child<QLineEdit>(w, u"Text1(1)"_s);
        clickInto(name);
        paste(name, u"物业管理制度（2026版）\n第二行"_s);
        QCOMPARE(name->text(), u"物业管理制度（2026版）"_s);
        auto* category = child<QComboBox>(w, u"Combo1"_s);
        clickInto(category->lineEdit());
        category->lineEdit()->selectAll();
        paste(category, u"制度\n通知"_s);
        QCOMPARE(category->currentText(), u"制度"_s);
        auto* level = child<QLineEdit>(w, u"Text4"_s);
        clickInto(level);
        QTest::keyClicks(level, u"1"_s);
        QTest::mouseClick(child<QCheckBox>(w, u"DownLoad"_s), Qt::LeftButton);   // a text file may be downloaded
        fixture_.fileDialogs().answers << attachment.fileName();
        testing::drive::click(w, u"Command5(1)"_s);
        testing::drive::click(w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"新增成功!"_s);
        QCOMPARE(fixture_.directly(u"SELECT 文件名称 || '|' || 文件类别 FROM 公司文件信息 NOT INDEXED"
                                   " WHERE 编号 = 'WJ-PASTE' COLLATE BINARY"_s),
                 QStringList{u"物业管理制度（2026版）|制度"_s});
    }

    // A claim line's amount editor judges what is pasted with its validator:
    // the first line of a figure written with a comma goes in as the figure
    // and is saved; a first line that is no figure is refused whole.
    void aPastedAmountIsJudgedOnItsFirstLine()
    {
        fixture_.withoutApprovalDemoClaims();
        fixture_.clock().fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        fixture_.loginAs(u"0010"_s, u"吴刚"_s, u"0104"_s, u"工程部"_s, u"02"_s);
        claims::frm报销单处理 w(fixture_.session());
        QVERIFY(testing::drive::showAt(w, 1024, 700));
        testing::drive::makeActive(&w);
        testing::drive::click(w, u"cmdNew"_s);
        auto* lines = child<platform::FlexGrid>(w, u"MSFlexGrid5"_s);
        auto* amount = child<QLineEdit>(w, u"Text2"_s);
        testing::drive::clickCell(lines, 1, 4);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(amount));
        paste(amount, u"约60\n300"_s);
        QCOMPARE(amount->text(), QString());
        paste(amount, u"2,000.00\n第二行"_s);
        QCOMPARE(amount->text(), u"2000.00"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        QCOMPARE(lines->textMatrix(1, 4), u"2000.00"_s);

        child<QComboBox>(w, u"Text5(1)"_s)->setCurrentText(u"差旅费"_s);
        testing::drive::clickCell(lines, 1, 1);
        auto* summary = lines->viewport()->findChild<QLineEdit*>(u"Text1"_s);
        QVERIFY(summary);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(summary));
        paste(summary, u"出差\n北京"_s);
        w.MSFlexGrid5_Click(1, 2);
        w.设置科目(u"660202"_s, u"差旅费"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes};
        testing::drive::click(w, u"Label1(32)"_s);
        QCOMPARE(fixture_.messages().texts().value(0), u"保存成功"_s);
        QCOMPARE(fixture_.directly(u"SELECT 摘要 || '|' || printf('%.2f', 金额) FROM 报销单明细 NOT INDEXED"
                                   " WHERE 报销单ID = (SELECT MAX(报销单ID) FROM 报销单表 NOT INDEXED)"_s),
                 QStringList{u"出差|2000.00"_s});
    }

    // A figure box's filter lets both paste keys by: Ctrl+V, as Shift+Insert,
    // pastes the first line of a text of several, and nothing is refused.
    void aFigureBoxPastesTheFirstLineByEitherKey()
    {
        QWidget window;
        auto* figure = new QLineEdit(&window);
        shell::attachDecimalKeyFilter(fixture_.session(), figure);
        window.show();
        testing::drive::makeActive(&window);
        clickInto(figure);
        paste(figure, u"12\n34"_s);
        QCOMPARE(figure->text(), u"12"_s);
        paste(figure, u"12\n34"_s, true);
        QCOMPARE(figure->text(), u"1212"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList());
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestOneLineBoxes)
#include "test_OneLineBoxes.moc"
