void installRule(Rule rule, QObject* filter)
{
    QCoreApplication* app = QCoreApplication::instance();
    auto* list = new RuleFilter(app);
    app->installEventFilter(list);
    list->set(rule, filter);
}
