#pragma once

#include <functional>

#include <QtGlobal>

#include "BASICFORM.h"
#include "DesignReport.h"

class LabelButton;

// Fills the printing ports with the chooser (main and the tests call it).
void BaskiEkranlariniKaydet();
class QLabel;
class QListWidget;

// "Kullanıcı Raporları": the stored designs of a report type; the chosen one
// is loaded over the design form's layout and printed, or shown in the preview.
class TformUserReportsList : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformUserReportsList(QWidget *parent = nullptr);
    ~TformUserReportsList() override;

    // The print routines' road: lists, lets the cashier choose and prints.
    // A print asked while a chooser is open waits until that one is over;
    // true when it ran at once.
    static bool DizaynSecVeYazdir(TRaporTasarimi rapor, const TDizaynSecimAyarlari &ayarlar);
    // The one chooser open now, or null.
    static TformUserReportsList *Acik();

    // Lists the designs and prints at once when the rules say so, else shows
    // the list modally. Returns when the print is over or the cashier left.
    void Calistir();

    TRaporTasarimi *Report = nullptr;
    qint16 xReportType = 0;
    QString xOwnerForm;
    bool boolDirectPrint = true;
    quint8 FBelgeTipi = 0;
    quint8 FEvrakTipi = 0;
    bool boolMusteriKartliSatis = false;
    bool boolVarsayilanDizaynKontrolu = true;
    int iSTFicheRef = 0;
    bool boolHepsiniGoster = false;
    bool boolShowWaitWindow = true;
    // Report type 12: the gift-cheque print takes OK over; it gets the design.
    // Without one, OK prints each cheque of `iSTFicheRef` on its own.
    std::function<void(TformUserReportsList &, int dizaynRef)> HediyeCekiYazdir;
    void HediyeCekleriniTekTekYazdir(int dizaynRef);

    QString xForm;
    int xSelectedReportID = 0;
    QString xReportName;
    bool boolFormuKapat = false;

    // What the last print did, for the caller and the tests.
    struct TBaski
    {
        enum class Yol { Yok, Yazici, Onizleme };
        Yol yol = Yol::Yok;
        bool yaziciDiyalogu = false;
        bool kayitliSablon = false;
        bool bekletmePaneli = false;
        QString onizlemeBasligi;
        QString hata;
    };
    const TBaski &SonBaski() const { return m_sonBaski; }

    QListWidget *lvRaporlar = nullptr;
    QLabel *lblRaporBilgisi = nullptr;
    LabelButton *lblButtons_Tamam = nullptr;
    LabelButton *lblButtons_Vazgec = nullptr;

    void lblButtons_TamamClick();
    void lblButtons_VazgecClick();

    // Step group A: design `dizaynRef` into the report; `secilen` for a design
    // the cashier or the single-design rule chose (translation, wait panel).
    bool DizayniBas(int dizaynRef, bool secilen);

    // Fills the list with the report type's designs (no template is read).
    void Listele();

private:
    void SecimDegisti();
    void DilineCevir(report::ReportTemplate &sablon) const;

    bool m_listeOkundu = false;
    TBaski m_sonBaski;
};
