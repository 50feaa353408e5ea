#include "platform/grid/FlexGrid.h"
#include "support/GuardedMain.h"

#include "support/Drive.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace testing::drive;

// Every control the keys can reach shows that it holds them: reached by Tab,
// it looks otherwise than once Tab has moved on. A box of many lines (the
// read-only ones too, which show no text cursor), a list with nothing
// current, a tree and the platform's grid show it by their frame.
class TestFocusShown : public QObject {
    Q_OBJECT

    // The control of the kind `kind`, made in `parent`.
    static QWidget* make(const QString& kind, QWidget* parent)
    {
        if (kind == u"read-only box of many lines"_s || kind == u"box of many lines"_s) {
            auto* box = new QPlainTextEdit(u"日平均温度 = 最高温度 + 最低温度"_s, parent);
            box->setReadOnly(kind == u"read-only box of many lines"_s);
            return box;
        }
        if (kind == u"rich text box"_s)
            return new QTextEdit(u"您的审批意见"_s, parent);
        if (kind == u"list with nothing current"_s) {
            auto* list = new QListWidget(parent);
            list->addItems({u"物业管理费"_s, u"水费"_s, u"电费"_s});
            return list;
        }
        if (kind == u"tree"_s) {
            auto* tree = new QTreeWidget(parent);
            tree->setHeaderHidden(true);
            auto* office = new QTreeWidgetItem(tree, {u"总经理办公室"_s});
            new QTreeWidgetItem(office, {u"财务部"_s});
            tree->expandAll();
            return tree;
        }
        if (kind == u"grid"_s) {
            auto* grid = new platform::FlexGrid(parent);
            grid->setRows(3);
            grid->setCols(2);
            grid->setTextMatrix(0, 0, u"科目名称"_s);
            grid->setTextMatrix(1, 0, u"物业管理费"_s);
            return grid;
        }
        if (kind == u"one-line box"_s)
            return new QLineEdit(u"刘洋"_s, parent);
        return new QPushButton(u"确定"_s, parent);
    }

private slots:
    void tabStopShowsTheFocus_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only box of many lines") << u"read-only box of many lines"_s;
        QTest::newRow("box of many lines") << u"box of many lines"_s;
        QTest::newRow("rich text box") << u"rich text box"_s;
        QTest::newRow("list with nothing current") << u"list with nothing current"_s;
        QTest::newRow("tree") << u"tree"_s;
        QTest::newRow("grid") << u"grid"_s;
        // Controls that showed the focus by their own look already.
        QTest::newRow("one-line box") << u"one-line box"_s;
        QTest::newRow("button") << u"button"_s;
    }
    void tabStopShowsTheFocus()
    {
        QFETCH(QString, kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(u"数据采集部门"_s, &window);
        QWidget* control = make(kind, &window);
        auto* after = new QLineEdit(u"数据精度"_s, &window);
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addWidget(after);
        QVERIFY(showAt(window, 320, 260));
        makeActive(&window);

        before->setFocus(Qt::OtherFocusReason);
        key(before, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), control);
        if (auto* list = qobject_cast<QListWidget*>(control))
            QVERIFY2(!list->selectionModel()->hasSelection(), "the list shows no chosen entry");
        const QImage focused = control->grab().toImage();

        key(control, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), after);
        const QImage left = control->grab().toImage();
        QCOMPARE(left.size(), focused.size());

        // Along the control's edge: for a scroll area its frame, where a
        // list's rows, a current entry's mark or a box's text never stand.
        const auto* frame = qobject_cast<QFrame*>(control);
        const int ring = frame ? frame->frameWidth() : 2;
        QVERIFY(ring > 0);
        int differing = 0;
        const int w = focused.width();
        const int h = focused.height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < ring || y < ring || x >= w - ring || y >= h - ring)
                    differing += focused.pixel(x, y) != left.pixel(x, y);
        QVERIFY2(differing > (w + h) / 2,
                 qPrintable(u"only %1 pixels of the edge change as the focus leaves"_s.arg(differing)));
    }

    // A view with no frame of its own, and one in a popup whose box shows
    // the focus already, keep the look the platform's style gives them:
    // nothing is drawn over their edge, where their entries stand.
    void viewsInsideKeepTheirLook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("list with no frame") << u"list with no frame"_s;
        QTest::newRow("combo's dropped list") << u"combo's dropped list"_s;
        QTest::newRow("date box's dropped calendar") << u"date box's dropped calendar"_s;
    }
    void viewsInsideKeepTheirLook()
    {
        QFETCH(QString, kind);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(u"数据采集部门"_s, &window);
        layout->addWidget(before);
        auto* list = new QListWidget(&window);
        list->addItems({u"物业管理费"_s, u"水费"_s, u"电费"_s});
        list->setFrameShape(QFrame::NoFrame);
        auto* combo = new QComboBox(&window);
        combo->addItems({u"银行-网上银行"_s, u"现金"_s});
        auto* date = new QDateEdit(QDate(2026, 12, 17), &window);
        date->setCalendarPopup(true);
        for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(combo), static_cast<QWidget*>(date)})
            layout->addWidget(w);
        QVERIFY(showAt(window, 320, 300));
        makeActive(&window);

        if (kind == u"list with no frame"_s) {
            tabInto(list);
        } else if (kind == u"combo's dropped list"_s) {
            tabInto(combo);
            key(combo, Qt::Key_F4);
        } else {
            tabInto(date);
            key(date, Qt::Key_Down, Qt::AltModifier);
        }
        QAbstractItemView* view = nullptr;
        QTRY_VERIFY((view = qobject_cast<QAbstractItemView*>(QApplication::focusWidget())));
        QVERIFY(view->isVisible());
        const QImage shown = view->grab().toImage();

        const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY2(style, "the application's style is the platform's, wrapped");
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(plain);
        view->setStyle(plain.get());
        const QImage asPlain = view->grab().toImage();
        view->setStyle(nullptr);
        QCOMPARE(shown, asPlain);
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestFocusShown)
#include "test_FocusShown.moc"
