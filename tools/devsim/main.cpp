#include <cstdio>
#include <cstring>

// The device stand-ins of the tests: `devsim <device> [options]`. Each
// sub-command lives in its own file and is listed here once.

int FiscalServerMain(int argc, char **argv);
int HttpStandInMain(int argc, char **argv);
int LoyaltyStandInMain(int argc, char **argv);
int CashBoxStandInMain(int argc, char **argv);
int SmtpSinkMain(int argc, char **argv);
int VukStandInMain(int argc, char **argv);
int AshburnStandInMain(int argc, char **argv);
int NbaStandInMain(int argc, char **argv);
int ScaleStandInMain(int argc, char **argv);

namespace {

struct SubCommand
{
    const char *name;
    int (*run)(int argc, char **argv);
    const char *summary;
};

// Both main and Usage walk this table, so a new sub-command needs its declaration above and one
// entry here. Names must differ, as the first match wins.
const SubCommand kSubCommands[] = {
    {"fiscal", &FiscalServerMain, "the fiscal server program on a private local socket"},
    {"http", &HttpStandInMain, "a scripted HTTP or HTTPS peer on 127.0.0.1"},
    {"loyalty", &LoyaltyStandInMain, "the loyalty service (HTTP on 127.0.0.1, scripted errors)"},
    {"cashbox", &CashBoxStandInMain,
     "the cash box: --mode zmq (REP socket), signed, webkassa or restjson (HTTP)"},
    {"smtp", &SmtpSinkMain, "an SMTP sink with STARTTLS and AUTH that keeps the mails"},
    {"vuk", &VukStandInMain, "the VUK 507 / VUK 509 terminal service (HTTP on 127.0.0.1)"},
    {"ashburn", &AshburnStandInMain,
     "the PashaBank Ashburn terminal service: sessions, event queue, card flows"},
    {"nba", &NbaStandInMain,
     "the PashaBank NBA terminal service: API key, transactions polled to their end"},
    {"scale", &ScaleStandInMain, "an online scale on the device end of a pty pair"},
};

void Usage()
{
    std::fprintf(stderr, "usage: devsim <device> [options]   (devsim <device> --help)\n");
    for (const SubCommand &c : kSubCommands)
        std::fprintf(stderr, "  %-10s %s\n", c.name, c.summary);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        Usage();
        return 2;
    }
    for (const SubCommand &c : kSubCommands) {
        // The shift by one makes the sub-command's name its argv[0]: devsim vuk x arrives there as
        // argc 2 with "vuk" and "x".
        if (std::strcmp(argv[1], c.name) == 0)
            return c.run(argc - 1, argv + 1);
    }
    Usage();
    return 2;
}
