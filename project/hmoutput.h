#pragma once
// The calculation output of the tools pane as the project data store sees it. The pane (the
// output dialog's interface) installs a sink at start-up; until then every message is refused.
// One message: a text id, a kind (1 error, 2 warning, 3 information, 4 a plain line), the module
// it concerns and up to four texts for %1 to %4.

#include <QStringList>

class CHydroModBase;

class CHMOutputSink {
public:
    virtual ~CHMOutputSink() = default;
    virtual void ClearData() = 0;
    // While blocked the pane collects lines without showing them; released, it shows them.
    virtual void BlockOutput() = 0;
    virtual void ReleaseOutput() = 0;
    // False when the line was not taken.
    virtual bool AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts) = 0;
};

// The installed sink, or null. Not owned.
CHMOutputSink* HMOutputSink();
void SetHMOutputSink(CHMOutputSink* pSink);

// The calculation-output interface: forwards to the installed sink; without one, or while the
// output is held, it does nothing and AddMessage answers false.
class CHMInterface {
public:
    enum eKind { ekError = 1, ekWarning = 2, ekInfo = 3, ekNone = 4 };

    void ClearData();
    void BlockOutput();
    void ReleaseOutput();
    bool AddMessage(int textId, int kind, CHydroModBase* pHM, const QStringList& texts = {});
};

// While one lives the calculation output keeps what it shows: what is cleared or written meanwhile
// (the computations of a circuit that may yet be thrown away) is dropped. Holds nest.
class CHMOutputHold {
public:
    CHMOutputHold();
    ~CHMOutputHold();
    CHMOutputHold(const CHMOutputHold&) = delete;
    CHMOutputHold& operator=(const CHMOutputHold&) = delete;
    static bool IsHeld();
};
