/*
 * Runs the claims window: a list of claims by status and an editor that takes its place while a
 * claim is open. A click or double-click in the list leads through MSFlexGrid1_DblClick to the
 * editor, and 返回列表 leads back. The editor's signals come to this window, which calls the service,
 * shows the outcome to the user and refreshes the lists. 凭证保存 leaves its result in saved_, which
 * 保存 and 提交审批 read right after calling it. 提交检查 and 报销单作废 serve both the list's action columns and
 * the open editor.
 */
#include "claims/entry/frm报销单处理.h"

#include "claims/entry/ClaimEditorPanel.h"
#include "claims/entry/ClaimLinesPanel.h"
#include "claims/entry/ClaimListPanel.h"
#include "claims/entry/ClaimPaymentPanel.h"
#include "claims/entry/PayeeAccountPanel.h"
#include "claims/vouchers/VoucherPrintRequest.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/core/Money.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Connection.h"
#include "shell/Session.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace claims {

frm报销单处理::frm报销单处理(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), session_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s)),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frm报销单处理"_s);
    setWindowTitle(u"报销单处理"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    lists_ = new ClaimListPanel(session_, service_, this);
    editor_ = new ClaimEditorPanel(session_, service_, this);
    // The editor takes the list panel's place while a claim is open.
    lists_->setEditor(editor_);
    column->addWidget(lists_, 1);
    auto* bottomLine = platform::named(new QFrame(this), u"Picture11(2)"_s);
    bottomLine->setFrameShape(QFrame::HLine);
    bottomLine->setFrameShadow(QFrame::Sunken);
    column->addWidget(bottomLine);
    const auto& u = session_.user;
    column->addWidget(platform::statusPanels(this, u"StatusBar1"_s,
                                             {{u"部门"_s}, {u.CurrentDeptName + u" "_s}, {u"岗位"_s},
                                              {u.CurrentPostName + u" "_s}, {{}, platform::StatusPanel::Date},
                                              {{}, platform::StatusPanel::Time}},
                                             session_.clock()));

    platform::FlexGrid* grid = lists_->grid();
    // A column's action runs on the activated cell only, never on a row the keys moved to.
    connect(grid, &platform::FlexGrid::cellActivated, this, [this](int row, int col) { MSFlexGrid1_Click(row, col); });
    connect(grid, &platform::FlexGrid::doubleClicked, this, [this](int row, int) { MSFlexGrid1_DblClick(row); });
    connect(editor_, &ClaimEditorPanel::saveRequested, this, [this] { 保存(); });
    connect(editor_, &ClaimEditorPanel::submitRequested, this, [this] { 提交审批(); });
    // The claim's ID is read when the signal comes, not when it is connected, as the editor goes
    // from one claim to another.
    connect(editor_, &ClaimEditorPanel::voidRequested, this, [this] { 报销单作废(editor_->claimId()); });
    connect(editor_, &ClaimEditorPanel::refillRequested, this, [this] { 重新填报(); });
    connect(editor_, &ClaimEditorPanel::printRequested, this, [this] { 凭证打印(); });
    connect(editor_, &ClaimEditorPanel::backRequested, this, [this] { 返回列表(); });
    // Comes last because it needs lists_. Which list is shown is settled by the first activation.
    刷新全部();
}

// The top bar: new claim, refresh, the greeting and 退出; usable while a
// claim is open.
QWidget* frm报销单处理::buildTopBar()
{
    auto* bar = platform::named(new QFrame(this), u"Picture11(0)"_s);
    auto* row = new QHBoxLayout(bar);
    auto* create = platform::named(new QPushButton(u"新报销单"_s, bar), u"cmdNew"_s);
    // Reached by Tab as every action is; a click leaves the focus where it
    // was, so that no key meant for the claim's lines empties them.
    create->setFocusPolicy(Qt::TabFocus);
    connect(create, &QPushButton::clicked, this, [this] { 新报销单(); });
    auto* refresh = platform::named(new QPushButton(u"刷新"_s, bar), u"cmdRefresh"_s);
    // Shows again the list the user was on, whichever status that is.
    connect(refresh, &QPushButton::clicked, this, [this] {
        刷新全部();
        报销单列表(lists_->shown());
    });
    auto* greeting = platform::named(new QLabel(u"你好 "_s + session_.user.CurrentUserName, bar), u"Label1(55)"_s);
    auto* leave = platform::named(new QPushButton(u"退出"_s, bar), u"Label1(35)"_s);
    connect(leave, &QPushButton::clicked, this, &QWidget::close);
    row->addWidget(create);
    row->addWidget(refresh);
    row->addStretch();
    row->addWidget(greeting);
    row->addWidget(leave);
    return bar;
}

// Each activation: the first shows the new claims; the server's date for the
// client's clock; the window maximised.
void frm报销单处理::activated()
{
    // Later activations must not take the user away from the list or page in view.
    if (!activated_) {
        activated_ = true;
        报销单列表(ClaimStatus::New);
    }
    try {
        const QDate serverDate = shell::GetServerDate(session_);
        // The zero date is not a usable answer from the server, so the clock is left as it is.
        if (serverDate != shell::zeroDate().date())
            session_.clock().setServerDate(serverDate);
    } catch (const platform::AppError&) {
        // the clock keeps its date
    }
    maximiseWindow();
}

const QString& frm报销单处理::mode() const { return editor_->mode(); }
qint64 frm报销单处理::shownClaim() const { return editor_->claimId(); }

// ---------------------------------------------------------------- lists

void frm报销单处理::刷新全部() { lists_->refreshAll(); }
void frm报销单处理::报销单列表(ClaimStatus status) { lists_->showList(status); }
void frm报销单处理::翻页(int index) { lists_->turnPage(index); }

// Carries out the action of the clicked column. The new claims have columns to fill in, submit and
// void; the lists of other statuses have only the one to view. A row that holds no claim gives ID
// 0 and is ignored.
void frm报销单处理::MSFlexGrid1_Click(int row, int col)
{
    platform::FlexGrid* grid = lists_->grid();
    const qint64 id = lists_->rowClaim(row);
    if (id == 0)
        return;
    // Must be decided before the columns are compared, because the two kinds of list number their
    // columns by different enums.
    if (lists_->shown() != ClaimStatus::New) {
        if (col == column(ListedClaimCol::View))
            MSFlexGrid1_DblClick(row);
        return;
    }
    // An empty Submit or Void cell means that the action is not offered for that claim. The list
    // is shown again after a submission only if it went through.
    if (col == column(NewClaimCol::Fill))
        MSFlexGrid1_DblClick(row);
    else if (col == column(NewClaimCol::Submit) && !grid->textMatrix(row, col).isEmpty() && 提交检查(id))
        报销单列表(ClaimStatus::New);
    else if (col == column(NewClaimCol::Void) && !grid->textMatrix(row, col).isEmpty())
        报销单作废(id);
    // The list may have become shorter. With five claims and the heading rows() is 6; if the claim
    // in row 5 is voided, rows() becomes 5 and the selection moves to row 4.
    lists_->selectRow(std::min(row, grid->rows() - 1), column(ClaimListCol::Amount));
}

// Opens the row's claim in the editor, along with the name of the status it was listed under. Also
// called for a click on the fill or view column, so both ways open a claim alike.
void frm报销单处理::MSFlexGrid1_DblClick(int row)
{
    const ClaimSummary* c = lists_->summaryOfRow(row);
    if (!c)
        return;
    const ClaimStatus from = lists_->shown();
    lists_->selectRow(row, from == ClaimStatus::New ? column(ClaimListCol::Amount) : column(ListedClaimCol::View));
    editor_->showClaim(*c, statusName(from));
    openEditor();
}

// ---------------------------------------------------------------- editor

void frm报销单处理::openEditor()
{
    lists_->setEditorShown(true);
}

// Over lines typed and not saved, the open claim goes only once the user
// lets them go, as any other way of dropping typed work asks.
void frm报销单处理::新报销单()
{
    // The question comes only if the editor is in view and holds typed lines, since && stops at
    // the first condition that fails. The button stays within reach while a claim is open, so this
    // can happen.
    if (lists_->editorShown() && editor_->linesTypedAndUnsaved()
        && !session_.messages().mayDropTypedWork(this, claimTexts::dropTypedLines))
        return;
    editor_->resetNew();
    openEditor();
}

void frm报销单处理::返回列表()
{
    // The editor's own panels are closed before the list takes its place, so none is left open on
    // a claim no longer shown.
    editor_->closePanels();
    lists_->setEditorShown(false);
}

// From here to MSFlexGrid3_DblClick the calls are passed on to the panel that holds the state; the
// window keeps no copy of a line, a card or an account.
void frm报销单处理::MSFlexGrid5_Click(int row, int col) { editor_->lines()->click(row, col); }
void frm报销单处理::报销科目浏览() { editor_->lines()->pickSubject(); }
void frm报销单处理::设置科目(const QString& code, const QString& name) { editor_->lines()->setSubject(code, name); }
void frm报销单处理::科目预算余额显示(int row) { editor_->lines()->showBalance(row); }
void frm报销单处理::删除明细() { editor_->lines()->deleteLine(); }
void frm报销单处理::银行卡设置() { editor_->applyCard(); }
void frm报销单处理::对方帐号编辑(int row, int col, const QString& text) { editor_->payments()->payees()->editCell(row, col, text); }
void frm报销单处理::Command12_Click() { editor_->payments()->payees()->addRow(); }
void frm报销单处理::Command13_Click() { editor_->payments()->payees()->saveRows(); }
void frm报销单处理::Command14_Click() { editor_->payments()->payees()->deleteRow(); }
void frm报销单处理::MSFlexGrid3_DblClick() { editor_->payments()->payees()->chooseRow(); }

// Stores the claim in the editor, and tells its callers the result through saved_ only. Reading
// the draft and saving it are two guarded steps, because each has its own look for its refusals.
void frm报销单处理::凭证保存()
{
    // Cleared first, so that every early return below counts as not saved, whatever an earlier
    // save left here.
    saved_ = false;
    if (!editor_->editable()) {
        session_.messages().plain(this, claimTexts::notEditable);
        return;
    }
    // An amount past the range: the overflow error as the amount editor refuses
    // it at Enter, nothing saved; any other failure in the window's error box.
    const std::optional<ClaimDraft> d =
        errors_
            .withLook<platform::MoreThanCentsError>(
                platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle()))
            .value([&] { return editor_->draft(); });
    // No draft means that reading it failed, and errors_ has dealt with the error.
    if (!d)
        return;
    // A missing card does not forbid the save; only the answer No stops it.
    if (ClaimService::cardMissing(*d)
        && session_.messages().show(this, {claimTexts::cardMissing, platform::Icon::Information,
                                           platform::Buttons::YesNo, {}})
               == platform::Answer::No)
        return;
    // A refusal: its own words in an information box, or a bare one where
    // the check says so; any other failure the window's error box.
    errors_
        .withLook<platform::RuleError>(platform::ErrorLook(platform::ErrorForm::Description,
                                                           platform::programTitle(), platform::Icon::Information))
        .withLook<BareRefusal>(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle(),
                                                   platform::Icon::None))
        .run([&] {
            // The lists are refreshed after the save and before showClaim, which looks for the
            // claim among the new ones. saved_ is set last, so an exception from any step here
            // leaves it false.
            const SavedClaim s = service_.save(*d);
            editor_->markSaved(s);
            刷新全部();
            // The saved claim's page of the new list, its row current.
            lists_->showClaim(ClaimStatus::New, s.id);
            saved_ = true;
        });
}

void frm报销单处理::保存()
{
    // When saved_ stays false nothing is added here, as 凭证保存 has its own messages.
    凭证保存();
    if (saved_)
        session_.messages().plain(this, u"保存成功"_s);
}

void frm报销单处理::提交审批()
{
    // Saves first, so that what is submitted is what the editor shows. claimId() is read only
    // after that and only if the save went through, which matters for a claim that had no ID
    // before it.
    凭证保存();
    if (saved_ && 提交检查(editor_->claimId()))
        报销单列表(ClaimStatus::New);
}

// Returns true only when the claim was submitted. Every other outcome is explained to the user
// here, so callers need to act on true alone.
bool frm报销单处理::提交检查(qint64 claimId)
{
    if (claimId == 0) {
        session_.messages().plain(this, claimTexts::noClaim);
        return false;
    }
    const std::optional<bool> submitted = errors_.value([&] {
        const SubmitOutcome out = service_.submit(claimId);
        auto& m = session_.messages();
        switch (out.kind) {
        case SubmitOutcome::Submitted:
            // The lists are read again and brought back into view before the message, so the user
            // sees the new state behind it.
            刷新全部();
            返回列表();
            m.plain(this, u"提交成功"_s);
            return true;
        case SubmitOutcome::YearEnded: {
            // For a claim of 2023 the text reads 2023年度预算已经结束，你不能提交2023的报销单！
            const QString y = QString::number(out.claimYear);
            m.plain(this, y + u"年度预算已经结束，你不能提交"_s + y + u"的报销单！"_s);
            return false;
        }
        case SubmitOutcome::CrossYearNotDecember:
            m.plain(this, u"跨年度报销的报销日期必须在12月份内，请重新填写报销日期。"_s);
            return false;
        case SubmitOutcome::OverBudget:
            m.info(this, out.subject + u"科目所填金额超过预算余额,当前余额为"_s + out.balance);
            return false;
        case SubmitOutcome::AttachmentMismatch:
            m.info(this, u"第 %1 报销明细金额和附件金额不符, 不能提交审批!"_s.arg(out.line));
            return false;
        // Gives two messages: first the reason, then 提交失败. A reason without words of its own falls
        // to the last branch and is told as not editable.
        case SubmitOutcome::Refused:
            if (out.refusal == RouteRefusal::NoRule)
                m.info(this, u"未设置审批路径,不能提交审批!"_s);
            else if (out.refusal == RouteRefusal::NoHeadPost)
                m.plain(this, u"未设置"_s + session_.user.CurrentDeptName + u"的主管岗位，请核对\n\n目前你不能提交审批"_s);
            else if (out.refusal == RouteRefusal::RuleWithoutSteps)
                m.plain(this, u"审批路径未找到，无法提交"_s);
            else
                m.plain(this, claimTexts::notEditable);
            m.plain(this, u"提交失败"_s);
            return false;
        }
        return false;
    });
    // Empty when the service threw; the error has been handled by errors_, and the caller gets
    // false.
    return submitted.value_or(false);
}

// Voids a claim after asking, and returns true only if the service did so. Any answer but Yes
// leaves the claim alone.
bool frm报销单处理::报销单作废(qint64 claimId)
{
    if (claimId == 0) {
        session_.messages().plain(this, claimTexts::noClaim);
        return false;
    }
    // Looked up only to name the claim in the question. If it is not among the new claims the
    // number stays empty, and the voiding still goes by claimId.
    const ClaimSummary* c = lists_->find(ClaimStatus::New, claimId);
    const QString number = c ? c->number : QString();
    if (session_.messages().show(this, {u"确信要作废编号为"_s + number + u"的报销单吗?"_s, platform::Icon::None,
                                        platform::Buttons::YesNo, {}})
        != platform::Answer::Yes)
        return false;
    bool voided = false;
    // Two ways to fail are kept apart: an exception, which errors_ reports, and a plain false from
    // voidClaim, which is told below as not editable.
    if (!errors_.run([&] { voided = service_.voidClaim(claimId); }))
        return false;
    if (!voided) {
        session_.messages().plain(this, claimTexts::notEditable);
        return false;
    }
    session_.messages().info(this, u"报销单作废处理完成!"_s);
    刷新全部();
    // Voiding from the list must not close an editor that holds a different claim.
    if (claimId == editor_->claimId())
        返回列表();
    报销单列表(ClaimStatus::New);
    return true;
}

void frm报销单处理::重新填报()
{
    // The request is dropped without a message when the editor does not offer a refill for the
    // claim it holds.
    if (!editor_->refillOffered())
        return;
    editor_->prepareRefill();
    session_.messages().plain(this, u"重新填报准备就绪"_s);
}

// Prints the voucher of the claim in the editor, through the voucher window
// when it is part of this client.
void frm报销单处理::凭证打印()
{
    // An ID of 0 means that there is no claim to print, and the user is told so before any print
    // window is asked for.
    const qint64 claimId = editor_->claimId();
    if (claimId == 0) {
        session_.messages().plain(this, claimTexts::noClaim);
        return;
    }
    openVoucherPrint(session_, this, VoucherPrintRequest{u"报销单"_s, QString(), claimId});
}

} // namespace claims
