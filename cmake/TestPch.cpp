// The program that carries the precompiled GoogleTest headers every test
// program reuses (cmake/QelTargets.cmake, qel_use_test_pch).
int main() { return 0; }
