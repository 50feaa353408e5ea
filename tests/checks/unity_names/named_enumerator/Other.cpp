/*
 * Gives ColName the value 1 in claims, where Window.cpp's enum gives it 2.
 */
namespace claims {
enum Field { FieldKey, ColName };
}
