/*
 * Builds child windows by name from registered factories and reuses the one still open under that
 * name; instance() returns null for a name without a factory.
 */
#include "platform/ChildWindow.h"

namespace platform {

void WindowRegistry::add(const QString& name, Factory factory)
{
    factories_.insert(name, std::move(factory));
}

ChildWindow* WindowRegistry::instance(const QString& name, QWidget* parent)
{
    if (ChildWindow* w = find(name))
        return w;
    const auto it = factories_.constFind(name);
    if (it == factories_.cend())
        return nullptr;
    ChildWindow* w = (*it)(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Replaces the null entry a deleted window of this name may have left.
    open_.insert(name, w);
    return w;
}

ChildWindow* WindowRegistry::find(const QString& name) const
{
    return open_.value(name).data();
}

QList<ChildWindow*> WindowRegistry::openWindows() const
{
    QList<ChildWindow*> result;
    for (const auto& w : open_)
        if (w)
            result.append(w.data());
    return result;
}

void WindowRegistry::closeAll()
{
    // Walks a separate list, so open_ may change while windows close.
    for (ChildWindow* w : openWindows())
        w->close();
    open_.removeIf([](const auto& it) { return it.value().isNull(); });
}

} // namespace platform
