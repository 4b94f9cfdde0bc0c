#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class CerceveSurukleyici;
class TusEtiketi;

// The on-screen keyboard that screens embed: it types into the control the
// host names in xActiveControl through that control's own input rules, and
// switches its captions between the languages of the language files.
class TfrmKeyboard : public QWidget
{
    Q_OBJECT

public:
    // The language number and the right-to-left view come from the session.
    explicit TfrmKeyboard(QWidget *parent = nullptr);
    TfrmKeyboard(int languageId, bool rightToLeft, QWidget *parent = nullptr);

    // The keyboard created last or touched last.
    static TfrmKeyboard *GecerliKlavye();

    // The control to type into; set by the host when one of its edits is entered.
    QPointer<QWidget> xActiveControl;
    bool boolUpperCase = true;
    QComboBox *cmbDiller = nullptr;

    void cmbDillerPropertiesChange();
    void lblNormalGeneralClick(QWidget *sender);
    void lblOzelGeneralClick(QWidget *sender);
    void lblOzel_GizleClick();
    void FrameMouseActivate();
    void FrameMouseDown(const QPoint &globalPos);
    void PanelTopMouseDown(const QPoint &globalPos);

    // Mirrors the keys for the right-to-left view, or puts them back; does
    // nothing when they already lie so.
    void SagdanSolaGoster(bool on);
    bool SagdanSolaMi() const { return m_sagdanSola; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class HedefTuru { Yok, Duz, Para, Kombo, ResimliKombo, TarihKutusu, GunesTarihi, Saat };

    void Olustur(int languageId, bool rightToLeft);
    TusEtiketi *KarakterTusu(int number, const QString &caption, int x, int y, int tag = -99);
    TusEtiketi *OzelTus(const QString &part, const QString &caption, int x, int y, int w, int h,
                        int tag, const QString &restPicture);
    TusEtiketi *ResimTusu(const QString &part, int x, int y, int w, int h, int tag,
                          const QString &restPicture);
    QWidget *TusPaneli(const QString &part, int x, int y, int w, int h);
    void BasiliGorunum(QWidget *sender, bool down);
    void AynalaSagdanSola();
    void FarsTuslariniGoster(bool visible);
    bool DileCevir(const QString &code);
    void TasarimBasliklariniGeriYukle();
    void BuyukKucukHarfDegistir();
    QString HarfBoyutunuCevir(const QString &caption, bool upper) const;
    HedefTuru Tur(QWidget *target) const;
    void OzelTusaBas(int tag);

    CerceveSurukleyici *m_surukleyici = nullptr;
    QHash<QLabel *, QString> m_tasarimBasliklari;
    QList<QWidget *> m_tusPanelleri;
    bool m_sagdanSola = false;
};
