/*
 * Supplies the bodies of the exchange workers and registers them in one table at start-up. The
 * check for messages and the applying of received data share the poll timer and global flags,
 * which keep the apply and the customer transfer apart.
 */
#include "ExchangeWorkers.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include "DataModule.h"
#include "EDocumentRun.h"
#include "ErpTransfer.h"
#include "ExchangePorts.h"
#include "HeadOfficeCopy.h"
#include "MesajKontrol.h"
#include "Startup.h"

void TMesajKontrolThread()
{
    TDM *dm = TDM::Instance();
    // A QTimer may only be stopped or started from its own thread, so the worker queues the call
    // to the data module.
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

bool AlinanVerileriIsle()
{
    const int tip = iBekleyenMesajTipi;
    if (!AlinabilirIsTipi(tip))
        return false; // nothing staged
    QString hata;
    const bool uygulandi = VeriAlDialogGoster(tip, hata);
    // Reported to the head office on success and on failure alike, with the reason.
    TVeriAlindiBilgisiniMerkezeYaz(uygulandi, hata);
    return uygulandi;
}

bool BekleyenVerileriIsle()
{
    // The ERP worker's gate reads this flag and starts no run while it is set; the
    // customer-transfer flag below works the other way round. Exceptions are caught so that the
    // flag is cleared in every case.
    boolBekleyenVeriIsleniyor = true;
    bool uygulandi = false;
    try {
        if (boolAlinanVeriVar && iBekleyenMesajTipi != 255 && !boolCariAktarimiSuruyor)
            uygulandi = AlinanVerileriUygula(VeriUygulamaEkraniniSec());
    } catch (...) {
        uygulandi = false;
    }
    boolBekleyenVeriIsleniyor = false;
    return uygulandi;
}

void VeriAlisverisiIscileriniKur()
{
    TVeriAlisverisiGovdeleri &g = VeriAlisverisiGovdeleri();
    g.TMesajKontrolThread = TMesajKontrolThread;
    g.TVeriGonderThreadMerkezDB = TVeriGonderThreadMerkezDB;
    g.TVeriGonderThread = TVeriGonderThread;
    g.TVeriGonderThreadEArsiv = TVeriGonderThreadEArsiv;
    g.AlinanVerileriIsle = AlinanVerileriIsle;
}
