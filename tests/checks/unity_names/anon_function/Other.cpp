/*
 * Defines textOrNull with the signature Window.cpp uses; internal linkage separates them when
 * compiled apart.
 */
namespace documents {

namespace
{
QVariant textOrNull(const QString &value) { return value.isEmpty() ? QVariant() : QVariant(value); }
}

}
