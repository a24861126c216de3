/*
 * Owns the foundation's shared state, with the generator's seed as one of its fields.
 * resetFoundationState restores every field to its default, the seed included.
 */
#include "foundation/random.h"

#include "foundation/globals.h"
#include "platform/timer.h"

namespace ks {

FoundationState foundationState;

void resetFoundationState() { foundationState = FoundationState{}; }

uint32_t& randSeed = foundationState.randSeed;

void randomize() {
    const platform::timer::TimeOfDay t = platform::timer::getTime();
    // Packs hour, minute, second and hundredths into one byte each.
    randSeed = (uint32_t(t.hour) << 24 | uint32_t(t.minute) << 16) | (uint32_t(t.second) << 8 | t.hundredths);
}

int randomNumber(int range) {
    randSeed = randSeed * 134775813u + 1u;
    if (range <= 0) return 0;
    // Scales by the high 32 bits of seed times range. Example: seed 0x80000000 with range 10 gives
    // 5.
    return static_cast<int>((uint64_t(randSeed) * uint32_t(range)) >> 32);
}

}  // namespace ks
