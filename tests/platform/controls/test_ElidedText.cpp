#include "platform/controls/ElidedText.h"
#include "support/GuardedMain.h"

#include "platform/controls/UiHelpers.h"
#include "support/Drive.h"
#include "support/LongName.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::ElidedComboBox;
using platform::ElidedLabel;
using testing::longName;

// A label or a drop-down list holding a long stored name keeps to the room
// its window gives it, shows the name cut with an ellipsis and gives the
// whole name as its tip; a short name shows whole.
class TestElidedText : public QObject {
    Q_OBJECT

private slots:
    void aLabelHoldsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << u"一季度"_s << false;
        QTest::newRow("long") << longName() << true;
    }
    void aLabelHoldsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QCOMPARE(longName().toUcs4().size(), 145);
        QWidget window;
        auto* box = new QVBoxLayout(&window);
        auto* label = new ElidedLabel(&window);
        box->addWidget(label);
        QVERIFY(testing::drive::showAt(window, 300, 120));
        label->setWholeText(text);
        QCoreApplication::processEvents();
        QCOMPARE(window.width(), 300);
        QVERIFY(window.rect().contains(label->geometry()));
        QCOMPARE(label->wholeText(), text);
        if (cut) {
            QVERIFY(label->text() != text);
            QVERIFY(label->text().endsWith(u"…"_s));
            QVERIFY(text.startsWith(label->text().chopped(1)));
            QCOMPARE(label->toolTip(), text);
        } else {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->toolTip(), QString());
        }
        // Widened enough, the label shows the text whole.
        window.resize(label->fontMetrics().horizontalAdvance(text) + 100, 120);
        QCoreApplication::processEvents();
        QCOMPARE(label->text(), text);
        QCOMPARE(label->toolTip(), QString());
    }

    void aDropDownListHoldsItsEntries()
    {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* list = new ElidedComboBox(&window);
        row->addWidget(list, 1);
        list->addItem(u"2026-03-31 ["_s + longName() + u']');
        list->addItem(u"2026-06-30 [二季度]"_s);
        QVERIFY(testing::drive::showAt(window, 300, 60));
        QCOMPARE(window.width(), 300);
        QVERIFY(window.rect().contains(list->geometry()));
        list->setCurrentIndex(0);
        QCOMPARE(list->toolTip(), list->itemText(0));
        QVERIFY(list->shownText().endsWith(u"…"_s));
        QVERIFY(list->shownText().size() < list->itemText(0).size());
        QCOMPARE(list->itemData(0, Qt::ToolTipRole).toString(), list->itemText(0));
        list->setCurrentIndex(1);
        QCOMPARE(list->shownText(), u"2026-06-30 [二季度]"_s);
        QCOMPARE(list->toolTip(), u"2026-06-30 [二季度]"_s);
    }

    // A list in report view narrower than its columns' widths: they share its
    // width, every one in view, each at least its heading; a text cut shows
    // whole in its tip, one shown whole has none; wide again, the columns
    // take their widths.
    void aListSharesItsWidth()
    {
        QTreeWidget list;
        list.setRootIsDecorated(false);
        list.setHeaderLabels({u"文件编号"_s, u"主题"_s, u"发件日期"_s});
        auto* row = new QTreeWidgetItem(&list, {u"XZ-1"_s, u"关于"_s + longName() + u"的通知"_s, u"2026-12-15 10:30:00"_s});
        platform::shareListWidth(&list, {3000, 4000, 2000});
        QVERIFY(testing::drive::showAt(list, 300, 200));
        QCoreApplication::processEvents();
        QHeaderView* header = list.header();
        QVERIFY2(header->length() <= list.viewport()->width(),
                 qPrintable(u"%1 of %2"_s.arg(header->length()).arg(list.viewport()->width())));
        for (int c = 0; c < 3; ++c)
            QVERIFY(header->sectionSize(c) >= header->sectionSizeHint(c));
        QVERIFY2(header->sectionSize(1) > header->sectionSize(2),
                 qPrintable(u"%1 %2 %3 of %4"_s.arg(header->sectionSize(0)).arg(header->sectionSize(1))
                                .arg(header->sectionSize(2)).arg(list.viewport()->width())));
        const auto tipAt = [&](int col) {
            const QRect cell = list.visualRect(list.model()->index(0, col));
            QHelpEvent help(QEvent::ToolTip, cell.center(), list.viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list.viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(0), QString());
        QCOMPARE(tipAt(1), row->text(1));
        list.resize(1000, 200);
        QCoreApplication::processEvents();
        QCOMPARE(header->sectionSize(0), platform::twipsToPixels(&list, 3000));
        QCOMPARE(header->sectionSize(1), platform::twipsToPixels(&list, 4000));
    }

    // The keys read what a list or tree cuts: a key that makes current a row
    // whose subject its column cuts (a list whose columns share its width),
    // or a node that runs past the tree's view (showTreeTextsWhole), shows
    // the whole text in the tip below it; a row or node shown whole, a
    // click, the keys leaving the view or a move by code take it away or
    // show none, Esc puts it away leaving the dialog open, and Shift+F1
    // shows it. The entries: a short one, a long one, a short one (in the
    // tree, under a short node), the first current.
    void theKeysReadWhatAViewCuts_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("tip");    // the long text shows in the tip after the steps
        QTest::addColumn<bool>("shown");  // the dialog still open
        for (const QString& view : {u"list"_s, u"tree"_s}) {
            const auto row = [&view](const char* name) { return qPrintable(view + u": "_s + QLatin1String(name)); };
            QTest::newRow(row("Down onto the long entry")) << view << QStringList{u"key Down"_s} << true << true;
            QTest::newRow(row("on to a short entry")) << view << QStringList{u"key Down"_s, u"key Down"_s} << false
                                                      << true;
            QTest::newRow(row("Up back onto the long entry"))
                << view << QStringList{u"key Down"_s, u"key Down"_s, u"key Up"_s} << true << true;
            QTest::newRow(row("Esc puts the tip away")) << view << QStringList{u"key Down"_s, u"key Escape"_s} << false
                                                        << true;
            QTest::newRow(row("Esc again closes the dialog"))
                << view << QStringList{u"key Down"_s, u"key Escape"_s, u"key Escape"_s} << false << false;
            QTest::newRow(row("a click on the long entry")) << view << QStringList{u"click 1"_s} << false << true;
            QTest::newRow(row("Shift+F1 on the entry clicked"))
                << view << QStringList{u"click 1"_s, u"key Shift+F1"_s} << true << true;
            QTest::newRow(row("Shift+F1 on a short entry")) << view << QStringList{u"key Shift+F1"_s} << false << true;
            QTest::newRow(row("the keys leave the view")) << view << QStringList{u"key Down"_s, u"key Tab"_s} << false
                                                          << true;
            QTest::newRow(row("the code moves off the entry"))
                << view << QStringList{u"key Down"_s, u"code 0"_s} << false << true;
        }
    }

    void theKeysReadWhatAViewCuts()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, steps);
        QFETCH(bool, tip);
        QFETCH(bool, shown);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        QDialog dialog;
        auto* list = new QTreeWidget(&dialog);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(list);
        layout->addWidget(new QLineEdit(&dialog));
        const QString text = u"关于"_s + longName() + u"的通知"_s;
        QList<QTreeWidgetItem*> entries;
        if (view == u"list"_s) {
            list->setRootIsDecorated(false);
            list->setHeaderLabels({u"文件编号"_s, u"主题"_s, u"发件日期"_s});
            for (const QString& s : {u"通知"_s, text, u"请示"_s})
                entries << new QTreeWidgetItem(list, {u"XZ-1"_s, s, u"2026-12-15"_s});
            platform::shareListWidth(list, {1200, 4000, 1600});
            dialog.resize(420, 240);
        } else {
            list->setHeaderHidden(true);
            entries << new QTreeWidgetItem(list, {u"待审批"_s});
            for (const QString& s : {text, u"请示"_s})
                entries << new QTreeWidgetItem(entries.first(), {s});
            list->expandAll();
            platform::showTreeTextsWhole(list);
            dialog.resize(260, 240);
        }
        list->setCurrentItem(entries.first());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCoreApplication::processEvents();
        const QRect cell = list->visualRect(list->indexFromItem(entries[1], view == u"list"_s ? 1 : 0));
        QVERIFY(list->fontMetrics().horizontalAdvance(text) > std::min(cell.right(), list->viewport()->width()) - cell.left());
        list->setFocus(Qt::TabFocusReason);
        for (const QString& step : std::as_const(steps)) {
            const QStringList part = step.split(u' ');
            if (part[0] == u"key"_s) {
                const QKeySequence key = QKeySequence::fromString(part[1]);
                QVERIFY(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
            } else if (part[0] == u"click"_s) {
                testing::drive::clickNode(list, entries[part[1].toInt()]);
            } else {
                list->setCurrentItem(entries[part[1].toInt()]);
            }
        }
        QCOMPARE(dialog.isVisible(), shown);
        if (!shown)
            return;
        if (tip) {
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), text);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list));
        } else {
            QTRY_VERIFY(!QToolTip::isVisible());
        }
        QToolTip::hideText();
    }

    // Beside a subject that gives way, a kind's long name widens its column
    // where the list has the room; short of room, it gives that back before
    // the subject goes below the width asked for it, and shows whole in its
    // tip; shorter still, the two share what is left.
    void aWidenedNameGivesBackBeforeTheTitle()
    {
        QTreeWidget list;
        list.setRootIsDecorated(false);
        list.setHeaderLabels({u"文件编号"_s, u"主题"_s, u"文件类型"_s, u"发件日期"_s});
        new QTreeWidgetItem(&list, {u"XZ-1"_s, u"关于"_s + longName() + u"的请示"_s, u"物业工程维修及设施设备更新改造类请示"_s,
                                    u"2026-12-15"_s});
        platform::shareListWidth(&list, {1000, 3000, 1400, 1400}, 1, {2});
        QVERIFY(testing::drive::showAt(list, 1000, 200));
        QCoreApplication::processEvents();
        QHeaderView* header = list.header();
        const int kindWhole = header->sectionSize(2);
        QVERIFY(kindWhole > platform::twipsToPixels(&list, 1400));
        const int subjectAsked = platform::twipsToPixels(&list, 3000);
        // Narrower than all, but room for the subject as asked.
        list.resize(header->sectionSize(0) + subjectAsked + 2 * platform::twipsToPixels(&list, 1400) + 40, 200);
        QCoreApplication::processEvents();
        QVERIFY2(header->length() <= list.viewport()->width(),
                 qPrintable(u"%1 of %2"_s.arg(header->length()).arg(list.viewport()->width())));
        QVERIFY2(header->sectionSize(1) >= subjectAsked - 2,
                 qPrintable(u"主题 %1 of %2 asked, 文件类型 %3"_s.arg(header->sectionSize(1)).arg(subjectAsked)
                                .arg(header->sectionSize(2))));
        QVERIFY(header->sectionSize(2) < kindWhole);
        // Narrower still, by half the subject's width: the subject and the
        // name it cuts share what is left, the name going below its width
        // too, each at least its heading.
        const int kindAsked = platform::twipsToPixels(&list, 1400);
        list.resize(list.width() - (header->sectionSize(2) - kindAsked) - subjectAsked / 2, 200);
        QCoreApplication::processEvents();
        const QString widths = u"主题 %1, 文件类型 %2 of %3 asked, of %4"_s.arg(header->sectionSize(1))
                                   .arg(header->sectionSize(2)).arg(kindAsked).arg(list.viewport()->width());
        QVERIFY2(header->length() <= list.viewport()->width(), qPrintable(widths));
        QVERIFY2(header->sectionSize(2) < kindAsked - 1, qPrintable(widths));
        for (const int c : {1, 2})
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(widths));
    }

    // Beside a title that gives way and a name, a list's amount and date
    // read whole as the list narrows: the name gives back what it took
    // beyond its width, then the title and the name go down to their
    // headings, and only then do the others go below their texts.
    void anAmountBesideATitleReadsWhole()
    {
        QTreeWidget list;
        list.setRootIsDecorated(false);
        list.setHeaderLabels({u"序"_s, u"报销日期"_s, u"部门"_s, u"金额"_s, u"报销单类别"_s});
        new QTreeWidgetItem(&list, {u"1"_s, u"2026/12/3"_s, u"阳光花园二期综合维修工程一部"_s, u"14814813.60"_s,
                                    u"物业工程维修及设施设备更新改造类"_s});
        platform::shareListWidth(&list, {500, 1200, 3400, 1000, 1000}, 2, {4});
        QVERIFY(testing::drive::showAt(list, 900, 200));
        QCoreApplication::processEvents();
        QHeaderView* header = list.header();
        const auto whole = [&](int col) {
            const QAbstractItemView* view = &list;
            return header->sectionSize(col) >= view->sizeHintForColumn(col);
        };
        // Each width down to where the title and the name stand at their
        // headings beside the others' texts.
        int least = 0;
        for (int c = 0; c < 5; ++c) {
            const QAbstractItemView* view = &list;
            least += c == 2 || c == 4 ? header->sectionSizeHint(c)
                                      : std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
        }
        for (int width = 900; width >= least + 40; width -= 20) {
            list.resize(width, 200);
            QCoreApplication::processEvents();
            const QString widths = u"%1 %2 %3 %4 %5 of %6"_s.arg(header->sectionSize(0)).arg(header->sectionSize(1))
                                       .arg(header->sectionSize(2)).arg(header->sectionSize(3))
                                       .arg(header->sectionSize(4)).arg(list.viewport()->width());
            QVERIFY2(header->length() <= list.viewport()->width(), qPrintable(widths));
            for (const int c : {0, 1, 3})
                QVERIFY2(whole(c), qPrintable(u"column %1 cut: "_s.arg(c) + widths));
            for (int c = 0; c < 5; ++c)
                QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(widths));
        }
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestElidedText)
#include "test_ElidedText.moc"
