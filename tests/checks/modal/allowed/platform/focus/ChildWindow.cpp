// Sets modality first, then holds the caller in a nested loop that still handles events.
void showAndWait(QWidget* window)
{
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    loop.exec();
}
