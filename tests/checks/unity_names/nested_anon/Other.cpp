/*
 * Sets idCol to 4 for this file alone; Window.cpp has its own, 6.
 */
namespace contracts::payments {
namespace {
constexpr int idCol = 4;
}
}
