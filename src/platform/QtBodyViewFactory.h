#pragma once

#include "platform/BodyView.h"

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
    // Throws AppError 75 when the engine's library cannot be loaded.
    BodyView* create(QWidget* parent) override;
    // Two pieces: the engine's library with its GL set-up, then the engine's
    // own start (its browser process and context). A library that cannot be
    // loaded ends the warm-up with its reason in the log; the first view
    // then reports it to the user.
    bool warmUpStep() override;

private:
    const AppPaths& paths_;
    int warmUpDone_ = 0;
};

} // namespace platform
