// A window of the desk.
class Window;
