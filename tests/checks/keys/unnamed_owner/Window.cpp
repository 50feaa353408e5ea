#include "platform/grid/FlexGrid.h"
class Grid : public platform::FlexGrid {
    // A grid of our own naming its column by number.
    void build()
    {
        setColAlignment(2, platform::gridAlign::rightCentre);
    }
};
