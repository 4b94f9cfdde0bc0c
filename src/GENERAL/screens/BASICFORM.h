#pragma once

#include <functional>

#include <QDate>
#include <QDialog>
#include <QPixmap>

#include "widgets/ControlMap.h"

class GridView;
struct EkranTasarimSatiri;
class QAction;
class QDateEdit;
class QKeyEvent;
class QFrame;
class QLabel;
class QMenu;

// Tags (the dynamic property "tag") that the base screen honours.
constexpr int kTagTasarimdaDuzenlendi = 1453; // label or image edited in design mode
constexpr int kTagKendiArkaPlani = 500;       // keeps its own background
constexpr int kTagDegerleSirala = 9909;       // grid sorted by values
constexpr int kTagBoyutuKorunur = 1071;       // label keeps its size after a rescale
constexpr int kTagEnterIlerlemez = -1;        // on a parent: Enter keeps the focus

// The event property of a design: a touch key's click is "ShowYes" while the
// key does its work and "ShowNo" when the design has switched it off.
inline constexpr char kTiklamaOlayi[] = "OnClick";
inline constexpr char kOlayAcik[] = "ShowYes";
inline constexpr char kOlayKapali[] = "ShowNo";

// A widget with this property set mirrors its own children in the right-to-left
// view; the screen's mirroring moves the widget but leaves its insides alone.
inline constexpr char kKendiniAynalar[] = "ruvoMirrorsItself";

int TagDegeri(const QObject *object);
void TagDegeriAyarla(QObject *object, int tag);

// The shared button pictures `ButonResimleri` of "image/Standart/": decoded
// once per run, on the UI thread. A picture that cannot be read stays null and
// is not read again; its buttons work without it.
constexpr int kButonResmiSayisi = 30;
QString ButonResmiDosyaAdi(int index); // "ButtonCalcUp.png" ...
void ButonResimleriniYukle();
const QPixmap &ButonResmi(int index);
int ButonResmiOkumaSayisi();   // files read so far in this run
void ButonResimleriniBosalt(); // forgets them (tests)

// Writes the missing button pictures into "image/Standart/" of the program
// folder (made when missing); a picture that cannot be written is skipped.
void ButonResimleriniCikar();
// One picture by its name without ".png" ("ButtonBackDown"); false when it is
// not a button picture or cannot be written.
bool ButonResminiCikar(const QString &resourceName);

// ",0" + F + ";-,0" + F, F being "." and `digits` zeros (nothing for 0).
QString GosterimFormatiOlustur(int digits);
// A screen caption made a plain file name: no "/", "\\", "<", ">", ":", "\"",
// "|", "?", "*" nor control characters.
QString DosyaAdiniTemizle(const QString &text);
// The proposed spreadsheet name: the cleaned caption + " Verileri_" + "dd_mm_yyyy".
QString DisaAktarmaDosyaAdi(const QString &caption, const QDate &today);

// The base of every screen: a borderless white window with the title panel,
// touch label buttons by name prefix, the shared display formats, the common
// keys (Enter, Alt+F4, F1, Ctrl+Shift+E, Ctrl+Shift+F12, the OK and Cancel
// keys), right-to-left mirroring, scaling from the 1024 x 768 design, stored
// grid layouts and screen design, the second monitor and the form registry.
// A derived screen builds its widgets and calls FormCreate at the end of its
// constructor (else the first show does); FormShow runs at every show.
class TfmBasicForm : public QDialog
{
    Q_OBJECT

public:
    explicit TfmBasicForm(QWidget *parent = nullptr);
    ~TfmBasicForm() override;

    int FormID = 0;

    QFrame *pnlInheritedMenuBar = nullptr;
    QLabel *lblInheritedMenuBar = nullptr; // the panel's caption
    QLabel *imgInheritedMenuBar = nullptr;
    QLabel *imgInheritedReversedMenuBar = nullptr;
    QObject *ActionListInherited = nullptr; // owns the screen's actions
    QAction *ActionCloseForm = nullptr;
    QAction *ActionHelpForm = nullptr;
    QAction *ActionFormname = nullptr;
    QAction *ActionExceleGonder = nullptr;
    QAction *ActionSaveScreen = nullptr;
    QMenu *PopupMenuInherited = nullptr;
    QMenu *miGonder = nullptr;
    QMenu *MenuItemInheritedEkranTasarim = nullptr;
    QMenu *GridTasarm1 = nullptr;
    QAction *MenuItemInheritedKolonEkleKaldr1 = nullptr;
    QAction *MenuItemKolonKaydet = nullptr;
    QAction *InheritedKolonVarsaylan1 = nullptr;

    // The screen's steps; derived screens that override them call these.
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose();
    void FormActivate();
    void SetBasicformFormats();
    // After every rescale; a screen that mirrors parts of its own extends it.
    virtual void ResizeKit1ExitResize();
    bool Olusturuldu() const { return m_olusturuldu; }

    // Scaling from the design size (on unless a screen switches it off).
    // A screen that keeps its design size says so, for the tests' control map.
    void SetResizeKitEnabled(bool on)
    {
        m_olceklemeAcik = on;
        setProperty(ControlMap::kUnscaledProperty, !on);
    }
    bool ResizeKitEnabled() const { return m_olceklemeAcik; }
    static QSize TasarimBoyutu() { return {1024, 768}; }
    // The factors of the last rescale (1 until there is one).
    double YaziOlcegi() const;
    double YatayOlcek() const;

    void ActionCloseFormExecute();
    void ActionHelpFormExecute();
    void ActionFormnameExecute();
    void ActionExceleGonderExecute();
    void ActionSaveScreenExecute();

    // Stored grid layouts and the stored screen design.
    void MenuItemKolonKaydetClick();
    void InheritedKolonVarsaylan1Click();
    void MenuItemInheritedKolonEkleKaldr1Click();
    void GridTasariminiYukle(GridView *view);
    void GridKolonlariniTersCevir(GridView *view);
    void EkranTasariminiUygula();
    // Applies design rows as the stored design is applied (a design file's too).
    void EkranTasarimSatirlariniUygula(const QList<EkranTasarimSatiri> &rows);
    static void TasarimOzelliginiUygula(QObject *component, const QString &property,
                                        const QString &value);

    // The date editors' keys; true when the key was taken.
    bool TarihKutusuKeyDown(QDateEdit *edit, QKeyEvent *event);
    void ButonEtiketiMouseDown(QLabel *label);
    void ButonEtiketiMouseUp(QLabel *label);
    bool EnterIleIlerlesinMi() const;
    // The grid that holds the focus, or null.
    GridView *OdaktakiGrid() const;

    // What the screens reach outside themselves; tests replace them.
    struct Servisler
    {
        // The chosen file name, empty when cancelled.
        std::function<QString(QWidget *parent, const QString &proposedName, const QString &filter)>
            KayitDosyasiSec;
        std::function<void(const QString &path)> DosyaAc;
        std::function<void(const QString &text, const QString &title)> FormAdiGoster;
        std::function<QString()> MasaustuKlasoru;
        std::function<QSize()> EkranBoyutu; // the screen the scaling follows
        // Hooks of the shortcut-key list and of the design mode.
        std::function<void(TfmBasicForm *)> KisayolListesiAc;
        std::function<void(TfmBasicForm *)> TasarimModunaGec;
        std::function<void(TfmBasicForm *)> TasarimiVarsayilanaGetir;
    };
    static Servisler &Services();
    static void VarsayilanServisleriKur();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CerceveyiKur();
    void EylemleriKur();
    void MenuleriKur();
    void BilesenGorunumleriniAyarla();
    void EtiketOlaylariniBagla();
    void KisayolEylemleriniEkle();
    void KontrolleriTersCevir();
    void EkraniOlcekle(double sx, double sy);
    void BaslikBandiniYerlestir();

    bool m_olusturuldu = false;
    bool m_olceklemeAcik = true;
    bool m_olceklendi = false;
    bool m_tersCevrildi = false;
    // Room left free at each end of the title band for the controls the
    // design puts into it.
    int m_baslikKenari = 0;
};
