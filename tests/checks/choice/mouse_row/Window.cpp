void Window::build()
{
    // The row of the last click, read where the grid was pressed.
    connect(grid_, &platform::FlexGrid::rowChosen, this, [this] { open(grid_->mouseRow()); });
}
