// A panel of ours by what it is built on, whatever its name.
class Sheet : public QFrame {
public:
    void load();
};
