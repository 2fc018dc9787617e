#pragma once

// The text forms of dates, times and amounts, for code that uses both.
#include "core/amounts.h"
#include "core/dates.h"
