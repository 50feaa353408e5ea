/*
 * Puts FieldKey (0) and ColName (1) straight into the unnamed namespace, as the enum is unscoped.
 */
namespace {
enum Field : int
{
    FieldKey,
    ColName
};
}
