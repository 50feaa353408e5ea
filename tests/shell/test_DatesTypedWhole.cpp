// A date typed whole is the date the box holds, in every date box of every
// window the menu opens, through the real main window as a demo user opens
// it: typed over the box's whole text (Ctrl+A) or from its first part (Tab
// into it, a click into its year), with "-" or "/" between the parts or as
// eight digits, of another year or of the same one. A day the month has
// not got, or a text left short of a date, is refused with a message and
// the box keeps its date. The boxes are found in the windows themselves:
// every date box a window shows, enabled and taking typing, as it opens.
// For 组织考评's period and 减免签报's 减免日期 the date typed is the date
// their save writes, read back from the database file.

#include "shell/EveryWindowFixture.h"
#include "shell/MainMenu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

class TestDatesTypedWhole : public EveryWindowFixture {
    Q_OBJECT


    // The texts typed, for a box showing `shown`: what each must leave in
    // it (invalid: refused, the date kept).
    struct Typed {
        QString name;
        QString text;
        QDate date;
    };
    static QList<Typed> textsFor(const QDateTimeEdit* box, QDate shown)
    {
        const bool days = box->sectionCount() > 2 && box->sectionAt(2) == QDateTimeEdit::DaySection;
        const QDate low = box->minimumDate();
        const QDate high = box->maximumDate();
        const auto within = [&](QDate d) { return std::clamp(d, low, high); };
        const int other = shown.year() + (QDate(shown.year() + 1, 1, 1) <= high ? 1 : -1);
        const QDate anotherYear = within(QDate(other, shown.month() == 11 ? 10 : 11, days ? 5 : shown.day()));
        const QDate sameYear = within(QDate(shown.year(), shown.month() == 3 ? 4 : 3, days ? 7 : shown.day()));
        const QDate slashed = within(QDate(other, 1, days ? 9 : shown.day()));
        const QDate digits = within(QDate(other, 12, days ? 1 : shown.day()));
        const auto dashed = [days](QDate d) {
            return days ? d.toString(u"yyyy-MM-dd"_s) : d.toString(u"yyyy-MM"_s);
        };
        return {
            {u"another year"_s, dashed(anotherYear), anotherYear},
            {u"the same year"_s, dashed(sameYear), sameYear},
            {u"slashes"_s, days ? slashed.toString(u"yyyy/M/d"_s) : slashed.toString(u"yyyy/M"_s), slashed},
            {u"digits alone"_s, days ? digits.toString(u"yyyyMMdd"_s) : digits.toString(u"yyyyMM"_s), digits},
            {u"no such day"_s, days ? u"%1-02-30"_s.arg(other) : u"%1-13"_s.arg(other), QDate()},
            {u"partial"_s, days ? u"%1-1"_s.arg(other) : u"%1-"_s.arg(other), QDate()},
        };
    }

    // Each text typed into the box, come in by the way given, and the box
    // left by Tab: the date it holds judged, and what was told.
    QStringList typeInto(QDateTimeEdit* box, const QString& way)
    {
        QStringList problems;
        const bool days = box->sectionCount() > 2 && box->sectionAt(2) == QDateTimeEdit::DaySection;
        const QDate shown = box->date();
        for (const Typed& t : textsFor(box, shown)) {
            if (!box->isVisible() || !box->isEnabled())
                return problems;
            const QString what = u"%1, %2 \"%3\""_s.arg(boxName(box), t.name, t.text);
            const QDate before = box->date();
            if (const QString wrong = enterBox(box, way); !wrong.isEmpty()) {
                problems << what + u": "_s + wrong;
                continue;
            }
            fixture_.messages().clear();
            testing::drive::typeAtFocus(t.text);
            QTest::keyClick(box, Qt::Key_Tab);   // the box left
            settle();
            const QStringList told = fixture_.messages().texts();
            const QString refusal = u"“%1”不是有效的日期，请重新输入。"_s.arg(t.text);
            if (t.date.isValid()) {
                const QDate now = box->date();
                const bool same = days ? now == t.date : now.year() == t.date.year() && now.month() == t.date.month();
                if (!same)
                    problems << what + u": holds "_s + now.toString(Qt::ISODate);
                if (told.contains(refusal))
                    problems << what + u": refused"_s;
            } else {
                if (box->date() != before)
                    problems << what + u": holds "_s + box->date().toString(Qt::ISODate) + u", not "_s
                                    + before.toString(Qt::ISODate);
                if (!told.contains(refusal))
                    problems << what + u": nothing told, the messages: "_s + told.join(u" | "_s);
            }
        }
        return problems;
    }

    static QString menuItemOf(const QString& window)
    {
        for (const shell::MenuItemDef& d : shell::mainMenu())
            if (d.opens == window && !d.hidden)
                return d.name;
        return {};
    }

    // The date boxes a window shows as it opens, enabled and taking typing,
    // that show a year first.
    static QList<QDateTimeEdit*> dateBoxes(QWidget* w)
    {
        return typingBoxesStartingWith(w, QDateTimeEdit::YearSection);
    }

    // A fresh copy of the demo, no window open.
    void freshDemo()
    {
        session().windows().closeAll();
        main_.reset();
        settle();
        fixture_.reset();
        catalog::registerWindows(session());
    }

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    void init() { fixture_.messages().clear(); }

    // Every window the menu or the registry opens, each date box it shows,
    // come into by Tab, a click into its year and Ctrl+A. The windows that
    // make date boxes show them as they open (the rest take none here).
    void everyDateBoxTakesADateTypedWhole_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("way");
        for (const auto& [item, window] : registeredWindows())
            for (const QString& way : {u"Tab"_s, u"a click"_s, u"Ctrl+A"_s})
                QTest::addRow("%s, %s", qPrintable(window), qPrintable(way)) << item << window << way;
    }
    void everyDateBoxTakesADateTypedWhole()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, way);
        static const QStringList showingDates{
            u"Frm小区经理日志"_s, u"Frm经理日志"_s, u"frm员工考勤情况"_s, u"frmXZ文件柜"_s, u"frmKRP减免签报"_s,
            u"frm业户更名签报"_s, u"frm考评"_s, u"frmKRP产权变更签报"_s, u"frmKRP房屋性质变更签报"_s,
            u"frmKRP收费标准调整签报"_s, u"frmKRP签报信息汇总"_s, u"frm合同付款处理"_s, u"frm合同信息浏览"_s};
        platform::ChildWindow* w = open(item, window, false, {});
        QVERIFY(w);
        settle();
        const QList<QDateTimeEdit*> boxes = dateBoxes(w);
        QCOMPARE(!boxes.isEmpty(), showingDates.contains(window));
        QStringList problems;
        for (QDateTimeEdit* box : boxes)
            problems << typeInto(box, way);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
        session().windows().closeAll();
    }

    // 组织考评 showing today: the period's 从 typed whole (over its text
    // selected, from its year by Tab or a click), 至 from its year, and the
    // run organised; the period 考评表索引 stores is the one typed.
    void theEvaluationPeriodTypedIsStored_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("Ctrl+A, another year") << u"Ctrl+A"_s << u"2026-12-01"_s << u"2026-12-31"_s;
        QTest::newRow("Tab, slashes") << u"Tab"_s << u"2026/1/1"_s << u"2026/3/31"_s;
        QTest::newRow("a click, eight digits") << u"a click"_s << u"20251001"_s << u"20251231"_s;
    }
    void theEvaluationPeriodTypedIsStored()
    {
        QFETCH(QString, way);
        QFETCH(QString, from);
        QFETCH(QString, to);
        freshDemo();
        platform::ChildWindow* w = open(menuItemOf(u"frm考评"_s), u"frm考评"_s, false, u"0002"_s, defaultMain,
                                        u"GW004"_s);   // 王芳, 人力资源部经理
        QVERIFY(w);
        settle();
        auto* systems = testing::drive::child<QListWidget>(*w, u"List1"_s);
        testing::drive::clickRow(systems, 0);
        settle();
        QVERIFY(testing::drive::child<QPushButton>(*w, u"Command2"_s)->isEnabled());
        auto* start = testing::drive::child<QDateEdit>(*w, u"DTP1(0)"_s);
        auto* end = testing::drive::child<QDateEdit>(*w, u"DTP1(1)"_s);
        QCOMPARE(enterBox(start, way), QString());
        testing::drive::typeAtFocus(from);
        QTest::keyClick(start, Qt::Key_Tab);
        QCOMPARE(enterBox(end, u"a click"_s), QString());
        testing::drive::typeAtFocus(to);
        QTest::keyClick(end, Qt::Key_Tab);
        testing::drive::type(testing::drive::child<QLineEdit>(*w, u"Text2"_s), u"整理期间"_s);
        fixture_.messages().clear();
        fixture_.messages().answers = {platform::Answer::Yes};
        QTest::mouseClick(testing::drive::child<QPushButton>(*w, u"Command2"_s), Qt::LeftButton);
        QVERIFY2(fixture_.messages().texts().contains(u"考评组织处理完成"_s),
                 qPrintable(fixture_.messages().texts().join(u" | "_s)));
        const auto iso = [](const QString& typed) {
            const QString digits = QString(typed).remove(u'-').remove(u'/');
            const QStringList parts = typed.split(QRegularExpression(u"[-/]"_s));
            const QDate d = parts.size() == 3 ? QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt())
                                              : QDate::fromString(digits, u"yyyyMMdd"_s);
            return d.toString(Qt::ISODate);
        };
        QCOMPARE(fixture_.directly(u"SELECT DISTINCT substr(考评起始日期, 1, 10) || ' ' || substr(考评终止日期, 1, 10)"
                                   " FROM 考评表索引 NOT INDEXED WHERE 考评表名称 = '整理期间' COLLATE BINARY"_s),
                 QStringList{iso(from) + u' ' + iso(to)});
        session().windows().closeAll();
    }

    // 减免签报 as 周杰 drafts a one-off waiver: its 减免日期 typed whole
    // over the date shown, and the sheet saved; 签报减免信息 stores the
    // date typed.
    void theWaiverDateTypedIsStored_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("Ctrl+A, the year before") << u"Ctrl+A"_s << u"2025-11-05"_s << u"2025-11-05"_s;
        QTest::newRow("Tab, the year after") << u"Tab"_s << u"2027-01-09"_s << u"2027-01-09"_s;
        QTest::newRow("a click, slashes") << u"a click"_s << u"2025/11/5"_s << u"2025-11-05"_s;
        QTest::newRow("Ctrl+A, eight digits") << u"Ctrl+A"_s << u"20270109"_s << u"2027-01-09"_s;
    }
    void theWaiverDateTypedIsStored()
    {
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        freshDemo();
        platform::ChildWindow* w = open(menuItemOf(u"frmKRP减免签报"_s), u"frmKRP减免签报"_s, false, u"0009"_s);
        QVERIFY(w);   // 周杰, 阳光花园's drafter
        settle();
        const auto pick = [](QComboBox* box) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Home);
        };
        QTest::mouseClick(testing::drive::child<QPushButton>(*w, u"Command8"_s), Qt::LeftButton);
        pick(testing::drive::child<QComboBox>(*w, u"Combo1"_s));
        auto* rooms = testing::drive::child<QTreeWidget>(*w, u"TreeView1"_s);
        rooms->expandAll();
        const QList<QTreeWidgetItem*> room = rooms->findItems(u"101室  [刘一]"_s, Qt::MatchExactly | Qt::MatchRecursive);
        QVERIFY(!room.isEmpty());
        rooms->scrollToItem(room.first());
        QTest::mouseClick(rooms->viewport(), Qt::LeftButton, {}, rooms->visualItemRect(room.first()).center());
        testing::drive::type(testing::drive::child<QPlainTextEdit>(*w, u"Text1"_s), u"业户长期出差"_s);
        pick(testing::drive::child<QComboBox>(*w, u"Combo3"_s));
        // From three months back, by the arrows in the month.
        auto* fromMonth = testing::drive::child<QDateEdit>(*w, u"DTPicker5"_s);
        testing::drive::clickIntoPart(fromMonth, 1);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(fromMonth, Qt::Key_Down);
        auto* date = testing::drive::child<QDateEdit>(*w, u"DTPicker3"_s);
        QCOMPARE(enterBox(date, way), QString());
        testing::drive::typeAtFocus(typed);
        QTest::keyClick(date, Qt::Key_Tab);
        testing::drive::type(testing::drive::child<QLineEdit>(*w, u"Text11"_s), u"100"_s);
        fixture_.messages().clear();
        QTest::mouseClick(testing::drive::child<QPushButton>(*w, u"Command1"_s), Qt::LeftButton);
        QVERIFY2(fixture_.messages().texts().isEmpty(), qPrintable(fixture_.messages().texts().join(u" | "_s)));
        QCOMPARE(fixture_.directly(u"SELECT substr(减免日期, 1, 10) FROM 签报减免信息 NOT INDEXED"
                                   " WHERE ID = (SELECT MAX(ID) FROM 签报减免信息)"_s),
                 QStringList{stored});
        session().windows().closeAll();
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestDatesTypedWhole)
#include "test_DatesTypedWhole.moc"
