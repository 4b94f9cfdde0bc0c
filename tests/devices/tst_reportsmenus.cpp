#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>

#include "CardSlipForms.h"
#include "Connections.h"
#include "DevicePorts.h"
#include "DeviceTiming.h"
#include "DevsimHttp.h"
#include "ECRUtility.h"
#include "GridView.h"
#include "ModalHelpers.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "SolarDatePicker.h"
#include "TestFixtures.h"
#include "UnitCashRegisterReportsMenu.h"
#include "UnitEftPosOperationsMenu.h"
#include "UnitLastCreditCardEndDayPrint.h"
#include "UnitLastCreditCardSlipPrint.h"
#include "UnitLastZReportPrint.h"
#include "UnitMonthlyZReportFilter.h"
#include "db/Query.h"
#include "printing/PrintRequests.h"

// The reports menu on the VUK terminals and the cash box, against their
// stand-ins, and the bank end-of-day and card-slip copy screens, each with
// the reports and slips they hand to the printing subsystem.

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QJsonObject BodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value(S("body")).toString().toUtf8()).object();
}

} // namespace

class ReportsMenus : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        DeviceTiming::SetScale(0.01);
        Session() = SessionValues{};
        Session().KSCODE = S("01");
        Session().CashierCode = S("7");
        Session().BRANCH = 3;
        Session().LogFolder = m_folder.File(S("Log/"));
        QDir().mkpath(Session().LogFolder);
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        Sql(S("INSERT INTO BV_GENPARAMS (ZNO, ECRZNO) VALUES (4, 57)"));
        CihazPortlari().CheckUserRight = [this](qint16 right, bool, bool) {
            return m_denied.contains(right);
        };
        // The menus draw their keys as the core screens would; nothing to draw here.
        CihazPortlari().ButonlariHazirla.Fill([](QWidget *) {});
        MaliRaporHizmetiniKur([this](const TMaliRaporIstegi &r) {
            m_reports << r;
            if (r.Rutin == QLatin1String("KontrolBandiYazdir"))
                m_tapeRows = r.dxMemControlTape->RecordCount();
            return QString();
        });
        KartSlipiYaziciKur({[this](const TKartSlipiBaskisi &b) { m_slips << b; },
                            [this](const TGunSonuBaskisi &b) { m_endDays << b; }});
        PublishSession();
        m_u = ECRUtilityOlustur();
    }
    void TearDown() override
    {
        KartSlipiYaziciKur({});
        MaliRaporHizmetiniKur({});
        ECRUtilityKaldir();
        CihazPortlari() = TCihazPortlari{};
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        DeviceTiming::SetScale(1);
        EngineTest::TearDown();
    }
    void Sql(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    QVariant Value(const QString &sql)
    {
        Query q(Store());
        if (!q.OpenSql(sql) || q.IsEmpty())
            return QVariant();
        return q.FieldByIndex(0).Value();
    }
    int ZNo() { return Value(S("SELECT ZNO FROM BV_GENPARAMS")).toInt(); }

    void StartVuk(const QByteArray &scenario = R"({"replies": []})")
    {
        m_sim = std::make_unique<DevsimHttp>(scenario, QStringList{}, "vuk");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        for (VukAyarlari *v : {&Session().Vuk507, &Session().Vuk509}) {
            v->ServisAdresi = S("127.0.0.1:%1").arg(m_sim->Port());
            v->Gecikme = 100;
            v->FisGenisligi = S("80mm");
        }
        Session().Vuk507.VukTerminalNo = S("VK507");
        Session().Vuk509.VukTerminalNo = S("VK509");
        Sql(S("INSERT INTO BV_ECRDEF (TYPE_, TERMINALID, EMQDELAY, TRANSEQ) VALUES "
              "(4, 'VK507', 5, 5)"));
        PublishSession();
    }
    void StartCashBox()
    {
        m_sim = std::make_unique<DevsimHttp>(
            R"({"replies": []})",
            QStringList{S("--mode"), S("zmq"), S("--password"), S("secret-pw")}, "cashbox");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        SessionValues &s = Session();
        s.CashBoxModu = true;
        s.CashierName = S("Ayşe Yılmaz");
        s.CashBox.EntegratorTipi = tetToken1;
        s.CashBox.IPNO = S("127.0.0.1");
        s.CashBox.PORTNO = QString::number(m_sim->Port());
        s.CashBox.ECRPWD = S("1234");
        s.CashBox.TERMINALID = S("FN-0001");
        PublishSession();
        ASSERT_TRUE(m_u->CashBoxCihazaBaglan()) << m_u->pbl_strHataMesaji.toStdString();
        m_opsBefore = int(m_sim->Journal().size());
    }
    // The device requests since the start: VUK paths with the terminal's
    // serial number, cash-box operations.
    QStringList Traffic() const
    {
        QStringList out;
        const QList<QJsonObject> journal = m_sim->Journal();
        for (int i = m_opsBefore; i < journal.size(); ++i) {
            const QJsonObject &r = journal[i];
            if (r.contains(S("operation"))) {
                out << r.value(S("operation")).toString();
                continue;
            }
            const QString path = r.value(S("path")).toString();
            if (path.startsWith(S("/__")))
                continue;
            const QJsonObject body = BodyOf(r);
            QString serial;
            for (const QJsonValue &v : body) {
                if (v.isObject() && v.toObject().contains(S("TransactionHandle")))
                    serial = v.toObject()
                                 .value(S("TransactionHandle"))
                                 .toObject()
                                 .value(S("SerialNumber"))
                                 .toString();
            }
            if (serial.isEmpty())
                serial = body.value(S("TransactionHandle"))
                             .toObject()
                             .value(S("SerialNumber"))
                             .toString();
            out << path + QLatin1Char(' ') + serial;
        }
        return out;
    }
    QStringList Reports() const
    {
        QStringList out;
        for (const TMaliRaporIstegi &r : m_reports)
            out << S("%1 %2 %3").arg(r.Rutin).arg(r.iZNo).arg(r.boolYazdir);
        return out;
    }
    // Opens the reports menu, touches `entry` and says whether it stayed open.
    bool Touch(const char *entry)
    {
        bool open = false;
        AnswerModal([&](QWidget *menu) {
            Tap(menu, entry);
            open = menu->isVisible();
            if (open)
                Tap(menu, "lblMenu_Cikis");
        });
        TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu();
        return open;
    }

    ScriptedMessages m_messages;
    std::unique_ptr<DevsimHttp> m_sim;
    TECRUtility *m_u = nullptr;
    QList<qint16> m_denied;
    QList<TMaliRaporIstegi> m_reports;
    QList<TKartSlipiBaskisi> m_slips;
    QList<TGunSonuBaskisi> m_endDays;
    int m_tapeRows = -1;
    int m_opsBefore = 0;
};

TEST_P(ReportsMenus, TheVukTerminalsTakeTheReportsAndTheEndOfDay)
{
    ASSERT_NO_FATAL_FAILURE(StartVuk());
    const struct
    {
        const char *name;
        bool vuk507, vuk509;
        const char *entry;
        QStringList traffic;
        int zNo;
        QStringList reports;
        int notices;
    } cases[] = {
        {"Z 507",
         true,
         false,
         "lblMenu_ZRaporu",
         {S("/CreateReport VK507")},
         5,
         {S("ZRaporuYazdir 0 0")},
         1},
        {"Z 509 wins",
         true,
         true,
         "lblMenu_ZRaporu",
         {S("/CreateReport VK509")},
         5,
         {S("ZRaporuYazdir 0 0")},
         1},
        {"X 509", false, true, "lblMenu_XRaporu", {S("/CreateReport VK509")}, 4, {}, 1},
        {"end of day of both",
         true,
         true,
         "lblMenu_BankaGunsonu",
         {S("/PerformEOD VK507"), S("/PerformEOD VK509")},
         4,
         {},
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Sql(S("UPDATE BV_GENPARAMS SET ZNO = 4"));
        Session().Vuk507Modu = c.vuk507;
        Session().Vuk509Modu = c.vuk509;
        PublishSession();
        m_opsBefore = int(m_sim->Journal().size());
        m_reports.clear();
        m_messages.Clear();
        EXPECT_TRUE(Touch(c.entry)) << "the menu stays open";
        EXPECT_EQ(Traffic(), c.traffic);
        EXPECT_EQ(ZNo(), c.zNo);
        EXPECT_EQ(Reports(), c.reports);
        EXPECT_EQ(m_messages.All().size(), c.notices)
            << m_messages.Texts().join(S("|")).toStdString();
    }
}

TEST_P(ReportsMenus, AVukFailureShowsItsCodeAndLeavesTheZCounter)
{
    ASSERT_NO_FATAL_FAILURE(StartVuk(R"({"replies": [
        {"path": "/CreateReport", "times": 1, "status": 200,
         "body": "{\"HasError\":true,\"Message\":\"Kagit yok\",\"ErrorCode\":\"E12\"}"}]})"));
    Session().Vuk507Modu = true;
    PublishSession();
    EXPECT_TRUE(Touch("lblMenu_ZRaporu"));
    EXPECT_EQ(ZNo(), 4);
    EXPECT_TRUE(m_reports.isEmpty());
    ASSERT_EQ(m_messages.Texts().size(), 1);
    const QString text = m_messages.Texts().first();
    EXPECT_TRUE(text.contains(S("\r\nHata Kodu: "))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(m_u->pbl_strHataMesaji) && text.endsWith(m_u->pbl_strHataKodu));
    EXPECT_FALSE(m_u->pbl_strHataMesaji.isEmpty());

    // Authority group "A" may not take the end of day; "Z" and blank may.
    Session().AuthGroup = S("A");
    PublishSession();
    m_messages.Clear();
    m_opsBefore = int(m_sim->Journal().size());
    EXPECT_TRUE(Touch("lblMenu_BankaGunsonu"));
    EXPECT_EQ(m_messages.Texts(), QStringList{S("Bu işlem için yetkili değilsiniz.")});
    EXPECT_TRUE(Traffic().isEmpty());

    // A denied right stops the report before the terminal.
    m_denied = {124, 125};
    m_messages.Clear();
    EXPECT_TRUE(Touch("lblMenu_ZRaporu"));
    EXPECT_TRUE(Touch("lblMenu_XRaporu"));
    EXPECT_TRUE(Traffic().isEmpty());
    EXPECT_EQ(ZNo(), 4);
}

TEST_P(ReportsMenus, CodesThatAreNoWholeNumbersStopTheZBeforeTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(StartVuk());
    const struct
    {
        const char *ks, *cashier, *message;
    } cases[] = {{"K01", "7", "Kasa kodu"}, {"01", "C7", "Kasiyer kodu"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ks);
        Session().Vuk507Modu = true;
        Session().KSCODE = S(c.ks);
        Session().CashierCode = S(c.cashier);
        PublishSession();
        m_opsBefore = int(m_sim->Journal().size());
        m_reports.clear();
        m_messages.Clear();
        EXPECT_TRUE(Touch("lblMenu_ZRaporu"));
        EXPECT_TRUE(Traffic().isEmpty());
        EXPECT_EQ(ZNo(), 4);
        EXPECT_TRUE(m_reports.isEmpty());
        ASSERT_EQ(m_messages.Texts().size(), 1);
        EXPECT_TRUE(m_messages.Texts().first().contains(S(c.message)))
            << m_messages.Texts().first().toStdString();
    }
}

TEST_P(ReportsMenus, TheCashBoxZReportWaitsForHeldDocumentsAndReopensTheShift)
{
    ASSERT_NO_FATAL_FAILURE(StartCashBox());
    const auto held = [this](const char *sql) {
        Sql(S("DELETE FROM BV_STFICHE"));
        Sql(S("DELETE FROM BV_TMPSTFICHE"));
        if (*sql)
            Sql(S(sql));
    };
    // A held receipt of the current Z or any journal row blocks the report;
    // a held receipt of an earlier Z does not.
    for (const char *sql : {"INSERT INTO BV_STFICHE (ZNO, CANCELLED) VALUES (4, 2)",
                            "INSERT INTO BV_TMPSTFICHE (KSCODE, OPERATIONTYPE) VALUES ('02', 1)"}) {
        SCOPED_TRACE(sql);
        held(sql);
        m_messages.Clear();
        EXPECT_TRUE(Touch("lblMenu_ZRaporu"));
        EXPECT_EQ(m_messages.Texts(),
                  QStringList{S("Beklemede evraklar varken z raporu alınamaz.")});
        EXPECT_TRUE(Traffic().isEmpty());
        EXPECT_EQ(ZNo(), 4);
    }
    held("INSERT INTO BV_STFICHE (ZNO, CANCELLED) VALUES (3, 2)");
    m_messages.Clear();
    EXPECT_TRUE(Touch("lblMenu_ZRaporu"));
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join(S("|")).toStdString();
    EXPECT_EQ(Traffic(), (QStringList{S("closeShift"), S("openShift")}));
    EXPECT_EQ(ZNo(), 5);
    ASSERT_EQ(Reports(), QStringList{S("ZRaporuYazdir 0 1")});
    EXPECT_EQ(m_reports.first().strCashBoxClosureGuid,
              Value(S("SELECT CONTROLGUID FROM BV_CLOSURE WHERE TYPE_ = 2")).toString());

    // The X report is the till's own; the shift stays as it is.
    m_opsBefore = int(m_sim->Journal().size());
    m_reports.clear();
    EXPECT_TRUE(Touch("lblMenu_XRaporu"));
    EXPECT_TRUE(Traffic().isEmpty());
    EXPECT_EQ(Reports(), QStringList{S("XRaporuYazdir 0 1")});
    EXPECT_EQ(ZNo(), 5);
}

TEST_P(ReportsMenus, TheControlTapeGoesToThePrintUnderTheHeaderLines)
{
    ASSERT_NO_FATAL_FAILURE(StartCashBox());
    Sql(S("INSERT INTO BV_HEADER (TYPE_, EXP1, EXP2) VALUES (0, 'Şişli Çarşı', 'İstanbul')"));
    for (const bool fold : {false, true}) {
        SCOPED_TRACE(fold);
        Session().PrintTrSupportAcik = fold;
        PublishSession();
        m_reports.clear();
        EXPECT_TRUE(Touch("lblMenu_KontrolBandi"));
        ASSERT_EQ(Reports(), QStringList{S("KontrolBandiYazdir 0 1")});
        EXPECT_EQ(m_tapeRows, 1);
        EXPECT_EQ(m_reports.first().BaslikSatirlari.mid(0, 2),
                  fold ? (QStringList{S("Sisli Carsi"), S("Istanbul")})
                       : (QStringList{S("Şişli Çarşı"), S("İstanbul")}));
        EXPECT_EQ(m_reports.first().BaslikSatirlari.mid(6), (QStringList{S("3"), S("01"), S("7")}));
    }
    EXPECT_EQ(Traffic(),
              (QStringList{S("toLogin"), S("getControlTape"), S("toLogin"), S("getControlTape")}));

    // Settings that cannot reach the cash box: its notice, no request.
    Session().CashBox.IPNO.clear();
    PublishSession();
    m_messages.Clear();
    m_reports.clear();
    EXPECT_TRUE(Touch("lblMenu_KontrolBandi"));
    EXPECT_EQ(m_messages.Texts(),
              QStringList{S("Cihaz parametrelerinden Token IP Adresi tanımı yapılmalıdır.")});
    EXPECT_TRUE(m_reports.isEmpty());
}

TEST_P(ReportsMenus, TheCashBoxZCopyLeavesOutTheCurrentZ)
{
    Session().CashBoxModu = true;
    PublishSession();
    // Till Z 3 on device Z 56 with its closure; the current Z 4 has a sale too.
    Sql(S("INSERT INTO BV_STFICHE (LOGICALREF, TYPE_, CANCELLED, NETTOTAL, ZNO, ECRZNO) VALUES "
          "(1, 0, 0, 10, 3, 56), (2, 2, 0, 4, 3, 56), (3, 0, 0, 8, 4, 57)"));
    Sql(S("INSERT INTO BV_STPAYMENT (STFICHEREF, TOTAL) VALUES (1, 10), (2, 4), (3, 8)"));
    Sql(S("INSERT INTO BV_CLOSURE (TYPE_, ZNO, CONTROLGUID) VALUES (2, 56, :G)"),
        {{S("G"), S("{11111111-2222-3333-4444-555555555555}")}});
    for (const char *typed : {"4", "3"}) {
        SCOPED_TRACE(typed);
        AnswerModalOf<TformLastZReportPrint>([&](TformLastZReportPrint *f) {
            f->edtZNo->setText(S(typed));
            Tap(f, "lblButtons_Tamam");
            if (f->isVisible())
                Tap(f, "lblButtons_Vazgec");
        });
        TformLastZReportPrint::ZRaporuYenidenYazdir(S("NKA-1"), S("VN"), S("KN"), S("EMQ"),
                                                    QDateTime(), true);
    }
    EXPECT_EQ(m_messages.Texts(), QStringList{S("Aranan z numarasına ait satış bulunamadı.")});
    ASSERT_EQ(Reports(), QStringList{S("ZRaporuYazdir 3 1")});
    EXPECT_EQ(m_reports.first().strCashBoxClosureGuid.toUpper(),
              S("{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(m_reports.first().strNKAUretimNo, S("NKA-1"));
}

TEST_P(ReportsMenus, TheCashBoxMonthlyReportIsTheTillsOwnInEitherCalendar)
{
    Session().CashBoxModu = true;
    for (const int calendar : {0, 2}) {
        SCOPED_TRACE(calendar);
        Session().CALENDARTYPE = calendar;
        PublishSession();
        m_reports.clear();
        bool pickers = false;
        AnswerModal([&](QWidget *menu) {
            AnswerModalOf<TformMonthlyZReportFilter>([&](TformMonthlyZReportFilter *f) {
                pickers = f->dtSolarIlkTarih->isVisible() && !f->dtIlkTarih->isVisible();
                Tap(f, "lblButtons_Tamam");
            });
            Tap(menu, "lblMenu_AylikZRaporu");
            Tap(menu, "lblMenu_Cikis");
        });
        TformCashRegisterReportsMenu::MaliYazarkasaRaporlarMenusu();
        EXPECT_EQ(pickers, calendar == 2);
        ASSERT_EQ(Reports(), QStringList{S("AylikZRaporuYazdir 0 1")});
        // The solar pickers both start on today.
        EXPECT_EQ(m_reports.first().dtIlkTarih,
                  calendar == 2 ? QDate(2026, 3, 5) : QDate(2026, 3, 1));
        EXPECT_EQ(m_reports.first().dtSonTarih,
                  calendar == 2 ? QDate(2026, 3, 5) : QDate(2026, 3, 31));
    }
}

TEST_P(ReportsMenus, TheEndOfDayCopyPrintsTheChosenRecordAgainWithoutANewOne)
{
    Session().BankaTerminali.Tipi = 2;
    PublishSession();
    Sql(S("INSERT INTO BV_DESIGN (TYPE_) VALUES (16)"));
    Sql(S("INSERT INTO BV_HEADER (TYPE_, EXP1) VALUES (0, 'Çiçek Pasajı')"));
    Sql(S("INSERT INTO BV_HEADER (TYPE_, DESCRIPTION) VALUES (2, 'Teşekkürler')"));
    const auto copy = [this](int row) {
        AnswerModalOf<TformLastCreditCardEndDayPrint>([row](TformLastCreditCardEndDayPrint *f) {
            EXPECT_EQ(f->windowTitle(), S("Banka Günsonu Kopyası Yazdır"));
            if (row >= 0) {
                f->qryGunsonlari.SetRecNo(row + 1);
                Tap(f, "lblButtons_Tamam");
            } else {
                Tap(f, "lblButtons_Tamam"); // an empty list prints nothing
            }
            EXPECT_TRUE(f->isVisible()) << "the screen stays for more copies";
            Tap(f, "lblButtons_Vazgec");
        });
        TformLastCreditCardEndDayPrint::KrediKartiGunsonuYenidenYazdir();
    };
    copy(-1);
    EXPECT_TRUE(m_endDays.isEmpty());

    Sql(S("INSERT INTO BV_CLOSURE (TYPE_, DATE_, RECEIVEDMSG) VALUES "
          "(1, :A, 'older'), (1, :B, 'newer'), (0, :C, 'a Z')"),
        {{S("A"), QDateTime(QDate(2026, 3, 3), QTime(22, 0))},
         {S("B"), QDateTime(QDate(2026, 3, 4), QTime(22, 0))},
         {S("C"), QDateTime(QDate(2026, 3, 5), QTime(9, 0))}});
    Session().PrintTrSupportAcik = true;
    PublishSession();
    copy(1);
    ASSERT_EQ(m_endDays.size(), 1);
    EXPECT_EQ(m_endDays.first().Metin, S("older"));
    EXPECT_EQ(m_endDays.first().BaslikSatirlari.first(), S("Cicek Pasaji"));
    EXPECT_EQ(m_endDays.first().AltBilgi, S("Tesekkurler"));
    EXPECT_EQ(Value(S("SELECT COUNT(*) FROM BV_CLOSURE")).toInt(), 3) << "no new record";

    // From the EFT-POS menu: the copy screen, then the menu closes.
    Session().PrintTrSupportAcik = false;
    PublishSession();
    bool menuOpen = true;
    AnswerModal([&](QWidget *menu) {
        AnswerModalOf<TformLastCreditCardEndDayPrint>([](TformLastCreditCardEndDayPrint *f) {
            Tap(f, "lblButtons_Tamam"); // the newest
            Tap(f, "lblButtons_Vazgec");
        });
        Tap(menu, "lblMenu_BankaGunsonuYazdir");
        menuOpen = menu->isVisible();
    });
    TformEftPosOperationsMenu::IslemlerMenusu();
    EXPECT_FALSE(menuOpen);
    ASSERT_EQ(m_endDays.size(), 2);
    EXPECT_EQ(m_endDays.last().Metin, S("newer"));
    EXPECT_EQ(m_endDays.last().BaslikSatirlari.first(), S("Çiçek Pasajı"));
}

TEST(CardSlipCopy, TheReferenceNumberIsReadFromTheSlipsFirstField)
{
    const struct
    {
        const char *slip;
        const char *refNo;
    } cases[] = {
        {"RefNo=000123;01;7;", "000123"},
        {"RefNo=;01;", ""},
        {"01;7;", ""},
        {"RefNo=9", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TformLastCreditCardSlipPrint::SlipReferansNo(S(c.slip)), S(c.refNo)) << c.slip;
}

TEST_P(ReportsMenus, TheCardSlipCopyFindsTheSlipByItsReferenceNumber)
{
    Session().BankaTerminali.Tipi = 2;
    Session().BankaTerminali.OdemeTusNo = 3;
    PublishSession();
    Sql(S("INSERT INTO BV_DESIGN (TYPE_) VALUES (15)"));
    const QString slip = S("RefNo=R-77;1;7;0;20260305 14:10:00;4169****1234;ALI VELI;A0000003;"
                           "12/28;AUTH9;R-77;00;T1;M1;APPROVED;20260305 14:10:01;"
                           "20260305 14:10:02;12,50;Onaylandı;VISA;Satış;1;");
    Sql(S("INSERT INTO BV_STPAYMENT (LOGICALREF, PAYMENTTYPE, KEYNO, TOTAL, DATE_, SLIPDTL) VALUES "
          "(1, 1, 3, 12.5, :D, :S), (2, 1, 3, 5, :D, 'no reference;'), "
          "(3, 1, 4, 9, :D, 'RefNo=R-99;'), (4, 0, 3, 9, :D, 'RefNo=R-98;')"),
        {{S("D"), QDateTime(QDate(2026, 3, 5), QTime(14, 10))}, {S("S"), slip}});
    const struct
    {
        const char *typed; // null: "Seç" on the first row
        QStringList messages;
        bool printed;
    } cases[] = {
        {"", {S("Referans no girilmelidir.")}, false},
        {"R-99", {S("Aranan fiş bulunamadı veya fiş başka kasaya ait.")}, false},
        {"R-98", {S("Aranan fiş bulunamadı veya fiş başka kasaya ait.")}, false},
        {"R-77", {}, true},
        {nullptr, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "Seç");
        m_messages.Clear();
        m_slips.clear();
        int rows = -1;
        AnswerModalOf<TformLastCreditCardSlipPrint>([&](TformLastCreditCardSlipPrint *f) {
            EXPECT_EQ(f->windowTitle(), S("Son Fişi Yazdır"));
            rows = f->qrySlipler.RecordCount();
            if (c.typed) {
                f->edtReferansNo->setText(S(c.typed));
                Tap(f, "lblButtons_Tamam");
            } else {
                Tap(f, "lblButtons_Sec");
            }
            if (f->isVisible())
                Tap(f, "lblButtons_Vazgec");
        });
        TformLastCreditCardSlipPrint::SonKrediKartiSlipYazdir();
        EXPECT_EQ(rows, 1) << "only the key's card payments with a reference";
        EXPECT_EQ(m_messages.Texts(), c.messages);
        ASSERT_EQ(m_slips.size(), c.printed ? 1 : 0);
        if (!c.printed)
            continue;
        const TKrediKartiSlipKaydi &k = m_slips.first().Kayit;
        EXPECT_EQ(k.CARDNO, S("4169****1234"));
        EXPECT_EQ(k.REFERENCENUMBER, S("R-77"));
        EXPECT_EQ(k.STATUS, S("APPROVED"));
        EXPECT_EQ(k.TEXTRESPONSE, S("Onaylandı"));
        EXPECT_EQ(k.CARDNAME, S("VISA"));
        EXPECT_DOUBLE_EQ(k.AMOUNT, 12.5);
        EXPECT_EQ(k.HOSTDATE, QDateTime(QDate(2026, 3, 5), QTime(14, 10, 1)));
        EXPECT_EQ(k.TERMINALDATE, QDateTime(QDate(2026, 3, 5), QTime(14, 10, 2)));
    }
}

RUVO_ENGINE_TEST_SUITE(ReportsMenus);
