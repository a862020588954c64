#pragma once
// The tidal diamond record and its codec live in core/diamond.h.
#include "core/diamond.h"
