#pragma once

// Puts the devices under the libraries below: the fiscal server's release at
// exit for the core, the drawer and pole display of the open sale when no
// fiscal device is installed. Called once from main and by the tests that need
// it (later calls do nothing).
void CihazlariKaydet();
