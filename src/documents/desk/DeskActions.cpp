/*
 * Carries out the document actions of the desk's action bar. A press enters through run, which
 * takes one snapshot of the open document from the host, lets the bar's own rules refuse it, and
 * passes it to the answering, opinion-saving or route-editing path. Each path gathers its input
 * from the host, calls a service made for that one press, and reports back to the host after a
 * success so that lists and views follow. The seal callback must be set before run, because
 * answering hands it on to the service.
 */
#include "documents/desk/DeskActions.h"

#include "documents/records/SealService.h"
#include "platform/core/AppError.h"
#include "platform/db/AsRead.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "shell/Session.h"

using namespace Qt::StringLiterals;

namespace documents {

DeskActions::DeskActions(shell::Session& session, QStringList posts, DeskActionHost& host, QWidget* parent)
    : s_(session), posts_(std::move(posts)), host_(host), parent_(parent)
{
}

bool DeskActions::ask(const QString& question)
{
    // Any reply other than Yes counts as a no.
    return s_.messages().show(parent_, {question, platform::Icon::Question, platform::Buttons::YesNo,
                                        platform::programTitle()})
        == platform::Answer::Yes;
}

void DeskActions::tell(const QString& text)
{
    s_.messages().show(parent_, {text, platform::Icon::Information, platform::Buttons::Ok, platform::programTitle()});
}

// The one place where the paths' AppErrors are caught, so the paths themselves just throw. False
// means that nothing was completed or that the user may try again.
bool DeskActions::run(int index)
{
    const auto entry = ActionBarModel::entry(index);
    // Taken once: the checks, the service calls and the host callbacks all work on this same
    // snapshot, even when a callback changes the view.
    const auto doc = host_.openedDocument();
    // An unknown index, a label that does not act on a document, and a press with no open document
    // end here without a message.
    if (!entry || !entry->actsOnDocument || !doc)
        return false;
    if (const auto refusal = ActionBarModel::refusal(index, doc)) {
        tell(*refusal);
        return false;
    }
    try {
        switch (entry->action) {
        case BarAction::Approve:
        case BarAction::Refuse:
        case BarAction::ConfirmReply:
            return answer(entry->action, *doc);
        case BarAction::SaveReplyOpinion:
        case BarAction::SaveApprovalOpinion:
            return saveOpinion(entry->action, *doc);
        case BarAction::DeleteStep:
        case BarAction::ConfirmAddStep:
        case BarAction::ConfirmPath:
            return editRoute(entry->action, *doc);
        default:
            return false;
        }
    } catch (const platform::AppError& e) {
        // Nothing of the action was written; the user may press again.
        const bool answering = entry->action == BarAction::Approve || entry->action == BarAction::Refuse
            || entry->action == BarAction::ConfirmReply;
        // An answer and the other actions differ in how the error is worded; just the answer gets
        // the line asking the user to press again.
        const platform::ErrorForm form = answering ? platform::ErrorForm::Piped : platform::ErrorForm::Description;
        platform::ErrorReport(s_.messages(), parent_,
                              platform::ErrorLook(form, platform::programTitle())
                                  .followedBy(answering ? u'\n' + texts::pressAgain : QString()))
            .show(e);
        // The body the view read was stored anew elsewhere: it is read
        // again and the user answers on it, without closing the document.
        if (e.number() == platform::rowChangedSinceReadError)
            host_.bodyChangedElsewhere();
        return false;
    }
}

bool DeskActions::answer(BarAction action, const OpenedDocument& doc)
{
    // 确定 reads the reply panel's text and tick; 同意 and a refusal read the approval panel's.
    const bool reply = action == BarAction::ConfirmReply;
    // The keeper learns that the seal cannot be stamped before he answers.
    if (action != BarAction::Refuse && doc.replyKind == u"盖章"_s) {
        // The check gets the body as shown, or an empty string when it is not HTML or there is
        // none. Refusing a document stamps nothing, so it skips this check.
        const std::optional<BodyEdit> shown = host_.shownBody();
        const QString html = shown && shown->isHtml ? shown->text : QString();
        if (const auto refusal = SealService(s_.db(), s_.user, s_.clock()).stampRefusal(doc.documentId, html)) {
            tell(*refusal);
            return false;
        }
    }
    AnswerRequest r = ActionBarModel::request(doc, reply ? host_.replyText() : host_.approvalText(),
                                              reply ? host_.replyReviewBack() : host_.approvalReviewBack());
    // A body that may not be edited stays out of the request.
    if (doc.bodyEditable)
        r.body = host_.shownBody();
    ApprovalActionService service(s_.db(), s_.clock(), s_.user.CurrentUserCode, posts_);
    // Has to be set before the service is called below, since the stamping takes place during that
    // call.
    service.setSealAnswer(sealAnswer_);
    ActionResult result;
    // SealMissing is a question and not a final result. The user's yes or no goes into the same
    // request, which is then sent again; every other outcome leaves the loop. An answer without a
    // seal problem passes through once.
    for (;;) {
        result = action == BarAction::Approve ? service.approve(r)
            : action == BarAction::Refuse     ? service.refuse(r)
                                              : service.finishReview(r);
        if (result.outcome != ActionOutcome::SealMissing)
            break;
        r.endWithoutSeal = ask(result.message);
    }
    // An empty message means that there is nothing to tell, so no box appears.
    if (!result.message.isEmpty()) {
        // Refusals the user can mend come as a hint; the rest as a plain box.
        const bool hint = result.outcome == ActionOutcome::EmptyReply
            || result.outcome == ActionOutcome::WaitingForReviewers;
        if (hint)
            s_.messages().show(parent_, {result.message, platform::Icon::Information, platform::Buttons::Ok, u"提示"_s});
        else if (result.outcome == ActionOutcome::Withdrawn || result.outcome == ActionOutcome::Ended
                 || result.outcome == ActionOutcome::SealDeclined)
            s_.messages().show(parent_, {result.message, platform::Icon::None, platform::Buttons::Ok,
                                         platform::programTitle()});
        else
            tell(result.message);
    }
    // Comes after the message box, so the user reads the result while the lists still show the
    // document.
    if (result.refreshes())
        host_.answered(doc);
    // Only a refusal the user can mend gives the view and its button back.
    return result.outcome != ActionOutcome::WaitingForReviewers && result.outcome != ActionOutcome::EmptyReply
        && result.outcome != ActionOutcome::SealStepElsewhere;
}

bool DeskActions::saveOpinion(BarAction action, const OpenedDocument& doc)
{
    const QString text = action == BarAction::SaveReplyOpinion ? host_.replyText() : host_.approvalText();
    ApprovalActionService service(s_.db(), s_.clock(), s_.user.CurrentUserCode, posts_);
    // Empty for a read-only body, in which case just the opinion is saved.
    const std::optional<BodyEdit> body = doc.bodyEditable ? host_.shownBody() : std::nullopt;
    const bool saved = service.saveOpinion(doc.documentId, doc.stepId, text, body);
    // The host hears of the opinion after each successful save, but of the body only if the edit
    // changed it. Saving an opinion over an untouched body therefore makes one call, not two.
    if (saved)
        host_.opinionSaved(doc, text);
    if (saved && body && body->changed())
        host_.bodySaved(*body);
    if (saved)
        s_.messages().plain(parent_, host_.replyHeading() + texts::saved);   // OK only, no icon
    else
        tell(texts::answeredMeanwhile);
    return saved;
}

// Deleting works on the chosen line of the step list, adding on the input of one of two panels.
// Both end in a FlowChange that is reported in the same way.
bool DeskActions::editRoute(BarAction action, const OpenedDocument& doc)
{
    RouteStepService service(s_.db(), s_.clock(), s_.user.CurrentUserCode, s_.user.CurrentPostCode, posts_);
    FlowChange change;
    if (action == BarAction::DeleteStep) {
        // Without a chosen line the press does nothing and says nothing.
        const auto line = host_.chosenStep();
        if (!line)
            return false;
        // The question is asked just for an unanswered step the user added himself. Any other line
        // goes straight to the service, whose message is shown if it does not delete it.
        if (line->creator == s_.user.CurrentUserCode && !line->answered
            && !ask(texts::deleteStepQuestion(line->post, line->kind)))
            return false;
        change = service.deleteStep(doc.documentId, *line);
    } else {
        AddStepRequest r = action == BarAction::ConfirmPath ? host_.pathInput() : host_.addStepInput();
        r.documentId = doc.documentId;
        // Both panels fill the same request type, so this flag tells the service which one it came
        // from.
        r.fromPath = action == BarAction::ConfirmPath;
        // Auxiliary steps are added without a question. An empty list skips it too and is left to
        // the service to judge.
        if (!r.auxiliary && !r.steps.isEmpty() && !ask(texts::addStepQuestion(r.mainRecipient)))
            return false;
        change = service.addSteps(r);
    }
    if (!change.done) {
        tell(change.message);
        return false;
    }
    // Reached only after a change that was done, so a refused one leaves the displayed route as it
    // was.
    host_.routeChanged(doc.documentId);
    return true;
}

} // namespace documents
