Panel::Panel(QWidget* parent) : QFrame(parent)
{
    installEventFilter(new EscCloses(this));
    this->installEventFilter(new ClickBeside(this));
    QObject::installEventFilter(new Resizer(this));
}
