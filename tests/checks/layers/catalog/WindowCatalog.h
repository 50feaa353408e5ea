// The catalogue at the top of the sources.
void registerAllWindows();
