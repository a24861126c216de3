// Helpers shared by the foundation tests.
#pragma once

#include <string>
#include <vector>

#include "foundation/owned_string.h"
#include "foundation/stream.h"
#include "foundation/type_ids.h"

namespace ks::test {

// The foundation's types are registered once per test program.
inline void ensureFoundationTypes() {
    if (findRegistration(TypeId::Collection) == nullptr) registerFoundationTypes();
}

// An object that counts its destructions and streams one 16-bit value.
struct Tracked : BaseObject {
    static inline int destroyed = 0;
    int16_t value = 0;
    explicit Tracked(int16_t v) : value(v) {}
    explicit Tracked(Stream& s) : value(s.readInt16()) {}
    ~Tracked() override { ++destroyed; }
    void store(Stream& s) const { s.writeInt16(value); }
};

// Id for Tracked: outside the reserved table.
constexpr uint16_t trackedId = 30001;

inline void ensureTracked() {
    static StreamRegistration reg = streamRegistration<Tracked>(trackedId);
    if (findRegistration(trackedId) == nullptr) registerType(reg);
}

inline std::vector<uint8_t> bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(uint8_t(b));
    return v;
}

}  // namespace ks::test
