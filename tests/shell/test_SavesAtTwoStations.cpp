#include "shell/saves/ApprovalsWalks.h"
#include "shell/saves/ClaimsWalks.h"
#include "shell/saves/ContractsWalks.h"
#include "shell/saves/DocumentsWalks.h"
#include "shell/saves/EvaluationWalks.h"
#include "shell/saves/FilesWalks.h"
#include "shell/saves/SaveWalk.h"
#include "shell/saves/SignoffWalks.h"
#include "shell/saves/WorklogWalks.h"
#include "support/TestDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Every path of the table of write paths (tests/checks/write_paths.txt),
// walked at two stations of one user on one file through the service its
// window calls: the second station's save, made on what it read before the
// first saved, is refused with a word and overwrites nothing, or both
// stations' work is kept. A path the table runs within another is walked
// through that one; a path it says needs no guard is not walked. A path whose
// reason names a refusal, or a condition its writes wait on or hang on (only
// while, only if, only after, only when, only where, unless), is walked
// whatever its guard: the walk takes that guard too.
class TestSavesAtTwoStations : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;

    static QList<saves::SaveWalk> walks()
    {
        return saves::approvalsWalks() + saves::claimsWalks() + saves::contractsWalks() + saves::documentsWalks()
            + saves::evaluationWalks() + saves::filesWalks() + saves::signoffWalks() + saves::worklogWalks();
    }

private slots:
    void init() { fixture_.reset(); }

    // The table's entries and the walks name each other: every entry with a
    // guard has its walk, as has every entry whose reason names a refusal or
    // a condition (one within another path, or needing no guard, too), and
    // every walk walks entries of the table.
    void everyPathIsWalked()
    {
        QFile file(QStringLiteral(QT_TESTCASE_SOURCEDIR "/checks/write_paths.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList walked;
        for (const saves::SaveWalk& w : walks())
            walked += w.paths;
        const QRegularExpression ownGuard(u"refus|\\bonly (while|if|after|when|where)\\b|\\bunless\\b"_s);
        const QRegularExpression entry(u"^\\s*([^#|][^|]*?)\\s*\\|\\s*(.*?)\\s*\\|\\s*(as read|state|lock|new|none|within [^:]+?):(.*)$"_s);
        QStringList listed, unwalked;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            const auto m = entry.match(line);
            if (!m.hasMatch())
                continue;
            const QString key = m.captured(1) + u" | "_s + m.captured(2);
            listed << key;
            // A path within another is walked through that one; a path that
            // needs no guard gives its reason instead. A refusal its reason
            // names, or a condition the path's writes wait on (only after
            // the caller's mark or look) or hang on (kept only if it goes
            // through, written only while the row holds, added only where no
            // equal is stored), is a guard all the same.
            const bool guards = m.captured(4).contains(ownGuard);
            const bool walkedElsewhere =
                !guards && (m.captured(3).startsWith(u"within "_s) || m.captured(3) == u"none"_s);
            if (!walkedElsewhere && !walked.contains(key))
                unwalked << key;
        }
        QVERIFY2(unwalked.isEmpty(), qPrintable(u"not walked:\n"_s + unwalked.join(u'\n')));
        QStringList unknown;
        for (const QString& key : std::as_const(walked))
            if (!listed.contains(key))
                unknown << key;
        QVERIFY2(unknown.isEmpty(), qPrintable(u"walked, not in the table:\n"_s + unknown.join(u'\n')));
    }

    void walk_data()
    {
        QTest::addColumn<int>("index");
        const QList<saves::SaveWalk> all = walks();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(all[i].name)) << i;
    }
    void walk()
    {
        QFETCH(int, index);
        saves::TwoStations stations(fixture_);
        try {
            walks()[index].walk(stations);
        } catch (const platform::AppError& e) {
            QFAIL(qPrintable(u"refused where no refusal was awaited: "_s + e.description()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSavesAtTwoStations)
#include "test_SavesAtTwoStations.moc"
