#pragma once
// One pipe choice with the values computed for it: the pipe of a user pipe series, the linear
// pressure drop and velocity of the flow in it, and three flags. Every stored selection keeps the
// pipe chosen for it as one; the suggesting lists of the selection engine derive from it.
//
// Invariant: PipeIDPtr names a pipe of the user pipe database or is empty. A reference read from
// a project file may name a pipe the user pipe database does not hold yet (the file brings its
// series): it stays unresolved, and GetpPipe finds the pipe once the series are in. Values SI:
// Pa/m, m/s.

#include "core/data.h"

class CBinIStream;
class CBinOStream;
class CDataBase;
class CDB_Pipe;

class CSelectPipe {
public:
    static constexpr quint8 kVersion = 1;

    CSelectPipe() = default;
    virtual ~CSelectPipe() = default;
    CSelectPipe(const CSelectPipe&) = default;
    CSelectPipe& operator=(const CSelectPipe&) = default;

    // Empty reference, both values 0, the three flags false.
    virtual void Clean();
    // The reference and the five values of the other.
    void Copy(const CSelectPipe& other);
    // The referenced pipe, looked up afresh; null for an empty reference, a pipe not (or no
    // longer) in its database, or an object of another class.
    CDB_Pipe* GetpPipe() const;

    // Version 1, the pipe ID (i32 count and UTF-16 units, empty without pipe), LinDp (f64),
    // LinDpFlag (u8), U (f64), UFlag (u8), TpFlag (u8).
    void Write(CBinOStream& out) const;
    // Any version byte. A pipe ID is looked up in the user pipe database; one it lacks stays in
    // the reference unresolved and raises the missing-pipe-series flag of the project database
    // (the given one, else the process-wide one). An empty ID leaves the reference as it was.
    // False, record unchanged, for a short stream or an ID of more than 23 characters.
    bool Read(CBinIStream& in, CDataBase* pProjectDB = nullptr);

    IDPTR PipeIDPtr;
    double LinDp = 0;       // Pa/m at the flow
    bool LinDpFlag = false; // never raised by the pipe suggestion
    double U = 0;           // m/s
    bool UFlag = false;     // never raised by the pipe suggestion
    bool TpFlag = false;    // the fluid temperature is above the pipe's maximum temperature
};
