#pragma once

#include <QCursor>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The command line as one text: the arguments after the program's name,
// joined by one blank.
QString commandLineText(const QStringList& arguments);

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};
ProgramVersion programVersion();

// Moves the focus to the next control in the tab order, as a Tab key press would.
void focusNext(QWidget* from);

// The hand shown over clickable items.
QCursor handCursor();

// The hourglass for the life of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace platform
