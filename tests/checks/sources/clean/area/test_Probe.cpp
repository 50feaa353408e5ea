// A test its area's tests.cmake adds.
int probe() { return 0; }
