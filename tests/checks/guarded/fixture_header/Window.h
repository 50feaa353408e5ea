// A window of ours, built on a frame.
class Window : public QFrame {
public:
    void load();
};
