// Overloads, names of other namespaces, names inside a class or a function
// and names in texts or comments pass.
namespace evaluation::results {
namespace {
QString runText(const RunByDate& run) { return run.name; }
const QString separator = u"namespace { int idCol = 1; }"_s;
} // namespace

void Window::load()
{
    static const int idCol = 3;   // namespace { int idCol; }
    struct Local {
        int idCol = 0;
    };
}
} // namespace evaluation::results

namespace signoff {
namespace {
const QString movedOut = u"迁出"_s;
}
}

// Enumerators of a scoped enum, of an enum inside a class, and of enums of
// other namespaces pass; so does an alias of another namespace.
namespace signoff {
namespace {
enum class Column { Code, Name };
struct Sheet {
    enum Part { Head, Body };
};
enum Kind { KindPlain, KindDraft };
using Shown = QString;
}
}
