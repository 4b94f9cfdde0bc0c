#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

// Adds every file (not folder) of the folder matching the mask to the list as
// folder + "/" + name, skipping names the list already holds (ignoring case).
// Names keep their case: on this platform the case is part of the path.
void DizindekiDosyalariListele(QStringList &list, const QString &folder, const QString &mask);
// True when the folder exists (an empty one too).
bool DizindeDosyaVarMi(const QString &folder);
// The full path of the program file.
QString ProgramDosyaYolu();
// Creates or replaces the file with exactly the bytes; false with the reason in `error`.
bool BaytlariDosyayaYaz(const QByteArray &bytes, const QString &fileName, QString *error = nullptr);

// A string list that reads text files whatever their encoding.
class TStringListEx : public QStringList
{
public:
    // Loads the file's lines: UTF-8 (or the encoding its byte-order mark names),
    // else the Windows Turkish code page. The open mode is the platform's share
    // mode, which has no meaning here. False when the file cannot be read.
    bool LoadFromFileEx(const QString &fileName,
                        QIODevice::OpenMode openMode = QIODevice::ReadOnly);
};
