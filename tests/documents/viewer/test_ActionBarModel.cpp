/*
 * Checks the rules behind the action bar without any window: which action and look an index stands
 * for, what an answer request carries, when an action is refused, and what is refreshed
 * afterwards. The opened document is a plain value built by a helper, and each case changes just
 * the field it is about. The table of entries is the shared source, so one case checks chosen rows
 * of it and another checks that no index occurs twice.
 */
#include "documents/viewer/ActionBarModel.h"
#include "documents/desk/AnswerRefresh.h"

#include <QTest>

using namespace Qt::StringLiterals;
using documents::ActionBarModel;
using documents::BarAction;
using documents::OpenedDocument;

namespace {

// The ids are arbitrary. The body starts editable, so a case about a locked body has to switch
// that off itself.
OpenedDocument opened(const QString& kind, const QString& replyKind = u"审批"_s)
{
    OpenedDocument d;
    d.listKind = kind;
    d.documentId = 57;
    d.stepId = 9;
    d.replyKind = replyKind;
    d.bodyEditable = true;
    return d;
}

} // namespace

class TestActionBarModel : public QObject {
    Q_OBJECT
private slots:
    void table_data()
    {
        QTest::addColumn<int>("index");
        // The action travels through the data table as an int, and None marks an index that must
        // have no entry at all.
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("revisionCheck");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("hand");
        QTest::newRow("同意") << 79 << int(BarAction::Approve) << true << false << true;
        QTest::newRow("不同意") << 78 << int(BarAction::Refuse) << true << true << true;
        QTest::newRow("确定") << 64 << int(BarAction::ConfirmReply) << true << true << true;
        QTest::newRow("保存意见 reply") << 87 << int(BarAction::SaveReplyOpinion) << false << true << true;
        QTest::newRow("保存意见 approval") << 80 << int(BarAction::SaveApprovalOpinion) << false << true << true;
        QTest::newRow("已阅") << 63 << int(BarAction::Phrase) << false << true << true;
        QTest::newRow("更新修订") << 75 << int(BarAction::UpdateRevision) << false << true << false;
        QTest::newRow("查询") << 106 << int(BarAction::SearchRun) << false << true << false;
        QTest::newRow("添加环节") << 82 << int(BarAction::StepKindChooser) << false << true << true;
        QTest::newRow("related 返回") << 157 << int(BarAction::CloseRelatedView) << false << false << true;
        QTest::newRow("folder heading") << 21 << int(BarAction::None) << false << false << false;
        QTest::newRow("附件 label 0") << 0 << int(BarAction::None) << false << false << false;
    }
    void table()
    {
        QFETCH(int, index);
        QFETCH(int, action);
        QFETCH(bool, revisionCheck);
        QFETCH(bool, pressed);
        QFETCH(bool, hand);
        const auto e = ActionBarModel::entry(index);
        // For the None rows this comparison is the whole check; the return below keeps the empty
        // optional from being dereferenced.
        QCOMPARE(e.has_value(), action != int(BarAction::None));
        if (!e)
            return;
        QCOMPARE(int(e->action), action);
        QCOMPARE(e->revisionCheck, revisionCheck);
        QCOMPARE(e->pressedLook, pressed);
        QCOMPARE(e->handCursor, hand);
    }

    void indexesAreUnique()
    {
        // A second entry with the same index would leave it open which of the two a lookup by
        // index finds.
        QSet<int> seen;
        for (const documents::BarEntry& e : ActionBarModel::entries()) {
            QVERIFY2(!seen.contains(e.index), qPrintable(QString::number(e.index)));
            seen.insert(e.index);
        }
    }

    // The answer carries the body only where it is the user's editable copy.
    void requestCarriesAnEditableBody_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("not editable") << false;
    }
    void requestCarriesAnEditableBody()
    {
        QFETCH(bool, editable);
        OpenedDocument d = opened(u"审批"_s);
        d.bodyEditable = editable;
        // A body edit is handed over in both rows. With the flag off the request must drop it, so
        // a caller may pass its edit without asking first.
        const auto r = ActionBarModel::request(d, u"好"_s, false, documents::BodyEdit{u"b"_s, false});
        QCOMPARE(r.body.has_value(), editable);
    }

    void revisionCheck()
    {
        OpenedDocument d = opened(u"审批"_s);
        d.revisionPending = true;
        // Approving (79) has the revision check in the table above and is refused while a revision
        // is pending. Saving the opinion (80) lacks the check and goes through in the same state.
        // Confirming (64) has the check but passes once nothing is pending.
        QCOMPARE(ActionBarModel::refusal(79, d), std::optional<QString>(u"修订附件尚未更新"_s));
        QCOMPARE(ActionBarModel::refusal(80, d), std::nullopt);
        d.revisionPending = false;
        QCOMPARE(ActionBarModel::refusal(64, d), std::nullopt);
    }

    void phrasesAndPanels()
    {
        // Phrases are appended with nothing between them: 55 turns abc into abc拟同意, then 63 adds
        // 已阅.
        QCOMPARE(ActionBarModel::withPhrase(ActionBarModel::withPhrase(u"abc"_s, 55), 63), u"abc拟同意已阅"_s);
        QCOMPARE(ActionBarModel::panelFor(u"盖章"_s), ActionBarModel::AnswerPanel::Approval);
        QCOMPARE(ActionBarModel::panelFor(u"回复"_s), ActionBarModel::AnswerPanel::Reply);
        QCOMPARE(ActionBarModel::panelFor(u"别的"_s), ActionBarModel::AnswerPanel::None);
    }

    void contextTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("valid");
        // A tag needs three fields, with a numeric id in the second and an index of at least 0 in
        // the third.
        QTest::newRow("approval") << u"审批|57|3"_s << true;
        QTest::newRow("two fields") << u"审批|57"_s << false;
        QTest::newRow("id not a number") << u"审批|5a|3"_s << false;
        QTest::newRow("negative index") << u"审批|57|-1"_s << false;
    }
    void contextTag()
    {
        QFETCH(QString, tag);
        QFETCH(bool, valid);
        const auto d = documents::parseViewerContextTag(tag);
        QCOMPARE(d.has_value(), valid);
        // A valid tag must also survive the way back: parsed and written again it gives the same
        // string.
        if (d)
            QCOMPARE(documents::viewerContextTag(*d), tag);
    }

    void refreshAfterAnswer()
    {
        QCOMPARE(documents::refreshFor(u"通知"_s), documents::RefreshAfterAnswer::Notices);
        QCOMPARE(documents::refreshFor(u"审批"_s), documents::RefreshAfterAnswer::InMemory);
        QCOMPARE(documents::refreshFor(u"传阅"_s), documents::RefreshAfterAnswer::InMemory);
        QCOMPARE(documents::refreshFor(u"查询"_s), documents::RefreshAfterAnswer::Search);
        // An unknown list kind refreshes nothing and is no error.
        QCOMPARE(documents::refreshFor(u"别的"_s), documents::RefreshAfterAnswer::None);
    }
};

// This main creates no widget application, so no case here may build a widget.
QTEST_GUILESS_MAIN(TestActionBarModel)
#include "test_ActionBarModel.moc"
