class ClientApp final : public platform::Application {
public:
    ClientApp(int& argc, char** argv);
};
