/*
 * Holds the action bar as data and answers questions about it by label index. The entries are
 * built once, on first use, and `entry` searches them; `refusal` then combines an entry's flags
 * with the state of the open document. Looks come from two separate range lists, which are also
 * copied into the entries. The remaining functions turn a context tag, a reply kind or typed text
 * into what the actions work with, and keep no state of their own.
 */
#include "documents/viewer/ActionBarModel.h"

#include <QStringList>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

struct BarIndexRange {
    int first;
    int last;
};

// Both ends of a range are included, so {6, 6} means the single index 6. The order of the ranges
// does not matter.
bool barIndexIn(int index, std::initializer_list<BarIndexRange> ranges)
{
    for (const BarIndexRange& r : ranges)
        if (index >= r.first && index <= r.last)
            return true;
    return false;
}

// This list and the one in barHandCursor are independent and do differ: 79 has the hand but no
// border, 11 the border but no hand. A new label needs a decision in each.
bool barPressedLook(int i)
{
    return barIndexIn(i, {{6, 6},     {11, 11},   {14, 14},   {17, 18},   {22, 25},   {27, 30},   {32, 32},
                          {42, 42},   {52, 65},   {70, 70},   {75, 75},   {77, 78},   {80, 87},   {89, 89},
                          {91, 93},   {105, 106}, {108, 108}, {111, 112}, {114, 114}, {118, 119}, {122, 123},
                          {125, 127}, {133, 136}, {141, 142}, {152, 155}, {167, 169}});
}

bool barHandCursor(int i)
{
    return barIndexIn(i, {{6, 6},     {14, 14},   {18, 18},   {22, 25},   {27, 30},   {32, 32},   {42, 42},
                          {51, 65},   {70, 70},   {76, 87},   {89, 89},   {91, 93},   {112, 112}, {114, 114},
                          {118, 119}, {122, 123}, {125, 127}, {133, 136}, {141, 142}, {152, 155}, {157, 157},
                          {167, 170}});
}

// The position fixes the label: phrase k belongs to index 54 + k, so the ten phrases fill 54 to
// 63. Reordering them changes what existing labels insert, and an eleventh would collide with 64.
const QStringList& barPhrases()
{
    static const QStringList phrases{u"同意"_s, u"拟同意"_s, u"不同意"_s,     u"拟不同意"_s,   u"认可"_s,
                                     u"基本认可"_s, u"不认可"_s, u"请领导批示"_s, u"请领导阅处"_s, u"已阅"_s};
    return phrases;
}

QList<BarEntry> buildBarEntries()
{
    QList<BarEntry> e;
    // Fills both looks from the range lists and returns the new entry so that a flag can be set on
    // it. The pointer holds only until the next `add`, since appending may move the list's
    // storage.
    auto add = [&e](int index, const QString& caption, BarAction action) {
        BarEntry b;
        b.index = index;
        b.caption = caption;
        b.action = action;
        b.pressedLook = barPressedLook(index);
        b.handCursor = barHandCursor(index);
        e << b;
        return &e.last();
    };
    add(18, u"退出"_s, BarAction::Quit);
    add(42, u"文件起草"_s, BarAction::NewDraft);
    add(92, u"设置审阅意见字体"_s, BarAction::FontPanel);
    add(93, u"文件查询"_s, BarAction::SearchView);
    add(112, u"刷新办公桌"_s, BarAction::RefreshDesk);
    add(22, u"通知"_s, BarAction::ShowFolder);
    add(23, u"公告"_s, BarAction::ShowFolder);
    add(24, u"审批件"_s, BarAction::ShowFolder);
    add(25, u"传阅件"_s, BarAction::ShowFolder);
    add(27, u"流转完成文件"_s, BarAction::ShowFolder);
    add(28, u"正在流转文件"_s, BarAction::ShowFolder);
    add(29, u"全部文件"_s, BarAction::ShowFolder);
    add(30, u"已审阅的文件"_s, BarAction::ShowFolder);
    add(32, u"草稿箱"_s, BarAction::ShowFolder);
    add(114, u"要求回看文件"_s, BarAction::ShowFolder);
    add(89, u"全部（默认范围）"_s, BarAction::RangePopup);
    add(91, u"确定"_s, BarAction::RangeConfirm);
    add(133, u"×"_s, BarAction::RangeClose);
    add(134, u"恢复默认"_s, BarAction::RangeRestore);
    add(105, u"退出"_s, BarAction::SearchClose);
    add(106, u"查询"_s, BarAction::SearchRun);
    add(108, u"查询条件"_s, BarAction::SearchConditions);
    add(111, u"取消"_s, BarAction::SearchConditionsClose);

    add(6, u"返回"_s, BarAction::CloseView);
    add(51, u"打印"_s, BarAction::PrintBody);
    add(14, u"正文"_s, BarAction::ShowBody);
    add(52, u"附件"_s, BarAction::ShowAttachments);
    add(53, QString(), BarAction::ReplyKind);
    add(70, u"关联文件"_s, BarAction::RelatedDocument);
    add(75, u"更新修订"_s, BarAction::UpdateRevision);
    add(76, u"流转环节"_s, BarAction::ShowRoute);
    add(77, u"审阅情况"_s, BarAction::ReviewStatus);
    add(11, u"打印意见"_s, BarAction::PrintOpinions);
    add(17, u"返回"_s, BarAction::CloseReviewStatus);
    for (int i = 0; i < barPhrases().size(); ++i)
        add(54 + i, barPhrases().at(i), BarAction::Phrase);
    // All five read the open document, but only the three that answer (64, 79 and 78) carry the
    // revision check. Saving an opinion with 87 or 80 stays possible while a revision is pending.
    for (auto [index, caption, action, answers] :
         {std::tuple{64, u"确定"_s, BarAction::ConfirmReply, true},
          std::tuple{87, u"保存意见"_s, BarAction::SaveReplyOpinion, false},
          std::tuple{79, u"同意"_s, BarAction::Approve, true}, std::tuple{78, u"不同意"_s, BarAction::Refuse, true},
          std::tuple{80, u"保存意见"_s, BarAction::SaveApprovalOpinion, false}}) {
        BarEntry* b = add(index, caption, action);
        b->actsOnDocument = true;
        b->revisionCheck = answers;
    }
    add(65, u"取消/返回"_s, BarAction::CloseReply);
    add(86, u"取消/返回"_s, BarAction::CloseApproval);

    add(81, u"取消/返回"_s, BarAction::CloseRoute);
    add(82, u"添加环节"_s, BarAction::StepKindChooser);
    // Among the routing captions, those that carry out a change (83, 84 and 127) are marked as
    // acting on the document; opening, choosing and cancelling are not.
    add(83, u"删除环节"_s, BarAction::DeleteStep)->actsOnDocument = true;
    add(118, u"添加指定环节"_s, BarAction::AddNamedStep);
    add(119, u"添加自定义环节"_s, BarAction::AddPathSteps);
    add(125, u"×"_s, BarAction::CloseChooser);
    add(84, u"确定"_s, BarAction::ConfirmAddStep)->actsOnDocument = true;
    add(85, u"取消"_s, BarAction::CancelAddStep);
    add(127, u"确定"_s, BarAction::ConfirmPath)->actsOnDocument = true;
    add(126, u"取消"_s, BarAction::CancelPath);

    add(152, u"返回"_s, BarAction::CloseFolderView);
    add(153, u"打印"_s, BarAction::PrintFolderBody);
    add(142, u"正文"_s, BarAction::FolderBody);
    add(141, u"附件"_s, BarAction::FolderAttachments);
    add(136, u"审阅情况"_s, BarAction::FolderReviewStatus);
    add(135, u"关联文件"_s, BarAction::FolderRelated);
    add(123, u"打印意见"_s, BarAction::FolderPrintOpinions);
    add(122, u"返回"_s, BarAction::FolderCloseReviewStatus);
    add(157, u"返回"_s, BarAction::CloseRelatedView);
    add(167, u"正文"_s, BarAction::RelatedBody);
    add(168, u"附件"_s, BarAction::RelatedAttachments);
    add(169, u"审阅情况"_s, BarAction::RelatedReviewStatus);
    add(155, u"关联文件"_s, BarAction::RelatedRelated);
    add(170, u"打印意见"_s, BarAction::RelatedPrintOpinions);
    add(154, u"返回"_s, BarAction::RelatedCloseReviewStatus);
    return e;
}

} // namespace

const QList<BarEntry>& ActionBarModel::entries()
{
    // Built on the first call and kept until the program ends, so references to the list stay
    // valid.
    static const QList<BarEntry> table = buildBarEntries();
    return table;
}

// Returns a copy of the first match. Indexes have to be unique in the table, as a second entry
// with the same index would never be found.
std::optional<BarEntry> ActionBarModel::entry(int index)
{
    for (const BarEntry& e : entries())
        if (e.index == index)
            return e;
    return std::nullopt;
}

// Demands exactly three fields, a non-empty kind, a numeric id and an index of 0 or more: "通知|57",
// "|57|3" and "通知|57|-1" all give none. The other members of the result keep their defaults, so a
// document read from a tag has no step or reply kind yet.
std::optional<OpenedDocument> parseViewerContextTag(const QString& tag)
{
    const QStringList parts = tag.split(u'|');
    if (parts.size() != 3)
        return std::nullopt;
    bool idOk = false;
    bool indexOk = false;
    OpenedDocument d;
    d.listKind = parts[0];
    d.documentId = parts[1].toLongLong(&idOk);
    d.index = parts[2].toInt(&indexOk);
    if (!idOk || !indexOk || d.listKind.isEmpty() || d.index < 0)
        return std::nullopt;
    return d;
}

// Reads back through parseViewerContextTag as long as the kind is not empty and contains no "|"
// and the index is not negative. Only these three fields survive the trip.
QString viewerContextTag(const OpenedDocument& d)
{
    return d.listKind + u'|' + QString::number(d.documentId) + u'|' + QString::number(d.index);
}

// An empty result means the click may go on. That is also the answer for an unknown index or when
// no document is open, so callers have to check for a document themselves.
std::optional<QString> ActionBarModel::refusal(int index, const std::optional<OpenedDocument>& doc)
{
    const auto e = entry(index);
    if (e && e->revisionCheck && doc && doc->revisionPending)
        return texts::revisionPending;
    return std::nullopt;
}

// The kinds are matched as whole strings; an empty or unknown one opens no panel.
ActionBarModel::AnswerPanel ActionBarModel::panelFor(const QString& replyKind)
{
    if (replyKind == u"阅处"_s || replyKind == u"回复"_s)
        return AnswerPanel::Reply;
    if (replyKind == u"查看回复"_s || replyKind == u"盖章"_s || replyKind == u"审批"_s)
        return AnswerPanel::Approval;
    return AnswerPanel::None;
}

AnswerRequest ActionBarModel::request(const OpenedDocument& doc, const QString& text, bool reviewBack,
                                      std::optional<BodyEdit> body)
{
    AnswerRequest r;
    r.documentId = doc.documentId;
    r.stepId = doc.stepId;
    r.openedAsAuxiliary = doc.auxiliary;
    r.text = text;
    r.requestReviewBack = reviewBack;
    // An edited body is passed on only when the document allows editing; otherwise it is dropped
    // without notice and the rest of the request still goes out.
    if (doc.bodyEditable)
        r.body = std::move(body);
    return r;
}

QString ActionBarModel::withPhrase(const QString& reply, int index)
{
    // Index 56 gives i = 2 and adds "不同意"; index 64 gives 10, past the last phrase, and the reply
    // comes back unchanged.
    const int i = index - 54;
    if (i < 0 || i >= barPhrases().size())
        return reply;
    return reply + barPhrases().at(i);
}

// Asks the range list and not the entries, so the answer does not depend on whether the index has
// an entry.
bool ActionBarModel::pressedLook(int index)
{
    return barPressedLook(index);
}

bool ActionBarModel::handCursor(int index)
{
    return barHandCursor(index);
}

} // namespace documents
