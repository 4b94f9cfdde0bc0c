#pragma once

#include <QString>

#include "EDocumentSenders.h"

// The senders of the ERP vendor's postbox service (INTEGRATORTYPE 4). Each
// call is one whole exchange: the session kept from the call before is logged
// out (errors ignored), a new one logged in, the zipped document sent with
// SendDocument and the session logged out. A refused or faulted login and a
// refused or faulted send are refusals with a text; a transport failure, an
// answer of another shape or a file problem ends the run.

TGonderimSonucu PostaKutusuEFaturaGonder(const TGonderimGirdisi &girdi, QString &hataMetni);
TGonderimSonucu PostaKutusuEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni);

// Puts both senders among the installed ones.
void PostaKutusuGondericileriniKur();

// The session id kept from the last login (empty before the first one), and
// forgetting it (a new start of the program, tests).
QString PostaKutusuOturumu();
void PostaKutusuOturumunuUnut();
