#include <cstdio>
#include <cstring>

#include "HttpStandIn.h"

namespace {

struct SubCommand
{
    const char *name;
    int (*run)(int argc, char **argv); // argv[0] is the sub-command's name
    const char *summary;
};

// One row per device peer.
const SubCommand kSubCommands[] = {
    {"http", HttpStandInMain, "a scripted HTTP or HTTPS peer on 127.0.0.1"},
};

int Usage()
{
    std::fprintf(stderr, "usage: devsim <sub-command> [options]\n");
    for (const SubCommand &c : kSubCommands)
        std::fprintf(stderr, "  %-10s %s\n", c.name, c.summary);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage();
    for (const SubCommand &c : kSubCommands) {
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 1, argv + 1);
    }
    return Usage();
}
