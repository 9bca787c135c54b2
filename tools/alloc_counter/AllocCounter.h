#pragma once
// Counts every heap allocation of a program that links the plonkit_alloc_counter object
// library (it replaces the global allocation operators), so that tests and benchmarks can
// show that a steady state allocates nothing. The operators live in their own source file:
// a counter the optimiser could inline would let g++ pair a visible `new` with a `free`
// and warn.

namespace alloc_counter {

// Allocations made through any form of global operator new since the program started, on
// any thread.
long Count();

}  // namespace alloc_counter
