#pragma once
// The module dialog (template 364) as the Project tab and the network sheet use it: set up to
// create a module or circuit below a parent, or to edit one, run modally, then read back. The
// library of the network sheets and dialogs implements it and registers its factory at start-up;
// until then no dialog can be made (NewCreateModuleDialog answers null) and callers say so.
//
// Invariant: the read-back getters answer for the last Display that returned 1. GUI thread only.

#include <QString>

#include <functional>
#include <memory>

class CDS_HydroMod;
class QWidget;

class CDlgCreateModule {
public:
    enum EMode : int { CreateModule = 0, EditModule = 1, CreateCircuit = 2, EditCircuit = 3 };

    // What the dialog tells its owner: it changed a module, whose tree item is then refreshed;
    // the user picked another parent (GetParent), which the owner then selects in its tree.
    class INotification {
    public:
        virtual ~INotification() = default;
        virtual void OnModuleChanged(CDS_HydroMod* module) = 0;
        virtual void OnParentChanged(CDlgCreateModule* dialog) { (void)dialog; }
    };

    struct SSetup {
        int mode = CreateModule;
        QString title;
        // The create modes: the proposed name, the parent (null at the network root), the
        // proposed position (1-based) and the highest the dialog offers, and the start values.
        QString name;
        CDS_HydroMod* parent = nullptr;
        int position = 1;
        int highestPosition = 1;
        double flow = 0.0; // design flow, m3/s; 0 or less: not set
        QString kordelValveID;
        int vDescrType = 0; // CDS_HydroMod::eDescrType
        double kvCv = 0.0;
        double presetting = -1.0; // -1: none
        // The edit modes: the module edited, whose own values are the start values;
        // highestPosition as above.
        CDS_HydroMod* module = nullptr;
    };

    virtual ~CDlgCreateModule() = default;
    // Shows the dialog modally for the set-up; 1 on OK, 0 on Cancel.
    virtual int Display(const SSetup& setup) = 0;

    // What the user chose, after OK.
    virtual QString GetName() const = 0;
    virtual QString GetDescription() const = 0;
    virtual int GetPosition() const = 0;
    // The parent the module goes into (null: the network root); the set-up's unless the user
    // picked another.
    virtual CDS_HydroMod* GetParent() const = 0;
    virtual double GetFlow() const = 0; // m3/s
    virtual int GetVDescrType() const = 0;
    virtual double GetKvCv() const = 0;
    virtual double GetPresetting() const = 0;
    // The older instrument's valve, and whether the user chose a new one.
    virtual QString GetKordelValveID() const = 0;
    virtual bool IsNewKordelValve() const = 0;
};

// Makes the dialog with its parent window (the caller) and the caller's notification, which
// outlives the dialog. A later registration replaces an earlier one; an empty one removes it.
using CreateModuleDialogFactory =
    std::function<std::unique_ptr<CDlgCreateModule>(QWidget* parent, CDlgCreateModule::INotification* notification)>;
void RegisterCreateModuleDialog(CreateModuleDialogFactory factory);
// A new dialog; null while no factory is registered (or it made none).
std::unique_ptr<CDlgCreateModule> NewCreateModuleDialog(QWidget* parent, CDlgCreateModule::INotification* notification);
