#pragma once

// Whether the session's store connection is inside a transaction (a sale being
// saved, any other store transaction); safe on any thread.
bool LokalBaglantiIslemdeMi();
