#include "foundation/random.h"

#include "platform/timer.h"

namespace ks {

uint32_t randSeed = 0;

void randomize() {
    const platform::timer::TimeOfDay t = platform::timer::getTime();
    randSeed = (uint32_t(t.hour) << 24 | uint32_t(t.minute) << 16) | (uint32_t(t.second) << 8 | t.hundredths);
}

int randomNumber(int range) {
    randSeed = randSeed * 134775813u + 1u;
    if (range <= 0) return 0;
    return static_cast<int>((uint64_t(randSeed) * uint32_t(range)) >> 32);
}

}  // namespace ks
