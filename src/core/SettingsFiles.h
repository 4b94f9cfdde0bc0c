#pragma once

#include <QString>

#include "app/IniFile.h"

// The program's own reversible scrambling of the names and values in
// "DBConn.cfg" and "BVSettings.cfg"; a file format shared with the head
// office, not a secret.
QString AyarDegeriniKaristir(const QString &value);
QString AyarAdiniKaristir(const QString &name);
QString AyarDegeriniCoz(const QString &scrambled);

// Writes one scrambled value into a settings file (created with mode 0600,
// since it can hold the database password).
bool AyarDosyasinaMetinYaz(const QString &filePath, const QString &section, const QString &key,
                           const QString &value);

// The settings files in the program folder.
QString AyarDosyasiYolu();           // "BVSettings.cfg"
QString VeritabaniAyarDosyasiYolu(); // "DBConn.cfg"

// One scrambled settings file read into memory once, for many look-ups.
class AyarDosyasi
{
public:
    explicit AyarDosyasi(const QString &filePath);
    bool Var() const { return m_loaded; }
    // The stored value; the default when the key is missing or unscrambles to an
    // empty text, 0 when the file is missing or the text is not an integer.
    int SayiOku(const QString &section, const QString &key, const QString &defaultText) const;
    // The stored value, or the default when missing or empty; `result` is left as
    // it was when the file is missing. False then.
    bool MetinOku(const QString &section, const QString &key, const QString &defaultText,
                  QString &result) const;

private:
    QString Deger(const QString &section, const QString &key, const QString &defaultText) const;
    IniFile m_ini;
    bool m_loaded = false;
};

// Readers of "BVSettings.cfg".
int AyarDosyasindanSayiOku(const QString &section, const QString &key, const QString &defaultText);
bool AyarDosyasindanMetinOku(const QString &section, const QString &key,
                             const QString &defaultText, QString &result);

// Reads "DBConn.cfg" into the session (connection values, UpdateDir, CheckVersion,
// WorkingMode); false when the file is missing.
bool VeritabaniAyarlariniOku();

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
