namespace platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
};

} // namespace platform
