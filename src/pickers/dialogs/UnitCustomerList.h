#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QSet>
#include <QTimer>

#include "CustomerSearch.h"
#include "SelectionForm.h"
#include "memdata/MemTable.h"

namespace Ui {
class TformCustomerList;
}

class GridView;
class QLineEdit;

// The customer picker: the customers page by page (keyset pages of 50 rows),
// filtered as the cashier types, with the customer card behind "Yeni Cari" and
// "Değiştir"; from a sale screen it also decides the sale's document kind.
class TformCustomerList : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformCustomerList(QWidget *parent = nullptr);
    ~TformCustomerList() override;

    // True when a customer was chosen or "Cari İptal" pressed; every result is
    // written whatever closed the picker.
    static bool MusteriKartiGetir(int &iMusteriLogoReferansi, int &iMusteriCrmReferansi,
                                  int &iMusteriReferansi, int &iMusteriKartTipi, int &iSatisDurumu,
                                  QString &strMusteriKartNo, QString &strMusteriAdi,
                                  QString &strMusteriSoyadi, bool &boolCariIptal,
                                  bool boolInceleModu, int iKonumlanmaReferansi,
                                  bool boolEvrakTipiSor);

    // The ERP invoice list of a customer (subsystem 13 puts it in).
    static std::function<void(const QString &kartNo, const QString &ad, const QString &soyad)> &
    LogoFaturaListesiMusteriKartindan();

    // Results
    int iMusteriLogoReferansi = 0;
    int iMusteriCrmReferansi = 0;
    int iMusteriReferansi = 0;
    int iMusteriKartTipi = 0;
    int iSatisDurumu = 0;
    QString strMusteriKartNo;
    QString strMusteriAdi;
    QString strMusteriSoyadi;
    bool boolCariIptal = false;
    // Inputs
    bool boolInceleModu = false;
    int iKonumlanmaReferansi = 0;
    bool boolEvrakTipiSor = true;
    quint8 FBelgeTipi = 0;
    quint8 FEvrakTipi = 0;

    MemTable dxMemCustomer;
    GridView *grdCustomer = nullptr;
    QLineEdit *edtKartNo = nullptr;
    QLineEdit *edtMusteriAdi = nullptr;
    QLineEdit *edtMusteriSoyadi = nullptr;
    QLineEdit *edtCepTel = nullptr;
    QLineEdit *edtCepTel2 = nullptr;
    QLineEdit *edtCepTel3 = nullptr;
    QLineEdit *edtBabaAdi = nullptr;
    QLineEdit *edtVergiNo = nullptr;
    QLineEdit *edtBelgeNo = nullptr;
    QTimer tmrArama;

    void FormShow() override;
    // The search of the boxes (the timer's work).
    void AramaYap();
    // Keyset pages around the row R with `deger` in the sort column.
    bool SonrakiSayfa(qint64 r, const QVariant &deger);
    bool OncekiSayfa(qint64 r, const QVariant &deger);
    // Ctrl+Home and Ctrl+End: the first or the last page of the current order.
    void BastakiSayfa();
    void SondakiSayfa();
    // A click on the title of column `kolon`.
    void KolonaGoreSirala(const QString &kolon);
    // The pages around the current row again.
    void Yenile();
    // Moves past the last (`asagi`) or before the first row: the next page.
    void SinirdanGec(bool asagi);
    QString SiralamaKolonu() const { return m_kolon; }
    bool Azalan() const { return m_azalan; }

    void lblButtons_TamamClick();
    void lblButtons_TemizleClick();
    void lblButtons_CariIptalClick();
    void lblButtons_YeniCariClick();
    void lblButtons_DegistirClick();
    void lblButtons_CariHareketleriClick();
    void btnFatNoBulClick();
    void btnFaturaNoDuzeltClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QLineEdit *> AramaKutulari() const;
    bool Yukle(const QString &sql, const SqlParams &params, bool degistir, QString *hata);
    void SiralamayiUygula();
    bool ReferansCevresiniYukle(qint64 r, const QVariant &deger);
    QVariant GecerliDeger() const;
    qint64 GecerliReferans() const;
    void KonumlanVeyaSon(qint64 r);
    void UcSayfa(bool azalanSorgu, bool sondaDur);

    std::unique_ptr<Ui::TformCustomerList> ui;
    TMusteriFiltresi m_filtre;
    QString m_kolon; // the sort column, "" for none
    bool m_azalan = false;
    QHash<QString, int> m_tiklamalar;
    QSet<qint64> m_yuklenen;
    bool m_yukleniyor = false;   // prvBoolFCalc
    bool m_temizleniyor = false; // boolClearingInputs
    bool m_vergiNoTamam = false; // findStart_edtVergiNo
    bool m_uzaktanCagri = false; // boolFarCallMethod
};
