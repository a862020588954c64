#include "core/own_ship_prediction.h"

std::array<PositionFix, kOwnShipPredictionCount> OwnShipPrediction{};
