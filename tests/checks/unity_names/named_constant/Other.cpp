/*
 * Makes movedOut an int, where Window.cpp has a QString of that name.
 */
namespace claims {
constexpr int movedOut = 2;
}
