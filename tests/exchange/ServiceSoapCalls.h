/*
 * Pairs each operation name with a function that calls it on a given client and with the parameter
 * names expected in its request. The client's results come in different types, so Outcome turns
 * each into one flat ServiceSoapOutcome, which lets all the calls share a single signature.
 * Building the table calls nothing: a test takes it from All, invokes an entry with its own client
 * and XML text, and compares the request it caught with the entry's names.
 */
#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "ServiceSoap.h"

// Every operation of the integration web service, called once with plain
// arguments (`xml` for every XML parameter), with the parameter names it must
// send in order: the tests of the client and of its interop share the table.

struct ServiceSoapOutcome
{
    bool ok = false;
    SoapError error = SoapError::None;
    QString errorText;
    // Filled only when the result type is QString. For other types it stays empty, so an empty
    // text alone does not mean that the service answered with one.
    QString text;      // a text result
    // Stays false for a result that is not a Boolean, so look at ok before reading anything into
    // it.
    bool flag = false; // a Boolean result
    QByteArray raw;    // the answer as it came
};

struct ServiceSoapCall
{
    const char *operation;
    // The client is passed by reference and used only during the call. Entries without an XML
    // parameter ignore the second argument, so a caller can treat all entries alike.
    std::function<ServiceSoapOutcome(ServiceSoap &, const QString &xml)> call;
    // The order is part of the expectation. The list also names values the call does not pass,
    // such as the firm and period numbers, which the client has to add on its own.
    QStringList parameters;
};

namespace ServiceSoapCalls {

// The if constexpr branches are needed for compiling, not just for speed: with a plain if,
// assigning the value to text or flag would have to compile for each T. For a type that is neither
// QString nor bool, the value is not copied and raw is what remains to be examined.
template <typename T> ServiceSoapOutcome Outcome(const ServisSonucu<T> &r)
{
    ServiceSoapOutcome o;
    o.ok = r.Basarili;
    o.error = r.Hata;
    o.errorText = r.HataMetni;
    o.raw = r.Yanit;
    if constexpr (std::is_same_v<T, QString>)
        o.text = r.Deger;
    if constexpr (std::is_same_v<T, bool>)
        o.flag = r.Deger;
    return o;
}

// Lets a list be extended by a plain literal in the table below. It returns a new list, so the
// shared name groups are never changed. The left side has to be a list already, which is why
// entries starting with a single name wrap it in QStringList.
inline QStringList operator+(const QStringList &a, const char *b)
{
    return a + QStringList{QString::fromLatin1(b)};
}

// The list is built on the first call and then shared by reference for the rest of the program.
inline const QStringList &FirmaDonem()
{
    static const QStringList names{"fiFirmaNo", "fiDonemNo"};
    return names;
}

// The four names are expected as one block in this order; a change here reaches each entry that
// uses the group.
inline const QStringList &Erp()
{
    static const QStringList names{"fszServerName", "fszDbName", "fszUserName", "fszPassword"};
    return names;
}

// Returns a fresh list on each call. The lambdas capture nothing, so the entries do not depend on
// the local names and stay valid after the function returns.
inline QList<ServiceSoapCall> All()
{
    using S = ServiceSoap;
    using X = const QString &;
    const QStringList F = FirmaDonem();
    const QStringList E = Erp();
    // Names are joined from left to right in the order they are sent. F + "fiType" + "fxmlMaster"
    // + E gives eight: the two of F, then fiType and fxmlMaster, then the four of E. The place of
    // E differs between operations and has to be kept: LogodanMalzemeBakiyeGetir has it between
    // its second and third argument, so "3" belongs to fszAmbar after the block. Some entries have
    // no E at all, and an empty list means that the operation sends no parameters.
    return {
        {"MarketeSatisGonder", [](S &s, X x) { return Outcome(s.MarketeSatisGonder(x, x, x)); },
         F + "fxmlDocPosMasterUp" + "fxmlDocPosDetail" + "fxmlDocPosMasterDown" + E},
        {"LogoyaHediyeCekiGonder",
         [](S &s, X x) { return Outcome(s.LogoyaHediyeCekiGonder(0, x)); },
         F + "fiType" + "fxmlMaster" + E},
        {"LogodanHediyeCekiGetir", [](S &s, X) { return Outcome(s.LogodanHediyeCekiGetir("C1")); },
         F + E + "fszCekNo"},
        {"LogodaHediyeCekiDurumunuDegistir",
         [](S &s, X) { return Outcome(s.LogodaHediyeCekiDurumunuDegistir(1, "C1")); },
         QStringList{"fiTipi"} + F + E + "fszCekNo"},
        {"Tarvo_TaksitGonder", [](S &s, X x) { return Outcome(s.Tarvo_TaksitGonder(x)); },
         F + "fxmlMaster" + E},
        {"Tarvo_CariHareketveTaksitleriGetir",
         [](S &s, X) { return Outcome(s.Tarvo_CariHareketveTaksitleriGetir("11", "7")); },
         F + "fszCariReferans" + E + "fszIsyeri"},
        {"Tarvo_FaturaHareketiGetir",
         [](S &s, X) { return Outcome(s.Tarvo_FaturaHareketiGetir("8", "99")); },
         F + "fszFisTipi" + "fszFisReferansi" + E},
        {"Tarvo_TaksitOdemesi_TaksitIadesiYap",
         [](S &s, X x) { return Outcome(s.Tarvo_TaksitOdemesi_TaksitIadesiYap(x)); },
         F + "fxmlTaksit"},
        {"Tarvo_TaksitDuzenle", [](S &s, X x) { return Outcome(s.Tarvo_TaksitDuzenle(x)); },
         F + "fxmlTaksit" + E},
        {"FaturaNoyaGoreCariReferansiGetir",
         [](S &s, X) { return Outcome(s.FaturaNoyaGoreCariReferansiGetir("F1")); },
         F + E + "fszFaturaNo"},
        {"FaturaTaksitAciklamasiGonder",
         [](S &s, X) { return Outcome(s.FaturaTaksitAciklamasiGonder(1, "5", "not")); },
         F + E + "fiType" + "fszFaturaTaksitRef" + "fszAciklama"},
        {"LogodanBankaKrediKartiListesiGetir",
         [](S &s, X) { return Outcome(s.LogodanBankaKrediKartiListesiGetir("7")); },
         F + E + "fszIsyeri"},
        {"LogodanKasaListesiGetir", [](S &s, X) { return Outcome(s.LogodanKasaListesiGetir("7")); },
         F + E + "fszIsyeri"},
        {"LogodanCariListesiGetir",
         [](S &s, X) { return Outcome(s.LogodanCariListesiGetir("a", "b", "c")); },
         F + E + "fszCLCode" + "fszCLDef" + "fszCLTaxNr"},
        {"LogodanCariListesiGetirZip",
         [](S &s, X) { return Outcome(s.LogodanCariListesiGetirZip("a", "b", "c")); },
         F + E + "fszCLCode" + "fszCLDef" + "fszCLTaxNr"},
        {"TarvoEInvUsersGetir", [](S &s, X) { return Outcome(s.TarvoEInvUsersGetir("111")); },
         F + E + "taxnumberOrtckNo"},
        {"LogodanSatisHareketleriGetir",
         [](S &s, X x) { return Outcome(s.LogodanSatisHareketleriGetir(x)); },
         F + E + "fxmlParams"},
        {"KantinTahsilatOdemeDekontGonder",
         [](S &s, X x) { return Outcome(s.KantinTahsilatOdemeDekontGonder(x)); },
         F + "fxmlDocOdeme"},
        {"LogoyaSayimGonder", [](S &s, X x) { return Outcome(s.LogoyaSayimGonder(x, x)); },
         F + "fxmlMaster" + "fxmlDetail" + E},
        {"LogoyaMalzemeYonetimFisiGonder",
         [](S &s, X x) { return Outcome(s.LogoyaMalzemeYonetimFisiGonder(x, x, x)); },
         F + "fxmlMaster" + "fxmlDetail" + "fxmlSerialNo"},
        {"BolgeleselAyarlarTest", [](S &s, X) { return Outcome(s.BolgeleselAyarlarTest()); }, {}},
        {"ObjeTest", [](S &s, X) { return Outcome(s.ObjeTest()); }, {"fiFirmaNo"}},
        {"WebConnecitonControl", [](S &s, X) { return Outcome(s.WebConnecitonControl()); }, {}},
        {"Versiyon", [](S &s, X) { return Outcome(s.Versiyon()); }, {}},
        {"LogoyaSatisGonder", [](S &s, X x) { return Outcome(s.LogoyaSatisGonder(x, x, x, x)); },
         F + "fxmlDocFatMaster" + "fxmlDocFatDetail" + "fxmlDocFatSerialNo" + "fxmlDocTaksit"},
        {"LogoyaOdemeGonder", [](S &s, X x) { return Outcome(s.LogoyaOdemeGonder(x)); },
         F + "fxmlDocOdeme"},
        {"LogodanSeriNoGirisHaretleriGetir",
         [](S &s, X) { return Outcome(s.LogodanSeriNoGirisHaretleriGetir("1", "2", 3)); },
         F + "fszItemRef" + "fszAmbar" + "fiBelgeTipi" + E},
        {"LogodanMalzemeBakiyeGetir",
         [](S &s, X) { return Outcome(s.LogodanMalzemeBakiyeGetir("1", "2", "3")); },
         F + "fszItemRef" + "fszVariantRef" + E + "fszAmbar"},
        {"LogodanMalzemeHareketGetir",
         [](S &s, X) { return Outcome(s.LogodanMalzemeHareketGetir("1", "2", "3")); },
         F + "fszItemRef" + "fszVariantRef" + E + "fszIsyeri"},
        {"LogoyaCariGonder", [](S &s, X x) { return Outcome(s.LogoyaCariGonder(x, x)); },
         F + "fxmlCariMaster" + "fxmlCariDetail"},
        {"LogodanLogBilgisiGetir", [](S &s, X x) { return Outcome(s.LogodanLogBilgisiGetir(x)); },
         QStringList{"fxmlGuid"} + F + E},
        {"LogodanPuanGetir", [](S &s, X) { return Outcome(s.LogodanPuanGetir("K1", "7")); },
         F + E + "fszKartNo" + "fszIsyeri"},
        {"LogoyaPuanGonder", [](S &s, X x) { return Outcome(s.LogoyaPuanGonder(0, x)); },
         F + "fiType" + "fxmlMaster" + E},
        {"LogodanTaksitGetir",
         [](S &s, X) { return Outcome(s.LogodanTaksitGetir("11", "M1", "7")); },
         F + "fszCariReferans" + E + "fszMakbuzNo" + "fszIsyeri"},
        {"LogodanIsyeriListesiGetir",
         [](S &s, X) { return Outcome(s.LogodanIsyeriListesiGetir()); }, F + E},
        {"LogodanAmbarListesiGetir", [](S &s, X) { return Outcome(s.LogodanAmbarListesiGetir()); },
         F + E},
        {"LogoyaTaksitOdemesiGonder",
         [](S &s, X x) { return Outcome(s.LogoyaTaksitOdemesiGonder(x)); }, F + "fxmlTaksit"},
    };
}

} // namespace ServiceSoapCalls
