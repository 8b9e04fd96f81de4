#pragma once
// The project database (the exchange file's database is in project/keldatastructx.h).
//
// A project is a fixed tree of tables under the root (see CreateProjectTables); every record is
// found by its fixed ID. An object that carries a tree ID but is of another class counts as
// absent. A project file is the binary database format with file version 4029; a file may bring
// its own pipe series in "PIPE_TAB", which reading consumes and deletes.

#include "core/database.h"

class CDS_ProjectParams;
class CDS_TechnicalParameter;
class CKelDataStructX;
class CHydroModBase;
class CTable;
class CTableHM;
struct SHMCheckView;

// The text of a new project's plant name ("Untitled").
constexpr int kIdsUntitledProject = 22115;

class CDatastruct : public CDataBase {
public:
    CDatastruct() = default;

    // The object with the ID: the existing one (left where it is), else a new object of the class
    // named with the name when given and inserted into the parent table. _NULL_IDPTR for an empty
    // ID, or when creation or insertion fails (nothing is left behind).
    IDPTR CreateTableIfMissing(const IDPTR& parent, const QString& ID, const QString& className,
                               const QString& name = QString());
};

class CKelDatastruct : public CDatastruct {
public:
    static constexpr int kFileVersion = 4029;
    // The nine product-family tables in the order HasSelections and HasProjectData visit them.
    static const QStringList& FamilyTables();

    // Version text "4030", both flags clear.
    CKelDatastruct();

    // Makes the database an empty new project: the parameter table and its records, PROJECT_REF
    // text 0 the localised "Untitled" (text 22115), USER_REF, CreateProjectTables, then
    // SetTechParamDefaults. False
    // when the root table cannot be made. Records whose class is not registered stay absent.
    bool Init();
    // The defaults of a new project, the last step of Init: the catalogue's technical parameters
    // with the overrides of the profile section "DialogTechParam", the network fluid at the
    // default supply temperature, the default pipe series and the visibility of every series
    // (section "Pipe Series"; values of series that no longer exist are removed), the remembered
    // selection choices of PARAM_INDSEL and PARAM_BATCHSEL, the default products.
    void SetTechParamDefaults();
    // Creates what is missing of PROJ_TABLE, SSEL_TABLE and CLIPBOARD_TABLE with their tables and
    // records, and PARAM_BATCHSEL; existing objects keep their place and name.
    void CreateProjectTables();
    // Signature with version 4029, header, objects; false when any record writer refused its
    // record (the stream failed), so that a save never replaces a good file with a bad one.
    bool Write(CBinOStream& out) override;
    bool SaveTo(const QString& path) { return SaveFile(path); }
    // The file's records, then the missing tables, the pipe series the file brings (see
    // ReadPipeSeries) and the conversion of an older file's contents (ConvertOlderContents). A
    // failed read leaves the project as it was, flags included.
    bool Read(CBinIStream& in) override;
    bool LoadFile(const QString& path) override { return CDataBase::LoadFile(path); }

    // A product-family table exists and holds an object.
    bool HasSelections();
    // The project holds anything worth saving: selections, modules, logged data, selected hubs or
    // quick measurements.
    bool HasProjectData();
    // Post-open steps. The batch-selection parameters of files up to version 4233 refresh their
    // empty criteria from the profile (true when PARAM_BATCHSEL exists and the version asks).
    bool RefreshBatchSelParameters();
    // Numbers the measuring data of the network that have none, both counters from 1.
    void NumberMeasuringData();
    // Gives the selections of a product-family table (the ID, else the table of the class) whose
    // row number is 0 the numbers after the highest one, in table order; only CDS_SelProd and
    // CDS_SSelPMaint records count and are numbered. Nothing for a class
    // without table or a table that does not exist.
    void NumberNewSelections(const QString& className, const QString& tableID = QString());
    // Numbers the quick measurements that have none, in table order from 1.
    void NumberQuickMeasurements();

    // Raised by the pipe readers when the file names a pipe series the user pipe database lacks.
    bool ArePipeSeriesKnown() const { return !m_bMissingPipeSeries; }
    void SetMissingPipeSeries(bool b) { m_bMissingPipeSeries = b; }
    // Raised while a whole-network computation or check runs.
    bool IsComputeAllRunning() const { return m_bComputeAll; }
    void SetComputeAllRunning(bool b) { m_bComputeAll = b; }

    // ---- Module positions, names, levels and identifiers (hmnaming.cpp) ----------------------
    // Positions are 1-based among the module children of a table (a module or a module table);
    // names starting with '*' are automatic; the longest name is
    // CAppServices::GetMaxModuleNameLength. Only modules that hold sub-modules are descended into.

    // The largest position among the children; 0 for an empty or null table.
    int GetMaxHMPos(CTable* pTable) const;
    // When a child holds the position, it and every child after it move up by one.
    void MakeRoomAtHMPos(CTable* pTable, int pos);
    // Every child after the position moves down by one.
    void ShiftHMPosAfter(CTable* pTable, int pos);
    // Moves a module among its siblings to a position from 1 to the largest (else nothing);
    // the siblings close up, and every automatic or empty name among them is recomposed.
    void MoveHMToPos(CHydroModBase* pHM, int pos);
    // Positions 1, 2, 3 ... in every table of the branch (null: PIPING_TAB), children first;
    // of equal positions the child later in table order comes first. True when one changed.
    bool RenumberHMPos(CTable* pTable = nullptr);
    // The automatic name of a module below a module ("*" + the owner's name without '*' + "." +
    // position), or of any module with a prefix ("*" + prefix + position); a user's name stays.
    // Too long: "*" + text 22222 made unique in the table (null: PIPING_TAB).
    void ComposeHMName(CHydroModBase* pHM, CTable* pUniqueIn, const QString& prefix);
    // The automatic name of a top-level module: text starting with '*' becomes "*" + letters of
    // the index (with a module: its name and position - 1; without: "*" and the index, -1 doing
    // nothing); any other text is left.
    void GetHMNamePrefix(QString& text, const CHydroModBase* pHM, int index) const;
    // Brings every name of the branch in line, parents before children (level x 10000 +
    // position); names too long, or unfit for the older instrument while the project asks for
    // its names, become automatic.
    void RefreshHMNames(CTable* pTable);
    // The name's first (maximum - 4) units + "%" + letters, the first that no module of the
    // branch bears; false, name emptied, when the tries grow beyond the maximum.
    bool MakeUniqueHMName(CTable* pTable, QString& name);
    // The name of a hub or hub station: empty when not enabled, or when the owner is no module
    // and there is no prefix; else the leading character (when not null), then prefix +
    // position, or the owner's name without '*' + "." + position; the position in decimal when
    // numbered, else in letters of the position itself. Too long: made unique in SELHUB_TAB.
    void ComposeHubName(QString& name, const CHydroModBase* pHub, QChar leading, bool enabled, const QString& prefix,
                        bool numbered);
    // Empties the older instrument's valve type and size texts.
    void ClearHMInstrumentValve(CHydroModBase* pHM);
    // The module's level becomes depth, its branch's depth + 1 per generation; on a CTableHM
    // only the children's (depth + 1). Nothing for another object.
    void SetHMLevels(CData* pObject, int depth);
    // New identifiers from GENERAL_PARAMS' counter, the module first, then its branch in table
    // order; on a CTableHM only the branch. Nothing without GENERAL_PARAMS.
    void AssignHMUids(CData* pObject);
    // The first module of the branch (depth first, table order) with the uid; null when none.
    CHydroModBase* FindHMByUid(quint16 uid, CTable* pTable) const;
    // The first module of the branch whose name equals the text, A-Z compared without case.
    // mode 0: only modules that hold sub-modules, 1: only those that hold none, else every
    // module. The skipped module is not compared but its branch is searched.
    CHydroModBase* FindHydroMod(const QString& name, CTable* pTable, const CHydroModBase* pSkip, int mode) const;
    // modulesOnly false: every child plus the modules of each branch; true: only the modules
    // that hold sub-modules. 0 for a null table.
    int CountHM(CTable* pTable, bool modulesOnly) const;
    // GENERAL_PARAMS, or null.
    CDS_ProjectParams* GetpPrjParams() const;

    // ---- Network-wide operations and the network check (hmnetwork.cpp) ------------------------
    // A branch is a table's modules, descending into modules that hold sub-modules; a null table
    // stands for PIPING_TAB.

    // any false: 1 when every module of the branch has the calculation flag (an empty given
    // table: 1), else 0; any true: 1 when one has it, else 0. -1 when PIPING_TAB is asked for
    // and absent or empty.
    int HasHydroModWithFlag(CTable* pTable = nullptr, bool any = false) const;
    // The circuit-calculation mode of GENERAL_PARAMS (marking the project when it changes);
    // false and nothing without GENERAL_PARAMS.
    void SetHMCalcMode(bool mode);
    bool IsHMCalcMode() const;
    // GENERAL_PARAMS was read from a record before circuit calculation (version below 9).
    bool IsOldHMCalcProject() const;
    // Every module of the branch, parents before children, converts itself.
    void ConvertToHMCalcMode(CTable* pTable, bool lockValves);
    // Some module of the branch has a Kv value or the older instrument's size texts; false
    // without PIPING_TAB.
    bool HasPartiallyDefinedValve(CTable* pTable = nullptr) const;
    // PIPING_TAB, or null.
    CTableHM* GetPipingTable() const;
    // Sums the design flows of the object's branch into its modules (children first); with
    // fromTop the module's top-level ancestor is summed first. Children of category
    // "SCHCATEG_PDG" are not added; a module with a diversity factor below 1 (not -1) or an
    // injection circuit keeps its own flow.
    void SumChildFlows(CData* pObject, bool fromTop);
    // Computes every root module of PIPING_TAB in table order. With the project's automatic
    // check the output is cleared and blocked first; it is released on every path. False, and
    // the modules after it not computed, at a child without the calculation flag.
    bool ComputeAllInstallation();
    // Checks every root module that has the calculation flag into a cleared output, each
    // between the messages 11028 and 11029.
    void CheckAllNetworks();
    // Checks the modules with the calculation flag among the object's children (null:
    // PIPING_TAB) by position, a later equal position replacing the earlier; includeItself puts
    // the object first when it is a module. Modules that hold sub-modules are then descended.
    void CheckNetwork(CHydroModBase* pHM, bool includeItself);
    // One message per set flag of the device, in the order 0x01, 0x08, 0x80, 0x10, 0x20, 0x40,
    // 0x04, 0x02.
    void ReportDeviceFlags(CHydroModBase* pHM, const QString& deviceText, quint16 flags);
    // Fills a newer instrument's exchange database from the project: its unique identifier
    // becomes the project's; PLANT_INFO takes texts 0 and 1 of PROJECT_REF and, as text 2, the
    // project's unique identifier; PARAM_HMXWC (made in WC_TAB when missing) takes the network
    // fluid PROJ_WC; then the network goes over through CTableHM::ExportToHMX, whose result is
    // the answer. False without a database, or without either network table.
    bool ExportToInstrumentDB(CKelDataStructX* pExchange);

    // ---- Older selection records (legacysel.cpp) ------------------------------------------------
    // Deletes the older balancing-valve selections of REGVALV_TAB without product ID, the older
    // DpC selections of DPCONTR_TAB without DpC ID and the older radiator sets of RADSET_TAB
    // without supply valve; an ID the catalogue no longer holds is not empty and stays. The
    // number deleted.
    int DeleteEmptyOldSelections();

    // ---- Conversion of older project contents (legacyconvert.cpp) ------------------------------
    // Run once by Read on what an older file brought; afterwards the project holds only current
    // records. Older records are outside input: one whose product no longer resolves is skipped
    // or deleted as each step says; a record that cannot be created leaves its older one in
    // place; nothing is reported, and nothing is inserted into a table the project lacks.

    // The steps of the file version, in this order: below 4008 the modules' valve data
    // (PIPING_TAB, then SELHUB_TAB), the linked older selections, the older balancing-and-control
    // valves, balancing valves and Dp controllers; below 4010 the radiator sets; below 4012 the
    // direct selections; up to 4014 the loose fluids into WC_TAB and the changed DpC articles.
    void ConvertOlderContents(int fileVersion);
    // Every module of the table, its sub-modules first. A module that takes part in the
    // calculation takes its presetting and instrument valve from the primary balancing valve,
    // then from a presettable control valve (which wins). A module linked to an older record
    // takes that record's product as instrument valve, hands its ID to the last measuring data
    // holding data, and the older record is deleted.
    void ConvertHMValveData(CTable* pTable);
    // In REGVALV_TAB, DPCONTR_TAB, RADSET_TAB, SELHUB_TAB, PARTDEF_TAB and CTRLVALVE_TAB, deletes
    // the older records linked to a module, the older DpC and radiator-set records that name no
    // product at all, and the current selections linked into the project. The number deleted.
    int DeleteLinkedOldSelections();
    // Older balancing-valve records of REGVALV_TAB whose product is a control valve with control
    // properties become CDS_SSelBCv records in CTRLVALVE_TAB; the converted ones are deleted.
    void ConvertOldBCvSelections();
    // The older balancing-valve records left in REGVALV_TAB become CDS_SSelBv records when their
    // product resolves; every one visited is deleted unless its new record could not be made.
    void ConvertOldBvSelections();
    // Older DpC records of DPCONTR_TAB become CDS_SSelDpC records when their DpC resolves (a
    // non-zero stabilisation mode or valve location becomes 1); every one visited is deleted
    // unless its new record could not be made.
    void ConvertOldDpCSelections();
    // Older radiator-set records of RADSET_TAB whose supply valve is a catalogue product become
    // CDS_SSelRadSet records (the older product, when one, the return valve); the converted ones
    // are deleted.
    void ConvertOldRadSetSelections();
    // The direct selections of DIRSEL_TAB whose product sits in the catalogue's REGVALV_TAB,
    // DPCONTR_TAB or TRVALV_TAB become balancing-valve, DpC or radiator-set records in the
    // project's table of that ID; the converted ones leave DIRSEL_TAB, the others stay.
    void ConvertDirectSelections();
    // The project's own fluids (CDS_WaterCharacteristic) that sit in no table go into WC_TAB.
    void GatherLooseFluids();
    // DpC records whose controller ID matches "RZ45_???J", "RZ45_???L", "RZ45_???N" or
    // "RZ45_???P" ('?' any one character, without case) take the article whose last character
    // is I, K, M or O instead; a record whose new article the catalogue lacks keeps its ID.
    void FixRZ45Selections();
    // The pipe of the user pipe database: in the first series whose display name equals the
    // series name exactly, the first pipe whose name equals the pipe name with A-Z folded.
    // _NULL_IDPTR without PIPE_TAB or a match.
    IDPTR FindPipeByNames(const QString& seriesName, const QString& pipeName) const;

    // ---- Module copy, move, deletion and the module clipboard (hmclipboard.cpp) ---------------
    // The module clipboard CLIPBOARD_TABLE holds copies, never the modules they were made from.
    // Every operation does nothing (null, 0) for a missing module, table or clipboard; a failed
    // creation ends a copy where it is. Operations that would put a module into its own branch
    // do nothing.

    // Deletes every child of the table or module, the children of modules first.
    void DeleteHMChildren(CTable* pTable);
    // Deletes the module with its branch and closes the gap in its owner's positions.
    void DeleteHydroMod(CHydroModBase* pHM);
    // Deletes a stored selection (an older record or a CDS_SelProd) from its table; the rows
    // numbered after it among the records of its kind move down by one.
    void DeleteSelection(CData* pSelection);

    // Empties the clipboard without the project counting as modified for the user.
    void ClearClipboard();
    // A copy of the module with its branch (new IDs), into the table; null: the emptied
    // clipboard. The copy's reference, _NULL_IDPTR for anything that is not a module.
    IDPTR CopyHMToClipboard(CHydroModBase* pHM, CTable* pTable = nullptr);
    int CountClipboardHM() const;
    // The clipboard's modules in table order: the first, then the one after the last returned;
    // _NULL_IDPTR at the end.
    IDPTR GetFirstClipboardHM() { return GetClipboardHM(true); }
    IDPTR GetClipboardHM(bool first);
    // -1 empty, 0 holds a plain circuit, 1 only modules with sub-modules.
    int GetClipboardContentKind() const;
    // A copy (CopyHydroMod) of the first clipboard module into the table.
    IDPTR PasteFirstClipboardHM(CTable* pTable);

    // A copy of the module into the table: automatic name "*", uid 0, the components its scheme
    // creates, with its branch unless asked otherwise.
    IDPTR CopyHydroMod(CHydroModBase* pSource, CTable* pTable, bool withoutChildren);
    // Copies every module child of the source (null: the clipboard) into the table; the last
    // copy.
    IDPTR CopyHMChildren(CTable* pTable, CTable* pSource = nullptr);
    // A module of any database copied into this one: only the seven module classes; a plain
    // module without scheme takes "BV"; a new uid when asked.
    IDPTR CopyModuleFrom(CTable* pDestination, CHydroModBase* pSource, bool assignUid);
    // The branch of the source table copied under the destination, in table order.
    void CopyModuleTree(CTable* pSource, CTable* pDestination, bool assignUid);

    // Moves the module into the target (PIPING_TAB or a module that holds sub-modules), asking
    // the paste dialog first for a module with sub-modules, or merges its children into a plain
    // circuit. Cancel, a target in the module's own branch or a target of another kind change
    // nothing.
    void PasteHM(CHydroModBase* pHM, CTable* pTarget, bool keepUids);
    // A new module for the scheme in the table (class by the scheme's category), or null.
    // Control type 3 of a catalogue valve becomes -1; a terminal circuit holds no sub-modules.
    CHydroModBase* CreateHMForScheme(CTable* pTable, const CData* pScheme, int ctrlType, bool cvFromCatalogue,
                                     bool terminal, int returnType);
    // The new module takes the old one's place, children, parts and texts; the old one is
    // deleted.
    void CopyHMComponents(CHydroModBase* pOld, CHydroModBase* pNew);

    // The table with the ID, or null when absent or not a table.
    CTable* GetTable(const QString& ID) const;

    // "PARAM_TECH" of the database (a project, the catalogue, the user database), or null when
    // the database is null or has none.
    static CDS_TechnicalParameter* GetpTechParams(CDataBase* pDB);
    // While one lives on this thread, GetpTechParams of its database answers what it found at its
    // start: a computation pass asks once instead of once per pipe. The pass must not replace
    // the database's "PARAM_TECH"; passes nest.
    class CTechParamsPass {
    public:
        explicit CTechParamsPass(CDataBase* pDB);
        ~CTechParamsPass();
        CTechParamsPass(const CTechParamsPass&) = delete;
        CTechParamsPass& operator=(const CTechParamsPass&) = delete;

    private:
        CDataBase* m_pPreviousDB;
        CDS_TechnicalParameter* m_pPrevious;
    };

private:
    // The 21 checks of one module, in order.
    void CheckModule(CHydroModBase* pHM, const SHMCheckView& v);

    // The pipe series of the file's PIPE_TAB when pipes of the file are unknown: imported into the
    // user pipe database (no conflicting ID, answer Yes), else used for this run only in place of
    // the user's own. PIPE_TAB is then deleted.
    void ReadPipeSeries();

    // The module data copy by class (CopyHMToClipboard, CopyHydroMod).
    void CopyHMData(const CHydroModBase* pSource, CHydroModBase* pTarget, bool withComponents);

    bool m_bMissingPipeSeries = false;
    bool m_bComputeAll = false;
    // The ID of the clipboard module GetClipboardHM returned last.
    QString m_LastClipboardHM;
};

