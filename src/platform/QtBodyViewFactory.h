#pragma once

#include "platform/BodyView.h"

namespace platform {

class AppPaths;

// The factory of the running client: its views are HtmlBodyView, on the
// Chromium engine. The engine, its library and its GL set-up are loaded when
// the first view is created, not before: a process that shows no body (the
// login, a service, a tool) never pays for them.
class QtBodyViewFactory : public BodyViewFactory {
public:
    explicit QtBodyViewFactory(const AppPaths& paths) : paths_(paths) {}
    // Throws AppError 75 when the engine's library cannot be loaded.
    BodyView* create(QWidget* parent) override;

private:
    const AppPaths& paths_;
};

} // namespace platform
