#pragma once
// The pipe series and pipe size the user chose in the ribbon for individual selection. The ribbon
// belongs to the application shell, above the selection engine; the shell implements this
// interface and installs it at start-up, and the batch lists read their pipes through it.
//
// Invariant: the installed instance outlives every list that reads it; until one is installed
// there is no series, so a batch row finds no pipe. GUI thread only.

class CDB_Pipe;
class CTable;

class IIndSelPipes {
public:
    virtual ~IIndSelPipes() = default;
    // The pipe-series table chosen in the "Pipe series" combo; null when none.
    virtual CTable* GetIndSelPipeSeries() const = 0;
    // The pipe chosen in the "Pipe size" combo; null when none (every pipe of the series).
    virtual CDB_Pipe* GetIndSelPipeSize() const = 0;
};

// The installed instance; null before the shell installs one. Not owned.
IIndSelPipes* GetIndSelPipes();
void SetIndSelPipes(IIndSelPipes* pPipes);
