// A benchmark the folder's build file adds by its name alone.
int main() { return 0; }
