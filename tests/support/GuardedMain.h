#pragma once

// A test program that runs under the client's own application object, so a
// window driven by real events behaves as in the client when a handler
// throws: the error is shown through the message double (TestDb sets it as
// the error channel) and the program goes on. Every such test also fails
// where the focus rests on a control the user does not see
// (support/FocusSeenCheck.h).

#include "platform/Application.h"
#include "support/FocusSeenCheck.h"

#include <QTest>

// Written with the test framework's own main wrapper, which a batch of test
// files (support/TestBatch.h) turns into an entry of its program's list.
#define QUENLOR_GUARDED_TEST_MAIN(TestObject)                                                 \
    QTEST_MAIN_WRAPPER(TestObject, platform::Application app(argc, argv);                      \
                       app.setAttribute(Qt::AA_Use96Dpi, true);                                \
                       ::testing::FocusSeenCheck focusSeen;)
