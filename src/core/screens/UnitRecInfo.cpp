/*
 * Shows who added a record and who last changed it, in a dialog laid out in code instead of a form
 * file. The constructor builds two group boxes with three rows each through Deger, Doldur writes
 * the values into the labels, and KayitBilgileriniGoster runs both steps and then shows the
 * dialog. Nothing is read from a database here; the caller supplies the names and times.
 */
#include "UnitRecInfo.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "MessageHelpers.h"
#include "app/FormatSettings.h"
#include "app/Text.h"

namespace {

// Adds a caption and an empty value label at height y and returns the value label. Both belong to
// the box, which frees them. The caption ends at x 80 and the value runs from 85 to 285, inside
// the 300 wide box.
QLabel *Deger(QGroupBox *box, const char *name, const QString &caption, int y)
{
    auto *title = new QLabel(caption, box);
    title->setGeometry(10, y, 70, 20);
    auto *value = new QLabel(box);
    value->setObjectName(QLatin1String(name));
    value->setGeometry(85, y, 200, 20);
    return value;
}

} // namespace

TformRecInfo::TformRecInfo(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formRecInfo"));
    setWindowTitle(Tr("Kayıt Bilgileri"));
    lblInheritedMenuBar->setText(windowTitle());
    resize(320, 360);
    // The boxes cover y 105 to 205 and 210 to 310, and the button 320 to 350, within the height of
    // 360. Rows are 25 apart, so a further row needs new numbers all the way down.
    auto *ekleyen = new QGroupBox(Tr("Ekleyen"), this);
    ekleyen->setObjectName(QStringLiteral("grpEkleyen"));
    ekleyen->setGeometry(10, 105, 300, 100);
    lblEkleyenKullanici = Deger(ekleyen, "lblEkleyenKullanici", Tr("Kullanıcı"), 20);
    lblEkleyenTarih = Deger(ekleyen, "lblEkleyenTarih", Tr("Tarih"), 45);
    lblEkleyenSaat = Deger(ekleyen, "lblEkleyenSaat", Tr("Saat"), 70);
    auto *degistiren = new QGroupBox(Tr("Son Değiştiren"), this);
    degistiren->setObjectName(QStringLiteral("grpSonDegistiren"));
    degistiren->setGeometry(10, 210, 300, 100);
    lblDegistirenKullanici = Deger(degistiren, "lblDegistirenKullanici", Tr("Kullanıcı"), 20);
    lblDegistirenTarih = Deger(degistiren, "lblDegistirenTarih", Tr("Tarih"), 45);
    lblDegistirenSaat = Deger(degistiren, "lblDegistirenSaat", Tr("Saat"), 70);
    btnKapat = new QPushButton(Tr("&Kapat"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnKapat->setGeometry(220, 320, 90, 30);
    connect(btnKapat, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
}

TformRecInfo::~TformRecInfo() = default;

void TformRecInfo::Doldur(const QString &ekleyen, const QDateTime &eklemeZamani,
                          const QString &degistiren, const QDateTime &degistirmeZamani)
{
    // An invalid time, as for a record never changed, leaves the label blank.
    const auto tarih = [](const QDateTime &t) {
        return t.isValid() ? FormatSettings::FormatDateTime(QStringLiteral("dd.mm.yyyy"), t)
                           : QString();
    };
    // In this pattern nn is the minutes, since mm is the month in the date pattern; seven past two
    // in the afternoon gives "14:07:00".
    const auto saat = [](const QDateTime &t) {
        return t.isValid() ? FormatSettings::FormatDateTime(QStringLiteral("hh:nn:ss"), t)
                           : QString();
    };
    lblEkleyenKullanici->setText(ekleyen);
    lblEkleyenTarih->setText(tarih(eklemeZamani));
    lblEkleyenSaat->setText(saat(eklemeZamani));
    lblDegistirenKullanici->setText(degistiren);
    lblDegistirenTarih->setText(tarih(degistirmeZamani));
    lblDegistirenSaat->setText(saat(degistirmeZamani));
}

void TformRecInfo::KayitBilgileriniGoster(const QString &ekleyen, const QDateTime &eklemeZamani,
                                          const QString &degistiren,
                                          const QDateTime &degistirmeZamani)
{
    TformRecInfo form;
    form.Doldur(ekleyen, eklemeZamani, degistiren, degistirmeZamani);
    form.exec();
}
