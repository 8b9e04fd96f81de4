#pragma once
// The network view (right view 5) until the network view of the reports library replaces it: a
// plain view that hosts the network sheet (control 1022), rebuilds it for every project item
// shown (save, reset, build, restore), forwards the sheet's clicks, right clicks, tab switches
// and scrolls, and answers the Project tab's questions about marked modules, editing and row
// selection.
//
// Invariant: the sheet is created with the view and lives as long as it; it shows nothing
// until the first item. GUI thread only.

#include "app/hmcalcmoduleedit.h"
#include "app/lefttabproject.h"

#include <QWidget>

class CSheetHMCalc;

class CRViewHMCalcStandIn : public QWidget, public IProjectItemView, public IHMCalcMarks, public IHMCalcModuleEdit {
    Q_OBJECT
public:
    static constexpr int kRightViewIndex = 5;
    explicit CRViewHMCalcStandIn(QWidget* parent = nullptr);
    ~CRViewHMCalcStandIn() override;

    CSheetHMCalc* GetSheet() const { return m_pSheet; }

    // Kinds 4 and 5: the sheet rebuilt for the object (a circuit shows its parent module) and
    // the object's row selected alone.
    void RefreshForProjectItem(int kind, CData* object) override;

    bool HasMarkedModules() const override;
    void ClearSheetMarks() override;
    int GetCutCopyMode() const override { return m_iCutCopyMode; }
    void SetCutCopyMode(int mode) override { m_iCutCopyMode = mode; }
    void MarkModules(const QList<CHydroModBase*>& modules) override;

    void SelectModule(CHydroModBase* module) override;
    bool SelectModuleRow(CHydroModBase* module) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild(CDS_HydroMod* module);

    CSheetHMCalc* m_pSheet = nullptr;
    int m_iCutCopyMode = -1;
};
