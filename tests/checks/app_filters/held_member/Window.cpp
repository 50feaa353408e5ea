Window::Window(QCoreApplication* app, QWidget* parent) : QWidget(parent), app_(app)
{
    app_->installEventFilter(this);
}
