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

// A type of a named namespace defined in one file and declared in both, a
// member class defined out of its class, and a type of another namespace.
namespace claims {
struct Voucher;
struct Window::Row {
    int key = 0;
};
}
namespace signoff {
struct Line {
    int key = 0;
};
enum Field { FieldKey, FieldName };
}

// A member's definition of a class's own, of the same name in two files of
// one namespace, and a function returning a constant.
namespace claims {
const int Window::keyCol = 3;
const QString& Window::caption() const { return caption_; }
const QString& captionOf(const Window& w) { return w.caption(); }
}
