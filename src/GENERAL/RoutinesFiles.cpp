#include "RoutinesFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "RoutinesText.h"

void DizindekiDosyalariListele(QStringList &list, const QString &folder, const QString &mask)
{
    QString base = folder;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QStringList names =
        QDir(base).entryList(QStringList{mask}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString path = base + name;
        if (!list.join(QLatin1Char('\n')).contains(path, Qt::CaseInsensitive))
            list.append(path);
    }
}

bool DizindeDosyaVarMi(const QString &folder)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return QFileInfo(path).isDir();
}

QString ProgramDosyaYolu()
{
    return QCoreApplication::applicationFilePath();
}

bool BaytlariDosyayaYaz(const QByteArray &bytes, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    const bool ok =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (error)
        *error = ok ? QString() : file.errorString();
    return ok;
}

bool TStringListEx::LoadFromFileEx(const QString &fileName, QIODevice::OpenMode openMode)
{
    Q_UNUSED(openMode);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QString text;
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom); // drops the byte-order mark
        text = decoder.decode(bytes);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = AnsiMetindenCevir(bytes);
    }
    clear();
    if (text.isEmpty())
        return true;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    append(text.split(QLatin1Char('\n')));
    return true;
}
