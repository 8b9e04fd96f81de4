#pragma once
// The user pipe database (pipes.db): every pipe series the program offers, in its "PIPE_TAB".
// At start the catalogue's series are copied in; before a save they are removed again, so the
// file holds only the user's own series. While a project's own series stand in for the user's
// (the project reader clears the save-allowed flag through the application services), the
// database writes nothing, so pipes.db keeps the user's series.
//
// The exchange file (".exp") is a small database of the same format: the validity marker
// "VALIDITY" (a CDB_String under the root table) and the user's own series. Its reader is the
// hostile-safe database reader; only CTable series and CDB_Pipe pipes are taken from it.
//
// The pipe operations are those of project/pipetable; "none" (null) for a database argument
// means this database, except where it says "skip".
#include "core/database.h"

#include <QString>

class CTable;

class CPipeUserDatabase : public CDataBase {
public:
    // The validity marker of exchange files: 22 characters of printable Latin text with
    // accented letters, compared exactly (case included).
    static const QString kValidityMarker;
    // Message ids of the import: no or a wrong marker (with the file name), a shared ID.
    static constexpr int kIdsNotExchangeFile = 21654;
    static constexpr int kIdsConflictingIDs = 22561;

    CPipeUserDatabase() = default;

    // Nothing (false, no byte) while saving is not allowed; else the database's stream write.
    // A refused write makes SaveFile fail and keeps the file.
    bool Write(CBinOStream& out) override;
    // Allows saving again, then the database's stream read.
    bool Read(CBinIStream& in) override;

    void SetSaveAllowed(bool allowed) { m_bSaveAllowed = allowed; }
    bool IsSaveAllowed() const { return m_bSaveAllowed; }

    // The database's PIPE_TAB (created when missing and asked); null when absent.
    CTable* GetPipeTable(CDataBase* pDB, bool create);
    // Copies the series of the source's PIPE_TAB into this one's (null source: nothing).
    void CopyPipeTable(CDataBase* pSource, bool userSeriesOnly);
    // Copies this database's series into the target's PIPE_TAB (null target: nothing).
    void CopyPipeSeriesOf(CDataBase* pTarget, bool userSeriesOnly);
    void DeletePipeTable(CDataBase* pDB);
    void ResolvePipeTable(CDataBase* pDB);
    // Deletes the catalogue's (fixed) series of this database with their pipes.
    void RemoveFixedSeries();
    void CopySeries(CTable* pSource, CTable* pTarget, bool userSeriesOnly);
    void CopyPipes(CTable* pSource, CTable* pTarget);
    // True when an ID of this database's series or of their pipes occurs among the other's
    // series or their pipes (null other: false).
    bool HasConflictingIDs(CDataBase* pOther);

    // Fills this empty database with the exchange file of the source: the marker and the
    // source's own (not fixed) series.
    void BuildExchangeFile(CDataBase* pSource);
    // True when the root table holds "VALIDITY" with exactly the marker.
    bool IsValidExchangeFile();

    // Writes the exchange file of this database's own series to the path (beside it, then
    // renamed over it: a failed export keeps what was there). False when it could not be written.
    bool ExportExchangeFile(const QString& path);
    // Reads an exchange file and adds its series with their pipes: 0 when imported, else the
    // message id that refuses it (kIdsNotExchangeFile, kIdsConflictingIDs); nothing is added then.
    int ImportExchangeFile(const QString& path);

private:
    bool m_bSaveAllowed = true;
};
