#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// The senders of the e-documents, one per integrator and kind, and the
// dispatch table that picks one. The integrators' clients fill the senders
// (EBelgeGondericileriniKur); a sender left empty means that kind goes out
// through no client yet: its document is built and written, and nothing is
// written back.

enum class TEBelgeTuru { EFatura, EArsiv };

// What one call of a sender gets.
struct TGonderimGirdisi
{
    QString BelgeAnahtari;  // CONTROLGUID without braces: 36 upper-case characters
    QString DosyaYolu;      // the built file (senders that take the path)
    QString BelgeMetni;     // the same characters without the byte-order mark (KolaySoft)
    QStringList EkGirdiler; // the dispatch table's further inputs, in its order
    // The document's folder, where a sender may write further files (its zip).
    QString Klasor;
    // An earlier call with this key got no answer that was written back (a
    // lost reply, or the till stopped between the send and the mark): the
    // client makes sure the integrator books it once.
    bool Tekrar = false;
};

enum class TGonderimSonucu {
    Kabul,        // the integrator accepted: SENDEINV 2
    Red,          // refused with a text: the document waits for the next run
    AktarimHatasi // the transport failed: the run ends, the document keeps its state
};

// The outcome of an integrator's refusal of a send, its text in `hataMetni`:
// Red, unless the send is a repeat and the text names the document's own key.
// The integrator then holds the document from the send whose answer was lost:
// it is taken as sent (Kabul, the text emptied, one EcrLog line under the
// client's name). Only for a refusal of the send itself, never a login's or a
// transport failure.
TGonderimSonucu GonderimReddi(const TGonderimGirdisi &girdi, QString &hataMetni,
                              const QString &istemci);

// A sender: one document at a time, on the send thread. `hataMetni` is empty
// on entry; on Red it holds the integrator's message or the client's own text,
// on AktarimHatasi what went wrong.
using TEBelgeGondericisi =
    std::function<TGonderimSonucu(const TGonderimGirdisi &girdi, QString &hataMetni)>;

struct TEBelgeGondericileri
{
    TEBelgeGondericisi KolaySoftEFaturaGonder;
    TEBelgeGondericisi PostaKutusuEFaturaGonder;
    TEBelgeGondericisi EdmEFaturaGonder;
    TEBelgeGondericisi IzibizEArsivGonder;
    TEBelgeGondericisi KolaySoftEArsivGonder;
    TEBelgeGondericisi VeribanEArsivGonder;
    TEBelgeGondericisi PostaKutusuEArsivGonder;
    TEBelgeGondericisi EdmEArsivGonder;
    // The Izibiz session of a run: opened before anything else of the run
    // (request headers, a logout whose errors are ignored, the login; false
    // with the reason ends the run) and closed at its end (logout, headers
    // freed, errors ignored).
    std::function<bool(QString &hata)> IzibizOturumuAc;
    std::function<void()> IzibizOturumuKapat;
};

// Installs the senders (the clients' registration, and tests); safe on any thread.
void EBelgeGondericileriniKur(const TEBelgeGondericileri &gondericiler);
// A copy of the installed senders, as one run uses them.
TEBelgeGondericileri EBelgeGondericileri();

// The further inputs a sender takes.
enum class TEkGirdi { BelgeNo, BelgeTarihi, PostaKutusuEtiketi, MusteriVergiNo };

// One row of the dispatch table.
struct TGonderimYolu
{
    TEBelgeTuru Tur;
    int Entegrator; // INTEGRATORTYPE
    const char *Ad; // the sender's name, for the logs
    TEBelgeGondericisi TEBelgeGondericileri::*Gonderici;
    bool MetinAlir; // the document text instead of the file's path
    QList<TEkGirdi> EkGirdiler;
};

// The row for a kind and an integrator; null when no sender serves them.
const TGonderimYolu *GonderimYoluBul(TEBelgeTuru tur, int entegrator);
