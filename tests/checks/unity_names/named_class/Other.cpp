/*
 * Defines claims::LineView without members, while Window.cpp's has an int.
 */
namespace claims {
class LineView
{
};
}
