#include "IntegrationServices.h"

#include "EInvoiceUsers.h"
#include "OperatingChecks.h"
#include "PostBoxService.h"
#include "ServiceSoap.h"

void EntegrasyonServisleriniKur()
{
    WebServisProbunuKur([](int timeoutMs) {
        ServiceSoap service;
        service.SetTimeouts(timeoutMs);
        const ServisSonucu<bool> answer = service.WebConnecitonControl();
        return answer.Basarili && answer.Deger;
    });
    PostaKutusuServisiniKur([](const QString &address, int timeoutMs, const LoginType2 &login,
                               UserListType listType, DocumentType2 &reply, QString &error) {
        IPostBoxService service(address);
        service.SetTimeouts(timeoutMs, timeoutMs, timeoutMs);
        return service.getUserListNew(login, listType, reply, error);
    });
}
