#pragma once
// The modeless "Diversity Factor" window (template 2049, one at a time, owned by the main
// window): the user picks a root module, checks in a tree of its modules the part of the plant
// where the factor applies (a slider above the tree checks whole levels), types the factor
// [0.0 - 1.0] and applies it. Apply stores the factor on the deepest checked modules only
// (every other module of the root gets -1), recomputes the network and shows the "Diversity
// factor" page of the selected products. Cancel after an Apply writes back every factor the
// network had when the window opened and recomputes the installation.
//
// Invariant: the window holds modules by ID, never by address (the network may change while it
// is open): the recorded factors, the root and the modules of the tree are looked up again
// before use and gone ones are skipped; the tree is built anew when the window is activated
// and the root's modules changed. Checked items always form a subtree containing the root
// (checking checks the ancestors, unchecking clears the branch). GUI thread only.

#include "app/calccmds.h"
#include "ui/dialogext.h"

#include <map>
#include <set>

class CDS_HydroMod;
class CExtComboBox;
class CHMTreeListCtrl;
class CKelDatastruct;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTextEdit;
class QTreeWidgetItem;

// The level slider over the check tree of one root module's modules.
class CDlgTreeContainer : public QWidget {
    Q_OBJECT
public:
    enum : int { IDC_SLIDER = 321, IDC_TREE = 318 };
    // Background of checked items RGB(220, 220, 220), of unchecked ones RGB(246, 177, 102).
    static constexpr quint32 kCheckedColour = 0xDCDCDC;
    static constexpr quint32 kUncheckedColour = 0x66B1F6;

    explicit CDlgTreeContainer(QWidget* parent = nullptr);

    // Nothing (-1) for null; else the tree built anew for the module, answering RebuildTree's.
    double SetRootModule(CDS_HydroMod* module);
    // The tree of the root: its modules only, the root expanded, the modules that carry a
    // factor checked with their ancestors; the last factor met, -1 when none.
    double RebuildTree();
    CDS_HydroMod* GetRootModule() const;
    CHMTreeListCtrl* GetTree() const { return m_pTree; }
    QSlider* GetSlider() const { return m_pSlider; }
    // The deepest level whose items are all checked, plus 1; 0 when no level is full.
    void SyncSliderToChecks();
    // Range 0 .. d + 1 for d shown levels below the root, ticks over the indentation levels.
    void LayoutSlider();
    // A slider move to p: levels up to p - 1 checked, deeper ones cleared.
    void OnSliderMoved(int position);
    // The checked modules none of whose children is checked.
    std::vector<CDS_HydroMod*> GetDeepestCheckedModules() const;
    // The IDs of the modules under the root as the tree was built.
    const std::set<QString>& GetBuiltModules() const { return m_BuiltModules; }
    static std::set<QString> ModulesBelow(CDS_HydroMod* root);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnItemChanged(QTreeWidgetItem* item);
    // Every item's box and colour from its check state.
    void ShowChecks();
    void FollowTreeScroll(int value);

    QSlider* m_pSlider;
    CHMTreeListCtrl* m_pTree;
    QString m_RootID;
    std::set<QString> m_BuiltModules;
    int m_iLastSliderPos = 0;
    int m_iSliderOrigin = 0;
    bool m_bNotify = true;
};

class CDlgDiversityFactor : public CDialogExt, public CDiversityFactorState {
    Q_OBJECT
public:
    enum : int {
        kDialogId = 2049,
        IDC_TREEFRAME = 1108,
        IDC_RICHEDIT = 1211,
        IDC_FACTORLABEL = 1213,
        IDC_FACTOR = 1212,
        IDC_APPLY = 1214,
        IDC_ROOTCOMBO = 1220,
        IDC_LEGENDDIVERSITY = 1230,
        IDC_LEGENDFULL = 1232,
        IDC_TEXTFULL = 1231,
        IDC_TEXTDIVERSITY = 1233,
        IDC_RESET = 1235,
        IDC_CANCEL = 2,
        IDC_CLOSE = 8,
    };
    // Legend squares: the diversity part orange RGB(220, 115, 0), the full-flow part grey.
    static constexpr quint32 kLegendDiversity = 0x0073DC;
    static constexpr quint32 kLegendFull = 0x878787;

    explicit CDlgDiversityFactor(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Editable only in calculation mode and not frozen: tree, factor and Apply follow; the
    // instruction text says which; Cancel only after an Apply.
    void UpdateState() override;

    CDlgTreeContainer* GetTreeContainer() const { return m_pContainer; }
    CExtComboBox* GetRootCombo() const { return m_pCombo; }
    QLineEdit* GetFactorEdit() const { return m_pFactor; }
    QTextEdit* GetInstructions() const { return m_pText; }
    double GetEnteredFactor() const { return m_dEnteredFactor; }
    bool IsApplied() const { return m_bApplied; }

    void OnRootModuleSelected();
    void OnFactorChanged();
    void OnApply();
    void OnCancel();
    void OnClose();
    void OnReset();

protected:
    // Calculation mode of the main window and a project not frozen.
    virtual bool IsEditable() const;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void BuildControls();
    void RecordFactors();
    void FillModuleCombo();
    // Reset of the root's factors, the factor on the deepest checked modules, the network
    // computed, then the Results tab on the "Diversity factor" page.
    void ApplyToCheckedModules();
    void RestoreFactors();
    void RefreshSelectedProducts(bool showPage);
    CKelDatastruct* Project() const;
    CDS_HydroMod* FindModule(const QString& ID) const;
    void PostClosed();

    CDlgTreeContainer* m_pContainer = nullptr;
    CExtComboBox* m_pCombo = nullptr;
    QTextEdit* m_pText = nullptr;
    QLabel* m_pFactorLabel = nullptr;
    QLineEdit* m_pFactor = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pReset = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pClose = nullptr;
    std::map<QString, double> m_RecordedFactors; // module ID -> factor at opening
    double m_dEnteredFactor = -1.0;
    bool m_bApplied = false;
    bool m_bClosing = false;
    QString m_RootID;
};
