#pragma once

#include <functional>
#include <memory>

// One registered factory of T: how a subsystem built later plugs a window into one built
// earlier without the earlier one linking it.
template <class T>
class VLFactoryRegistry
{
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    // An empty factory removes the registered one.
    static void registerFactory(Factory factory) { slot() = std::move(factory); }
    static bool hasFactory() { return bool(slot()); }
    // A new T; null when no factory is registered.
    static std::unique_ptr<T> create()
    {
        const Factory &factory = slot();
        return factory ? factory() : nullptr;
    }

private:
    static Factory &slot()
    {
        static Factory factory;
        return factory;
    }
};
