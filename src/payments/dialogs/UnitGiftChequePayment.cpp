/*
 * Takes a gift cheque number, has the head office judge it and turns the answer into a payment
 * amount. HediyeCekileOdeme sets the totals and runs the form; entering the number starts
 * HediyeCekiniKontrolEt, which checks the cheque's status, asks HarcamaSiniriniBul for the limit
 * the open sales document gives it, and passes straight on to HediyeCekiOdemesiniOnayla. That last
 * step caps the amount at what is still due, sets the session's exchange types and closes the
 * dialog.
 */
#include "UnitGiftChequePayment.h"

#include <QDate>
#include <QSet>

#include "DocumentCodes.h"
#include "ItemLookups.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitGiftChequePayment.h"
#include "db/Query.h"

TformGiftChequePayment::TformGiftChequePayment(QWidget *parent)
    : TOdemeDiyalogu(parent)
    , ui(std::make_unique<Ui::TformGiftChequePayment>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    currEdtToplam = ui->currEdtToplam;
    currEdtOdenen = ui->currEdtOdenen;
    currEdtKalan = ui->currEdtKalan;
    edtHediyeCekNo = ui->edtHediyeCekNo;
    currEdtTutar = ui->currEdtTutar;
    lblOperation_HediyeCekiGetir = ui->lblOperation_HediyeCekiGetir;
    TasarimiBagla({currEdtToplam, currEdtOdenen, currEdtKalan, edtHediyeCekNo, currEdtTutar});
    lblOperation_HediyeCekiGetir->SetClickHandler([this] { HediyeCekiniKontrolEt(); });
    // The panel of "Tamam" is hidden because a successful cheque lookup completes the payment by
    // itself; its click handler does nothing here.
    lblButtons_Tamam->parentWidget()->hide();
    EnterIleCalistir(edtHediyeCekNo, [this] { HediyeCekiniKontrolEt(); });
    FormCreate();
}

TformGiftChequePayment::~TformGiftChequePayment() = default;

void TformGiftChequePayment::FormShow()
{
    TOdemeDiyalogu::FormShow();
    currEdtToplam->DegerAta(fltToplam);
    currEdtOdenen->DegerAta(fltOdenen);
    currEdtKalan->DegerAta(fltKalan);
    currEdtTutar->DegerAta(0);
    frmNumpad1->xActiveControl = edtHediyeCekNo;
    Odakla(edtHediyeCekNo);
}

// VerilecekTip chooses what the cheque is measured against: 1 is a department and 11 a group, both
// needing every counted line to match, 0 is the document's net total, and other values carry no
// limit. A sinir of 0 is read by the caller as no limit.
bool TformGiftChequePayment::HarcamaSiniriniBul(const THediyeCekiBilgisi &cek, double &sinir)
{
    sinir = 0;
    TSatisBelgesi *belge = AcikSatisBelgesi();
    bool toplamVar = true;
    double toplam = 0;
    if (cek.VerilecekTip == 1 || cek.VerilecekTip == 11) {
        if (!belge)
            return true;
        MemTable &t = belge->dxMemSatis;
        // The loops below move the table's cursor, so the current record is remembered and
        // restored on both ways out.
        const int recId = t.RecId();
        if (cek.VerilecekTip == 11) {
            // Collects the items that belong to the cheque's group. Without a connection or a
            // query result the set stays empty, no line is stamped, and the check below goes by
            // whatever strGrupKodu already holds.
            QSet<int> grup;
            if (Database *db = belge->LokalBaglanti()) {
                Query q(*db);
                if (OpenQuery(QStringLiteral("SELECT ITEMREF, MAX(GROUPVALUE) AS GROUPVALUE "
                                             "FROM BV_PROMOTION PRM XXNOLOCKXX WHERE PRM.TYPE_ = 1 "
                                             "AND PRM.LINETYPE = 103 AND PRM.GROUPVALUE = :DEGER "
                                             "GROUP BY ITEMREF"),
                              q, {{QStringLiteral("DEGER"), cek.VerilecekDeger}})) {
                    for (q.First(); !q.Eof(); q.Next())
                        grup.insert(q.FieldByName(QStringLiteral("ITEMREF")).AsInteger());
                }
            }
            t.DisableControls();
            for (t.First(); !t.Eof(); t.Next()) {
                const int tip = t.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
                if ((tip == stSatis || tip == stSiparis) &&
                    grup.contains(t.FieldByName(QStringLiteral("ITEMREF")).AsInteger())) {
                    // Stamping the group code on the line lets the loop below compare groups the
                    // same way as departments.
                    t.Edit();
                    t.FieldByName(QStringLiteral("strGrupKodu")).SetValue(cek.VerilecekDeger);
                    t.Post();
                }
            }
            t.EnableControls();
        }
        for (t.First(); !t.Eof(); t.Next()) {
            const int tip = t.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
            // Other line types, and lines whose net amount is not above zero, neither block the
            // cheque nor count towards the total.
            if ((tip != stSatis && tip != stSiparis) ||
                !(t.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat() > 0))
                continue;
            const QString deger =
                cek.VerilecekTip == 1
                    ? ReyonKoduGetir(t.FieldByName(QStringLiteral("ITEMREF")).AsInteger(),
                                     belge->LokalBaglanti())
                    : t.FieldByName(QStringLiteral("strGrupKodu")).AsString();
            // One line from another department or group refuses the whole cheque rather than
            // lowering its limit.
            if (deger != cek.VerilecekDeger) {
                t.GotoRecId(recId);
                ShowWarningMessage((cek.VerilecekTip == 1
                                        ? Tr("Bu hediye çeki sadece %s reyonu için kullanılabilir.")
                                        : Tr("Bu hediye çeki sadece %s grubu için kullanılabilir."))
                                       .replace(QLatin1String("%s"), cek.VerilecekDeger));
                return false;
            }
            // The limit's base includes tax: a line with a tax base of 100 and tax of 18 adds 118.
            toplam += t.FieldByName(QStringLiteral("VATMATRAH")).AsFloat() +
                      t.FieldByName(QStringLiteral("VATAMNT")).AsFloat();
        }
        t.GotoRecId(recId);
    } else if (cek.VerilecekTip == 0) {
        if (belge && !belge->dxMemTotals.IsEmpty()) {
            belge->dxMemTotals.First();
            toplam = belge->dxMemTotals.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
        }
    } else {
        // For these types the method returns before LimitTipi is looked at, so even a fixed limit
        // is not applied.
        toplamVar = false;
    }
    if (!toplamVar)
        return true;
    // Type 0 is a percentage of the total: 20 percent of 250 gives 50.00. Type 1 is a fixed
    // amount, and another type leaves the limit at 0.
    if (cek.LimitTipi == 0)
        sinir = RoundAmount(-2, toplam * cek.LimitDegeri / 100);
    else if (cek.LimitTipi == 1)
        sinir = cek.LimitDegeri;
    return true;
}

// Only status 0 goes on to the limit and the payment. The other statuses leave the dialog open, so
// another number can be tried.
void TformGiftChequePayment::HediyeCekiniKontrolEt()
{
    const QString no = edtHediyeCekNo->text();
    if (no.trimmed().isEmpty())
        return;
    const THediyeCekiBilgisi cek = MerkezdenHediyeCekiSorgula(no);
    switch (cek.Durum) {
    case 0:
        break;
    case -1:
        ShowWarningMessage(Tr("Hediye çeki bulunamadı."));
        return;
    case -2:
        ShowWarningMessage(Tr("Hediye çekinin geçerlilik süresi bitmiştir."));
        return;
    case -3:
        ShowWarningMessage(
            Tr("Bu hediye çeki %s tarihinden önce kullanılamaz.")
                .replace(QLatin1String("%s"),
                         QDate::fromString(cek.BaslangicTarihi, QStringLiteral("yyyyMMdd"))
                             .toString(QStringLiteral("dd.MM.yyyy"))));
        return;
    case -4: {
        QString metin = Tr("Bu hediye çeki %s - %s saatleri arasında kullanılabilir");
        // Each placeholder is replaced at its own position; a replace of all "%s" would put the
        // start time in both places.
        metin.replace(metin.indexOf(QLatin1String("%s")), 2, cek.BaslangicSaati);
        metin.replace(metin.indexOf(QLatin1String("%s")), 2, cek.BitisSaati);
        ShowWarningMessage(metin);
        return;
    }
    case 1:
        ShowWarningMessage(Tr("Bu hediye çeki daha önce kullanılmış."));
        return;
    case 2:
        ShowWarningMessage(Tr("İptal edilmiş hediye çeki kullanilamaz."));
        return;
    default:
        return;
    }
    double sinir = 0;
    if (!HarcamaSiniriniBul(cek, sinir))
        return;
    // A cheque without a value shows 0 and the dialog stays open.
    if (!(cek.Tutar > 0)) {
        currEdtTutar->DegerAta(0);
        return;
    }
    double tutar = cek.Tutar;
    // With a cheque of 100 and a limit of 50 the amount becomes 50; with a limit of 0 it stays
    // 100.
    if (sinir > 0 && tutar > sinir)
        tutar = sinir;
    currEdtTutar->DegerAta(tutar);
    HediyeCekiOdemesiniOnayla();
}

void TformGiftChequePayment::HediyeCekiOdemesiniOnayla()
{
    if (!TutarGecerli(currEdtTutar, currEdtKalan->Deger()))
        return;
    if (!(currEdtTutar->Deger() > 0)) {
        ShowWarningMessage(Tr("Tutar girilmelidir."));
        currEdtTutar->setFocus();
        return;
    }
    // A cheque worth more than what is due pays only the rest: 50 against 30 remaining becomes 30.
    if (currEdtTutar->Deger() > currEdtKalan->Deger())
        currEdtTutar->DegerAta(currEdtKalan->Deger());
    // Set only after the checks have passed, so a cancelled or refused cheque leaves the session's
    // values alone.
    Session().OdemeGENEXCTYPE = 1;
    Session().OdemeLINEEXCTYPE = 1;
    accept();
}

bool TformGiftChequePayment::HediyeCekileOdeme(double fltTutar, bool boolTaksitliSatisEkrani,
                                               double &fltOdenen, double fltKalan,
                                               QString &strCekNo)
{
    TformGiftChequePayment form;
    form.fltToplam = fltTutar;
    form.fltOdenen = fltOdenen;
    form.fltKalan = fltKalan;
    form.boolTaksitliSatisEkrani = boolTaksitliSatisEkrani;
    if (form.exec() != QDialog::Accepted)
        return false;
    // The argument changes its meaning here: it came in as the amount already paid and goes back
    // as the amount of this cheque.
    fltOdenen = form.currEdtTutar->Deger();
    strCekNo = form.edtHediyeCekNo->text();
    return true;
}
