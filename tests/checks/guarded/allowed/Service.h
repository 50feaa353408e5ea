// A service of ours: no widget.
class Service {
public:
    int count() const;
};
