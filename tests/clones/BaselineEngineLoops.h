// The engine's loops that have an AVX2 clone, built with the baseline
// version alone (the processor's baseline instructions) from the same
// source as the engine's (propagation/engine/EngineLoops.cpp), under names
// of their own (CMakeLists.txt).
#pragma once

#include "propagation/engine/EngineLoops.h"

namespace kestrova::p452v14 {

// ElevationAngles' baseline version.
double BaselineElevationAngles(const double* h, const double* d, int n, bool fromReceiver, double L,
                               double curvature, double* theta, int& place);
// HighestEdge's baseline version.
int BaselineHighestEdge(const double* d, const double* h, int first, int last, const Chord& c,
                        double start, double& nuMax, double* est);

} // namespace kestrova::p452v14
