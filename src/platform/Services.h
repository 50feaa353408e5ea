#pragma once

namespace platform {

class AppPaths;
class BodyViewFactory;
class Clock;
class FileDialogService;
class MachineSettings;
class MessageService;
class Printer;
class SettingsStore;
class ShellService;

// The platform services one running client uses, created once by main (or
// by a test) and handed to the session.
struct Services {
    MessageService& messages;
    SettingsStore& settings;
    AppPaths& paths;
    Clock& clock;
    ShellService& shell;
    Printer& printer;
    FileDialogService& fileDialogs;
    MachineSettings& machineSettings;
    BodyViewFactory& bodyViews;
};

} // namespace platform
