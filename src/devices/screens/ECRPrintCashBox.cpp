#include "ECRPrintCashBox.h"

#include "DeviceWorker.h"
#include "ECRUtility.h"
#include "Logs.h"
#include "Session.h"
#include "app/Text.h"
#include "cashbox/CashBoxIslemi.h"

TformECRPrintCashBox::TformECRPrintCashBox(QWidget *parent)
    : DeviceWaitForm(Tr("Belge Token'e gönderiliyor. Lütfen bekleyin..."), parent)
{
    setObjectName(QStringLiteral("formECRPrintCashBox"));
    dxMemSatis.setObjectName(QStringLiteral("dxMemSatis"));
    dxMemOdeme.setObjectName(QStringLiteral("dxMemOdeme"));
    dxMemMusteriBilgileri.setObjectName(QStringLiteral("dxMemMusteriBilgileri"));
    SetKeysIgnored(true);
    FormCreate();
}

TformECRPrintCashBox::~TformECRPrintCashBox() = default;

bool TformECRPrintCashBox::fnCashBoxCihazinaSatisGonder(int belgeTipi, const MemTable &satirlar,
                                                        const MemTable &odemeler,
                                                        const MemTable &musteri,
                                                        const QString &strParentEcrUid,
                                                        QString &strEcrUid, int &iEcrFicheNo,
                                                        int &iEcrZNo, int &iEcrShiftDocNo)
{
    auto sahip = DeviceWaitForm::Yeni<TformECRPrintCashBox>();
    TformECRPrintCashBox &form = *sahip;
    form.dxMemSatis.CopyFrom(satirlar);
    form.dxMemOdeme.CopyFrom(odemeler);
    form.dxMemMusteriBilgileri.CopyFrom(musteri);
    form.pbl_FBelgeTipi = belgeTipi;
    form.pbl_strParentEcrUid = strParentEcrUid;
    form.exec();
    // The worker still writes the results.
    if (form.BeklemeBirakildi())
        return false;
    strEcrUid = form.pbl_strEcrUid;
    iEcrFicheNo = form.pbl_iEcrFicheNo;
    iEcrZNo = form.pbl_iEcrZNo;
    iEcrShiftDocNo = form.pbl_iEcrShiftDocNo;
    return form.pbl_boolResult;
}

TDenemeSonucBilgisi TformECRPrintCashBox::fnCashBoxBelgesiniKaydet(
    int belgeTipi, const MemTable &satirlar, const MemTable &odemeler, const MemTable &musteri,
    const QString &strParentEcrUid, const QString &belgeGuid, TKasiyerKarari karar,
    QString &strEcrUid, int &iEcrFicheNo, int &iEcrZNo, int &iEcrShiftDocNo, bool *birakildi)
{
    if (birakildi)
        *birakildi = false;
    auto sahip = DeviceWaitForm::Yeni<TformECRPrintCashBox>();
    TformECRPrintCashBox &form = *sahip;
    form.SetBirakmaMetni(DeviceWaitForm::BelgeAcikKaldiMetni());
    form.dxMemSatis.CopyFrom(satirlar);
    form.dxMemOdeme.CopyFrom(odemeler);
    form.dxMemMusteriBilgileri.CopyFrom(musteri);
    form.pbl_FBelgeTipi = belgeTipi;
    form.pbl_strParentEcrUid = strParentEcrUid;
    form.m_kayitli = true;
    form.m_belgeGuid = belgeGuid;
    form.m_karar = karar;
    // Nothing is sent when the worker does not run (cash-box mode off, no address).
    form.m_deneme.Sonuc = TGonderimSonucu::Reddedildi;
    form.exec();
    if (form.BeklemeBirakildi()) {
        // The record stays open; the next save asks the cash box about it.
        if (birakildi)
            *birakildi = true;
        TDenemeSonucBilgisi acik;
        acik.Sonuc = TGonderimSonucu::Belirsiz;
        acik.Hata = DeviceWaitForm::BelgeAcikKaldiMetni();
        return acik;
    }
    strEcrUid = form.pbl_strEcrUid;
    iEcrFicheNo = form.pbl_iEcrFicheNo;
    iEcrZNo = form.pbl_iEcrZNo;
    iEcrShiftDocNo = form.pbl_iEcrShiftDocNo;
    return form.m_deneme;
}

bool TformECRPrintCashBox::fnCashBoxCihazinaBelgeIptaliGonder(
    int belgeTipi, const MemTable &satirlar, const MemTable &odemeler, const MemTable &musteri,
    const QString &strParentEcrUid, QString &strEcrUid, int &iEcrFicheNo, int &iEcrZNo,
    int &iEcrShiftDocNo)
{
    return fnCashBoxCihazinaSatisGonder(belgeTipi, satirlar, odemeler, musteri, strParentEcrUid,
                                        strEcrUid, iEcrFicheNo, iEcrZNo, iEcrShiftDocNo);
}

DeviceWorker &TformECRPrintCashBox::Worker()
{
    // Asked once, by the first tick, right before the thread starts.
    WriteDebugLog(QStringLiteral("formECRPrintCashBox.tmrFormShowTimer 1"));
    DeviceWorker &w = DeviceWorkers::IdThreadMaliFisYazdirCashBox();
    WriteDebugLog(QStringLiteral("formECRPrintCashBox.tmrFormShowTimer 2"));
    return w;
}

void TformECRPrintCashBox::WorkerBody()
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    TECRUtility *utility = ECRUtility();
    if (!s->CashBoxModu || s->CashBox.IPNO.trimmed().isEmpty() || !utility)
        return;
    if (m_kayitli) {
        try {
            utility->dxMemSatis.CopyFrom(dxMemSatis);
            utility->dxMemOdeme.CopyFrom(dxMemOdeme);
            utility->dxMemMusteriBilgileri.CopyFrom(dxMemMusteriBilgileri);
        } catch (const std::exception &e) {
            utility->pbl_strHataKodu = CashBox::kIstekHatasi;
            utility->pbl_strHataMesaji = QString::fromUtf8(e.what());
            return;
        }
        // An answer after the cashier left the wait leaves the record open.
        TCashBoxBelgeSonucu s;
        m_deneme =
            CashBoxBelgesiniKaydet(*utility, pbl_FBelgeTipi, pbl_strParentEcrUid, m_belgeGuid,
                                   m_karar, s, [this] { return BeklemeBirakildi(); });
        pbl_boolResult = m_deneme.Sonuc == TGonderimSonucu::Tamam;
        pbl_strEcrUid = s.strEcrUid;
        pbl_iEcrFicheNo = s.iEcrFicheNo;
        pbl_iEcrZNo = s.iEcrZNo;
        pbl_iEcrShiftDocNo = s.iEcrShiftDocNo;
        return;
    }
    pbl_boolResult = utility->CashBoxSatisYap(
        pbl_FBelgeTipi, dxMemSatis, dxMemOdeme, dxMemMusteriBilgileri, pbl_strParentEcrUid,
        pbl_strEcrUid, pbl_iEcrFicheNo, pbl_iEcrZNo, pbl_iEcrShiftDocNo);
}
