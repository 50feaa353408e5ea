#include "platform/grid/FlexGrid.h"
// The column an editor stands on, compared with a number.
bool Window::editing() const
{
    return toolRow_ >= 1 && toolCol_ < 5;
}
