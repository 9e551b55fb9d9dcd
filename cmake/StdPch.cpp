// The library that carries the precompiled standard headers every library,
// tool and benchmark reuses (cmake/QelTargets.cmake, qel_use_pch).
int QelStdPchCarrier() { return 0; }
