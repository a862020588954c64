#pragma once
// Conversions between a bearing with a magnitude and rectangular components.
// A bearing is measured in degrees clockwise from the y axis, so x goes with
// the sine and y with the cosine: for a stream x is east and y north; for a
// tidal phase vector x is the sine part and y the cosine part.

namespace CMQuorvel1 {

// Bearing of the vector (x, y), degrees in [0, 360] as a single-precision
// value (just west of north can round to exactly 360). (0, 0) gives 0.
float ComponentsToDirection(float x, float y);

struct VectorPolar {
    float magnitude = 0.0f;
    float directionDeg = 0.0f;
};
// Magnitude sqrt(x^2 + y^2) and the bearing as ComponentsToDirection.
VectorPolar ComponentsToVector(float x, float y);

struct VectorXY {
    float x = 0.0f;
    float y = 0.0f;
};
// x = magnitude sin(direction), y = magnitude cos(direction) (the core's
// CourseToOffsets in x and y terms); any direction,
// negative or beyond 360, is accepted.
VectorXY DirectionToComponents(float directionDeg, float magnitude);

}  // namespace CMQuorvel1
