namespace platform {

namespace {

class KeysWhereSeen : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QTimer::singleShot(0, this, [] { nearest()->setFocus(Qt::OtherFocusReason); });
        return false;
    }
};

} // namespace

FocusInSight::FocusInSight(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { follow(old, now); });
    installRule(Rule::KeysOnlyWhereSeen, new KeysWhereSeen(this));
}

void FocusInSight::follow(QWidget* old, QWidget* now)
{
    QTimer::singleShot(0, window, [to = nearest(now)] {
        to->setFocus(Qt::OtherFocusReason);
        ruleChanged(Rule::FocusInView, to);
    });
}

void watchFocus()
{
    auto* watcher = new ClicksBeside(qApp);
    installRule(Rule::ClickBesidePanel, watcher);
    QObject::connect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), watcher, SLOT(follow()));
    QMetaObject::invokeMethod(
        watcher,
        [] { settleFocus(scope); },
        Qt::QueuedConnection);
}

} // namespace platform
