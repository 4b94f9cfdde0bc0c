#pragma once

#include <QString>

// The PashaBank Ashburn terminal service: the pieces of its session layer that
// stand on their own. The operations themselves are methods of TECRUtility.

// The card payment being refunded, as the return flow leaves it for the
// terminal refund; empty and zero until a flow sets it.
struct TIadeEdilenKartOdemesi
{
    int PBZNo = 0;
    QString OperationId;
    QString DocumentNr;
    QString TerminalId;
    double Amount = 0;
    QString RRN;
    QString STAN;
    QString ApprovalCode;

    // Something to refund: a terminal payment with its ids.
    bool Dolu() const;
};

TIadeEdilenKartOdemesi &IadeEdilenKartOdemesi();
void IadeEdilenKartOdemesiniTemizle();

// What the refund says when no refundable card payment is known.
QString IadeEdilecekKartOdemesiYokMesaji();

// Cleans a receiptText of the printer codes: "\mc", "\imRANDOM.IMG" and "\bl"
// go, "\n" becomes a line break, everything from the first "\cl" on goes; a
// transaction receipt also loses its caption "KASSİR QƏBZİ".
QString AshburnFisiniTemizle(const QString &text, bool islemFisi);

// The event reply made parseable: the printer codes' single backslashes become
// literal ones, escaped quotes stay escaped.
QString AshburnOlayMetniniHazirla(const QString &text);

// An amount in minor units: rounded to 2 decimals, times 100 (19.99 → 1999).
qint64 AshburnKurusTutari(double amount);

// The version text sent as ecrVersion: "Brevon Mivo v" + major.minor.release.
QString AshburnEcrVersiyonu();
