/*
 * Turns the integer codes of documents, lines, payments and customers into yes/no answers, Turkish
 * screen texts and amount signs. The functions keep no state and touch no database, so they can be
 * called in any order. A code without a text gives an empty string rather than an error, and a
 * caller that shows the text has to expect that. The discount test decides the sign of line
 * amounts in both directions between memory and storage, so a change to it also changes how rows
 * already stored are read back.
 */
#include "DocumentCodes.h"

#include "app/Text.h"

// Not the opposite of IadeBelgeTipiMi: an order (8) or a stock count (11) is neither a sale nor a
// return, so both functions answer false for it.
bool SatisBelgeTipiMi(int belgeTipi)
{
    return belgeTipi == 0 || belgeTipi == 1 || belgeTipi == 4 || belgeTipi == 5;
}

bool IadeBelgeTipiMi(int belgeTipi)
{
    return belgeTipi == 2 || belgeTipi == 3 || belgeTipi == 6 || belgeTipi == 7;
}

// Written as an exclusion: every code outside 1, 3, 5 and 7 counts as VAT included, also 8 to 14
// and unknown numbers.
bool KdvDahilBelgeTipiMi(int belgeTipi)
{
    return !(belgeTipi == 1 || belgeTipi == 3 || belgeTipi == 5 || belgeTipi == 7);
}

// The enum goes on to 14, but orders, alteration slips and stock slips (8 to 14) have no name here
// and give an empty string.
QString BelgeTipiAdi(int belgeTipi)
{
    switch (belgeTipi) {
    case btPerakendeSatisFaturasi:
        return Tr("Perakende Satış Faturası");
    case btToptanSatisFaturasi:
        return Tr("Toptan Satış Faturası");
    case btPerakendeSatisIadeFaturasi:
        return Tr("Perakende Satış İade Faturası");
    case btToptanSatisIadeFaturasi:
        return Tr("Toptan Satış İade Faturası");
    case btPerakendeSatisIrsaliyesi:
        return Tr("Perakende Satış İrsaliyesi");
    case btToptanSatisIrsaliyesi:
        return Tr("Toptan Satış İrsaliyesi");
    case btPerakendeSatisIadeIrsaliyesi:
        return Tr("Perakende Satış İade İrsaliyesi");
    case btToptanSatisIadeIrsaliyesi:
        return Tr("Toptan Satış İade İrsaliyesi");
    default:
        return QString();
    }
}

QString EvrakTipiAdi(int evrakTipi)
{
    switch (evrakTipi) {
    case evFis:
        return Tr("Fiş");
    case evFatura:
        return Tr("Fatura");
    case evTemlik:
        return Tr("Temlik");
    case evEFatura:
        return Tr("E-Fatura");
    default:
        return QString();
    }
}

// Codes 5, 7, 12 and 13 have no title and give an empty string. OdemeTipiAdi falls back on this
// function, so a title added here also appears there unless that switch has its own case. Calling
// OdemeTipiAdi from here would recurse without end for a code neither knows.
QString OdemeTipiBasligi(int odemeTipi)
{
    switch (odemeTipi) {
    case otNakit:
        return Tr("Nakit Ödenen");
    case otKrediKarti:
        return Tr("Kredi Kartlı Ödenen");
    case otMusteriCeki:
        return Tr("Müşteri Çeki ile Ödenen");
    case otSenet:
        return Tr("Senet ile Ödenen");
    case otPuan:
        return Tr("Puan ile Ödenen");
    case otHediyeCeki:
        return Tr("Hediye Çeki ile Ödenen");
    case otUmicoPuan:
        return Tr("Umico ile Ödeme");
    case otAcikHesap:
        return Tr("Normal Açık Hesap");
    case otSiparisAcikHesap:
        return Tr("Sipariş Açık Hesap");
    case otTaksit:
        return Tr("Taksit");
    case otTaksitIadesi:
        return Tr("Taksit İadesi");
    case otBankaHavalesi:
        return Tr("Banka Havalesi");
    default:
        return QString();
    }
}

// Service lines (5), points discounts (13), gift cheque discounts (15) and the two memory-only
// kinds (98, 99) fall through to the empty text.
QString SatirTipiMetni(int satirTipi)
{
    switch (satirTipi) {
    case stSatis:
        return Tr("Satış");
    case stIptal:
        return Tr("İptal");
    case stSatirIndirimi:
        return Tr("İndirim");
    case stSiparis:
        return Tr("Sipariş");
    case stSatirMasrafi:
        return Tr("Masraf");
    case stBelgeIndirimi:
        return Tr("Belge İndirimi");
    case stPromosyonBelgeIndirimi:
        return Tr("Promosyon İndirimi");
    case stYuvarlamaIndirimi:
        return Tr("Yuvarlama İndirimi");
    case stPromosyonSatirIndirimi:
        return Tr("Promo. İnd.");
    case stBelgeMasrafi:
        return Tr("Belge Masrafı");
    default:
        return {};
    }
}

// Tests the same two types as MalzemeSatiriMi but is a separate display rule: a change in one does
// not reach the other.
bool TeslimKutusuGosterilirMi(int satirTipi)
{
    return satirTipi == stSatis || satirTipi == stSiparis;
}

// Manual and promotional line discounts (2 and 16) share one name, so the type cannot be told back
// from the text. The cases cover the same seven types as IndirimSatiriMi; a new discount type
// belongs in both.
QString IndirimSatiriAdi(int satirTipi)
{
    switch (satirTipi) {
    case stSatirIndirimi:
    case stPromosyonSatirIndirimi:
        return Tr("Satır indirimi");
    case stBelgeIndirimi:
        return Tr("Belge indirimi");
    case stPromosyonBelgeIndirimi:
        return Tr("Promosyon indirimi");
    case stYuvarlamaIndirimi:
        return Tr("Yuvarlama indirimi");
    case stPuanIndirimi:
        return Tr("Puandan gelen belge indirimi");
    case stHediyeCekiIndirimi:
        return Tr("Hediye çeki indirimi");
    default:
        return QString();
    }
}

QString MusteriTipiMetni(int iMusteriKartCrmTipi)
{
    switch (iMusteriKartCrmTipi) {
    case 0:
        return Tr("Şahıs");
    case 1:
        return Tr("Kurumsal");
    case 2:
        return Tr("Diplomatik");
    case 3:
        return Tr("Diğer");
    default:
        return QString();
    }
}

bool MalzemeSatiriMi(int satirTipi)
{
    return satirTipi == stSatis || satirTipi == stSiparis;
}

// Surcharges (4 and 14) and cancelled lines (1) are not discounts, so their amounts keep their
// sign in the two conversions below.
bool IndirimSatiriMi(int satirTipi)
{
    switch (satirTipi) {
    case stSatirIndirimi:
    case stPromosyonSatirIndirimi:
    case stBelgeIndirimi:
    case stPromosyonBelgeIndirimi:
    case stYuvarlamaIndirimi:
    case stPuanIndirimi:
    case stHediyeCekiIndirimi:
        return true;
    default:
        return false;
    }
}

// Flips the sign instead of taking the absolute value: a line discount of -15 in memory is stored
// as 15, and a discount that is +15 in memory would be stored as -15. Nothing is lost, so
// SatirTutariniBellekIcinCevir restores the exact amount if it is given the same line type.
double SatirTutariniKayitIcinCevir(int satirTipi, double bellektekiTutar)
{
    return IndirimSatiriMi(satirTipi) ? -bellektekiTutar : bellektekiTutar;
}

double SatirTutariniBellekIcinCevir(int satirTipi, double kayittakiTutar)
{
    return IndirimSatiriMi(satirTipi) ? -kayittakiTutar : kayittakiTutar;
}

// Only the types whose grid name differs from the title, and the instalment, are listed. The
// others take the title of OdemeTipiBasligi: 10000 gives "Banka Havalesi", while 5 gives an empty
// string there too.
QString OdemeTipiAdi(int tip)
{
    switch (tip) {
    case otNakit:
        return Tr("Nakit");
    case otKrediKarti:
        return Tr("Banka Kartı");
    case otMusteriCeki:
        return Tr("Müşteri Çeki");
    case otSenet:
        return Tr("Müşteri Senedi");
    case otPuan:
        return Tr("Puanla Ödeme");
    case otHediyeCeki:
        return Tr("Hediye Çeki");
    case otAcikHesap:
        return Tr("Açık Hesap");
    case otSiparisAcikHesap:
        return Tr("Sipariş Açık Hsp.");
    case otTaksit:
        return Tr("Taksit");
    default:
        return OdemeTipiBasligi(tip);
    }
}
