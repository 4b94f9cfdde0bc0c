#pragma once

#include <functional>

#include <QString>

class MemTable;
class TSatisBelgesi;
struct TSatirEklemeEkrani;

// Takes `GirilenMiktar` of the entered item back from the open receipt (cancel
// entry mode): the matching sale and order lines lose their remaining quantity
// newest first and are marked cancelled, their related lines follow, and one
// cancellation line with negative amounts is appended. Nothing is deleted
// except the partner line of a kind-3 promotion. Every change is mirrored into
// the journal in one transaction; when the database refuses any of it, memory
// and journal stay as they were.
//
// `calisma` is the add routine's working table ("dxMemSatisRecID", "AMOUNT");
// `islemTipiEtiketi` writes `lblIslemTipi` when the entry mode returns to sale.
// True when a cancellation line was appended; a refusal has shown its message.
bool MalzemeIptalEt(TSatisBelgesi &belge, TSatirEklemeEkrani &ekran, MemTable &calisma,
                    const QString &aramaDegeri, int aramaTipi,
                    const std::function<void(const QString &)> &islemTipiEtiketi = {});
