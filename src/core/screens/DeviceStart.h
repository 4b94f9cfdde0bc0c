#pragma once

// Starts the devices of the operating mode after a login: the fiscal server
// program and the fiscal printer, the device utility of a bank or VUK terminal,
// the cash box. A device that fails reports itself; the login goes on.
void CihazlaraBaglan();

// The fiscal device kinds that work through the fiscal server program (1-9, 11).
bool MaliSunucuCihaziMi(int cihazTipi);

// The pause before the fiscal printer is connected, after its server started;
// tests shorten it.
void MaliYaziciBeklemesiniAyarla(int milliseconds);
