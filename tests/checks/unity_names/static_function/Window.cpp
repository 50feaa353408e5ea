namespace claims {
// A helper of the file's own.
static QString shownCode(const QString& code) { return code.trimmed(); }
} // namespace claims
