// A window of ours named in Chinese, built on a window of the platform.
class frm报销单 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    void 载入();
};
