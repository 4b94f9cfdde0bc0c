#pragma once
#include "pch_base.h"

#include <QWidget>
