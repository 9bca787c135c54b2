#pragma once
// Counts every heap allocation of the program that links AllocCounter.cpp (it replaces
// the global allocation operators), for benchmarks that must allocate nothing.
namespace bench {

// Allocations made so far, on any thread.
long AllocCount();

}  // namespace bench
