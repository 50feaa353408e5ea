// The main viewer's answer panels under the body, the reply panel and the
// approval panel, and the review status that shows above an open one.

#include "documents/viewer/DocumentViewer.h"
#include "documents/viewer/ActionBarModel.h"

#include "platform/focus/CoveringPanel.h"
#include "platform/core/Messages.h"
#include "platform/controls/StoredText.h"
#include "shell/Session.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace documents {

// The two answer panels lie under the body, which gives them its lower part
// while one is shown; both start hidden.
void DocumentViewer::buildAnswerPanels(QBoxLayout* column)
{
    const auto answerCaption = [this](int index, const QString& text) {
        return caption(index, text, [this, index] {
            if (onAnswer)
                onAnswer(index);
        });
    };
    const auto panel = [this](const QString& name) {
        auto* p = new QFrame(this);
        p->setObjectName(name);
        p->setFrameShape(QFrame::StyledPanel);
        p->hide();
        return p;
    };
    const auto box = [](const QString& name, QWidget* parent) {
        auto* b = new QTextEdit(parent);
        b->setObjectName(name);
        b->setAcceptRichText(false);
        // Two lines at the least, so the panel keeps to little of a small view.
        b->setMinimumHeight(2 * b->fontMetrics().lineSpacing() + 2 * b->frameWidth() + 4);
        b->setMaximumHeight(70);
        return b;
    };

    // A panel with its heading Label1(`heading`) over its typing box.
    const auto headedPanel = [this, &panel, &box](const QString& name, int heading, const QString& headingText,
                                                  const QString& boxName, QWidget*& shown, QTextEdit*& typed) {
        shown = panel(name);
        auto* rows = new QVBoxLayout(shown);
        rows->setContentsMargins(2, 2, 2, 2);
        rows->setSpacing(2);
        auto* label = new QLabel(headingText, shown);
        label->setObjectName(u"Label1(%1)"_s.arg(heading));
        labels_.insert(heading, label);
        rows->addWidget(label);
        typed = box(boxName, shown);
        rows->addWidget(typed);
        return rows;
    };

    QVBoxLayout* reply = headedPanel(u"Picture6(2)"_s, 9, u"回复意见："_s, u"Text9"_s, replyPanel_, Text9_);
    // The stock phrases Label1(54) to Label1(63): each click appends its
    // caption to the reply, with no separator.
    auto* phrases = new QHBoxLayout;
    for (int index = 54; index <= 63; ++index) {
        const std::optional<BarEntry> entry = ActionBarModel::entry(index);
        if (!entry)
            continue;
        phrases->addWidget(caption(index, entry->caption, [this, index] {
            Text9_->setPlainText(ActionBarModel::withPhrase(platform::storedText(Text9_), index));
            Text9_->moveCursor(QTextCursor::End);
        }));
    }
    phrases->addStretch(1);
    reply->addLayout(phrases);
    auto* replyActions = new QHBoxLayout;
    Check4_ = new QCheckBox(u"要求回看审阅情况"_s, replyPanel_);
    Check4_->setObjectName(u"Check4"_s);
    replyActions->addWidget(Check4_);
    replyActions->addStretch();
    replyActions->addWidget(answerCaption(64, u"确定"_s));
    replyActions->addWidget(answerCaption(87, u"保存意见"_s));
    replyActions->addWidget(caption(65, u"取消/返回"_s, [this] { closeAnswerPanels(); }));
    reply->addLayout(replyActions);
    column->addWidget(replyPanel_);

    QVBoxLayout* approval =
        headedPanel(u"Picture6(3)"_s, 90, u"审批意见："_s, u"Text1"_s, approvalPanel_, Text1_);
    auto* approvalActions = new QHBoxLayout;
    Check3_ = new QCheckBox(u"要求回看审阅情况"_s, approvalPanel_);
    Check3_->setObjectName(u"Check3"_s);
    approvalActions->addWidget(Check3_);
    approvalActions->addStretch();
    approvalActions->addWidget(answerCaption(79, u"同意"_s));
    approvalActions->addWidget(answerCaption(78, u"不同意"_s));
    approvalActions->addWidget(answerCaption(80, u"保存意见"_s));
    approvalActions->addWidget(caption(86, u"取消/返回"_s, [this] { closeAnswerPanels(); }));
    approval->addLayout(approvalActions);
    column->addWidget(approvalPanel_);

    // A shown answer panel takes the keys, from its box on.
    platform::coversWhatLiesBeneath(replyPanel_, Text9_);
    platform::coversWhatLiesBeneath(approvalPanel_, Text1_);
    // Esc closes an open answer panel first, which keeps its box; the view
    // itself asks before an opinion typed and not stored goes with it.
    platform::asksBeforeEscape(this, [this] { return mayDropTypedOpinion(); });
}

void DocumentViewer::showStoredOpinion(const QString& text)
{
    if (!replyPanel_)
        return;
    Text9_->setPlainText(text);
    Text1_->setPlainText(text);
    storedReply_ = text;
    storedApproval_ = text;
}

void DocumentViewer::opinionStored(const QString& text)
{
    if (!replyPanel_)
        return;
    if (platform::sameAsStored(Text9_, text))
        storedReply_ = text;
    if (platform::sameAsStored(Text1_, text))
        storedApproval_ = text;
}

bool DocumentViewer::opinionTyped() const
{
    return replyPanel_
           && (!platform::sameAsStored(Text9_, storedReply_) || !platform::sameAsStored(Text1_, storedApproval_));
}

bool DocumentViewer::mayDropTypedOpinion()
{
    return mayDropTypedOpinion(texts::dropTypedOpinion);
}

bool DocumentViewer::mayDropTypedOpinion(const QString& question)
{
    return !opinionTyped() || s_.messages().mayDropTypedWork(this, question);
}

void DocumentViewer::showOpinions()
{
    bodyStack_->setCurrentWidget(reviewPage_);
}

void DocumentViewer::closeOpinions()
{
    if (bodyStack_->currentWidget() == reviewPage_)
        bodyStack_->setCurrentWidget(bodyPage());
}

void DocumentViewer::showAnswerPanel()
{
    closeRoute();
    if (replyPanel_) {
        const ActionBarModel::AnswerPanel which = ActionBarModel::panelFor(Label1(53)->text());
        approvalPanel_->setVisible(which == ActionBarModel::AnswerPanel::Approval);
        replyPanel_->setVisible(which == ActionBarModel::AnswerPanel::Reply);
    }
    showOpinions();
}

void DocumentViewer::closeAnswerPanels()
{
    if (replyPanel_) {
        replyPanel_->hide();
        approvalPanel_->hide();
        // The keys stay in the view: where they have left it with the panel,
        // they go to the caption that shows the panel again.
        if (isVisible() && !isAncestorOf(QApplication::focusWidget()) && Label1(53)->isVisible())
            Label1(53)->setFocus(Qt::OtherFocusReason);
    }
    closeOpinions();
}

} // namespace documents
