#pragma once

#include <QString>

#include "UblInvoiceBuilder.h"

class Database;

// What one send run did.
struct TEBelgeCalismasi
{
    int Secilen = 0;     // documents waiting
    int Olusturulan = 0; // built and written to their file
    int Gonderilen = 0;  // handed to a sender
    int Tekrar = 0;      // of those, handed again after an answer that was not written back
    int Kabul = 0;
    int Red = 0;
    int Atlanan = 0;         // not built: no customer card, a number or key unfit
    int GeriYazmaHatasi = 0; // outcomes that could not be written back
    bool Bitti = true;       // false: an error ended the run early (Hata says which)
    QString Hata;
};

// The text written into EINVERRDESC of a document whose number cannot name its file.
QString BelgeNoDosyaAdiOlamazMetni();

// The run on the run's own connection: every document that waits (SENDEINV 0,
// CANCELLED 0, TYPE_ 0, 1, 3 or 4, by LOGICALREF) is built, written into the
// e-document folder and handed to the sender of its kind and integrator; the
// outcome is written back. Each attempt is in the send ledger before the
// sender is called, so a document whose answer was lost goes again as a
// repeat with the same key and bytes.
TEBelgeCalismasi EBelgeleriGonder(Database &db, const TEBelgeAyarlari &ayarlar);

// The frame of one run on the send thread (the data module has let it through
// the gate): a store connection of its own, the run with the session's
// values, the connection closed. False when an error ended the run; nothing is
// shown, the log says why.
bool EBelgeAktarimiYap();
