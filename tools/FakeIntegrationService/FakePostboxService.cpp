/*
 * Renders a user list as XML, packs it into a zip and sends it back base64-encoded inside a SOAP
 * envelope. FakeSoapServer calls Answer once per complete request, and the reply follows from what
 * the setters stored beforehand. The two static builders touch no instance state: a caller feeds
 * the XML of one to the other and hands the archive to SetUserList.
 */
#include "FakePostboxService.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

FakePostboxService::FakePostboxService(QObject *parent)
    : FakeSoapServer(parent)
{
}

void FakePostboxService::SetUserList(const QByteArray &archive, const QString &fileName)
{
    m_archive = archive;
    m_fileName = fileName;
}

QByteArray FakePostboxService::Zip(const QList<QPair<QString, QByteArray>> &entries)
{
    // The archive is written to a real file in a temporary directory, which is deleted with its
    // contents on return, so the bytes must be read before that. An empty array means failure.
    QTemporaryDir dir;
    if (!dir.isValid())
        return QByteArray();
    const QString path = dir.filePath(QStringLiteral("list.zip"));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return QByteArray();
    bool ok = true;
    for (const auto &entry : entries) {
        zip_fileinfo info{};
        // Names as UTF-8, marked so (bit 11), as today's archivers write them.
        const QByteArray name = entry.first.toUtf8();
        // Negative window bits make zlib write raw deflate data without its own header, the form a
        // zip entry requires. Once a step fails, ok short-circuits the remaining ones.
        ok = ok && zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0,
                                           nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0,
                                           -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                           0, 0, 1u << 11, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.second.constData(),
                                       unsigned(entry.second.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands left of && so that it runs and releases the handle even after a failed
    // entry.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    QFile file(path);
    if (!ok || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray FakePostboxService::UserListXml(const QList<QPair<QString, QStringList>> &users)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><UserList>");
    for (const auto &user : users) {
        xml += QStringLiteral("<User><Identifier>%1</Identifier><Title>Firma</Title>"
                              "<Documents><Document type=\"Invoice\">")
                   .arg(Escaped(user.first));
        for (const QString &alias : user.second)
            xml += QStringLiteral("<Alias><Name>%1</Name><CreationTime>2020-01-01T00:00:00"
                                  "</CreationTime></Alias>")
                       .arg(Escaped(alias));
        xml += QStringLiteral("</Document></Documents></User>");
    }
    xml += QStringLiteral("</UserList>");
    return xml.toUtf8();
}

FakeSoapResponse FakePostboxService::Answer(const FakeSoapRequest &request)
{
    FakeSoapResponse response;
    // The first match wins: raw bytes, then a set fault or another operation, then a raw body,
    // then the archive. With both a fault and a raw body set, getUserListNew gets status 500.
    if (!m_rawAnswer.isEmpty()) {
        response.body = m_rawAnswer;
        return response;
    }
    if (!m_fault.isEmpty() || request.operation != QLatin1String("getUserListNew")) {
        response.status = 500;
        response.body =
            FaultEnvelope(QStringLiteral("s:Receiver"),
                          m_fault.isEmpty() ? QStringLiteral("Unknown operation.") : m_fault);
        return response;
    }
    if (!m_rawBody.isEmpty()) {
        response.body = Envelope(m_rawBody);
        return response;
    }
    // Both values go in through one arg call, so a file name containing %1 is not expanded again.
    response.body = Envelope(
        QStringLiteral("<getUserListNewResponse xmlns=\"http://tempuri.org/\">"
                       "<getUserListNewResult "
                       "xmlns:a=\"http://schemas.datacontract.org/2004/07/eFaturaWebService\">"
                       "<a:binaryData><a:Value>%1</a:Value></a:binaryData>"
                       "<a:currentDate>2026-03-05T14:30:00</a:currentDate>"
                       "<a:fileName>%2</a:fileName><a:hash/></getUserListNewResult>"
                       "</getUserListNewResponse>")
            .arg(QString::fromLatin1(m_archive.toBase64()), Escaped(m_fileName)));
    return response;
}
