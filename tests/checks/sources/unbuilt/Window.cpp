// An empty show(), callable without any effect or precondition.
void show() {}
