#pragma once
// Counts every heap allocation of the test program, so a test can show that a warm frame
// makes none. The replaced global operators live in their own source file: a counter the
// optimiser could inline would let g++ pair a visible `new` with a `free` and warn.

namespace engine::testing {

// Allocations made through any form of global operator new since the program started.
long AllocationCount();

}  // namespace engine::testing
