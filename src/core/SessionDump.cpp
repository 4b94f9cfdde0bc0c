#include "SessionDump.h"

#include <QLocale>

#include "Parameters.h"
#include "RoutinesMachine.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SqlHelpers.h"
#include "app/Text.h"

namespace {

const QString kMask = QStringLiteral("******");

class Liste
{
public:
    void Add(const QString &name, const QString &value)
    {
        m_lines << name + QLatin1Char('=') + value;
    }
    void Add(const QString &name, int value) { Add(name, QString::number(value)); }
    void Add(const QString &name, bool value)
    {
        Add(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    void Add(const QString &name, double value)
    {
        Add(name, QString::number(value, 'g', QLocale::FloatingPointShortest));
    }
    // A secret is never shown: only whether it is set.
    void Secret(const QString &name, const QString &value)
    {
        Add(name, value.isEmpty() ? QString() : kMask);
    }
    const QStringList &Lines() const { return m_lines; }

private:
    QStringList m_lines;
};

} // namespace

#define RUVO_DUMP(field) list.Add(QStringLiteral(#field), s.field)
#define RUVO_SECRET(field) list.Secret(QStringLiteral(#field), s.field)

QStringList OturumDegerleriniListele(const SessionValues &s)
{
    Liste list;
    RUVO_DUMP(Local_ServerName);
    RUVO_DUMP(Local_DatabaseName);
    RUVO_DUMP(Local_UserName);
    RUVO_SECRET(Local_Password);
    RUVO_DUMP(UpdateDir);
    RUVO_DUMP(CheckVersion);
    RUVO_DUMP(WorkingModeAcik);
    RUVO_DUMP(YerelIPAdresi);
    RUVO_DUMP(TempFolder);

    RUVO_DUMP(KantinModu);
    RUVO_DUMP(MaliSunucuModu);
    RUVO_DUMP(CashBoxModu);
    RUVO_DUMP(CashBoxMaliRaporModu);
    RUVO_DUMP(Vuk507Modu);
    RUVO_DUMP(Vuk509Modu);

    RUVO_DUMP(KSCODE);
    RUVO_DUMP(TERMINALNAME);
    RUVO_DUMP(SETINFOTERMINAL);
    RUVO_DUMP(GETINFOTERMINAL);
    RUVO_DUMP(FIRMNR);
    RUVO_DUMP(PERIODNR);
    RUVO_DUMP(BRANCH);
    RUVO_DUMP(WHOUSE);
    RUVO_DUMP(FACTORY);
    RUVO_DUMP(DEPARTMENT);
    RUVO_DUMP(DIVNAME);

    RUVO_DUMP(TOTALPENNYDIGIT);
    RUVO_DUMP(AMOUNTPENNYDIGIT);
    RUVO_DUMP(TutarGosterimFormati);
    RUVO_DUMP(MiktarGosterimFormati);
    RUVO_DUMP(SabitTutarGosterimFormati);
    RUVO_DUMP(ROUNDMTD);
    RUVO_DUMP(CUSTCARDCUTFIRST);
    RUVO_DUMP(CUSTCARDCUTLAST);
    RUVO_DUMP(MSGCONTPERIOD);
    RUVO_DUMP(MesajKontrolAraligi);
    RUVO_DUMP(ELTERMINALDIR);
    RUVO_DUMP(WEBSERVICEADDR);
    RUVO_DUMP(DEFAULTDOCTYPE);
    RUVO_DUMP(PrintYesNoAcik);
    RUVO_DUMP(AskOpenCloseAcik);
    RUVO_DUMP(ASKUNITPRICE);
    RUVO_DUMP(SENDMATERIALSLIP);
    RUVO_DUMP(DESIGNRESOURCE);
    RUVO_DUMP(AskPrinterAcik);
    RUVO_DUMP(IMGPLACE);
    RUVO_DUMP(LANGUAGEID);
    RUVO_DUMP(CALENDARTYPE);
    RUVO_DUMP(SagdanSolaGorunum);
    RUVO_DUMP(INVDISCCALCTYPE);
    RUVO_DUMP(PROMOTIONSTYLE);
    RUVO_DUMP(CASHREGISTERTYPE);
    RUVO_DUMP(CashRegisterVatMapAcik);
    RUVO_DUMP(CASHREGISTERCONTYPE);
    RUVO_DUMP(CASHREGISTERIP);
    RUVO_DUMP(CASHREGISTERPORT);
    RUVO_DUMP(ECRSENDDATATYPE);
    RUVO_SECRET(CASHREGISTERXZPASSWORD);
    RUVO_DUMP(CASHREGISTERCASHIERNO);
    RUVO_SECRET(CASHREGISTERCASHIERPWD);
    RUVO_DUMP(CASHREGISTERCOMPORT);
    RUVO_SECRET(CASHREGISTERADMINPWD);
    RUVO_DUMP(CASHREGISTERREGNO);
    RUVO_DUMP(EcrSendFicheBarcodeAcik);
    RUVO_DUMP(EcrSendItemBarcodeAcik);
    RUVO_DUMP(EcrLogAcik);
    RUVO_DUMP(DebugLogAcik);

    RUVO_DUMP(DEFAULTBNACCREF);
    RUVO_DUMP(DEFAULTBNACCCODE);
    RUVO_DUMP(DEFAULTFINKSREF);
    RUVO_DUMP(DEFAULTFINKSCODE);
    RUVO_DUMP(DEFAULTCLREF);
    RUVO_DUMP(DEFAULTCLCODE);
    RUVO_DUMP(CLOSEWAIT);
    RUVO_DUMP(DEFAULTDELIVERYCHECK);
    RUVO_DUMP(ITEMPUANCARD);
    RUVO_DUMP(BNFICHETYPE);
    RUVO_DUMP(SCALECOMPORT);
    RUVO_DUMP(BAUDRATE);
    RUVO_DUMP(DEFAULTCRMTYPE);
    RUVO_DUMP(ENTRYCHARCASE);
    RUVO_DUMP(INSSRVCARDREF);
    RUVO_DUMP(ROUNDDISCCODE);
    RUVO_DUMP(PROMODISCCODE);
    RUVO_DUMP(POINTDISCCODE);
    RUVO_DUMP(POINTKSCODE);
    RUVO_DUMP(INSSRVCARDCODE);
    RUVO_DUMP(INSSRVCARDDEF);
    RUVO_DUMP(INSSRVCARDUNIT);
    RUVO_DUMP(GIFTCHQDISCCODE);
    RUVO_DUMP(SOUNDNAME);
    RUVO_DUMP(SOUNDNAME2);
    RUVO_DUMP(DEFAULTCOUNTRYCODE);
    RUVO_DUMP(DEFAULTCITYCODE);
    RUVO_DUMP(DEFTOWNCODE);
    RUVO_DUMP(INSSRVCARDVAT);
    RUVO_DUMP(INSDUERATE);
    RUVO_DUMP(InsSalesPointAcik);
    RUVO_DUMP(SalePriceActListAcik);
    RUVO_DUMP(FreePriceListAcik);
    RUVO_DUMP(SellerListAcik);
    RUVO_DUMP(CustChangeAcik);
    RUVO_DUMP(TaxNrCntAcik);
    RUVO_DUMP(EInvCustFicheTypeAcik);
    RUVO_DUMP(TemlikAcik);
    RUVO_DUMP(EArchiveUserAcik);
    RUVO_DUMP(WTransferStatusAcik);
    RUVO_DUMP(CreditViewTypeAcik);
    RUVO_DUMP(PointPaymentTypeAcik);
    RUVO_DUMP(AppCustProAcik);
    RUVO_DUMP(ApproveTypeAcik);
    RUVO_DUMP(PointInfCntAcik);
    RUVO_DUMP(PointNegReturnAcik);
    RUVO_DUMP(CustomerScrAcik);
    RUVO_DUMP(ListAllBarcodesAcik);
    RUVO_DUMP(POINTKSREF);
    RUVO_DUMP(INSCOUNT);
    RUVO_DUMP(INSBEGDAY);
    RUVO_DUMP(INSBEGMONTH);
    RUVO_DUMP(INSMISSINGPYMTYPE);
    RUVO_DUMP(INSCASHRATE);
    RUVO_DUMP(INVPRICETYPE);
    RUVO_DUMP(DOCPRINTROW);
    RUVO_DUMP(DOCPRINTROWSORT);
    RUVO_DUMP(RDCURRTYPE);
    RUVO_DUMP(RaporParaBirimiKodu);
    RUVO_DUMP(SALERDCURRTYPE);
    RUVO_DUMP(SatisRaporParaBirimiKodu);
    RUVO_DUMP(LOCALCURRTYPE);
    RUVO_DUMP(NEGLEVELCTRL);
    RUVO_DUMP(PrintTrSupportAcik);
    RUVO_DUMP(DocTransCloseAcik);
    RUVO_DUMP(CloseWindowAcik);
    RUVO_DUMP(RECEIVEDATATYPE);
    RUVO_DUMP(LOCALDATAPROVIDER);
    RUVO_DUMP(SRVDATAPROVIDER);
    RUVO_DUMP(FICHELIMIT);
    RUVO_DUMP(DATACODEPAGE);
    RUVO_DUMP(CONVUSETYPE);
    RUVO_DUMP(CashPriceAppAcik);
    RUVO_DUMP(AskDocTypeAcik);
    RUVO_DUMP(PLUVIEWTYPE);
    RUVO_DUMP(RISKLIMITTYPE);
    RUVO_DUMP(SCALETYPE);
    RUVO_DUMP(QUICKRTRNDAYLIMIT);
    RUVO_DUMP(ASKQUICKRTRN);
    RUVO_DUMP(DEFPRCLINENR);
    RUVO_DUMP(IsSendErpAcik);
    RUVO_DUMP(YerelParaBirimiTipi);
    RUVO_DUMP(YerelParaBirimiKodu);

    RUVO_DUMP(ErpSql.SQLSRVNAME);
    RUVO_DUMP(ErpSql.SQLDBNAME);
    RUVO_DUMP(ErpSql.SQLUSERNAME);
    RUVO_SECRET(ErpSql.SQLUSERPWD);
    RUVO_DUMP(MerkezSql.SQLSRVNAME);
    RUVO_DUMP(MerkezSql.SQLDBNAME);
    RUVO_DUMP(MerkezSql.SQLUSERNAME);
    RUVO_SECRET(MerkezSql.SQLUSERPWD);
    RUVO_DUMP(MerkezBaglantiAyarlari.server);
    RUVO_DUMP(MerkezBaglantiAyarlari.database);
    RUVO_DUMP(MerkezBaglantiAyarlari.user);
    RUVO_SECRET(MerkezBaglantiAyarlari.password);
    RUVO_DUMP(MerkezBaglantiAyarlari.applicationName);
    RUVO_DUMP(MerkezBaglantiAyarlari.workstationId);

    RUVO_DUMP(EInv.WEBSITE);
    RUVO_DUMP(EInv.MERSISNO);
    RUVO_DUMP(EInv.TAXNR);
    RUVO_DUMP(EInv.TAXOFFICE);
    RUVO_DUMP(EInv.DEFINITION_);
    RUVO_DUMP(EInv.CUSTTYPE);
    RUVO_DUMP(EInv.NAME_);
    RUVO_DUMP(EInv.SURNAME);
    RUVO_DUMP(EInv.ADDRESS);
    RUVO_DUMP(EInv.POSTCODE);
    RUVO_DUMP(EInv.TELNO);
    RUVO_DUMP(EInv.EMAIL);
    RUVO_DUMP(EInv.TRADEREGISNO);
    RUVO_DUMP(EInv.EARCHIVECOUNTRY);
    RUVO_DUMP(EInv.EARCHIVECITY);
    RUVO_DUMP(EInv.EARCHIVETOWN);
    RUVO_DUMP(EInv.EARCHIVEXSLT);
    RUVO_DUMP(EInv.EINVOICEXSLT);
    RUVO_DUMP(EInv.SENDERLABELCODE);
    RUVO_DUMP(EInv.USERNAME);
    RUVO_SECRET(EInv.USERPWD);
    RUVO_DUMP(EArsivGonderimAcik);
    RUVO_DUMP(EFaturaGonderimAcik);
    RUVO_DUMP(EFaturaGonderimModu);
    RUVO_DUMP(EntegratorTipi);
    RUVO_DUMP(EInvSifresiAcikMetin);

    RUVO_DUMP(BankaTerminali.Tipi);
    RUVO_DUMP(BankaTerminali.CURRCODE);
    RUVO_DUMP(BankaTerminali.TERMINALID);
    RUVO_DUMP(BankaTerminali.MERCHANTID);
    RUVO_DUMP(BankaTerminali.IPNO);
    RUVO_DUMP(BankaTerminali.PORTNO);
    RUVO_DUMP(BankaTerminali.OdemeTusNo);
    RUVO_DUMP(BankaTerminali.EMQDELAY);
    RUVO_DUMP(CashBox.IPNO);
    RUVO_DUMP(CashBox.PORTNO);
    RUVO_SECRET(CashBox.ECRPWD);
    RUVO_DUMP(CashBox.ECRLOGIN);
    RUVO_DUMP(CashBox.TERMINALID);
    RUVO_SECRET(CashBox.MERCHANTID);
    RUVO_DUMP(CashBox.DetayliLog);
    RUVO_DUMP(CashBox.BaslikSatirlari);
    RUVO_DUMP(CashBox.EntegratorTipi);
    RUVO_DUMP(CashBox.SatisOncesiBaglan);
    RUVO_DUMP(CashBox.EMQDELAY);
    RUVO_DUMP(CashBox.ENDDELAY);
    RUVO_DUMP(CashBoxMalzemeLimiti);
    for (const auto &[name, vuk] :
         {std::pair{"Vuk507", &s.Vuk507}, std::pair{"Vuk509", &s.Vuk509}}) {
        const QString prefix = QLatin1String(name) + QLatin1Char('.');
        list.Add(prefix + QStringLiteral("ServisAdresi"), vuk->ServisAdresi);
        list.Add(prefix + QStringLiteral("VukTerminalNo"), vuk->VukTerminalNo);
        list.Add(prefix + QStringLiteral("Gecikme"), vuk->Gecikme);
        list.Add(prefix + QStringLiteral("FisGenisligi"), vuk->FisGenisligi);
        list.Add(prefix + QStringLiteral("DetayliLog"), vuk->DetayliLog);
        list.Add(prefix + QStringLiteral("VukFisBarkoduYazdir"), vuk->VukFisBarkoduYazdir);
    }
    RUVO_SECRET(FiscalServerLoginKey);

    for (auto it = s.KisayolTuslari.cbegin(); it != s.KisayolTuslari.cend(); ++it)
        list.Add(QStringLiteral("KisayolTuslari.%1").arg(it.key()), it.value());
    return list.Lines();
}

#undef RUVO_DUMP
#undef RUVO_SECRET

bool OturumDokumuAl(QStringList &lines, QString &error)
{
    lines.clear();
    QString reason;
    if (!VeritabaniAyarlariniOku(&reason)) {
        error = reason.isEmpty()
                    ? Tr("Veritabanı bağlantı ayarları yapılmalıdır.")
                    : Tr("Veritabanı bağlantısı sağlanamadı.") + QLatin1Char(' ') + reason;
        return false;
    }
    Session().YerelIPAdresi = YerelIPAdresiGetir();
    const ConnectionSettings settings = LokalBaglantiAyarlariOlustur();
    std::unique_ptr<Database> db = Database::Connect(settings, reason);
    if (!db) {
        error = Tr("Veritabanı bağlantısı sağlanamadı.") + QLatin1Char(' ') + reason;
        return false;
    }
    SetLocalConnectionSettings(settings);
    SetLocalConnection(db.get());
    const bool loaded = LoadParameters(&reason);
    SetLocalConnection(nullptr);
    if (!loaded) {
        error = reason;
        return false;
    }
    lines = OturumDegerleriniListele(Session());
    return true;
}
