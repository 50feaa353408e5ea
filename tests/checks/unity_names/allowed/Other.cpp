/*
 * Reuses names from Window.cpp in ways that do not collide: runText and captionOf overload on
 * another parameter type, movedOut and the enums sit in another namespace, and keyCol, caption and
 * Row belong to the class Other.
 */
namespace evaluation::results {
namespace {
QString runText(const RunByPeriod& run) { return run.period; }
} // namespace
} // namespace evaluation::results

namespace claims {
namespace {
const QString movedOut = u"迁出"_s;
}
int Other::idCol() const { return 4; }
}

namespace claims {
namespace {
enum class Column { Code, Name };
struct Sheet {
    enum Part { Head, Body };
};
enum Kind { KindPlain, KindDraft };
using Shown = QStringList;
}
}

namespace claims {
struct Voucher;
struct Other::Row {
    QString text;
};
struct Line {
    QString text;
};
enum Field { FieldKey, FieldName };
}

namespace claims {
const int Other::keyCol = 4;
const QString& Other::caption() const { return caption_; }
const QString& captionOf(const Other& o) { return o.caption(); }
}
