#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "db/Database.h"

// A head-office connection for one task of the UI thread (a look-up, a list).
// It is opened and used on a thread of its own: while a job runs there, the UI
// thread keeps its windows painted, shows the wait panel once the job has taken
// a moment and takes no input, so a slow head office never freezes the screen.
// The connection is closed when the object goes, on every path.
class TMerkezOturumu
{
public:
    explicit TMerkezOturumu(ConnectionSettings ayarlar);
    ~TMerkezOturumu();
    TMerkezOturumu(const TMerkezOturumu &) = delete;
    TMerkezOturumu &operator=(const TMerkezOturumu &) = delete;

    // Opens the connection; false with the connection's error text.
    bool Ac(QString &hata);
    bool Acik() const;
    // Runs `is` on the connection's thread and waits for it; its answer, false
    // when the connection is not open. `is` must not touch a widget; what it
    // fills belongs to the caller again once this returns.
    bool Calistir(const std::function<bool(Database &)> &is);

    // The wait panel's text while a job runs.
    static QString BeklemeMetni();

private:
    struct Ic;
    std::unique_ptr<Ic> m;
};
