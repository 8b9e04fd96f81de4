#pragma once
// The older instrument's plant panel: lists the plants the transfer put into TMPSAVEDATA_TAB
// (the last received on top), lets the user tick one and turns it into circuits of the project.
// A plant named like the project (one whose modules were numbered before) is merged into the
// existing circuits module by module, so circuits added or edited on the PC stay; any other
// plant replaces the network after the user agreed. The project takes the plant's name and
// fluid. A merge that does not fit a table leaves that table as it was (it is tried on a working
// copy first); after a merge no circuit only the PC has shares a position with one of the
// instrument's, and modules it makes in calculation mode join the calculation. GUI thread only.

#include "core/data.h"
#include "wizards/frame/dlgwizard.h"

#include <map>

class CDB_MultiString;
class CDS_HydroMod;
class CHydroModBase;
class CKelDatastruct;
class CKordelColumnFitter;
class CTable;
class CWizardKordel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CPanelKordelPlant : public CDlgWizard {
    Q_OBJECT
public:
    enum : int { IDD = 375, IDC_INFO_PLANT = 1571, IDC_BANNER = 1291, IDC_LIST = 1213 };
    explicit CPanelKordelPlant(CWizardKordel* wizard);

    bool OnInitDialog() override;
    // False at once when no plants were asked for (the wizard moves on); else fills the list.
    bool OnActivate() override;
    bool OnActivated() override;
    void OnLeave() override { m_bActive = false; }
    int GetButtons() override;
    int GetFinishTextID() override;
    int OnFinish() override;
    int OnNext() override { return OnFinish(); }
    void GetMinMaxInfo(QSize& minimum, QSize& maximum) override;
    QTreeWidget* GetList() const { return m_pList; }

    // 1 lets the wizard go on (imported, nothing to import, or the user goes on without a
    // plant); 0 keeps the panel.
    int ImportSelectedPlant();
    // Replaces the modules of the wizard's tables by the plant's (the tables emptied before).
    void ImportPlant(CDB_MultiString* plant);
    // Merges the plant into the modules of w, the working copy or the table t itself; failed
    // is set at a module number above the project's counter or a circuit the project lacks.
    void MergePlant(CDB_MultiString* plant, CTable* w, bool& failed, CTable* t);
    // Every module of the branch marked for deletion when it has the instrument's catalogue
    // valve, else unmarked.
    void PrepareMerge(CTable* w);
    // Removes what is marked for deletion, children before parents; a marked module that still
    // holds children stays without its instrument valve; deleted partner-valve positions close up.
    void RemoveDeletedModules(CTable* t);
    // One module record into the circuit: create makes it new (uid 0: the project's counter).
    void FillModule(CDB_MultiString* record, CDS_HydroMod* circuit, bool create, int uid);
    // The plant's fluid into the project's; true when something was set.
    bool ApplyPlantFluid(CDB_MultiString* plant);


    // The plant's date and time in the program's pattern; "-" when they do not read.
    static QString PlantStamp(const QString& date, const QString& time);
    // A module number of the instrument: 1..65534, else 0 (not read).
    static int ReadUid(const QString& text);

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    CDB_MultiString* TickedPlant() const;
    CTable* ModuleTable(CDB_MultiString* plant) const;
    QList<CDB_MultiString*> ModuleRecords(CDB_MultiString* plant) const;
    CDS_HydroMod* NewModule(CTable* owner);
    bool MergeTable(CDB_MultiString* plant, CTable* t);
    // A parent module the instrument has and the project lacks, or a circuit made on the
    // instrument (number 0), created by a merge.
    CDS_HydroMod* NewMergedParent(CTable* w, const QString& name, bool calculation);
    void AddMergedCircuit(CDB_MultiString* record, CDS_HydroMod* parent, bool calculation);
    void FoldPartnerValves(CTable* t);
    void MovePcModulesOffTakenPositions(CTable* table);
    void NestByName(CTable* t);
    void StoreMeasurements(CDB_MultiString* record, CDS_HydroMod* circuit);
    void StoreValveDescription(CDB_MultiString* record, CDS_HydroMod* circuit);
    bool KeepsCatalogueValve(CDS_HydroMod* circuit);
    bool IsCalculationMode() const;
    void SetProjectName(const QString& name, bool notify);

    CWizardKordel* m_pWizard;
    CKelDatastruct* m_pProject = nullptr;
    QPlainTextEdit* m_pInfo = nullptr;
    QTreeWidget* m_pList = nullptr;
    CKordelColumnFitter* m_pColumns = nullptr;
    bool m_bFilling = false;
};
