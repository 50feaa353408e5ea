#pragma once

// Included first by the unit of a batch of test files (tests/CMakeLists.txt):
// the test framework's main macros then add the file's class to the batch
// program's list instead of defining main; the program's main runs the one
// class its command names.

#include <QTest>

namespace testing::batch {

using Run = int (*)(int argc, char* argv[]);

// Adds a class to the program's list; file is the test file's path.
bool add(const char* testClass, const char* file, Run run);

} // namespace testing::batch

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                       \
    static int quenlorRun##TestObject(int argc, char* argv[])                                     \
    {                                                                                             \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                        \
        __VA_ARGS__                                                                               \
        TestObject tc;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                \
        return QTest::qExec(&tc, argc, argv);                                                     \
    }                                                                                             \
    [[maybe_unused]] static const bool quenlorAdded##TestObject =                                 \
        ::testing::batch::add(#TestObject, __FILE__, &quenlorRun##TestObject);
