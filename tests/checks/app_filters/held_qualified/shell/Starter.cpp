void start(platform::Application* client)
{
    client->installEventFilter(new KeyLog(client));
    auto* w = new QWidget;
    w->installEventFilter(client);
}
