#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "BASICFORM.h"
#include "SalesDocument.h"

class GridView;
class LabelButton;
class TFisGunlugu;
class TIslemButonlari;
class TKaydet;
class TKisayolEylemi;
class TMusteriSecimi;
struct TMusteriAlanlari;
struct TSatisMenusuEkrani;
class TOdemeButonlari;
struct TSatirEklemeEkrani;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimer;

namespace Ui {
class TformSalesTransactions;
}

// The sales screen: the open sale's frame. It holds the document of the sale
// (registered while the screen lives), the line grid, the status bar with the
// head-office connection indicator, the quick-item keys and the shortcut
// actions. The sale's routines live beside it and work on `Belge`.
class TformSalesTransactions : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformSalesTransactions(QWidget *parent = nullptr);
    ~TformSalesTransactions() override;

    // The open screen, or null.
    static TformSalesTransactions *Instance();
    // Puts the screen's fields and gift-card hooks into the payments' ports.
    static void OdemePortlariniKur();

    TSatisBelgesi &Belge() { return *m_belge; }
    // The sale's routines the screen runs over `Belge`, built at creation.
    TSatirEklemeEkrani &SatirEklemeEkrani() { return *m_satirEkleme; }
    TFisGunlugu &FisGunlugu() { return *m_gunluk; }
    TOdemeButonlari &OdemeButonlari() { return *m_odemeButonlari; }
    TKaydet &Kaydet() { return *m_kaydet; }
    TIslemButonlari &IslemButonlari() { return *m_islemButonlari; }
    TMusteriSecimi &MusteriSecimi() { return *m_musteriSecimi; }
    // What the sales menu's items need of this screen, for one showing of the menu.
    TSatisMenusuEkrani SatisMenusuEkrani();

    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

    // Prepares a new sale before its first line; false when the system date is
    // behind the newest receipt (its message shown) and nothing may be added.
    bool SatisaHazirla();
    // Empties the screen for a new receipt; a registered customer stays.
    void ClearAll();
    void KisayolTuslariniAta();
    // Fills the twenty quick-item keys from key number `ilk` (1, 21, 41, 61, 81).
    void PluSekmesiniDoldur(int ilk);

    // Status bar panels 0 to 5.
    QString PanelMetni(int panel) const;
    void PanelMetniniYaz(int panel, const QString &text);
    void SonVeriAlmaTarihiniYaz();

    // Connection indicator: one probe at a time, the next one 20 s after the last ended.
    void MerkezBaglantiKontrolunuBaslat();
    bool MerkezBaglantiKontroluSuruyor() const { return m_probSuruyor; }
    QTimer *tmrMerkezBaglantiKontrol = nullptr;
    void tmrMerkezBaglantiKontrolTimer();
    QTimer *TimerSesCal = nullptr;

    // The item-found sound after a line was added.
    void UrunBulunduSesiniBaslat();

    // The item picture of the current line (with IMGPLACE 1).
    void cxGridDBTableView1FocusedRecordChanged();
    // The grid's touch on a cell of the visible row, by the column's field.
    void cxGridDBTableView1CellClick(int gorunenSatir, const QString &alan);
    void cxGridDBTableView1CellDblClick(int gorunenSatir, const QString &alan);
    void miTeslimHepsiniSecClick();
    void miTeslimHepsiniKaldirClick();

    // The quick-item key pressed.
    void lblPluGeneralClick(LabelButton *key);

    // Handlers of the screen's labels by name ("lblPayment_Kaydet" ...), set by
    // the routines that own them; a label without one does nothing.
    QHash<QString, std::function<void()>> EtiketIslemleri;
    void EtiketTiklandi(const QString &labelName);

    // The sale routines behind the screen; the dialogs of the last ones are not there yet.
    void BarkodGirisiniIsle();                                    // Enter in edtEntrance
    bool MalzemeSatiraEkle(const QString &aranan, int aramaTipi); // true when a line was added
    std::function<bool(const QString &aranan, int aramaTipi)> MalzemeSatiraEkleIslevi;
    void FaturaNoBilgisiniGetir();
    void TeraziTanimlariniYukle();
    void DovizGridiniDoldur();
    void BekleyenSatisiYukle();
    void SevkTarihiSec();                // ship-date cell of an order line
    void SatirIndiriminiDuzenle();       // double click on a line discount
    void Repository1SeriNoButtonClick(); // serial-number cell of a sale line
    void MalzemeSeriNumaralariniGoster();
    void imgDigerBilgilerClick();
    void imgFaturaAciklamasiClick();
    void imgResim1Click();
    void imgRiskLimitClick();
    void lblPayment_KaydetClick();
    // The payments' deletion belongs to the operation buttons; it presses their label.
    void lblOperation_OdemeleriSilClick();
    // Total, paid and change of dxMemTotals in edtToplam, edtOdenen, edtParaUstu.
    void ToplamlariGoster();

    // Shortcut actions of the sales console; each presses its screen button.
    void ActionLstUrunClick();
    void ActionLstCariClick();
    void ActionLstMenuClick();
    void ActionLstOdemeleriSilClick();
    void ActionLstUrunIptalClick();
    void ActionLstSonUrunIptalClick();
    void ActionLstIndirimClick();
    void ActionLstIadeClick();
    void ActionLstIadeOzelkodClick();
    void ActionLstMasrafClick();
    void ActionLstSaticiClick();
    void ActionLstAraToplamClick();
    void ActionLstEvraklaOdemeClick();
    void ActionLstKrediKartiClick();
    void ActionLstNakitClick();
    void ActionLstKaydetClick();
    void ActionLstAdetClick();
    void ActionLstFiyatGorClick();

    // The unit price a quick-item key shows with PLUVIEWTYPE 2: the item's standard
    // price, or its sale-currency price when that is above 0.
    std::function<double(int itemRef)> PluBirimFiyatiGetir;

    // The VAT rate of the default bank account's card (0 when none).
    int KrediKartiKdvOrani() const { return m_krediKartiKdvOrani; }

    // Widgets the routines reach.
    QLineEdit *edtEntrance = nullptr;
    QLineEdit *edtToplam = nullptr;
    QLineEdit *edtOdenen = nullptr;
    QLineEdit *edtParaUstu = nullptr;
    QWidget *pnlEFatura = nullptr;
    QWidget *pnlEArsiv = nullptr;
    GridView *cxGrid2 = nullptr;
    QPlainTextEdit *MemoReceivedMessage = nullptr;
    LabelButton *imgResim1 = nullptr;
    QMenu *pmGrid = nullptr;
    QAction *miTeslimHepsiniSec = nullptr;
    QAction *miTeslimHepsiniKaldir = nullptr;
    QList<LabelButton *> PluTuslari; // lblPlu_1 ... lblPlu_20
    QPixmap imgLstBaglanti[2];       // 0 connected, 1 not connected
    bool boolKisayolTusunaBasildi = false;
    Ui::TformSalesTransactions *UI() const { return ui.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void EtiketleriBagla();
    void SatisRutinleriniKur();
    void OdemeEtiketiniBagla(const char *labelName, void (TOdemeButonlari::*click)());
    void IslemRutinleriniKur();
    void EtiketIsleminiBagla(const QString &labelName, std::function<void()> click);
    void MusteriAlanlariniGoster();
    void MusteriAlanlariniYaz(const TMusteriAlanlari &a);
    void SonlandirmaDegerleriniYenile();
    void EkraniSifirla();
    void edtEntranceKeyPress(int key);
    void GirisAlaninaDon();
    void GridiKur();
    void DurumCubugunuCiz();
    void MerkezBaglantiDurumuGeldi(bool basarili);
    void TimerSesCalTimer();
    void KisayolEtiketineBas(const char *labelName);
    void KrediKartiKdvOraniAl();
    void EkranMesajiniGoster();
    void UrunResminiYukle(int itemRef);
    double PluFiyati(int itemRef);
    void ResmiYokGoster();
    QString SesDosyasi(const QString &name) const;

    std::unique_ptr<Ui::TformSalesTransactions> ui;
    std::unique_ptr<TSatisBelgesi> m_belge;
    std::unique_ptr<TSatirEklemeEkrani> m_satirEkleme;
    std::unique_ptr<TFisGunlugu> m_gunluk;
    std::unique_ptr<TOdemeButonlari> m_odemeButonlari;
    std::unique_ptr<TKaydet> m_kaydet;
    std::unique_ptr<TIslemButonlari> m_islemButonlari;
    std::unique_ptr<TMusteriSecimi> m_musteriSecimi;
    std::unique_ptr<TKisayolEylemi> m_kisayol;
    // The interrupted receipt could not be reloaded: no new sale may join its journal.
    bool m_bekleyenYuklenemedi = false;
    QStringList m_paneller;
    QString m_dorduncuPanelMetni; // panel 3 as the screen showed it
    bool m_probSuruyor = false;
    int m_krediKartiKdvOrani = 0;
};
