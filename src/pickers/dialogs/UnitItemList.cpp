/*
 * Lets the user pick an item by narrowing a list with ten search boxes. The constructor ties the
 * boxes and the grid to the shared picker base, which receives the list options from
 * ListeSecenekleri. MalzemeGetir runs the dialog maximized and copies the chosen references and
 * barcode out of the form, and a further button opens the head office movements of the current
 * row.
 */
#include "UnitItemList.h"

#include <QLineEdit>

#include "GridView.h"
#include "Session.h"
#include "UnitLogoMaterialTransactions.h"
#include "localizer/Localizer.h"
#include "ui_UnitItemList.h"

TformItemList::TformItemList(QWidget *parent)
    : TMalzemeSecimEkrani(parent)
    , ui(std::make_unique<Ui::TformItemList>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtBarkod = ui->edtBarkod;
    edtMalzemeKodu = ui->edtMalzemeKodu;
    edtMalzemeAciklamasi = ui->edtMalzemeAciklamasi;
    edtMalzemeAciklamasi2 = ui->edtMalzemeAciklamasi2;
    edtOzelkodu = ui->edtOzelkodu;
    edtOzelkod2 = ui->edtOzelkod2;
    edtOzelkod3 = ui->edtOzelkod3;
    edtOzelkod4 = ui->edtOzelkod4;
    edtOzelkod5 = ui->edtOzelkod5;
    edtMarkaKodu = ui->edtMarkaKodu;
    grdItemList = ui->grdItemList;
    TasarimiBagla({edtBarkod, edtMalzemeKodu, edtMalzemeAciklamasi, edtMalzemeAciklamasi2,
                   edtOzelkodu, edtOzelkod2, edtOzelkod3, edtOzelkod4, edtOzelkod5, edtMarkaKodu});
    // Each box is paired with the name of the column it searches. The pointers must already have
    // been taken from ui, as they are nullptr until then.
    Bagla(grdItemList,
          {{edtBarkod, QStringLiteral("TMP_BARCODE")},
           {edtMalzemeKodu, QStringLiteral("TMP_ITEMCODE")},
           {edtMalzemeAciklamasi, QStringLiteral("TMP_ITEMNAME")},
           {edtMalzemeAciklamasi2, QStringLiteral("ITEMNAME2")},
           {edtOzelkodu, QStringLiteral("ITMSPECODE")},
           {edtOzelkod2, QStringLiteral("ITMSPECODE2")},
           {edtOzelkod3, QStringLiteral("ITMSPECODE3")},
           {edtOzelkod4, QStringLiteral("ITMSPECODE4")},
           {edtOzelkod5, QStringLiteral("ITMSPECODE5")},
           {edtMarkaKodu, QStringLiteral("MARKCODE")}},
          edtMalzemeAciklamasi);
    Dugme("lblButtons_MalzemeHareketleri", [this] { lblButtons_MalzemeHareketleriClick(); });
    FormCreate();
}

TformItemList::~TformItemList() = default;

TMalzemeListesiSecenekleri TformItemList::ListeSecenekleri() const
{
    TMalzemeListesiSecenekleri s;
    s.boolSadeceFiyatli = Session().FreePriceListAcik;
    // The setting is inverted: with "all barcodes" switched on, the limit of one barcode per unit
    // is off.
    s.boolBirimBasinaBirBarkod = !Session().ListAllBarcodesAcik;
    return s;
}

void TformItemList::lblButtons_MalzemeHareketleriClick()
{
    // Item and variant are both read from the grid's current row at the moment of the click.
    TformLogoMaterialTransactions::LogodanMalzemeHareketleriGetir(GecerliTamsayi("ITEMREF"),
                                                                  GecerliTamsayi("VARIANTREF"));
}

bool TformItemList::MalzemeGetir(int &iMalzemeReferansi, int &iVaryantReferansi, QString &strBarkod)
{
    TformItemList form;
    form.setWindowState(Qt::WindowMaximized);
    // Acceptance alone is not enough: an accepted dialog whose item reference is 0 returns false,
    // and the caller's three variables are reset as after a cancel.
    const bool tamam = form.exec() == QDialog::Accepted && form.iMalzemeReferansi > 0;
    iMalzemeReferansi = tamam ? form.iMalzemeReferansi : 0;
    iVaryantReferansi = tamam ? form.iVaryantReferansi : 0;
    strBarkod = tamam ? form.strBarkod : QString();
    return tamam;
}
