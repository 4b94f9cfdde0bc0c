#include "OperationDialogs.h"

void TformQuickReturn::HizliIadeFisi() {}
