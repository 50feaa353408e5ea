#pragma once

#include "platform/controls/UiHelpers.h"

// Status-bar panels of the run windows, one kind at a time.
namespace evaluation::run {

inline platform::StatusPanel textPanel(const QString& text, bool fill = false)
{
    platform::StatusPanel p;
    p.text = text;
    p.fill = fill;
    return p;
}

inline platform::StatusPanel kindPanel(platform::StatusPanel::Kind kind)
{
    platform::StatusPanel p;
    p.kind = kind;
    return p;
}

} // namespace evaluation::run
