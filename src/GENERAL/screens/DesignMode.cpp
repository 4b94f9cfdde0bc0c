#include "DesignMode.h"

#include <cmath>

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "ErrorDispatcher.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "UnitObjectProperties.h"
#include "UnitShortcutList.h"
#include "app/PrivateFiles.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "widgets/FormDesigner.h"

namespace {

const char *const kDizaynUzantisi = ".bvdesign";
constexpr int kDizaynAdiUzunlugu = 50;
// Designs carry pictures, but nothing this program writes comes near this.
constexpr qint64 kEnBuyukDizaynDosyasi = 64 * 1024 * 1024;

QString YaziRengi(const QWidget *w)
{
    const QPalette::ColorRole role =
        qobject_cast<const QLineEdit *>(w) ? QPalette::Text : QPalette::WindowText;
    return ColourToDesignText(w->palette().color(role));
}

QString YaziBoyutu(const QFont &f)
{
    if (f.pointSize() > 0)
        return QString::number(f.pointSize());
    // A design names sizes in points (96 dots an inch).
    return QString::number(std::max(1L, std::lround(f.pixelSize() * 72.0 / 96.0)));
}

QString YaziStili(const QFont &f)
{
    const int code = (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) |
                     (f.strikeOut() ? 8 : 0);
    return YaziStiliAdiGetir(code);
}

QString Dogruluk(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TasarimBilesenTuru TasarimBilesenTuruBul(const QWidget *control)
{
    if (qobject_cast<const QLineEdit *>(control))
        return TasarimBilesenTuru::Edit;
    if (qobject_cast<const QAbstractButton *>(control))
        return TasarimBilesenTuru::EtiketVeyaButon;
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const bool picture =
            !qobject_cast<const LabelButton *>(label) &&
            (label->objectName().startsWith(QLatin1String("img")) || !label->pixmap().isNull());
        return picture ? TasarimBilesenTuru::Resim : TasarimBilesenTuru::EtiketVeyaButon;
    }
    return TasarimBilesenTuru::Diger;
}

QStringList TasarimOzellikleri(const QWidget *control)
{
    QStringList out = {QStringLiteral("Left"), QStringLiteral("Width"), QStringLiteral("Height"),
                       QStringLiteral("Top"),  QStringLiteral("Tag"),   QStringLiteral("Visible")};
    const QStringList font = {QStringLiteral("Font.Name"), QStringLiteral("Font.Size"),
                              QStringLiteral("Font.Color"), QStringLiteral("Font.Style")};
    switch (TasarimBilesenTuruBul(control)) {
    case TasarimBilesenTuru::Edit:
        out += font;
        break;
    case TasarimBilesenTuru::EtiketVeyaButon:
        out += QStringLiteral("Caption");
        out += font;
        if (const auto *key = qobject_cast<const LabelButton *>(control);
            key && key->HasClickHandler())
            out += QLatin1String(kTiklamaOlayi);
        break;
    case TasarimBilesenTuru::Resim:
        out += {QStringLiteral("Image"), QStringLiteral("Stretch")};
        break;
    case TasarimBilesenTuru::Diger:
        break;
    }
    return out;
}

QStringList OlayDegerleri()
{
    return {QLatin1String(kOlayAcik), QLatin1String(kOlayKapali)};
}

QString TasarimOzellikDegeri(const QWidget *w, const QString &p)
{
    if (!w)
        return {};
    if (p == QLatin1String(kTiklamaOlayi)) {
        const auto *key = qobject_cast<const LabelButton *>(w);
        return OlayDegerleri().value(key && !key->ClickOn() ? 1 : 0);
    }
    if (p == QLatin1String("Left"))
        return QString::number(w->x());
    if (p == QLatin1String("Top"))
        return QString::number(w->y());
    if (p == QLatin1String("Width"))
        return QString::number(w->width());
    if (p == QLatin1String("Height"))
        return QString::number(w->height());
    if (p == QLatin1String("Tag"))
        return QString::number(TagDegeri(w));
    if (p == QLatin1String("Visible"))
        return Dogruluk(!w->isHidden());
    if (p == QLatin1String("Caption")) {
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            return b->text();
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return l->text();
        return {};
    }
    if (p == QLatin1String("Font.Name"))
        return w->font().family();
    if (p == QLatin1String("Font.Size"))
        return YaziBoyutu(w->font());
    if (p == QLatin1String("Font.Color"))
        return YaziRengi(w);
    if (p == QLatin1String("Font.Style"))
        return YaziStili(w->font());
    if (p == QLatin1String("Stretch")) {
        const auto *l = qobject_cast<const QLabel *>(w);
        return Dogruluk(l && l->hasScaledContents());
    }
    return {};
}

QList<EkranTasarimSatiri> EkranTasariminiTopla(const TfmBasicForm &form)
{
    QList<EkranTasarimSatiri> rows;
    const QString formName = QString::fromLatin1(form.metaObject()->className());
    for (QWidget *w : DesignableControls(&form)) {
        for (const QString &property : TasarimOzellikleri(w)) {
            EkranTasarimSatiri row{
                formName, w->objectName(), property, TasarimOzellikDegeri(w, property), {}};
            if (property == QLatin1String("Image")) {
                const QPixmap picture = static_cast<QLabel *>(w)->pixmap();
                if (!picture.isNull()) {
                    QBuffer buffer(&row.Image);
                    buffer.open(QIODevice::WriteOnly);
                    picture.save(&buffer, "PNG");
                }
            }
            rows.append(row);
        }
    }
    return rows;
}

QString DizaynDosyaOnEki(const QString &screenComponentName)
{
    QString name = screenComponentName;
    name.remove(QStringLiteral("form"), Qt::CaseSensitive);
    return name + QLatin1Char('_');
}

QString DizaynAdiHatasi(const QString &trimmedName)
{
    if (trimmedName.isEmpty())
        return Tr("Dosya adı girilmelidir.");
    for (const QChar c : trimmedName) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c))
            return Tr("Geçersiz dosya adı.");
    }
    if (trimmedName.contains(QLatin1String("..")) || trimmedName.size() > kDizaynAdiUzunlugu)
        return Tr("Geçersiz dosya adı.");
    return {};
}

QString DizaynKlasoru()
{
    return ProgramFolder::File(QStringLiteral("Design/"));
}

QString DizaynDosyaAdi(const QString &screenComponentName, const QString &designName)
{
    if (!DizaynAdiHatasi(designName).isEmpty() || screenComponentName.isEmpty() ||
        !DizaynAdiHatasi(screenComponentName).isEmpty())
        return {};
    return DizaynDosyaOnEki(screenComponentName) + designName + QLatin1String(kDizaynUzantisi);
}

QStringList DizaynAdlariniListele(const QString &screenComponentName)
{
    const QString prefix = DizaynDosyaOnEki(screenComponentName);
    const QString suffix = QLatin1String(kDizaynUzantisi);
    QStringList names;
    const QDir dir(DizaynKlasoru());
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        if (!file.startsWith(prefix) || !file.endsWith(suffix) ||
            file.size() <= prefix.size() + suffix.size())
            continue;
        const QString name = file.mid(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

bool DizaynDosyasiniOku(const QString &fileName, const QString &formClassName,
                        QList<EkranTasarimSatiri> &rows, QString &error)
{
    rows.clear();
    // Only a plain name inside the design folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName.contains(QLatin1String(".."))) {
        error = Tr("Geçersiz dosya adı.");
        return false;
    }
    QFile file(DizaynKlasoru() + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.size() > kEnBuyukDizaynDosyasi) {
        error = Tr("Dosya bir ekran dizaynı değil.");
        return false;
    }
    QList<EkranTasarimSatiri> read;
    if (!EkranTasariminiCoz(file.readAll(), read) || read.isEmpty()) {
        error = Tr("Dosya bir ekran dizaynı değil.");
        return false;
    }
    for (const EkranTasarimSatiri &row : read) {
        if (row.FormName != formClassName) {
            error = Tr("Dizayn bu ekrana ait değil.");
            return false;
        }
    }
    rows = read;
    return true;
}

// ---------------------------------------------------------------------------

TasarimModu::TasarimModu(TfmBasicForm *form)
    : QObject(form)
    , m_form(form)
{
    setObjectName(QStringLiteral("TasarimModu"));
    m_designer = new FormDesigner(form);
    m_pmDesign = new QMenu(form);
    m_pmDesign->setObjectName(QStringLiteral("pmDesign"));
    m_pmDesign->addAction(Tr("Tasarımı Kaydet"), this,
                          [this] { MenuItemInheritedTasarimiKaydetClick(); });
    m_pmDesign->addAction(Tr("Tasarımı Dosyaya Kaydet"), this,
                          [this] { miTasarimiDosyayaKaydetClick(); });
    m_pmDesign->addAction(Tr("Tasarımı Yükle"), this, [this] { miTasarimiYukleClick(); });
    m_pmDesign->addSeparator();
    QAction *close =
        m_pmDesign->addAction(Tr("Tasarımı Kapat"), this, [this] { mniCloseDesignClick(); });
    close->setObjectName(QStringLiteral("mniCloseDesign"));
    connect(m_designer, &FormDesigner::ExitRequested, this, [this] { mniCloseDesignClick(); });
}

TasarimModu *TasarimModu::Bul(TfmBasicForm *form, bool create)
{
    if (!form)
        return nullptr;
    auto *mode = form->findChild<TasarimModu *>(QString(), Qt::FindDirectChildrenOnly);
    if (!mode && create)
        mode = new TasarimModu(form);
    return mode;
}

bool TasarimModu::Aktif() const
{
    return m_designer->Active();
}

bool TasarimModu::TasarimYetkisiVar() const
{
    // The menus are hidden from everybody else; the operations check again.
    return Session().AuthGroup == QLatin1String("Z");
}

void TasarimModu::MenuItemInheritedTasarimModuClick()
{
    if (!TasarimYetkisiVar() || Aktif())
        return;
    m_designer->SetPopupMenu(m_pmDesign);
    m_designer->SetActive(true);
    TfrmObjectInspector *inspector = frmObjectInspector();
    inspector->Incele(m_form, m_designer);
    inspector->show();
}

void TasarimModu::MenuItemInheritedTasarimiKaydetClick()
{
    if (!TasarimYetkisiVar())
        return;
    EkranTasarimiKaydet(QString::fromLatin1(m_form->metaObject()->className()),
                        EkranTasariminiTopla(*m_form));
}

void TasarimModu::miTasarimiDosyayaKaydetClick()
{
    if (!TasarimYetkisiVar())
        return;
    QString name;
    TformDesignNamePrompt::fnDizaynDosyaAdiSor(name);
    const QString fileName = DizaynDosyaAdi(m_form->objectName(), name);
    if (name.isEmpty()) {
        ShowNoticeMessage(Tr("Dosya adı girilmelidir."));
        return;
    }
    if (fileName.isEmpty()) {
        ShowNoticeMessage(Tr("Geçersiz dosya adı."));
        return;
    }
    PrivateFiles::MakeFolder(DizaynKlasoru());
    QSaveFile file(DizaynKlasoru() + fileName);
    const QByteArray bytes = EkranTasariminiYaz(EkranTasariminiTopla(*m_form));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowNoticeMessage(HataMetni(file.errorString()));
        return;
    }
    ShowWarningMessage(Tr("Dosya kaydedildi."));
    mniCloseDesignClick();
}

void TasarimModu::miTasarimiYukleClick()
{
    if (!TasarimYetkisiVar())
        return;
    QString fileName;
    if (!TformDesignLoad::fnDizayniDosyadanYukle(fileName, m_form->objectName()))
        return;
    QList<EkranTasarimSatiri> rows;
    QString error;
    if (!DizaynDosyasiniOku(fileName, QString::fromLatin1(m_form->metaObject()->className()), rows,
                            error)) {
        ShowWarningMessage(HataMetni(error));
        return;
    }
    m_form->EkranTasarimSatirlariniUygula(rows);
    EkranTasarimiKaydet(QString::fromLatin1(m_form->metaObject()->className()), rows);
    mniCloseDesignClick();
}

void TasarimModu::mniCloseDesignClick()
{
    if (!Aktif())
        return;
    m_designer->SetActive(false);
    TfrmObjectInspector *inspector = frmObjectInspector();
    if (inspector->InceleneEkran() == m_form) {
        inspector->Incele(nullptr, nullptr);
        inspector->hide();
    }
}

void TasarimModu::MenuItemInheritedTasarimVarsayilanClick()
{
    if (!TasarimYetkisiVar())
        return;
    EkranTasarimiSil(QString::fromLatin1(m_form->metaObject()->className()));
}

// ---------------------------------------------------------------------------

TformDesignNamePrompt::TformDesignNamePrompt(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formDesignNamePrompt"));
    setWindowTitle(Tr("Dizaynı Dosyaya Kaydet"));
    SetResizeKitEnabled(false);
    pnlInheritedMenuBar->hide();
    resize(360, 130);
    auto *label = new QLabel(Tr("Kaydedilecek Dizayn Adı"), this);
    label->setObjectName(QStringLiteral("lblDizaynAdi"));
    label->setGeometry(16, 16, 328, 20);
    edtDizaynAdi = new QLineEdit(this);
    edtDizaynAdi->setObjectName(QStringLiteral("edtDizaynAdi"));
    edtDizaynAdi->setMaxLength(kDizaynAdiUzunlugu);
    edtDizaynAdi->setGeometry(16, 40, 328, 24);
    btnKaydet = new QPushButton(Tr("&Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    btnKaydet->setGeometry(150, 84, 94, 30);
    btnKaydet->setAutoDefault(false);
    btnVazgec = new QPushButton(Tr("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setGeometry(250, 84, 94, 30);
    btnVazgec->setAutoDefault(false);
    connect(btnKaydet, &QPushButton::clicked, this,
            [this] { RunButtonHandler(nullptr, [this] { btnKaydetClick(); }); });
    connect(btnVazgec, &QPushButton::clicked, this, [this] {
        m_name.clear();
        reject();
    });
    FormCreate();
}

void TformDesignNamePrompt::btnKaydetClick()
{
    const QString name = edtDizaynAdi->text().trimmed();
    const QString error = DizaynAdiHatasi(name);
    if (!error.isEmpty()) {
        ShowNoticeMessage(error);
        return;
    }
    m_name = name;
    accept();
}

bool TformDesignNamePrompt::fnDizaynDosyaAdiSor(QString &name)
{
    name.clear();
    QPointer<TformDesignNamePrompt> form = new TformDesignNamePrompt;
    const bool ok = form->exec() == QDialog::Accepted;
    if (form) {
        if (ok)
            name = form->m_name;
        delete form;
    }
    return ok && !name.isEmpty();
}

TformDesignLoad::TformDesignLoad(const QString &screenComponentName, QWidget *parent)
    : TfmBasicForm(parent)
    , m_prefix(DizaynDosyaOnEki(screenComponentName))
{
    setObjectName(QStringLiteral("formDesignLoad"));
    setWindowTitle(Tr("Dizayn Yükle"));
    SetResizeKitEnabled(false);
    pnlInheritedMenuBar->hide();
    resize(360, 320);
    lstDizaynlar = new QListWidget(this);
    lstDizaynlar->setObjectName(QStringLiteral("lstDizaynlar"));
    lstDizaynlar->setGeometry(16, 16, 328, 240);
    lstDizaynlar->addItems(DizaynAdlariniListele(screenComponentName));
    btnSec = new QPushButton(Tr("&Seç"), this);
    btnSec->setObjectName(QStringLiteral("btnSec"));
    btnSec->setGeometry(150, 272, 94, 30);
    btnSec->setEnabled(false);
    btnSec->setAutoDefault(false);
    btnKapat = new QPushButton(Tr("&Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnKapat->setGeometry(250, 272, 94, 30);
    btnKapat->setAutoDefault(false);
    connect(lstDizaynlar, &QListWidget::itemSelectionChanged, this,
            [this] { btnSec->setEnabled(!lstDizaynlar->selectedItems().isEmpty()); });
    connect(lstDizaynlar, &QListWidget::itemDoubleClicked, this, [this] {
        if (btnSec->isEnabled())
            btnSecClick();
    });
    connect(btnSec, &QPushButton::clicked, this, [this] { btnSecClick(); });
    connect(btnKapat, &QPushButton::clicked, this, [this] { reject(); });
    FormCreate();
}

void TformDesignLoad::btnSecClick()
{
    const QList<QListWidgetItem *> selected = lstDizaynlar->selectedItems();
    if (selected.isEmpty())
        return;
    m_fileName = m_prefix + selected.first()->text() + QLatin1String(kDizaynUzantisi);
    accept();
}

bool TformDesignLoad::fnDizayniDosyadanYukle(QString &fileName, const QString &screenComponentName)
{
    fileName.clear();
    QPointer<TformDesignLoad> form = new TformDesignLoad(screenComponentName);
    const bool ok = form->exec() == QDialog::Accepted;
    if (form) {
        if (ok)
            fileName = form->m_fileName;
        delete form;
    }
    return ok && !fileName.isEmpty();
}

// ---------------------------------------------------------------------------

void EkranTasarimServisleriniKur()
{
    TfmBasicForm::Servisler &s = TfmBasicForm::Services();
    s.TasarimModunaGec = [](TfmBasicForm *form) {
        try {
            if (TasarimModu *mode = TasarimModu::Bul(form))
                mode->MenuItemInheritedTasarimModuClick();
        } catch (...) {
            // Entering the mode may fail; the screen stays as it was.
        }
    };
    s.TasarimiVarsayilanaGetir = [](TfmBasicForm *form) {
        if (TasarimModu *mode = TasarimModu::Bul(form))
            mode->MenuItemInheritedTasarimVarsayilanClick();
    };
    s.KisayolListesiAc = [](TfmBasicForm *) { TformShortcutKeyList::KisayolTusListesi(); };
    frmObjectInspector();
}
