/*
 * Offers families, connections and versions of radiator valves in three lists chained from top to
 * bottom. Init sets the source and the target strings first, then fills the families, and each
 * handler refills the next list and passes control on.
 */
#include "indsel/dialogs/dlgnodevtrvfound.h"

#include "selection/selecttrvlist.h"
#include "ui/extcombobox.h"

CDlgNoDevTrvFound::CDlgNoDevTrvFound(QWidget* parent) : CDlgNoDevBase(parent)
{
    setWindowTitle(Text(23452));
    // The family list's all-values entry has always read "** All types **".
    BuildLists({{IDC_COMBOFAMILY, 1454, 23455, 22283, FamilyOf},
                {IDC_COMBOCONNECT, 1341, 23456, 21464, ConnectOf},
                {IDC_COMBOVERSION, 1310, 23457, 21465, VersionOf}},
               23453, 23454);
    connect(GetpComboFamily(), &QComboBox::activated, this, [this] { OnCbnSelChangeFamily(); });
    connect(GetpComboConnect(), &QComboBox::activated, this, [this] { OnCbnSelChangeConnect(); });
}

CDlgNoDevTrvFound::~CDlgNoDevTrvFound() = default;

void CDlgNoDevTrvFound::Init(CSelectTrvList* list, QString* familyID, QString* connectID, QString* versionID)
{
    SetSource(list, {familyID, connectID, versionID});
    FillFamilyCombo();
}

void CDlgNoDevTrvFound::FillFamilyCombo()
{
    // The second argument 0 lets the family itself filter the lists below, unlike in dialogs whose
    // top list narrows nothing.
    RefillList(0, 0);
    OnCbnSelChangeFamily();
}

void CDlgNoDevTrvFound::OnCbnSelChangeFamily()
{
    RefillList(1, 0);
    OnCbnSelChangeConnect();
}

void CDlgNoDevTrvFound::OnCbnSelChangeConnect() { RefillList(2, 0); }
