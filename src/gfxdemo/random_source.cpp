/*
 * Seeds, steps and scales one 32-bit linear congruential generator.
 */
#include "gfxdemo/random_source.h"

#include "platform/timer.h"

namespace ks {

RandomSource graphicsRandom;

void RandomSource::randomize() {
    const platform::timer::TimeOfDay t = platform::timer::getTime();
    seed = (uint32_t(t.hour) << 24 | uint32_t(t.minute) << 16) | (uint32_t(t.second) << 8 | t.hundredths);
}

int RandomSource::next(int range) {
    seed = seed * 134775813u + 1u;
    if (range <= 0) return 0;
    // The high half of seed times range: seed 0x80000000, range 10 gives 5.
    return static_cast<int>((uint64_t(seed) * uint32_t(range)) >> 32);
}

}  // namespace ks
