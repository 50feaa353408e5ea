#include "platform/Application.h"

#include "platform/core/AppError.h"
#include "platform/focus/ChildWindow.h"
#include "platform/db/Db.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/db/Transaction.h"
#include "support/Drive.h"
#include "support/GuardedMain.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QIntValidator>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTimeEdit>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

// What a window's handler throws stops at the application object: the error
// is shown once through the error channel, the action is abandoned with its
// transaction rolled back, and the client goes on.
class TestApplication : public QObject {
    Q_OBJECT
    testing::TestDb db_{testing::TestDb::Content::SchemaOnly};

    struct Window {
        QWidget w;
        QPushButton* failing = new QPushButton(u"失败"_s, &w);
        QPushButton* working = new QPushButton(u"正常"_s, &w);
        int worked = 0;
        Window()
        {
            auto* layout = new QVBoxLayout(&w);
            layout->addWidget(failing);
            layout->addWidget(working);
            QObject::connect(working, &QPushButton::clicked, &w, [this] { ++worked; });
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
        }
    };

    // A date or time box between two text boxes, in an active window: a
    // date in the regional form ("date") or with the words a window writes
    // between its parts ("date with words"), a time, a date and time.
    struct DateWindow {
        QWidget w;
        QLineEdit* before = new QLineEdit(&w);
        QDateTimeEdit* box = nullptr;
        QLineEdit* after = nullptr;
        QString kind;
        explicit DateWindow(const QString& kind, const QDateTime& value = {QDate(2026, 12, 14), QTime(9, 30, 15)})
            : kind(kind)
        {
            if (kind == u"time"_s) {
                box = new QTimeEdit(value.time(), &w);
            } else if (kind == u"date and time"_s) {
                box = new QDateTimeEdit(value, &w);
                box->setDisplayFormat(u"yyyy-MM-dd HH:mm"_s);
            } else {
                box = new QDateEdit(value.date(), &w);
                if (kind == u"date with words"_s)
                    box->setDisplayFormat(u"yyyy年MM月dd日"_s);
                else if (kind == u"date with dashes"_s)
                    box->setDisplayFormat(u"yyyy-MM-dd"_s);
                else if (kind == u"year and month"_s)
                    box->setDisplayFormat(u"yyyy-MM"_s);
            }
            after = new QLineEdit(&w);
            auto* layout = new QVBoxLayout(&w);
            for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(box), static_cast<QWidget*>(after)})
                layout->addWidget(c);
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
        QLineEdit* line() const { return box->findChild<QLineEdit*>(); }
        QString value() const
        {
            if (kind == u"time"_s)
                return box->time().toString(u"HH:mm:ss"_s);
            if (kind == u"date and time"_s)
                return box->dateTime().toString(u"yyyy-MM-dd HH:mm"_s);
            return box->date().toString(Qt::ISODate);
        }
    };

    int categories()
    {
        return db_.directly(u"SELECT COUNT(*) FROM 职能部门类别 NOT INDEXED"_s).value(0).toInt();
    }

private slots:
    void init() { db_.reset(); }

    void aClickThatThrowsIsShownOnceAndRolledBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("overflow") << 0 << u"6 溢出"_s;
        QTest::newRow("rule") << 1 << u"0 不能这样做"_s;
        QTest::newRow("standard exception") << 2 << u"5 out of range"_s;
    }
    void aClickThatThrowsIsShownOnceAndRolledBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        Window win;
        QObject::connect(win.failing, &QPushButton::clicked, &win.w, [&] {
            platform::Transaction tx(db_.db());
            db_.db().exec(u"INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES (?, ?)"_s,
                          {u"09"_s, u"临时"_s});
            if (kind == 0)
                platform::throwOverflow();
            if (kind == 1)
                throw platform::RuleError(u"不能这样做"_s);
            throw std::out_of_range("out of range");
        });
        QTest::mouseClick(win.failing, Qt::LeftButton);
        QCOMPARE(db_.messages().texts(), QStringList{shown});
        QCOMPARE(categories(), 0);

        // The client is still there: the next action runs and writes.
        QTest::mouseClick(win.working, Qt::LeftButton);
        QCOMPARE(win.worked, 1);
        platform::Transaction tx(db_.db());
        db_.db().exec(u"INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES (?, ?)"_s, {u"09"_s, u"临时"_s});
        tx.commit();
        QCOMPARE(categories(), 1);
        QCOMPARE(db_.messages().shown.size(), 1);
    }

    // A handler run later from the event loop (a timer, a queued call) is
    // guarded the same way.
    void aQueuedHandlerThatThrowsIsShown()
    {
        Window win;
        QTimer::singleShot(0, &win.w, [] { platform::throwOverflow(); });
        QTRY_COMPARE(db_.messages().texts(), QStringList{u"6 溢出"_s});
        QTest::mouseClick(win.working, Qt::LeftButton);
        QCOMPARE(win.worked, 1);
    }

    // A key press whose handler throws is guarded the same way.
    void aKeyThatThrowsIsShownOverItsWindow()
    {
        Window win;
        QObject::connect(win.failing, &QPushButton::clicked, &win.w, [] { platform::throwOverflow(); });
        win.failing->setFocus();
        QTest::keyClick(win.failing, Qt::Key_Space);
        QCOMPARE(db_.messages().texts(), QStringList{u"6 溢出"_s});
    }

    // Qt's own dialogs and buttons speak Chinese, as on the desktop the
    // client was made for.
    void standardButtonsAreChinese_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("确定") << int(QDialogButtonBox::Ok) << u"确定"_s;
        QTest::newRow("取消") << int(QDialogButtonBox::Cancel) << u"取消"_s;
        QTest::newRow("打开") << int(QDialogButtonBox::Open) << u"打开"_s;
        QTest::newRow("保存") << int(QDialogButtonBox::Save) << u"保存"_s;
    }
    void standardButtonsAreChinese()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        const auto which = QDialogButtonBox::StandardButton(button);
        QDialogButtonBox box(which);
        QCOMPARE(box.button(which)->text(), text);
    }

    void fileDialogIsChinese()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(dialog.findChild<QLabel*>(u"lookInLabel"_s)->text(), u"查找范围："_s);
        QStringList buttons;
        for (const QPushButton* b : dialog.findChildren<QPushButton*>())
            buttons << b->text();
        QVERIFY2(buttons.contains(u"保存(&S)"_s) && buttons.contains(u"取消"_s), qPrintable(buttons.join(u'|')));
    }

    // The desktop's file and font dialogs open as every modal window does:
    // over the middle of their opener's main window, no larger than its room,
    // and Esc cancels them.
    void desktopDialogsStandOverTheirOpener_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << u"file"_s;
        QTest::newRow("files") << u"files"_s;
        QTest::newRow("font") << u"font"_s;
    }
    void desktopDialogsStandOverTheirOpener()
    {
        QFETCH(QString, kind);
        QWidget main;
        main.setGeometry(60, 60, 420, 340);
        auto* opener = new QLineEdit(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QRect room = platform::roomOver(opener);
        QRect shown;
        QSize least;
        bool sawIt = false;
        bool escClosed = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            sawIt = true;
            shown = dialog->geometry();
            least = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Escape);
            escClosed = !dialog->isVisible();
            if (!escClosed)
                dialog->reject();
        });
        platform::QtFileDialogService service;
        platform::FileDialogRequest request;
        request.folder = QDir::tempPath();
        if (kind == u"file"_s)
            QCOMPARE(service.chooseFile(opener, request), QString());
        else if (kind == u"files"_s)
            QCOMPARE(service.chooseFiles(opener, request), QStringList());
        else
            QVERIFY(!service.chooseFont(opener, QFont(u"宋体"_s, 9), u"字体"_s));
        QVERIFY(sawIt);
        QVERIFY(escClosed);
        QVERIFY2(shown.width() <= std::max(room.width(), least.width())
                     && shown.height() <= std::max(room.height(), least.height()),
                 qPrintable(u"%1x%2 in %3x%4"_s.arg(shown.width()).arg(shown.height()).arg(room.width()).arg(room.height())));
        QVERIFY2(std::abs(shown.center().x() - room.center().x()) <= 1
                     && std::abs(shown.center().y() - room.center().y()) <= 1,
                 qPrintable(u"centre %1,%2 room %3,%4"_s.arg(shown.center().x()).arg(shown.center().y())
                                .arg(room.center().x()).arg(room.center().y())));
    }

    // The file dialog's list names folders and files in Chinese and shows
    // their sizes and times in the Chinese forms, whatever the system's settings.
    void fileDialogListIsChinese()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"子目录"_s));
        QFile file(dir.filePath(u"报表.dat"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(75, 'x'));
        QVERIFY(file.flush());
        const QDateTime when(QDate(2026, 3, 5), QTime(9, 5));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        file.close();
        const std::pair<const char16_t*, qint64> sized[] = {{u"八千.dat", 8370}, {u"一兆.dat", 1024 * 1024}};
        for (const auto& [name, bytes] : sized) {
            QFile more(dir.filePath(QString::fromUtf16(name)));
            QVERIFY(more.open(QIODevice::WriteOnly));
            QCOMPARE(more.write(QByteArray(bytes, 'y')), bytes);
        }
        QStringList folderRow;
        QStringList fileRow;
        QStringList sizes;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* view = dialog->findChild<QTreeView*>(u"treeView"_s);
            const auto rowOf = [view](const QString& name) {
                const QAbstractItemModel* m = view->model();
                for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                    if (m->index(r, 0, view->rootIndex()).data().toString() == name) {
                        QStringList cells;
                        for (int c = 0; c < m->columnCount(view->rootIndex()); ++c)
                            cells << m->index(r, c, view->rootIndex()).data().toString();
                        return cells;
                    }
                return QStringList();
            };
            if (view)
                (void)QTest::qWaitFor([&] {
                    return !rowOf(u"报表.dat"_s).isEmpty() && !rowOf(u"子目录"_s).isEmpty()
                        && !rowOf(u"一兆.dat"_s).isEmpty() && !rowOf(u"八千.dat"_s).isEmpty();
                }, 10000);
            if (view) {
                folderRow = rowOf(u"子目录"_s);
                fileRow = rowOf(u"报表.dat"_s);
                sizes << rowOf(u"八千.dat"_s).value(1) << rowOf(u"一兆.dat"_s).value(1);
            }
            dialog->reject();
        });
        platform::QtFileDialogService service;
        platform::FileDialogRequest request;
        request.folder = dir.path();
        request.filter = u"全部 (*)"_s;
        QCOMPARE(service.chooseFile(nullptr, request), QString());
        QVERIFY2(folderRow.size() >= 4 && fileRow.size() >= 4, qPrintable(folderRow.join(u'|') + fileRow.join(u'|')));
        QCOMPARE(folderRow.at(2), u"文件夹"_s);
        QCOMPARE(folderRow.at(1), QString());
        QCOMPARE(fileRow.at(1), u"75 字节"_s);
        QCOMPARE(sizes, (QStringList{u"8.17 KB"_s, u"1.00 MB"_s}));
        QCOMPARE(fileRow.at(3), u"2026/3/5 9:05"_s);
    }

    // A wheel turned over a drop-down list or a date box the user has not
    // clicked into scrolls the page that holds it and leaves its value; once
    // the user is in the box, the wheel changes it as before.
    void aWheelOverAnUnfocusedChoiceScrollsThePage()
    {
        QScrollArea area;
        area.resize(300, 200);
        auto* page = new QWidget;
        page->setFixedSize(280, 1200);
        auto* typed = new QLineEdit(page);
        auto* choice = new QComboBox(page);
        choice->addItems({u"2026-10"_s, u"2026-11"_s, u"2026-12"_s});
        choice->setCurrentIndex(1);
        choice->move(10, 60);
        auto* day = new QDateEdit(QDate(2026, 12, 14), page);
        day->move(10, 100);
        area.setWidget(page);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        typed->setFocus();
        QScrollBar* bar = area.verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        const auto turnDown = [](QWidget* over) {
            const QPointF at(over->width() / 2.0, over->height() / 2.0);
            QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QSpontaneKeyEvent::setSpontaneous(&wheel);
            QCoreApplication::instance()->notify(over, &wheel);
        };
        turnDown(choice);
        QCOMPARE(choice->currentIndex(), 1);
        QVERIFY(!choice->hasFocus());
        QVERIFY(bar->value() > 0);
        const int scrolled = bar->value();
        turnDown(day);
        QCOMPARE(day->date(), QDate(2026, 12, 14));
        QVERIFY(bar->value() > scrolled);

        choice->setCurrentIndex(0);
        choice->setFocus();
        turnDown(choice);
        QCOMPARE(choice->currentIndex(), 1);
    }

    // In every window a text in an editable drop-down list is no pick when
    // the focus leaves it or Enter is pressed, however the window made the
    // box and put the text there, and also in a box made editable while it
    // shows: the choice handler runs only for an entry picked from the list.
    void aComboTextIsNoPickInAnyBox_data()
    {
        QTest::addColumn<bool>("editableLater");
        QTest::addColumn<Qt::Key>("leave");
        QTest::newRow("editable from the start, Tab") << false << Qt::Key_Tab;
        QTest::newRow("editable from the start, Enter") << false << Qt::Key_Return;
        QTest::newRow("made editable while shown, Tab") << true << Qt::Key_Tab;
        QTest::newRow("made editable while shown, Enter") << true << Qt::Key_Return;
    }
    void aComboTextIsNoPickInAnyBox()
    {
        QFETCH(bool, editableLater);
        QFETCH(Qt::Key, leave);
        QWidget w;
        auto* box = new QComboBox(&w);
        box->addItems({u"年"_s, u"月"_s, u"日"_s});
        box->setEditable(!editableLater);
        auto* next = new QLineEdit(&w);
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(box);
        layout->addWidget(next);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (editableLater)
            box->setEditable(true);
        QTRY_VERIFY(box->lineEdit() && box->lineEdit()->isVisible());
        // Typed text never joins the list (a box that adds it on Enter takes
        // Enter as its own).
        box->setInsertPolicy(QComboBox::NoInsert);
        QList<int> picked;
        connect(box, &QComboBox::activated, &w, [&](int i) { picked << i; });
        box->setEditText(u"月"_s);   // as a window that shows a stored unit by its text
        box->setFocus();
        QTest::keyClick(box, leave);
        QCOMPARE(picked, QList<int>{});
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->currentText(), u"月"_s);
        if (leave == Qt::Key_Tab)
            QCOMPARE(QApplication::focusWidget(), next);

        // A pick by the keys still runs the handler.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(picked, QList<int>{1});
    }

    // Tab leaves a date or time box for the next control and Shift+Tab for
    // the one before, from whichever part of it, its value untouched; Left
    // and Right move between its parts and stop at its ends.
    void tabLeavesDateAndTimeBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("part");   // the part the user is in
        for (const QString& kind : {u"date"_s, u"time"_s, u"date and time"_s})
            for (const int part : {0, 1})
                QTest::addRow("%s, part %d", qPrintable(kind), part) << kind << part;
    }
    void tabLeavesDateAndTimeBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(int, part);
        QWidget w;
        auto* before = new QLineEdit(&w);
        QDateTimeEdit* box = kind == u"date"_s   ? new QDateEdit(QDate(2026, 12, 14), &w)
                             : kind == u"time"_s ? new QTimeEdit(QTime(9, 30, 15), &w)
                                                 : new QDateTimeEdit(QDateTime(QDate(2026, 12, 14), QTime(9, 30)), &w);
        auto* after = new QLineEdit(&w);
        auto* layout = new QVBoxLayout(&w);
        for (QWidget* c : {static_cast<QWidget*>(before), static_cast<QWidget*>(box), static_cast<QWidget*>(after)})
            layout->addWidget(c);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QDateTime value = box->dateTime();
        const int last = box->sectionCount() - 1;
        const auto enterAtPart = [&] {
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), box);
            QCOMPARE(box->currentSectionIndex(), 0);
            for (int i = 0; i < part; ++i)
                QTest::keyClick(box, Qt::Key_Right);
            QCOMPARE(box->currentSectionIndex(), part);
        };
        enterAtPart();
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        enterAtPart();
        QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
        QCOMPARE(box->dateTime(), value);

        enterAtPart();
        for (int i = 0; i <= last; ++i)
            QTest::keyClick(box, Qt::Key_Right);
        QCOMPARE(box->currentSectionIndex(), last);
        QCOMPARE(box->findChild<QLineEdit*>()->selectedText(), box->sectionText(box->sectionAt(last)));
        for (int i = 0; i <= last; ++i)
            QTest::keyClick(box, Qt::Key_Left);
        QCOMPARE(box->currentSectionIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->dateTime(), value);
    }

    // A click into a part of a date or time box selects the part, as Tab into
    // the box selects its first part and Shift+Tab its last: digits typed
    // then replace the part. A click into another part of the box the user is
    // in selects that one.
    void digitsReplaceThePartClickedOrTabbedInto_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");   // click, click again (from another part), tab, back
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("date, year clicked") << u"date"_s << u"click"_s << 0 << u"2027"_s << u"2027-12-14"_s;
        QTest::newRow("date, month clicked") << u"date"_s << u"click"_s << 1 << u"3"_s << u"2026-03-14"_s;
        QTest::newRow("date, day clicked") << u"date"_s << u"click"_s << 2 << u"5"_s << u"2026-12-05"_s;
        QTest::newRow("date, year clicked from the day") << u"date"_s << u"click again"_s << 0 << u"2027"_s
                                                         << u"2027-12-14"_s;
        QTest::newRow("date, day clicked from the year") << u"date"_s << u"click again"_s << 2 << u"5"_s
                                                         << u"2026-12-05"_s;
        QTest::newRow("date, Tab") << u"date"_s << u"tab"_s << 0 << u"2027"_s << u"2027-12-14"_s;
        QTest::newRow("date, Shift+Tab") << u"date"_s << u"back"_s << 2 << u"5"_s << u"2026-12-05"_s;
        QTest::newRow("time, minute clicked") << u"time"_s << u"click"_s << 1 << u"45"_s << u"09:45:15"_s;
        QTest::newRow("date and time, hour clicked") << u"date and time"_s << u"click"_s << 3 << u"17"_s
                                                     << u"2026-12-14 17:30"_s;
        QTest::newRow("date with words, year clicked") << u"date with words"_s << u"click"_s << 0 << u"2027"_s
                                                       << u"2027-12-14"_s;
        QTest::newRow("date with words, day clicked") << u"date with words"_s << u"click"_s << 2 << u"05"_s
                                                      << u"2026-12-05"_s;
    }
    void digitsReplaceThePartClickedOrTabbedInto()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(int, part);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        DateWindow w(kind);
        if (way == u"tab"_s) {
            w.before->setFocus();
            QTest::keyClick(w.before, Qt::Key_Tab);
        } else if (way == u"back"_s) {
            w.after->setFocus();
            QTest::keyClick(w.after, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            w.before->setFocus();
            if (way == u"click again"_s) {
                testing::drive::clickIntoPart(w.box, part == 0 ? w.box->sectionCount() - 1 : 0);
                QTRY_VERIFY(w.box->hasFocus());
            }
            testing::drive::clickIntoPart(w.box, part);
        }
        QTRY_VERIFY(w.box->hasFocus());
        QCOMPARE(w.box->currentSectionIndex(), part);
        QCOMPARE(w.line()->selectedText(), w.box->sectionText(w.box->sectionAt(part)));
        QTest::keyClicks(w.box, typed);
        QCOMPARE(w.value(), value);
    }

    // Up and Down step the selected part round within it, as the desktop's
    // date picker does: month 12 Up gives 1 of the same year, the last day Up
    // the first of the same month, hour 23 Up hour 0 of the same day. The
    // day the user set stays where the month has it: from 12-31 Down goes
    // to 11-30, then to 10-31.
    void upAndDownGoRoundWithinThePart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("keys");   // U for Up, D for Down
        QTest::addColumn<QStringList>("values");   // after each key
        const auto on = [](int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); };
        QTest::newRow("month 12 Up") << u"date"_s << on(2026, 12, 14) << 1 << u"U"_s << QStringList{u"2026-01-14"_s};
        QTest::newRow("month 1 Down") << u"date"_s << on(2026, 1, 14) << 1 << u"D"_s << QStringList{u"2026-12-14"_s};
        QTest::newRow("day 31 Up") << u"date"_s << on(2026, 12, 31) << 2 << u"U"_s << QStringList{u"2026-12-01"_s};
        QTest::newRow("day 1 Down") << u"date"_s << on(2026, 2, 1) << 2 << u"D"_s << QStringList{u"2026-02-28"_s};
        QTest::newRow("year Up") << u"date"_s << on(2026, 12, 14) << 0 << u"U"_s << QStringList{u"2027-12-14"_s};
        QTest::newRow("month Down from 12-31") << u"date"_s << on(2026, 12, 31) << 1 << u"DD"_s
                                               << QStringList{u"2026-11-30"_s, u"2026-10-31"_s};
        QTest::newRow("month 12 Up, with words") << u"date with words"_s << on(2026, 12, 14) << 1 << u"UU"_s
                                                 << QStringList{u"2026-01-14"_s, u"2026-02-14"_s};
        QTest::newRow("hour 23 Up") << u"time"_s << on(2026, 12, 14, 23, 30) << 0 << u"U"_s
                                    << QStringList{u"00:30:00"_s};
        QTest::newRow("date and time, hour 23 Up") << u"date and time"_s << on(2026, 12, 31, 23, 30) << 3 << u"U"_s
                                                   << QStringList{u"2026-12-31 00:30"_s};
        QTest::newRow("date and time, minute 0 Down") << u"date and time"_s << on(2026, 12, 31, 9, 0) << 4 << u"D"_s
                                                      << QStringList{u"2026-12-31 09:59"_s};
    }
    void upAndDownGoRoundWithinThePart()
    {
        QFETCH(QString, kind);
        QFETCH(QDateTime, start);
        QFETCH(int, part);
        QFETCH(QString, keys);
        QFETCH(QStringList, values);
        DateWindow w(kind, start);
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        for (int i = 0; i < part; ++i)
            QTest::keyClick(w.box, Qt::Key_Right);
        QCOMPARE(w.box->currentSectionIndex(), part);
        QStringList seen;
        for (const QChar k : keys) {
            QTest::keyClick(w.box, k == u'U' ? Qt::Key_Up : Qt::Key_Down);
            seen << w.value();
        }
        QCOMPARE(seen, values);
        QCOMPARE(w.box->currentSectionIndex(), part);
    }

    // A date typed whole over the box's whole text selected (Ctrl+A), or
    // from its first part (Tab into it, a click into its year), becomes
    // that date, with "-" or "/" between its parts or as eight digits, in
    // every form a box shows its date; the next Tab goes on. A text that is
    // no date is refused: its box keeps the date it had, with its first
    // part selected, and a message names what was typed; refused at Tab or
    // Enter the keys stay in the box, and left by a click elsewhere the box
    // has its date back as the focus goes on.
    void aDateTypedWholeIsTheDate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");     // tab, click (into the year), ctrl+a (from the day)
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ends");    // tab, enter, click (elsewhere); empty: refused as typed
        QTest::addColumn<QString>("value");   // empty: refused, the date kept
        const struct {
            const char* name;
            QString typed;
            QString ends;
            QString value;
        } texts[] = {
            {"another year", u"2025-11-05"_s, u"tab"_s, u"2025-11-05"_s},
            {"the same year", u"2026-03-07"_s, u"tab"_s, u"2026-03-07"_s},
            {"slashes, one digit", u"2027/1/9"_s, u"tab"_s, u"2027-01-09"_s},
            {"eight digits", u"20270109"_s, u"enter"_s, u"2027-01-09"_s},
            {"full-width", u"２０２７－０１－０９"_s, u"tab"_s, u"2027-01-09"_s},
            {"a day of one digit, Tab", u"2027-1-1"_s, u"tab"_s, u"2027-01-01"_s},
            {"a year and a month as digits, Tab", u"202703"_s, u"tab"_s, u"2027-03-14"_s},
            {"a day the month has not", u"2026-02-30"_s, QString(), QString()},
            {"a month 13", u"2026-13"_s, QString(), QString()},
            {"a letter", u"2026-a"_s, QString(), QString()},
            {"a letter first", u"x"_s, QString(), QString()},
            {"a digit after the date", u"202612011"_s, QString(), QString()},
            {"partial, Tab", u"2026-1"_s, u"tab"_s, QString()},
            {"partial, Enter", u"2026-01-"_s, u"enter"_s, QString()},
            {"partial, a click elsewhere", u"2026-1"_s, u"click"_s, QString()},
            {"a short year, Tab", u"202"_s, u"tab"_s, QString()},
        };
        for (const QString& way : {u"tab"_s, u"click"_s, u"ctrl+a"_s})
            for (const QString& kind : {u"date"_s, u"date with dashes"_s, u"date with words"_s})
                for (const auto& t : texts)
                    QTest::addRow("%s, %s, %s", qPrintable(kind), qPrintable(way), t.name)
                        << kind << way << t.typed << t.ends << t.value;
        // A box of a year and a month takes those two whole.
        QTest::newRow("year and month, tab") << u"year and month"_s << u"tab"_s << u"2027-3"_s << u"tab"_s
                                             << u"2027-03-14"_s;
        QTest::newRow("year and month, six digits") << u"year and month"_s << u"ctrl+a"_s << u"202703"_s
                                                    << u"enter"_s << u"2027-03-14"_s;
        QTest::newRow("year and month, month 13") << u"year and month"_s << u"click"_s << u"2027-13"_s
                                                  << QString() << QString();
        QTest::newRow("year and month, partial") << u"year and month"_s << u"click"_s << u"2027-"_s << u"tab"_s
                                                 << QString();
    }
    void aDateTypedWholeIsTheDate()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(QString, typed);
        QFETCH(QString, ends);
        QFETCH(QString, value);
        db_.messages().clear();
        DateWindow w(kind);
        const QString before = w.value();
        if (way == u"tab"_s) {
            w.before->setFocus();
            QTest::keyClick(w.before, Qt::Key_Tab);
        } else if (way == u"click"_s) {
            w.before->setFocus();
            testing::drive::clickIntoPart(w.box, 0);
        } else {
            w.before->setFocus();
            testing::drive::clickIntoPart(w.box, w.box->sectionCount() - 1);
            QTRY_VERIFY(w.box->hasFocus());
            QTest::keyClick(w.box, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(w.line()->selectedText(), w.line()->text());
        }
        QTRY_VERIFY(w.box->hasFocus());
        testing::drive::typeAtFocus(typed);
        if (ends == u"tab"_s)
            QTest::keyClick(w.box, Qt::Key_Tab);
        else if (ends == u"enter"_s)
            QTest::keyClick(w.box, Qt::Key_Return);
        else if (ends == u"click"_s)
            QTest::mouseClick(w.after, Qt::LeftButton);
        if (!value.isEmpty()) {
            QCOMPARE(w.value(), value);
            QVERIFY(db_.messages().shown.isEmpty());
            if (ends == u"tab"_s)
                QCOMPARE(QApplication::focusWidget(), w.after);
            return;
        }
        QCOMPARE(w.value(), before);
        QCOMPARE(w.line()->text(), w.box->locale().toString(w.box->dateTime(), w.box->displayFormat()));
        if (ends == u"click"_s) {
            QVERIFY(db_.messages().shown.isEmpty());   // the box's date back, with a beep
            QCOMPARE(QApplication::focusWidget(), w.after);
            return;
        }
        QCOMPARE(db_.messages().texts(), QStringList{u"“%1”不是有效的日期，请重新输入。"_s.arg(typed)});
        QCOMPARE(QApplication::focusWidget(), w.box);
        QCOMPARE(w.box->currentSectionIndex(), 0);
        QCOMPARE(w.line()->selectedText(), w.box->sectionText(w.box->sectionAt(0)));
    }

    // The digits of a part begun show as they are typed, the parts after
    // it as the box had them; the date takes the part once it is ended (by
    // its last digit, a separator, or the keys leaving the box).
    void aPartBegunShowsAsTyped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("value");
        QTest::newRow("a year begun") << u"date with dashes"_s << u"20"_s << u"20-12-14"_s << u"2026-12-14"_s;
        QTest::newRow("a month begun") << u"date with dashes"_s << u"20271"_s << u"2027-1-14"_s << u"2027-12-14"_s;
        QTest::newRow("a day begun") << u"date with dashes"_s << u"2027-02-1"_s << u"2027-02-1"_s
                                     << u"2027-02-14"_s;
        QTest::newRow("a year begun, with words") << u"date with words"_s << u"2"_s << u"2年12月14日"_s
                                                  << u"2026-12-14"_s;
        QTest::newRow("a year begun, regional") << u"date"_s << u"202"_s << u"202/12/14"_s << u"2026-12-14"_s;
    }
    void aPartBegunShowsAsTyped()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        db_.messages().clear();
        DateWindow w(kind);
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        QTRY_VERIFY(w.box->hasFocus());
        testing::drive::typeAtFocus(typed);
        QCOMPARE(w.line()->text(), shown);
        QCOMPARE(w.box->text(), shown);
        QCOMPARE(w.value(), value);
        QVERIFY(db_.messages().shown.isEmpty());
    }

    // Where no date is typed whole the rule takes nothing: a part chosen
    // by the arrows and typed over, a read-only box, a time box, a
    // dropped calendar; no message is shown and the box goes as Qt's.
    void noDateTypedWholeElsewhere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::newRow("the month reached by Right") << u"date with dashes"_s << u"right"_s << u"3"_s
                                                   << u"2026-03-14"_s;
        QTest::newRow("the day reached by Right") << u"date with dashes"_s << u"right right"_s << u"05"_s
                                                 << u"2026-12-05"_s;
        QTest::newRow("the year by Tab, then Right and the day") << u"date with dashes"_s << u"tab"_s
                                                                << u"2027>05"_s << u"2027-12-05"_s;
        QTest::newRow("read-only") << u"date with dashes"_s << u"read-only"_s << u"2025-01-01"_s << u"2026-12-14"_s;
        QTest::newRow("a time box") << u"time"_s << u"tab"_s << u"11"_s << u"11:30:15"_s;
        QTest::newRow("the dropped calendar") << u"date with dashes"_s << u"calendar"_s << u"20250101"_s
                                              << u"2026-12-14"_s;
    }
    void noDateTypedWholeElsewhere()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        db_.messages().clear();
        DateWindow w(kind);
        w.box->setReadOnly(how == u"read-only"_s);
        w.box->setCalendarPopup(how == u"calendar"_s);
        w.before->setFocus();
        QTest::keyClick(w.before, Qt::Key_Tab);
        QTRY_VERIFY(w.box->hasFocus());
        if (how.startsWith(u"right"_s))
            for (qsizetype i = 0; i < how.count(u"right"_s); ++i)
                QTest::keyClick(w.box, Qt::Key_Right);
        if (how == u"calendar"_s) {
            QTest::keyClick(w.box, Qt::Key_F4);
            QVERIFY(QApplication::activePopupWidget());
        }
        for (const QChar c : typed)
            if (c == u'>')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            else
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        if (how == u"calendar"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        QCOMPARE(w.value(), value);
        QVERIFY(db_.messages().shown.isEmpty());
    }

    // A date box with a calendar drops it down by Alt+Down, Alt+Up or F4,
    // as the desktop's date picker does; the arrows move in it and Enter
    // takes the day, the keys back in the box. Without a calendar, or
    // read-only, the keys drop nothing.
    void theCalendarDropsByItsKeys_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("drops");
        QTest::newRow("Alt+Down") << (Qt::AltModifier | Qt::Key_Down) << true << false << true;
        QTest::newRow("Alt+Up") << (Qt::AltModifier | Qt::Key_Up) << true << false << true;
        QTest::newRow("F4") << QKeyCombination(Qt::Key_F4) << true << false << true;
        QTest::newRow("Ctrl+F4") << (Qt::ControlModifier | Qt::Key_F4) << true << false << false;
        QTest::newRow("no calendar") << (Qt::AltModifier | Qt::Key_Down) << false << false << false;
        QTest::newRow("read-only") << QKeyCombination(Qt::Key_F4) << true << true << false;
    }
    void theCalendarDropsByItsKeys()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(bool, calendar);
        QFETCH(bool, readOnly);
        QFETCH(bool, drops);
        DateWindow w(u"date"_s);
        w.box->setCalendarPopup(calendar);
        w.box->setReadOnly(readOnly);
        w.box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.box);
        QTest::keyClick(w.box, key.key(), key.keyboardModifiers());
        QWidget* popup = QApplication::activePopupWidget();
        QCOMPARE(popup && popup->findChild<QCalendarWidget*>() != nullptr, drops);
        if (!drops)
            return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w.value(), u"2026-12-15"_s);
        QCOMPARE(QApplication::focusWidget(), w.box);
    }

    // In a box's dropped calendar the arrows move the day; Enter or a click
    // on a day takes it, and Esc puts the calendar away with the date the
    // box had when it dropped, however the calendar came (its arrow, F4,
    // Alt+Down) and however often it dropped before. Esc in the calendar's
    // year editor puts only that editor away.
    void escInTheCalendarGivesTheDateBack_data()
    {
        QTest::addColumn<QString>("drop");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("ends");   // Esc, Enter, a click on a day, the year editor's Esc
        QTest::addColumn<QString>("value");
        const QList<int> moves{Qt::Key_Right, Qt::Key_Down, Qt::Key_Down};
        QTest::newRow("Esc after the arrows") << u"Alt+Down"_s << moves << u"Esc"_s << u"2026-12-14"_s;
        QTest::newRow("Esc, dropped by F4") << u"F4"_s << moves << u"Esc"_s << u"2026-12-14"_s;
        QTest::newRow("Esc, dropped by its arrow") << u"arrow"_s << moves << u"Esc"_s << u"2026-12-14"_s;
        QTest::newRow("Esc, nothing moved") << u"F4"_s << QList<int>{} << u"Esc"_s << u"2026-12-14"_s;
        QTest::newRow("Enter after the arrows") << u"Alt+Down"_s << moves << u"Enter"_s << u"2026-12-29"_s;
        QTest::newRow("a click on a day") << u"F4"_s << moves << u"click"_s << u"2026-12-03"_s;
        QTest::newRow("Esc on the year editor") << u"F4"_s << QList<int>{} << u"year"_s << u"2026-12-14"_s;
    }
    void escInTheCalendarGivesTheDateBack()
    {
        QFETCH(QString, drop);
        QFETCH(QList<int>, keys);
        QFETCH(QString, ends);
        QFETCH(QString, value);
        DateWindow w(u"date"_s);
        w.box->setCalendarPopup(true);
        w.box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.box);
        const auto dropIt = [&] {
            if (drop == u"arrow"_s) {
                QStyleOptionComboBox look;
                look.initFrom(w.box);
                look.editable = true;
                look.subControls = QStyle::SC_All;
                const QRect arrow = w.box->style()->subControlRect(QStyle::CC_ComboBox, &look,
                                                                   QStyle::SC_ComboBoxArrow, w.box);
                QTest::mouseClick(w.box, Qt::LeftButton, {}, arrow.center());
            } else {
                QTest::keyClick(w.box, drop == u"F4"_s ? Qt::Key_F4 : Qt::Key_Down,
                                drop == u"F4"_s ? Qt::NoModifier : Qt::AltModifier);
            }
            QVERIFY(QApplication::activePopupWidget());
        };
        // Two drops taken before: the next one goes back to the date the
        // last one took.
        for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Right}) {
            dropIt();
            QTest::keyClick(QApplication::focusWidget(), k);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(w.value(), k == Qt::Key_Left ? u"2026-12-13"_s : u"2026-12-14"_s);
        }

        dropIt();
        QWidget* popup = QApplication::activePopupWidget();
        auto* calendar = popup->findChild<QCalendarWidget*>();
        for (int k : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        if (!keys.isEmpty())
            QCOMPARE(w.value(), u"2026-12-29"_s);   // the box follows the day the arrows reach
        if (ends == u"Esc"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (ends == u"Enter"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (ends == u"click"_s) {
            testing::drive::clickDate(calendar, QDate(2026, 12, 3));
        } else {
            auto* year = calendar->findChild<QAbstractButton*>(u"qt_calendar_yearbutton"_s);
            QVERIFY(year);
            QTest::mouseClick(year, Qt::LeftButton);
            QWidget* editor = calendar->findChild<QWidget*>(u"qt_calendar_yearedit"_s);
            QVERIFY(editor && editor->isVisible());
            QTest::keyClick(editor, Qt::Key_Escape);
            QVERIFY(!editor->isVisible());
            QCOMPARE(QApplication::activePopupWidget(), popup);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w.value(), value);
        QCOMPARE(QApplication::focusWidget(), w.box);
    }

    // A calendar takes no date typed into it, dropped from a box or a
    // window's own: what the keys after the typing do never hangs on how
    // long the machine took to deliver them. Nothing shows over its days,
    // the day stays, and Enter takes the day it shows at once or later.
    void aCalendarTakesNoTypedDate_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("typed");
        QTest::newRow("dropped, digits") << true << u"15"_s;
        QTest::newRow("dropped, letters") << true << u"ab"_s;
        QTest::newRow("a window's own, digits") << false << u"2021"_s;
    }
    void aCalendarTakesNoTypedDate()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, typed);
        DateWindow w(u"date"_s);
        QWidget window;
        auto* own = new QCalendarWidget(&window);
        own->setSelectedDate(QDate(2026, 12, 14));
        (new QVBoxLayout(&window))->addWidget(own);
        QDate taken;
        QObject::connect(own, &QCalendarWidget::activated, &window, [&taken](QDate d) { taken = d; });
        QCalendarWidget* calendar = own;
        if (dropped) {
            w.box->setCalendarPopup(true);
            w.box->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), w.box);
            QTest::keyClick(w.box, Qt::Key_F4);
            QVERIFY(QApplication::activePopupWidget());
            calendar = QApplication::activePopupWidget()->findChild<QCalendarWidget*>();
        } else {
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            own->setFocus();
        }
        QVERIFY(calendar);
        QWidget* days = QApplication::focusWidget();
        QVERIFY(days && calendar->isAncestorOf(days));
        const auto shown = [calendar] {
            QStringList names;
            for (const QWidget* c : calendar->findChildren<QWidget*>())
                if (c->isVisible())
                    names << QString::fromLatin1(c->metaObject()->className()) + u':' + c->objectName();
            return names;
        };
        const QStringList before = shown();
        for (const QChar c : typed) {
            QTest::keyClick(days, c.toLatin1());
            QCOMPARE(shown(), before);   // no typed date over the days
            QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 14));
        }
        QTest::keyClick(days, Qt::Key_Return);
        if (dropped) {
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QCOMPARE(w.value(), u"2026-12-14"_s);
        } else {
            QCOMPARE(taken, QDate(2026, 12, 14));
        }
    }

    // A text with a line break pasted into a one-line box (a text box, the
    // box of an editable list, a spin box) goes in up to the break, by every
    // way a paste comes; the box's validator and maximum length judge the
    // line. A text of one line is pasted whole.
    void aPasteKeepsTheFirstLine_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        for (const QString& way : {u"Ctrl+V"_s, u"Shift+Insert"_s, u"menu"_s, u"drop"_s}) {
            QTest::addRow("text, %s", qPrintable(way)) << u"text"_s << way << u"第一行\n第二行"_s << u"第一行"_s;
            QTest::addRow("text, %s, one line", qPrintable(way)) << u"text"_s << way << u"一行"_s << u"一行"_s;
            QTest::addRow("list, %s", qPrintable(way)) << u"list"_s << way << u"通知\r\n规定"_s << u"通知"_s;
            if (way != u"drop"_s)   // a spin box takes no drop
                QTest::addRow("spin, %s", qPrintable(way)) << u"spin"_s << way << u"12\u2029"_s << u"12"_s;
            QTest::addRow("figures, %s", qPrintable(way)) << u"figures"_s << way << u"12345\u008567"_s << u"123"_s;
            QTest::addRow("figures, %s, no figure", qPrintable(way)) << u"figures"_s << way << u"约5\n6"_s << QString();
        }
        QTest::newRow("text, Ctrl+V, an empty first line") << u"text"_s << u"Ctrl+V"_s << u"\u2028下一行"_s << QString();
    }
    void aPasteKeepsTheFirstLine()
    {
        QFETCH(QString, box);
        QFETCH(QString, way);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        QWidget* control = nullptr;
        QLineEdit* text = nullptr;
        if (box == u"list"_s) {
            auto* list = new QComboBox;
            list->setEditable(true);
            control = list;
            text = list->lineEdit();
        } else if (box == u"spin"_s) {
            auto* spin = new QSpinBox;
            spin->setRange(0, 999);
            spin->clear();
            control = spin;
            text = spin->findChild<QLineEdit*>();
        } else {
            text = new QLineEdit;
            if (box == u"figures"_s) {
                text->setMaxLength(3);
                text->setValidator(new QIntValidator(0, 999, text));
            }
            control = text;
        }
        layout->addWidget(control);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        control->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        if (way == u"Ctrl+V"_s) {
            QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
        } else if (way == u"Shift+Insert"_s) {
            QTest::keyClick(control, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == u"menu"_s) {
            // The context menu shows over the box; its paste item is chosen by its key.
            QTimer::singleShot(0, text, [text] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                QCOMPARE(menu->parentWidget(), text);
                QTest::keyClick(menu, Qt::Key_P);
            });
            const QPoint at = text->rect().center();
            QContextMenuEvent menuKey(QContextMenuEvent::Mouse, at, text->mapToGlobal(at));
            // A spin box shows the menu of its text itself.
            QApplication::sendEvent(box == u"spin"_s ? control : text, &menuKey);
            QTRY_VERIFY(!QApplication::activePopupWidget());
        } else {
            // Dragged over the box, then dropped in it.
            QMimeData dragged;
            dragged.setText(pasted);
            QDragEnterEvent over(text->rect().center(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(text, &over);
            QVERIFY(over.isAccepted());
            QDropEvent drop(QPointF(text->rect().center()), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(text, &drop);
            QVERIFY(drop.isAccepted());
        }
        QCOMPARE(text->text(), kept);
    }

    // Dates shown in the regional form take the Chinese one, and a calendar
    // names its month and days in Chinese.
    void datesTakeTheChineseRegionalForm()
    {
        QCOMPARE(QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat), u"2026/12/13"_s);
        QCOMPARE(QLocale().toString(QDate(2026, 1, 5), QLocale::ShortFormat), u"2026/1/5"_s);
        QDateEdit edit(QDate(2026, 12, 13));
        QCOMPARE(edit.text(), u"2026/12/13"_s);

        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2026, 12, 13));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QCOMPARE(calendar.findChild<QToolButton*>(u"qt_calendar_monthbutton"_s)->text(), u"十二月"_s);
        const QAbstractItemModel* days = calendar.findChild<QTableView*>(u"qt_calendar_calendarview"_s)->model();
        QStringList heads;
        for (int c = 1; c < days->columnCount(); ++c)
            heads << days->index(0, c).data().toString();
        QCOMPARE(heads, (QStringList{u"周日"_s, u"周一"_s, u"周二"_s, u"周三"_s, u"周四"_s, u"周五"_s, u"周六"_s}));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestApplication)
#include "test_Application.moc"
