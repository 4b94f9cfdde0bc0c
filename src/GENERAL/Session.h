#pragma once

#include <atomic>
#include <memory>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "db/Database.h"

// Connection data of one server in `BV_SQLPARAMS`.
struct SqlSunucuParametreleri
{
    QString SQLSRVNAME;
    QString SQLDBNAME;
    QString SQLUSERNAME;
    QString SQLUSERPWD;
};

// The seller's e-document identity and integrator account (`BV_EINVPARAMS`).
struct EFaturaParametreleri
{
    QString WEBSITE;
    QString MERSISNO;
    QString TAXNR;
    QString TAXOFFICE;
    QString DEFINITION_;
    QString NAME_;
    QString SURNAME;
    QString ADDRESS;
    QString POSTCODE;
    QString TELNO;
    QString EMAIL;
    QString TRADEREGISNO;
    QString EARCHIVECOUNTRY;
    QString EARCHIVECITY;
    QString EARCHIVETOWN;
    QString EARCHIVEXSLT;
    QString EINVOICEXSLT;
    QString SENDERLABELCODE;
    QString USERNAME;
    QString USERPWD; // deciphered
    int CUSTTYPE = 0;
};

// The bank card terminal row (`BV_ECRDEF` TYPE_ 2).
struct BankaTerminaliAyarlari
{
    int Tipi = 0; // POSTYPE 1-3; 0 without a row or a payment key
    QString CURRCODE;
    QString TERMINALID;
    QString MERCHANTID;
    QString IPNO;
    QString PORTNO;
    QString BANKACCCODE; // the bank account whose card payments the terminal takes
    int OdemeTusNo = 0;  // payment key of BANKACCCODE
    int EMQDELAY = 15;   // seconds, 15 to 300
};

// The integrator kind of the cash box: which of the four transports it speaks.
enum TTokenEntegratorTipi {
    tetToken1, // ZeroMQ request socket
    tetToken2, // signed HTTP
    tetToken3, // Webkassa REST
    tetToken4, // REST JSON
};

// The cash-box row (`BV_ECRDEF` TYPE_ 3).
struct CashBoxAyarlari
{
    QString IPNO;
    QString PORTNO;
    QString ECRPWD;
    QString ECRLOGIN;
    QString TERMINALID;
    QString MERCHANTID;                              // the signing key of the signed HTTP transport
    bool DetayliLog = false;                         // DETAILLOG 1
    bool BaslikSatirlari = false;                    // POSTYPE 1: documents carry the header lines
    TTokenEntegratorTipi EntegratorTipi = tetToken1; // INTEGRATORTYPE 2-4; anything else tetToken1
    bool SatisOncesiBaglan = false;                  // CHECKCONN 0: log in again before every sale
    int EMQDELAY = 15;                               // seconds, 15 to 300
    int ENDDELAY = 60;                               // seconds, 15 to 600
};

// A VUK 507 or VUK 509 terminal (`BV_ECRDEF` TYPE_ 4).
struct VukAyarlari
{
    QString ServisAdresi;             // IPNO + ":" + PORTNO
    QString VukTerminalNo;            // TERMINALID
    int Gecikme = 0;                  // EMQDELAY
    QString FisGenisligi;             // RECEIPTWIDTH, "58mm" when empty
    bool DetayliLog = false;          // DETAILLOG 0
    bool VukFisBarkoduYazdir = false; // PRINTFICHEBARCODE 0
};

// The sale being quick-returned, as its last load left it: the device layer
// reads it when it issues the return. `CONTROLGUID` tells which sale it is.
struct IadeEdilenSatisDegerleri
{
    QUuid CONTROLGUID;
    QString ECRUID;
    QDateTime DATE_;
    int ZNO = 0;
    double POINTAMOUNT = 0;
    QString EXTID;
};

// The session values of the till: written on the UI thread (LoadParameters,
// login, start-up), read everywhere. Workers read a snapshot, which is
// replaced whole after each load, so they never see a torn mix.
struct SessionValues
{
    // Register and ERP context ("BVSettings.cfg")
    QString KSCODE;
    QString TERMINALNAME;
    QString SETINFOTERMINAL;
    QString GETINFOTERMINAL;
    int FIRMNR = -1;
    int PERIODNR = -1;
    int BRANCH = -1;
    int WHOUSE = -1;
    int FACTORY = -1;
    int DEPARTMENT = -1;

    // Display precision of amounts and quantities
    int TOTALPENNYDIGIT = 2;
    int AMOUNTPENNYDIGIT = 2;

    // Logs
    bool DebugLogAcik = false; // DEBUGLOG not 0
    bool EcrLogAcik = false;   // ECRLOGFILE is 1
    // Sent to the fiscal server with each request (device layer); the logs mask it.
    QString FiscalServerLoginKey;
    // Device and service passwords the logs mask (filled with the parameters).
    QStringList LogMaskedSecrets;

    // Sounds
    QString SOUNDNAME;
    QString SOUNDNAME2;

    // Language and view
    int LANGUAGEID = 0;
    bool SagdanSolaGorunum = false; // right-to-left view
    bool IkinciMonitor = false;     // "MiscSettings.cfg" [ScreenSettings] MonitorInfo "1"

    // When head-office data was last applied in this run; null until then
    QDateTime dtSonVeriAlmaTarihi;

    // Working folders made at start-up (with a trailing "/"; empty when not made)
    QString CursorFolder;
    QString SoundsFolder;
    QString DesignFolder;
    QString LogFolder;
    QString CekmeceX86Klasoru; // "Utility/Partner/CashDrawer/x86/"
    QString CekmeceX64Klasoru; // "Utility/Partner/CashDrawer/x64/"
    QString NcrCekmeceKlasoru; // "Utility/Ncr/CashDrawer/"

    // The logged-in cashier
    QString CashierCode;
    QString CashierName;
    QString AuthGroup;
    QString CashierWhouseNr;   // WHOUSENR of the cashier's row
    double DiscRateLimit = 0;  // DISCRATELIMIT; 0 for the group "Z"
    double DiscTotalLimit = 0; // DISCTOTALLIMIT; 0 for the group "Z"

    // Store connection ("DBConn.cfg") and this computer
    QString Local_ServerName;
    QString Local_DatabaseName;
    QString Local_UserName;
    QString Local_Password;
    // The PostgreSQL server's options (seconds): connect time-out, keepalive
    // idle time, statement and lock time-outs (0 none), and TLS.
    int Local_ConnectTimeout = 15;
    int Local_Keepalive = 10;
    int Local_StatementTimeout = 0;
    int Local_LockTimeout = 0;
    QString Local_SslMode;
    QString Local_SslRootCert;
    QString UpdateDir;
    QString CheckVersion = QStringLiteral("1");
    bool WorkingModeAcik = false; // WorkingMode 1 (0 off, other values keep it)
    QString YerelIPAdresi;        // the local address in the connections' names
    QString TempFolder;           // the system's temporary folder, with "/"

    // Operating modes of the till ("BVSettings.cfg" GenelParametreler, 1 = on)
    bool KantinModu = false;           // KANTINMODU
    bool MaliSunucuModu = false;       // MALISUNUCUMODU: classic fiscal printer
    bool CashBoxModu = false;          // CASHBOXMODU
    bool CashBoxMaliRaporModu = false; // CASHBOXMALIRAPORMODU: fiscal reports of the cash box
    bool Vuk507Modu = false;           // VUK507MODU
    bool Vuk509Modu = false;           // VUK509MODU

    // General settings ("BVSettings.cfg" GenelParametreler)
    int ROUNDMTD = 0;
    int CUSTCARDCUTFIRST = 0;
    int CUSTCARDCUTLAST = 0;
    int MSGCONTPERIOD = 0;           // receive period in ms (the setting x 1000)
    int MesajKontrolAraligi = 10000; // interval of TimerMesajKontrol in ms
    QString ELTERMINALDIR;           // with a trailing "/" when set
    QString WEBSERVICEADDR;
    int DEFAULTDOCTYPE = 0;
    bool PrintYesNoAcik = false;   // PRINTYESNO 0: print the slip
    bool AskOpenCloseAcik = false; // ASKOPENCLOSE 0
    int ASKUNITPRICE = 0;
    int SENDMATERIALSLIP = 0;
    int DESIGNRESOURCE = 0;
    bool AskPrinterAcik = false; // ASKPRINTER not 1
    int IMGPLACE = 0;
    int CALENDARTYPE = 0;
    int INVDISCCALCTYPE = 0;
    int PROMOTIONSTYLE = 0;
    int CASHREGISTERTYPE = 0;            // fiscal device kind, mapped; 0 outside fiscal-server mode
    bool CashRegisterVatMapAcik = false; // CASHREGISTERVATMAP not 1
    int CASHREGISTERCONTYPE = 1;         // 1 or 2; another setting keeps the last one
    QString CASHREGISTERIP;
    int CASHREGISTERPORT = 0;
    int ECRSENDDATATYPE = 0;
    QString CASHREGISTERXZPASSWORD;
    QString CASHREGISTERCASHIERNO = QStringLiteral("1"); // a blank setting keeps the last one
    QString CASHREGISTERCASHIERPWD;
    QString CASHREGISTERCOMPORT = QStringLiteral("0");
    QString CASHREGISTERADMINPWD;
    QString CASHREGISTERREGNO;
    bool EcrSendFicheBarcodeAcik = false; // ECRSENDFICHEBARCODE not 1
    bool EcrSendItemBarcodeAcik = false;  // ECRSENDITEMBARCODE not 1

    // ERP context ("BVSettings.cfg" LogoParametreleri)
    QString DIVNAME;

    // Display formats of amounts and quantities
    QString TutarGosterimFormati = QStringLiteral(",0.00;-,0.00");
    QString MiktarGosterimFormati = QStringLiteral(",0.00;-,0.00");
    QString SabitTutarGosterimFormati = QStringLiteral(",0.00;-,0.00");

    // General parameters (`BV_PARAMETERS`)
    int DEFAULTBNACCREF = -1;
    int DEFAULTFINKSREF = -1;
    int DEFAULTCLREF = -1;
    QString DEFAULTBNACCCODE;
    QString DEFAULTFINKSCODE;
    QString DEFAULTCLCODE;
    int CLOSEWAIT = 1;
    int DEFAULTDELIVERYCHECK = 0; // 2: new sale lines start not delivered
    int ITEMPUANCARD = 0;
    int BNFICHETYPE = 0;
    int SCALECOMPORT = 0;
    int BAUDRATE = 0;
    int DEFAULTCRMTYPE = 0;
    int ENTRYCHARCASE = 0;
    int INSSRVCARDREF = 0;
    QString ROUNDDISCCODE;
    QString PROMODISCCODE;
    QString POINTDISCCODE;
    QString POINTKSCODE;
    QString INSSRVCARDCODE;
    QString INSSRVCARDDEF;
    QString INSSRVCARDUNIT;
    QString GIFTCHQDISCCODE;
    QString DEFAULTCOUNTRYCODE;
    QString DEFAULTCITYCODE;
    QString DEFTOWNCODE;
    double INSSRVCARDVAT = 0;
    double INSDUERATE = 0;
    bool InsSalesPointAcik = true;      // INSSALESPOINT not 2
    bool SalePriceActListAcik = false;  // SALEPRICEACTLIST 1
    bool FreePriceListAcik = false;     // FREEPRICELIST 1
    bool SellerListAcik = false;        // SELLERLIST 1
    bool CustChangeAcik = false;        // CUSTCHANGE 1
    bool TaxNrCntAcik = false;          // TAXNRCNT 1
    bool EInvCustFicheTypeAcik = false; // EINVCUSTFICHETYPE 1
    bool TemlikAcik = false;            // TEMLIK 1
    bool EArchiveUserAcik = false;      // EARCHIVEUSER of BV_PARAMETERS 1 (not the sending switch)
    bool WTransferStatusAcik = false;   // WTRANSFERSTATUS 1: transfer slips start with status 1
    bool CreditViewTypeAcik = false;    // CREDITVIEWTYPE 2
    bool PointPaymentTypeAcik = false;  // POINTPAYMENTTYPE 2
    bool AppCustProAcik = false;        // APPCUSTPRO 2
    bool ApproveTypeAcik = true;        // APPROVETYPE not 1
    bool PointInfCntAcik = true;        // POINTINFCNT not 2
    bool PointNegReturnAcik = true;     // POINTNEGRETURN not 1
    bool CustomerScrAcik = true;        // CUSTOMERSCR not 1
    bool ListAllBarcodesAcik = true;    // LISTALLBARCODES not 1
    int POINTKSREF = -1;
    int INSCOUNT = 5;
    int INSBEGDAY = 1;
    int INSBEGMONTH = 1;
    int INSMISSINGPYMTYPE = 4;
    int INSCASHRATE = 0;
    int INVPRICETYPE = 1;
    int DOCPRINTROW = 1;
    int DOCPRINTROWSORT = 1;
    int RDCURRTYPE = 0;               // report currency type (0: the local one)
    QString RaporParaBirimiKodu;      // its code
    int SALERDCURRTYPE = 0;           // sale report currency type (0: the local one)
    QString SatisRaporParaBirimiKodu; // its code
    int LOCALCURRTYPE = 0;            // the till's document currency type
    int NEGLEVELCTRL = 0;
    bool PrintTrSupportAcik = false; // PRINTTRSUPPORT 0
    bool DocTransCloseAcik = false;  // DOCTRANSCLOSE 0: no exit while documents wait
    bool CloseWindowAcik = false;    // CLOSEWINDOW 1
    int RECEIVEDATATYPE = 1;
    QString LOCALDATAPROVIDER = QStringLiteral("SQLOLEDB.1");
    QString SRVDATAPROVIDER = QStringLiteral("SQLOLEDB.1");
    double FICHELIMIT = 0;
    QString DATACODEPAGE = QStringLiteral("1254");
    int CONVUSETYPE = 0;
    bool CashPriceAppAcik = true; // CASHPRICEAPP not 0: price-type payment limits off
    bool AskDocTypeAcik = false;  // ASKDOCTYPE 0
    int PLUVIEWTYPE = 0;
    int RISKLIMITTYPE = 0;
    int SCALETYPE = 0;
    int QUICKRTRNDAYLIMIT = 0;
    int ASKQUICKRTRN = 0;
    int DEFPRCLINENR = 0;
    bool IsSendErpAcik = true; // ISSENDERP not 0

    // Local currency (set when the main menu is created)
    int YerelParaBirimiTipi = 0;
    QString YerelParaBirimiKodu;
    QString YerelParaBirimiAdi;
    QString YerelParaBirimiAltBirimAdi; // SUBNAME
    QString YerelParaBirimiSembolu;     // CURSYMBOL
    // The currency list's report currency (REPORTCURRTYPE row), not RDCURRTYPE
    int RaporDovizTipi = 0;
    QString RaporDovizKodu;
    // Currency choice that the last payment dialog left (TRANSCURRTYPE,
    // GENEXCTYPE, LINEEXCTYPE of the next payment row)
    int OdemeDovizTipi = 0;
    int OdemeGENEXCTYPE = 1;
    int OdemeLINEEXCTYPE = 1;

    // ERP and head-office databases (`BV_SQLPARAMS` TYPE_ 0 and 2)
    SqlSunucuParametreleri ErpSql;
    SqlSunucuParametreleri MerkezSql;
    ConnectionSettings MerkezBaglantiAyarlari; // built by MerkezBaglantiCumlesiOlustur

    // E-documents (`BV_EINVPARAMS`)
    EFaturaParametreleri EInv;
    bool EArsivGonderimAcik = false;  // EARCHIVEUSER of BV_EINVPARAMS 0
    bool EFaturaGonderimAcik = false; // EINVOICEUSER 0
    QString EFaturaGonderimModu;      // SENDMODE 1 "KAGIT", 2 "ELEKTRONIK"
    int EntegratorTipi = 0;           // INTEGRATORTYPE 1, 2, 3, 4 or 6
    // USERPWD did not decipher: it is stored in the clear
    bool EInvSifresiAcikMetin = false;

    // Devices (`BV_ECRDEF`)
    BankaTerminaliAyarlari BankaTerminali;
    CashBoxAyarlari CashBox;
    int CashBoxMalzemeLimiti = 199; // ITEMCOUNT when above 0
    VukAyarlari Vuk507;
    VukAyarlari Vuk509;

    // Shortcut keys (`BV_SHORTKEYDEF` TYPE_ 3): the key name of each operation
    QString Kisayol_Genel_Tamam;
    QString Kisayol_Genel_Vazgec;
    QString Kisayol_SatisKonsolu_Urun;
    QString Kisayol_SatisKonsolu_Cari;
    QString Kisayol_SatisKonsolu_Menu;
    QString Kisayol_SatisKonsolu_OdemeleriSil;
    QString Kisayol_SatisKonsolu_UrunIptal;
    QString Kisayol_SatisKonsolu_SonUrunIptal;
    QString Kisayol_SatisKonsolu_Indirim;
    QString Kisayol_SatisKonsolu_HizliIade;
    QString Kisayol_SatisKonsolu_HareketOzelkod;
    QString Kisayol_SatisKonsolu_Masraf;
    QString Kisayol_SatisKonsolu_Satici;
    QString Kisayol_SatisKonsolu_AraToplam;
    QString Kisayol_SatisKonsolu_EvraklaOdeme;
    QString Kisayol_SatisKonsolu_KrediKarti;
    QString Kisayol_SatisKonsolu_Nakit;
    QString Kisayol_SatisKonsolu_Kaydet;
    QString Kisayol_SatisKonsolu_Adet;
    QString Kisayol_SatisKonsolu_FiyatGor;
    QString Kisayol_Menu_BelgeBeklet;
    QString Kisayol_Menu_BelgeGetir;
    QString Kisayol_Menu_BelgeIptali;
    QString Kisayol_Menu_HediyeKarti;
    QString Kisayol_Menu_HediyeKartiIade;
    QString Kisayol_Menu_KasaNakitGiris;
    QString Kisayol_Menu_KasaNakitCikis;
    QString Kisayol_Menu_SatisKopyala;
    QString Kisayol_EvraklaOdeme_PuanlaOdeme;
    QString Kisayol_EvraklaOdeme_Cek;
    QString Kisayol_EvraklaOdeme_AcikHesap;
    QString Kisayol_EvraklaOdeme_SiparisAcikHesap;
    QString Kisayol_EvraklaOdeme_HediyeCeki;
    QMap<int, QString> KisayolTuslari; // every loaded operation (ITEMREF) with its key

    // Returned-sale values: written by every load of the quick return
    IadeEdilenSatisDegerleri IadeEdilenSatis;

    // Save state carried by the receipt journal between two saves
    bool KayitBekliyor = false;           // posting-pending: journal ERRTYPE 1, skip the devices
    bool MaliFisYazdir = true;            // fiscal-print: false once the cashier says it printed
    bool MaliFisYazdirmaBelirsiz = false; // fiscal-print-uncertain: journal ERRTYPE 2

    // The payment currency (OdemeDovizTipi and its exchange kinds) is kept with the
    // local currency above; the payment dialogs and the automatic card payment set it.
    bool OtomatikKrediKartiModu = false; // DEFAULTBNACCREF1 gave the default bank account
};

// The values of the UI thread, to be changed there only.
SessionValues &Session();
// Makes the current values the snapshot that workers read.
void PublishSession();
// The last published values; safe on any thread.
std::shared_ptr<const SessionValues> SessionSnapshot();

// The fiscal device holds a half-finished receipt: its lines are printed and its
// payments not yet (MaliFisAcik), or an Ingenico device answered "820"
// (IngenicoFisYarimKaldi). Written by the device workers; every guard reads both.
inline std::atomic<bool> MaliFisAcik{false};
inline std::atomic<bool> IngenicoFisYarimKaldi{false};
