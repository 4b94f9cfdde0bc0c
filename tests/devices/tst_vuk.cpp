/*
 * Plays the till against a simulated payment terminal that runs as a local HTTP server, and
 * compares both sides of the talk: the requests the simulator journalled and the values that came
 * back into the till's tables. A typical test starts the simulator with a scripted scenario, fills
 * in-memory tables for lines, payments and customer, saves through the till's own entry functions,
 * then reads the journal, the counters and the store. Session values, the local connection and the
 * document's tables are shared by these steps, so the fixture fills them before a test and resets
 * the global ones after it. The simulator has to be started before a save, because starting it is
 * what puts its address into the session. Waiting times run at a hundredth of their length, so the
 * delays scripted for the simulator are chosen against the shortened time-outs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "DevsimHttp.h"
#include "ScriptedMessages.h"
#include "TestFixtures.h"

#include "Connections.h"
#include "DeviceTiming.h"
#include "ECRUtility.h"
#include "net/HttpExchange.h"
#include "JsonReader.h"
#include "SaleDevice.h"
#include "SalesDocument.h"
#include "Session.h"
#include "RoutinesCrypto.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "UnitECRPrintVuk507.h"
#include "UnitECRPrintVuk509.h"
#include "DeviceWaitForm.h"

// The VUK 507 terminal link and sale against `devsim vuk` on 127.0.0.1: the
// requests as the terminal reads them, the results as the save stores them.

namespace {

// Decodes as UTF-8 so that Turkish literals survive: the ü of Süt is two bytes in the source, and
// a Latin-1 conversion would make two wrong letters of it.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The journal holds a request's body as a string inside its own JSON, so the body is parsed a
// second time here. It goes into a JsonValue because the tests compare the order of members, which
// a QJsonObject loses by sorting its keys.
JsonValue Body(const QJsonObject &request)
{
    JsonValue v;
    JsonReader::Parse(request.value(S("body")).toString(), v);
    return v;
}

// Lists the member names in the order they were sent, so one comparison catches a member that is
// added, left out or moved.
QStringList Names(const JsonValue &o)
{
    QStringList names;
    for (int i = 0; i < o.Count(); ++i)
        names << o.NameAt(i);
    return names;
}

// A member as text: strings and numbers as written, the rest as JSON.
QString M(const JsonValue &o, const char *path)
{
    // Follows the dotted path from the root, one part at a time. The pointer stays inside the
    // caller's tree, so nothing is copied on the way.
    const JsonValue *v = &o;
    for (const QString &part : S(path).split(QLatin1Char('.'))) {
        // A part that reads as a whole number is an array index, any other part a member name.
        // Sale.OrderNo takes two members, while Items.0.Name would take the first element in the
        // middle step.
        bool index = false;
        const int i = part.toInt(&index);
        if (index)
            v = (v->IsArray() && i < v->Count()) ? &v->At(i) : nullptr;
        else
            v = v->IsObject() ? v->Find(part) : nullptr;
        // A failed step gives a marker text instead of an empty string, so that a test expecting
        // an empty text fails when the member was not sent at all.
        if (!v)
            return S("<missing>");
    }
    // Strings and numbers come out the same way, so a caller that cares about the difference has
    // to ask the value for its type.
    if (v->IsString() || v->IsNumber())
        return v->Text();
    return v->ToJson();
}

// The order number as the journal row holds it, with braces. The tests expect it without braces in
// CompleteSale and with them in FinalizeSale, so the two comparisons use different forms.
const QString kOrder = S("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");

// Presses "Vazgeç" on the wait form `name` as soon as it offers it.
void VazgecWhenOffered(const char *name, bool &tapped)
{
    // The save comes back only after its wait form has closed, so the tap has to come from a timer
    // started beforehand and fired by the form's event loop. The lambda keeps a reference to
    // tapped, which must therefore outlive the timer.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, name, &tapped] {
        QWidget *f = QApplication::activeModalWidget();
        auto *b = f ? f->findChild<QLabel *>(QStringLiteral("lblButtons_Vazgec")) : nullptr;
        // Another modal window, or the right form while its label is still hidden, just means
        // waiting for the next tick.
        if (!b || f->objectName() != QLatin1String(name) || !b->isVisible())
            return;
        // Stopped before the click, because handling the click can run events and a further tick
        // would press again. The timer is deleted later since the code running now is called from
        // its own signal.
        poll->stop();
        poll->deleteLater();
        tapped = true;
        QTest::mouseClick(b, Qt::LeftButton);
    });
    poll->start(10);
}

// Lets the workers the cashier left behind come to their end.
bool LeftWorkersEnded()
{
    // Waits up to 20 s of real time, not scaled. qWait keeps the event loop going, so whatever the
    // workers post to this thread can still be delivered.
    QDeadlineTimer limit(20000);
    while (DeviceWaitForm::BirakilanCalisanSayisi() > 0 && !limit.hasExpired())
        QTest::qWait(20);
    // Asks for the count once more rather than looking at the limit, so a worker that ended during
    // the last wait still counts as ended.
    return DeviceWaitForm::BirakilanCalisanSayisi() == 0;
}

// Holds the simulator, the till's device utility and one receipt's tables. A test calls Start or
// Start509 first, then Receipt and Customer, then Save or Save509. Starting a second time within a
// test brings a new simulator with an empty journal and counters at zero, but leaves the store and
// the tables as they were, so loops over cases clear those themselves.
class VukTest : public EngineTest
{
protected:
    // Builds up in order of need: the store of the base class, the session and connection, the
    // rows a sale looks up, and last the device utility, which then finds all of them in place.
    void SetUp() override
    {
        EngineTest::SetUp();
        // Scales waiting to a hundredth: a time-out of 120 s ends after 1.2 s and a pause of 1 s
        // after 10 ms.
        DeviceTiming::SetScale(0.01);
        Session() = SessionValues{};
        SessionValues &s = Session();
        s.KSCODE = S("01");
        s.CashierName = S("Elif Şahin");
        s.Vuk507Modu = true;
        s.LogFolder = m_folder.File(S("Log/"));
        QDir().mkpath(s.LogFolder);
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        // The counter TRANSEQ starts at 5. In a first sale the check for an earlier result takes 5
        // and CompleteSale goes out with 6.
        Sql(S("INSERT INTO BV_ECRDEF (TYPE_, TERMINALID, EMQDELAY, TRANSEQ, DETAILLOG, "
              "RECEIPTWIDTH) VALUES (4, 'VK0000012345', 5, 5, 0, '80mm')"));
        // Translates the unit code of the receipt's lines: ADET in the document becomes C62 in the
        // request.
        Sql(S("INSERT INTO BV_CARDS (TYPE_, CODE, NAME) VALUES (13, 'ADET', 'C62')"));
        // Ties bank account 201, which the receipt's card payment names, to the terminal code that
        // the request lists under SelectedTerminals.
        Sql(S("INSERT INTO BV_CARDS (TYPE_, CODE, CARDREF) VALUES (16, 'GARANTI-1', 201)"));
        // CONTROLGUID is the order number a VUK 507 sale goes out under. Tests that want another
        // order in the same run overwrite this row.
        Sql(S("INSERT INTO BV_TMPSTFICHE (KSCODE, OPERATIONTYPE, CONTROLGUID) VALUES "
              "('01', 1, :G)"),
            {{S("G"), QUuid::fromString(kOrder)}});
        // Changes to Session() are followed by PublishSession throughout this fixture and its
        // tests; keep the pair together when adding a setting.
        PublishSession();
        m_u = ECRUtilityOlustur();
    }
    // Takes the utility down first, while the connection and session it was made with still stand,
    // and hands over to the base class last.
    void TearDown() override
    {
        ECRUtilityKaldir();
        // ReturnOfTheSale fills these global values; left behind, they would reach the next test.
        VukHizliIadeDegerleriniTemizle();
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        // The scale is a global setting, so it goes back to 1 for whatever runs after this suite
        // in the same process.
        DeviceTiming::SetScale(1);
        EngineTest::TearDown();
    }
    void Sql(const QString &sql, const SqlParams &params = {})
    {
        QString error;
        // ASSERT_TRUE needs a function returning void and leaves only this helper; a test goes on
        // after a failed statement, with the failure recorded.
        ASSERT_TRUE(Store().Exec(sql, params, &error)) << error.toStdString();
    }
    // Gives the first field of the first row. A statement that fails or finds no row yields an
    // invalid QVariant, which reads as 0 through toInt and as an empty text through toString.
    QVariant Value(const QString &sql)
    {
        Query q(Store());
        if (!q.OpenSql(sql) || q.IsEmpty())
            return QVariant();
        return q.FieldByIndex(0).Value();
    }
    // Replaces a simulator from an earlier call. Its assertion ends only this function, which is
    // why tests wrap the call in ASSERT_NO_FATAL_FAILURE: without that they would go on with no
    // terminal to talk to.
    void Start(const QByteArray &scenario = R"({"replies": []})")
    {
        m_sim = std::make_unique<DevsimHttp>(scenario, QStringList{}, "vuk");
        ASSERT_TRUE(m_sim->Ok()) << m_sim->Errors().toStdString();
        // The port is known only once the simulator runs, so the address is filled in after the
        // check that it came up.
        Session().Vuk507.ServisAdresi = S("127.0.0.1:%1").arg(m_sim->Port());
        Session().Vuk507.VukTerminalNo = S("VK0000012345");
        // Scaled like every time-out of the link: 1 s here.
        Session().Vuk507.Gecikme = 100;
        Session().Vuk507.FisGenisligi = S("80mm");
        Session().Vuk507.DetayliLog = true;
        // With this on, CompleteSale carries the receipt's barcode under BottomPrintableItems; the
        // test of the barcode turns it off to see the member disappear.
        Session().Vuk507.VukFisBarkoduYazdir = true;
        PublishSession();
    }
    // Sets what the terminal does next (POST /__vuk).
    void Terminal(const QByteArray &settings)
    {
        // Sent over HTTP to the same server the till talks to, so the call lands in the journal as
        // well and Requests has to filter it out.
        HttpExchange ex;
        ex.SetUrl(m_sim->Url("/__vuk"));
        ex.SetBody(settings);
        ASSERT_EQ(ex.Execute().status, 204);
    }
    // The requests of the till, without the test's own settings.
    QList<QJsonObject> Requests() const
    {
        // Drops the two control paths, used by Terminal and Count. Without that, a call to either
        // between two saves would shift the lists of paths the tests compare.
        QList<QJsonObject> out;
        for (const QJsonObject &r : m_sim->Journal()) {
            const QString path = r.value(S("path")).toString();
            if (path != QLatin1String("/__vuk") && path != QLatin1String("/__counts"))
                out << r;
        }
        return out;
    }
    QStringList Paths() const
    {
        QStringList out;
        for (const QJsonObject &r : Requests())
            out << r.value(S("path")).toString();
        return out;
    }
    // Runs through the whole journal and keeps the latest match, so after two saves it shows the
    // second request. With no match it returns an empty JsonValue, so a test should know that the
    // request was made before it looks inside.
    JsonValue Last(const char *path) const
    {
        JsonValue found;
        for (const QJsonObject &r : Requests()) {
            if (r.value(S("path")).toString() == QLatin1String(path))
                found = Body(r);
        }
        return found;
    }
    // Joins the files of the log folder into one text, so the tests depend on neither their names
    // nor their number.
    QString Log() const
    {
        QString all;
        for (const QString &f : QDir(Session().LogFolder).entryList(QDir::Files)) {
            QFile file(Session().LogFolder + f);
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    // A receipt in the sales document's own tables: a line of 100 with a 10 %
    // discount, a line with a surcharge of 5, a document discount of 2, cash
    // 50 given for 42.50 and the rest on a card of bank account 201.
    void Receipt()
    {
        // The amounts fit together and have to be changed together: 100 - 10 + 20 + 5 - 2 = 113,
        // and the payments 42.50 + 70.50 give the same 113. Rows are appended, so a second call
        // without emptying the tables doubles the receipt.
        MemTable &t = m_belge.dxMemSatis;
        const auto line = [&](int type, const char *name, double qty, double price, double total,
                              int related, double rate) {
            t.Append();
            t.FieldByName(S("LINETYPE")).SetValue(type);
            t.FieldByName(S("ITEMNAME")).SetValue(S(name));
            t.FieldByName(S("NETAMOUNT")).SetValue(qty);
            t.FieldByName(S("PRICE")).SetValue(price);
            t.FieldByName(S("TOTAL")).SetValue(total);
            t.FieldByName(S("RATE")).SetValue(rate);
            t.FieldByName(S("UNITCODE")).SetValue(S("ADET"));
            // The related line is a row number counted from 1: the discount names row 1, the
            // surcharge row 3. With 0 the field stays unset, as on the product lines and on the
            // document discount.
            if (related > 0)
                t.FieldByName(S("RELATEDLINENR")).SetValue(related);
            // Each line gets its own GUID; a later return uses it to find the sold line again.
            t.FieldByName(S("ECRGUID")).SetValue(GuidOlustur());
            t.Post();
        };
        // The angle brackets are there on purpose: the request is expected to carry the name
        // without them.
        line(0, "Süt <1L>", 2, 50, 100, 0, 10);
        line(2, "İndirim", 1, 0, -10, 1, 0);
        line(0, "Ekmek", 1, 20, 20, 0, 0);
        line(4, "Masraf", 1, 0, 5, 3, 0);
        line(10, "Belge İndirimi", 1, 0, -2, 0, 0);
        MemTable &o = m_belge.dxMemOdeme;
        // For cash, total and change add up to the money handed over, 42.50 + 7.50 = 50. An
        // account of 0 stands for no bank account.
        const auto pay = [&](int type, double total, double change, int account) {
            o.Append();
            o.FieldByName(S("TYPE_")).SetValue(type);
            o.FieldByName(S("TOTAL")).SetValue(total);
            o.FieldByName(S("CHANGETOTAL")).SetValue(change);
            o.FieldByName(S("BNACCREF")).SetValue(account);
            o.FieldByName(S("ECRGUID")).SetValue(GuidOlustur());
            o.Post();
        };
        pay(0, 42.5, 7.5, 0);
        pay(1, 70.5, 0, 201);
    }
    // Kind 0 is sent as a person with CustomerType 1, kind 2 as a company with CustomerType 2.
    // Only name, title and kind vary; the fixed fields hold an ampersand and angle brackets so
    // that the cleaning of texts has something to work on.
    void Customer(int kind, const char *name, const char *title = "")
    {
        // Starts from an empty field list, so that loops over cases can call this again without
        // adding the same fields twice.
        m_musteri.SetFields({});
        for (const char *f :
             {"MusteriAdi", "KartNo", "strAdi", "CepTel", "strTelefonNo", "strSoyadi",
              "strTCKimlikNo", "strVergiDairesi", "strEPostaAdresi", "strUlkeAdi", "strIlAdi",
              "strIlceAdi", "strAdres", "strUnvani", "strVergiNo"})
            m_musteri.AddField(S(f), FieldType::String, 200);
        m_musteri.AddField(S("iMusteriTipi"), FieldType::Integer);
        m_musteri.Open();
        m_musteri.Append();
        m_musteri.FieldByName(S("MusteriAdi")).SetValue(S(name));
        m_musteri.FieldByName(S("strSoyadi")).SetValue(S("Yılmaz"));
        m_musteri.FieldByName(S("strUnvani")).SetValue(S(title));
        m_musteri.FieldByName(S("CepTel")).SetValue(S("05321234567"));
        m_musteri.FieldByName(S("strTCKimlikNo")).SetValue(S("12345678901"));
        m_musteri.FieldByName(S("strVergiNo")).SetValue(S("1234567890"));
        m_musteri.FieldByName(S("strVergiDairesi")).SetValue(S("Kadıköy & Üsküdar"));
        m_musteri.FieldByName(S("strEPostaAdresi")).SetValue(S("ali@example.com"));
        m_musteri.FieldByName(S("strAdres")).SetValue(S("Bağdat Cad. <No:5>"));
        m_musteri.FieldByName(S("iMusteriTipi")).SetValue(kind);
        m_musteri.Post();
    }
    // Sends the receipt the way the till's save does. The totals belong to Receipt: 125 is 100 +
    // 20 + 5, 113 the net, and 108 the net without the surcharge of 5. They stay the same for a
    // return, whose lines add up to something else.
    bool Save(TSatisCihaziSonucu &sonuc, int type = 0)
    {
        TSatisCihaziIstegi istek;
        istek.BelgeTipi = type;
        istek.BrutToplam = 125;
        istek.NetToplam = 113;
        istek.MasrafsizNetToplam = 108;
        // Read from the journal row at each call. After a refusal has put a new number there, the
        // next Save goes out under it without further help.
        istek.BelgeGuid = Dialect::GuidText(JournalGuid());
        istek.FisBarkodu = S("2026030514300001");
        istek.Satirlar = &m_belge.dxMemSatis;
        istek.Odemeler = &m_belge.dxMemOdeme;
        istek.Musteri = &m_musteri;
        return Vuk507SatisiGonder(istek, sonuc);
    }
    // The quick return of one of the saved sale's first line, paid back in
    // cash, with a line of no VAT that stays off the terminal.
    void ReturnOfTheSale()
    {
        // Needs a sale already saved on the same tables, since it takes the sold line's GUID and
        // the terminal's payment ids from them. All three are read before the tables are emptied;
        // afterwards they would be gone.
        MemTable &t = m_belge.dxMemSatis;
        MemTable &o = m_belge.dxMemOdeme;
        const QVariant soldLine = t.ValueAt(0, t.FieldIndex(S("ECRGUID")));
        VukHizliIadeDegerleri().strIadeEdilenSatisNo = S("S000001");
        VukHizliIadeDegerleri().strNakitOdemeId = Payment(0, "BNACCOUNTNO");
        VukHizliIadeDegerleri().strKartOdemeId = Payment(1, "BNACCOUNTNO");
        t.EmptyTable();
        o.EmptyTable();
        const auto line = [&](const QVariant &guid, double vat, double base) {
            t.Append();
            t.FieldByName(S("LINETYPE")).SetValue(0);
            t.FieldByName(S("ITEMNAME")).SetValue(S("Süt"));
            t.FieldByName(S("NETAMOUNT")).SetValue(1.0);
            t.FieldByName(S("PRICE")).SetValue(50.0);
            t.FieldByName(S("TOTAL")).SetValue(50.0);
            // 4.55 and 45.45 make up the price of 50. The other line gets 0.001 and 0.002, which
            // are not zero, yet the line is still expected to count as one without VAT.
            t.FieldByName(S("VATAMNT")).SetValue(vat);
            t.FieldByName(S("VATMATRAH")).SetValue(base);
            t.FieldByName(S("ECRGUID")).SetValue(guid);
            t.Post();
        };
        line(soldLine, 4.55, 45.45);
        line(GuidOlustur(), 0.001, 0.002);
        o.Append();
        o.FieldByName(S("TYPE_")).SetValue(0);
        o.FieldByName(S("TOTAL")).SetValue(50.0);
        o.FieldByName(S("ECRGUID")).SetValue(GuidOlustur());
        o.Post();
        // A new number in the journal row keeps the return apart from the sale that was completed
        // under the old one.
        Sql(S("UPDATE BV_TMPSTFICHE SET CONTROLGUID = :G"), {{S("G"), GuidOlustur()}});
    }
    // Calls Start first, because the copy of the VUK 507 settings is only useful once the address
    // and port are in them. The two mode flags then swap, so just one terminal type is active.
    void Start509(const QByteArray &scenario = R"({"replies": []})")
    {
        Start(scenario);
        Session().Vuk507Modu = false;
        Session().Vuk509Modu = true;
        Session().Vuk509 = Session().Vuk507;
        PublishSession();
    }
    // Gives neither totals nor a GUID: a VUK 509 payment is known by the receipt's barcode, which
    // goes out as SaleReference. The barcode is fixed, so a second call asks about the same
    // payment.
    bool Save509(TSatisCihaziSonucu &sonuc, int type = 0)
    {
        TSatisCihaziIstegi istek;
        istek.BelgeTipi = type;
        istek.FisBarkodu = S("2026030514300009");
        istek.Satirlar = &m_belge.dxMemSatis;
        istek.Odemeler = &m_belge.dxMemOdeme;
        istek.Musteri = &m_musteri;
        return Vuk509SatisiGonder(istek, sonuc);
    }
    // Compared as QUuid, so letter case and braces in the stored text make no difference.
    QUuid JournalGuid()
    {
        return QUuid::fromString(Value(S("SELECT CONTROLGUID FROM BV_TMPSTFICHE")).toString());
    }
    // What the terminal did so far (POST /__counts).
    int Count(const char *name)
    {
        // Asks for what the terminal carried out, which can differ from what it was sent: a
        // dropped request is in the journal without a completed sale. An unknown counter or an
        // unreadable reply gives -1, so it cannot pass for zero.
        HttpExchange ex;
        ex.SetUrl(m_sim->Url("/__counts"));
        ex.SetBody("{}");
        const HttpReply r = ex.Execute();
        return QJsonDocument::fromJson(r.body).object().value(QLatin1String(name)).toInt(-1);
    }
    // Counts the attempts whose outcome is still unsettled. Such a row is what makes the next save
    // ask the terminal first, even after a restart.
    int OpenAttempts(const char *device)
    {
        return Value(S("SELECT COUNT(*) FROM BV_DEVICEATTEMPT WHERE STATE = 0 AND DEVICE = '") +
                     S(device) + S("'"))
            .toInt();
    }
    // The till starts again with what the store holds.
    void Restart()
    {
        // Only the utility is made anew. Store, session, tables and simulator stay, so knowledge
        // of an open attempt has to come from the database.
        ECRUtilityKaldir();
        m_u = ECRUtilityOlustur();
    }
    // Rows count from 0 in the order Receipt adds them: 0 is the cash payment, 1 the card.
    QString Payment(int row, const char *field)
    {
        return m_belge.dxMemOdeme.ValueAt(row, m_belge.dxMemOdeme.FieldIndex(S(field))).toString();
    }

    // Stands in for the message boxes: answers are queued before a call that asks, and the texts
    // shown are kept for checking.
    ScriptedMessages m_messages;
    // Null until Start has run, so helpers that ask the terminal cannot be used before it.
    std::unique_ptr<DevsimHttp> m_sim;
    // Not owned through this pointer: ECRUtilityOlustur hands it out and ECRUtilityKaldir takes it
    // away, so it has to be fetched again after a Restart.
    TECRUtility *m_u = nullptr;
    TSatisBelgesi m_belge{etNormalSatis};
    MemTable m_musteri;
};

} // namespace

// Follows one mixed receipt all the way: request, reply, result, payment rows, counter and log.
// The check for an earlier result comes before the sale even on a first attempt, because the order
// might have been completed before.
TEST_P(VukTest, ASaleGoesAsOneCompleteSaleAndComesBackWithItsCardDetails)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save(sonuc)) << sonuc.HataMetni().toStdString();
    EXPECT_EQ(Paths(), (QStringList{"/GetSaleResult", "/CompleteSale"}));

    const JsonValue body = Last("/CompleteSale");
    EXPECT_EQ(Names(body), (QStringList{"Sale", "TransactionHandle"}));
    // The references below point into body, which is why it is a named variable and not the
    // temporary returned by Last.
    const JsonValue &sale = *body.Find(S("Sale"));
    EXPECT_EQ(Names(sale), (QStringList{"ReceiptInformation",
                                        "RefererApp",
                                        "RefererAppVersion",
                                        "OrderNo",
                                        "ReferOtherMediatorsToRetryPayment",
                                        "MainDocumentType",
                                        "GrossPrice",
                                        "TotalPrice",
                                        "SendPhoneNotification",
                                        "SendEMailNotification",
                                        "NotificationPhone",
                                        "NotificationEMail",
                                        "ShowCreditCardMenu",
                                        "SelectedTerminals",
                                        "SkipAmountCash",
                                        "AddedSaleItems",
                                        "PaymentInformations",
                                        "PriceEffect",
                                        "SelectedSlots",
                                        "CustomerParty",
                                        "SendResponseBeforePrint",
                                        "CardReadTimeout",
                                        "AllowDismissCardRead",
                                        "TryAgainOnPaymentFailure",
                                        "AdditionalInfo",
                                        "BottomPrintableItems"}))
        << "the barcode goes only with PRINTFICHEBARCODE 0, set by the settings below";
    EXPECT_EQ(M(sale, "OrderNo"), S("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    EXPECT_EQ(M(sale, "ReceiptInformation"),
              S(R"({"ReceiptImageEnabled":false,"ReceiptWidth":"80mm","PrintCustomerReceipt":true,)"
                R"("PrintMerchantReceipt":true,"PrintCustomerReceiptCopy":false})"));
    EXPECT_EQ(M(sale, "GrossPrice"), S("120")) << "gross 125 less the line surcharge 5";
    // 115 is also the sum of the item totals 90 and 25. The document discount of 2 travels
    // separately as the sale's PriceEffect and leads to the 113 that was paid.
    EXPECT_EQ(M(sale, "TotalPrice"), S("115")) << "net 113 plus the document discount 2";
    EXPECT_EQ(M(sale, "PriceEffect"), S(R"({"Type":2,"Rate":null,"Amount":2})"));
    EXPECT_EQ(M(sale, "SelectedTerminals"), S(R"(["GARANTI-1"])"));
    EXPECT_EQ(M(sale, "CardReadTimeout"), S("100"));
    EXPECT_EQ(M(sale, "SendEMailNotification"), S("true"));
    EXPECT_EQ(M(sale, "AdditionalInfo"),
              S(R"([{"Key":"Kasa:","Value":"01","Print":true},)"
                R"({"Key":"Kasiyer:","Value":"Elif Şahin","Print":true}])"));

    const JsonValue &first = sale.Find(S("AddedSaleItems"))->At(0);
    EXPECT_EQ(Names(first), (QStringList{"GrossPriceAmount", "IsGeneric", "ItemQuantity", "Name",
                                         "TaxGroupCode", "TotalPriceAmount", "UnitCode",
                                         "PriceEffect", "UnitPriceAmount", "ReservedText"}));
    EXPECT_EQ(M(first, "GrossPriceAmount"), S("100"));
    EXPECT_EQ(M(first, "Name"), S("Süt 1L"));
    EXPECT_EQ(M(first, "TaxGroupCode"), S("KDV10"));
    EXPECT_EQ(M(first, "TotalPriceAmount"), S("90"));
    EXPECT_EQ(M(first, "UnitCode"), S("C62"));
    // Effects on a line go out as a rate: 10 off 100 is 10 percent. The document discount above
    // goes out as an amount.
    EXPECT_EQ(M(first, "PriceEffect"), S(R"({"Type":1,"Rate":10,"Amount":null})"));
    // 36 characters are a GUID without its braces: 32 digits and 4 hyphens.
    EXPECT_EQ(M(first, "ReservedText").size(), 36);
    const JsonValue &second = sale.Find(S("AddedSaleItems"))->At(1);
    EXPECT_EQ(M(second, "TaxGroupCode"), S("KDV0"));
    EXPECT_EQ(M(second, "TotalPriceAmount"), S("25"));
    // The surcharge becomes a rate in the same way: 5 on a line of 20 is 25 percent, and the
    // line's total rises to 25.
    EXPECT_EQ(M(second, "PriceEffect"), S(R"({"Type":4,"Rate":25,"Amount":null})"));
    // Five document rows become two items. The discount and the surcharge merge into the lines
    // they name, and the document discount moves to the sale itself.
    EXPECT_EQ(sale.Find(S("AddedSaleItems"))->Count(), 2);

    const JsonValue &cash = sale.Find(S("PaymentInformations"))->At(0);
    EXPECT_EQ(Names(cash),
              (QStringList{"Mediator", "Amount", "ExternalReferenceText", "GivenAmount"}));
    EXPECT_EQ(M(cash, "Amount"), S("42.5"));
    // 42.50 plus the change of 7.50. The card payment has no such member, as the list of its names
    // shows.
    EXPECT_EQ(M(cash, "GivenAmount"), S("50"));
    const JsonValue &card = sale.Find(S("PaymentInformations"))->At(1);
    EXPECT_EQ(M(card, "Mediator"), S("2"));
    EXPECT_EQ(Names(card), (QStringList{"Mediator", "Amount", "ExternalReferenceText"}));
    EXPECT_FALSE(M(card, "ExternalReferenceText").isEmpty()) << "a payment without one gets one";
    // The two references must differ, or the payments could not be told apart in the reply.
    EXPECT_NE(M(card, "ExternalReferenceText"), M(cash, "ExternalReferenceText"));

    const JsonValue &party = *sale.Find(S("CustomerParty"));
    EXPECT_EQ(M(party, "CustomerType"), S("1"));
    EXPECT_EQ(M(party, "FirstName"), S("Ali"));
    // A person is sent with the value of strTCKimlikNo; strVergiNo holds 1234567890 here, so a
    // mix-up of the two would show.
    EXPECT_EQ(M(party, "TaxNumber"), S("12345678901"));
    // Only the ampersand is taken out. The spaces on both sides of it stay, hence the double
    // space.
    EXPECT_EQ(M(party, "TaxOfficeName"), S("Kadıköy  Üsküdar"));
    EXPECT_EQ(M(party, "Address"), S("Bağdat Cad. No:5"));

    const JsonValue &handle = *body.Find(S("TransactionHandle"));
    EXPECT_EQ(M(handle, "SerialNumber"), S("VK0000012345"));
    EXPECT_EQ(M(handle, "TransactionDate"), S("2026-03-05T14:30:00.000000"));
    EXPECT_EQ(M(handle, "TransactionSequence"), S("6")) << "the check took 5";
    EXPECT_EQ(M(handle, "Fingerprint"), S("BrevonRuvo"));
    // The till sent 6 last, and the value in the reply is what ends up in the store for the next
    // request.
    EXPECT_EQ(Value(S("SELECT TRANSEQ FROM BV_ECRDEF")).toInt(), 7) << "the terminal's own count";

    EXPECT_EQ(sonuc.iEcrZNo, 1);
    EXPECT_EQ(sonuc.iEcrFisNo, 1);
    EXPECT_EQ(sonuc.strExtID, S("S000001"));
    EXPECT_EQ(sonuc.strEcrFisUid, S("UID-1"));
    EXPECT_EQ(sonuc.strEcrInvoiceNo, S("GIB2026000000001"));
    EXPECT_TRUE(sonuc.boolVuk507EArsiv);
    EXPECT_FALSE(sonuc.boolVuk507EFatura);
    // An empty text means the order keeps its number; a new one is handed out when the terminal
    // refuses or cancels the sale.
    EXPECT_TRUE(sonuc.YeniBelgeGuid.isEmpty());

    EXPECT_EQ(Payment(1, "POSAUTHCODE").left(4), S("AUTH"));
    EXPECT_EQ(Payment(1, "POSACQID"), S("ACQ-1"));
    EXPECT_EQ(Payment(1, "POSBATCHNUM"), S("12"));
    EXPECT_EQ(Payment(1, "POSISSUERID"), S("ISS-9"));
    EXPECT_EQ(Payment(1, "POSTERMINALID"), S("T-77"));
    EXPECT_EQ(Payment(1, "SERIALNO"), S("411111******1111"));
    EXPECT_FALSE(Payment(1, "BNACCOUNTNO").isEmpty());
    EXPECT_FALSE(Payment(0, "BNACCOUNTNO").isEmpty()) << "the cash payment's id at the terminal";
    // The cash row receives the terminal's payment id but none of the card fields.
    EXPECT_TRUE(Payment(0, "POSAUTHCODE").isEmpty());

    const QString log = Log();
    EXPECT_TRUE(log.contains(S("--- Vuk507 CompleteSale Start ---")));
    // Proves that request bodies were logged at all; otherwise the absence of the full card number
    // below would say nothing.
    EXPECT_TRUE(log.contains(S("Gönderilen : ")));
    EXPECT_FALSE(log.contains(S("4111111111111111"))) << "card numbers stay masked in the log";
    EXPECT_TRUE(log.contains(S("411111******1111")));
    // The reply text kept in memory is held to the same rule as the log: the first six and last
    // four digits at most.
    EXPECT_FALSE(m_u->pbl_strDonusDegeri.contains(S("4111111111111111")));
}

// Stands for a till that failed to store a sale the terminal had completed. The second save must
// find it by the order number and fill the result and the card fields again, without a second
// CompleteSale.
TEST_P(VukTest, ASaveRepeatedForACompletedOrderSendsNothingNewAndKeepsTheCardDetails)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save(sonuc));
    // The save failed after the terminal completed: the same receipt once more.
    for (int row = 0; row < m_belge.dxMemOdeme.RecordCount(); ++row) {
        // SetRecNo counts from 1 while the loop counts from 0. The fields are cleared so that the
        // values checked at the end must come from the second save.
        m_belge.dxMemOdeme.SetRecNo(row + 1);
        m_belge.dxMemOdeme.Edit();
        m_belge.dxMemOdeme.FieldByName(S("POSAUTHCODE")).Clear();
        m_belge.dxMemOdeme.FieldByName(S("SERIALNO")).Clear();
        m_belge.dxMemOdeme.Post();
    }
    TSatisCihaziSonucu again;
    ASSERT_TRUE(Save(again)) << again.HataMetni().toStdString();
    EXPECT_EQ(Paths(),
              (QStringList{"/GetSaleResult", "/CompleteSale", "/GetSaleResult", "/GetSaleResult"}));
    EXPECT_EQ(again.strExtID, S("S000001"));
    EXPECT_EQ(again.iEcrFisNo, 1);
    EXPECT_EQ(again.strEcrInvoiceNo, S("GIB2026000000001"));
    EXPECT_TRUE(again.boolVuk507EArsiv);
    EXPECT_EQ(Payment(1, "POSAUTHCODE").left(4), S("AUTH"));
    EXPECT_EQ(Payment(1, "SERIALNO"), S("411111******1111"));
}

// A refused order number is spent. The save writes a new one to the journal row and reports it in
// the result, so that the next attempt is a new sale and is not matched with the refused one.
TEST_P(VukTest, ARefusedSaleShowsItsStatusAndGetsANewOrderNumber)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "");
    Terminal(R"({"saleStatus": "11"})");
    TSatisCihaziSonucu sonuc;
    ASSERT_FALSE(Save(sonuc));
    EXPECT_EQ(sonuc.HataMetni(), S("11 - İptal edildi."));
    ASSERT_FALSE(sonuc.YeniBelgeGuid.isEmpty());
    EXPECT_NE(sonuc.YeniBelgeGuid, kOrder);
    // Result and journal row must agree, because the caller uses the one and the next Save reads
    // the other.
    EXPECT_EQ(JournalGuid(), QUuid::fromString(sonuc.YeniBelgeGuid));
    EXPECT_EQ(Last("/CompleteSale").Find(S("Sale"))->Find(S("CustomerParty")), nullptr)
        << "a person without a name is not sent";

    // The next attempt is a new sale under the new number; the check finds
    // the refused one no more.
    Terminal(R"({"saleStatus": "24"})");
    TSatisCihaziSonucu again;
    EXPECT_TRUE(Save(again)) << "24 counts as completed although it has no text";
    // mid(1, 36) cuts the braces off: the GUID text is 38 characters long and the request carries
    // the 36 between them.
    EXPECT_EQ(M(Last("/CompleteSale"), "Sale.OrderNo"), QString(sonuc.YeniBelgeGuid).mid(1, 36));
}

// Status 23 is a sale the terminal left unfinished. If both payments have status 2 the till
// finalizes it; with one of them at 1 it cancels the sale, reports the status as the error and
// gives out a new number.
TEST_P(VukTest, AnIncompleteSaleIsFinalizedWhenEveryPaymentWentThroughElseCancelled)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(2, "", "");
    Terminal(R"({"saleStatus": "23", "paymentStatuses": ["2", "2"]})");
    TSatisCihaziSonucu sonuc;
    EXPECT_TRUE(Save(sonuc)) << sonuc.HataMetni().toStdString();
    EXPECT_EQ(Paths().last(), S("/FinalizeSale"));
    EXPECT_EQ(M(Last("/FinalizeSale"), "Sale.OrderNo"), kOrder) << "with its braces";
    // An empty text here, not the marker for an absent member: the company is sent although its
    // title is empty, whereas a person without a name is left out.
    EXPECT_EQ(M(Last("/CompleteSale"), "Sale.CustomerParty.CompanyName"), QString())
        << "a company without a title";
    EXPECT_EQ(M(Last("/CompleteSale"), "Sale.CustomerParty.CustomerType"), S("2"));

    // Without a new number the check would find the sale just finalized and nothing would be sent.
    Sql(S("UPDATE BV_TMPSTFICHE SET CONTROLGUID = :G"), {{S("G"), GuidOlustur()}});
    Terminal(R"({"saleStatus": "23", "paymentStatuses": ["1", "2"]})");
    TSatisCihaziSonucu cancelled;
    EXPECT_FALSE(Save(cancelled));
    EXPECT_EQ(Paths().last(), S("/CancelSale"));
    EXPECT_EQ(cancelled.HataMetni(), S("23 - Tamamlanmamış satış."));
    EXPECT_FALSE(cancelled.YeniBelgeGuid.isEmpty());
}

// The sale itself went well but its card payment came back without the acquirer's id. The till
// reads the result one more time and then accepts the sale either way.
TEST_P(VukTest, ACardPaymentWithoutAcquirerIsCheckedOnceMore)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    Terminal(R"({"acquirerId": null})");
    // The count is not reset for a test, so only the difference is compared.
    const qint64 pauses = DeviceTiming::PauseCount();
    TSatisCihaziSonucu sonuc;
    EXPECT_TRUE(Save(sonuc)) << sonuc.HataMetni().toStdString();
    EXPECT_EQ(Paths(), (QStringList{"/GetSaleResult", "/CompleteSale", "/GetSaleResult"}));
    // Three requests with a pause after each and one pause before the repeated check make 4.
    // Counting pauses instead of measuring time keeps this independent of the scale.
    EXPECT_EQ(DeviceTiming::PauseCount() - pauses, 4)
        << "100 ms after each request, 1 s before the check";
}

// Separates replies that rule the sale out from those that leave it in doubt. A 404 or an explicit
// HasError true closes the attempt; a 503 or a reply that lacks needed data keeps it open, because
// the terminal may have made the sale before the answer went wrong.
TEST_P(VukTest, BrokenRepliesFailTheSaleWithTheirReason)
{
    struct Case
    {
        const char *name;
        // A whole JSON object; its opening brace is cut off when the path is put in front.
        const char *reply;
        // The text without the note about a possible sale, which is added below for the open
        // cases.
        const char *expected;
        bool open; // the terminal may have made the sale: its attempt stays open
    };
    const Case cases[] = {
        {"no HasError",
         R"({"status": 200, "body": "{\"Message\":\"\",\"ErrorCode\":\"\",\"TransactionHandle\":{\"TransactionSequence\":9}}"})",
         "-1003 - (Vuk507 CompleteSale Error) Terminalin yanıtında \"HasError\" bilgisi yok.",
         true},
        {"503", R"({"status": 503, "body": "busy"})", "503 Error", true},
        {"404", R"({"status": 404, "body": "no such path"})", "404 Error", false},
        {"refused",
         R"({"status": 200, "body": "{\"HasError\":true,\"Message\":\"Kart reddedildi\",\"ErrorCode\":\"E51\",\"TransactionHandle\":{\"TransactionSequence\":9}}"})",
         "E51 - Kart reddedildi", false},
        {"sequence not an integer",
         R"({"status": 200, "body": "{\"HasError\":false,\"Message\":\"\",\"ErrorCode\":\"\",\"TransactionHandle\":{\"TransactionSequence\":\"x\"}}"})",
         "-1003 - (Vuk507 CompleteSale Error) Terminalin yanıtında "
         "\"TransactionHandle.TransactionSequence\" tam sayı değil.",
         true},
        {"document without InvoiceNo",
         R"({"status": 200, "body": "{\"HasError\":false,\"Message\":\"\",\"ErrorCode\":\"\",\"TransactionHandle\":{\"TransactionSequence\":9},\"Data\":{\"FinancialDocuments\":[{\"Type\":{\"Id\":\"1\"}}]}}"})",
         "-1003 - (Vuk507 CompleteSale Error) Terminalin yanıtında \"InvoiceNo\" bilgisi yok.",
         true},
    };
    const QString note = S(" Satış terminalde yapılmış olabilir; tekrar kaydettiğinizde önce "
                           "terminalin sonucu sorulur.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Splices the path into the reply object: with the first character removed, the status
        // member follows directly after the path, and the reply's own closing brace ends the
        // object.
        ASSERT_NO_FATAL_FAILURE(Start(QByteArray(R"({"replies": [{"path": "/CompleteSale", )") +
                                      QByteArray(c.reply).mid(1) + "]}"));
        // A new simulator does not empty the document. Without this the second case would send the
        // receipt's lines and payments twice.
        m_belge.dxMemSatis.EmptyTable();
        m_belge.dxMemOdeme.EmptyTable();
        Receipt();
        Customer(0, "Ali");
        TSatisCihaziSonucu sonuc;
        EXPECT_FALSE(Save(sonuc));
        EXPECT_EQ(sonuc.HataMetni(), S(c.expected) + (c.open ? note : QString()));
        EXPECT_EQ(OpenAttempts("VUK507"), c.open ? 1 : 0);
        // Rows of one case would otherwise add to the next case's count and make its save look for
        // an earlier sale.
        Sql(S("DELETE FROM BV_DEVICEATTEMPT"));
    }
}

// The issuer and terminal ids come out of the additional data, the authorization code does not.
// Unreadable additional data must therefore cost just those fields and not the sale, which the
// terminal has already made.
TEST_P(VukTest, AdditionalDataThatIsNoJsonLosesOnlyItsOwnDetails)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    Terminal(R"({"additionalData": "not json"})");
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save(sonuc));
    EXPECT_EQ(Payment(1, "POSAUTHCODE").left(4), S("AUTH"));
    EXPECT_TRUE(Payment(1, "POSISSUERID").isEmpty());
    EXPECT_TRUE(Payment(1, "POSTERMINALID").isEmpty());
}

// After a time-out the till cannot know whether the sale was made. It keeps the order number and
// asks by it on the next save, so one CompleteSale is all that goes out.
TEST_P(VukTest, ATimedOutSaleIsFoundByItsOrderNumberOnTheNextAttempt)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    // 120 s scaled to 1.2 s; the terminal answers after 3 s.
    Terminal(R"({"delayMs": {"/CompleteSale": 3000}})");
    TSatisCihaziSonucu sonuc;
    ASSERT_FALSE(Save(sonuc));
    EXPECT_TRUE(sonuc.HataMetni().startsWith(S("-1003 - (Vuk507 CompleteSale Error) ")))
        << sonuc.HataMetni().toStdString();
    EXPECT_TRUE(m_u->pbl_boolVukZamanAsimi);
    EXPECT_TRUE(sonuc.YeniBelgeGuid.isEmpty()) << "the order number stays";
    TSatisCihaziSonucu again;
    ASSERT_TRUE(Save(again)) << again.HataMetni().toStdString();
    EXPECT_EQ(Paths().count(S("/CompleteSale")), 1);
    EXPECT_EQ(again.strExtID, S("S000001"));
}

TEST_P(VukTest, PaymentsOfGiftChequesAndPointsAndTheBarcode)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    // The customer's card number is set because the external payment is expected to carry it as
    // CardNo.
    m_musteri.First();
    m_musteri.Edit();
    m_musteri.FieldByName(S("KartNo")).SetValue(S("7001"));
    m_musteri.Post();
    MemTable &o = m_belge.dxMemOdeme;
    // Both rows come after the card, which makes the last payment something other than a card.
    // With the point setting off, neither of them is sent.
    for (int type : {6, 4}) {
        o.Append();
        o.FieldByName(S("TYPE_")).SetValue(type);
        o.FieldByName(S("TOTAL")).SetValue(3.0);
        o.FieldByName(S("ECRGUID")).SetValue(GuidOlustur());
        o.Post();
    }
    Session().Vuk507.VukFisBarkoduYazdir = false;
    PublishSession();
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save(sonuc));
    // Copied by value: Find points into the temporary that Last returns, and that is gone at the
    // end of the statement.
    JsonValue sale = *Last("/CompleteSale").Find(S("Sale"));
    EXPECT_EQ(sale.Find(S("PaymentInformations"))->Count(), 2);
    EXPECT_EQ(sale.Find(S("ExternalPayments")), nullptr);
    EXPECT_EQ(sale.Find(S("BottomPrintableItems")), nullptr);
    EXPECT_EQ(sale.Find(S("SelectedTerminals")), nullptr) << "the last payment is no card";

    // A new order number, as the old one belongs to a completed sale and a save under it would
    // send no new request.
    Sql(S("UPDATE BV_TMPSTFICHE SET CONTROLGUID = :G"), {{S("G"), GuidOlustur()}});
    Session().PointPaymentTypeAcik = true;
    Session().Vuk507.VukFisBarkoduYazdir = true;
    PublishSession();
    ASSERT_TRUE(Save(sonuc));
    sale = *Last("/CompleteSale").Find(S("Sale"));
    // Once PointPaymentTypeAcik is on, one of the two added rows appears here, outside
    // PaymentInformations.
    EXPECT_EQ(M(sale, "ExternalPayments"),
              S(R"([{"Type":22,"Mediator":14,"Brand":206,"CardNo":"7001","Amount":3,)"
                R"("CurrencyCode":"TRY","ExchangeRate":1}])"));
    // Numbers are compared as they were written, so 25.0 would not match a plain 25.
    EXPECT_EQ(M(sale, "BottomPrintableItems"),
              S(R"([{"type":"dBarcode","barcodeData":"2026030514300001","alignment":"center",)"
                R"("barcodeType":"Code128","showText":true,"fontSize":25.0,"height":200.0,)"
                R"("width":384.0}])"));
}

// Covers where the sequence number of a request comes from: the stored counter, the value the
// terminal returns with a reply, and a fixed 1 for pairing.
TEST_P(VukTest, TheSequenceCounterAndTheShortOperations)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // Null sends 1 and leaves 2; 0 sends 1 and leaves 1.
    Sql(S("UPDATE BV_ECRDEF SET TRANSEQ = NULL"));
    EXPECT_EQ(TECRUtility::Vuk507IslemSiraNoAl(), S("1"));
    EXPECT_EQ(Value(S("SELECT TRANSEQ FROM BV_ECRDEF")).toInt(), 2);
    Sql(S("UPDATE BV_ECRDEF SET TRANSEQ = 0"));
    EXPECT_EQ(TECRUtility::Vuk507IslemSiraNoAl(), S("1"));
    EXPECT_EQ(Value(S("SELECT TRANSEQ FROM BV_ECRDEF")).toInt(), 1);

    Terminal(R"({"transactionSequence": 57})");
    // A planted value that shows whether the call writes the error code. Here it does, since the
    // terminal's reply carries one.
    m_u->pbl_strHataKodu = S("OLD");
    EXPECT_FALSE(m_u->fnVuk507_PrintOut(S("S999")));
    EXPECT_EQ(m_u->pbl_strHataKodu, S("1001"));
    EXPECT_EQ(m_u->pbl_strHataMesaji, S("Sale not found"));
    // The counter follows the terminal even when the operation failed, and the next request goes
    // out with 57.
    EXPECT_EQ(Value(S("SELECT TRANSEQ FROM BV_ECRDEF")).toInt(), 57);
    EXPECT_TRUE(m_u->fnVuk507FinalizeSale(S("{00000000-0000-0000-0000-000000000000}")) == false);
    EXPECT_EQ(M(Last("/FinalizeSale"), "TransactionHandle.TransactionSequence"), S("57"));
    EXPECT_EQ(Names(*Last("/FinalizeSale").Find(S("Sale"))),
              (QStringList{"OrderNo", "SendResponseBeforePrint", "ReceiptInformation"}));

    QString message;
    EXPECT_TRUE(m_u->Vuk507CihazEslemesi(S("127.0.0.1"), S("VK-PAIR"), m_sim->Port(), message));
    EXPECT_EQ(Names(Last("/Pairing")), QStringList{"TransactionHandle"});
    // Pairing does not use the stored count, and its serial number comes from the argument and not
    // from the session.
    EXPECT_EQ(M(Last("/Pairing"), "TransactionHandle.TransactionSequence"), S("1"));
    EXPECT_EQ(M(Last("/Pairing"), "TransactionHandle.SerialNumber"), S("VK-PAIR"));
}

// A plain HTTP error has no error code from the terminal, so only the message changes and the
// planted code stays. Pairing reports through its own argument and touches neither.
TEST_P(VukTest, StatusCodesOfTheShortOperations)
{
    ASSERT_NO_FATAL_FAILURE(Start(R"({"replies": [
        {"path": "/PrintOut", "status": 503, "body": "down"},
        {"path": "/Pairing", "status": 400, "body": "busy"}]})"));
    m_u->pbl_strHataKodu = S("OLD");
    EXPECT_FALSE(m_u->fnVuk507_PrintOut(S("S000001")));
    EXPECT_EQ(m_u->pbl_strHataMesaji, S("503 Error"));
    EXPECT_EQ(m_u->pbl_strHataKodu, S("OLD"));
    QString message;
    EXPECT_FALSE(m_u->Vuk507CihazEslemesi(S("127.0.0.1"), S("VK"), m_sim->Port(), message));
    EXPECT_EQ(message, S("400 - Busy"));
    EXPECT_EQ(m_u->pbl_strHataKodu, S("OLD")) << "pairing leaves the fields alone";
}

// The last argument decides what an unknown sale means. With true the call is a check, so finding
// nothing is a success that changes nothing; with false it is a failure carrying the terminal's
// message.
TEST_P(VukTest, GetSaleResultByOrderOrSaleNumber)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save(sonuc));

    MemTable &lines = m_belge.dxMemSatis;
    MemTable &payments = m_belge.dxMemOdeme;
    // The two planted values would show it if a check that found nothing wrote to its output
    // arguments.
    QString id = S("x"), status = S("x"), merchant, terminal, uid, acq;
    m_u->pbl_strHataKodu = S("OLD");
    EXPECT_TRUE(m_u->fnVuk507SatisSonucunuAl(QString(), id, status, merchant, terminal, uid, acq,
                                             lines, payments, S("{UNKNOWN}"), true));
    EXPECT_EQ(id, S("x")) << "a check that finds nothing changes nothing";
    EXPECT_EQ(m_u->pbl_strHataKodu, S("OLD"));

    // With a sale number given, the request holds that alone; the unknown order number passed
    // along has no effect.
    EXPECT_TRUE(m_u->fnVuk507SatisSonucunuAl(S("S000001"), id, status, merchant, terminal, uid, acq,
                                             lines, payments, S("{UNKNOWN}"), false));
    EXPECT_EQ(id, S("1"));
    EXPECT_EQ(status, S("6"));
    EXPECT_EQ(uid, S("UID-1"));
    EXPECT_EQ(acq, S("ACQ-1"));
    // Beyond 4294967295, the largest unsigned 32-bit number, so the id survives only if it is kept
    // in 64 bits throughout.
    EXPECT_GT(lines.ValueAt(0, lines.FieldIndex(S("SALEITEMID"))).toLongLong(), 5000000000LL);
    EXPECT_EQ(M(Last("/GetSaleResult"), "Sale"), S(R"({"SaleNumber":"S000001"})"));

    EXPECT_FALSE(m_u->fnVuk507SatisSonucunuAl(QString(), id, status, merchant, terminal, uid, acq,
                                              lines, payments, S("{UNKNOWN}"), false));
    EXPECT_EQ(m_u->pbl_strHataMesaji, S("Sale not found"));
}

// The answer is queued before the call that asks. After No nothing may reach the terminal; after
// Yes the copy is requested by sale number.
TEST_P(VukTest, TheReceiptCopyPrintsOnTheTerminalOnlyWhenConfirmed)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save(sonuc));
    m_messages.Answer(mrNo);
    Vuk507FisiYenidenYazdir(S("S000001"));
    EXPECT_FALSE(Paths().contains(S("/PrintOut")));
    m_messages.Answer(mrYes);
    Vuk507FisiYenidenYazdir(S("S000001"));
    EXPECT_TRUE(m_messages.Saw(S("Belge VUK507  cihazından da yazdırılacaktır.")));
    EXPECT_EQ(M(Last("/PrintOut"), "Print"), S(R"({"SaleNumber":"S000001"})"));
}

// The till first asks for the returnable sale, which gives the terminal's item ids and prices,
// then sends the partial return and reads its result. The first two paths belong to the original
// sale and are skipped in the comparison.
TEST_P(VukTest, AQuickReturnIsAPartialReturnOfTheSaleAtTheTerminal)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sale;
    ASSERT_TRUE(Save(sale));
    ReturnOfTheSale();
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save(sonuc, 3)) << sonuc.HataMetni().toStdString();
    EXPECT_EQ(Paths().mid(2), (QStringList{"/GetReturnableSale", "/PartialReturn", "/GetSaleResult",
                                           "/GetSaleResult"}))
        << "the return has no order number: its result is read by its sale number";
    EXPECT_EQ(M(Last("/GetReturnableSale"), "Sale"), S(R"({"SaleNumber":"S000001"})"));

    const JsonValue sale2 = *Last("/PartialReturn").Find(S("Sale"));
    EXPECT_EQ(Names(sale2),
              (QStringList{"RelatedSaleId",     "ReceiptInformation",    "RefererApp",
                           "RefererAppVersion", "MainDocumentType",      "GrossPrice",
                           "TotalPrice",        "SendPhoneNotification", "SendEMailNotification",
                           "NotificationPhone", "NotificationEMail",     "ShowCreditCardMenu",
                           "SkipAmountCash",    "AddedSaleItems",        "PaymentInformations",
                           "SelectedSlots",     "CustomerParty",         "SendResponseBeforePrint",
                           "CardReadTimeout",   "AllowDismissCardRead",  "TryAgainOnPaymentFailure",
                           "AdditionalInfo"}));
    EXPECT_EQ(M(sale2, "RelatedSaleId"), S("1")) << "a bare number";
    // Save hands over 113 as the net total for a return too, so this is not the 45 of the single
    // item.
    EXPECT_EQ(M(sale2, "GrossPrice"), S("113"));
    EXPECT_EQ(M(sale2, "TotalPrice"), S("113"));
    ASSERT_EQ(sale2.Find(S("AddedSaleItems"))->Count(), 1) << "the line without VAT stays off";
    const JsonValue &item = sale2.Find(S("AddedSaleItems"))->At(0);
    EXPECT_EQ(Names(item), (QStringList{"ItemQuantity", "UnitPriceAmount", "ReturnAmount",
                                        "ReservedText", "RelatedSaleItemId"}));
    EXPECT_EQ(M(item, "UnitPriceAmount"), S("45")) << "the terminal's price: 90 for two";
    EXPECT_EQ(M(item, "ReturnAmount"), S("45"));
    // The type is asked for directly, because M would give the same text for a number and a
    // string.
    EXPECT_TRUE(item.Find(S("RelatedSaleItemId"))->IsNumber());
    const JsonValue &refund = sale2.Find(S("PaymentInformations"))->At(0);
    EXPECT_EQ(Names(refund), (QStringList{"Mediator", "Amount", "RelatedPaymentId", "IsVoid"}));
    // The refund refers to the cash payment by the id the terminal gave it when the sale was
    // saved.
    EXPECT_EQ(M(refund, "RelatedPaymentId"), VukHizliIadeDegerleri().strNakitOdemeId);
    EXPECT_EQ(M(refund, "IsVoid"), S("true"));
    EXPECT_EQ(M(sale2, "CustomerParty.TaxOfficeName"), S("Kadıköy & Üsküdar"))
        << "the return sends the customer as it stands";

    // The number is padded to three digits, so receipt number 2 gives R000002.
    EXPECT_EQ(sonuc.strExtID,
              S("R000") + QString::number(sonuc.iEcrFisNo).rightJustified(3, QLatin1Char('0')));
    EXPECT_GT(sonuc.iEcrFisNo, 1);
    MemTable &t = m_belge.dxMemSatis;
    EXPECT_DOUBLE_EQ(t.ValueAt(0, t.FieldIndex(S("PRICE"))).toDouble(), 50.0)
        << "the terminal's price does not reach the return document";
    EXPECT_GT(t.ValueAt(0, t.FieldIndex(S("SALEITEMID"))).toLongLong(), 5000000000LL);
    EXPECT_FALSE(Payment(0, "BNACCOUNTNO").isEmpty()) << "the refund's id at the terminal";
}

// Three ways a return can fail: refused before it is sent, left unfinished by the terminal, or
// without a result until the till stops asking. Each attempt works on the same return rows.
TEST_P(VukTest, ReturnsTheTerminalRefusesOrDoesNotFinish)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sale;
    ASSERT_TRUE(Save(sale));
    ReturnOfTheSale();

    Terminal(R"({"notEligible": true})");
    TSatisCihaziSonucu refused;
    ASSERT_FALSE(Save(refused, 3));
    EXPECT_EQ(refused.HataMesaji,
              S("Satış kısmi iadeye uygun değildir. Lütfen daha sonra tekrar deneyin.\r\n\r\n"
                "The sale is not eligible for partial return yet."));

    // The result is read again a second later while the terminal is not ready.
    Terminal(R"({"notEligible": false, "returnStatus": "23", "returnReadFailures": 2})");
    // Only requests after this point count, since the sale and the refused return have already
    // read results.
    const int before = Paths().size();
    TSatisCihaziSonucu incomplete;
    ASSERT_FALSE(Save(incomplete, 3));
    EXPECT_EQ(incomplete.HataMetni(), S("23 - Tamamlanmamış satış."));
    EXPECT_EQ(Paths().mid(before).count(S("/GetSaleResult")), 6);

    // A terminal that never gives the result: the reads stop after two minutes.
    Terminal(R"({"returnStatus": "2", "returnReadFailures": 100000})");
    // At the scale of this fixture the limit comes after about 1.2 s, long before the scripted
    // failures run out.
    TSatisCihaziSonucu waiting;
    ASSERT_FALSE(Save(waiting, 3));
    EXPECT_EQ(waiting.HataMetni(), S("2 - Ödeme bekliyor."));
}

TEST_P(VukTest, AReturnLineTheSaleDoesNotKnowStopsTheReturnBeforeItIsSent)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sale;
    ASSERT_TRUE(Save(sale));
    ReturnOfTheSale();
    MemTable &t = m_belge.dxMemSatis;
    // The first row is the line taken from the sale. With a GUID the sale does not contain and no
    // stored item id, nothing is left to match it by.
    t.First();
    t.Edit();
    t.FieldByName(S("ECRGUID")).SetValue(GuidOlustur());
    t.FieldByName(S("SALEITEMID")).Clear();
    t.Post();
    TSatisCihaziSonucu sonuc;
    ASSERT_FALSE(Save(sonuc, 3));
    EXPECT_EQ(sonuc.HataMetni(),
              S("-1003 - (Vuk507 PartialReturn Error) Satılan malzemenin terminaldeki numarası "
                "sayı değil: \"\"."));
    // The failure comes before anything is sent, so the terminal has nothing to undo.
    EXPECT_FALSE(Paths().contains(S("/PartialReturn")));
}

// Here the terminal takes just the card part of a receipt. The test goes through a receipt without
// a card, a dispatch, a payment, its repetition and a refund, each with the requests it may cause.
TEST_P(VukTest, Vuk509TakesTheCardPartOnceAndItsRefund)
{
    ASSERT_NO_FATAL_FAILURE(Start509());
    Receipt();
    Customer(0, "Ali");
    MemTable cashOnly;
    // The structure has to be copied and the table opened before a row can be appended.
    cashOnly.CopyStructureFrom(m_belge.dxMemOdeme);
    cashOnly.Open();
    cashOnly.Append();
    cashOnly.FieldByName(S("TYPE_")).SetValue(0);
    cashOnly.FieldByName(S("TOTAL")).SetValue(113.0);
    cashOnly.Post();
    TSatisCihaziSonucu cash;
    TSatisCihaziIstegi istek;
    istek.Satirlar = &m_belge.dxMemSatis;
    istek.Odemeler = &cashOnly;
    ASSERT_TRUE(Vuk509SatisiGonder(istek, cash));
    istek.BelgeTipi = 4;
    istek.Odemeler = &m_belge.dxMemOdeme;
    ASSERT_TRUE(Vuk509SatisiGonder(istek, cash)) << "a dispatch goes without the terminal";
    // Both saves succeeded without a single request: the first has no card row, the second has one
    // but is of a type that needs no terminal.
    EXPECT_TRUE(Paths().isEmpty());

    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save509(sonuc)) << sonuc.HataMetni().toStdString();
    EXPECT_EQ(Paths(), (QStringList{"/GetPaymentResult", "/StartPayment"}));
    EXPECT_TRUE(m_messages.All().isEmpty()) << "5059, no earlier result, is not shown";
    EXPECT_EQ(M(Last("/GetPaymentResult"), "PaymentResult"),
              S(R"({"SaleReference":"2026030514300009"})"));
    const JsonValue payment = *Last("/StartPayment").Find(S("Payment"));
    EXPECT_EQ(Names(payment),
              (QStringList{"SaleReference", "Amount", "CurrencyCode", "OperationType",
                           "SelectedTerminals", "SelectedSlots", "PinEntryTimeout",
                           "AllowDismissCardRead", "AdditionalInfo"}));
    // The card row alone; the 42.50 in cash never reaches this terminal.
    EXPECT_EQ(M(payment, "Amount"), S("70.5"));
    EXPECT_EQ(M(payment, "SelectedTerminals"), S(R"(["GARANTI-1"])"));
    EXPECT_EQ(M(payment, "AdditionalInfo"),
              S(R"({"isResponseBeforePrintEnabled":true,"print":true,)"
                R"("isCustomerReceiptPrintEnabled":true,"isMerchantReceiptPrintEnabled":true,)"
                R"("receiptImage":false,"receiptWidth":"80mm"})"));
    // The receipt's own barcode serves as the external id, and no receipt number comes from this
    // terminal.
    EXPECT_EQ(sonuc.strExtID, S("2026030514300009"));
    EXPECT_EQ(sonuc.iEcrFisNo, 0);
    EXPECT_TRUE(Payment(1, "POSACQID").startsWith(S("AQR-")));
    EXPECT_TRUE(Payment(1, "POSAUTHCODE").startsWith(S("AU")));
    EXPECT_TRUE(Payment(1, "POSTERMINALID").startsWith(S("TX")));
    EXPECT_TRUE(Payment(1, "OWING").startsWith(S("RRN")));
    EXPECT_EQ(Payment(1, "SERIALNO"), S("411111******1111"));

    // A second attempt of the same receipt finds the payment taken.
    TSatisCihaziSonucu again;
    ASSERT_TRUE(Save509(again));
    // The repeated save gets its answer from the check for an earlier result, so the card is
    // charged once.
    EXPECT_EQ(Paths().count(S("/StartPayment")), 1);
    EXPECT_EQ(again.strExtID, S("2026030514300009"));

    // The refund of two card rows cancels their sum and marks the first.
    MemTable &o = m_belge.dxMemOdeme;
    o.Append();
    o.FieldByName(S("TYPE_")).SetValue(1);
    o.FieldByName(S("TOTAL")).SetValue(5.255);
    o.FieldByName(S("ECRGUID")).SetValue(GuidOlustur());
    o.Post();
    TSatisCihaziSonucu refund;
    ASSERT_TRUE(Save509(refund, 2)) << refund.HataMetni().toStdString();
    EXPECT_EQ(Paths().mid(Paths().size() - 2),
              (QStringList{"/GetPaymentResult", "/CancelPayment"}));
    const JsonValue cancel = *Last("/CancelPayment").Find(S("Cancel"));
    EXPECT_EQ(Names(cancel), (QStringList{"Amount", "AcquirerReference", "PinEntryTimeout",
                                          "AllowDismissCardRead", "AdditionalInfo"}));
    // 70.5 and 5.255 add up to 75.755, which goes out rounded to two decimals.
    EXPECT_EQ(M(cancel, "Amount"), S("75.76"));
    // The whole reference: a later refund needs all of it.
    EXPECT_EQ(Payment(1, "POSAUTHCODE"), S("2026030514300009"));
    EXPECT_TRUE(Log().contains(S("Gonderilen : ")));
}

// An abandoned payment and one that failed have different messages. An error while looking for an
// earlier result is shown to the cashier but does not stop the payment, unlike code 5059, which
// passes silently.
TEST_P(VukTest, Vuk509RefusalsAndAnEarlierResultThatIsAnError)
{
    ASSERT_NO_FATAL_FAILURE(Start509());
    Receipt();
    Customer(0, "Ali");
    Terminal(R"({"hasAbondon": true})");
    TSatisCihaziSonucu abandoned;
    ASSERT_FALSE(Save509(abandoned));
    EXPECT_EQ(abandoned.HataMetni(), S("VUK 509 odeme islemi reddedildi veya iptal edildi."));
    // The flag of the step before is taken back explicitly, so that this save meets the failed
    // payment and not the abandoned one.
    Terminal(R"({"hasAbondon": false, "paymentSuccessful": false})");
    TSatisCihaziSonucu failed;
    ASSERT_FALSE(Save509(failed));
    EXPECT_EQ(failed.HataMetni(), S("VUK 509 odeme islemi basarili tamamlanamadi."));

    Terminal(R"({"paymentSuccessful": true, "paymentResultErrorCode": 77})");
    TSatisCihaziSonucu sonuc;
    ASSERT_TRUE(Save509(sonuc));
    EXPECT_TRUE(m_messages.Saw(S("Hata [77]: Payment not found")));
    EXPECT_EQ(Paths().last(), S("/StartPayment")) << "the payment is started all the same";
}

TEST_P(VukTest, ReportsAndEndOfDayOfBothTerminals)
{
    // Each scripted reply serves one call, in this order, whichever terminal type asks, because
    // both use the same path. The fourth end of day finds the list used up and gets the
    // simulator's own answer.
    ASSERT_NO_FATAL_FAILURE(Start(R"({"replies": [
        {"path": "/PerformEOD", "times": 1, "status": 500, "body": "down"},
        {"path": "/PerformEOD", "times": 1, "status": 200, "body": "{\"HasError\":false,\"Message\":\"\",\"ErrorCode\":\"\",\"Data\":{}}"},
        {"path": "/PerformEOD", "times": 1, "status": 200, "body": "{\"HasError\":false,\"Message\":\"\",\"ErrorCode\":\"\"}"}]})"));
    // Both types share the address and differ in the terminal number, which shows whose settings a
    // request was made with.
    Session().Vuk509 = Session().Vuk507;
    Session().Vuk509.VukTerminalNo = S("VK509");
    PublishSession();
    QString text;
    ASSERT_TRUE(m_u->fnVuk507XRaporuAl(text));
    EXPECT_EQ(text, S("X RAPORU\nTOPLAM 0,00\nXReport"));
    EXPECT_EQ(Names(Last("/CreateReport")), (QStringList{"ReportType", "TransactionHandle"}));
    ASSERT_TRUE(m_u->fnVuk509ZRaporuAl(text));
    EXPECT_EQ(text, S("X RAPORU\nTOPLAM 0,00\nZReport"));
    EXPECT_EQ(M(Last("/CreateReport"), "TransactionHandle.SerialNumber"), S("VK509"));

    m_u->pbl_strHataKodu = S("OLD");
    EXPECT_FALSE(m_u->fnVuk507GunsonuAl(text));
    EXPECT_EQ(m_u->pbl_strHataMesaji, S("500 Error"));
    EXPECT_EQ(m_u->pbl_strHataKodu, S("OLD"));
    EXPECT_EQ(M(Last("/PerformEOD"), "PerformEOD"),
              S(R"({"AdditionalInfo":{"print":true,"receiptImage":true,"useSummary":false,)"
                R"("receiptWidth":"80mm","headUnmaskLength":4,"tailUnmaskLength":4}})"));
    // Data that is present but lacks gunSonu is an error and sets the code, whereas the HTTP error
    // before it left the code alone. A reply with no Data at all is accepted with an empty text.
    EXPECT_FALSE(m_u->fnVuk509GunsonuAl(text)) << "Data without gunSonu";
    EXPECT_EQ(m_u->pbl_strHataKodu, S("-1003"));
    EXPECT_EQ(m_u->pbl_strHataMesaji,
              S("(Vuk509 PerformEOD Error) Terminalin yanıtında \"gunSonu\" bilgisi yok."));
    EXPECT_TRUE(m_u->fnVuk507GunsonuAl(text)) << "no Data at all";
    EXPECT_TRUE(text.isEmpty());
    ASSERT_TRUE(m_u->fnVuk507GunsonuAl(text));
    EXPECT_EQ(text, S("GUN SONU\nTOPLAM 0,00"));
}

// For each way an answer can go wrong, the next save after a restart must end with exactly one
// sale. If the terminal had made it, the check by order number settles it; if not, CompleteSale
// goes once more under the same number.
TEST_P(VukTest, ASaleWhoseAnswerWentWrongIsSettledByItsOrderNumberNeverSentTwice)
{
    struct Case
    {
        const char *name;
        const char *entry;
        bool processed; // the terminal made the sale before the answer went wrong
    };
    // With afterService the terminal does its work before the answer is spoiled. The delay of 2500
    // ms lies beyond the till's 1.2 s, so that case is a time-out on a sale that exists.
    const Case cases[] = {
        {"answer lost", R"("afterService": true, "action": "drop")", true},
        {"answer cut", R"("afterService": true, "action": "drop-mid-body")", true},
        {"answer after the till stopped waiting", R"("afterService": true, "delayMs": 2500)", true},
        {"answer without the invoice number",
         R"("status": 200, "body": "{\"HasError\":false,\"Message\":\"\",\"ErrorCode\":\"\",\"TransactionHandle\":{\"TransactionSequence\":9},\"Data\":{\"FinancialDocuments\":[{\"Type\":{\"Id\":\"1\"}}]}}")",
         false},
        {"a server error", R"("status": 502, "body": "bad gateway")", false},
        {"connection dropped before the terminal did anything", R"("action": "drop")", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fault applies to a single CompleteSale, so a second one is answered normally.
        ASSERT_NO_FATAL_FAILURE(
            Start(QByteArray(R"({"replies": [{"path": "/CompleteSale", "times": 1, )") + c.entry +
                  "}]}"));
        m_belge.dxMemSatis.EmptyTable();
        m_belge.dxMemOdeme.EmptyTable();
        Receipt();
        Customer(0, "Ali");
        TSatisCihaziSonucu sonuc;
        EXPECT_FALSE(Save(sonuc));
        EXPECT_TRUE(sonuc.YeniBelgeGuid.isEmpty()) << "the order number stays";
        EXPECT_EQ(Count("salesCompleted"), c.processed ? 1 : 0);
        EXPECT_EQ(OpenAttempts("VUK507"), 1);

        // The till gives up at about 1.2 s and the answer is due at 2.5 s; waiting 1.5 s more
        // reaches 2.7 s.
        QThread::msleep(1500); // a late answer has come and gone
        // Leaves the stored attempt as the utility's only link to the first save.
        Restart();
        TSatisCihaziSonucu again;
        ASSERT_TRUE(Save(again)) << again.HataMetni().toStdString();
        EXPECT_EQ(Count("salesCompleted"), 1) << "one sale";
        // A CompleteSale the terminal never took went once more, under the same number.
        EXPECT_EQ(Paths().count(S("/CompleteSale")), c.processed ? 1 : 2);
        // The last request shows how the attempt was settled: by reading the result, or by the
        // sale that had not been made yet.
        EXPECT_EQ(Paths().last(), c.processed ? S("/GetSaleResult") : S("/CompleteSale"));
        EXPECT_EQ(again.strExtID, S("S000001"));
        EXPECT_EQ(again.iEcrFisNo, 1);
        EXPECT_EQ(again.strEcrFisUid, S("UID-1"));
        EXPECT_EQ(Payment(1, "SERIALNO"), S("411111******1111")) << "the card details come too";
        EXPECT_EQ(OpenAttempts("VUK507"), 0);
        Sql(S("DELETE FROM BV_DEVICEATTEMPT"));
    }
}

// Status 2 is neither done nor refused. The till must not send the sale again, give out a new
// number or close the attempt, because the customer may still be paying.
TEST_P(VukTest, ASaleTheTerminalIsStillWorkingOnIsNotSentAgain)
{
    ASSERT_NO_FATAL_FAILURE(Start(
        R"({"replies": [{"path": "/CompleteSale", "times": 1, "afterService": true, "action": "drop"}]})"));
    Receipt();
    Customer(0, "Ali");
    Terminal(R"({"saleStatus": "2"})");
    TSatisCihaziSonucu sonuc;
    EXPECT_FALSE(Save(sonuc));
    TSatisCihaziSonucu again;
    EXPECT_FALSE(Save(again));
    EXPECT_TRUE(again.HataMetni().contains(S("Ödeme bekliyor.")))
        << again.HataMetni().toStdString();
    EXPECT_TRUE(again.YeniBelgeGuid.isEmpty());
    // Asked of the terminal itself, so it covers both saves together.
    EXPECT_EQ(Count("completeSaleRequests"), 1);
    EXPECT_EQ(OpenAttempts("VUK507"), 1);
}

// The VUK 509 counterpart: the stored attempt and the fixed SaleReference lead the restarted till
// to the payment already taken, and its card fields are filled from that result.
TEST_P(VukTest, Vuk509APaymentWhoseAnswerWasLostIsSettledByItsReference)
{
    ASSERT_NO_FATAL_FAILURE(Start509(
        R"({"replies": [{"path": "/StartPayment", "times": 1, "afterService": true, "action": "drop"}]})"));
    Receipt();
    Customer(0, "Ali");
    TSatisCihaziSonucu sonuc;
    EXPECT_FALSE(Save509(sonuc));
    EXPECT_EQ(Count("paymentsTaken"), 1);
    EXPECT_EQ(OpenAttempts("VUK509"), 1);
    Restart();
    TSatisCihaziSonucu again;
    ASSERT_TRUE(Save509(again)) << again.HataMetni().toStdString();
    EXPECT_EQ(Count("paymentsTaken"), 1);
    // The request count is checked next to the payment count, because a repeated request that the
    // terminal ignored would leave the latter at 1.
    EXPECT_EQ(Count("startPaymentRequests"), 1);
    EXPECT_EQ(again.strExtID, S("2026030514300009"));
    EXPECT_TRUE(Payment(1, "POSAUTHCODE").startsWith(S("AU")));
    EXPECT_EQ(OpenAttempts("VUK509"), 0);
}

// Leaving the wait form does not stop the terminal. The record must stay open even when the late
// answer arrives, and the next save has to settle it by asking. Both terminal types follow the
// same steps with their own form, path and counter.
TEST_P(VukTest, VazgecLeavesTheSaleOpenAndTheNextSaveSettlesItWithOneSale)
{
    struct Case
    {
        const char *name;
        bool vuk509;
        const char *path;
        const char *form;
        const char *device;
        const char *counter;
    };
    const Case cases[] = {
        {"VUK507 sale", false, "/CompleteSale", "formECRPrintVuk507", "VUK507", "salesCompleted"},
        {"VUK509 card payment", true, "/StartPayment", "formECRPrintVuk509", "VUK509",
         "paymentsTaken"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "Vazgeç" comes after 100 ms; the terminal answers after 700 ms, within the
        // till's time-out, when the cashier has already left.
        const QByteArray scenario = QByteArray(R"({"replies": [{"path": ")") + c.path +
                                    R"(", "times": 1, "afterService": true, "delayMs": 700}]})";
        if (c.vuk509)
            ASSERT_NO_FATAL_FAILURE(Start509(scenario));
        else
            ASSERT_NO_FATAL_FAILURE(Start(scenario));
        m_belge.dxMemSatis.EmptyTable();
        m_belge.dxMemOdeme.EmptyTable();
        Receipt();
        Customer(0, "Ali");
        // The list of messages runs on from case to case, and the comparisons below expect exactly
        // one text.
        m_messages.Clear();
        const auto save = [&](TSatisCihaziSonucu &r) { return c.vuk509 ? Save509(r) : Save(r); };

        bool tapped = false;
        // Set up before the save, which blocks until the form is left.
        VazgecWhenOffered(c.form, tapped);
        TSatisCihaziSonucu sonuc;
        EXPECT_FALSE(save(sonuc));
        EXPECT_TRUE(tapped);
        EXPECT_EQ(sonuc.HataMesaji, DeviceWaitForm::BelgeAcikKaldiMetni());
        EXPECT_TRUE(sonuc.HataGosterildi) << "the form told the cashier";
        EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BelgeAcikKaldiMetni()});
        // The worker has to finish first: the terminal answers after 700 ms, and counting earlier
        // could miss the sale or the worker's last step.
        ASSERT_TRUE(LeftWorkersEnded());
        EXPECT_EQ(Count(c.counter), 1) << "the terminal did it after the cashier left";
        EXPECT_EQ(OpenAttempts(c.device), 1) << "the late answer leaves the record open";
        EXPECT_EQ(m_messages.Texts(), QStringList{DeviceWaitForm::BelgeAcikKaldiMetni()})
            << "nothing more once the cashier has left";

        TSatisCihaziSonucu again;
        ASSERT_TRUE(save(again)) << again.HataMetni().toStdString();
        EXPECT_EQ(Count(c.counter), 1) << "settled by the terminal's result, not sent again";
        EXPECT_EQ(Paths().count(S(c.path)), 1);
        EXPECT_FALSE(again.strExtID.isEmpty());
        EXPECT_EQ(OpenAttempts(c.device), 0);
        Sql(S("DELETE FROM BV_DEVICEATTEMPT"));
    }
}

// TEST_P only defines the tests; they run once their suite is instantiated with parameters, and
// this is the line that names VukTest for it.
RUVO_ENGINE_TEST_SUITE(VukTest);
