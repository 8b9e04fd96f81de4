#pragma once
// Registers the instrument exchange's stored classes with the class factory (with those of the
// network and the project below it) and installs the exchange's implementation of the project's
// instrument hooks. Safe to call more than once; the program and the tests call it at start.
void RegisterExchangeClasses();
