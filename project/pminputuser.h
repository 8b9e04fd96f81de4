#pragma once
// The input of a pressure-maintenance sizing as the stored pressure-maintenance selection sees
// it. The input model belongs to the pressure-maintenance layer above this one; it implements
// this interface and installs its creation function at start-up.
//
// Invariant: without an installed creation function no input exists, and the records that need
// one refuse to read or write rather than misread the input's own versioned record.

#include <memory>

class CBinIStream;
class CBinOStream;
class CWaterChar;

class IPMInputUser {
public:
    virtual ~IPMInputUser() = default;
    // Takes every value of another input of the same model.
    virtual void CopyFrom(const IPMInputUser& other) = 0;
    // The input's own versioned record.
    virtual void Write(CBinOStream& out) const = 0;
    // False for a record the model does not read.
    virtual bool Read(CBinIStream& in) = 0;
    // Takes the fluid and marks the input changed.
    virtual void SetFluid(const CWaterChar& fluid) = 0;
};

using PMInputUserFactory = std::unique_ptr<IPMInputUser> (*)();

// Installs (null: removes) the creation function of the input model.
void SetPMInputUserFactory(PMInputUserFactory factory);
// A new input; null while no creation function is installed.
std::unique_ptr<IPMInputUser> CreatePMInputUser();
