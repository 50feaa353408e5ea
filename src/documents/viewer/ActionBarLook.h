#pragma once

namespace platform {
class ActionLabel;
}

namespace documents {

// Gives a Label1 caption of the desk or its viewers its look by index: the
// border while pressed where the bar has one, the hand cursor only on the
// tagged captions, and no colour change under the mouse.
void applyBarLook(platform::ActionLabel& label, int index);

} // namespace documents
