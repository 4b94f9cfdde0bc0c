#include "UnitCustomer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>

#include "PickerPorts.h"
#include "EInvoiceUsers.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "SettingsFiles.h"
#include "SolarDatePicker.h"
#include "UnitCustomerBrowser.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitCustomer.h"

namespace {

const QStringList kMetinKutulari{
    "NAME_",      "SURNAME",     "TAXOFFICE",  "TAXNR",      "CARDNO",     "GRPCODE",
    "ADDR",       "HOMETEL",     "MOBILETEL",  "MOBILETEL3", "MOBILETEL4", "OFFICETEL",
    "ADDR2",      "HOMETEL2",    "MOBILETEL2", "MOBILETEL5", "MOBILETEL6", "OFFICETEL2",
    "COMPANYDEF", "COMPANYTASK", "JOB",        "EMAILADDR",  "SERIALNO",   "TCNO",
    "CITIZEN",    "FATHERNAME",  "BIRTHPLACE", "TOWN",       "CITY",       "GIVEPLACE",
    "SPECODE",    "SPECODE1",    "SPECODE2",   "SPECODE3",   "SPECODE4",   "SPECODE5"};
const QStringList kListeler{"LOGOCRMTYPE",  "COUNTRYCODE", "CITYCODE",  "TOWNCODE",
                            "COUNTRYCODE2", "CITYCODE2",   "TOWNCODE2", "GENDER"};
const QStringList kTarihler{"EMPDATE", "BIRTHDATE", "GIVEDATE"};
const QStringList kAileKutulari{"NAME", "SURNAME", "FATHERNAME", "COMPANYDEF", "COMPANYTASK"};
const QStringList kReferansKutulari{"NAME",      "SURNAME",    "FATHERNAME", "HOMETEL",
                                    "MOBILETEL", "MOBILETEL2", "OFFICETEL"};

const QDate kBosTarih(1900, 1, 1);

QVariant TarihDegeri(const QDateEdit *d)
{
    if (!d || d->date() <= kBosTarih)
        return QVariant();
    return QDateTime(d->date(), QTime(0, 0));
}

void TarihYaz(QDateEdit *d, const QVariant &v)
{
    if (!d)
        return;
    const QDate tarih = v.toDateTime().date();
    d->setDate(tarih.isValid() && tarih > kBosTarih ? tarih : kBosTarih);
}

QVariant SayiDegeri(const QLineEdit *e)
{
    QString metin = e ? e->text().trimmed() : QString();
    if (metin.isEmpty())
        return QVariant();
    metin.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = metin.toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

QString SayiMetni(const QVariant &v)
{
    if (v.isNull())
        return QString();
    return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

void ListeSec(QComboBox *c, const QVariant &v)
{
    if (!c)
        return;
    int i = v.isNull() ? -1 : c->findData(v.toString());
    if (i < 0)
        i = c->findData(QVariant());
    c->setCurrentIndex(i);
}

QVariant ListeDegeri(const QComboBox *c)
{
    if (!c || c->currentIndex() < 0)
        return QVariant();
    return c->currentData();
}

void HarfBuyuklugu(QLineEdit *edit)
{
    const int kural = Session().ENTRYCHARCASE;
    if (kural != 1 && kural != 2)
        return;
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, kural](const QString &metin) {
        const QLocale tr(QLocale::Turkish);
        const QString yeni = kural == 1 ? tr.toUpper(metin) : tr.toLower(metin);
        if (yeni != metin) {
            const int konum = edit->cursorPosition();
            edit->setText(yeni);
            edit->setCursorPosition(konum);
        }
    });
}

} // namespace

TformCustomer::TformCustomer(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformCustomer>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    pgcCustomer = ui->pgcCustomer;
    QList<QLineEdit *> kutular = findChildren<QLineEdit *>();
    for (QLineEdit *e : kutular)
        e->installEventFilter(this);
    for (QDateEdit *d : findChildren<QDateEdit *>()) {
        d->setMinimumDate(kBosTarih);
        d->setDate(kBosTarih);
    }
    TasarimiBagla({});
    Dugme("lblButtons_Kaydet", [this] { lblButtons_KaydetClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });

    QComboBox *tip = Liste(QStringLiteral("LOGOCRMTYPE"));
    tip->addItem(Tr("Şahıs"), QStringLiteral("0"));
    tip->addItem(Tr("Kurumsal"), QStringLiteral("1"));
    tip->addItem(Tr("Diplomatik"), QStringLiteral("2"));
    tip->addItem(Tr("Diğer"), QStringLiteral("3"));
    QComboBox *cinsiyet = Liste(QStringLiteral("GENDER"));
    cinsiyet->addItem(QString(), QVariant());
    cinsiyet->addItem(Tr("Bay"), QStringLiteral("0"));
    cinsiyet->addItem(Tr("Bayan"), QStringLiteral("1"));

    const auto gelir = [](QLineEdit *e) {
        // "-", "e" and "E" never reach an income.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9.,]{0,15}")), e));
    };
    gelir(Kutu(QStringLiteral("INCOME")));
    gelir(Kutu(QStringLiteral("AileINCOME")));

    for (bool teslimat : {false, true}) {
        const QString ek = teslimat ? QStringLiteral("2") : QString();
        QComboBox *ulke = Liste(QStringLiteral("COUNTRYCODE") + ek);
        QComboBox *sehir = Liste(QStringLiteral("CITYCODE") + ek);
        QComboBox *ilce = Liste(QStringLiteral("TOWNCODE") + ek);
        connect(ulke, &QComboBox::currentIndexChanged, this, [=, this] {
            if (m_dolduruluyor)
                return;
            const QString u = ListeDegeri(ulke).toString();
            m_dolduruluyor = true;
            SehirleriDoldur(teslimat, u);
            IlceleriDoldur(teslimat, u, QString());
            sehir->setCurrentIndex(u.isEmpty() ? 0 : (sehir->count() > 1 ? 1 : 0));
            ilce->setCurrentIndex(u.isEmpty() ? 0 : (ilce->count() > 1 ? 1 : 0));
            m_dolduruluyor = false;
        });
        connect(sehir, &QComboBox::currentIndexChanged, this, [=, this] {
            if (m_dolduruluyor)
                return;
            const QString s = ListeDegeri(sehir).toString();
            m_dolduruluyor = true;
            IlceleriDoldur(teslimat, sehir->currentData(Qt::UserRole + 1).toString(), s);
            ilce->setCurrentIndex(s.isEmpty() ? 0 : (ilce->count() > 1 ? 1 : 0));
            m_dolduruluyor = false;
        });
    }
    connect(Secim(QStringLiteral("OtomatikKartNo")), &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Kutu(QStringLiteral("CARDNO"))->clear();
        Kutu(QStringLiteral("CARDNO"))->setEnabled(!on);
    });
    HarfBuyuklugu(Kutu(QStringLiteral("NAME_")));
    HarfBuyuklugu(Kutu(QStringLiteral("SURNAME")));
    FormCreate();
}

TformCustomer::~TformCustomer() = default;

QLineEdit *TformCustomer::Kutu(const QString &ad) const
{
    return findChild<QLineEdit *>(QStringLiteral("edt") + ad);
}
QComboBox *TformCustomer::Liste(const QString &ad) const
{
    return findChild<QComboBox *>(QStringLiteral("cmb") + ad);
}
QCheckBox *TformCustomer::Secim(const QString &ad) const
{
    return findChild<QCheckBox *>(QStringLiteral("chk") + ad);
}
QDateEdit *TformCustomer::Tarih(const QString &ad) const
{
    return findChild<QDateEdit *>(QStringLiteral("dt") + ad);
}

// ---------------------------------------------------------------------------
// Country, city and town lists

void TformCustomer::ListeleriYukle()
{
    const bool dolduruluyor = m_dolduruluyor;
    m_dolduruluyor = true;
    Database *db = OkunacakBaglanti(nullptr);
    for (const char *ad : {"COUNTRYCODE", "COUNTRYCODE2"}) {
        QComboBox *c = Liste(QLatin1String(ad));
        c->clear();
        c->addItem(QString(), QVariant());
        if (!db)
            continue;
        Query q(*db);
        if (q.OpenSql(
                QStringLiteral("SELECT CODE, NAME_ FROM BV_COUNTRY XXNOLOCKXX WHERE TYPE_ = 0 "
                               "ORDER BY NAME_, LOGICALREF"))) {
            for (q.First(); !q.Eof(); q.Next())
                c->addItem(q.FieldByIndex(1).AsString(), q.FieldByIndex(0).AsString());
        }
    }
    m_dolduruluyor = dolduruluyor;
}

void TformCustomer::SehirleriDoldur(bool teslimat, const QString &ulke)
{
    QComboBox *c = Liste(teslimat ? QStringLiteral("CITYCODE2") : QStringLiteral("CITYCODE"));
    c->clear();
    c->addItem(QString(), QVariant());
    Database *db = OkunacakBaglanti(nullptr);
    if (!db)
        return;
    Query q(*db);
    QString sql = QStringLiteral("SELECT CODE, NAME_, COUNTRYCODE FROM BV_CITY XXNOLOCKXX "
                                 "WHERE TYPE_ = 0");
    SqlParams p;
    if (!ulke.isEmpty()) {
        sql += QStringLiteral(" AND COUNTRYCODE = :ULKE");
        p.insert(QStringLiteral("ULKE"), ulke);
    }
    if (q.OpenSql(sql + QStringLiteral(" ORDER BY NAME_, LOGICALREF"), p)) {
        for (q.First(); !q.Eof(); q.Next()) {
            c->addItem(q.FieldByIndex(1).AsString(), q.FieldByIndex(0).AsString());
            c->setItemData(c->count() - 1, q.FieldByIndex(2).AsString(), Qt::UserRole + 1);
        }
    }
}

void TformCustomer::IlceleriDoldur(bool teslimat, const QString &ulke, const QString &sehir)
{
    QComboBox *c = Liste(teslimat ? QStringLiteral("TOWNCODE2") : QStringLiteral("TOWNCODE"));
    c->clear();
    c->addItem(QString(), QVariant());
    const SessionValues &s = Session();
    // The placeholder town of a new customer lives only in the form.
    if (!teslimat && boolInsertMode && s.DEFTOWNCODE == QLatin1String("NONE") &&
        (ulke.isEmpty() || ulke == s.DEFAULTCOUNTRYCODE) &&
        (sehir.isEmpty() || sehir == s.DEFAULTCITYCODE))
        c->addItem(Tr("Yok"), QStringLiteral("NONE"));
    Database *db = OkunacakBaglanti(nullptr);
    if (!db)
        return;
    Query q(*db);
    QString sql = QStringLiteral("SELECT CODE, NAME_ FROM BV_TOWN XXNOLOCKXX WHERE TYPE_ = 0");
    SqlParams p;
    if (!ulke.isEmpty()) {
        sql += QStringLiteral(" AND COUNTRYCODE = :ULKE");
        p.insert(QStringLiteral("ULKE"), ulke);
    }
    if (!sehir.isEmpty()) {
        sql += QStringLiteral(" AND CITYCODE = :SEHIR");
        p.insert(QStringLiteral("SEHIR"), sehir);
    }
    if (q.OpenSql(sql + QStringLiteral(" ORDER BY NAME_, LOGICALREF"), p)) {
        for (q.First(); !q.Eof(); q.Next())
            c->addItem(q.FieldByIndex(1).AsString(), q.FieldByIndex(0).AsString());
    }
}

// ---------------------------------------------------------------------------
// The row on the screen and back

void TformCustomer::KaydiGoster()
{
    m_dolduruluyor = true;
    const QVariantMap &m = m_kayit.Musteri;
    for (const QString &k : kMetinKutulari)
        Kutu(k)->setText(m.value(k).toString());
    Kutu(QStringLiteral("INCOME"))->setText(SayiMetni(m.value(QStringLiteral("INCOME"))));
    ListeSec(Liste(QStringLiteral("LOGOCRMTYPE")),
             QString::number(m.value(QStringLiteral("LOGOCRMTYPE")).toInt()));
    ListeSec(Liste(QStringLiteral("GENDER")), m.value(QStringLiteral("GENDER")));
    for (bool teslimat : {false, true}) {
        const QString ek = teslimat ? QStringLiteral("2") : QString();
        const QString ulke = m.value(QStringLiteral("COUNTRYCODE") + ek).toString();
        const QString sehir = m.value(QStringLiteral("CITYCODE") + ek).toString();
        ListeSec(Liste(QStringLiteral("COUNTRYCODE") + ek), ulke);
        SehirleriDoldur(teslimat, ulke);
        ListeSec(Liste(QStringLiteral("CITYCODE") + ek), sehir);
        IlceleriDoldur(teslimat, sehir.isEmpty() ? QString() : ulke, sehir);
        ListeSec(Liste(QStringLiteral("TOWNCODE") + ek), m.value(QStringLiteral("TOWNCODE") + ek));
    }
    Secim(QStringLiteral("EINVUSER"))->setChecked(m.value(QStringLiteral("EINVUSER")).toInt() == 1);
    for (int i = 1; i <= 7; ++i)
        Secim(QStringLiteral("HOWTOFIND%1").arg(i))
            ->setChecked(m.value(QStringLiteral("HOWTOFIND%1").arg(i)).toInt() == 1);
    for (const QString &k : kTarihler)
        TarihYaz(Tarih(k), m.value(k));
    for (const QString &k : kAileKutulari)
        Kutu(QStringLiteral("Aile") + k)->setText(m_kayit.Aile.value(k).toString());
    Kutu(QStringLiteral("AileINCOME"))
        ->setText(SayiMetni(m_kayit.Aile.value(QStringLiteral("INCOME"))));
    TarihYaz(Tarih(QStringLiteral("AileEMPDATE")), m_kayit.Aile.value(QStringLiteral("EMPDATE")));
    for (int i = 0; i < 3; ++i)
        for (const QString &k : kReferansKutulari)
            Kutu(QStringLiteral("Ref%1").arg(i + 1) + k)
                ->setText(m_kayit.Referanslar[size_t(i)].value(k).toString());
    m_dolduruluyor = false;
}

void TformCustomer::KaydiTopla()
{
    QVariantMap &m = m_kayit.Musteri;
    for (const QString &k : kMetinKutulari)
        m.insert(k, Kutu(k)->text());
    m.insert(QStringLiteral("CARDNO"), Kutu(QStringLiteral("CARDNO"))->text().trimmed());
    m.insert(QStringLiteral("INCOME"), SayiDegeri(Kutu(QStringLiteral("INCOME"))));
    for (const QString &k : kListeler) {
        const QVariant v = ListeDegeri(Liste(k));
        if (k == QLatin1String("LOGOCRMTYPE") || k == QLatin1String("GENDER"))
            m.insert(k, v.isNull() ? QVariant() : QVariant(v.toInt()));
        else
            m.insert(k, v);
    }
    m.insert(QStringLiteral("EINVUSER"), Secim(QStringLiteral("EINVUSER"))->isChecked() ? 1 : 0);
    for (int i = 1; i <= 7; ++i)
        m.insert(QStringLiteral("HOWTOFIND%1").arg(i),
                 Secim(QStringLiteral("HOWTOFIND%1").arg(i))->isChecked() ? 1 : 0);
    if (TSolarDatePicker *gunes = m_gunesTarihleri.value(QStringLiteral("BIRTHDATE"))) {
        const QDate tarih = gunes->ShamsiToGregorian();
        if (tarih.isValid())
            Tarih(QStringLiteral("BIRTHDATE"))->setDate(tarih);
    }
    // Only the dates that are filled are taken; the solar pickers but the
    // birth date's are not stored.
    for (const QString &k : kTarihler) {
        if (m_gunesTarihleri.contains(k) && k != QLatin1String("BIRTHDATE"))
            continue;
        const QVariant v = TarihDegeri(Tarih(k));
        if (!v.isNull())
            m.insert(k, v);
    }
    for (const QString &k : kAileKutulari)
        m_kayit.Aile.insert(k, Kutu(QStringLiteral("Aile") + k)->text());
    m_kayit.Aile.insert(QStringLiteral("INCOME"), SayiDegeri(Kutu(QStringLiteral("AileINCOME"))));
    if (!m_gunesTarihleri.contains(QStringLiteral("AileEMPDATE")))
        m_kayit.Aile.insert(QStringLiteral("EMPDATE"),
                            TarihDegeri(Tarih(QStringLiteral("AileEMPDATE"))));
    for (int i = 0; i < 3; ++i)
        for (const QString &k : kReferansKutulari)
            m_kayit.Referanslar[size_t(i)].insert(
                k, Kutu(QStringLiteral("Ref%1").arg(i + 1) + k)->text());
}

void TformCustomer::Deger(const QString &ad, const QVariant &v)
{
    m_kayit.Musteri.insert(ad, v);
}

QWidget *TformCustomer::KolonKutusu(const QString &kolon) const
{
    if (QWidget *w = Kutu(kolon))
        return w;
    if (QWidget *w = Liste(kolon))
        return w;
    if (QWidget *w = Secim(kolon))
        return w;
    return Tarih(kolon);
}

// ---------------------------------------------------------------------------
// Opening

void TformCustomer::FormShow()
{
    TSecimFormu::FormShow();
    const SessionValues &s = Session();
    if (CheckUserRight(127, false, false))
        Secim(QStringLiteral("EINVUSER"))->setEnabled(false);
    ListeleriYukle();
    if (!boolInsertMode && iCustomerRef > 0)
        MusteriKartiniOku(iCustomerRef, m_kayit);
    m_kayit.iCustomerRef = boolInsertMode ? 0 : iCustomerRef;
    QCheckBox *otomatik = Secim(QStringLiteral("OtomatikKartNo"));
    if (!boolInsertMode) {
        KaydiGoster();
        otomatik->setChecked(false);
        otomatik->setEnabled(false);
        Kutu(QStringLiteral("CARDNO"))->setEnabled(false);
        BaslikYaz(Tr("Cari Kartı Güncelle"));
    } else {
        QVariantMap &m = m_kayit.Musteri;
        m.insert(QStringLiteral("LOGOCLREF"), 0);
        m.insert(QStringLiteral("LOGOCRMREF"), 0);
        m.insert(QStringLiteral("LOGOCRMTYPE"), 0);
        m.insert(QStringLiteral("EINVUSER"), 0);
        m.insert(QStringLiteral("CREATEDDATE"), Clock::CurrentNow());
        if (!s.DEFAULTCOUNTRYCODE.trimmed().isEmpty())
            m.insert(QStringLiteral("COUNTRYCODE"), s.DEFAULTCOUNTRYCODE);
        if (!s.DEFAULTCITYCODE.trimmed().isEmpty())
            m.insert(QStringLiteral("CITYCODE"), s.DEFAULTCITYCODE);
        if (!s.DEFTOWNCODE.trimmed().isEmpty())
            m.insert(QStringLiteral("TOWNCODE"), s.DEFTOWNCODE);
        BaslikYaz(Tr("Yeni Cari"));
        if (!strCariKoduLokal.isEmpty()) {
            for (const TErpCari &c : std::as_const(dxMemCariList)) {
                if (c.CARI_KODU != strCariKoduLokal)
                    continue;
                const QString numara = c.CARI_TAXNR.isEmpty() ? c.CARI_VKNTCKN : c.CARI_TAXNR;
                m.insert(QStringLiteral("NAME_"), c.CARI_ACIKLAMASI);
                m.insert(QStringLiteral("TAXNR"), numara);
                m.insert(QStringLiteral("EINVUSER"), c.CARI_ACCEPTEINV);
                if (c.CARI_TAXNR.size() == 10)
                    m.insert(QStringLiteral("LOGOCRMTYPE"), 1);
                if (c.CARI_ACCEPTEINV == 0 && MerkezdenEFaturaKullanicisiSorgula(numara))
                    m.insert(QStringLiteral("EINVUSER"), 1);
                break;
            }
        } else if (!strTaxTCNo.isEmpty()) {
            m.insert(QStringLiteral("TAXNR"), strTaxTCNo);
            if (MerkezdenEFaturaKullanicisiSorgula(strTaxTCNo)) {
                m.insert(QStringLiteral("EINVUSER"), 1);
                m.insert(QStringLiteral("NAME_"), dxMemCariList.last().CARI_ACIKLAMASI);
                if (strTaxTCNo.size() == 10)
                    m.insert(QStringLiteral("LOGOCRMTYPE"), 1);
            }
        }
        KaydiGoster();
        otomatik->setChecked(true);
        Kutu(QStringLiteral("CARDNO"))->setEnabled(false);
    }
    if (s.CALENDARTYPE == 2)
        GunesTakvimleriniKur();
    pgcCustomer->setCurrentIndex(0);
    Kutu(QStringLiteral("NAME_"))->setFocus();
}

void TformCustomer::GunesTakvimleriniKur()
{
    for (const QString &ad : {QStringLiteral("EMPDATE"), QStringLiteral("BIRTHDATE"),
                              QStringLiteral("GIVEDATE"), QStringLiteral("AileEMPDATE")}) {
        QDateEdit *d = Tarih(ad);
        if (!d || m_gunesTarihleri.contains(ad))
            continue;
        auto *gunes = new TSolarDatePicker(d->parentWidget());
        gunes->setObjectName(QStringLiteral("dtSolar") + ad);
        gunes->setGeometry(d->geometry());
        // Only the birth date is the stored one; the others show today.
        const QDate tarih = ad == QLatin1String("BIRTHDATE") && d->date() > kBosTarih
                                ? d->date()
                                : Clock::CurrentNow().date();
        gunes->SetShamsiDateFromGregorian(tarih);
        gunes->show();
        d->hide();
        m_gunesTarihleri.insert(ad, gunes);
    }
}

// ---------------------------------------------------------------------------
// The tax number

bool TformCustomer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == Kutu(QStringLiteral("TAXNR")) &&
        !m_vergiNoCikisi && isVisible())
        edtTAXNRExit();
    return TSecimFormu::eventFilter(watched, event);
}

void TformCustomer::edtTAXNRExit()
{
    QLineEdit *kutu = Kutu(QStringLiteral("TAXNR"));
    m_vergiNoCikisi = true;
    const auto bitir = qScopeGuard([this] { m_vergiNoCikisi = false; });
    const QString metin = kutu->text();
    if (metin.size() == 11 && SayisalMi(metin) && !TCKimlikNoKontrol(metin)) {
        ShowNoticeMessage(Tr("Girilen TC Kimlik Numarası geçersizdir."));
        kutu->setFocus();
        kutu->selectAll();
        return;
    }
    const QString no = metin.trimmed();
    if (Session().TaxNrCntAcik && !boolVergiNoKontrolEdildi &&
        AyniVergiNoluMusteriVarMi(no, m_kayit.iCustomerRef)) {
        ShowNoticeMessage(Tr("Aynı Vergi No / T.C. No ait bir kayıt daha var."));
        pgcCustomer->setCurrentIndex(0);
        kutu->setFocus();
        int secilen = 0;
        bool vazgec = false;
        TformCustomerBrowser::MusteriKartiGetir(secilen, vazgec, no);
        boolVergiNoKontrolEdildi = true;
        if (vazgec)
            prv_boolVergiNoKontrolVazgecTiklandi = true;
    }
    Secim(QStringLiteral("EINVUSER"))->setChecked(!no.isEmpty() && VergiNoEFaturaKayitliMi(no));
    QString kontrol;
    ParametredenMetinOku(QStringLiteral("CHECKTAXNRFROMWEBSERVICE"), QStringLiteral("0"), kontrol);
    if (kontrol.trimmed() == QLatin1String("1") && !no.isEmpty() &&
        MerkezdenEFaturaKullanicisiSorgula(no)) {
        const TErpCari &c = dxMemCariList.last();
        kutu->setText(c.CARI_TAXNR);
        Secim(QStringLiteral("EINVUSER"))->setChecked(true);
        Kutu(QStringLiteral("NAME_"))->setText(c.CARI_ACIKLAMASI);
        ListeSec(Liste(QStringLiteral("LOGOCRMTYPE")), QStringLiteral("1"));
    }
}

bool TformCustomer::MerkezdenEFaturaKullanicisiSorgula(const QString &numara)
{
    QByteArray yanit;
    TMerkezCagriSonucu sonuc = TMerkezCagriSonucu::Ulasilamadi;
    {
        BeklemePaneliKapatici panel(Tr("Cari listesi alınıyor. Lütfen bekleyin..."));
        dxMemCariList.clear();
        const auto &cagri = MusteriMerkezServisleri().TarvoEInvUsersGetir;
        if (cagri)
            sonuc = cagri(numara, yanit);
    }
    if (sonuc == TMerkezCagriSonucu::Ulasilamadi) {
        ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        return false;
    }
    if (sonuc == TMerkezCagriSonucu::YanitYok) {
        ShowWarningMessage(HataMetni(Tr("XML yanıtı yakalanmadı.")));
        return false;
    }
    // Read in memory only: the reply names a person.
    for (const TErpCari &c : EFaturaKullaniciYanitiniOku(yanit)) {
        if (!c.CARI_ACIKLAMASI.isEmpty() || !c.CARI_TAXNR.isEmpty())
            dxMemCariList << c;
    }
    return !dxMemCariList.isEmpty();
}

// ---------------------------------------------------------------------------
// Saving

void TformCustomer::HatayiGoster(const TMusteriKartiHatasi &hata)
{
    ShowNoticeMessage(hata.Metin);
    pgcCustomer->setCurrentIndex(int(hata.Sayfa));
    if (QWidget *w = KolonKutusu(hata.Kolon))
        w->setFocus();
}

void TformCustomer::lblButtons_KaydetClick()
{
    if (focusWidget() == Kutu(QStringLiteral("TAXNR")))
        edtTAXNRExit();
    if (prv_boolVergiNoKontrolVazgecTiklandi) {
        prv_boolVergiNoKontrolVazgecTiklandi = false;
        boolVergiNoKontrolEdildi = false;
        return;
    }
    KaydiTopla();
    const bool otomatik = Secim(QStringLiteral("OtomatikKartNo"))->isChecked();
    const TMusteriKartiHatasi hata =
        MusteriKartiniDenetle(m_kayit, otomatik, boolInsertMode,
                              TarihDegeri(Tarih(QStringLiteral("BIRTHDATE"))).isNull());
    if (hata.Var()) {
        HatayiGoster(hata);
        return;
    }
    QString neden;
    const int ref = MusteriKartiniKaydet(m_kayit, otomatik && boolInsertMode, neden);
    if (ref <= 0) {
        if (neden.startsWith(HataMetni(QString())))
            ShowWarningMessage(neden);
        else
            ShowNoticeMessage(neden);
        return;
    }
    pbl_iEklenenMusteriReferansi = ref;
    accept();
}
