namespace claims {
// The caption of a moved-out line, a constant of the namespace.
const QString movedOut = u"迁出"_s;
} // namespace claims
