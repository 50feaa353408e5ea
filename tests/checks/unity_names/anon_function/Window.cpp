/*
 * Turns empty and null strings alike into an invalid QVariant.
 */
namespace documents {
namespace {

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace
} // namespace documents
