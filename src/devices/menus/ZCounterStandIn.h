#pragma once

// Stand-in until the device counters arrive: advances the till's Z counter
// (`ZNO` of BV_GENPARAMS) by one in a single statement, so that two tills
// sharing the store never skip or repeat a number; `CREATEDDATE` becomes now.
// A counter of 0 or Null, which reads as 1, becomes 2. True on success.
bool ZNoArttir();
