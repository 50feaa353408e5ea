#pragma once

#include "claims/vouchers/VoucherModel.h"

namespace platform {
class Db;
}

namespace claims {

namespace voucherTexts {
inline const QString layoutTableMissing =
    QStringLiteral("数据库中【凭证自定义格式】表没有建立!\n请先创建凭证自定义格式的相关数据表!");
inline const QString noLayout = QStringLiteral("您还没有设置凭证自定义格式!\n请先进行凭证自定义格式设置!");
}

// Reads the stored voucher layout: the layout with the smallest ID and only
// its own lines, fixed texts and content fields, in ID order. Reads only.
class VoucherLayoutService {
public:
    enum class State { Loaded, TableMissing, Empty };
    struct Result {
        State state = State::Empty;
        VoucherModel model;   // with State::Loaded
    };

    explicit VoucherLayoutService(platform::Db& db) : db_(db) {}
    // Database errors (an item table missing among them) pass to the caller.
    Result load();

private:
    platform::Db& db_;
};

} // namespace claims
