#include "platform/grid/FlexGrid.h"
// The same, spaced, trimmed and split over lines.
void Window::remove(int r)
{
    service_.remove(MS[1] -> textMatrix ( r ,
        keyCol ) . trimmed ( ) . toInt ( ));
}
