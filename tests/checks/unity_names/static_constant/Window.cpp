/*
 * Gives grid column 3 zero width on load, through a file-local constant.
 */
namespace claims {

static const int keyCol = 3;

void Window::load() { grid_->setColWidth(keyCol, 0); }

} // namespace claims
