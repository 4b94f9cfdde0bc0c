#pragma once
// The PDF jobs a print folder holds, read back with pdftotext.
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// The PDF files of the folder, oldest first (their names carry the time).
inline QStringList PdfDosyalari(const QString &folder)
{
    QStringList files;
    for (const QString &f :
         QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(f);
    return files;
}

inline QString PdfMetni(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QStringLiteral("<pdftotext did not run>");
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// The texts of every job of the folder, in order.
inline QStringList PdfMetinleri(const QString &folder)
{
    QStringList texts;
    for (const QString &f : PdfDosyalari(folder))
        texts << PdfMetni(f);
    return texts;
}
