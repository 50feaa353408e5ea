/*
 * Gives claims::Figure one int; Window.cpp's union has a qint64 and a double.
 */
namespace claims {
union Figure { int whole; };
}
