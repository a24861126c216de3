// BaseObject: the root of every framework object.
#pragma once

#include <cstddef>

namespace ks {

// Framework objects live on the ordinary heap of the memory reserve. A new
// object starts zero-filled. When the heap cannot hold it, `new` stops the
// program with run-time error 203 - or, inside memAlloc or a SoftAllocation
// scope, yields nullptr without running the constructor, so the caller can
// see the failure:
//
//     Window* w;
//     { SoftAllocation soft; w = new Window(...); }
//     if (w == nullptr) ...
//
// `new (softNew) T(...)` asks for the memory the same soft way on its own.
//
// Disposing an object is `destroy(p)`: its destructor, then its memory is
// given back. Objects may also live on the stack or inside other objects.
struct SoftNew {};
inline constexpr SoftNew softNew{};

class BaseObject {
public:
    BaseObject() = default;
    virtual ~BaseObject() = default;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static void* operator new(std::size_t size, SoftNew) noexcept;
    static void operator delete(void* p, SoftNew) noexcept;
    // Placement forms stay available for constructing into reserved memory.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

// Destroys an object made with `new`; accepts none.
inline void destroy(BaseObject* p) { delete p; }

}  // namespace ks
