/*
 * Answers the payment entry routines with false and leaves the tables passed in untouched. The
 * bank-button routine hands its call to the main-form card routine, so both card entries give the
 * same answer.
 */
#include "PaymentDialogs.h"

bool TformPayment::AraToplamGiris(double fltTutar, double &fltOdenen, double &fltParaUstu)
{
    Q_UNUSED(fltTutar);
    // Paid and change are zeroed before the refusal, so a caller that reads them after false finds
    // 0 and not an old amount.
    fltOdenen = 0;
    fltParaUstu = 0;
    return false;
}

bool TformCrdtPymFromMainFrm::KrediKartliOdeme(double fltTutar, double &fltOdenen, double &fltKur,
                                               double &fltDovizTutari, int &iDovizTipi,
                                               int &iBankaHesapReferansi, QString &strDovizKodu,
                                               QString &strOdemePlanKodu, QString &strAciklama)
{
    // Q_UNUSED writes nothing, so the amounts, rate and codes still hold after the call what the
    // caller put in them.
    Q_UNUSED(fltTutar);
    Q_UNUSED(fltOdenen);
    Q_UNUSED(fltKur);
    Q_UNUSED(fltDovizTutari);
    Q_UNUSED(iDovizTipi);
    Q_UNUSED(iBankaHesapReferansi);
    Q_UNUSED(strDovizKodu);
    Q_UNUSED(strOdemePlanKodu);
    Q_UNUSED(strAciklama);
    return false;
}

bool TformCreditPaymentBtn::KrediKartliOdeme(double fltTutar, TAcilisTipi FAcilisTipi,
                                             bool boolTaksitliSatisEkrani, double &fltOdenen,
                                             double &fltKur, double &fltDovizTutari,
                                             int &iDovizTipi, int &iBankaHesapReferansi,
                                             QString &strDovizKodu, QString &strOdemePlanKodu,
                                             QString &strAciklama)
{
    Q_UNUSED(FAcilisTipi);
    Q_UNUSED(boolTaksitliSatisEkrani);
    // The opening type and the instalment flag do not reach the shared routine.
    return TformCrdtPymFromMainFrm::KrediKartliOdeme(fltTutar, fltOdenen, fltKur, fltDovizTutari,
                                                     iDovizTipi, iBankaHesapReferansi, strDovizKodu,
                                                     strOdemePlanKodu, strAciklama);
}

// Unlike the sub-total routine, this one does not zero its results: a caller that comes in with 50
// in fltOdenen still has 50 after false.
bool TformPartialPaying::EvraklaOdeme(double fltToplam, double fltSiparisToplami,
                                      double fltSatisToplami, double &fltOdenen,
                                      double &fltParaUstu, MemTable &dxMemOdemeler,
                                      MemTable &dxMemPuanHarca, MemTable &dxMemDovizGrid,
                                      bool &boolTaksitHareketiVarMi, MemTable &dxMemOdenenOdemeler)
{
    Q_UNUSED(fltToplam);
    Q_UNUSED(fltSiparisToplami);
    Q_UNUSED(fltSatisToplami);
    Q_UNUSED(fltOdenen);
    Q_UNUSED(fltParaUstu);
    Q_UNUSED(dxMemOdemeler);
    Q_UNUSED(dxMemPuanHarca);
    Q_UNUSED(dxMemDovizGrid);
    Q_UNUSED(boolTaksitHareketiVarMi);
    Q_UNUSED(dxMemOdenenOdemeler);
    return false;
}
