// The shared fixture: it holds a body view for the window tests, and the
// service tests include it too.
#include <QWidget>

struct TestDb {
    QWidget* body = nullptr;
};
