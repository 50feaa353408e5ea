/*
 * Gives ShownRow a QString, where Window.cpp's struct of that name holds an int.
 */
namespace {
struct ShownRow
{
    QString text;
};
}
