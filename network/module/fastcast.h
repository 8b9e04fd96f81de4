#pragma once
// A dynamic_cast for the network's hot accessors, which ask the same few classes the same
// question many times a pass: the answer for an object's most-derived class (its place in the
// object, or "not one") is remembered per thread, keyed by that class's type_info, so that a
// repeated question costs a typeid and a short scan instead of a walk of the class hierarchy.
//
// Invariant: for one most-derived class, the To part lies at a fixed distance from its unique
// From part, so the remembered distance answers exactly as dynamic_cast would. The result is
// the same as dynamic_cast<To*>(p) for every p (null for null).

#include <array>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace network_cast {

template <class To, class From>
To* FastCast(From* p)
{
    if (!p)
        return nullptr;
    struct SEntry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    // A handful of classes answer most questions; the oldest entry makes room for a new one.
    static thread_local std::array<SEntry, 8> t_Seen{};
    static thread_local std::size_t t_Next = 0;
    const std::type_info* type = &typeid(*p);
    for (const SEntry& e : t_Seen) {
        if (e.type == type) {
            if (!e.is)
                return nullptr;
            using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
            return reinterpret_cast<To*>(reinterpret_cast<Byte*>(p) + e.offset);
        }
    }
    To* to = dynamic_cast<To*>(p);
    SEntry& slot = t_Seen[t_Next];
    t_Next = (t_Next + 1) % t_Seen.size();
    slot.type = type;
    slot.is = to != nullptr;
    slot.offset = to ? reinterpret_cast<const char*>(to) - reinterpret_cast<const char*>(p) : 0;
    return to;
}

} // namespace network_cast
