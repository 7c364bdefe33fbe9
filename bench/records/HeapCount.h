#pragma once
// The heap the program holds, counted at every operator new and delete of
// this program (the bytes malloc gives each block, so its rounding is
// counted, not its headers). Record sets and lists allocate through these.

#include <cstddef>

namespace bench {

size_t LiveHeapBytes();
// The highest LiveHeapBytes() since the last ResetPeakHeap().
size_t PeakHeapBytes();
void ResetPeakHeap();

} // namespace bench
