#pragma once

#include <QString>

class Database;

// Customer look-ups over `BV_CUSTOMER`. Card numbers are compared literally
// (bound). They read the given connection (the session's store connection when
// none) and give their neutral value when nothing is found; nothing raises.

// Whether a customer has this `CARDNO`; false for a blank card number.
bool KartNoMusteriVarMi(const QString &cardNo, Database *connection = nullptr);

struct MusteriKarti
{
    qint64 iMusteriKartReferansi = 0; // LOGICALREF
    int iMusteriKartCrmRef = 0;       // LOGOCRMREF
};

// The customer with this card number; when there is none, a new customer row is
// made for it in a transaction of its own (`TYPE_` 1, `NAME_` and `CARDNO` the
// card number, a new `CONTROLGUID`, `TRANSFERED` 0, so the ERP transfer picks it
// up). Both references are 0 when the creation fails or the card number is blank;
// no message is shown.
MusteriKarti KartNoIleMusteriGetirVeyaEkle(const QString &cardNo, Database *connection = nullptr);

// `SALESTATUS` 0 (or a missing customer, or NULL) is open for sale; 1 and any
// other value are closed.
bool MusteriSatisaAcikMi(qint64 customerRef, Database *connection = nullptr);
