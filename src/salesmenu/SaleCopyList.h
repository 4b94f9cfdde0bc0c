#pragma once

#include <QString>

class Database;
class MemTable;

// The completed sales (types 0, 1, 4, 5) of the last 30 days by day, newest
// first, with their customers: the list of "Satış Kopyala". False with the
// database's reason.
bool KopyalanacakSatislariAc(Database &db, MemTable &liste, QString &hata);

// The six filter boxes of the copy list. Each non-empty box keeps the rows whose
// column holds its text, case-insensitively with the Turkish letters (İ/i, I/ı)
// and literally (no wildcards).
struct TSatisKopyaFiltresi
{
    QString KartNo;
    QString MusteriAdi;
    QString MusteriSoyadi;
    QString FisBarkodu;
    QString BelgeNoSablon;
    QString BelgeNo;

    bool BosMu() const;
    // Whether the current row of `liste` passes.
    bool Uyar(MemTable &liste) const;
};

// Lower case the Turkish way: "I" is "ı", "İ" is "i".
QString TurkceKucukHarf(const QString &metin);
// Whether `metin` holds `aranan`, compared by TurkceKucukHarf.
bool TurkceIceriyor(const QString &metin, const QString &aranan);
