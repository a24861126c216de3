// The pseudo-random generator of the graphics demonstrations: a linear congruential
// step on a 32-bit seed, so that one seed always gives the same sequence (the pixel
// step of the graphics demonstration draws and erases the same pixels by reseeding).
#pragma once

#include <cstdint>

namespace ks {

class RandomSource {
public:
    uint32_t seed = 0;

    // Seeds from the clock's time of day (hours to hundredths); a fixed clock
    // (KSDEMO_NOW, headless runs) repeats exactly.
    void randomize();
    // The next number in 0 .. range - 1; 0 when range is 0 or less.
    int next(int range);
};

// The generator the graphics demonstration and the Lines windows share.
extern RandomSource graphicsRandom;

}  // namespace ks
