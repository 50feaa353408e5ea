/*
 * Holds a QString in claims::ShownRow, where Window.cpp's struct holds an int.
 */
namespace claims {
struct ShownRow
{
    QString text;
};
}
