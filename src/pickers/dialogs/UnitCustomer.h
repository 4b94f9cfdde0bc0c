#pragma once

#include <memory>

#include <QHash>
#include <QList>

#include "CustomerCard.h"
#include "CustomerSearch.h"
#include "SelectionForm.h"

namespace Ui {
class TformCustomer;
}

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class TSolarDatePicker;

// The customer card: "Yeni Cari" makes a customer at the till, "Cari Kartı
// Güncelle" edits one; "Kaydet" checks it and writes it with its family and
// reference rows in one transaction for the head-office transfer.
class TformCustomer : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformCustomer(QWidget *parent = nullptr);
    ~TformCustomer() override;

    int iCustomerRef = 0;
    bool boolInsertMode = true;
    QString strTaxTCNo;
    QString strCariKoduLokal;
    QList<TErpCari> dxMemCariList;
    int pbl_iEklenenMusteriReferansi = 0;
    bool boolVergiNoKontrolEdildi = false;
    bool prv_boolVergiNoKontrolVazgecTiklandi = false;

    QTabWidget *pgcCustomer = nullptr;

    void FormShow() override;
    void lblButtons_KaydetClick();
    // The exit step of "Vergi No / T.C. No".
    void edtTAXNRExit();
    // True when the e-invoice registry knows the number (rows in dxMemCariList).
    bool MerkezdenEFaturaKullanicisiSorgula(const QString &numara);

    // The card's widgets by column (edt/cmb/chk/dt + column; family "Aile",
    // references "Ref1" to "Ref3" before the column).
    QLineEdit *Kutu(const QString &ad) const;
    QComboBox *Liste(const QString &ad) const;
    QCheckBox *Secim(const QString &ad) const;
    QDateEdit *Tarih(const QString &ad) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ListeleriYukle();
    void SehirleriDoldur(bool teslimat, const QString &ulke);
    void IlceleriDoldur(bool teslimat, const QString &ulke, const QString &sehir);
    void KaydiGoster();
    void KaydiTopla();
    void HatayiGoster(const TMusteriKartiHatasi &hata);
    QWidget *KolonKutusu(const QString &kolon) const;
    void Deger(const QString &ad, const QVariant &v);

    // The solar-calendar pickers in place of the date boxes (CALENDARTYPE 2).
    void GunesTakvimleriniKur();

    std::unique_ptr<Ui::TformCustomer> ui;
    QHash<QString, TSolarDatePicker *> m_gunesTarihleri;
    TMusteriKartiKaydi m_kayit;
    bool m_dolduruluyor = false;
    bool m_vergiNoCikisi = false;
};
