// Returns the constant 2, which tells it apart from listed().
int unlisted() { return 2; }
