// A picker never needs setWindowModality(Qt::ApplicationModal) nor exec():
/* showAndWait makes it modal, as setModal(true)
   would, and waits for it as dialog.exec() does. */
void Window::pick()
{
    platform::showAndWait(picker);
    menu.exec(QCursor::pos());
    db_.exec(u"UPDATE 表 SET 值 = ?"_s, {value});
    message(u"setModal(true) or exec() is the platform's"_s);
    picker->setModalHint(true);
    file.open(QIODevice::ReadOnly);
    s_.db().reopen();
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    process.start(program, {u"-c"_s});
    const QFont font = s_.fileDialogs().chooseFont(this, start, u"字体"_s).value_or(start);
}
