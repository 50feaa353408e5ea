int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.installEventFilter(new KeyLog(&app));
    return app.exec();
}
