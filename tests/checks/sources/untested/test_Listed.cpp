// Returns the constant 1 and depends on no state.
int listed() { return 1; }
