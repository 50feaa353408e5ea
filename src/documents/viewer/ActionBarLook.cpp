/*
 * Applies the looks ActionBarModel gives for an index; captions without the hand have their cursor
 * unset, so a label can change index and be styled again.
 */
#include "documents/viewer/ActionBarLook.h"

#include "documents/viewer/ActionBarModel.h"
#include "platform/controls/ActionLabel.h"
#include "platform/controls/UiHelpers.h"

namespace documents {

void applyBarLook(platform::ActionLabel& label, int index)
{
    label.setPressedLook(ActionBarModel::pressedLook(index));
    label.setHoverColour(false);
    if (ActionBarModel::handCursor(index))
        label.setCursor(platform::handCursor());
    else
        label.unsetCursor();
}

} // namespace documents
