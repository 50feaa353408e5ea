#include "support/TestBatch.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace testing::batch {
namespace {

struct Entry {
    std::string testClass;
    std::string fileName; // without folder and extension: test_frmLogin
    Run run;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

std::string stem(const char* path)
{
    std::string name(path);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

const Entry* find(const std::string& name)
{
    for (const Entry& entry : entries()) {
        if (entry.testClass == name || entry.fileName == name)
            return &entry;
    }
    // A link named after the file: <area>_test_frmLogin.
    for (const Entry& entry : entries()) {
        const std::string& file = entry.fileName;
        if (name.size() > file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0
            && name[name.size() - file.size() - 1] == '_')
            return &entry;
    }
    return nullptr;
}

} // namespace

bool add(const char* testClass, const char* file, Run run)
{
    entries().push_back({testClass, stem(file), run});
    return true;
}

} // namespace testing::batch

// Runs the class named by the program's own name (a link named after a test
// file) or by its first argument (a class or a test file's name); the rest of
// the arguments go to the test framework.
//
// The tests run on Qt's own event loop rather than on GLib's: the same events
// and timers, delivered by the same sendPostedEvents, but GLib's loop makes a
// system call at every posted event and every turn, which on two processors
// cost the window walks a sixth of their time. A test that starts the client
// as a user does gives it the user's loop (shell/test_ClientStart), and so
// does QUENLOR_GLIB_LOOP set (client_add_test's GLIB_LOOP): the program then
// runs on GLib's loop, as the client does, whatever QT_NO_GLIB said (Qt leaves
// GLib out for any text in it).
int main(int argc, char* argv[])
{
    using namespace testing::batch;
    if (!qEnvironmentVariableIsEmpty("QUENLOR_GLIB_LOOP"))
        qunsetenv("QT_NO_GLIB");
    else if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    if (const Entry* entry = find(stem(argv[0])))
        return entry->run(argc, argv);
    if (argc > 1) {
        if (const Entry* entry = find(argv[1])) {
            std::vector<char*> rest{argv[0]};
            rest.insert(rest.end(), argv + 2, argv + argc);
            rest.push_back(nullptr);
            return entry->run(argc - 1, rest.data());
        }
    }
    std::fprintf(stderr, "usage: %s <test class or file> [test framework arguments]\nclasses:\n", argv[0]);
    for (const Entry& entry : entries())
        std::fprintf(stderr, "  %s (%s)\n", entry.testClass.c_str(), entry.fileName.c_str());
    return argc > 1 ? 2 : 0;
}
