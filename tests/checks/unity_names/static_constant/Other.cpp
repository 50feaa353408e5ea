/*
 * Sets keyCol to 11 with internal linkage, apart from Window.cpp's 3.
 */
namespace claims {
static constexpr int keyCol = 11;
}
