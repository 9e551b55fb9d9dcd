// The unit-test programs (qel_join_unit_tests and the programs of the tests
// that run threads, in cmake/QelTargets.cmake) take their cases from the
// libraries' test objects and their main from GoogleTest; a program needs
// one source of its own.
