// The heap bytes a program holds, counted by its operator new, so a test or a benchmark can bound a
// step's memory.
#pragma once

#include <cstddef>

namespace torvale::test {

// Bytes held now, and the most held since the last ResetHeapPeak.
std::size_t HeapInUse();
std::size_t HeapPeak();
void ResetHeapPeak();

// While set, an allocation that would hold more than limit bytes throws
// std::bad_alloc, so a step that asks for far too much fails at once rather
// than taking the machine's memory; 0 lifts it.
void SetHeapLimit(std::size_t limit);

} // namespace torvale::test
