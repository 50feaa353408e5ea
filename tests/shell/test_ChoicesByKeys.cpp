#include "shell/EveryWindowFixture.h"
#include "platform/db/Schema.h"
#include "platform/focus/SeenMeasure.h"

#include <QAbstractButton>
#include <QButtonGroup>

// What the keys choose in a window is what the user sees chosen: a text
// typed into an editable combo box stays as typed, whatever entry begins
// with it, until he picks an entry; a group of options is one Tab stop at
// the option chosen, whoever chose it, and the arrows choose within it. The
// boxes and groups are those the windows of the catalog show, each opened
// from the menu by a demo user granted it, in the main window of both sizes.
class TestChoicesByKeys : public EveryWindowFixture {
    Q_OBJECT

    // The windows of the catalog, alone in the main window of each size,
    // each again with the steps taken first by the keys that show a part
    // the boxes and options stand in (a new claim in 报销单填报, a new sheet
    // in 费用分摊, the claim query of 报销单审批, the desk's search and its
    // flow options for the sent box, the file cabinet's 检索, a rich-text
    // name's body and its paragraph format and an HTML name's page in the
    // drafting box, 房屋性质变更签报's fee item box over its grid), and the
    // windows no registry names, each as its opener shows it (those its
    // opener waits for through its own steps are read by their own tests).
    // A step is a control's name and the keys pressed there (Space where it
    // names none).
    void windowRows()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<int>("unregistered");   // its index in unregisteredWindows(), or -1
        QTest::addColumn<QString>("staff");      // who opens it, where the part needs one
        // 房屋性质变更签报's fee item box stands over its grid's cell once an
        // estate, a room and the cell are chosen: of 0006, who has an estate.
        const QHash<QString, QString> staff{{u"frmKRP房屋性质变更签报"_s, u"0006"_s}};
        const QMultiHash<QString, QStringList> parts{
            {u"frm报销单处理"_s, {u"cmdNew"_s}},
            {u"frm费用分摊"_s, {u"Command1"_s}},
            {u"Frm报销审批处理"_s, {u"Label1(51)"_s}},
            {u"frmXZQuenlor"_s, {u"Label1(93)"_s, u"Label1(108)"_s}},
            {u"frmXZQuenlor"_s, {u"Label1(93)"_s, u"Label1(108)"_s, u"Option1(1)"_s}},
            {u"frmXZ文件柜"_s, {u"Command4"_s}},
            {u"frmXZ文件草稿箱New"_s, {u"TreeView2 Home Down Space"_s}},
            {u"frmXZ文件草稿箱New"_s, {u"TreeView2 Home Down Space"_s, u"Command13"_s}},
            {u"frmXZ文件草稿箱New"_s, {u"TreeView2 Home Down Down Space"_s}},
            {u"frmKRP房屋性质变更签报"_s, {u"Combo1 Down"_s, u"TreeView1 Home Right Down"_s, u"MSFlexGrid2 Space"_s}},
        };
        const QList<Unregistered> others = unregisteredWindows();
        for (const QSize size : {defaultMain, smallerMain}) {
            const QString at = u" at "_s + sizeName(size);
            for (const auto& [item, window] : registeredWindows()) {
                QTest::newRow(qPrintable(window + at)) << item << window << QStringList() << size << -1 << QString();
                for (const QStringList& steps : parts.values(window))
                    QTest::newRow(qPrintable(window + u", "_s + steps.join(u", "_s) + at))
                        << item << window << steps << size << -1 << staff.value(window);
            }
            for (int i = 0; i < others.size(); ++i)
                if (!others[i].opensIt)
                    QTest::newRow(qPrintable(others[i].name() + at))
                        << QString() << others[i].window << QStringList() << size << i << QString();
        }
    }

    // The window of the row, open, with its part shown.
    QWidget* openRow()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QStringList, pressed);
        QFETCH(QSize, mainSize);
        QFETCH(int, unregistered);
        QFETCH(QString, staff);
        QWidget* w = unregistered < 0 ? open(item, window, false, staff, mainSize)
                                      : openUnregistered(unregisteredWindows().at(unregistered), false, mainSize);
        if (!w)
            return nullptr;
        settle();
        fixture_.messages().clear();
        for (const QString& step : pressed) {
            QStringList keys = step.split(u' ');
            auto* control = testing::drive::child<QWidget>(*w, keys.takeFirst());
            bringIntoView(control);
            control->setFocus(Qt::TabFocusReason);
            settle();
            if (QApplication::focusWidget() != control) {
                session().windows().closeAll();
                return nullptr;
            }
            for (const QString& key : keys.isEmpty() ? QStringList{u"Space"_s} : keys) {
                testing::drive::keyAtFocus(QKeySequence(key)[0].key());
                settle();
            }
        }
        return w;
    }

    // The window of the row closed, as the user leaves it.
    void closeRow(QWidget* w)
    {
        QFETCH(int, unregistered);
        if (unregistered >= 0)
            delete w;
        session().windows().closeAll();
    }

    // A control the user can be in: shown, enabled, under no panel.
    static bool usable(const QWidget* c)
    {
        return c->isVisible() && c->isEnabled() && !platform::isCovered(c) && c->focusPolicy() != Qt::NoFocus;
    }

    // The start of `entry` that is no entry of the box itself, its first
    // character or more; empty where there is none.
    static QString prefixOf(const QComboBox* box, const QString& entry)
    {
        for (qsizetype n = 1; n < entry.size(); ++n) {
            if (entry.at(n - 1).isHighSurrogate())
                continue;
            const QString start = entry.left(n);
            if (box->findText(start, Qt::MatchFixedString) < 0 && !start.trimmed().isEmpty())
                return start;
        }
        return {};
    }

    // What to type into `box`: the start of one of its entries that is no
    // entry itself, or where there is none (entries of one character, or no
    // entry at all) a text no entry equals, of its first entry's characters
    // where it has one.
    static QString textToType(const QComboBox* box)
    {
        for (int i = 0; i < box->count(); ++i)
            if (const QString start = prefixOf(box, box->itemText(i)); !start.isEmpty())
                return start;
        QString typed = box->count() > 0 && !box->itemText(0).trimmed().isEmpty() ? box->itemText(0) : u"手填"_s;
        while (box->findText(typed, Qt::MatchFixedString) >= 0)
            typed += typed.back();
        return typed;
    }

    // The groups of options `w` shows: the buttons of an exclusive button
    // group, or the radio buttons side by side in one frame, each in its
    // Tab order, those the user can be in.
    static QList<QList<QAbstractButton*>> optionGroups(QWidget* w)
    {
        QList<QList<QAbstractButton*>> groups;
        QHash<const QObject*, qsizetype> at;
        QWidget* top = w->window();
        for (QWidget* c = top->nextInFocusChain(); c && c != top; c = c->nextInFocusChain()) {
            auto* b = qobject_cast<QAbstractButton*>(c);
            if (!isOption(b) || !w->isAncestorOf(b) || !usable(b))
                continue;
            const QObject* key = b->group() ? static_cast<const QObject*>(b->group()) : b->parentWidget();
            if (!at.contains(key)) {
                at.insert(key, groups.size());
                groups.append(QList<QAbstractButton*>());
            }
            groups[at[key]].append(b);
        }
        groups.removeIf([](const QList<QAbstractButton*>& g) { return g.size() < 2; });
        return groups;
    }

    // Whether `c` is an option of a group: a checkable button of an
    // exclusive button group, or one exclusive among its siblings.
    static bool isOption(const QWidget* c)
    {
        const auto* b = qobject_cast<const QAbstractButton*>(c);
        return b && b->isCheckable() && (b->group() ? b->group()->exclusive() : b->autoExclusive());
    }

    // The control Tab leaves for the group from (Shift+Tab, the one after
    // it): the nearest in Tab order the user can be in, not of the group;
    // an option of another group is its group's stop, whichever option
    // holds Qt's Tab stop.
    static QWidget* besideGroup(const QList<QAbstractButton*>& group, bool after)
    {
        QWidget* from = after ? group.last() : group.first();
        const QWidget* top = from->window();
        for (int i = 0; i < 2000; ++i) {
            from = after ? from->nextInFocusChain() : from->previousInFocusChain();
            if (!from || from == top)
                return nullptr;
            if (!group.contains(from) && from->isVisible() && from->isEnabled()
                && ((from->focusPolicy() & Qt::TabFocus) || isOption(from)) && !from->focusProxy())
                return usable(from) ? from : nullptr;
        }
        return nullptr;
    }

    static QAbstractButton* chosenIn(const QList<QAbstractButton*>& group)
    {
        for (QAbstractButton* b : group)
            if (b->isChecked())
                return b;
        return nullptr;
    }

    // What the rows tried, by window and control: the sites the windows show.
    QSet<QString> combosTried_;
    QSet<QString> groupsEntered_;

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }
    void cleanupTestCase()
    {
        qInfo("%d editable combo boxes typed into, %d groups of options entered by Tab", int(combosTried_.size()),
              int(groupsEntered_.size()));
        for (const QSet<QString>& tried : {combosTried_, groupsEntered_}) {
            QStringList names(tried.begin(), tried.end());
            names.sort();
            qInfo("%s", qPrintable(names.join(u", "_s)));
        }
    }

    // Every editable combo box the window shows: the start of one of its
    // entries typed into it stays its text as typed, and stays so as Tab
    // leaves the box.
    void aTextTypedIntoAComboStaysAsTyped_data() { windowRows(); }
    void aTextTypedIntoAComboStaysAsTyped()
    {
        QPointer<QWidget> w = openRow();
        QVERIFY(w);
        QStringList problems;
        // The box the steps left the keys in first: an editor over a cell
        // goes as the keys leave it.
        QList<QComboBox*> boxes = w->findChildren<QComboBox*>();
        std::ranges::stable_partition(boxes, [](const QComboBox* b) { return b->hasFocus(); });
        for (QComboBox* box : boxes) {
            if (!box->isEditable() || !usable(box) || box->lineEdit()->isReadOnly())
                continue;
            const QString typed = textToType(box);
            bringIntoView(box);
            QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
            if (QApplication::focusWidget() != box) {
                problems << boxName(box) + u": a click gives it no keys"_s;
                continue;
            }
            combosTried_.insert(w->objectName() + u'.' + boxName(box));
            testing::drive::key(box, Qt::Key_A, Qt::ControlModifier);
            testing::drive::type(box, typed);
            if (box->currentText() != typed)
                problems << u"%1: \"%2\" typed shows \"%3\""_s.arg(boxName(box), typed, box->currentText());
            testing::drive::keyAtFocus(Qt::Key_Tab);
            settle();
            if (box->currentText() != typed)
                problems << u"%1: \"%2\" typed reads \"%3\" once Tab left it"_s.arg(boxName(box), typed,
                                                                                   box->currentText());
        }
        closeRow(w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }

    // The editable combo boxes whose text a save stores take no more
    // characters than its column holds, as the other stored boxes.
    void aStoredComboTakesNoMoreThanItsColumn_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("unregistered");
        QTest::addColumn<QString>("staff");
        const struct {
            QString window;
            QStringList pressed;
            QString combo, table, column;
        } boxes[] = {
            {u"frm报销单处理"_s, {u"cmdNew"_s}, u"Text5(4)"_s, u"报销单表"_s, u"报销人"_s},
            {u"frm费用分摊"_s, {u"Command1"_s}, u"Combo1"_s, u"分摊单表"_s, u"附件类型"_s},
            {u"frm费用分摊"_s, {u"Command1"_s}, u"Combo2"_s, u"分摊单表"_s, u"分摊方式"_s},
            {u"frm报销单附件"_s, {}, u"Combo1"_s, u"报销附件"_s, u"附件类型"_s},
            {u"Frm公司文件上传"_s, {}, u"Combo1"_s, u"公司文件信息"_s, u"文件类别"_s},
            {u"frm合同附件处理"_s, {}, u"Combo1"_s, u"合同附件"_s, u"文件类型"_s},
        };
        QHash<QString, QString> items;
        for (const auto& [item, window] : registeredWindows())
            items.insert(window, item);
        for (const QSize size : {defaultMain, smallerMain})
            for (const auto& b : boxes)
                QTest::newRow(qPrintable(u"%1 %2 at %3"_s.arg(b.window, b.combo, sizeName(size))))
                    << items.value(b.window) << b.window << b.pressed << size << b.combo << b.table << b.column << -1
                    << QString();
    }
    void aStoredComboTakesNoMoreThanItsColumn()
    {
        QFETCH(QString, combo);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QPointer<QWidget> w = openRow();
        QVERIFY(w);
        auto* box = testing::drive::child<QComboBox>(*w, combo);
        QVERIFY(box->isEditable() && usable(box));
        const int limit = platform::textColumnLength(table, column);
        QVERIFY(limit > 0);
        bringIntoView(box);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        testing::drive::key(box, Qt::Key_A, Qt::ControlModifier);
        testing::drive::type(box, QString(limit + 10, u'长'));
        testing::drive::keyAtFocus(Qt::Key_Tab);
        QCOMPARE(box->currentText(), QString(limit, u'长'));
        closeRow(w);
    }

    // Every group of options the window shows: Tab from the control before
    // it, and Shift+Tab from the one after it, come in at the option chosen
    // (its first where none is), where Space changes nothing; Right and
    // Down go on to the next option and choose it, Left and Up back, round
    // the group.
    void tabEntersAGroupAtItsChoice_data() { windowRows(); }
    void tabEntersAGroupAtItsChoice()
    {
        QPointer<QWidget> w = openRow();
        QVERIFY(w);
        QStringList problems;
        for (const QList<QAbstractButton*>& group : optionGroups(w)) {
            const QString name = boxName(group.first()) + u"…"_s + boxName(group.last());
            QAbstractButton* chosen = chosenIn(group);
            QAbstractButton* stop = chosen ? chosen : group.first();
            for (const bool back : {false, true}) {
                QWidget* from = besideGroup(group, back);
                if (!from)
                    continue;
                bringIntoView(from);
                from->setFocus(Qt::OtherFocusReason);
                settle();
                if (QApplication::focusWidget() != from)
                    continue;   // the window hands the keys on from there
                testing::drive::keyAtFocus(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier
                                                                                        : Qt::NoModifier);
                settle();
                QWidget* now = QApplication::focusWidget();
                groupsEntered_.insert(w->objectName() + u'.' + name);
                if (now != stop) {
                    problems << u"%1: %2 from %3 lands on %4, not on %5"_s.arg(name, back ? u"Shift+Tab"_s : u"Tab"_s,
                                                                              boxName(from), now ? boxName(now) : u"nothing"_s,
                                                                              boxName(stop));
                    continue;
                }
                if (!chosen)
                    continue;
                testing::drive::keyAtFocus(Qt::Key_Space);
                settle();
                if (chosenIn(group) != chosen)
                    problems << u"%1: Space at %2 chose %3"_s.arg(name, boxName(chosen),
                                                                 chosenIn(group) ? boxName(chosenIn(group)) : u"none"_s);
            }
            // The arrows, from the option chosen (or the first).
            if (QApplication::focusWidget() != stop) {
                bringIntoView(stop);
                stop->setFocus(Qt::OtherFocusReason);
                settle();
            }
            if (QApplication::focusWidget() != stop)
                continue;
            const qsizetype here = group.indexOf(stop);
            for (const auto& [on, arrow] : {std::pair{true, Qt::Key_Right}, std::pair{false, Qt::Key_Left},
                                            std::pair{true, Qt::Key_Down}, std::pair{false, Qt::Key_Up}}) {
                QAbstractButton* expected = group.at((here + (on ? 1 : 0)) % group.size());
                testing::drive::keyAtFocus(arrow);
                settle();
                if (QApplication::focusWidget() != expected || !expected->isChecked())
                    problems << u"%1: arrow %2 reaches %3%4, not %5 chosen"_s.arg(
                        name, QKeySequence(arrow).toString(),
                        QApplication::focusWidget() ? boxName(QApplication::focusWidget()) : u"nothing"_s,
                        qobject_cast<QAbstractButton*>(QApplication::focusWidget())
                                && static_cast<QAbstractButton*>(QApplication::focusWidget())->isChecked()
                            ? u" chosen"_s
                            : QString(),
                        boxName(expected));
                if (QApplication::focusWidget() != expected)
                    break;
            }
            // Round the group: Left from the first goes to the last.
            if (QApplication::focusWidget() == stop && here == 0) {
                testing::drive::keyAtFocus(Qt::Key_Left);
                settle();
                if (QApplication::focusWidget() != group.last() || !group.last()->isChecked())
                    problems << u"%1: Left from the first option does not choose the last"_s.arg(name);
            }
        }
        closeRow(w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
    }
};

QUENLOR_GUARDED_TEST_MAIN(TestChoicesByKeys)
#include "test_ChoicesByKeys.moc"
