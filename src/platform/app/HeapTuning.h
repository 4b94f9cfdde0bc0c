#pragma once

// The program keeps large lists in memory (the item picker's 160,000 rows of
// the biggest stores). Backing the heap with transparent huge pages makes
// filling them several times faster where first touches of memory are dear,
// as on virtual machines. glibc reads the setting only at start, so the
// process starts itself again once with it; any failure leaves it as it is.
namespace HeapTuning {

// Call first in main(), before any thread exists. Returns only when the
// process goes on as it is (already tuned, or the restart was not possible).
void RestartWithHugePages(char **argv);

} // namespace HeapTuning
