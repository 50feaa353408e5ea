/*
 * Runs the approval phrase service against a demo database that is rebuilt before each test, with
 * user 0004 logged in by default. The tests build a service from the fixture's connection and
 * session user, act through it, and compare the phrases it lists with expected values or with rows
 * read by plain SQL. Another user's rows are read as well, so that a statement reaching too far
 * shows up. Tests that need a different user switch the session before they build the service.
 */
#include "documents/phrases/ApprovalPhraseService.h"
#include "platform/core/AppError.h"
#include "support/TestDb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::ApprovalPhrase;
using documents::ApprovalPhraseService;

class TestApprovalPhraseService : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;   // the demo organisation with its stock phrases
    platform::Db& db() { return fixture_.db(); }
    void logInAs(const QString& code) { fixture_.session().user.CurrentUserCode = code; }
    // Reads the rows by SQL instead of through the service, so a fault in the service's own
    // listing cannot hide a wrong write. Sorting by ID gives the order of insertion, which is the
    // order the service must list.
    QStringList textsOf(const QString& owner)
    {
        QStringList texts;
        for (const auto& r : db().query(u"SELECT 关联信息 FROM 个性化设置 WHERE 员工编号 = ? ORDER BY ID"_s, {owner}))
            texts.append(r.text(u"关联信息"_s));
        return texts;
    }

private slots:
    void init()
    {
        fixture_.reset();
        logInAs(u"0004"_s);   // 刘洋 has no phrase yet
    }

    void listsOnlyTheUsersOwnPhrasesInTheirOrder_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("three phrases") << u"0001"_s
                                       << QStringList{u"同意"_s, u"同意，请按规定办理"_s, u"不同意，请补充材料后重新提交"_s};
        QTest::newRow("one phrase") << u"0003"_s << QStringList{u"经审核，费用在预算内，同意"_s};
        QTest::newRow("none") << u"0004"_s << QStringList{};
        QTest::newRow("superuser") << u"超级用户"_s << QStringList{};
    }
    void listsOnlyTheUsersOwnPhrasesInTheirOrder()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, texts);
        logInAs(user);
        QStringList listed;
        for (const ApprovalPhrase& p : ApprovalPhraseService(db(), fixture_.session().user).phrases())
            listed.append(p.text);
        QCOMPARE(listed, texts);
    }

    void addsAndReadsBack_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("one") << QStringList{u"同意"_s};
        QTest::newRow("kept in the order added") << QStringList{u"乙"_s, u"甲"_s, u"丙"_s};
        QTest::newRow("empty and quoted texts as they are")
            << QStringList{QString(), u"O'Brien 说 \"可以\""_s, u"  两端空格  "_s, u"第一行\n第二行"_s};
    }
    void addsAndReadsBack()
    {
        QFETCH(QStringList, texts);
        ApprovalPhraseService s(db(), fixture_.session().user);
        QList<ApprovalPhrase> added;
        // Each expected entry pairs the id returned by add with the text given, so the comparison
        // below checks ids, texts and order together. 乙, 甲, 丙 must come back in that order, not
        // sorted.
        for (const QString& t : texts)
            added.append({s.add(t), t});
        QCOMPARE(s.phrases(), added);
        QCOMPARE(textsOf(u"0004"_s), texts);
        QCOMPARE(textsOf(u"0001"_s).size(), 3);   // nobody else's rows moved
    }

    void aNullPhraseReadsAsEmpty()
    {
        db().exec(u"INSERT INTO 个性化设置 (员工编号, 关联信息) VALUES (?, NULL)"_s, {u"0004"_s});
        const auto phrases = ApprovalPhraseService(db(), fixture_.session().user).phrases();
        QCOMPARE(phrases.size(), 1);
        // Qt compares a null and an empty QString as equal, so either one satisfies this.
        QCOMPARE(phrases.first().text, QString());
    }

    void editsAndDeletesOwnPhrases()
    {
        ApprovalPhraseService s(db(), fixture_.session().user);
        const qint64 first = s.add(u"同意"_s);
        const qint64 second = s.add(u"已阅"_s);
        const qint64 third = s.add(u"不同意"_s);
        // The first argument is the phrase as last read, the second the new text. Later calls
        // therefore pass the new text along with the same id.
        s.update({second, u"已阅"_s}, u"已阅，请办理"_s);
        s.remove({first, u"同意"_s});
        QCOMPARE(s.phrases(), (QList<ApprovalPhrase>{{second, u"已阅，请办理"_s}, {third, u"不同意"_s}}));
        s.remove({second, u"已阅，请办理"_s});
        s.remove({third, u"不同意"_s});
        QVERIFY(s.phrases().isEmpty());
    }

    void refusesAnotherUsersOrAMissingPhrase_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<bool>("missing");
        QTest::newRow("edit another's") << false << false;
        QTest::newRow("delete another's") << true << false;
        QTest::newRow("edit a missing one") << false << true;
        QTest::newRow("delete a missing one") << true << true;
    }
    void refusesAnotherUsersOrAMissingPhrase()
    {
        QFETCH(bool, deleting);
        QFETCH(bool, missing);
        // The lowest id belongs to the first entry of textsOf, so id and text passed below
        // describe a real row of 0001. Only its owner differs from the logged-in 0004.
        const qint64 othersId = db().scalar(u"SELECT MIN(ID) FROM 个性化设置 WHERE 员工编号 = ?"_s, {u"0001"_s})
                                    .toLongLong();
        const qint64 id = missing ? othersId + 100000 : othersId;
        const QStringList before = textsOf(u"0001"_s);
        ApprovalPhraseService s(db(), fixture_.session().user);
        if (deleting)
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.remove({id, before.value(0)}));
        else
            QVERIFY_THROWS_EXCEPTION(platform::RuleError, s.update({id, before.value(0)}, u"改掉"_s));
        // The refusal must also leave the owner's rows as they were, not merely throw.
        QCOMPARE(textsOf(u"0001"_s), before);
    }
};

QTEST_GUILESS_MAIN(TestApprovalPhraseService)
#include "test_ApprovalPhraseService.moc"
