#include "shell/EveryWindowFixture.h"

// Every window the menu opens, read in the main window at its default size, with and without a maximised window active.
class TestEveryWindowReadable : public EveryWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { EveryWindowFixture::initTestCase(); }

    void readableAtTheDefaultSize_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QSet<QString> seen;
        for (const shell::MenuItemDef& d : shell::mainMenu()) {
            if (d.opens.isEmpty() || d.hidden || !session().windows().has(d.opens) || seen.contains(d.opens))
                continue;
            seen.insert(d.opens);
            QTest::newRow(qPrintable(d.name)) << d.name << d.opens;
        }
        // The windows other windows open, shown on their own.
        QStringList others = session().windows().names();
        others.sort();
        for (const QString& name : others)
            if (!seen.contains(name))
                QTest::newRow(qPrintable(name)) << QString() << name;
    }

    void readableAtTheDefaultSize() { openAndCheck(true); }

    // The same windows opened with no maximised window active, as after 注销
    // and a new login, when the desk is not opened again: each opens at its
    // design size within the area, and can be read at it.
    void readableWithNoMaximisedWindow_data() { readableAtTheDefaultSize_data(); }

    void readableWithNoMaximisedWindow() { openAndCheck(false); }
};

QUENLOR_GUARDED_TEST_MAIN(TestEveryWindowReadable)
#include "test_EveryWindowReadable.moc"
