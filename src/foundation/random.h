// The run time's pseudo-random generator, shared by the puzzle, the graphics
// demonstration and the Lines windows: one global seed, a linear congruential step,
// and seeding from the time of day. One seed always gives the same sequence.
#pragma once

#include <cstdint>

namespace ks {

// The generator's state; setting it makes the following numbers repeat.
extern uint32_t& randSeed;

// Seeds the generator from the clock's time of day (hours to hundredths), so that
// each run starts elsewhere; a fixed clock (KSDEMO_NOW, headless) repeats exactly.
void randomize();

// The next number in 0 .. range - 1; 0 when range is 0 or less.
int randomNumber(int range);

}  // namespace ks
