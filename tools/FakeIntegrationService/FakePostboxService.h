#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

#include "FakeSoapServer.h"

// A stand-in for the e-invoice postbox service: getUserListNew answers the
// archive it was given (or a fault), every request is kept.
class FakePostboxService : public FakeSoapServer
{
    Q_OBJECT
public:
    explicit FakePostboxService(QObject *parent = nullptr);

    QString Address() const { return Url(QStringLiteral("/PostBoxService.svc")); }

    void SetUserList(const QByteArray &archive, const QString &fileName);
    void SetFault(const QString &reason) { m_fault = reason; }
    // The whole body content of the answer, as given (answers of another shape).
    void SetRawBody(const QString &bodyXml) { m_rawBody = bodyXml; }
    void SetRawAnswer(const QByteArray &bytes) { m_rawAnswer = bytes; }

    // A zip archive of the named entries.
    static QByteArray Zip(const QList<QPair<QString, QByteArray>> &entries);
    // A "/UserList/User" document: each user's identifier and its aliases.
    static QByteArray UserListXml(const QList<QPair<QString, QStringList>> &users);

protected:
    FakeSoapResponse Answer(const FakeSoapRequest &request) override;

private:
    QByteArray m_archive;
    QString m_fileName;
    QString m_fault;
    QString m_rawBody;
    QByteArray m_rawAnswer;
};
