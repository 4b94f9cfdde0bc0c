/*
 * Fills a read-only screen with an item's names, description, alternatives and pictures when it is
 * shown. The caller sets the two references and runs the dialog; FormShow then runs four separate
 * queries on one connection, so a failure in one does not stop the others. Texts are written as
 * their queries finish, while the picture row is held in its query until the end. The alternatives
 * are copied into a member table, which the grid goes on reading after FormShow returns.
 */
#include "UnitItemDetails.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "GridView.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "RoutinesPictures.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitItemDetails.h"

TformItemDetails::TformItemDetails(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformItemDetails>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    lblMalzemeKodu = ui->lblMalzemeKodu;
    lblMalzemeAdi = ui->lblMalzemeAdi;
    lblAlternatifYok = ui->lblAlternatifYok;
    imgResim1 = ui->imgResim1;
    imgResim2 = ui->imgResim2;
    memDetayliBilgi = ui->memDetayliBilgi;
    grdAlternatifMlz = ui->grdAlternatifMlz;
    // Scaled contents stretch a picture to fill its label; centring and word wrap matter for the
    // text shown when there is no picture.
    for (QLabel *l : {imgResim1, imgResim2}) {
        l->setScaledContents(true);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
    for (QLabel *l : {lblMalzemeKodu, lblMalzemeAdi}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    memDetayliBilgi->setPlaceholderText(Tr("Bu ürün için detaylı bilgi yok."));
    memDetayliBilgi->setReadOnly(true);
    // Without wrapping, the stored line breaks are the only ones shown, and long lines are reached
    // with the horizontal scroll bar.
    memDetayliBilgi->setLineWrapMode(QPlainTextEdit::NoWrap);
    memDetayliBilgi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memDetayliBilgi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdAlternatifMlz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TasarimiBagla({});
    Dugme("lblButtons_Kapat", [this] { accept(); });
    qryAlternatifMlz.setObjectName(QStringLiteral("qryAlternatifMlz"));
    FormCreate();
}

TformItemDetails::~TformItemDetails() = default;

void TformItemDetails::FormShow()
{
    TSecimFormu::FormShow();
    Database *db = OkunacakBaglanti(nullptr);
    // With no connection the screen still opens, but none of its fields are filled.
    if (!db)
        return;
    // All four queries get both parameters, though the picture and alternatives queries name only
    // ITEMREF.
    const SqlParams params{{QStringLiteral("ITEMREF"), iMalzemeReferansi},
                           {QStringLiteral("VARIANTREF"), iVaryantReferansi}};
    Query kart(*db);
    // The variant condition stands in the join, not in WHERE, so an item without that variant
    // still returns its row, with empty variant columns. A failed query and a missing item both
    // end in the "not found" text.
    if (kart.OpenSql(QStringLiteral("SELECT ITM.ITEMCODE, ITM.ITEMNAME, VRN.VARIANTCODE, "
                                    "VRN.VARIANTNAME FROM BV_ITEMS ITM XXNOLOCKXX "
                                    "LEFT JOIN BV_VARIANT VRN XXNOLOCKXX ON VRN.ITEMREF = "
                                    "ITM.ITEMREF AND VRN.VARIANTREF = :VARIANTREF "
                                    "WHERE ITM.ITEMREF = :ITEMREF"),
                     params) &&
        !kart.IsEmpty()) {
        kart.First();
        const QString varyantKodu = kart.FieldByName(QStringLiteral("VARIANTCODE")).AsString();
        const QString varyantAdi = kart.FieldByName(QStringLiteral("VARIANTNAME")).AsString();
        // A variant counts only when it has a name; its code is then checked on its own. A variant
        // with a name but a blank code is shown with its own name and the item's code.
        const bool varyant = iVaryantReferansi > 0 && !varyantAdi.trimmed().isEmpty();
        lblMalzemeKodu->setText(Tr("Malzeme Kodu") + QStringLiteral(" : ") +
                                (varyant && !varyantKodu.trimmed().isEmpty()
                                     ? varyantKodu
                                     : kart.FieldByName(QStringLiteral("ITEMCODE")).AsString()));
        lblMalzemeAdi->setText(varyant ? varyantAdi
                                       : kart.FieldByName(QStringLiteral("ITEMNAME")).AsString());
    } else {
        lblMalzemeKodu->clear();
        lblMalzemeAdi->setText(Tr("Ürün bulunamadı."));
    }
    Query resim(*db);
    // The result is remembered because the pictures are drawn last; a failure is reported here and
    // leaves both labels with their "none" text.
    const bool resimVar = resim.OpenSql(
        QStringLiteral("SELECT ITM.ITEMIMAGE1, ITM.ITEMIMAGE2 FROM BV_ITEMS ITM XXNOLOCKXX "
                       "WHERE ITM.ITEMREF = :ITEMREF"),
        params);
    if (!resimVar)
        ShowWarningMessage(HataMetni(resim.LastError()));
    Query detay(*db);
    // Only the row with the lowest LOGICALREF is used. VARIANTREF must match exactly, so a
    // description stored for the bare item is not shown for one of its variants.
    if (detay.OpenSql(QStringLiteral("SELECT KD.DESCRIPTION_ FROM BV_SHORTKEYDEF KD XXNOLOCKXX "
                                     "WHERE KD.TYPE_ = 1 AND KD.ITEMREF = :ITEMREF "
                                     "AND KD.VARIANTREF = :VARIANTREF ORDER BY KD.LOGICALREF"),
                      params)) {
        QString metin;
        if (!detay.IsEmpty()) {
            detay.First();
            metin = detay.FieldByIndex(0).AsString();
        }
        // The stored text marks its line breaks with a broken bar.
        metin.replace(QChar(0x00A6), QLatin1String("\r\n"));
        // An empty text is set as well when no row was found, which lets the placeholder message
        // appear.
        memDetayliBilgi->setPlainText(metin);
    } else {
        ShowWarningMessage(HataMetni(detay.LastError()));
    }
    Query alternatif(*db);
    // TYPE_ 2 rows name the alternatives through ALTITEMREF, where TYPE_ 1 rows above held the
    // description. Each alternative gets one barcode, that of its lowest LOGICALREF: of barcode
    // rows 12 and 40, row 12 is used. An item without barcodes still appears, with that cell
    // empty.
    if (alternatif.OpenSql(
            QStringLiteral("SELECT ITM.LOGICALREF, ITM.ITEMREF, ITM.ITEMCODE, ITM.ITEMNAME, "
                           "(SELECT MIN(BRK.BARCODE) FROM BV_BARCODE BRK XXNOLOCKXX "
                           "WHERE BRK.LOGICALREF = (SELECT MIN(B2.LOGICALREF) FROM BV_BARCODE B2 "
                           "XXNOLOCKXX WHERE B2.ITEMREF = ITM.ITEMREF)) AS BARCODE "
                           "FROM BV_SHORTKEYDEF KD XXNOLOCKXX "
                           "INNER JOIN BV_ITEMS ITM XXNOLOCKXX ON ITM.ITEMREF = KD.ALTITEMREF "
                           "WHERE KD.TYPE_ = 2 AND KD.ITEMREF = :ITEMREF ORDER BY KD.LOGICALREF"),
            params))
        qryAlternatifMlz.CopyFrom(alternatif);
    else
        ShowWarningMessage(HataMetni(alternatif.LastError()));
    grdAlternatifMlz->SetTable(&qryAlternatifMlz);
    grdAlternatifMlz->SetColumns(
        {QStringLiteral("BARCODE"), QStringLiteral("ITEMCODE"), QStringLiteral("ITEMNAME")},
        {Tr("Barkod"), Tr("Malzeme Kodu"), Tr("Malzeme Açıklaması")}, {200, 200, 560});
    // Exactly one of the grid and the "no alternatives" label is visible.
    const bool alternatifVar = qryAlternatifMlz.RecordCount() > 0;
    grdAlternatifMlz->setVisible(alternatifVar);
    lblAlternatifYok->setVisible(!alternatifVar);
    // The text must be set before the pictures are drawn, because setting a QLabel's text clears
    // its pixmap.
    for (QLabel *l : {imgResim1, imgResim2})
        l->setText(Tr("Resim yok"));
    if (resimVar && !resim.IsEmpty()) {
        resim.First();
        // An unreadable or unknown picture leaves its "none" text.
        ResimAlaniniGoster(resim, QStringLiteral("ITEMIMAGE1"), imgResim1);
        ResimAlaniniGoster(resim, QStringLiteral("ITEMIMAGE2"), imgResim2);
    }
}

void TformItemDetails::MalzemeninDetayBilgileri(int iMalzemeReferansi, int iVariantReferansi)
{
    TformItemDetails form;
    // Both references must be set before exec, since FormShow reads them for its queries.
    form.iMalzemeReferansi = iMalzemeReferansi;
    form.iVaryantReferansi = iVariantReferansi;
    form.exec();
}
