/*
 * Keeps one process-wide set of head-office item calls behind a mutex, so a worker copying it
 * can't meet a half-replaced set, and turns raw answers into table rows.
 */
#include "ItemServices.h"

#include <mutex>

#include "PickerPorts.h"
#include "memdata/MemTable.h"
#include "soap/DataSetReader.h"

namespace {

std::mutex &Kilit()
{
    static std::mutex kilit;
    return kilit;
}

// Call with Kilit() held: the reference itself protects nothing.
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
    return DataSetReader::ReadAnswer(yanit, hedef).rows;
}
