// Every replaceable form of global operator new and delete, defined together so that each
// pair matches: all allocate with malloc (or aligned_alloc) and all release with free.
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Zero-initialised at compile time, so allocations made by other files' static constructors before
// main are counted too. It only grows: the delete forms leave it alone, so a caller compares two
// readings to see what a stretch of code allocated.
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t n) {
    // Relaxed order is enough because the number guards no other data. It is raised before malloc
    // is tried, so a failed request counts as well.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, while operator new
    // must give a non-null pointer even for size zero.
    if (void* p = std::malloc(n == 0 ? 1 : n)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    auto align = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment.
    std::size_t size = (n + align - 1) / align * align;
    // For n = 20 and an alignment of 16, the size becomes 35 / 16 * 16 = 32; n = 0 rounds to 0 and
    // takes one whole alignment unit instead.
    if (void* p = std::aligned_alloc(align, size == 0 ? align : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

long alloc_counter::Count() {
    return gAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
// The nothrow forms must turn the bad_alloc into null here, since an exception leaving a noexcept
// function ends the program.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(n, a);
    } catch (...) {
        return nullptr;
    }
}

// free takes null and blocks from both malloc and aligned_alloc, so every delete form can ignore
// its size and alignment arguments.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
