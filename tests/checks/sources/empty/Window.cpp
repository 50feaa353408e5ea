// Takes nothing and does nothing: the body of show() is empty.
void show() {}
