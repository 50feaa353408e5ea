/*
 * Loads a stored voucher layout from the database into a VoucherModel. A missing layout table or a
 * table without rows ends the load early with its own state. Otherwise the first row by ID gives
 * the size, and three further queries fill the lines, fixed texts and content fields. The grid is
 * worked out from the lines, and the model is finally reset so that it shows the bare layout.
 */
#include "claims/vouchers/VoucherLayoutService.h"

#include "platform/db/Db.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace claims {

namespace {

// Both item queries must select 字体, 字号 and 粗体, because this reads them by name.
SheetFont voucherStoredFont(const platform::Row& r)
{
    SheetFont f;
    f.name = r.text(u"字体"_s);
    f.size = r.number(u"字号"_s);
    f.bold = r.flag(u"粗体"_s);
    return f;
}

} // namespace

VoucherLayoutService::Result VoucherLayoutService::load()
{
    Result result;
    if (db_.scalar(db_.dialect().tableExists(), {u"凭证自定义格式"_s}).toInt() == 0) {
        result.state = State::TableMissing;
        return result;
    }
    const auto layout = db_.first(u"SELECT ID, 格式代号, 格式名称, 高, 宽 FROM 凭证自定义格式 ORDER BY ID"_s);
    if (!layout) {
        result.state = State::Empty;
        return result;
    }
    VoucherModel& m = result.model;
    m.layoutId = layout->integer(u"ID"_s);
    m.width = layout->number(u"宽"_s);
    m.height = layout->number(u"高"_s);
    // Every stored line, text and field is drawn, whatever layout its 格式ID names.
    for (const platform::Row& r : db_.query(u"SELECT X1, Y1, X2, Y2, W FROM 凭证自定义格式线 ORDER BY ID"_s)) {
        SheetLine l;
        l.x1 = r.number(u"X1"_s);
        l.y1 = r.number(u"Y1"_s);
        l.x2 = r.number(u"X2"_s);
        l.y2 = r.number(u"Y2"_s);
        // Halves round to the even number in the default rounding mode: 1.5 and 2.5 both give 2,
        // and 0.5 gives 0.
        l.width = int(std::nearbyint(r.number(u"W"_s)));
        m.lines << l;
    }
    // Needs the complete line list, so it follows the loop; lines added later would not be in the
    // grid.
    m.grid = voucherGridOf(m.lines);
    for (const platform::Row& r : db_.query(
             u"SELECT 内容, L, T, 字体, 字号, 粗体 FROM 凭证自定义格式文字 ORDER BY ID"_s)) {
        SheetText t;
        t.text = r.text(u"内容"_s);
        t.left = r.number(u"L"_s);
        t.top = r.number(u"T"_s);
        t.font = voucherStoredFont(r);
        m.texts << t;
    }
    for (const platform::Row& r : db_.query(
             u"SELECT 内容, L, T, W, 字体, 字号, 粗体 FROM 凭证自定义格式内容 ORDER BY ID"_s)) {
        VoucherField f;
        f.key = r.text(u"内容"_s);
        f.label.text = f.key;
        f.label.left = r.number(u"L"_s);
        f.label.top = r.number(u"T"_s);
        f.label.width = r.number(u"W"_s);
        f.label.font = voucherStoredFont(r);
        m.fields << f;
    }
    // Runs after the fields are in, since it makes each label visible and gives the claim elements
    // their hidden starting state.
    m.resetContent();
    result.state = State::Loaded;
    return result;
}

} // namespace claims
