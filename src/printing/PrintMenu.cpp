/*
 * Runs the print menu's items by calling the functions in m_ekran and tells the menu through
 * TSonuc whether it closes or stays open. An item whose function is not set does nothing but still
 * gives its usual answer. The reprint items first refuse while a sale is in progress, and two of
 * them check a right before that. The installment statement asks only about the installment screen
 * and works on copies of its table.
 */
#include "PrintMenu.h"

#include "CorePorts.h"
#include "MessageHelpers.h"
#include "app/Text.h"
#include "memdata/MemTable.h"

namespace {

// An unset query answers with `yoksa`, so each caller picks the default that counts as no sale in
// progress.
bool Sor(const std::function<bool()> &soru, bool yoksa)
{
    return soru ? soru() : yoksa;
}

void IslemVarUyarisi()
{
    ShowNoticeMessage(Tr("Ekranda işlem varken fiş yazdırılamaz."));
}

bool TaksitEkranindaIslemVar()
{
    const TSatisEkraniDenetimleri &d = SatisEkraniDenetimleri();
    // Both conditions are needed: an installment screen that exists but is empty does not block
    // printing.
    return Sor(d.TaksitEkraniVarMi, false) && !Sor(d.TaksitEkraniIslemBostami, true);
}

} // namespace

TYazdirmaMenusu::TYazdirmaMenusu(TEkranTipi ekranTipi, TYazdirmaMenusuEkrani ekran)
    : FEkranTipi(ekranTipi)
    , m_ekran(std::move(ekran))
{
}

bool TYazdirmaMenusu::EkrandaIslemVar()
{
    // An existing sales screen settles the answer alone: if it is empty, the result is false even
    // when the installment screen holds a sale.
    const TSatisEkraniDenetimleri &d = SatisEkraniDenetimleri();
    // Only when the sales screen is not there is the installment one asked.
    const bool acik = Sor(d.SatisEkraniVarMi, false) ? !Sor(d.SatisEkraniIslemBostami, true)
                                                     : TaksitEkranindaIslemVar();
    if (acik)
        IslemVarUyarisi();
    return acik;
}

TYazdirmaMenusu::TSonuc TYazdirmaMenusu::SonBelgeyiYazdir()
{
    if (EkrandaIslemVar())
        return TSonuc::Kapanir;
    if (m_ekran.SonBelgeyiYazdir)
        m_ekran.SonBelgeyiYazdir(FEkranTipi);
    return TSonuc::Kapanir;
}

TYazdirmaMenusu::TSonuc TYazdirmaMenusu::SozlesmeYazdir()
{
    // The right comes before the open sale check, so a denied user keeps the menu and sees no
    // second notice.
    if (m_ekran.HakYok && m_ekran.HakYok(kSozlesmeTahsilatYetkisi))
        return TSonuc::AcikKalir;
    if (EkrandaIslemVar())
        return TSonuc::Kapanir;
    if (m_ekran.SozlesmeYazdir)
        m_ekran.SozlesmeYazdir(FEkranTipi);
    return TSonuc::Kapanir;
}

TYazdirmaMenusu::TSonuc TYazdirmaMenusu::TahsilatYazdir()
{
    if (m_ekran.HakYok && m_ekran.HakYok(kSozlesmeTahsilatYetkisi))
        return TSonuc::AcikKalir;
    if (EkrandaIslemVar())
        return TSonuc::Kapanir;
    if (m_ekran.TahsilatYazdir)
        m_ekran.TahsilatYazdir();
    return TSonuc::Kapanir;
}

TYazdirmaMenusu::TSonuc TYazdirmaMenusu::FaturaGoruntule()
{
    if (m_ekran.LogoFaturaListesi)
        m_ekran.LogoFaturaListesi();
    return TSonuc::AcikKalir;
}

TYazdirmaMenusu::TSonuc TYazdirmaMenusu::TaksitDokumu()
{
    if (TaksitEkranindaIslemVar()) {
        IslemVarUyarisi();
        return TSonuc::Kapanir;
    }
    int musteri = 0;
    const MemTable *taksitler = nullptr;
    // The query fills both variables; a false answer or a null table ends the item without a
    // message.
    if (!m_ekran.TaksitIslemleriEkrani || !m_ekran.TaksitIslemleriEkrani(musteri, taksitler) ||
        !taksitler)
        return TSonuc::Kapanir;
    // Two copies, so the statement never touches the screen's own table.
    MemTable tumu, acik;
    tumu.CopyFrom(*taksitler);
    acik.CopyFrom(*taksitler);
    if (acik.HasField(QStringLiteral("DURUMU"))) {
        // Delete is not followed by Next, because the following row takes the deleted one's place;
        // with statuses 1, 1, 0 an extra Next would skip the second 1.
        for (acik.First(); !acik.Eof();) {
            if (acik.FieldByName(QStringLiteral("DURUMU")).AsInteger() == 1)
                acik.Delete();
            else
                acik.Next();
        }
    }
    if (m_ekran.TaksitDokumuYazdir)
        m_ekran.TaksitDokumuYazdir(musteri, tumu, acik);
    return TSonuc::Kapanir;
}
