#pragma once
// Runs the outside references of the tide tests: @neaps/tide-predictor
// through Node.js and PyEphem through Python, each fed one JSON request on
// standard input. No shell is involved.
#include <QJsonDocument>
#include <QString>
#include <optional>

namespace TideTestReference {

struct Answer {
    std::optional<QJsonDocument> json;
    QString problem;  // why there is no answer
    bool toolMissing = false;
};

// tests/reference/tide_reference.mjs with node from PATH.
Answer RunNeaps(const QJsonDocument& request);
// tests/reference/sun_moon_reference.py with a python3 that has ephem.
Answer RunEphem(const QJsonDocument& request);

}  // namespace TideTestReference
