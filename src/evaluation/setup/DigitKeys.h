#pragma once

class QLineEdit;

namespace evaluation::setup {

// A box that takes only the digits 0 to 9 and Backspace: any other typed
// character is dropped with a short beep. Keys that type nothing (arrows,
// Delete, Tab) pass.
void acceptDigitsOnly(QLineEdit* box);

} // namespace evaluation::setup
