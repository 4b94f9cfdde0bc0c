#include "ItemServices.h"

#include <mutex>

#include <QDomDocument>

#include "PickerPorts.h"
#include "memdata/MemTable.h"
#include "soap/DataSetReader.h"
#include "soap/SoapXml.h"

namespace {

std::mutex &Kilit()
{
    static std::mutex kilit;
    return kilit;
}

TMalzemeMerkezServisleri &Servisler()
{
    static TMalzemeMerkezServisleri servisler;
    return servisler;
}

} // namespace

void MalzemeMerkezServisleriniKur(const TMalzemeMerkezServisleri &servisler)
{
    std::lock_guard<std::mutex> lock(Kilit());
    Servisler() = servisler;
}

TMalzemeMerkezServisleri MalzemeMerkezServisleriKopyasi()
{
    // A copy: the balance worker reads it on its own thread.
    std::lock_guard<std::mutex> lock(Kilit());
    return Servisler();
}

int MerkezYanitSatirlariniOku(const QByteArray &yanit, MemTable &hedef)
{
    QDomDocument document;
    QDomElement result;
    if (SoapXml::Parse(yanit, document)) {
        const QDomElement body = SoapXml::Child(document.documentElement(), QStringLiteral("Body"));
        result = body.firstChildElement().firstChildElement();
    }
    return DataSetReader::ReadRows(result, hedef);
}
