/*
 * Builds and frees the heap strings described in owned_string.h through the reserve's getMem and
 * freeMem. An empty input yields none without allocating.
 */
#include "foundation/owned_string.h"

#include <cstring>

#include "foundation/memory.h"

namespace ks {

OwnedString makeString(std::string_view s) {
    if (s.empty()) return nullptr;
    size_t len = s.size() > 255 ? 255 : s.size();
    // getMem yields none only inside memAlloc or a SoftAllocation scope. Anywhere else a failed
    // allocation stops the program.
    auto* p = static_cast<uint8_t*>(getMem(len + 1));
    if (p == nullptr) return nullptr;
    p[0] = uint8_t(len);
    std::memcpy(p + 1, s.data(), len);
    return p;
}

void freeString(OwnedString s) { freeMem(s); }

char* makeZString(std::string_view s) {
    if (s.empty()) return nullptr;
    auto* p = static_cast<char*>(getMem(s.size() + 1));
    if (p == nullptr) return nullptr;
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = 0;
    return p;
}

void freeZString(char* s) { freeMem(s); }

}  // namespace ks
