/*
 * Starts lastRow at -1, while Window.cpp has its own, starting at 0.
 */
namespace {
int lastRow = -1;
}
