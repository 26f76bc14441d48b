// The heap bytes a program holds, counted by its operator new, so a test or a benchmark can bound a
// step's memory.
#include "HeapPeak.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> limit{0};

void* Allocate(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) return nullptr;
    const std::size_t held = inUse += malloc_usable_size(block);
    const std::size_t cap = limit.load();
    if (cap && held > cap) {
        inUse -= malloc_usable_size(block);
        std::free(block);
        return nullptr;
    }
    std::size_t seen = peak.load();
    while (held > seen && !peak.compare_exchange_weak(seen, held)) {
    }
    return block;
}

void Release(void* block) noexcept {
    if (!block) return;
    inUse -= malloc_usable_size(block);
    std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* block = Allocate(size)) return block;
    throw std::bad_alloc();
}

} // namespace

namespace torvale::test {

std::size_t HeapInUse() {
    return inUse.load();
}
std::size_t HeapPeak() {
    return peak.load();
}
void ResetHeapPeak() {
    peak = inUse.load();
}
void SetHeapLimit(std::size_t bytes) {
    limit = bytes;
}

} // namespace torvale::test

void* operator new(std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
