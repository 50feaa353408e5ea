class Panel : public QFrame {
public:
    explicit Panel(QWidget* parent);
};
