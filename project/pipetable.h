#pragma once
// The pipe series table "PIPE_TAB" (named "Pipes", under the root table) of any database that holds
// pipes: the catalogue, the user pipe database, a project file. Each series is a CTable of CDB_Pipe
// objects; only those two classes are copied. The user pipe database's own class reuses these.

class CDataBase;
class CTable;

// The database's PIPE_TAB, created when missing and asked; null when absent, when the database
// is null or when the ID names an object of another class.
CTable* GetPipeTable(CDataBase* pDB, bool create);
// A series is fixed (the catalogue's) when its first pipe in ID order is; an empty one is not.
bool IsFixedSeries(CTable* pSeries);
// Copies the series of the source's PIPE_TAB (with user series only, those not fixed) into the
// target's, created when missing; a series or pipe whose ID the target has already is skipped.
// Nothing when either database is null or the source has no PIPE_TAB.
void CopyPipeTable(CDataBase* pTarget, CDataBase* pSource, bool userSeriesOnly);
void CopySeries(CTable* pSource, CTable* pTarget, bool userSeriesOnly);
// Every pipe of the source series as a new available pipe of the target series.
void CopyPipes(CTable* pSource, CTable* pTarget);
// Deletes the database's PIPE_TAB with its series and pipes.
void DeletePipeTable(CDataBase* pDB);
// Makes sure the database has PIPE_TAB, then resolves the references still pending in it and in
// each of its series (a file's children are resolved once all objects are read).
void ResolvePipeTable(CDataBase* pDB);
// Makes sure the database has PIPE_TAB, then deletes every fixed series with its pipes; user
// series (empty ones included) stay.
void RemoveFixedSeries(CDataBase* pDB);
// After making sure both have PIPE_TAB: true when an ID of a series of the user's PIPE_TAB, or of a
// pipe in one, is also a series of the other's PIPE_TAB or a pipe in one of them.
bool HasConflictingIDs(CDataBase* pUser, CDataBase* pOther);
