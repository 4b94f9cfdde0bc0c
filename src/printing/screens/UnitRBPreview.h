#pragma once

#include <functional>

#include <QDialog>

#include "report/ReportLayout.h"

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QWidget;

// "Rapor Önizleme": a laid-out report on the screen, borderless and maximised,
// with paging, zoom, printing and the spreadsheet export.
class TFormRBPreview : public QDialog
{
    Q_OBJECT

public:
    enum class ZoomModu { ButunSayfa, SayfaGenisligi, Yuzde100, Yuzde };

    explicit TFormRBPreview(QWidget *parent = nullptr);
    ~TFormRBPreview() override;

    // The report to show; it is laid out at once. `yaziciDiyalogu`: "Yazdır"
    // asks for the printer first.
    void RaporuAyarla(const report::ReportTemplate &sablon, const report::ReportData &veri,
                      int reportType, bool yaziciDiyalogu);
    const report::LayoutDocument &Belge() const { return m_belge; }

    int SayfaNo() const { return m_sayfa + 1; }
    int SayfaSayisi() const { return int(m_belge.pages.size()); }
    int Zoom() const { return m_zoom; }
    ZoomModu GecerliZoomModu() const { return m_mod; }
    bool Mesgul() const { return m_mesgul; }

    void ZoomModunuAyarla(ZoomModu mod);
    void ZoomuAyarla(int yuzde);
    void SayfayaGit(int sayfaNo);
    void IlkSayfa();
    void OncekiSayfa();
    void SonrakiSayfa();
    void SonSayfa();
    void Yazdir();
    void ExcelOlarakKaydet();

    // The toolbar, left to right.
    QWidget *ToolBar = nullptr;
    QToolButton *btnButunSayfa = nullptr;
    QToolButton *btnSayfaGenisligi = nullptr;
    QToolButton *btnYuzde100 = nullptr;
    QToolButton *btnIlkSayfa = nullptr;
    QToolButton *btnOncekiSayfa = nullptr;
    QLineEdit *edtSayfa = nullptr;
    QLineEdit *edtSayfaSayisi = nullptr;
    QToolButton *btnSonrakiSayfa = nullptr;
    QToolButton *btnSonSayfa = nullptr;
    QLineEdit *edtZoom = nullptr;
    QToolButton *btnYazdir = nullptr;
    QToolButton *btnExcelOlarakKaydet = nullptr;
    QToolButton *btnKapat = nullptr;
    QScrollArea *ppViewer = nullptr;
    QLabel *lblSayfa = nullptr;
    QLabel *stbDurum = nullptr;
    QAction *ActionPrint = nullptr;
    QAction *ActionClose = nullptr;

    // The filter of the save dialog as the dialog shows it, and as written
    // for the platform ("name|mask|name|mask").
    static QString ExcelFiltresi();
    static QString KayitFiltresi(); // the same in Qt's "name (mask);;name (mask)" form

    // What the window reaches outside itself; tests replace them.
    struct Servisler
    {
        // The chosen path and filter entry (0 the first), empty when
        // cancelled. The dialog asks before overwriting and wants an existing folder.
        std::function<QString(QWidget *parent, const QString &filter, int &filterIndex)>
            KayitDosyasiSec;
        std::function<bool(const report::LayoutDocument &, const QString &path, bool xls,
                           QString &error)>
            TabloYaz;
    };
    static Servisler &Services();
    static void VarsayilanServisleriKur();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void AraclariKur();
    void SayfayiCiz();
    void KutulariGuncelle();
    void ZoomGuncelle();
    void ZoomKutusuEnter();
    void SayfaKutusuEnter();
    void ToggleDurumu(ZoomModu mod);
    void MesgulBasla(const QString &durum);
    void MesgulBitir();
    double EkranDpi() const;

    report::LayoutDocument m_belge;
    int m_raporTipi = 0;
    bool m_yaziciDiyalogu = false;
    int m_sayfa = 0;
    int m_zoom = 100;
    ZoomModu m_mod = ZoomModu::Yuzde100;
    bool m_mesgul = false;
    QString m_yazici;
};
