// A panel built on a grid of ours, whatever its name.
class Sheet final : public Grid {
public:
    void load();
};
