void Window::build()
{
    connect(grid_->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, &Window::show);
}
