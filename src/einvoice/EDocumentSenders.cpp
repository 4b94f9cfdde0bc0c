#include "EDocumentSenders.h"

#include <QMutex>

#include "Logs.h"

namespace {

QMutex g_lock;
TEBelgeGondericileri g_gondericiler;

using G = TEBelgeGondericileri;
using E = TEkGirdi;

const QList<TGonderimYolu> &Yollar()
{
    static const QList<TGonderimYolu> yollar = {
        {TEBelgeTuru::EFatura,
         2,
         "KolaySoftEFaturaGonder",
         &G::KolaySoftEFaturaGonder,
         true,
         {E::BelgeNo, E::BelgeTarihi, E::PostaKutusuEtiketi}},
        {TEBelgeTuru::EFatura,
         4,
         "PostaKutusuEFaturaGonder",
         &G::PostaKutusuEFaturaGonder,
         false,
         {}},
        {TEBelgeTuru::EFatura,
         6,
         "EdmEFaturaGonder",
         &G::EdmEFaturaGonder,
         false,
         {E::BelgeNo, E::MusteriVergiNo, E::PostaKutusuEtiketi}},
        {TEBelgeTuru::EArsiv, 1, "IzibizEArsivGonder", &G::IzibizEArsivGonder, false, {}},
        {TEBelgeTuru::EArsiv,
         2,
         "KolaySoftEArsivGonder",
         &G::KolaySoftEArsivGonder,
         true,
         {E::BelgeNo, E::BelgeTarihi}},
        {TEBelgeTuru::EArsiv, 3, "VeribanEArsivGonder", &G::VeribanEArsivGonder, false, {}},
        {TEBelgeTuru::EArsiv, 4, "PostaKutusuEArsivGonder", &G::PostaKutusuEArsivGonder, false, {}},
        {TEBelgeTuru::EArsiv,
         6,
         "EdmEArsivGonder",
         &G::EdmEArsivGonder,
         false,
         {E::BelgeNo, E::MusteriVergiNo}},
    };
    return yollar;
}

} // namespace

void EBelgeGondericileriniKur(const TEBelgeGondericileri &gondericiler)
{
    QMutexLocker lock(&g_lock);
    g_gondericiler = gondericiler;
}

TEBelgeGondericileri EBelgeGondericileri()
{
    QMutexLocker lock(&g_lock);
    return g_gondericiler;
}

const TGonderimYolu *GonderimYoluBul(TEBelgeTuru tur, int entegrator)
{
    for (const TGonderimYolu &y : Yollar()) {
        if (y.Tur == tur && y.Entegrator == entegrator)
            return &y;
    }
    return nullptr;
}

TGonderimSonucu GonderimReddi(const TGonderimGirdisi &girdi, QString &hataMetni,
                              const QString &istemci)
{
    if (!girdi.Tekrar || girdi.BelgeAnahtari.isEmpty() ||
        !hataMetni.contains(girdi.BelgeAnahtari, Qt::CaseInsensitive))
        return TGonderimSonucu::Red;
    WriteEcrLog(QStringLiteral("%1: %2 was refused again as held already (%3); taken as sent")
                    .arg(istemci, girdi.BelgeAnahtari, hataMetni.left(200)));
    hataMetni.clear();
    return TGonderimSonucu::Kabul;
}
