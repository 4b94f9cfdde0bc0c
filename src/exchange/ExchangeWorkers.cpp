#include "ExchangeWorkers.h"

#include "DataModule.h"

void TMesajKontrolThread() {}

void TVeriGonderThreadMerkezDB() {}

void TVeriGonderThread() {}

void TVeriGonderThreadEArsiv() {}

int AlinanVerileriIsle()
{
    return 0; // nothing was applied
}

void BekleyenVerileriIsle() {}

void VeriAlisverisiIscileriniKur()
{
    TVeriAlisverisiGovdeleri &g = VeriAlisverisiGovdeleri();
    g.TMesajKontrolThread = TMesajKontrolThread;
    g.TVeriGonderThreadMerkezDB = TVeriGonderThreadMerkezDB;
    g.TVeriGonderThread = TVeriGonderThread;
    g.TVeriGonderThreadEArsiv = TVeriGonderThreadEArsiv;
    g.AlinanVerileriIsle = AlinanVerileriIsle;
}
