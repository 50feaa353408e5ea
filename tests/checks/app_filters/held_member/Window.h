class Window : public QWidget {
public:
    explicit Window(QCoreApplication* app, QWidget* parent = nullptr);

private:
    QCoreApplication* app_ = nullptr;
};
