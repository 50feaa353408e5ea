Window::Window(QWidget* parent) : QWidget(parent)
{
    connect(qGuiApp, SIGNAL(focusObjectChanged(QObject*)), this, SLOT(keepKeys()));
}
