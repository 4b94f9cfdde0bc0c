#include "UnitVariantList.h"

#include <QLineEdit>

#include "GridView.h"
#include "localizer/Localizer.h"
#include "ui_UnitVariantList.h"

TformVariantList::TformVariantList(QWidget *parent)
    : TMalzemeSecimEkrani(parent)
    , ui(std::make_unique<Ui::TformVariantList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtBarkod = ui->edtBarkod;
    edtMalzemeKodu = ui->edtMalzemeKodu;
    edtMalzemeAciklamasi = ui->edtMalzemeAciklamasi;
    edtOzelkodu = ui->edtOzelkodu;
    edtOzelkod2 = ui->edtOzelkod2;
    edtOzelkod3 = ui->edtOzelkod3;
    edtOzelkod4 = ui->edtOzelkod4;
    edtOzelkod5 = ui->edtOzelkod5;
    grdVariantList = ui->grdVariantList;
    TasarimiBagla({edtBarkod, edtMalzemeKodu, edtMalzemeAciklamasi, edtOzelkodu, edtOzelkod2,
                   edtOzelkod3, edtOzelkod4, edtOzelkod5});
    Bagla(grdVariantList,
          {{edtBarkod, QStringLiteral("TMP_BARCODE")},
           {edtMalzemeKodu, QStringLiteral("TMP_ITEMCODE")},
           {edtMalzemeAciklamasi, QStringLiteral("TMP_ITEMNAME")},
           {edtOzelkodu, QStringLiteral("ITMSPECODE")},
           {edtOzelkod2, QStringLiteral("ITMSPECODE2")},
           {edtOzelkod3, QStringLiteral("ITMSPECODE3")},
           {edtOzelkod4, QStringLiteral("ITMSPECODE4")},
           {edtOzelkod5, QStringLiteral("ITMSPECODE5")}},
          edtMalzemeAciklamasi);
    FormCreate();
}

TformVariantList::~TformVariantList() = default;

TMalzemeListesiSecenekleri TformVariantList::ListeSecenekleri() const
{
    TMalzemeListesiSecenekleri s;
    s.boolVaryantListesi = true;
    s.iMalzemeReferansi = m_listelenenMalzeme;
    return s;
}

QStringList TformVariantList::GridKolonlari() const
{
    QStringList kolonlar = TMalzemeSecimEkrani::GridKolonlari();
    kolonlar.removeAll(QStringLiteral("MARKCODE"));
    return kolonlar;
}

bool TformVariantList::DetayAcilir(int itemRef, int variantRef) const
{
    return itemRef > 0 && variantRef > 0;
}

bool TformVariantList::VaryantGetir(int &iMalzemeReferansi, int &iVaryantReferansi,
                                    QString &strBarkod)
{
    TformVariantList form;
    form.m_listelenenMalzeme = iMalzemeReferansi;
    form.iMalzemeReferansi = iMalzemeReferansi;
    form.setWindowState(Qt::WindowMaximized);
    const bool tamam = form.exec() == QDialog::Accepted && form.iVaryantReferansi > 0;
    if (tamam)
        iMalzemeReferansi = form.iMalzemeReferansi;
    iVaryantReferansi = tamam ? form.iVaryantReferansi : 0;
    strBarkod = tamam ? form.strBarkod : QString();
    return tamam;
}
