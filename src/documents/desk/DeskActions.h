#pragma once

#include "documents/viewer/ActionBarModel.h"
#include "documents/records/RouteStepService.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace shell {
class Session;
}

namespace documents {

// What the desk window hands the action bar's document actions: the open
// document as the viewer left it, the typed texts and ticks, the body as
// shown, the route-editing panels' inputs, and the refreshes that follow.
class DeskActionHost {
public:
    virtual ~DeskActionHost() = default;
    // ViewerContextTag with what the opening decided; none when no document is open.
    virtual std::optional<OpenedDocument> openedDocument() = 0;
    virtual QString approvalText() = 0;       // Text1
    virtual bool approvalReviewBack() = 0;    // Check3
    virtual QString replyText() = 0;          // Text9
    virtual bool replyReviewBack() = 0;       // Check4
    virtual QString replyHeading() = 0;       // Label1(9)
    // The body as shown now, for the body save that follows an action.
    virtual std::optional<BodyEdit> shownBody() = 0;
    // The add-step panel, the custom-path panel, the chosen step-list line.
    virtual AddStepRequest addStepInput() = 0;
    virtual AddStepRequest pathInput() = 0;
    virtual std::optional<StepLine> chosenStep() = 0;
    // 文件审批结束处理: the answered document leaves its list; the view closes.
    virtual void answered(const OpenedDocument& doc) = 0;
    // The routing step list and the opinion list are read again.
    virtual void routeChanged(qint64 documentId) = 0;
    // 保存意见 kept the text: the list entry the document came from holds it too.
    virtual void opinionSaved(const OpenedDocument& doc, const QString& text) = 0;
    // 保存意见 stored the edited body: a later save takes it as read.
    virtual void bodySaved(const BodyEdit& body) = 0;
    // Another station stored the body since the view read it: the view
    // reads it again, the typed opinion staying, so that the next press
    // answers on what is stored now.
    virtual void bodyChangedElsewhere() = 0;
};

// The document actions of the action bar (the labels that act on the
// document open in the processing view): each refuses while a revised
// attachment is pending where the bar says so, runs its service, tells the
// user what happened, and saves the body only after a success, inside the
// same transaction. Errors are shown, never passed on.
class DeskActions {
public:
    DeskActions(shell::Session& session, QStringList posts, DeskActionHost& host, QWidget* parent);

    // The seal keeper's answer to a seal step (the viewer's seal stamping).
    void setSealAnswer(std::function<void(const SealAnswer&)> answer) { sealAnswer_ = std::move(answer); }

    // Runs the action of a label that acts on the open document. False when
    // the user can mend and retry (auxiliary reviewers pending, a reply
    // required, an error): "同意" then gives the view back and "确定" is
    // enabled again; true otherwise, the view staying closed.
    bool run(int index);

private:
    bool answer(BarAction action, const OpenedDocument& doc);
    bool saveOpinion(BarAction action, const OpenedDocument& doc);
    bool editRoute(BarAction action, const OpenedDocument& doc);
    bool ask(const QString& question);
    void tell(const QString& text);

    shell::Session& s_;
    QStringList posts_;
    DeskActionHost& host_;
    QWidget* parent_;
    std::function<void(const SealAnswer&)> sealAnswer_;
};

namespace texts {
inline const QString pressAgain = QStringLiteral("请重新按[同意]或[确定]按钮");
inline const QString saved = QStringLiteral("已经保存");
}

} // namespace documents
