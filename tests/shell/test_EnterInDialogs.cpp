// Enter presses no button a window does not name. Every window an opener
// shows modally over itself (the dialog windows among them: 常用审批用语设置,
// 合同流转路径修改, 打印控制, 物资采购报销详细信息), in the main window of both
// sizes: Tab walks round it, and at every stop that does not use Enter (a
// one-line, date or spin box, a combo, a list, grid or tree, a check box or
// option) Enter presses no button, asks nothing and leaves the window open.
// The login window names 确定 its default and keeps it: Enter in its boxes
// presses 确定 alone. Beside it, 保存草稿 pressed by Space greys itself while
// it saves: the keys come back to it as it is enabled again, so a second
// Space saves the draft again and sends nothing. So with the other controls
// windows grey in their own handlers and enable again: each pressed by Space
// through the main window, the keys are on it again as the window gives it
// back.

#include "shell/EveryWindowFixture.h"

#include "documents/desk/DeskListPanel.h"
#include "documents/desk/frmXZQuenlor.h"
#include "documents/viewer/DocumentViewer.h"
#include "documents/viewer/DocumentViewers.h"
#include "platform/controls/ActionLabel.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

class TestEnterInDialogs : public EveryWindowFixture {
    Q_OBJECT

    // Whether the control holding the keys makes nothing of Enter itself:
    // a box of one line (a spin, date or combo box's too), a combo, an item
    // view, a check box or an option. A button, an action label and a box of
    // many lines take Enter for their own.
    static bool usesNoEnter(const QWidget* focus)
    {
        if (qobject_cast<const QAbstractButton*>(focus))
            return qobject_cast<const QCheckBox*>(focus) || qobject_cast<const QRadioButton*>(focus);
        return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QComboBox*>(focus)
               || qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QAbstractItemView*>(focus);
    }

    // Every stop of a Tab round from where the window puts the keys, Enter
    // pressed at each that does not use it: what it pressed, asked or closed.
    QStringList enterAtEveryStop(QWidget* w)
    {
        QStringList problems;
        QStringList pressed;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            connect(b, &QAbstractButton::clicked, this, [&pressed, b] { pressed << boxName(b); });
        QSet<QWidget*> visited;
        for (int stop = 0; stop < 80; ++stop) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !w->isAncestorOf(focus) || visited.contains(focus))
                break;
            visited.insert(focus);
            if (usesNoEnter(focus)) {
                pressed.clear();
                const QString at = boxName(focus);
                QTest::keyClick(focus, Qt::Key_Return);
                settle();
                if (!pressed.isEmpty())
                    problems << u"Enter in %1 pressed %2"_s.arg(at, pressed.join(u", "_s));
                if (!w->isVisible()) {
                    problems << u"Enter in %1 closed the window"_s.arg(at);
                    break;
                }
            }
            if (QWidget* now = QApplication::focusWidget())
                QTest::keyClick(now, Qt::Key_Tab);
            settle();
        }
        if (visited.size() < 2)
            problems << u"Tab found %1 stop(s)"_s.arg(visited.size());
        return problems;
    }

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    void enterPressesNoButtonTheWindowDoesNotName_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("mainSize");
        const QList<Unregistered> windows = unregisteredWindows();
        for (const QSize size : {defaultMain, smallerMain})
            for (int i = 0; i < windows.size(); ++i)
                if (windows[i].shown == Shown::Modal && windows[i].make)
                    QTest::newRow(qPrintable(windows[i].name() + u" at "_s + sizeName(size))) << i << size;
    }
    void enterPressesNoButtonTheWindowDoesNotName()
    {
        QFETCH(int, index);
        QFETCH(QSize, mainSize);
        const Unregistered u = unregisteredWindows().at(index);
        QPointer<QWidget> w = openUnregistered(u, false, mainSize);
        QVERIFY(w);
        QStringList problems;
        const QList<QPushButton*> buttons = w->findChildren<QPushButton*>();
        const auto named = std::ranges::find_if(buttons, [](const QPushButton* b) { return b->isDefault(); });
        if (named != buttons.end()) {
            // The login names 确定 and keeps it: Enter on it, or in a box of
            // it where the window sends Enter nowhere else, presses it.
            QVERIFY2(qobject_cast<QDialog*>(w.data()), "a default named in a window that is no dialog");
            QCOMPARE(boxName(*named), u"cmdOK"_s);
            QVERIFY((*named)->autoDefault());
        } else {
            problems = enterAtEveryStop(w);
        }
        delete w.data();
        session().windows().closeAll();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"\n"_s)));
    }

    // 保存草稿 by Space twice over a new draft: the second Space does what
    // the first did (the draft saved, or its refusal told again), the keys
    // stay on 保存草稿 and nothing is sent.
    void aSecondSpaceOnSaveDraftSavesAgain_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::newRow("1024×700") << defaultMain;
        QTest::newRow("800×560") << smallerMain;
    }
    void aSecondSpaceOnSaveDraftSavesAgain()
    {
        QFETCH(QSize, mainSize);
        platform::ChildWindow* w = open({}, u"frmXZ文件草稿箱New"_s, false, u"0006"_s, mainSize);
        QVERIFY(w);
        settle();
        // A document name of the first type, its body and its title typed.
        auto* names = testing::drive::child<QTreeWidget>(*w, u"TreeView2"_s);
        names->expandAll();
        QTreeWidgetItem* name = nullptr;
        for (int i = 0; i < names->topLevelItemCount() && !name; ++i)
            if (names->topLevelItem(i)->childCount() > 0)
                name = names->topLevelItem(i)->child(0);
        QVERIFY(name);
        bringIntoView(names);
        names->scrollToItem(name);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(name).center());
        settle();
        auto* body = testing::drive::child<QWidget>(*w, u"Text3"_s);
        bringIntoView(body);
        QTest::mouseClick(body, Qt::LeftButton);
        testing::drive::typeAtFocus(u"电梯年检安排"_s);
        auto* title = testing::drive::child<QLineEdit>(*w, u"Text2(0)"_s);
        bringIntoView(title);
        QTest::mouseClick(title, Qt::LeftButton);
        testing::drive::typeAtFocus(u"关于电梯年检的通知"_s);
        auto* save = testing::drive::child<platform::ActionLabel>(*w, u"Label4(1)"_s);
        bringIntoView(save);
        save->setFocus(Qt::TabFocusReason);
        settle();
        const auto sent = [this] {
            return fixture_.directly(u"SELECT COUNT(*) FROM XZ文件记录 NOT INDEXED WHERE 是否发送 = 1"_s);
        };
        const QStringList sentBefore = sent();
        const auto drafts = [this] {
            return fixture_.directly(u"SELECT COUNT(*) FROM XZ文件记录 NOT INDEXED WHERE 是否发送 = 0"
                                     " AND 文件标题 = '关于电梯年检的通知' COLLATE BINARY"_s);
        };
        const int draftsBefore = drafts().value(0).toInt();
        QStringList told;
        for (int press = 1; press <= 2; ++press) {
            fixture_.messages().clear();
            fixture_.messages().answers = {platform::Answer::Yes, platform::Answer::Yes, platform::Answer::Yes};
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            settle();
            QVERIFY(w->isVisible());
            QVERIFY2(QApplication::focusWidget() == save, qPrintable(fixture_.messages().texts().join(u" | "_s)));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(save));
            if (press == 1)
                told = fixture_.messages().texts();
            else
                QCOMPARE(fixture_.messages().texts(), told);
        }
        QCOMPARE(sent(), sentBefore);
        QCOMPARE(drafts(), QStringList{QString::number(draftsBefore + 1)});
        session().windows().closeAll();
    }

    // A control a window greys as it is pressed and enables again when the
    // user may press it once more: reached as the user reaches it, pressed
    // by Space, what the window says, and the keys on it again. The desk's
    // 同意 puts the document away while it works and shows it again as its
    // answer is refused (a reviewer 李娜 added still to answer); its 确定 of
    // a circulated document greys itself while it works and is refused with
    // no reply typed where the user is its main recipient.
    void aControlGreyedAsItIsPressedHasTheKeysBack_data()
    {
        QTest::addColumn<QString>("staff");
        QTest::addColumn<int>("list");      // the desk's caption that brings the list to front: 审批 or 传阅
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("pressed");   // the viewer's caption pressed
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<QStringList>("told");
        for (const QSize size : {defaultMain, smallerMain}) {
            QTest::newRow(qPrintable(u"the desk's 同意 at "_s + sizeName(size)))
                << u"0003"_s << 24 << u"拟同意"_s << 79 << size
                << QStringList{u"您所添加的审阅人还没有全部回复，您暂时还不能做审批处理！"_s};
            QTest::newRow(qPrintable(u"the desk's 确定 of a reply at "_s + sizeName(size)))
                << u"0001"_s << 25 << QString() << 64 << size << QStringList{u"回复内容不能为空"_s};
        }
    }
    void aControlGreyedAsItIsPressedHasTheKeysBack()
    {
        QFETCH(QString, staff);
        QFETCH(int, list);
        QFETCH(QString, typed);
        QFETCH(int, pressed);
        QFETCH(QSize, mainSize);
        QFETCH(QStringList, told);
        seedReviewerStillToAnswer();
        documents::frmXZQuenlor* desk = answerAtTheDesk(staff, list, typed, mainSize);
        QVERIFY(desk);
        const std::optional<documents::DocumentRow>& step = desk->viewers().openedRow();
        QVERIFY(step);
        if (list == 25)   // the user is its main recipient, who must reply
            fixture_.db().exec(u"UPDATE XZ文件流转情况 SET 是否主送 = 1 WHERE UniqueID = ?"_s, {step->StepId});
        QWidget* caption = desk->viewers().viewer(documents::ViewerKind::Main)->Label1(pressed);
        QVERIFY(caption && caption->isEnabled());
        bringIntoView(caption);
        caption->setFocus(Qt::TabFocusReason);
        settle();
        QCOMPARE(QApplication::focusWidget(), caption);
        fixture_.messages().clear();
        testing::drive::keyAtFocus(Qt::Key_Space);
        settle();
        QCOMPARE(fixture_.messages().texts(), told);
        QVERIFY(caption->isEnabled());
        QWidget* now = QApplication::focusWidget();
        QVERIFY2(now == caption, qPrintable(u"the keys are on "_s + (now ? boxName(now) : u"nothing"_s)));
        session().windows().closeAll();
    }

private:
    // A reviewer 李娜 added to 总办202503-0003 that has not answered yet.
    void seedReviewerStillToAnswer()
    {
        platform::Db& db = fixture_.db();
        const qint64 id =
            db.scalar(u"SELECT UniqueID FROM XZ文件记录 WHERE 编号 = ?"_s, {u"总办202503-0003"_s}).toLongLong();
        db.exec(u"INSERT INTO XZ文件流转情况 (文件ID, 部门, 岗位, 顺序, 附加顺序, 是否主送, 送达时间, 是否查阅, CzyDh)"
                " SELECT 文件ID, '0101', 'GW002', 顺序, 1, 0, '2025-03-26 09:00:00', 0, '0003' FROM XZ文件流转情况"
                " WHERE 文件ID = ? AND 岗位 = 'GW003' AND NOT EXISTS"
                " (SELECT 1 FROM XZ文件流转情况 WHERE 文件ID = ? AND 岗位 = 'GW002' AND 附加顺序 = 1)"_s,
                {id, id});
    }

    // The staff member's desk from the menu; a list brought to front by
    // Space on its caption, its first document opened by Enter on the row's
    // action word, its answer panel by Space on the reply kind, and what
    // its box held replaced by the text given.
    documents::frmXZQuenlor* answerAtTheDesk(const QString& staff, int list, const QString& typed, QSize mainSize)
    {
        auto* desk = dynamic_cast<documents::frmXZQuenlor*>(open(u"办公"_s, u"frmXZQuenlor"_s, false, staff, mainSize));
        if (!desk)
            return nullptr;
        settle();
        const auto pressAt = [](QWidget* c, Qt::Key key) {
            bringIntoView(c);
            c->setFocus(Qt::TabFocusReason);
            settle();
            testing::drive::keyAtFocus(key);
            settle();
        };
        pressAt(desk->Label1(list), Qt::Key_Space);
        platform::FlexGrid* rows =
            desk->listPanel(list == 24 ? documents::DeskList::Approvals : documents::DeskList::Circulations)->grid();
        if (rows->rows() < 2)
            return nullptr;
        // The action word of the first row: the row's last column but one.
        pressAt(rows, Qt::Key_End);
        testing::drive::keyAtFocus(Qt::Key_Left);
        testing::drive::keyAtFocus(Qt::Key_Return);
        settle();
        documents::DocumentViewer* v = desk->viewers().viewer(documents::ViewerKind::Main);
        if (!v->isVisible())
            return nullptr;
        pressAt(v->Label1(53), Qt::Key_Space);
        testing::drive::keyAtFocus(Qt::Key_A, Qt::ControlModifier);
        testing::drive::keyAtFocus(Qt::Key_Delete);
        testing::drive::typeAtFocus(typed);
        settle();
        return desk;
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestEnterInDialogs)
#include "test_EnterInDialogs.moc"
