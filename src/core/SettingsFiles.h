#pragma once

#include <QString>

#include "app/IniFile.h"

// The program's own reversible scrambling of the names and values in
// "DBConn.cfg" and "BVSettings.cfg"; a file format shared with the head
// office, not a secret.
QString AyarDegeriniKaristir(const QString &value);
QString AyarAdiniKaristir(const QString &name);
QString AyarDegeriniCoz(const QString &scrambled);
// The same, false when the end marker is missing too (a cut value).
bool AyarDegeriniCoz(const QString &scrambled, QString &value);

// Empty when the scrambled form of `value` reads back as the (trimmed) value
// from a settings file; otherwise why not: the shift wraps a character into a
// line or string end, breaks a surrogate pair, or the value holds the end marker.
QString AyarDegeriYazilamazsaNedeni(const QString &value);

// Writes one scrambled value into a settings file (created with mode 0600,
// since it can hold the database password), replacing the file atomically;
// safe from any thread. A value that would not read back
// is refused: nothing is written, the reason is shown (on the UI thread),
// logged and given in `error`.
bool AyarDosyasinaMetinYaz(const QString &filePath, const QString &section, const QString &key,
                           const QString &value, QString *error = nullptr);

// Loads a settings file as the UTF-8 INI text it must be; false with the reason
// when it is not a plain readable file, is too large or is not UTF-8.
bool AyarDosyasiniYukle(const QString &filePath, IniFile &ini, QString &reason);

// The settings files in the program folder.
QString AyarDosyasiYolu();           // "BVSettings.cfg"
QString VeritabaniAyarDosyasiYolu(); // "DBConn.cfg"

// One scrambled settings file read into memory once, for many look-ups.
class AyarDosyasi
{
public:
    explicit AyarDosyasi(const QString &filePath);
    // False when the file is missing or could not be read; then `Hata` tells
    // why, empty for a missing file.
    bool Var() const { return m_loaded; }
    const QString &Hata() const { return m_error; }
    // The unscrambled value of a key that is there with both markers.
    bool DegerVar(const QString &section, const QString &key, QString &value) const;
    bool BolumVar(const QString &section) const;
    // The stored value; the default when the key is missing or unscrambles to an
    // empty text, 0 when the file is missing or the text is not an integer.
    int SayiOku(const QString &section, const QString &key, const QString &defaultText) const;
    // The same, except that a text that is not an integer (or not one of int's
    // size) gives the default, with the stored text in `gecersiz`.
    int SayiOku(const QString &section, const QString &key, const QString &defaultText,
                QString &gecersiz) const;
    // The key is in the file, whether or not its value reads.
    bool AnahtarVar(const QString &section, const QString &key) const;
    // Read, and holds no section at all (an empty or foreign file).
    bool Bos() const { return m_loaded && m_ini.Sections().isEmpty(); }
    const QString &Yol() const { return m_path; }
    // The stored value, or the default when missing or empty; `result` is left as
    // it was when the file is missing. False then.
    bool MetinOku(const QString &section, const QString &key, const QString &defaultText,
                  QString &result) const;

private:
    QString Deger(const QString &section, const QString &key, const QString &defaultText) const;
    IniFile m_ini;
    QString m_path;
    bool m_loaded = false;
    QString m_error;
};

// The file's last line is a value cut short (or no INI line at all), as a
// write that was interrupted leaves it.
bool AyarDosyasiKesikMi(const QString &filePath);

// A start-up note on a setting (a default used for a stored value): to the
// debug log and the program's diagnostic output.
void AyarNotuYaz(const QString &text);
// The notes made before the debug log's switch was read, now that it is.
void BekleyenAyarNotlariniYaz();

// "file, [section] key" for messages that must say where a value came from.
QString AyarYeri(const QString &filePath, const QString &section, const QString &key);

// Readers of "BVSettings.cfg".
int AyarDosyasindanSayiOku(const QString &section, const QString &key, const QString &defaultText);
bool AyarDosyasindanMetinOku(const QString &section, const QString &key, const QString &defaultText,
                             QString &result);

// Reads "DBConn.cfg" into the session (connection values, UpdateDir, CheckVersion,
// WorkingMode); false when the file is missing, and false with `reason` set when
// it is there but cannot be read as such a file (then nothing of it is used).
bool VeritabaniAyarlariniOku(QString *reason = nullptr);

// Readers of one column of `BV_PARAMETERS` on the local connection. Only the
// table's own columns are accepted. A failure is shown as "Hata :" and reported
// in `error`; an empty column gives the default.
bool ParametreSutunuMu(const QString &column);
int ParametredenSayiOku(const QString &column, const QString &defaultText,
                        QString *error = nullptr);
bool ParametredenMetinOku(const QString &column, const QString &defaultText, QString &result,
                          QString *error = nullptr);

// The per-user registry (HKEY_CURRENT_USER).
QString KayittanDegerOku(const QString &keyPath, const QString &valueName);
bool KayitaDegerYaz(const QString &keyPath, const QString &valueName, const QString &text);

// Per-user screen properties (`LK_CLNT_APPLICATION_PROPERTY`); the save replaces the
// row in one transaction and fails silently.
QString KullaniciAyariOku(const QString &userKey, const QString &formName,
                          const QString &componentName, const QString &propertyName);
bool KullaniciAyariKaydet(const QString &userKey, const QString &formName,
                          const QString &componentName, const QString &propertyName,
                          const QString &value);
