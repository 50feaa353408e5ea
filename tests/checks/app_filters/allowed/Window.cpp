// A window never calls qApp->installEventFilter(this): its rule takes its
/* place in the list, as QCoreApplication::instance()->installEventFilter(list)
   does once for all of them. */
Window::Window(QWidget* parent) : QWidget(parent)
{
    box->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    Text[i]->installEventFilter(filter);
    bar->parentWidget()->installEventFilter(dock);
    view->viewport()->installEventFilter(new TipFilter(view));
    page_
        ->installEventFilter(this);
    QTimer::singleShot(0, this, [this] {
        if (!hasFocus() && QApplication::focusWidget() != box)
            fit(focusPolicy());
    });
    QMetaObject::invokeMethod(this, [this] { refreshMerges(); }, Qt::QueuedConnection);
    box->setFocus(Qt::OtherFocusReason);
    message(u"qApp->installEventFilter(this) is the list's"_s);
    const QChar quote = '"';
    auto* panel = new Panel(qApp->activeWindow());
    panel->installEventFilter(this);
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp)
        qApp->removeEventFilter(this);
    return QWidget::eventFilter(watched, event);
}
