#pragma once

#include <QString>

// While another till holds the store file, a statement waits for it (up to the
// connection's busy time-out): the windows stay painted, and once the wait has
// lasted a second the wait panel says why; when the statement is over the panel
// that was open before comes back. Installs the database's busy-wait hook.
void KilitBeklemesiniKur();
// The hook itself: `waitedMs` so far, or -1 when the waiting statement is over.
// Does nothing off the UI thread.
void KilitBeklerkenEkraniBoya(int waitedMs);
// The text of the wait panel meanwhile.
QString KilitBeklemeMetni();
