/*
 * Lays rows out as raw records whose layout is worked out once from the fields, with the texts
 * kept apart behind numbers. A loader appends a row with SatirEkle and overwrites what differs
 * through Yaz, YazSayi or YazMetin; readers come in through Value and Number. Because a record
 * holds text numbers and no pointers, Sirala and Secilenler can move rows as plain bytes. A text
 * number means something only in the list that gave it, so a selection has to renumber its texts.
 */
#include "ItemListColumns.h"

#include <cstring>
#include <new>

#include <QVariant>

TListeKolonlari::TListeKolonlari(const QList<FieldDef> &alanlar, const QList<FieldDef> &gizliler)
    : m_gorunen(int(alanlar.size()))
{
    const QList<FieldDef> hepsi = alanlar + gizliler;
    // The eight-byte numbers first, so that every value sits on its own size.
    int ofset = 0;
    int bayrak = 0;
    m_yerler.resize(std::size_t(hepsi.size()));
    // Pass 0 places the doubles, pass 1 everything of four bytes. For Integer, Float, String the
    // offsets become 8, 0 and 12, the flags start at 16, and the 20 bytes used are rounded up to a
    // record of 24.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < hepsi.size(); ++i) {
            const FieldType tur = hepsi[i].type;
            const bool gercek = tur == FieldType::Float;
            if (gercek != (pass == 0))
                continue;
            Yer &y = m_yerler[std::size_t(i)];
            y.tur = tur;
            y.ofset = ofset;
            // A text needs no flag, since its number 0 already says NULL.
            y.bosBiti = tur == FieldType::String ? -1 : bayrak++;
            ofset += gercek ? int(sizeof(double)) : int(sizeof(quint32));
        }
    }
    m_bayrakOfseti = ofset;
    m_kayitBoyu = ofset + (bayrak + 31) / 32 * int(sizeof(quint32));
    // Records lie back to back in a block, so a width that is a multiple of eight keeps the
    // doubles of every record aligned like those of the first.
    m_kayitBoyu = (m_kayitBoyu + 7) / 8 * 8;
    m_konumlar.push_back(std::make_unique<Konum[]>(kKonumBlogu));
    m_konumlar[0][0] = Konum{0, 0, -1};
    m_metinSayisi = 1; // number 0: NULL
}

TListeKolonlari::~TListeKolonlari()
{
    // This gives up the list's own reference only. A block that a handed-out QString still uses
    // stays, and the last such string frees it.
    for (const Blok &b : m_bloklar)
        if (!b.baslik->deref())
            QTypedArrayData<char16_t>::deallocate(b.baslik);
}

char *TListeKolonlari::Kayit(int satir) const
{
    // Row 5000 is record 904 of block 1. Blocks are allocated one by one, so adding rows leaves
    // earlier record pointers valid. The row is not checked against the count here.
    return m_kayitlar[std::size_t(satir / kSatirBlogu)].get() +
           std::ptrdiff_t(satir % kSatirBlogu) * m_kayitBoyu;
}

const TListeKolonlari::Konum &TListeKolonlari::KonumOf(quint32 metin) const
{
    return m_konumlar[metin / kKonumBlogu][metin % kKonumBlogu];
}

bool TListeKolonlari::Bos(int satir, int alan) const
{
    const Yer &y = m_yerler[std::size_t(alan)];
    // A null QString that was stored has a number of its own and so does not count as NULL here.
    if (y.bosBiti < 0)
        return Metni(satir, alan) == 0;
    quint32 bayraklar;
    // The flags are words of 32 bits: flag 33 is bit 1 of the second word.
    std::memcpy(&bayraklar, Kayit(satir) + m_bayrakOfseti + y.bosBiti / 32 * 4, sizeof(bayraklar));
    return bayraklar & (1u << (y.bosBiti % 32));
}

void TListeKolonlari::BosYap(char *kayit, const Yer &yer, bool bos)
{
    char *p = kayit + m_bayrakOfseti + yer.bosBiti / 32 * 4;
    quint32 bayraklar;
    std::memcpy(&bayraklar, p, sizeof(bayraklar));
    const quint32 bit = 1u << (yer.bosBiti % 32);
    bayraklar = bos ? bayraklar | bit : bayraklar & ~bit;
    std::memcpy(p, &bayraklar, sizeof(bayraklar));
}

int TListeKolonlari::SatirEkle()
{
    const int satir = m_satirSayisi;
    if (satir % kSatirBlogu == 0)
        m_kayitlar.push_back(
            std::make_unique_for_overwrite<char[]>(std::size_t(kSatirBlogu) * m_kayitBoyu));
    ++m_satirSayisi;
    char *kayit = Kayit(satir);
    if (satir > 0) {
        // The copy brings text numbers and NULL flags along, so an unchanged field costs no
        // further write. The row before may lie in the previous block.
        std::memcpy(kayit, Kayit(satir - 1), std::size_t(m_kayitBoyu));
        return satir;
    }
    std::memset(kayit, 0, std::size_t(m_kayitBoyu));
    // The zeroed record already reads as NULL for texts; the numbers need their flags set.
    for (const Yer &y : m_yerler)
        if (y.bosBiti >= 0)
            BosYap(kayit, y, true);
    return satir;
}

void TListeKolonlari::Yaz(int satir, int alan, const QVariant &deger)
{
    const Yer &y = m_yerler[std::size_t(alan)];
    // NULL is written as a zero as well as a flag, which is why Sayi can return 0 for it without
    // looking at the flag.
    const bool bos = !deger.isValid() || deger.isNull();
    if (y.tur == FieldType::String) {
        if (bos)
            YazMetin(satir, alan, 0);
        else if (deger.typeId() == QMetaType::QString)
            YazMetin(satir, alan, MetinEkle(*static_cast<const QString *>(deger.constData())));
        else
            YazMetin(satir, alan, MetinEkle(deger.toString()));
        return;
    }
    char *kayit = Kayit(satir);
    if (y.tur == FieldType::Float) {
        const double v = bos ? 0.0 : deger.toDouble();
        std::memcpy(kayit + y.ofset, &v, sizeof(v));
    } else {
        const qint32 v = bos ? 0 : deger.toInt();
        std::memcpy(kayit + y.ofset, &v, sizeof(v));
    }
    BosYap(kayit, y, bos);
}

void TListeKolonlari::YazSayi(int satir, int alan, int deger)
{
    const Yer &y = m_yerler[std::size_t(alan)];
    char *kayit = Kayit(satir);
    const qint32 v = deger;
    std::memcpy(kayit + y.ofset, &v, sizeof(v));
    BosYap(kayit, y, false);
}

int TListeKolonlari::Sayi(int satir, int alan) const
{
    qint32 v;
    std::memcpy(&v, Kayit(satir) + m_yerler[std::size_t(alan)].ofset, sizeof(v));
    return v;
}

// `sira[i]` is the present row that moves to place i. With {2, 0, 1}, rows A B C become C A B: A
// is set aside, C goes to place 0, B to place 2, and A ends the cycle at place 1. A cycle gets
// back to its start only if each row occurs once; with a row repeated the inner loop might not
// end.
void TListeKolonlari::Sirala(const std::vector<int> &sira)
{
    // Cycle by cycle: the row that belongs at a place is taken from where it is.
    std::vector<char> yerinde(sira.size(), 0);
    const auto boy = std::size_t(m_kayitBoyu);
    std::unique_ptr<char[]> gecici = std::make_unique_for_overwrite<char[]>(boy);
    for (std::size_t bas = 0; bas < sira.size(); ++bas) {
        if (yerinde[bas] || std::size_t(sira[bas]) == bas) {
            yerinde[bas] = 1;
            continue;
        }
        std::memcpy(gecici.get(), Kayit(int(bas)), boy);
        std::size_t yer = bas;
        for (;;) {
            const std::size_t kaynak = std::size_t(sira[yer]);
            yerinde[yer] = 1;
            if (kaynak == bas) {
                std::memcpy(Kayit(int(yer)), gecici.get(), boy);
                break;
            }
            std::memcpy(Kayit(int(yer)), Kayit(int(kaynak)), boy);
            yer = kaynak;
        }
    }
}

std::unique_ptr<TListeKolonlari> TListeKolonlari::Secilenler(const std::vector<int> &satirlar) const
{
    std::unique_ptr<TListeKolonlari> yeni(new TListeKolonlari);
    yeni->m_yerler = m_yerler;
    yeni->m_gorunen = m_gorunen;
    yeni->m_kayitBoyu = m_kayitBoyu;
    yeni->m_bayrakOfseti = m_bayrakOfseti;
    yeni->m_konumlar.push_back(std::make_unique<Konum[]>(kKonumBlogu));
    yeni->m_konumlar[0][0] = Konum{0, 0, -1};
    yeni->m_metinSayisi = 1;
    // A text's new number, 0 while it has none yet.
    std::vector<quint32> yeniNo(m_metinSayisi, 0);
    for (int satir : satirlar) {
        const int hedef = yeni->SatirEkle();
        char *kayit = yeni->Kayit(hedef);
        // This replaces all that SatirEkle copied. The text fields now hold numbers of the old
        // list, and the loop below must translate each one except 0, which is NULL in both.
        std::memcpy(kayit, Kayit(satir), std::size_t(m_kayitBoyu));
        for (int alan = 0; alan < int(m_yerler.size()); ++alan) {
            if (m_yerler[std::size_t(alan)].tur != FieldType::String)
                continue;
            const quint32 metin = Metni(satir, alan);
            if (metin == 0)
                continue;
            quint32 &no = yeniNo[metin];
            // A text shared by several rows is copied once and stays shared: old numbers 5, 9, 5
            // become 1, 2, 1.
            if (no == 0)
                no = yeni->MetinEkle(Metin(metin));
            yeni->YazMetin(hedef, alan, no);
        }
    }
    return yeni;
}

// Equal texts are not looked for: adding one twice stores it twice under two numbers. A caller
// that wants to share a text keeps its number and passes it to YazMetin.
quint32 TListeKolonlari::MetinEkle(QStringView metin)
{
    // The constructor and Secilenler make the first block and use up number 0, so the next block
    // is due at number 4096 and the last block is the one that holds the new number.
    if (m_metinSayisi % kKonumBlogu == 0)
        m_konumlar.push_back(std::make_unique_for_overwrite<Konum[]>(kKonumBlogu));
    Konum &k = m_konumlar.back()[m_metinSayisi % kKonumBlogu];
    if (metin.isNull()) {
        k = Konum{0, 0, -1};
        return m_metinSayisi++;
    }
    // Each text ends in a zero, as Qt's own texts do, so that utf16() needs no copy.
    const qsizetype gereken = metin.size() + 1;
    // A text never spans two blocks; what is left of the last one stays unused. A text that needs
    // more than kKarakterBlogu characters, its zero included, gets a block of exactly its size.
    if (gereken > m_bosYer) {
        const qsizetype boy = std::max<qsizetype>(kKarakterBlogu, gereken);
        const auto [baslik, veri] = QTypedArrayData<char16_t>::allocate(boy);
        if (!baslik)
            throw std::bad_alloc();
        m_bloklar.push_back(Blok{baslik, veri, boy});
        m_bosYer = boy;
    }
    const Blok &blok = m_bloklar.back();
    const qsizetype ofset = blok.boy - m_bosYer;
    char16_t *yer = blok.veri + ofset;
    std::memcpy(yer, metin.utf16(), std::size_t(metin.size()) * sizeof(char16_t));
    yer[metin.size()] = u'\0';
    m_bosYer -= gereken;
    k = Konum{quint32(m_bloklar.size() - 1), quint32(ofset), qint32(metin.size())};
    return m_metinSayisi++;
}

// `metin` must be 0 or a number from this list's MetinEkle; any number of fields and rows may
// share it.
void TListeKolonlari::YazMetin(int satir, int alan, quint32 metin)
{
    std::memcpy(Kayit(satir) + m_yerler[std::size_t(alan)].ofset, &metin, sizeof(metin));
}

quint32 TListeKolonlari::Metni(int satir, int alan) const
{
    quint32 metin;
    std::memcpy(&metin, Kayit(satir) + m_yerler[std::size_t(alan)].ofset, sizeof(metin));
    return metin;
}

QStringView TListeKolonlari::Metin(quint32 metin) const
{
    const Konum &k = KonumOf(metin);
    // Null and empty stay distinct: an empty text has length 0 and a valid pointer. The view
    // itself holds no reference to the block.
    if (k.uzunluk < 0)
        return QStringView();
    return QStringView(m_bloklar[k.blok].veri + k.ofset, k.uzunluk);
}

QVariant TListeKolonlari::Value(int row, int field) const
{
    // Hidden fields lie at m_gorunen and beyond, so they read as NULL here, while Sayi and Bos
    // still reach them.
    if (row < 0 || row >= m_satirSayisi || field < 0 || field >= m_gorunen)
        return QVariant();
    const Yer &y = m_yerler[std::size_t(field)];
    const char *kayit = Kayit(row);
    switch (y.tur) {
    case FieldType::String: {
        const quint32 metin = Metni(row, field);
        if (metin == 0)
            return QVariant();
        const Konum &k = KonumOf(metin);
        if (k.uzunluk < 0)
            return QVariant(QString());
        // A text over its place in the block: the block lives while the text does.
        const Blok &blok = m_bloklar[k.blok];
        // DataPointer takes over a reference without adding one, so it is added first; otherwise
        // the string's end would give up the list's own. While the list holds its reference the
        // count is above one, and changing the string makes Qt copy it instead of writing into the
        // block.
        blok.baslik->ref();
        return QVariant(QString(QString::DataPointer(blok.baslik, blok.veri + k.ofset, k.uzunluk)));
    }
    case FieldType::Float: {
        if (Bos(row, field))
            return QVariant();
        double v;
        std::memcpy(&v, kayit + y.ofset, sizeof(v));
        return QVariant(v);
    }
    case FieldType::Integer:
        return Bos(row, field) ? QVariant() : QVariant(Sayi(row, field));
    default:
        return QVariant();
    }
}

double TListeKolonlari::Number(int row, int field) const
{
    if (row < 0 || row >= m_satirSayisi || field < 0 || field >= m_gorunen)
        return 0.0;
    const Yer &y = m_yerler[std::size_t(field)];
    // A text is converted by QVariant, which gives 0 for NULL and for text that is no number.
    if (y.tur == FieldType::String)
        return Value(row, field).toDouble();
    if (Bos(row, field))
        return 0.0;
    if (y.tur == FieldType::Float) {
        double v;
        std::memcpy(&v, Kayit(row) + y.ofset, sizeof(v));
        return v;
    }
    return y.tur == FieldType::Integer ? double(Sayi(row, field)) : 0.0;
}
