/*
 * Leaves LineKind unscoped, so Planned (0) and Added (1) land in contracts::payments itself.
 */
namespace contracts {
namespace payments {
enum LineKind : int { Planned, Added };
}
}
