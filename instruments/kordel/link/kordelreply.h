#pragma once
// The older instrument's two reply grammars (plants for 0x88, logged data for 0x89) as line
// walkers: each received line is fed in order and comes back with its role, so a reception
// stores what it needs and knows when the reply is complete. An empty line is one whose first
// byte is CR (as ReceiveLine hands it over) or that has no bytes at all. Once complete, every
// further line answers Complete.

#include <QByteArray>

// Plants: header lines up to the first empty one; plant blocks of six plant lines followed by
// groups, each a group line, module blocks of 16 lines and an empty line; an empty line where a
// group would begin ends the plant, one where a plant would begin ends the reply.
class CKordelPlantGrammar {
public:
    enum Role {
        Header,      // a header line, the closing empty one included
        PlantLine,   // plant line Index() (1-6; 1 is the plant name)
        GroupLine,   // the line that opens a group
        ModuleLine,  // line Index() (1-16) of a module block; 1 is the module name
        GroupEnd,    // the empty line that closes a group
        PlantEnd,    // the empty line where a group would begin
        Complete,    // the closing empty line, and anything after it
    };
    Role Feed(const QByteArray& line);
    // The line number within its block of the last line fed (plant and module lines).
    int Index() const { return m_index; }
    bool IsComplete() const { return m_state == State::Done; }

private:
    enum class State { Header, PlantStart, PlantLines, GroupStart, ModuleStart, ModuleLines, Done };
    State m_state = State::Header;
    int m_index = 0;
};

// Logged data: header lines up to the first empty one; data sets of plant, module, valve index,
// date, time, interval, number of points, mode and one sample per line up to an empty line. An
// empty line anywhere but among the samples ends the reply.
class CKordelLogGrammar {
public:
    enum Role { Header, Plant, Module, ValveIndex, Date, Time, Interval, Points, Mode, Sample, SamplesEnd, Complete };
    Role Feed(const QByteArray& line);
    bool IsComplete() const { return m_next == Complete; }

private:
    Role m_next = Header;
};

// True for the empty line of the grammars (first byte CR, or no bytes).
bool IsKordelEmptyLine(const QByteArray& line);
