#pragma once

#include <QString>

// A card's points and account figures as the head office's integration service
// gives them.
struct TMerkezPuanBakiyesi
{
    double Puan = 0;       // outdbPuanBakiyeOran
    double PuanTutari = 0; // outdbPuanBakiyeTLTutar: the points' money value
    double CariBakiye = 0; // outdbCariBakiye
    double KartLimiti = 0; // outdbCartLimit: the risk limit
};

// The service call behind the look-ups comes through PromotionPorts.h.

// Both start from zeros, show the wait panel, probe the service and tell the
// cashier "Merkeze bağlantı kurulamadı." when it does not answer. A failing call
// after a good probe leaves zeros without a message. The second returns whether
// the call completed.
void MerkezdenPuanBakiyesiGetir(const QString &kartNo, TMerkezPuanBakiyesi &sonuc);
bool MerkezdenCariBakiyesiGetir(const QString &kartNo, TMerkezPuanBakiyesi &sonuc);
