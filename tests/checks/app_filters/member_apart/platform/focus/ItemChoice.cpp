namespace platform {

class TypingRule : public QObject {
public:
    explicit TypingRule(QObject* parent) : QObject(parent) { installRule(Rule::TypingMovesNoRow, this); }
};

class TabPasses : public QObject {
public:
    explicit TabPasses(QAbstractItemView* view);
};

TabPasses::TabPasses(QAbstractItemView* view) : QObject(view)
{
    connect(qApp, &QApplication::focusChanged, this, [this] { follow(); });
}

} // namespace platform
