ClientApp::ClientApp(int& argc, char** argv) : platform::Application(argc, argv)
{
    this->installEventFilter(new WheelRule(this));
}
