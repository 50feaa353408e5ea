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
