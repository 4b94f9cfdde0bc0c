#include "ExchangeWorkers.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include "DataModule.h"
#include "EDocumentRun.h"
#include "ErpTransfer.h"
#include "HeadOfficeCopy.h"
#include "MesajKontrol.h"
#include "Startup.h"

void TMesajKontrolThread()
{
    TDM *dm = TDM::Instance();
    if (dm)
        QMetaObject::invokeMethod(
            dm, [dm] { dm->TimerVerileriAnaTabloyaIsle->stop(); }, Qt::QueuedConnection);
    const Yoklama y = MesajKontrolEt(MerkezAlimAyarlariniAl());
    // The poll stays off while the data waits: the data module does not switch it
    // on again at the worker's end, and the write-back does once it is done.
    if (y.sonuc == YoklamaSonucu::Hazirlandi && dm)
        QMetaObject::invokeMethod(
            dm, [dm] { dm->TimerVerileriAnaTabloyaIsle->start(); }, Qt::QueuedConnection);
}

void TVeriGonderThreadMerkezDB()
{
    if (TDM::Instance())
        MerkezVeritabaninaAktar(BuTerminalinAdi());
}

void TVeriGonderThread()
{
    QThread::currentThread()->setObjectName(QStringLiteral("TVeriGonderThread"));
    qDebug("TVeriGonderThread IsRunning");
    if (TDM::Instance())
        ERPAktarimiYap(BuTerminalinAdi());
}

void TVeriGonderThreadEArsiv()
{
    EBelgeAktarimiYap();
}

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
