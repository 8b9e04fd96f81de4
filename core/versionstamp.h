#pragma once
// The program's own version. It is no compile-time constant: a small generated object, the
// version stamp, defines it, and each program gets the stamp it is linked with. The libraries
// are built once; a program of another version is the same libraries linked with another stamp.

#include <QString>

struct SProgramVersion {
    int major;
    int minor;
    int build;
    int revision;
};

// Defined by the version stamp (generated from cmake/version_stamp.cpp.in).
extern const SProgramVersion kProgramVersion;

// "major.minor.build.revision".
QString ProgramVersionText();
