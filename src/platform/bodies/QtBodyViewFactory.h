#pragma once

#include "platform/bodies/BodyView.h"

#include <future>

namespace platform {

class AppPaths;

// The factory of the running client: its views are HtmlBodyView, on the
// Chromium engine. The engine, its library and its GL set-up are loaded when
// the first view is created, or earlier by warmUpStep, never by the factory's
// construction: a process that shows no body (the login, a service, a tool)
// never pays for them.
class QtBodyViewFactory : public BodyViewFactory {
public:
    explicit QtBodyViewFactory(const AppPaths& paths) : paths_(paths) {}
    ~QtBodyViewFactory() override;
    // Throws AppError 75 when the engine's library cannot be loaded.
    BodyView* create(QWidget* parent) override;
    // The GL set-up, with the engine's library loaded on a thread of its
    // own meanwhile; once it is in, the engine's own start (its browser
    // process and context), which only the GUI thread can make. A library
    // that cannot be loaded ends the warm-up with its reason in the log; the
    // first view then reports it to the user.
    bool warmUpStep() override;

private:
    const AppPaths& paths_;
    int warmUpDone_ = 0;
    std::future<void> loading_;
};

} // namespace platform
