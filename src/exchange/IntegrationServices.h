#pragma once

// Installs the web service calls that the application core takes from the
// head-office exchange: the integration web service's probe and the postbox
// user list. Called once at start-up, before any worker starts.
void EntegrasyonServisleriniKur();
