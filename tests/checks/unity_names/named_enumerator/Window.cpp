namespace claims {
// The grid's columns, unscoped.
enum Column { ColCode, ColName = 2 };
} // namespace claims
