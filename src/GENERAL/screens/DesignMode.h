#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "BASICFORM.h"
#include "GridLayouts.h"

class FormDesigner;
class QLineEdit;
class QListWidget;
class QPushButton;

// Installs the design-mode and shortcut-list hooks into the base screen's
// services and creates the object inspector (once per run).
void EkranTasarimServisleriniKur();

// What a control gives to a screen design.
enum class TasarimBilesenTuru { Diger, Edit, EtiketVeyaButon, Resim };
TasarimBilesenTuru TasarimBilesenTuruBul(const QWidget *control);
// The values the inspector offers for an event property.
QStringList OlayDegerleri(); // "ShowYes", "ShowNo"
// The properties a control of that kind has in a design, in capture order.
QStringList TasarimOzellikleri(const QWidget *control);
// A property's value as the design writes it ("Image" gives an empty text).
QString TasarimOzellikDegeri(const QWidget *control, const QString &property);

// The screen's design table: every designable control in creation order.
QList<EkranTasarimSatiri> EkranTasariminiTopla(const TfmBasicForm &form);

// Design files: "Design/" + the screen's name without "form" + "_" + the
// design name + ".bvdesign". The design name must be a plain file name.
QString DizaynDosyaOnEki(const QString &screenComponentName); // "SalesTransactions_"
// Empty when the name can be used, else the notice to show.
QString DizaynAdiHatasi(const QString &trimmedName);
QString DizaynKlasoru(); // with a trailing "/"
// The file name of a design name; empty when the name is not usable.
QString DizaynDosyaAdi(const QString &screenComponentName, const QString &designName);
// This screen's design names, sorted.
QStringList DizaynAdlariniListele(const QString &screenComponentName);
// Reads a design file of the screen class; false with the reason otherwise.
bool DizaynDosyasiniOku(const QString &fileName, const QString &formClassName,
                        QList<EkranTasarimSatiri> &rows, QString &error);

// The design mode of one screen: its designer, the designer's popup menu and
// the operations of the design menus. Made on first use, ends with the screen.
class TasarimModu : public QObject
{
    Q_OBJECT

public:
    static TasarimModu *Bul(TfmBasicForm *form, bool create = true);

    FormDesigner *cmpFormDesigner() const { return m_designer; }
    QMenu *pmDesign() const { return m_pmDesign; }
    bool Aktif() const;

    void MenuItemInheritedTasarimModuClick();
    void MenuItemInheritedTasarimiKaydetClick();
    void miTasarimiDosyayaKaydetClick();
    void miTasarimiYukleClick();
    void mniCloseDesignClick();
    void MenuItemInheritedTasarimVarsayilanClick();

private:
    explicit TasarimModu(TfmBasicForm *form);
    bool TasarimYetkisiVar() const;

    TfmBasicForm *m_form;
    FormDesigner *m_designer = nullptr;
    QMenu *m_pmDesign = nullptr;
};

// "Dizaynı Dosyaya Kaydet": asks the design name.
class TformDesignNamePrompt : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformDesignNamePrompt(QWidget *parent = nullptr);

    // The trimmed name; empty when cancelled.
    static bool fnDizaynDosyaAdiSor(QString &name);

    QLineEdit *edtDizaynAdi = nullptr;
    QPushButton *btnKaydet = nullptr;
    QPushButton *btnVazgec = nullptr;

private:
    void btnKaydetClick();
    QString m_name;
};

// "Dizayn Yükle": the design files of one screen.
class TformDesignLoad : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformDesignLoad(const QString &screenComponentName, QWidget *parent = nullptr);

    // True with the chosen file name (no folder); false when closed.
    static bool fnDizayniDosyadanYukle(QString &fileName, const QString &screenComponentName);

    QListWidget *lstDizaynlar = nullptr;
    QPushButton *btnSec = nullptr;
    QPushButton *btnKapat = nullptr;

private:
    void btnSecClick();
    QString m_prefix;
    QString m_fileName;
};
