#pragma once

#include <functional>
#include <initializer_list>

#include <QLineEdit>

#include "BASICFORM.h"

class LabelButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TfrmNumpad;

// An amount editor: two decimals with the session's separators; an empty or
// unreadable text reads as 0 (and as unreadable). What it reads follows
// GirilenTutariOku, so a typed exponent or a pasted run of digits is unreadable.
class TTutarKutusu : public QLineEdit
{
    Q_OBJECT
public:
    explicit TTutarKutusu(QWidget *parent = nullptr);
    double Deger(bool *okunabilir = nullptr) const;
    void DegerAta(double deger);
    // Empty, or an amount GirilenOdemeyiOku takes against `odenecek` (0: only
    // the digit rule binds).
    bool TutarGecerliMi(double odenecek = 0) const;
    void OndalikAta(int ondalik) { m_ondalik = ondalik; }

private:
    int m_ondalik = 2;
};

// A touch button `lblButtons_<ad>` in its panel `pnlButtons_<ad>`.
// Made at run time, one per currency or bank account slot.
LabelButton *DugmeEkle(QWidget *parent, const QString &ad, const QString &baslik, const QRect &yer);
// Passes the captions a screen's design gives through the text function.
void TasarimMetinleriniCevir(QWidget *form);
// Enter or Return in `widget` runs `islem` instead of moving the focus.
void EnterIleCalistir(QWidget *widget, std::function<void()> islem);

// The common frame of the payment dialogs: a caption, editors that become the
// keypad's target when entered, the keypad, "Tamam" and "Vazgeç". The widgets
// come from the screen's design.
class TOdemeDiyalogu : public TfmBasicForm
{
    Q_OBJECT
public:
    explicit TOdemeDiyalogu(QWidget *parent = nullptr);

    TfrmNumpad *frmNumpad1 = nullptr;
    LabelButton *lblButtons_Tamam = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;

    virtual void lblButtons_TamamClick() = 0;
    virtual void lblButtons_VazgecClick();
    // Selects the text and puts the focus on the editor.
    static void Odakla(QLineEdit *edit);
    // False after "Geçersiz tutar." and the focus on `kutu` when its text is no
    // amount the till takes against `odenecek`.
    static bool TutarGecerli(TTutarKutusu *kutu, double odenecek = 0);

protected:
    // After setupUi: the caption, the keypad, the two buttons and the editors
    // that become the keypad's target when entered.
    void TasarimiBagla(std::initializer_list<QWidget *> tusTakimiHedefleri);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The currency block of the cash, cheque and card dialogs: "Kullanılacak Para
// Birimi", the currency list, "Tutar", "Dövizli Tutar" and "Kur".
class TParaBirimiBlogu : public QObject
{
    Q_OBJECT
public:
    enum Tur { Nakit, Cek, Kart };
    // Takes the block's widgets from the form's design by their names.
    TParaBirimiBlogu(TOdemeDiyalogu *form, Tur tur, TTutarKutusu *toplam);

    QGroupBox *rgParaBirimi = nullptr;
    QRadioButton *rbYerel = nullptr;
    QRadioButton *rbIslemDovizi = nullptr;
    QComboBox *cmbDoviz = nullptr;
    TTutarKutusu *currEdtTutar = nullptr;
    TTutarKutusu *currEdtDovizliTutar = nullptr;
    TTutarKutusu *currEdtKur = nullptr;

    // Fills the currency list and chooses the local currency.
    void Doldur();
    bool IslemDovizi() const;
    int DovizTipi() const;
    QString DovizKodu() const;
    // The focus rule after a refusal: "Tutar" when enabled, else "Dövizli Tutar".
    void TutaraOdaklan();
    // The session values "Tamam" leaves: general exchange type 1, line type 1 or 3.
    void TamamDegerleriniYaz() const;

private:
    void ParaBirimiDegisti();
    void DovizDegisti();
    void TutariHesapla();

    Tur m_tur;
    TTutarKutusu *m_toplam;
    bool m_dolduruluyor = false;
};

// Fills a payment plan list with the plans of a bank account (`BV_PAYPLANS`
// `TYPE_` 1 with a card line of that account): an empty first item (no plan),
// then one item a plan showing its code and definition. The item's data is
// `LOGOPAYPLANREF`, its code under Qt::UserRole + 1.
void OdemePlanlariniDoldur(QComboBox *liste, int bankaHesapReferansi);
QString SeciliOdemePlaniKodu(const QComboBox *liste);
int SeciliOdemePlaniReferansi(const QComboBox *liste);
