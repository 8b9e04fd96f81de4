#pragma once
// What the main frame asks of the left pane's selection tab: show the selection dialog of a
// product category and tell it a new application type. The tab installs itself when it is made;
// until then the frame shows each category's result view directly, by the fixed table below.
//
// Invariant: the installed tab outlives its installation (it removes itself when it goes).
// GUI thread only.

#include <QString>

#include <functional>

class CDialogExt;
class QWidget;

// The preferences of the pressure-maintenance selection (preferences 0 to 10): set, and marked
// disabled; and the redundancy chosen, by the ID of its PMREDUNDANCY_TAB entry (empty: none).
class IPMWQPrefs {
public:
    virtual ~IPMWQPrefs() = default;
    virtual bool GetPrefValue(int n) const = 0;
    virtual void SetPrefValue(int n, bool value) = 0;
    virtual bool IsPrefDisabled(int n) const = 0;
    virtual void SetRedundancy(const QString& ID) { (void)ID; }
    virtual QString GetRedundancy() const { return QString(); }
};

class ISelectionTab {
public:
    virtual ~ISelectionTab() = default;
    // Shows the selection dialog of the product category (0 to 11); the index of its result
    // view (10 to 22), -1 when it has none.
    virtual int ShowProductCategory(int category) = 0;
    // The individual selection's application type changed (1 heating, 2 cooling, 4 solar).
    virtual void SetApplicationType(int type) = 0;
    // The key of the dialog shown (selection kind 0 to 10, kind + 11 in batch mode); -1 when none.
    virtual int GetCurrentDialogKey() const { return -1; }
    // The preferences of the pressure-maintenance individual dialog (key 8); null while that
    // dialog does not exist.
    virtual IPMWQPrefs* GetPMPrefs() const { return nullptr; }
    // Every selection dialog writes its last-used values into the project, then the project's
    // selection parameters go to the profile.
    virtual void SaveAllSelectionParameters() {}
    // Makes the dialog of the key when it is not made yet (dialogs are made when first shown),
    // so that a message posted to the tab's children reaches it.
    virtual void MakeDialogOf(int key) { (void)key; }
};

// What the selection tab asks of each dialog it hosts, whatever the dialog's kind. Dialog keys
// are the selection kinds: 0 to 10 individual, kind + 11 the batch dialog of a kind.
class ISelectionDialog {
public:
    virtual ~ISelectionDialog() = default;
    // The left pane's title while the dialog is shown.
    virtual QString GetDlgCaption() const = 0;
    // The dialog's last-used values into the project's parameter record.
    virtual void SaveSelectionParameters() {}
    // The dialog is hidden or the Selection tab is left.
    virtual void OnDeactivateDialog() {}
    // A notification of the Selection tab with its argument; the dialogs take no action on it.
    virtual void OnSelectionTabEvent(int event) { (void)event; }
    // The dialog is shown: its focus and the left pane's caption.
    virtual void UpdateLeftPaneCaption() {}
    // An inner page (the pressure-maintenance dialog's).
    virtual void ShowPage(int page) { (void)page; }
    // The ribbon's application type changed while the dialog is shown (1, 2 or 4).
    virtual void OnApplicationTypeChange(int type) { (void)type; }
    // The output row being edited is given up (batch dialogs); batchOn as the switch asks.
    virtual void OnOutputSelectionLost(bool batchOn) { (void)batchOn; }
    // A batch dialog has an output row selected.
    virtual bool HasOutputSelection() const { return false; }
};

// The hub dialog (key 6) as the tab sees it: the hub category being shown brings the temporary
// hub up to date, from scratch when a new document asked for it.
class IHubSelectionDialog {
public:
    virtual ~IHubSelectionDialog() = default;
    virtual void UpdateTmpHub(bool bNew) = 0;
    virtual bool IsTmpHubRebuildPending() const = 0;
    virtual void SetTmpHubRebuildPending(bool pending) = 0;
};

// Makes the dialog of a key as a child of the tab; the dialog implements ISelectionDialog.
using SelectionDialogFactory = std::function<CDialogExt*(QWidget* parent)>;
// The width (pixels) the dialog of a key will have, known without making it (a dialog of fixed
// width); 0 when only its made layout can tell.
using SelectionDialogWidth = std::function<int()>;
// A library installs the dialog of a key before the tab is made, with its width when that is
// fixed; an empty factory removes both.
void RegisterSelectionDialog(int key, SelectionDialogFactory factory, SelectionDialogWidth width = {});
// The installed factory of a key, empty when none.
SelectionDialogFactory GetSelectionDialogFactory(int key);
// The installed width of a key: 0 when none was given or no dialog is installed.
int GetSelectionDialogWidth(int key);

// The project's PARAM_INDSEL and PARAM_BATCHSEL, when they exist, write themselves to the
// profile sections "DlgIndSelection" and "DlgBatchSelection".
void WriteSelectionParametersToRegistry();

// The installed tab; null before one is installed. Not owned.
ISelectionTab* GetSelectionTab();
void SetSelectionTab(ISelectionTab* pTab);

// The result view of a product category: 0 -> 10, 1 -> 11, 2 -> 12, 3 -> 15, 4 and 5 -> 13,
// 6 -> 14, 7 -> 16, 8 -> 18, 9 -> 19, 10 -> 21, 11 -> 22; -1 for any other.
int ResultViewOfProductCategory(int category);
