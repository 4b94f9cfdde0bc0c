#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QString>
#include <QUuid>

// The two head-office questions of the quick return (is the head office
// reachable; does it hold a return of this sale), asked on worker threads while
// a wait form shows on the screen. Widget-free: the forms are in screens/.

// What the questions ask of the head office. The default asks the integration
// web service's probe and reads CLNT_STFICHE over a connection of its own;
// both calls run on a worker thread.
class THizliIadeMerkezi
{
public:
    virtual ~THizliIadeMerkezi() = default;
    // Whether the integration web service answers its probe.
    virtual bool WebServisErisimKontrol();
    // Whether CLNT_STFICHE holds a row whose PARENTCONTROLGUID is `parent`;
    // false with `hata` set when the head office could not be read.
    virtual bool MerkezdeIadeVarMi(const QUuid &parent, QString &hata);
};
THizliIadeMerkezi &HizliIadeMerkezi();
// Puts another implementation in (null puts the default back). Not while a
// question runs.
void HizliIadeMerkeziniKur(std::shared_ptr<THizliIadeMerkezi> merkez);

// One question and its answer. The worker writes the flags, the form that
// waits reads them; the worker may outlive that form, so the flags belong to
// the question, never to a form.
struct TMerkezSorusu
{
    QUuid pbl_ParentControlGuid; // written before the start, only read afterwards
    std::atomic<bool> pbl_boolResult{false};
    std::atomic<bool> pbl_boolNoConnection{false};
    std::atomic<bool> pbl_boolCloseForm{false};
    // Set when the form that waited has gone: nobody reads the answer any more.
    std::atomic<bool> pbl_boolBirakildi{false};

    bool Yanitlandi() const { return pbl_boolResult || pbl_boolNoConnection || pbl_boolCloseForm; }
};

// A worker component of the data module: one run at a time, each run answers
// one question.
class TMerkezSorusuIscisi
{
public:
    using Govde = std::function<void(TMerkezSorusu &)>;
    TMerkezSorusuIscisi(const char *bilesenAdi, const char *threadAdi, Govde govde);
    ~TMerkezSorusuIscisi();
    TMerkezSorusuIscisi(const TMerkezSorusuIscisi &) = delete;
    TMerkezSorusuIscisi &operator=(const TMerkezSorusuIscisi &) = delete;

    // Starts a run for `soru` and answers it; while an earlier run is still
    // under way nothing is started and that run's question comes back.
    std::shared_ptr<TMerkezSorusu> Sor(std::shared_ptr<TMerkezSorusu> soru);
    bool Calisiyor() const;
    // Waits up to `ms` for the run under way; true when none is left.
    bool Bekle(int ms);
    // Asks the run under way to stop; it is not waited for.
    void DurmasiniIste();
    int BaslatmaSayisi() const { return m_baslatma; }
    const QString &ThreadAdi() const;

private:
    struct Ic;
    std::unique_ptr<Ic> m;
    Govde m_govde;
    int m_baslatma = 0;
};

// "MerkezBaglantiKontrol": the web service's probe. True sets pbl_boolResult,
// false pbl_boolNoConnection; pbl_boolCloseForm is set in the end, also after
// an error.
TMerkezSorusuIscisi &IdThreadMerkezBaglantiKontrol();
// "MerkezdeHizliIadeSorgula": the probe, then the head office's returns of
// pbl_ParentControlGuid. A failed probe sets pbl_boolNoConnection; a return
// found sets pbl_boolResult; pbl_boolCloseForm is set in the end.
TMerkezSorusuIscisi &IdThreadMerkezdeHizliIadeSorgula();

void MerkezBaglantiKontrolCalistir(TMerkezSorusu &soru);
void MerkezdeHizliIadeSorgulaCalistir(TMerkezSorusu &soru);
