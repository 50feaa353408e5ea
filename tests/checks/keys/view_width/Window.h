/*
 * The forward declaration suffices because the window holds just a pointer to the grid.
 */
#pragma once
namespace platform {
class FlexGrid;
}
class Window {
    void build();
    platform::FlexGrid* MSFlexGrid1 = nullptr;
};
