#pragma once

#include <QString>

class TSatisBelgesi;

// The sale's header values the alteration slip takes. The posting captures them
// (TadilatFisiDegerleriniAl) before it resets the sale for the next one, so the
// slip carries the saved sale's state, not the reset one.
struct TTadilatFisiDegerleri
{
    QString strTadilatFisBarkodu;
    QString strBaslangicSaati; // "hh:mm:ss"
    QString MusteriKartNo;     // the customer card field
    QString strSHIPLOC_CODE;
    QString prv_strTicariIslemGrubu;
    QString prv_strFaturaAciklamasi;
    QString strFaturaBelgeNo;
    int iMusteriKartCrmRef = 0;
    QString strSaticiKodu;
    int FBelgeDurumu = 0;
    int FEvrakTipi = 0;
    bool boolFisKopyalandi = false;
    int FiyatListesiNo = 0; // the current price type
};

// True when the sale has a live line (neither a display row nor a separator)
// marked for alteration with a quantity above 0.
bool TadilatSatiriVarMi(const TSatisBelgesi &belge);

// Writes the lines of the sale marked for alteration (`iKonsinye` = 1) as the
// alteration slip (BV_STFICHE TYPE_ 9, FICHEBARCODE the slip's barcode) in one
// transaction on the document's store connection. True when committed; a
// failed write is rolled back, logged and shown. Nothing is written when no
// marked line is left.
bool TadilatFisiOlustur(TSatisBelgesi &belge, const TTadilatFisiDegerleri &degerler);
