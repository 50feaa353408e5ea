// An empty function with external linkage, so its name must stay unique in a program.
void stray() {}
