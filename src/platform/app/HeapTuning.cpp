#include "HeapTuning.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace HeapTuning {

void RestartWithHugePages(char **argv)
{
    static const char kTunable[] = "glibc.malloc.hugetlb";
    const char *current = std::getenv("GLIBC_TUNABLES");
    // Already set, by us or by whoever started the program: leave it.
    if (current && std::strstr(current, kTunable))
        return;
    if (std::getenv("RUVO_HEAP_AS_IS"))
        return;
    std::string value = current && *current ? std::string(current) + ":" : std::string();
    value += kTunable;
    value += "=1";
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not restarted: go on with the heap as it is, without the setting, so
    // that child processes do not inherit a value this process never had.
    if (current)
        setenv("GLIBC_TUNABLES", current, 1);
    else
        unsetenv("GLIBC_TUNABLES");
}

} // namespace HeapTuning
