#include "claims/entry/ClaimServiceFixture.h"

// Saving a claim: its checks, its number, what it stores, two stations at once, and re-fill.
class TestClaimServiceSave : public QObject, ClaimServiceFixture {
    Q_OBJECT

private slots:
    void init() { ClaimServiceFixture::init(); }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("payee unit") << u"bank"_s << claimTexts::payeeUnitRequired;
        QTest::newRow("payee account") << u"bank-noaccount"_s << claimTexts::payeeAccountRequired;
        QTest::newRow("no category") << u"category"_s << claimTexts::categoryRequired;
        QTest::newRow("empty") << u"empty"_s << claimTexts::emptyClaim;
        QTest::newRow("row 2 without subject") << u"subject2"_s << claimTexts::incompleteLine(2);
        QTest::newRow("last row amount only") << u"lastamount"_s << claimTexts::incompleteLine(4);
    }

    void saveChecks()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        ClaimDraft d = draft(3);
        if (change.startsWith(u"bank"_s)) {
            d.cash = false;
            if (change == u"bank-noaccount"_s) {
                d.payeeUnit = u"恒通建材"_s;
                d.payeeBank = u"农行"_s;
            }
        }
        if (change == u"category"_s)
            d.categoryChosen = false;
        if (change == u"empty"_s)
            d = draft(0);
        if (change == u"subject2"_s)
            d.lines[1].subject.clear();
        if (change == u"lastamount"_s)
            d.lines[3].amount = cell(u"5"_s);
        const QString before = one(u"SELECT COUNT(*) FROM 报销单明细"_s);
        try {
            service().save(d);
            QFAIL("saved");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细"_s), before);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单表 WHERE 部门代号 = '0104' COLLATE BINARY"_s), u"3"_s);
    }

    // Lines that each fit but whose total is past the range of an amount:
    // the save raises the overflow error and writes nothing, a stored claim
    // included.
    void saveRefusesATotalPastTheRange_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new") << false;
        QTest::newRow("stored") << true;
    }

    void saveRefusesATotalPastTheRange()
    {
        QFETCH(bool, stored);
        ClaimDraft d = draft(2);
        if (stored) {
            d = draft(0);
            d.kind = DraftKind::Stored;
            d.id = claim(u"000001"_s);
            for (const ClaimLine& l : service().lines(d.id))
                d.lines.insert(d.lines.size() - 1, ClaimLineDraft{l.id, 0, l.summary, l.subject, l.amount, {}});
        }
        for (int k = 0; k < d.lines.size() - 1; ++k)
            d.lines[k].amount = cell(u"900000000000000"_s);
        const QString before = one(u"SELECT COUNT(*) || '|' || SUM(金额) FROM 报销单明细 NOT INDEXED"_s) + u"|"_s
                               + one(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s);
        try {
            service().save(d);
            QFAIL("saved");
        } catch (const RuleError&) {
            QFAIL("refused as a rule, not as an overflow");
        } catch (const AppError& e) {
            QCOMPARE(e.number(), platform::overflowError);
        }
        QCOMPARE(one(u"SELECT COUNT(*) || '|' || SUM(金额) FROM 报销单明细 NOT INDEXED"_s) + u"|"_s
                     + one(u"SELECT COUNT(*) FROM 报销单表 NOT INDEXED"_s),
                 before);
    }

    void saveNew()
    {
        ClaimDraft d = draft(3);
        d.cardNo.clear();
        const SavedClaim saved = service().save(d);
        QCOMPARE(saved.number, u"2026-0104-000004"_s);
        const QString id = QString::number(saved.id);
        QCOMPARE(directly(u"SELECT 流水号 || '|' || 报销类型 || '|' || 付款方式 || '|' || 发卡银行 || '|' ||"
                          " COALESCE(银行卡号, 'NULL') || '|' || 制单人 || '|' || CzyDH || '|' || 部门类别编号"
                          " FROM 报销单表 WHERE 报销单ID = "_s + id),
                 QStringList{u"4|预算|现金|中国工商银行|NULL|吴刚|0010|02"_s});
        QCOMPARE(directly(u"SELECT 摘要 || '|' || 金额 || '|' || 应税科目 FROM 报销单明细 WHERE 报销单ID = "_s + id
                          + u" ORDER BY ID"_s),
                 (QStringList{u"第1行|100.5|222101"_s, u"第2行|100.5|222101"_s, u"第3行|100.5|222101"_s}));
    }

    // A taken number is skipped; the stored serial is the one used.
    void saveSkipsTakenNumber()
    {
        db().exec(u"UPDATE 报销单表 SET 报销单编号 = '2026-0104-000004', 流水号 = 2 WHERE 报销单编号 = '2026-0104-000002'"_s);
        const SavedClaim saved = service().save(draft(1));
        QCOMPARE(saved.number, u"2026-0104-000005"_s);
        QCOMPARE(one(u"SELECT 流水号 FROM 报销单表 WHERE 报销单ID = "_s + QString::number(saved.id)), u"5"_s);
    }

    // An update touches the user's own new claim only; lines are updated by
    // key and new ones added; the payee switch keeps the card columns.
    void saveStored_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("ok");
        QTest::newRow("own new") << u"0010"_s << QString() << true;
        QTest::newRow("colleague") << u"0005"_s << QString() << false;
        QTest::newRow("submitted") << u"0010"_s << u"报批日期 = '2026-12-02'"_s << false;
        QTest::newRow("voided") << u"0010"_s << u"作废日期 = '2026-12-02'"_s << false;
    }

    void saveStored()
    {
        QFETCH(QString, user);
        QFETCH(QString, state);
        QFETCH(bool, ok);
        const qint64 id = claim(u"000001"_s);
        ClaimService here = service();
        ClaimDraft d = shown(here, id);   // as the window read it
        if (!state.isEmpty())
            db().exec(u"UPDATE 报销单表 SET "_s + state + u" WHERE 报销单ID = ?"_s, {id});
        loginAs(user, u"某人"_s);
        d.cash = false;
        d.payeeUnit = u"恒通建材"_s;
        d.payeeBank = u"农行"_s;
        d.payeeAccount = u"123"_s;
        d.lines[0].summary = u"办公用品改"_s;
        d.lines[0].tax = cell(u"8"_s);
        d.lines[2] = ClaimLineDraft{0, 0, u"新增行"_s, u"660203"_s, cell(u"20"_s), cell(u""_s)};
        d.lines << ClaimLineDraft{};
        const QString before = one(u"SELECT COUNT(*) FROM 报销单明细"_s);
        if (!ok) {
            try {
                service().save(d);
                QFAIL("saved");
            } catch (const RuleError& e) {
                QCOMPARE(e.description(), claimTexts::notEditable);
            }
            QCOMPARE(one(u"SELECT COUNT(*) FROM 报销单明细"_s), before);
            QCOMPARE(one(u"SELECT COALESCE(对方单位名称, 'NULL') FROM 报销单表 WHERE 报销单ID = "_s + QString::number(id)),
                     u"NULL"_s);
            return;
        }
        service().save(d);
        QCOMPARE(directly(u"SELECT 摘要 || '|' || 金额 || '|' || COALESCE(税额, 'NULL') FROM 报销单明细 WHERE 报销单ID = "_s
                          + QString::number(id) + u" ORDER BY ID"_s),
                 (QStringList{u"办公用品改|480|8"_s, u"打印耗材|200|NULL"_s, u"新增行|20|NULL"_s}));
        QCOMPARE(one(u"SELECT 付款方式 || '|' || 对方单位名称 || '|' || (发卡银行 IS NULL) FROM 报销单表 WHERE 报销单ID = "_s
                     + QString::number(id)),
                 u"银行-网上银行|恒通建材|1"_s);
    }

    // Two stations numbering at once: the second waits for the first and
    // then takes the next serial.
    void twoConnectionsNumberInTurn()
    {
        if (fixture_.onServer())
            QSKIP("needs the embedded file");
        platform::Db second;
        platform::ConnectionSettings s = db().settings();
        s.timeoutSeconds = 1;   // the second station gives up instead of waiting
        s.lockWaitMilliseconds = 200;   // a wait for the held lock ends only in the time-out
        second.open(s);
        ClaimService other(second, fixture_.session().user, fixture_.clock());
        SavedClaim a;
        {
            platform::Transaction tx(db());
            a = service().save(draft(1));
            // The first station has not committed: the second cannot number yet.
            QVERIFY_THROWS_EXCEPTION(platform::DbError, other.save(draft(1)));
            tx.commit();
        }
        const SavedClaim b = other.save(draft(1));
        QCOMPARE(a.number, u"2026-0104-000004"_s);
        QCOMPARE(b.number, u"2026-0104-000005"_s);
    }

    // Two stations with claim 000001 open: the other station saves its
    // change (or deletes the first line) while this one's save waits for it,
    // writing nothing; this one's save then, untouched on that line or
    // field and with an edit of its own on the second line, is refused and
    // stores nothing, and the other station's change stays.
    void savedOverAnotherStationsChangeRefused_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"line amount", "line summary", "line subject", "line tax", "line deleted",
                                   "claimant", "card number", "claim date", "category", "claim type",
                                   "payment method"})
            QTest::newRow(change) << QString::fromUtf8(change);
    }

    void savedOverAnotherStationsChangeRefused()
    {
        QFETCH(QString, change);
        const qint64 id = claim(u"000001"_s);
        ClaimService here = service();
        ClaimDraft d = shown(here, id);
        d.lines[1].summary = u"打印耗材（本站）"_s;

        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        ClaimDraft a = shown(there, id);
        waitBriefly();
        {
            platform::Transaction held(station->db());
            if (change == u"line deleted"_s) {
                there.deleteLine(*a.lines[0].listed);
            } else {
                if (change == u"line amount"_s)
                    a.lines[0].amount = cell(u"777"_s);
                else if (change == u"line summary"_s)
                    a.lines[0].summary = u"办公用品（他站）"_s;
                else if (change == u"line subject"_s)
                    a.lines[0].subject = u"660203"_s;
                else if (change == u"line tax"_s)
                    a.lines[0].tax = cell(u"5"_s);
                else if (change == u"claimant"_s)
                    a.claimant = u"陈静"_s;
                else if (change == u"card number"_s)
                    a.cardNo = u"6222999"_s;
                else if (change == u"claim date"_s)
                    a.date = QDate(2026, 12, 8);
                else if (change == u"category"_s)
                    a.category = u"差旅费"_s;
                else if (change == u"claim type"_s)
                    a.budget = false;
                else if (change == u"payment method"_s)
                    a = [a]() mutable {
                        a.cash = false;
                        a.payeeUnit = u"恒通建材"_s;
                        a.payeeBank = u"农行"_s;
                        a.payeeAccount = u"123"_s;
                        return a;
                    }();
                there.save(a);
            }
            // Held by the other station: this save waits, gives up and
            // writes nothing.
            try {
                service().save(d);
                QFAIL("saved while the other station's save was open");
            } catch (const AppError& e) {
                QVERIFY2(platform::heldByAnotherStation(e), qPrintable(e.description()));
            }
            held.commit();
        }
        const QStringList theirs = claimAsStored(id);
        try {
            service().save(d);
            QFAIL("saved over the other station's change");
        } catch (const RuleError& e) {
            QCOMPARE(e.description(), platform::changedByAnotherStation());
        }
        QCOMPARE(claimAsStored(id), theirs);
    }

    // Read again after the other station's save, the claim saves; what a
    // save leaves of the header is what reading the claim gives, for the
    // next save to find (a new claim's and a stored one's that switches to a
    // transfer and keeps the card columns).
    void savedAfterReadingAgain()
    {
        const qint64 id = claim(u"000001"_s);
        const auto station = fixture_.otherStation();
        station->user = fixture_.session().user;
        ClaimService there(station->db(), station->user, fixture_.clock());
        ClaimDraft a = shown(there, id);
        a.lines[0].amount = cell(u"777"_s);
        there.save(a);
        ClaimService here = service();
        ClaimDraft d = shown(here, id);
        d.lines[1].summary = u"打印耗材（本站）"_s;
        d.cash = false;
        d.payeeUnit = u"恒通建材"_s;
        d.payeeBank = u"农行"_s;
        d.payeeAccount = u"123"_s;
        const SavedClaim saved = here.save(d);
        QCOMPARE(directly(u"SELECT 摘要 || '|' || 金额 FROM 报销单明细 WHERE 报销单ID = "_s + QString::number(id)
                          + u" ORDER BY ID"_s),
                 (QStringList{u"办公用品|777"_s, u"打印耗材（本站）|200"_s}));
        QVERIFY(saved.header == *shown(here, id).read);
        const SavedClaim fresh = here.save(draft(1));
        QVERIFY(fresh.header == *shown(here, fresh.id).read);
    }

    // Re-fill: the documents of each old line, with their pictures, go to
    // the new line made from it, paired by key, after a line was added.
    void refillCopiesDocuments()
    {
        const qint64 old = claim(u"000001"_s);
        refuse(old);
        const platform::Rows lines =
            db().query(u"SELECT ID, 摘要, 科目代号, 金额 FROM 报销单明细 WHERE 报销单ID = ? ORDER BY ID"_s, {old});
        for (int i = 0; i < 2; ++i) {   // with the demo invoice: three documents, two pictures each
            const qint64 doc = db().insert(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 金额, 票据编号) VALUES (?, '发票', 0, ?)"_s,
                                           {lines[0].integer(u"ID"_s), u"X%1"_s.arg(i)}, u"ID"_s);
            db().exec(u"INSERT INTO 报销附件图片 (附件ID, J图片, 后缀) VALUES (?, X'01', 'Jpg'), (?, X'02', 'Jpg')"_s,
                      {doc, doc});
        }
        ClaimDraft d = draft(0);
        d.kind = DraftKind::Refill;
        d.sourceClaimId = old;
        d.lines = {ClaimLineDraft{0, 0, u"新加的"_s, u"660203"_s, cell(u"5"_s), {}},
                   ClaimLineDraft{0, lines[1].integer(u"ID"_s), u"打印耗材"_s, u"660203"_s, cell(u"200"_s), {}},
                   ClaimLineDraft{0, lines[0].integer(u"ID"_s), u"办公用品"_s, u"660201"_s, cell(u"480"_s), {}},
                   ClaimLineDraft{}};
        const SavedClaim saved = service().save(d);
        QVERIFY(saved.id != old);
        const QString lineOf = u"(SELECT ID FROM 报销单明细 WHERE 报销单ID = "_s + QString::number(saved.id)
                               + u" AND 摘要 = '%1' COLLATE BINARY)"_s;
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID = "_s + lineOf.arg(u"办公用品"_s)), u"3"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件图片 p JOIN 报销附件 a ON p.附件ID = a.ID WHERE a.报销单明细ID = "_s
                     + lineOf.arg(u"办公用品"_s)),
                 u"6"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID IN ("_s + lineOf.arg(u"新加的"_s) + u", "_s
                     + lineOf.arg(u"打印耗材"_s) + u")"_s),
                 u"0"_s);
        QCOMPARE(one(u"SELECT COUNT(*) FROM 报销附件 WHERE 报销单明细ID = "_s + QString::number(lines[0].integer(u"ID"_s))),
                 u"3"_s);   // the old claim keeps its own
    }

    // Re-fill belongs to the writer of a refused claim, known by the staff
    // code on its lines, never by a name: a colleague of the same name, the
    // approver who refused it (whose code the claim now carries), a claim
    // not refused, or a document line of another claim changes nothing.
    void refillOnlyByTheRefusedClaimsWriter_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");     // refused, cashier, new
        QTest::addColumn<bool>("foreignLine");  // a line of claim 000002 named as a source
        QTest::addColumn<bool>("written");
        QTest::newRow("the writer") << u"0010"_s << u"吴刚"_s << u"refused"_s << false << true;
        QTest::newRow("refused by the cashier") << u"0010"_s << u"吴刚"_s << u"cashier"_s << false << true;
        QTest::newRow("same name") << u"0099"_s << u"吴刚"_s << u"refused"_s << false << false;
        QTest::newRow("the refusing approver") << u"0005"_s << u"陈静"_s << u"refused"_s << false << false;
        QTest::newRow("not refused") << u"0010"_s << u"吴刚"_s << u"new"_s << false << false;
        QTest::newRow("another claim's line") << u"0010"_s << u"吴刚"_s << u"refused"_s << true << true;
    }

    void refillOnlyByTheRefusedClaimsWriter()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(bool, foreignLine);
        QFETCH(bool, written);
        const qint64 old = claim(u"000001"_s);
        if (state == u"refused"_s)
            refuse(old);
        else if (state == u"cashier"_s)
            db().exec(u"UPDATE 报销单表 SET 报批日期 = '2026-12-02', 审批日期 = '2026-12-03', 审批通过 = 1, 出纳退回 = 1,"
                      " CzyDH = '0007' WHERE 报销单ID = ?"_s,
                      {old});
        // A document on a line of another claim of the writer's.
        const qint64 otherLine = db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = ?"_s, {claim(u"000002"_s)})
                                     .toLongLong();
        db().exec(u"INSERT INTO 报销附件 (报销单明细ID, 附件类型, 金额, 票据编号) VALUES (?, '发票', 0, 'OTHER')"_s, {otherLine});
        const qint64 ownLine = db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = ?"_s, {old}).toLongLong();
        loginAs(code, name);
        ClaimDraft d = draft(0);
        d.kind = DraftKind::Refill;
        d.sourceClaimId = old;
        d.lines = {ClaimLineDraft{0, foreignLine ? otherLine : ownLine, u"办公用品"_s, u"660201"_s, cell(u"480"_s), {}},
                   ClaimLineDraft{}};
        const QString everything = u"SELECT (SELECT COUNT(*) FROM 报销单表) || '|' || (SELECT COUNT(*) FROM 报销单明细)"
                                   " || '|' || (SELECT COUNT(*) FROM 报销附件) || '|' || (SELECT COUNT(*) FROM 报销附件图片)"_s;
        const QString before = one(everything);
        if (!written) {
            try {
                service().save(d);
                QFAIL("the copy was saved");
            } catch (const platform::RuleError& e) {
                QCOMPARE(e.description(), claimTexts::notOwnRefused);
            }
            QCOMPARE(one(everything), before);
            return;
        }
        const SavedClaim saved = service().save(d);
        const QStringList counts = before.split(u'|');
        // One claim, one line, and the line's documents only when the line is the refused claim's.
        const QStringList after{QString::number(counts[0].toInt() + 1), QString::number(counts[1].toInt() + 1),
                                QString::number(counts[2].toInt() + (foreignLine ? 0 : 1)),
                                QString::number(counts[3].toInt() + (foreignLine ? 0 : 2))};
        QCOMPARE(one(everything), after.join(u'|'));
        QCOMPARE(one(u"SELECT CzyDH || '|' || 制单人 FROM 报销单表 WHERE 报销单ID = "_s + QString::number(saved.id)),
                 u"0010|吴刚"_s);
    }

    // The claim date may be this year's, or last December's.
    void claimDateRules_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("this year") << QDate(2018, 1, 1) << QString();
        QTest::newRow("last December") << QDate(2017, 12, 31) << QString();
        QTest::newRow("last November") << QDate(2017, 11, 30) << u"跨年度报销只能选择12月份"_s;
        QTest::newRow("two years back") << QDate(2016, 12, 1) << u"2016年度预算已经关闭"_s;
        QTest::newRow("next year") << QDate(2019, 1, 1) << u"2019预算还没有开始执行"_s;
    }

    void claimDateRules()
    {
        QFETCH(QDate, picked);
        QFETCH(QString, refusal);
        QCOMPARE(ClaimService::claimDateRefusal(picked, QDate(2018, 6, 15)), refusal);
    }
};

QTEST_GUILESS_MAIN(TestClaimServiceSave)
#include "test_ClaimServiceSave.moc"
