#pragma once
// The paste dialog "Paste Hydraulic Module" as the module operations of the project see it: opened
// with the module, the target and the proposed position, it may change the target and the
// position. The project dialogs install the real one; until then (and in tests without a script)
// nobody is asked and the proposal stands, as a message box answers its first button.

class CHydroModBase;
class CTable;

class CPasteHMDialog {
public:
    struct SChoice {
        bool accepted = true; // OK; Cancel leaves the project unchanged
        CTable* target = nullptr;
        int position = 0;
    };
    virtual ~CPasteHMDialog() = default;
    // The user's answer to the proposal.
    virtual SChoice Ask(CHydroModBase* pHM, CTable* pTarget, int position) = 0;
};

// The installed dialog, or null.
CPasteHMDialog* GetPasteHMDialog();
// Installs the dialog; null removes it. Not owned.
void SetPasteHMDialog(CPasteHMDialog* pDialog);
