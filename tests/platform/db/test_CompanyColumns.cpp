/*
 * Compares the columns of the embedded database with a hand-kept text inventory, table by table.
 * initTestCase first parses the text into inventory_, then reads SQLite's own catalogue into
 * schema_ and schemaNames_; the slots after it only compare these maps, which share one
 * case-folded table key. Faults in the text are gathered in problems_ while parsing and reported
 * together by their own slot, so one bad line does not hide the next.
 */
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;

// A file kept beside this test's source; the compiler gives the source's
// path relative to the build folder, two levels above the program.
static QString besideSource(const QString& name)
{
    // An absolute __FILE__ is used as it is; a relative one is resolved from the program's folder,
    // so the working directory the test is started in does not matter. applicationDirPath() needs
    // the application object, which exists once the slots run.
    const QString folder = QFileInfo(QString::fromUtf8(__FILE__)).path();
    const QString base = QDir::isAbsolutePath(folder)
        ? folder
        : QDir(QCoreApplication::applicationDirPath() + u"/../.."_s).filePath(folder);
    return QDir::cleanPath(QDir(base).filePath(name));
}


// The embedded schema against the inventory of the company database's
// columns (company_columns.txt): a statement that reads a column the
// company's tables lack fails on the company's server, so the embedded file,
// on which every test runs, must not have it either.
class TestCompanyColumns : public QObject {
    Q_OBJECT

    struct Entry {
        QString table;
        // False for a "client" table, the one kind that may carry "ours" columns.
        bool company = true;
        QStringList columns;
        // Keys are case-folded on insertion, so a lookup must fold too; the lists beside it keep
        // the names as typed and are searched with holds().
        QHash<QString, QString> ours;   // column -> reason
        QStringList absent;
        QStringList leaving;
        int line = 0;
    };

    testing::TestDb fixture_{testing::TestDb::Content::SchemaOnly};
    QMap<QString, Entry> inventory_;           // by case-folded table name
    QMap<QString, QStringList> schema_;        // case-folded table name -> its columns
    QMap<QString, QString> schemaNames_;       // case-folded -> as created
    QStringList problems_;                     // the file's own faults

    static QString key(const QString& name) { return name.trimmed().toCaseFolded(); }
    static QStringList words(const QString& text) { return text.split(u' ', Qt::SkipEmptyParts); }
    static bool holds(const QStringList& list, const QString& column)
    {
        return list.contains(column, Qt::CaseInsensitive);
    }

    void readInventory()
    {
        QFile f(besideSource(u"company_columns.txt"_s));
        QVERIFY2(f.open(QIODevice::ReadOnly), "company_columns.txt not found");
        // Counts blank and comment lines too, so a reported number is the line an editor shows.
        int n = 0;
        // Exceptions wait here until every table line has been read, so one may stand above the
        // line of the table it refers to.
        QList<QPair<int, QStringList>> exceptions;
        for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
            ++n;
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            QStringList fields = line.split(u'|');
            for (QString& field : fields)
                field = field.trimmed();
            const QString kind = fields.value(0);
            if (kind == u"ours"_s || kind == u"absent"_s || kind == u"leaving"_s) {
                exceptions.append({n, fields});
                continue;
            }
            if (fields.size() != 3 || (fields[1] != u"company"_s && fields[1] != u"client"_s)) {
                problems_.append(u"line %1: not \"table | company|client | columns\""_s.arg(n));
                continue;
            }
            if (inventory_.contains(key(fields[0])))
                problems_.append(u"line %1: %2 listed twice"_s.arg(n).arg(fields[0]));
            // On a repeated table the later line replaces the earlier one, and the repetition is
            // already noted in problems_.
            inventory_.insert(key(fields[0]), Entry{fields[0], fields[1] == u"company"_s, words(fields[2]), {}, {}, {}, n});
        }
        for (const auto& [n, fields] : exceptions) {
            const QString& kind = fields[0];
            auto it = inventory_.find(key(fields.value(1)));
            if (it == inventory_.end()) {
                problems_.append(u"line %1: table %2 has no line of its own"_s.arg(n).arg(fields.value(1)));
                continue;
            }
            // The reason is checked first, then the owner; the column is entered only when both
            // pass, so a rejected one also turns up as extra if the schema has it.
            if (kind == u"ours"_s) {
                if (fields.size() != 4 || fields[3].isEmpty())
                    problems_.append(u"line %1: \"ours\" needs a column and a reason"_s.arg(n));
                else if (it->company)
                    problems_.append(u"line %1: %2 is the company's; a column of ours cannot be added there"_s
                                         .arg(n).arg(it->table));
                else
                    it->ours.insert(fields[2].toCaseFolded(), fields[3]);
            } else if (kind == u"absent"_s) {
                it->absent += words(fields.value(2));
                for (const QString& c : words(fields.value(2)))
                    if (!holds(it->columns, c))
                        problems_.append(u"line %1: %2.%3 is marked absent but not listed"_s.arg(n).arg(it->table, c));
            } else {
                if (fields.size() != 4 || fields[3].isEmpty())
                    problems_.append(u"line %1: \"leaving\" needs the columns and what removes them"_s.arg(n));
                // The columns are taken even when the last field is missing, so the line is
                // reported once and its columns are not reported again as extra.
                it->leaving += words(fields.value(2));
            }
        }
    }

    void readSchema()
    {
        // Read through SQLite itself, not the client's Db.
        const QStringList pairs = fixture_.directly(
            u"SELECT m.name || '|' || p.name FROM sqlite_master m, pragma_table_info(m.name) p"
            " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid"_s);
        for (const QString& pair : pairs) {
            const QString table = pair.section(u'|', 0, 0);
            schema_[key(table)].append(pair.section(u'|', 1));
            schemaNames_.insert(key(table), table);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(!fixture_.onServer());
        readInventory();
        readSchema();
        // With an empty schema the comparisons below would find nothing to object to and pass.
        QVERIFY(!schema_.isEmpty());
    }

    void inventoryIsWellFormed()
    {
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join(u'\n')));
    }

    void everyTableIsInTheInventory()
    {
        QStringList missing;
        for (auto it = schemaNames_.cbegin(); it != schemaNames_.cend(); ++it)
            if (!inventory_.contains(it.key()))
                missing.append(it.value());
        QVERIFY2(missing.isEmpty(),
                 qPrintable(u"tables of the schema without a line in company_columns.txt: "_s + missing.join(u", "_s)));
    }

    void columnsAreTheNamedOnes_data()
    {
        QTest::addColumn<QString>("table");
        // A table listed in the inventory but not created in the schema gets no row, and is not an
        // error.
        for (const Entry& e : inventory_)
            if (schema_.contains(key(e.table)))
                QTest::newRow(qPrintable(e.table)) << e.table;
    }
    void columnsAreTheNamedOnes()
    {
        QFETCH(QString, table);
        const Entry& e = inventory_[key(table)];
        const QStringList& have = schema_[key(table)];
        QStringList extra, lacking, stale;
        // For created columns A, B, C with A listed and B marked leaving, only C is extra.
        for (const QString& c : have)
            if (!holds(e.columns, c) && !e.ours.contains(c.toCaseFolded()) && !holds(e.leaving, c))
                extra.append(c);
        for (const QString& c : e.columns)
            if (!holds(have, c) && !holds(e.absent, c))
                lacking.append(c);
        // An exception that has stopped being true fails the test as well, so the lists cannot
        // outlive their reason.
        for (const QString& c : e.absent)
            if (holds(have, c))
                stale.append(c + u" (marked absent, now created)"_s);
        for (const QString& c : e.leaving)
            if (!holds(have, c))
                stale.append(c + u" (marked leaving, now gone)"_s);
        for (auto it = e.ours.cbegin(); it != e.ours.cend(); ++it)
            if (!holds(have, it.key()))
                stale.append(it.key() + u" (listed as ours, not created)"_s);
        // A column still waiting for its removal is only warned about; once it is gone, the check
        // above turns the leftover entry into a failure.
        for (const QString& c : e.leaving)
            if (holds(have, c))
                qWarning().noquote() << table << "still has" << c << "until the change that removes it lands";
        QVERIFY2(extra.isEmpty(), qPrintable(u"columns no description names: "_s + extra.join(u", "_s)));
        QVERIFY2(lacking.isEmpty(), qPrintable(u"named columns the schema lacks: "_s + lacking.join(u", "_s)));
        QVERIFY2(stale.isEmpty(), qPrintable(u"company_columns.txt line %1 is out of date: "_s.arg(e.line)
                                              + stale.join(u", "_s)));
    }
};

QTEST_GUILESS_MAIN(TestCompanyColumns)
#include "test_CompanyColumns.moc"
