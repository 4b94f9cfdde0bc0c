/*
 * Runs the head-office questions on worker threads and hands their answers back through atomic
 * flags in a shared question object. Sor starts a run of the worker's body function; the body
 * takes the installed implementation through Merkez, asks it and writes the outcome into the
 * question. One mutex guards the pointer to that implementation, held just while the pointer is
 * read or replaced and not during a head-office call.
 */
#include "QuickReturnHeadOffice.h"

#include <QMutex>

#include "Connections.h"
#include "DeviceWorker.h"
#include "Logs.h"
#include "OperatingChecks.h"
#include "Session.h"
#include "db/Query.h"

namespace {

QMutex g_merkezKilidi;

std::shared_ptr<THizliIadeMerkezi> &KurulanMerkez()
{
    static std::shared_ptr<THizliIadeMerkezi> merkez = std::make_shared<THizliIadeMerkezi>();
    return merkez;
}

// Returns a share, not a reference, so a run keeps its implementation alive even if another one is
// installed meanwhile.
std::shared_ptr<THizliIadeMerkezi> Merkez()
{
    QMutexLocker kilit(&g_merkezKilidi);
    return KurulanMerkez();
}

} // namespace

bool THizliIadeMerkezi::WebServisErisimKontrol()
{
    return ::WebServisErisimKontrol();
}

bool THizliIadeMerkezi::MerkezdeIadeVarMi(const QUuid &parent, QString &hata)
{
    // A worker reads the session's snapshot, never the UI thread's values.
    const std::shared_ptr<const SessionValues> oturum = SessionSnapshot();
    std::unique_ptr<Database> merkez = MerkezBaglantisiAc(oturum->MerkezBaglantiAyarlari, &hata);
    if (!merkez)
        return false;
    // One row is enough to prove that a return exists. An empty result gives false with no text in
    // hata, which is how the caller tells "none found" from a failed read.
    Query q(*merkez);
    if (!q.OpenSql(merkez->GetDialect().FirstRows(
                       QStringLiteral("SELECT LOGICALREF FROM CLNT_STFICHE XXNOLOCKXX "
                                      "WHERE PARENTCONTROLGUID = :G"),
                       1),
                   {{QStringLiteral("G"), parent}})) {
        hata = q.LastError();
        return false;
    }
    return !q.IsEmpty();
}

THizliIadeMerkezi &HizliIadeMerkezi()
{
    QMutexLocker kilit(&g_merkezKilidi);
    return *KurulanMerkez();
}

void HizliIadeMerkeziniKur(std::shared_ptr<THizliIadeMerkezi> merkez)
{
    QMutexLocker kilit(&g_merkezKilidi);
    KurulanMerkez() = merkez ? std::move(merkez) : std::make_shared<THizliIadeMerkezi>();
}

struct TMerkezSorusuIscisi::Ic
{
    Ic(const char *bilesen, const char *thread)
        : isci(bilesen, thread)
    {
    }
    DeviceWorker isci;
    std::shared_ptr<TMerkezSorusu> suanki;
};

TMerkezSorusuIscisi::TMerkezSorusuIscisi(const char *bilesenAdi, const char *threadAdi, Govde govde)
    : m(std::make_unique<Ic>(bilesenAdi, threadAdi))
    , m_govde(std::move(govde))
{
}

TMerkezSorusuIscisi::~TMerkezSorusuIscisi() = default;

std::shared_ptr<TMerkezSorusu> TMerkezSorusuIscisi::Sor(std::shared_ptr<TMerkezSorusu> soru)
{
    // Both tests are needed, because suanki stays set after its run has ended. The question
    // returned may be an earlier one with another pbl_ParentControlGuid, so the caller must watch
    // the returned pointer, not the one it passed in.
    if (m->isci.IsRunning() && m->suanki)
        return m->suanki;
    // The run holds its own share of the question: it may end after every form has gone.
    const std::shared_ptr<TMerkezSorusu> kendi = soru;
    // The body and the name are copied into the lambda, so the run reads no member of this object.
    const Govde govde = m_govde;
    const QString ad = m->isci.ThreadName();
    const bool basladi = m->isci.Start([kendi, govde, ad] {
        try {
            govde(*kendi);
        } catch (...) {
            WriteDebugLog(ad + QStringLiteral(": unexpected error"));
        }
        // Set outside the try block, so a body that throws still makes Yanitlandi true and ends
        // the wait.
        kendi->pbl_boolCloseForm = true;
    });
    if (!basladi)
        return m->suanki ? m->suanki : soru;
    ++m_baslatma;
    m->suanki = std::move(soru);
    return m->suanki;
}

bool TMerkezSorusuIscisi::Calisiyor() const
{
    return m->isci.IsRunning();
}

bool TMerkezSorusuIscisi::Bekle(int ms)
{
    return m->isci.Wait(ms);
}

void TMerkezSorusuIscisi::DurmasiniIste()
{
    if (m->suanki)
        m->suanki->pbl_boolBirakildi = true;
    m->isci.Stop(0);
}

const QString &TMerkezSorusuIscisi::ThreadAdi() const
{
    return m->isci.ThreadName();
}

void MerkezBaglantiKontrolCalistir(TMerkezSorusu &soru)
{
    const std::shared_ptr<THizliIadeMerkezi> merkez = Merkez();
    if (merkez->WebServisErisimKontrol())
        soru.pbl_boolResult = true;
    else
        soru.pbl_boolNoConnection = true;
    // Written after the result flags: whoever sees this one set finds the answer already in place.
    soru.pbl_boolCloseForm = true;
}

void MerkezdeHizliIadeSorgulaCalistir(TMerkezSorusu &soru)
{
    const std::shared_ptr<THizliIadeMerkezi> merkez = Merkez();
    if (!merkez->WebServisErisimKontrol()) {
        soru.pbl_boolNoConnection = true;
    } else {
        QString hata;
        // Not found and a failed read both leave pbl_boolCloseForm as the one flag set; the
        // failure also goes to the log.
        if (merkez->MerkezdeIadeVarMi(soru.pbl_ParentControlGuid, hata))
            soru.pbl_boolResult = true;
        else if (!hata.isEmpty())
            WriteDebugLog(QStringLiteral("MerkezdeHizliIadeSorgula: ") + hata);
    }
    soru.pbl_boolCloseForm = true;
}

TMerkezSorusuIscisi &IdThreadMerkezBaglantiKontrol()
{
    // Built on the first call and then shared by every caller, which is what makes the
    // one-run-at-a-time rule hold across forms.
    static TMerkezSorusuIscisi isci("IdThreadMerkezBaglantiKontrol", "MerkezBaglantiKontrol",
                                    &MerkezBaglantiKontrolCalistir);
    return isci;
}

TMerkezSorusuIscisi &IdThreadMerkezdeHizliIadeSorgula()
{
    static TMerkezSorusuIscisi isci("IdThreadMerkezdeHizliIadeSorgula", "MerkezdeHizliIadeSorgula",
                                    &MerkezdeHizliIadeSorgulaCalistir);
    return isci;
}
