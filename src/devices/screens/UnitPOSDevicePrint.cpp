#include "UnitPOSDevicePrint.h"

#include <QLabel>
#include <QScopeGuard>

#include "DeviceAttempts.h"
#include "DeviceThreads.h"
#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "LogMasking.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "ZCounters.h"
#include "app/Text.h"
#include "bank/BankAttempt.h"

TformPOSDevicePrint::TformPOSDevicePrint(QWidget *parent)
    : DeviceWaitForm(Tr("Ödeme alınıyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formPOSDevicePrint"));
    dxMemOdeme.setObjectName(QStringLiteral("dxMemOdeme"));
    lblCaptionAlt = new QLabel(Panel1);
    lblCaptionAlt->setObjectName(QStringLiteral("lblCaptionAlt"));
    lblCaptionAlt->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(18);
    f.setBold(true);
    lblCaptionAlt->setFont(f);
    resize(550, 209);
    FormCreate();
    // The terminal's texts reach the lower line from the worker, queued.
    TECRUtility *u = ECRUtilityOlustur();
    connect(u, &TECRUtility::AltMesajDegisti, lblCaptionAlt, &QLabel::setText,
            Qt::QueuedConnection);
}

TformPOSDevicePrint::~TformPOSDevicePrint() = default;

void TformPOSDevicePrint::FormShow()
{
    DeviceWaitForm::FormShow();
    const QRect r = Panel1->rect();
    LabelCaption->setGeometry(r.adjusted(8, 0, -8, -50));
    lblCaptionAlt->setGeometry(8, r.height() - 50, r.width() - 16, 40);
}

bool TformPOSDevicePrint::BankaPOSIslemi(double fltTutar, quint8 FBelgeTipi, int iTaksitSayisi,
                                         TBankaPOSSonucu &sonuc, const QString &strBelgeGuid)
{
    bool ok = false;
    bool birakildi = false;
    KasiyerKarariyla([&](TKasiyerKarari karar) {
        auto sahip = DeviceWaitForm::Yeni<TformPOSDevicePrint>();
        TformPOSDevicePrint &form = *sahip;
        form.SetBirakmaMetni(DeviceWaitForm::BelgeAcikKaldiMetni());
        form.pbl_fltTutar = fltTutar;
        form.pbl_FBelgeTipi = FBelgeTipi;
        form.pbl_iTaksitSayisi = iTaksitSayisi;
        // Set by the worker right before it runs: a worker left behind still
        // reads the operation of its own sale until it ends.
        form.m_belgeGuid = strBelgeGuid;
        form.m_karar = karar;
        form.exec();
        if (form.BeklemeBirakildi()) {
            // The record stays open; the next try asks the terminal about it.
            birakildi = true;
            return TDenemeSonucBilgisi();
        }
        sonuc = form.pbl_Sonuc;
        ok = form.pbl_boolResult;
        const TBankaIslemi &islem = BankaIslemi();
        return form.WorkerStarted() && islem.Calisti ? islem.Sonuc : TDenemeSonucBilgisi();
    });
    if (birakildi) {
        sonuc = TBankaPOSSonucu();
        return false;
    }
    if (ok) {
        const TBankaIslemi &islem = BankaIslemi();
        sonuc.pbl_fltIslemTutari = islem.Calisti ? islem.IslemTutari : fltTutar;
        sonuc.pbl_iPBZNo = islem.Calisti ? islem.PBZNo : PBZNoGetir();
    }
    return ok;
}

DeviceWorker &TformPOSDevicePrint::Worker()
{
    return DeviceWorkers::IdThreadBankaPOSOdemeAl();
}

void TformPOSDevicePrint::WorkerBody()
{
    IdThreadBankaPOSOdemeAlRun();
}

void TformPOSDevicePrint::IdThreadBankaPOSOdemeAlRun()
{
    // The operation's context is the terminal facade's; it is set here, on
    // the worker, so that a left worker still running never sees the next one's.
    BankaIsleminiTemizle();
    TECRUtility *u = ECRUtility();
    if (!u)
        return;
    TBankaIslemi &islem = BankaIslemi();
    islem.BelgeGuid = m_belgeGuid;
    islem.Karar = m_karar;
    // An answer after the cashier left the wait leaves the record open.
    islem.BeklemeBirakildi = [this] { return BeklemeBirakildi(); };
    // Other terminal operations must not ask a form that is gone.
    const auto birak = qScopeGuard([] { BankaIslemi().BeklemeBirakildi = nullptr; });
    const int tip = TECRUtility::Oturum()->BankaTerminali.Tipi;
    pbl_Sonuc = TBankaPOSSonucu();
    TBankaPOSSonucu &r = pbl_Sonuc;
    u->pbl_fltBankaTutari = pbl_fltTutar;
    u->pbl_iBankaTaksitSayisi = pbl_iTaksitSayisi;
    u->pbl_FBankaBelgeTipi = pbl_FBelgeTipi;
    const bool odeme = BankaPOSOdemeBelgesi(pbl_FBelgeTipi);
    bool ok = false;
    if (tip == 1) {
        ok = u->BankaPOSOdemeAl(
            r.pbl_strKrediKartNo, r.pbl_strKartSahibi, r.pbl_strAID, r.pbl_strKartSonKullanimTarihi,
            r.pbl_strAuthCode, r.pbl_strReferenceNumber, r.pbl_strResponseCodeHost,
            r.pbl_strTerminalID, r.pbl_strMerchantID, r.pbl_strStatus, r.pbl_strGelenCevap,
            r.pbl_strKartAdi, r.pbl_dtSunucuTarihi, r.pbl_dtTerminalTarihi);
    } else if (tip == 2) {
        QString receipt, documentNr, closeDoc, operationId, authCode, rrn, stan, cardType, text,
            state;
        ok = odeme ? u->fnPashaBankAshburnOdemeAl(pbl_iTaksitSayisi, receipt, documentNr, closeDoc,
                                                  operationId, authCode, rrn, stan, cardType, text,
                                                  state)
                   : u->fnPashaBankAshburnIadeAl(receipt, documentNr, closeDoc, operationId,
                                                 authCode, rrn, stan, cardType, text, state);
        r.pbl_strKrediKartNo.clear();
        r.pbl_strAID = stan;
        r.pbl_strAuthCode = authCode;
        r.pbl_strReferenceNumber = rrn;
        r.pbl_strResponseCodeHost = text;
        r.pbl_strMerchantID = operationId;
        r.pbl_strStatus = state;
        r.pbl_strGelenCevap = receipt;
        r.pbl_strKartAdi = cardType;
        r.pbl_strDocumentNr = documentNr;
        r.pbl_strCloseDocReceiptText.clear();
    } else if (tip == 3) {
        QString status, receipt, trnId, pan, batchDate, batchId, terminalId, merchantId, bankRefNo,
            rrn, responseCode, approvalCode, stan, entryMode;
        ok = odeme ? u->fnPashaBankNBAOdemeAl(pbl_iTaksitSayisi, status, receipt, trnId, pan,
                                              batchDate, batchId, terminalId, merchantId, bankRefNo,
                                              rrn, responseCode, approvalCode, stan, entryMode)
                   : u->fnPashaBankNBAIadeAl(status, receipt, trnId, pan, batchDate, batchId,
                                             terminalId, merchantId, bankRefNo, rrn, responseCode,
                                             approvalCode, stan, entryMode);
        // Only the first six and the last four digits go on to the payment row.
        r.pbl_strKrediKartNo = MaskCardNumber(pan);
        r.pbl_strKartSahibi = batchId;
        r.pbl_strAID = stan;
        r.pbl_strAuthCode = approvalCode;
        r.pbl_strReferenceNumber = rrn;
        r.pbl_strResponseCodeHost = responseCode;
        r.pbl_strTerminalID = terminalId;
        r.pbl_strMerchantID = merchantId;
        r.pbl_strStatus = status;
        r.pbl_strGelenCevap = receipt;
        r.pbl_strKartAdi.clear();
        r.pbl_strDocumentNr = trnId;
        r.pbl_strCloseDocReceiptText.clear();
    } else {
        // No bank terminal: nothing to run, the form just closes.
        return;
    }
    pbl_boolResult = ok;
    // The cashier is asked what the terminal shows once the form has closed.
    const bool soru =
        BankaIslemi().Calisti && BankaIslemi().Sonuc.Sonuc == TGonderimSonucu::KasiyerSorusu;
    if (!ok && !soru) {
        // Never an empty box (a cut or oversized reply leaves both empty).
        const QString kod = u->pbl_strHataKodu;
        const QString mesaj = u->pbl_strHataMesaji;
        UiThreadindeCalistir([this, &kod, &mesaj] { WarnPOSMessage(kod, mesaj); });
    }
}
