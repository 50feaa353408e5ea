void WheelRule::watch(QWidget* box)
{
    box->installEventFilter(this);
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installEventFilter(new WheelRule(this));
}
