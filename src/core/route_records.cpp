#include "core/route_records.h"

QVector<RouteLeg> Route(1);
RouteLeg CurrentLeg;
QVector<CogPoint> CogPoints(1);
