#pragma once

#include <QMainWindow>

class QLabel;

namespace shell {

class Session;

// The main window. For now it says who is logged in at which post.
class MDIForm1 : public QMainWindow {
public:
    explicit MDIForm1(Session& session, QWidget* parent = nullptr);

private:
    Session& s_;
    QLabel* lblWho_ = nullptr;
};

} // namespace shell
