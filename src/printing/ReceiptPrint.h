#pragma once

#include <functional>

#include <QDate>
#include <QList>
#include <QString>

#include "ReceiptPrintArgs.h"
#include "Session.h"

// The receipt print after a save or for a reprint. UI thread only.

// Queues the print and returns at once: it runs on the UI thread at a later
// turn of the event loop, one print after the other in the order asked.
void ArkaPlandaFisYazdir(const TFisYazdirmaBilgisi &bilgi);
// Prints now, with the large wait panel around a direct print.
void FisDizayniYazdir(const TFisYazdirmaBilgisi &bilgi);

// Prints queued and not yet run (the one running included).
int BekleyenFisBaskiSayisi();

// The document kind the default design is chosen by, from FICHETYPE.
int EvrakTipiGetir(int ficheType);
bool MusteriKartliSatisMi(int logoCrmRef, const QString &custCardNo);

// One VAT group of the e-archive QR text.
struct TQrKdvGrubu
{
    double VAT = 0;
    double matrah = 0; // before rounding
    double kdv = 0;
};

// What the e-archive QR text is made of.
struct TGibQrBilgisi
{
    QString firmaVkn;
    QString aliciVkn; // blank: a private person
    int ficheType = 0;
    int belgeTipi = 0;
    QDate tarih;
    QString no;
    QString ettn; // CONTROLGUID as read
    bool ettnKucukHarf = false;
    double malHizmetToplam = 0;
    QList<TQrKdvGrubu> kdvGruplari;
    double netToplam = 0;
};
// The one-line JSON the revenue office reads from the QR code; at most 800
// characters (a longer text is cut and the cut logged).
QString GibQrMetni(const TGibQrBilgisi &b);

// The cash-box receipt QR text.
QString TokenQrMetni(const QString &taban, TTokenEntegratorTipi tip, const QString &terminalId,
                     const QString &ecrUid);

// The cash box's QR base address as its connection read it; empty without a
// cash box. The device layer fills it.
std::function<QString()> &KasaQrAdresiKaynagi();

// The facts of a stored receipt the print chooses its design by, and the two
// QR texts built from them. False when the receipt could not be read.
struct TFisBelgeBilgileri
{
    int belgeTipi = 0;
    int evrakTipi = 2;
    bool musteriKartliSatis = false;
    QString tokenQr;
    QString gibQr;
};
class Database;
bool FisBelgeBilgileriniOku(Database &db, int iFisReferansi, bool senkron, bool gibQrIle,
                            TFisBelgeBilgileri &out, QString &error);

// The steps both receipt prints and both cancelled-receipt prints share once
// the form is filled: one design directly, the default one when allowed, else
// the chooser.
struct TFisBaskisi
{
    int reportType = 0;
    int tekDizayn = 0;        // the only design of the type; 0 when there are more
    int varsayilanDizayn = 0; // the default design, 0 when none applies
    bool boolVarsayilanDizaynKontrolu = true;
    bool beklemePaneli = false;      // the large wait panel around a direct print
    bool boolShowWaitWindow = false; // the chooser's own wait panel
    QString isaretOneki;             // the debug-log markers' prefix; empty: none
    TFisBelgeBilgileri belge;
};
struct TRaporTasarimi;
void FisBaskisiniYap(const TFisBaskisi &baski, const TRaporTasarimi &rapor);
