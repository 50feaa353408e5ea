// The every-key walk's lists (see KeyWalkLists.h).

#include "support/KeyWalkLists.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace testing::walk {

// Anything else the walk finds is a fault of the window or of the
// platform's rule for its kind of control. An entry names the window, the
// control and the check, and the design's reason it differs.
const QList<KeyException> keyExceptions{
    {u"frm合同收付款计划设置"_s, u"MSFlexGrid1"_s, check::click,
     u"a click on a plan row shows it in the boxes below and takes the user to its date, DTPicker1, where the row "
     "is edited (the arrows keep the keys on the grid)"_s},
    {u"frm常用审批用语设置"_s, u"MSFlexGrid1"_s, check::click,
     u"a click on a phrase shows it in the box below, its whole text chosen, and takes the user there to edit it, "
     "Text1 (the arrows keep the keys on the list)"_s},
};

// The faults known and being mended (see KnownFault).
const QList<KnownFault> expectedFailures{
};

bool excepted(const QString& window, const QString& control, const QString& what)
{
    return std::any_of(keyExceptions.begin(), keyExceptions.end(), [&](const KeyException& e) {
        return e.window == window && e.check == what && (e.control.isEmpty() || e.control == control);
    });
}

// The buttons the walk does not press, by their caption (its accelerator
// mark left out, trimmed) or name, each kind with its reason: the outcome of
// each is the user's decision (a record stored, sent, printed, decided,
// deleted, or the window left), not a state of the window to walk. A
// caption that holds one of the words of `words`, or is one of `whole`
// (a word a caption that only shows something may hold: 他人审批情况).
// Every other button, option, tick box and action label is pressed, in a
// freshly opened window: those too that only show a panel (审批 and 回复 the
// answer panels), drop a list, fill the window (生成 and 计划确定 the payment
// plan, 清空 and 还原 its boxes) or show a preview; what one of them stores
// the walk's check of what is stored finds.
struct NotPressed {
    QString words, whole, why;
};

const NotPressed notPressedKinds[] = {
    {u"保存|存盘"_s, u"Save|Command_?Save\\w*"_s, u"stores the record the window shows"_s},
    {u"删"_s, u"Delete|Command_?(Del|Delete)\\w*"_s, u"deletes a record"_s},
    {u"打印"_s, u"Print|Command_?Print\\w*"_s, u"prints, on the printer the user set up"_s},
    {u"关闭|退出|返回|取消"_s, u"Cancel|Close|Exit|Command_?(Exit|Close|Cancel)\\w*"_s, u"closes the window"_s},
    {u"确定|确认"_s, u"OK|Command_?OK\\w*"_s, u"stores what the window or the box over it holds"_s},
    {u"提交|发送|上报|报送"_s, u"送|转交|移交"_s, u"sends a record on to its next station"_s},
    {u"导出|Excel|上传|下载|导入"_s, QString(), u"writes or reads a file the user picks"_s},
    {u"注销|作废|撤回|撤销"_s, QString(), u"voids or withdraws a stored record"_s},
    {u"过账|记账|结账|归档|盖章|签收|签发"_s, QString(), u"stores a record's new state"_s},
    {u"锁定|解锁|封存|启用|停用|恢复"_s, QString(), u"stores a setting or a record's state"_s},
    {QString(), u"同意|不同意|批准|驳回|退回|复核|审核"_s, u"decides a record waiting at the user"_s},
    {QString(), u"付款|执行|完成|办结"_s, u"stores a payment or a record's end"_s},
    {QString(), u"计算|核算|汇总|分配|提取|采集"_s, u"stores what it computes or gathers"_s},
};

// Captions that hold a word of the list above but only show or fill
// something, each with what it shows.
const QRegularExpression onlyShows(u"^(计划确定)$"_s);   // fills the payment plan's grid from the boxes above it

const QRegularExpression& notPressed()
{
    static const QRegularExpression re = [] {
        QStringList words, whole;
        for (const NotPressed& k : notPressedKinds) {
            if (!k.words.isEmpty())
                words << k.words;
            if (!k.whole.isEmpty())
                whole << k.whole;
        }
        return QRegularExpression(words.join(u'|') + u"|^("_s + whole.join(u'|') + u")$"_s,
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    return re;
}

} // namespace testing::walk
