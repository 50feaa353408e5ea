#include "platform/grid/FlexGrid.h"
class Grid : public platform::FlexGrid {
    // A grid of our own hiding a column by number.
    void build()
    {
        hideColumn(7);
    }
};
