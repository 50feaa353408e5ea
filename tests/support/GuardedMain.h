#pragma once

// A test program that runs under the client's own application object, so a
// window driven by real events behaves as in the client when a handler
// throws: the error is shown through the message double (TestDb sets it as
// the error channel) and the program goes on.

#include "platform/Application.h"

#include <QTest>

#define QUENLOR_GUARDED_TEST_MAIN(TestObject)                 \
    int main(int argc, char* argv[])                          \
    {                                                         \
        platform::Application app(argc, argv);                \
        app.setAttribute(Qt::AA_Use96Dpi, true);              \
        TestObject tc;                                        \
        QTEST_SET_MAIN_SOURCE_PATH                            \
        return QTest::qExec(&tc, argc, argv);                 \
    }
