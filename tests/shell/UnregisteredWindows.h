#pragma once

// The window classes no registry names, and the registered windows an
// opener shows as windows of their own over itself: each with the demo user
// and the opener that make and show it, its hand-over and how it is shown
// (unregisteredWindows), for the every-window tests to open and measure as
// the user meets them.

#include "platform/focus/ChildWindow.h"
#include "platform/grid/FlexGrid.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"
#include "shell/frmLogin.h"
#include "claims/attachments/Frm物资采购报销详细信息.h"
#include "claims/vouchers/VoucherPrintRequest.h"
#include "claims/attachments/frm报销单附件.h"
#include "claims/accounts/frm报销财务科目浏览.h"
#include "claims/accounts/frm财务科目浏览.h"
#include "common/frm报销附件图片浏览.h"
#include "contracts/frm合同履行计划.h"
#include "contracts/frm合同收付款计划设置.h"
#include "documents/routes/frm合同流转路径修改.h"
#include "documents/phrases/frm常用审批用语设置.h"
#include "files/Frm公司文件浏览.h"
#include "evaluation/setup/Frm考评体系名称设置.h"
#include "evaluation/setup/SetupOpeners.h"
#include "evaluation/setup/ItemListPrint.h"
#include "print/CustomPrintFormat.h"
#include "print/frmToExcel.h"
#include "print/frm打印控制.h"
#include "support/Drive.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>

using namespace Qt::StringLiterals;

// How an opener shows a window: modally as a window of its own (exec(),
// showAndWait()), as a window of its own it does not wait for, or in the
// main window's area.
enum class Shown { Modal, OwnWindow, InArea };

// A window class that no registry names, or a registered one its opener
// shows as a window of its own: the demo user whose opener shows it, that
// opener (a registered window, or none: the main window), how the opener
// makes it and hands it what it needs, how it shows it and, where one opener
// hands it over in more than one way, which way this is.
struct Unregistered {
    QString window;   // its objectName
    QString staff;
    QString opener;
    std::function<QWidget*(shell::Session&, QWidget* opener)> make;
    Shown shown;
    QString handOver = {};
    // For a window its opener shows and waits for (showAndWait): the user's
    // steps in the opener that open it, which return once it has closed; the
    // test measures it while the opener waits. Without them, `make` makes it
    // and the test shows it as showAndWait does, without the wait.
    std::function<void(shell::Session&, QWidget* opener)> opensIt = {};

    // How the test's rows name it.
    QString name() const
    {
        return window + (opener.isEmpty() ? QString() : u" from "_s + opener)
               + (handOver.isEmpty() ? QString() : u" ("_s + handOver + u')');
    }
};

// The demo's material purchase claim the claim windows' tests open.
inline qint64 demoClaim(shell::Session& s)
{
    return s.db()
        .scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = '2026-0104-000003'"_s)
        .toLongLong();
}

inline QList<Unregistered> unregisteredWindows()
{
    using namespace Qt::StringLiterals;
    // The exporter as a report window's 输出到Excel makes it: for the grid
    // of that name, the sheet and title given.
    const auto toExcel = [](shell::Session& s, QWidget* opener, const QString& grid, const QString& sheet,
                            const QString& title) -> QWidget* {
        auto* from = opener->findChild<platform::FlexGrid*>(grid);
        if (!from)
            return nullptr;
        print::frmToExcel& w = print::frmToExcel::instance(s, opener);
        w.Config(*from, sheet, title);
        return &w;
    };
    // An item of the demo's evaluation systems, and the system KP01.
    const auto itemOf = [](shell::Session& s, const QString& item) {
        return s.db().scalar(u"SELECT 项目ID FROM 考评项目 WHERE 项目名称 = ?"_s, {item}).toLongLong();
    };
    const auto systemKP01 = [](shell::Session& s) {
        return s.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
    };
    // A window the evaluation system window opens for one item, with its
    // hand-over taken, as SetupOpeners makes it.
    const auto withTags = []<typename Tags>(shell::Session& s, const QString& name, QWidget* opener,
                                            const Tags& tags) -> QWidget* {
        platform::ChildWindow* w = s.windows().instance(name, opener);
        auto* taker = dynamic_cast<evaluation::setup::TakesOpenTags<Tags>*>(w);
        if (!taker)
            return nullptr;
        taker->takeOpenTags(tags);
        return w;
    };
    const auto standards = [=](shell::Session& s, QWidget* opener, const QString& item,
                               evaluation::StandardsOpenTags::Mode mode) -> QWidget* {
        evaluation::StandardsOpenTags tags;
        tags.模式 = mode;
        tags.项目ID = itemOf(s, item);
        tags.项目名称 = item;
        tags.标识ID = systemKP01(s);
        return withTags(s, evaluation::setup::windowNames::standards, opener, tags);
    };
    // The one attachment window with a hand-over, as openClaimAttachments
    // makes it: a modal opening starts from a fresh window.
    const auto attachments = [](shell::Session& s, QWidget* opener,
                                const claims::ClaimAttachmentHandOver& h) -> QWidget* {
        delete s.windows().find(u"frm报销单附件"_s);
        auto* w = dynamic_cast<claims::frm报销单附件*>(s.windows().instance(u"frm报销单附件"_s, opener));
        if (!w)
            return nullptr;
        w->setHandOver(h);
        return w;
    };
    const auto claimNumbered = [](shell::Session& s, const QString& number) {
        return s.db().scalar(u"SELECT 报销单ID FROM 报销单表 WHERE 报销单编号 = ?"_s, {number}).toLongLong();
    };
    const auto firstLine = [](shell::Session& s, qint64 claim) {
        return s.db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 报销单ID = ?"_s, {claim}).toLongLong();
    };
    // The account picker as pickAccount makes it: afresh, a dialog over
    // the middle of the area.
    const auto accountPicker = [](shell::Session& s, QWidget* opener,
                                  const claims::AccountPickerHandOver& h) -> QWidget* {
        delete s.windows().find(u"frm财务科目浏览"_s);
        auto* w = dynamic_cast<claims::frm财务科目浏览*>(s.windows().instance(u"frm财务科目浏览"_s, opener));
        if (!w)
            return nullptr;
        w->setHandOver(h, [](const claims::ChosenAccount&) {});
        w->setWindowFlag(Qt::Dialog);
        shell::CenterFormInMdi(w);
        return w;
    };
    return {
        // The exporter, from each window's 输出到Excel.
        {u"frmToExcel"_s, u"0001"_s, u"frm预算计划查询"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"预算计划"_s, opener->windowTitle());
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0001"_s, u"frm预算计划审批"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"预算计划"_s, QString());
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0001"_s, u"frm预算调整单查询"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"调整类型： 调整科目： 调整月份："_s,
                            u"制单人： 状态： 事由："_s);
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0002"_s, u"frm考评平均分统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MS1"_s, u"考评平均分表"_s, u"考评平均分表"_s);
         },
         Shown::OwnWindow, u"MS1"_s},
        {u"frmToExcel"_s, u"0002"_s, u"frm考评平均分统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"考评分低于总平均分对象表"_s, u"考评分低于总平均分对象表"_s);
         },
         Shown::OwnWindow, u"MSFlexGrid1"_s},
        {u"frmToExcel"_s, u"0002"_s, u"frm考评结果排序"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"排序表"_s, u" 考评排序表"_s);
         },
         Shown::OwnWindow},
        {u"frmToExcel"_s, u"0001"_s, u"frm考核统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid2"_s, u"预收考核统计"_s, u"预收考核统计"_s);
         },
         Shown::OwnWindow, u"预收"_s},
        {u"frmToExcel"_s, u"0001"_s, u"frm考核统计"_s,
         [=](shell::Session& s, QWidget* opener) {
             return toExcel(s, opener, u"MSFlexGrid1"_s, u"实收考核统计"_s, u"实收考核统计"_s);
         },
         Shown::OwnWindow, u"实收"_s},
        // The signoff summary brings the exporter to the front beside itself:
        // in the area.
        {u"frmToExcel"_s, u"0001"_s, u"frmKRP签报信息汇总"_s,
         [=](shell::Session& s, QWidget* opener) { return toExcel(s, opener, u"MSFlexGrid1"_s, QString(), QString()); },
         Shown::InArea},
        {u"frm合同流转路径修改"_s, u"0001"_s, {},
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new documents::frm合同流转路径修改(s, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->handOver({u"HT2024-001"_s, 1});
             return w;
         },
         Shown::Modal},
        {u"frm常用审批用语设置"_s, u"0003"_s, u"Frm报销审批处理"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new documents::frm常用审批用语设置(s, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"frm合同履行计划"_s, u"0001"_s, u"Frm合同会签"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new contracts::frm合同履行计划(s, {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, false}, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"frm合同收付款计划设置"_s, u"0001"_s, u"Frm合同会签"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new contracts::frm合同收付款计划设置(
                 s, {u"HT2024-001"_s, u"阳光花园电梯改造工程合同"_s, u"80000.00"_s, QDate(2026, 11, 1), QDate(2027, 4, 30), false},
                 opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"frm打印控制"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new print::frm打印控制(s, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->PrintControlOpenTags({evaluation::setup::itemListWindowName(),
                                      {print::DocumentConditions{{{u"编号"_s, u"KP01"_s}}, {}}}});
             return w;
         },
         Shown::Modal},
        {u"frm报销附件图片浏览"_s, u"0010"_s, {},
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new common::frm报销附件图片浏览(s, opener);
             w->setTag(s.db().scalar(u"SELECT MIN(ID) FROM 报销附件图片"_s).toString());
             return w;
         },
         Shown::InArea},
        // The purchase detail, from the attachments' 查看.
        {u"Frm物资采购报销详细信息"_s, u"0010"_s, u"frm报销单附件"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new claims::Frm物资采购报销详细信息(s, demoClaim(s), opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             return w;
         },
         Shown::Modal},
        {u"Frm考评体系名称设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new evaluation::setup::Frm考评体系名称设置(s, opener);
             const qint64 system =
                 s.db().scalar(u"SELECT 标识ID FROM 考评体系标识 WHERE 体系编号 = 'KP01'"_s).toLongLong();
             w->takeOpenTags({system, 0}, [](const evaluation::setup::SystemEntry&, int at) { return at; });
             return w;
         },
         Shown::Modal},
        // The registered windows an opener shows as windows of their own
        // over it, modally but for the claim inquiry's attachments: the
        // voucher print window, the pickers, the attachments, the viewers,
        // the evaluation item's standards and scorers.
        {u"frm财务凭证打印"_s, u"0010"_s, u"frm报销单处理"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             platform::ChildWindow* w = s.windows().instance(u"frm财务凭证打印"_s, opener);
             auto* target = dynamic_cast<claims::VoucherPrintTarget*>(w);
             if (!target)
                 return nullptr;
             target->setVoucherRequest({u"报销单"_s, QString(), demoClaim(s)});
             return w;
         },
         Shown::Modal},
        {u"frm财务科目浏览"_s, u"0004"_s, u"frm费用分摊"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::AccountPickerHandOver h;
             h.deptCode = s.user.CurrentDeptCode;
             h.opener = claims::allocationPickerMode;
             h.mode = claims::allocationPickerMode;
             h.kind = u"预算"_s;
             return accountPicker(s, opener, h);
         },
         Shown::Modal},
        {u"frm财务科目浏览"_s, u"0001"_s, u"frm合同付款处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::AccountPickerHandOver h;
             h.deptCode = s.user.CurrentDeptCode;
             h.opener = u"合同付款"_s;
             h.kind = u"预算"_s;
             h.accountClass = u"办公费"_s;
             return accountPicker(s, opener, h);
         },
         Shown::Modal},
        {u"frm财务科目浏览"_s, u"0003"_s, u"Frm报销审批查询"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::AccountPickerHandOver h;
             h.deptCode = u"0104"_s;
             h.opener = u"审批"_s;
             h.kind = u"预算"_s;
             h.accountClass = u"材料费"_s;
             return accountPicker(s, opener, h);
         },
         Shown::Modal},
        // A new claim's first line: its category chosen, the line's 科目
        // button clicked.
        {u"frm报销财务科目浏览"_s, u"0010"_s, u"frm报销单处理"_s, nullptr, Shown::Modal, QString(),
         [](shell::Session&, QWidget* opener) {
             using namespace testing::drive;
             click(*opener, u"cmdNew"_s);
             key(child<QComboBox>(*opener, u"Text5(1)"_s), Qt::Key_Down);
             clickCell(child<platform::FlexGrid>(*opener, u"MSFlexGrid5"_s), 1, 2);
             click(*opener, u"Command10(3)"_s);
         }},
        {u"frm报销单附件"_s, u"0003"_s, u"Frm报销审批处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             const qint64 claim = demoClaim(s);
             return attachments(s, opener, claims::readOnlyAttachmentHandOver(s.db(), claim, firstLine(s, claim)));
         },
         Shown::Modal},
        // An allocation claim's: the receiving departments' shares beside
        // the records.
        {u"frm报销单附件"_s, u"0003"_s, u"Frm报销审批处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             const qint64 claim = claimNumbered(s, u"2026-0102-000001"_s);
             return attachments(s, opener, claims::readOnlyAttachmentHandOver(s.db(), claim, firstLine(s, claim)));
         },
         Shown::Modal, u"分摊"_s},
        // From the claim lines of the writer's stored claim: editable.
        {u"frm报销单附件"_s, u"0010"_s, u"frm报销单处理"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::ClaimAttachmentHandOver h;
             h.mode = claims::AttachmentMode::Editable;
             h.claimId = claimNumbered(s, u"2026-0104-000001"_s);
             h.lineId = firstLine(s, h.claimId);
             return attachments(s, opener, h);
         },
         Shown::Modal},
        // From the voucher's attachment icon.
        {u"frm报销单附件"_s, u"0010"_s, u"frm财务凭证打印"_s,
         [=](shell::Session& s, QWidget* opener) {
             claims::ClaimAttachmentHandOver h;
             h.mode = claims::AttachmentMode::ReadOnly;
             h.claimId = demoClaim(s);
             h.lineId = firstLine(s, h.claimId);
             return attachments(s, opener, h);
         },
         Shown::Modal},
        // The claim inquiry shows it without waiting.
        {u"frm报销单附件"_s, u"0003"_s, u"Frm报销审批查询"_s,
         [=](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = dynamic_cast<claims::frm报销单附件*>(s.windows().instance(u"frm报销单附件"_s, opener));
             if (!w)
                 return nullptr;
             const qint64 claim = demoClaim(s);
             w->setHandOver(claims::readOnlyAttachmentHandOver(s.db(), claim, firstLine(s, claim)));
             return w;
         },
         Shown::OwnWindow},
        // The attachment record's contract, from 浏览合同信息.
        {u"frm合同信息浏览"_s, u"0003"_s, u"frm报销单附件"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             platform::ChildWindow* w = s.windows().instance(u"frm合同信息浏览"_s, opener);
             auto* number = w ? w->findChild<QLineEdit*>(u"Text1"_s) : nullptr;
             if (!number)
                 return nullptr;
             w->setTag(u"浏览"_s);
             number->setText(u"HT2024-001"_s);
             number->setReadOnly(true);
             return w;
         },
         Shown::Modal},
        // A file that may not be downloaded, from the file query: over the
        // main window, no larger than it.
        {u"Frm公司文件浏览"_s, u"0002"_s, u"Frm公司文件查询"_s,
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = dynamic_cast<files::Frm公司文件浏览*>(s.windows().instance(u"Frm公司文件浏览"_s, opener));
             const qint64 file =
                 s.db().scalar(u"SELECT ID FROM 公司文件信息 WHERE 编号 = 'WJ2026-001'"_s).toLongLong();
             if (!w || !w->showFile(file))
                 return nullptr;
             return w;
         },
         Shown::Modal},
        // An item's standards, by value ranges and by grades, and its
        // scorers, from the evaluation system window.
        {u"frm考评标准设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [=](shell::Session& s, QWidget* opener) {
             return standards(s, opener, u"费用控制"_s, evaluation::StandardsOpenTags::Mode::分值分);
         },
         Shown::Modal, u"分值分"_s},
        {u"frm考评标准设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [=](shell::Session& s, QWidget* opener) {
             return standards(s, opener, u"安全管理"_s, evaluation::StandardsOpenTags::Mode::等级分);
         },
         Shown::Modal, u"等级分"_s},
        {u"frm考评数据输入部门设置"_s, u"0002"_s, u"Frm考评体系设置"_s,
         [=](shell::Session& s, QWidget* opener) {
             return withTags(s, evaluation::setup::windowNames::scorers, opener,
                             evaluation::ScorerSetupOpenTags::of(systemKP01(s), u"针对部门考核"_s,
                                                                 itemOf(s, u"服务质量"_s), u"服务质量"_s));
         },
         Shown::Modal},
        {u"frmLogin"_s, u"0001"_s, {},
         [](shell::Session& s, QWidget* opener) -> QWidget* {
             auto* w = new shell::frmLogin(s, s.LaunchCommandLine, opener);
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->setTag(u"切换"_s);
             w->onEndProgram = [] {};
             if (!w->Form_Load()) {
                 delete w;
                 return nullptr;
             }
             return w;
         },
         Shown::Modal},
    };
}
