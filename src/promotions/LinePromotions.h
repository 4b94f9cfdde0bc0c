#pragma once

#include "DocumentCodes.h"

class TSatisBelgesi;

// Re-evaluates the line promotions for the current line of the sale's dxMemSatis
// (gtSatis after a new line, gtIptal after a cancellation).
void SatiraPromosyonUygula(TSatisBelgesi &belge, TGirisTipi GirisTipi);
