#pragma once
// "Problems detected!": after a project file was read (or read for a circuit import), every
// catalogue product its selections and hydronic network use that the loaded catalogue does not
// hold, holds as deleted or no longer offers, with where it is used and how many pieces.
//
// Invariant: the check only reads; it shows nothing when it finds nothing. Counts add up per
// kind, place and product ID; rows come by kind (undefined, deleted, not available), then place,
// then ID. Missing tables, empty references and objects of another class are skipped. GUI
// thread only.

#include "app/dlglistbox.h"

#include "core/data.h"

#include <map>

class CAccessoryList;
class CData;
class CDataBase;
class CDS_HydroMod;
class CDS_SSelPMaint;
class CTable;

class CDlgWBLOpeningInfo : public CDlgListBox {
    Q_OBJECT
public:
    enum Place : int { PlaceIndividual = 0, PlaceDirect = 1, PlaceNetwork = 2 };
    enum Kind : int { Undefined = 0, Deleted = 1, NotAvailable = 2 };
    static constexpr int kBitmap = 648;

    struct SProblem {
        QString strName;
        int iCount = 0;
        QString strDescription;
    };
    // Per kind: place -> product ID -> problem.
    using ProblemMap = std::map<int, std::map<QString, SProblem>>;

    // The catalogue is the application's product catalogue.
    explicit CDlgWBLOpeningInfo(QWidget* parent = nullptr);

    // Scans the database (the open project, or the file read for an import) and, when anything
    // was found, lists it modally.
    void CheckSelections(CDataBase* project);
    // The scan alone, and the list rows made from what it found; true when anything was found.
    bool Scan(CDataBase* project);
    void FillProblemList();

    // Records the product (null: the catalogue holds none with the ID) under each kind that
    // applies, deleted before not available; true when it recorded anything.
    bool CheckProduct(const CData* product, const QString& name, const QString& ID, int place, int count);
    // Each accessory of the list, counted 1, or the quantity when distributed, doubled by pair.
    bool CheckAccessories(CAccessoryList& list, int place, int quantity);
    // Every module of the table and, first, its sub-modules; sets problem, never clears it.
    void CheckHydroMods(CTable* table, bool& problem);

    const ProblemMap& GetProblems(int kind) const { return m_arProblems[kind]; }

private:
    // A reference of a selection: skipped when empty or of another class than T; an ID the
    // catalogue lacks is undefined.
    template <class T>
    bool CheckReference(const IDPTR& ref, int place, int count);
    // The same looked up by the reference's ID in the catalogue, the name from the held object.
    template <class T>
    bool CheckByID(const IDPTR& ref, int place, int count);
    void CheckTable(CDataBase* project, const char* tableID, bool& problem);
    void CheckPMaint(CDS_SSelPMaint& record, int place, int quantity, bool& problem);
    void CheckModule(CDS_HydroMod& module, bool& problem);

    CDataBase* m_pCatalogue = nullptr;
    ProblemMap m_arProblems[3];
};
